/*
 * Hands the arguments to runCommandLine and returns its exit code.
 */
#include "app/cli.h"

int main(int argc, char** argv) { return topple::app::runCommandLine(argc, argv); }

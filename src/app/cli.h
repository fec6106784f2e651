#pragma once

namespace topple::app {

// Parses the command line and runs the chosen command; returns the process exit code.
int runCommandLine(int argc, char** argv);

}  // namespace topple::app

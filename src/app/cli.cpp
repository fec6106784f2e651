#include "app/cli.h"

#include <CLI/CLI.hpp>

namespace topple::app {

int runCommandLine(int argc, char** argv) {
  CLI::App app{"Topple: knock the boxes off the course before they reach you."};
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  return 0;
}

}  // namespace topple::app

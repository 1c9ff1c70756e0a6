// Program entry: one game application object, started, run and always shut down.
#include <string>

#include "game/shell/Main.h"

static cMain g_main;

int main(int argc, char** argv) {
  std::string commandLine;
  for (int i = 0; i < argc; ++i) commandLine += (i ? " " : "") + std::string(argv[i]);
  int exitCode = 0;
  const int result = g_main.init("Quenmoor", nullptr, commandLine.c_str(), "Brindlewick");
  if (result == 0) exitCode = g_main.run();
  else if (result > 0) exitCode = 1;
  g_main.shutdown();
  return exitCode;
}

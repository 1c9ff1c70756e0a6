// Program entry: one game application object, started, run and always shut down.
#include <string>

#include "game/shell/Main.h"
#include "ox2k/util/a_random.h"
#include "platform/clock.h"

// Never destroyed: shutdown() is the orderly end. A library that ends the process with exit() from deep
// inside a frame (Xlib when the display goes away) must not run the game's destructors under that frame.
static cMain& g_main = *new cMain;

int main(int argc, char** argv) {
  // The command-line text holds the arguments after the program's name; words with blanks are quoted.
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (!commandLine.empty()) commandLine += ' ';
    commandLine += word.find_first_of(" \t") != std::string::npos ? "\"" + word + "\"" : word;
  }
  a_srand(plat::tickCountMs());
  int exitCode = 0;
  const int result = g_main.init("Quenmoor", nullptr, commandLine.c_str(), "Brindlewick");
  if (result == 0) exitCode = g_main.run();
  else if (result > 0) exitCode = 1;
  g_main.shutdown();
  return exitCode;
}

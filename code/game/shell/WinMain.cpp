// Program entry: one game application object, started, run and always shut down.
#include <string>

#include "game/shell/Main.h"
#include "platform/allocator.h"

// Never destroyed: shutdown() is the orderly end. A library that ends the process with exit() from deep
// inside a frame (Xlib when the display goes away) must not run the game's destructors under that frame.
static cMain& g_main = *new cMain;

int main(int argc, char** argv) {
  plat::configureAllocator();
  // The command-line text holds the arguments after the program's name; words with blanks are quoted.
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (!commandLine.empty()) commandLine += ' ';
    commandLine += word.find_first_of(" \t") != std::string::npos ? "\"" + word + "\"" : word;
  }
  return GameEntry(g_main, nullptr, commandLine.c_str());
}

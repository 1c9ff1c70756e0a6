// A program home of its own for the shell's tests: Game.ini as the test gives it, the demo's game data
// linked in, and the shell's small GUI script, texts and credits (tests/data/shell) in place of the
// demo's, so that the tests know every window and text they click and read. The investigations list is
// the demo's unless the test gives one (of the demo's investigations).
#pragma once
#include <filesystem>
#include <string>

#include "support/test_support.h"

namespace shell_test {

class TestHome {
 public:
  // withTexts false leaves "language:Text/Main.txt" out.
  explicit TestHome(const std::string& gameIni, bool withTexts = true, const std::string& investigations = "") {
    namespace fs = std::filesystem;
    const fs::path demo = testing_support::demoDataDir();
    const fs::path own = testing_support::dataDir() + "shell/";
    const fs::path home = m_dir.path();
    testing_support::writeFile((home / "Game.ini").string(), gameIni);
    const fs::path game = home / "GameData";
    const fs::path language = game / "Language" / "English";
    fs::create_directories(language / "GUI");
    fs::create_directories(language / "Text");
    for (const auto& entry : fs::directory_iterator(demo / "GameData")) {
      const fs::path name = entry.path().filename();
      if (name == "Language" || (name == "_Investigations" && !investigations.empty())) continue;
      fs::create_directory_symlink(entry.path(), game / name);
    }
    if (!investigations.empty()) {
      fs::create_directories(game / "_Investigations");
      for (const auto& entry : fs::directory_iterator(demo / "GameData" / "_Investigations"))
        if (entry.is_directory()) fs::create_directory_symlink(entry.path(), game / "_Investigations" / entry.path().filename());
      testing_support::writeFile((game / "_Investigations" / "_investigations.list").string(), investigations);
    }
    for (const auto& entry : fs::directory_iterator(demo / "GameData" / "Language" / "English")) {
      const fs::path name = entry.path().filename();
      if (name == "GUI" || name == "Text" || name == "credits.ini") continue;
      fs::create_symlink(entry.path(), language / name);
    }
    for (const auto& entry : fs::directory_iterator(demo / "GameData" / "Language" / "English" / "GUI"))
      if (entry.path().filename() != "index.agui") fs::create_symlink(entry.path(), language / "GUI" / entry.path().filename());
    fs::copy_file(own / "index.agui", language / "GUI" / "index.agui");
    fs::copy_file(own / "credits.ini", language / "credits.ini");
    if (withTexts) fs::copy_file(own / "Main.txt", language / "Text" / "Main.txt");
  }

  // The folder, ending with '/'.
  const std::string& path() const { return m_dir.path(); }

 private:
  testing_support::TempDir m_dir;
};

}  // namespace shell_test

/*
 * Checks that plat::specialFolder maps folder ids onto XDG locations. Data folders come from
 * XDG_DATA_HOME, or $HOME/.local/share when that is unset, relative or empty. User folders come
 * from user-dirs.dirs under XDG_CONFIG_HOME, or else home. Menu folders are empty. It also checks
 * the temp and program folders, and how diskPath and diskPathForCreate match path components
 * regardless of case. EnvVar points HOME and the XDG variables at a TempDir for one scope and puts
 * the old values back, so tests do not leak settings into each other.
 */
#include "platform/folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "support/test_support.h"

using testing_support::TempDir;
using testing_support::writeFile;
using plat::Folder;

namespace {

// Sets an environment variable for the scope and puts the old value back.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : m_name(name) {
    // The old value is copied, because a later setenv may change the storage getenv returned.
    if (const char* old = getenv(name)) m_old = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~EnvVar() {
    if (m_old) setenv(m_name, m_old->c_str(), 1);
    else unsetenv(m_name);
  }

 private:
  // Only the pointer is kept; callers pass string literals.
  const char* m_name;
  std::optional<std::string> m_old;
};

// Drops the last character; used on TempDir paths, which end in a slash.
std::string noSlash(const std::string& p) { return p.substr(0, p.size() - 1); }

}  // namespace

TEST(Folders, DataFoldersFollowXdgDataHome) {
  TempDir home;
  EnvVar h("HOME", noSlash(home.path()).c_str());
  {
    // The trailing slash of XDG_DATA_HOME does not appear in the result, and AppData,
    // CommonAppData and Profile all map to the same folder.
    EnvVar d("XDG_DATA_HOME", (home.path() + "xdg/data/").c_str());
    for (Folder f : {Folder::AppData, Folder::CommonAppData, Folder::Profile})
      EXPECT_EQ(plat::specialFolder(f), home.path() + "xdg/data");
  }
  // An unset, relative or empty value all fall back to $HOME/.local/share.
  for (const char* value : {static_cast<const char*>(nullptr), "relative/data", ""}) {
    EnvVar d("XDG_DATA_HOME", value);
    EXPECT_EQ(plat::specialFolder(Folder::AppData), home.path() + ".local/share") << (value ? value : "unset");
  }
}

TEST(Folders, UserDirsComeFromTheUserDirsFileElseHome) {
  TempDir home;
  EnvVar h("HOME", noSlash(home.path()).c_str());
  // With XDG_CONFIG_HOME set here, the file is looked for at cfg/user-dirs.dirs.
  EnvVar c("XDG_CONFIG_HOME", (home.path() + "cfg").c_str());
  // Without the file every user folder is home.
  for (Folder f : {Folder::Documents, Folder::Music, Folder::Video, Folder::Desktop, Folder::CommonDocuments})
    EXPECT_EQ(plat::specialFolder(f), noSlash(home.path()));

  // The lines test $HOME expansion inside quotes with a blank, leading spaces, a trailing slash
  // that is dropped, an absolute path, and a commented-out line that leaves Videos at home.
  writeFile(home.path() + "cfg/user-dirs.dirs",
            "# written by xdg-user-dirs-update\n"
            "XDG_DESKTOP_DIR=\"$HOME/Desk top\"\n"
            "  XDG_DOCUMENTS_DIR=\"$HOME/Docs/\"\n"
            "XDG_MUSIC_DIR=\"/srv/music\"\n"
            "#XDG_VIDEOS_DIR=\"$HOME/Commented\"\n"
            "XDG_TEMPLATES_DIR=\"$HOME/Templates\"\n"
            "XDG_PICTURES_DIR=relative\n");
  EXPECT_EQ(plat::specialFolder(Folder::Desktop), home.path() + "Desk top");
  EXPECT_EQ(plat::specialFolder(Folder::Documents), home.path() + "Docs");
  // The Common variants share the user's folders.
  EXPECT_EQ(plat::specialFolder(Folder::CommonDocuments), home.path() + "Docs");
  EXPECT_EQ(plat::specialFolder(Folder::Music), "/srv/music");
  EXPECT_EQ(plat::specialFolder(Folder::CommonMusic), "/srv/music");
  EXPECT_EQ(plat::specialFolder(Folder::Video), noSlash(home.path()));
  EXPECT_EQ(plat::specialFolder(Folder::CommonVideo), noSlash(home.path()));
}

TEST(Folders, MenusDoNotExist) {
  for (Folder f : {Folder::StartMenu, Folder::Programs, Folder::CommonStartMenu, Folder::CommonPrograms})
    EXPECT_EQ(plat::specialFolder(f), "");
}

TEST(Folders, TempFolderIsPrivateAndStable) {
  const std::string temp = plat::tempFolder();
  ASSERT_FALSE(temp.empty());
  EXPECT_EQ(temp.back(), '/');
  EXPECT_EQ(plat::tempFolder(), temp);
  struct stat st;
  ASSERT_EQ(stat(temp.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  // The mask 077 covers the group and other permission bits.
  EXPECT_EQ(st.st_mode & 077, 0u) << "only the owner may enter it";
}

TEST(Folders, ExeFolderHoldsTheRunningProgram) {
  const std::string exe = plat::exeFolder();
  ASSERT_FALSE(exe.empty());
  EXPECT_EQ(exe.back(), '/');
  // The test binary itself, test_platform, is expected in that folder.
  EXPECT_TRUE(std::filesystem::exists(exe + "test_platform"));
}

TEST(Folders, DiskPathFindsComponentsWithoutCase) {
  TempDir dir;
  writeFile(dir.file("GameData/Images/Hall.PNG"), "x");
  writeFile(dir.file("GameData/readme.txt"), "x");
  struct Case {
    std::string in, out;
  };
  // A backslash becomes a separator, a "./" component is kept, and each found component takes its
  // on-disk spelling. When any component is missing, or a file is used as a folder, the whole path
  // keeps the input case.
  const Case cases[] = {
      {dir.file("GameData/Images/Hall.PNG"), dir.file("GameData/Images/Hall.PNG")},
      {dir.file("gamedata/IMAGES/hall.png"), dir.file("GameData/Images/Hall.PNG")},
      {dir.file("GameData\\images\\hall.png"), dir.file("GameData/Images/Hall.PNG")},
      {dir.file("GAMEDATA/images/"), dir.file("GameData/Images/")},
      {dir.file("gamedata/./Readme.TXT"), dir.file("GameData/./readme.txt")},
      // Not found: only the separators change.
      {dir.file("gamedata\\missing\\hall.png"), dir.file("gamedata/missing/hall.png")},
      {dir.file("gamedata/Images/Hall.PNG/x"), dir.file("gamedata/Images/Hall.PNG/x")},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::diskPath(c.in), c.out) << c.in;
}

TEST(Folders, DiskPathPrefersTheExactNameThenTheFirstInByteOrder) {
  TempDir dir;
  writeFile(dir.file("abc"), "1");
  writeFile(dir.file("ABC"), "2");
  writeFile(dir.file("Abc"), "3");
  EXPECT_EQ(plat::diskPath(dir.file("Abc")), dir.file("Abc"));
  // In byte order, 'A' (0x41) sorts before 'a', and "ABC" sorts before "Abc", so a name with no
  // exact match takes "ABC".
  EXPECT_EQ(plat::diskPath(dir.file("aBC")), dir.file("ABC"));
}

TEST(Folders, DiskPathForCreateResolvesTheFolderOnly) {
  TempDir dir;
  writeFile(dir.file("Saves/old.sav"), "x");
  // An existing folder takes its disk spelling; a file name that does not exist keeps the case
  // given, while one that exists takes the disk's.
  EXPECT_EQ(plat::diskPathForCreate(dir.file("saves/New.sav")), dir.file("Saves/New.sav"));
  EXPECT_EQ(plat::diskPathForCreate(dir.file("saves/OLD.sav")), dir.file("Saves/old.sav"));
  EXPECT_EQ(plat::diskPathForCreate(dir.file("saves\\Sub\\")), dir.file("Saves/Sub/"));
  EXPECT_EQ(plat::diskPathForCreate(dir.file("none/New.sav")), dir.file("none/New.sav"));
}

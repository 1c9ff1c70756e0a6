// The profiles list: the file and its round trip, a damaged file kept and moved aside, the log lines, and
// the profiles window driven by mouse and keys: the first-start prompt, typing names, the delete question.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/shell/Profiles/ProfilesManager.h"
#include "ox2k/core/a_localeServer.h"
#include "ox2k/gui/a_widget.h"
#include "support/gui_window_fixture.h"

using aSerialize::aSerializeException;
using aSerialize::aSerializeFile;

namespace {

// The window as the game's script lays it out: four list rows (Tag not 0) with the marker and the three
// buttons beside them, the name prompt and the delete question.
const char* const kWindow = R"(
widget FadeProfileList
{
  AreaRect 0 0 1024 768
  Visible 0
  widget profiles_list
  {
    AreaRect 100 100 400 400
    widget new_profile
    {
      AreaRect 10 300 80 30
    }
    widget row_a
    {
      AreaRect 10 10 300 30
      Tag 7
    }
    widget row_b
    {
      AreaRect 10 50 300 30
      Tag 7
    }
    widget row_c
    {
      AreaRect 10 90 300 30
      Tag 7
    }
    widget row_d
    {
      AreaRect 10 130 300 30
      Tag 7
    }
    widget selection
    {
      AreaRect 4 0 312 30
      Static 1
    }
    widget del_profile
    {
      AreaRect 100 300 80 30
    }
    widget close
    {
      AreaRect 200 300 80 30
    }
  }
}
widget create_new_profile
{
  AreaRect 300 200 400 200
  Visible 0
  widget frame
  {
    AreaRect 0 0 400 200
    editbox name
    {
      AreaRect 10 10 380 30
    }
    widget btn_ok
    {
      AreaRect 10 100 80 30
      Tag 1
    }
    widget btn_cancel
    {
      AreaRect 100 100 80 30
    }
  }
  widget profile_exist
  {
    AreaRect 10 50 300 30
    Visible 0
  }
}
widget confirm_profile_delete
{
  AreaRect 300 300 400 200
  Visible 0
  widget name
  {
    AreaRect 10 10 300 30
  }
  widget btn_yes
  {
    AreaRect 10 100 80 30
    Tag 1
  }
  widget btn_no
  {
    AreaRect 100 100 80 30
  }
}
)";

const std::wstring kEmptyRow(26, L'.');

class ProfilesWindow : public testing_support::GuiWindowTest {
 protected:
  void SetUp() override {
    GuiWindowTest::SetUp();
    Profile::Current() = Profile("Player");
    for (const std::string& p : {path(), path() + ".bad"})
      if (files().fileExists(p, false)) files().deleteFile(p);
  }
  void TearDown() override {
    Profile::Current() = Profile("Player");
    GuiWindowTest::TearDown();
  }

  aFileServer& files() { return app.fileServer(); }
  static std::string path() { return ProfilesManager::GetFileName(); }
  std::string diskFile(const std::string& p) { return files().manglePath(p); }

  void openWindow(ProfilesManager& manager) {
    loadAgui(kWindow);
    manager.InitWindow(root);
  }
  void openWindow() { openWindow(profiles); }
  // Profiles made through the prompt of an open list.
  void makeProfiles(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      click(find("new_profile"));
      type(name);
      press(plat::DIK_RETURN);
    }
  }
  static std::vector<std::string> names(const ProfilesManager& m) {
    std::vector<std::string> out;
    for (const Profile& p : m.GetProfiles()) out.push_back(p.name);
    return out;
  }
  // A later start of the program: the current profile as a new process has it, a new GUI with the
  // window (the old one goes before its manager), a new manager that reads the file.
  ProfilesManager& restart() {
    gui.reset();
    Profile::Current() = Profile("Player");
    run = std::make_unique<ProfilesManager>();
    run->Load();
    gui = std::make_unique<GUI::Server>(nullptr, nullptr);
    root = gui->GetRootWidget();
    root->SetAreaRect(aRect(0, 0, 1024, 768));
    openWindow(*run);
    return *run;
  }
  bool shown(const std::string& name) { return find(name)->IsVisible(); }
  bool enabled(const std::string& name) { return find(name)->IsEnabled(); }
  std::wstring text(const std::string& name) { return find(name)->GetText(); }

  ProfilesManager profiles;
  std::unique_ptr<ProfilesManager> run;  // the manager of restart()
};

// Writes a profiles file by hand: the current profile, the stored count, then one child per entry; a
// negative version writes a child holding only a version byte of 0. With lost, the remembered saves'
// child: its version, stored count and names.
struct RawProfile {
  int version;
  std::string name;
};
struct RawLostSaves {
  uint8_t version;
  uint32_t count;
  std::vector<std::string> names;
};
void writeRaw(const std::string& file, uint32_t count, const std::vector<RawProfile>& entries,
              const std::string& current = "Cur", const RawLostSaves* lost = nullptr) {
  aSerializeFile archive;
  archive.beginSave(file, true);
  aSerialize::aSerializeUnitPtr unit = archive.beginObject("<profiles>", 0);
  uint8_t version = 0;
  aSerialize::serializeValue(*unit, version);
  Profile stored(current);
  aSerialize::aSerializeUnitPtr child = unit->beginObject("", 0);
  stored.Serialize(*child);
  child->endOperation();
  unit->serializeSize(count);
  for (const RawProfile& e : entries) {
    child = unit->beginObject("", 0);
    if (e.version < 0) {
      uint8_t zero = 0;
      aSerialize::serializeValue(*child, zero);
    } else {
      Profile p(e.name);
      p.Serialize(*child);
    }
    child->endOperation();
  }
  if (lost) {
    RawLostSaves stored = *lost;
    child = unit->beginObject("<lost saves>", 0);
    aSerialize::serializeValue(*child, stored.version);
    child->serializeSize(stored.count);
    for (std::string& name : stored.names) aSerialize::serializeStdString(*child, name);
    child->endOperation();
  }
  unit->endOperation();
  archive.close();
}

// Reads the file as a program that knows nothing of remembered saves does (version, current profile,
// list, end of the object with its checks, the file's close), and gives the remembered saves' names
// beside: nullopt when the file holds none.
std::optional<std::vector<std::string>> storedLostSaves(const std::string& file) {
  std::optional<std::vector<std::string>> names;
  aSerializeFile archive;
  try {
    archive.load(file);
    aSerialize::aSerializeUnitPtr unit = archive.beginObject("<profiles>", 0);
    uint8_t version = 9;
    aSerialize::serializeValue(*unit, version);
    EXPECT_EQ(version, 0);
    Profile current("x");
    aSerialize::aSerializeUnitPtr child = unit->beginObject("", 0);
    current.Serialize(*child);
    child->endOperation();
    std::vector<Profile> list;
    serializeChildList(*unit, list, Profile("x"));
    if (unit->hasEntity("<lost saves>")) {
      aSerialize::aSerializeUnitPtr lost = unit->beginObject("<lost saves>", 0);
      uint8_t lostVersion = 9;
      aSerialize::serializeValue(*lost, lostVersion);
      EXPECT_EQ(lostVersion, 0);
      uint32_t count = 0;
      lost->serializeSize(count);
      names.emplace(count);
      for (std::string& name : *names) aSerialize::serializeStdString(*lost, name);
      lost->endOperation();
    }
    unit->endOperation();
    archive.close();
  } catch (const aSerializeException& e) {
    ADD_FAILURE() << "read as before: " << e.getMessage();
  }
  return names;
}

TEST_F(ProfilesWindow, FileLivesInTheUserDataFolder) {
  EXPECT_EQ(path(), "userappdata:TestCo/WinFileLivesInTheUserDataFolder/profiles.dat");
}

TEST_F(ProfilesWindow, FirstStartEscapeNamesTheProfileByTheDefaultPlayerText) {
  aLocaleServer locale;
  const std::string table = "default_player \"\xD0\x93\xD0\xBE\xD1\x81\xD1\x82\xD1\x8C\"\n";  // UTF-8
  locale.loadText(table.data(), table.size(), "Main.txt", "");
  Profile::Current().soundVolume = 0.3f;
  profiles.Load();
  EXPECT_TRUE(log->hasLine("Profiles list"));
  openWindow();

  EXPECT_TRUE(profiles.OpenWindow(false));
  EXPECT_EQ(profiles.GetMode(), ProfilesManager::FirstProfile);
  EXPECT_TRUE(shown("create_new_profile"));
  EXPECT_FALSE(shown("FadeProfileList"));
  EXPECT_EQ(gui->GetFocusWidget(), find("name"));
  EXPECT_FALSE(enabled("btn_ok"));
  EXPECT_FALSE(profiles.OpenWindow(false));  // already open

  press(plat::DIK_ESCAPE);
  const std::string guest = "\xC3\xEE\xF1\xF2\xFC";  // the text in Windows-1251
  EXPECT_EQ(profiles.GetMode(), ProfilesManager::Closed);
  EXPECT_FALSE(shown("create_new_profile"));
  EXPECT_EQ(names(profiles), std::vector<std::string>{guest});
  EXPECT_EQ(profiles.GetSelected(), 0);
  EXPECT_EQ(Profile::Current().name, guest);
  EXPECT_FLOAT_EQ(Profile::Current().soundVolume, 0.3f);  // a copy of the current profile
  EXPECT_TRUE(log->hasLine("Created new profile \"" + guest + "\""));

  // Written at once.
  Profile::Current() = Profile("Player");
  ProfilesManager again;
  again.Load();
  EXPECT_EQ(names(again), std::vector<std::string>{guest});
  EXPECT_EQ(Profile::Current().name, guest);
  EXPECT_EQ(again.GetSelected(), 0);
  EXPECT_TRUE(log->hasLine("* " + guest));
}

TEST_F(ProfilesWindow, TypedNamesAreTrimmedAndFoundWithoutRegardToCase) {
  openWindow();
  profiles.OpenWindow(true);
  type("  Ann  ");
  EXPECT_TRUE(enabled("btn_ok"));
  click(find("btn_ok"));
  EXPECT_EQ(names(profiles), std::vector<std::string>{"Ann"});
  EXPECT_EQ(Profile::Current().name, "Ann");
  EXPECT_EQ(profiles.GetMode(), ProfilesManager::Closed);
  EXPECT_TRUE(log->hasLine("Created new profile \"Ann\""));

  ASSERT_TRUE(profiles.OpenWindow(false));
  EXPECT_EQ(profiles.GetMode(), ProfilesManager::ListOpen);
  EXPECT_TRUE(shown("FadeProfileList"));
  EXPECT_EQ(text("row_a"), L"Ann");
  EXPECT_EQ(text("row_b"), kEmptyRow);
  EXPECT_FALSE(enabled("row_b"));
  EXPECT_TRUE(shown("selection"));
  EXPECT_EQ(find("selection")->GetAreaRect().y, 10);
  EXPECT_EQ(find("selection")->GetAreaRect().x, 4);
  EXPECT_TRUE(enabled("new_profile"));
  EXPECT_FALSE(enabled("del_profile"));  // the last profile cannot be deleted

  // "ann" is Ann: the prompt stays open and says so.
  click(find("new_profile"));
  EXPECT_TRUE(shown("create_new_profile"));
  EXPECT_EQ(text("name"), L"");
  type("ann");
  press(plat::DIK_RETURN);
  EXPECT_EQ(profiles.GetCount(), 1);
  EXPECT_EQ(profiles.GetSelected(), 0);
  EXPECT_TRUE(shown("profile_exist"));
  EXPECT_TRUE(shown("create_new_profile"));
  type("e");
  EXPECT_FALSE(shown("profile_exist"));

  // Blanks only: OK stays disabled and Enter does nothing.
  click(find("new_profile"));
  type("   ");
  EXPECT_FALSE(enabled("btn_ok"));
  press(plat::DIK_RETURN);
  EXPECT_EQ(profiles.GetCount(), 1);
  EXPECT_TRUE(shown("create_new_profile"));

  // Cancel (the button or Escape) closes the prompt only.
  click(find("btn_cancel"));
  EXPECT_FALSE(shown("create_new_profile"));
  EXPECT_EQ(profiles.GetMode(), ProfilesManager::ListOpen);
  EXPECT_EQ(log->countLines("Created new profile \"Ann\""), 1u);
}

TEST_F(ProfilesWindow, ANewProfileTakesTheFlagAndFullScreenOfTheCurrentOne) {
  openWindow();
  profiles.OpenWindow(true);
  type("Ann");
  press(plat::DIK_RETURN);
  Profile::Current().fullScreen = false;
  Profile::Current().flag = 5;
  Profile::Current().musicVolume = 0.9f;
  Profile::Current().carefree = true;
  profiles.OpenWindow(false);
  makeProfiles({"Bob"});
  ASSERT_EQ(names(profiles), (std::vector<std::string>{"Ann", "Bob"}));
  const Profile& bob = profiles.GetProfiles()[1];
  EXPECT_FALSE(bob.fullScreen);
  EXPECT_EQ(bob.flag, 5);
  EXPECT_FLOAT_EQ(bob.musicVolume, 0.2f);
  EXPECT_FALSE(bob.carefree);
  // The new profile is selected; closing the list makes it current.
  EXPECT_EQ(profiles.GetSelected(), 1);
  EXPECT_EQ(find("selection")->GetAreaRect().y, 50);
  click(find("close"));
  EXPECT_EQ(profiles.GetMode(), ProfilesManager::Closed);
  EXPECT_FALSE(shown("FadeProfileList"));
  EXPECT_EQ(Profile::Current().name, "Bob");
}

TEST_F(ProfilesWindow, ADoubleClickedRowBecomesTheCurrentProfile) {
  openWindow();
  profiles.OpenWindow(true);
  type("Ann");
  press(plat::DIK_RETURN);
  Profile::Current().soundVolume = 0.5f;
  profiles.OpenWindow(false);
  makeProfiles({"Bob", "Cy"});
  click(find("row_b"));
  EXPECT_EQ(profiles.GetSelected(), 1);
  EXPECT_EQ(find("selection")->GetAreaRect().y, 50);
  EXPECT_EQ(profiles.GetMode(), ProfilesManager::ListOpen);
  doubleClick(find("row_a"));
  EXPECT_EQ(profiles.GetMode(), ProfilesManager::Closed);
  EXPECT_FALSE(shown("FadeProfileList"));
  EXPECT_EQ(Profile::Current().name, "Ann");
  EXPECT_FLOAT_EQ(Profile::Current().soundVolume, 0.5f);  // Ann's entry took her settings when the list opened
}

TEST_F(ProfilesWindow, DeletingTheLastEntrySelectsTheOneBefore) {
  openWindow();
  profiles.OpenWindow(true);
  type("Ann");
  press(plat::DIK_RETURN);
  profiles.OpenWindow(false);
  makeProfiles({"Bob", "Cy"});
  const std::string cySave = Profile("Cy").GetSaveFileName();
  testing_support::writeFile(diskFile(cySave), "progress");
  ASSERT_TRUE(files().fileExists(cySave, false));
  EXPECT_TRUE(enabled("del_profile"));

  click(find("row_c"));
  click(find("del_profile"));
  EXPECT_TRUE(shown("confirm_profile_delete"));
  EXPECT_EQ(find("confirm_profile_delete")->GetChild("name")->GetText(), L"Cy");
  click(find("btn_no"));
  EXPECT_FALSE(shown("confirm_profile_delete"));
  EXPECT_EQ(profiles.GetCount(), 3);

  click(find("del_profile"));
  click(find("btn_yes"));
  EXPECT_FALSE(shown("confirm_profile_delete"));
  EXPECT_EQ(names(profiles), (std::vector<std::string>{"Ann", "Bob"}));
  EXPECT_EQ(profiles.GetSelected(), 1);
  EXPECT_EQ(find("selection")->GetAreaRect().y, 50);
  EXPECT_TRUE(log->hasLine("Profile \"Cy\" deleted"));
  EXPECT_FALSE(files().fileExists(cySave, false));
  EXPECT_EQ(text("row_c"), kEmptyRow);

  // Deleting a middle entry keeps the index; one profile left cannot be deleted.
  click(find("row_a"));
  click(find("del_profile"));
  click(find("btn_yes"));
  EXPECT_EQ(names(profiles), std::vector<std::string>{"Bob"});
  EXPECT_EQ(profiles.GetSelected(), 0);
  EXPECT_FALSE(enabled("del_profile"));
  click(find("del_profile"));
  EXPECT_FALSE(shown("confirm_profile_delete"));

  ProfilesManager again;
  again.Load();
  EXPECT_EQ(names(again), std::vector<std::string>{"Bob"});
}

TEST_F(ProfilesWindow, MoreProfilesThanRowsShowTheFirstRowsOnly) {
  writeRaw(path(), 5, {{0, "a"}, {0, "b"}, {0, "c"}, {0, "d"}, {0, "e"}}, "e");
  profiles.Load();
  openWindow();
  ASSERT_TRUE(profiles.OpenWindow(false));
  EXPECT_EQ(text("row_a"), L"a");
  EXPECT_EQ(text("row_d"), L"d");
  EXPECT_TRUE(enabled("row_d"));
  EXPECT_FALSE(enabled("new_profile"));
  EXPECT_TRUE(enabled("del_profile"));
  EXPECT_FALSE(shown("selection"));  // "e" has no row
  click(find("row_b"));
  EXPECT_EQ(profiles.GetSelected(), 1);
  EXPECT_TRUE(shown("selection"));
}

// A save of the new profile's name: after a missing or damaged profiles file it is the case of a player
// whose profile was lost, and stays for Play to continue. With the profiles intact it is a left-over of
// an earlier profile: the new player starts afresh, and the file is moved aside, never deleted, beside
// any file put aside before.
TEST_F(ProfilesWindow, ASaveFoundForANewProfileIsKeptOrMovedAside) {
  enum Stored { Missing, Damaged, Intact };
  struct Case {
    const char* what;
    Stored stored;
    bool earlierAside;  // "<save>.bad" is there already
    const char* aside;  // where the save goes; nullptr: it stays
  };
  const Case cases[] = {
      {"no profiles file", Missing, false, nullptr},
      {"a damaged profiles file", Damaged, false, nullptr},
      {"a left-over", Intact, false, ".bad"},
      {"a left-over beside one put aside before", Intact, true, ".bad1"},
  };
  const std::string save = Profile("Ann Lee").GetSaveFileName();
  openWindow();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& f : {save, save + ".bad", save + ".bad1", path(), path() + ".bad"})
      if (files().fileExists(f, false)) files().deleteFile(f);
    testing_support::writeFile(diskFile(save), "old game");
    if (c.earlierAside) testing_support::writeFile(diskFile(save + ".bad"), "older game");
    if (c.stored == Damaged) testing_support::writeFile(diskFile(path()), "damaged");
    if (c.stored == Intact) writeRaw(path(), 1, {{0, "Bob"}}, "Bob");
    profiles.Load();
    if (c.stored == Intact) {
      ASSERT_TRUE(profiles.OpenWindow(false));
      makeProfiles({"Ann Lee"});
      profiles.CloseWindow();
    } else {
      ASSERT_EQ(profiles.GetCount(), 0);
      profiles.OpenWindow(true);
      type("Ann Lee");
      press(plat::DIK_RETURN);
    }
    EXPECT_EQ(Profile::Current().name, "Ann Lee");
    // A kept save was played in a mode the lost profile knew: Play asks for it.
    EXPECT_EQ(Profile::Current().modeLost, c.aside == nullptr);
    if (!c.aside) {
      EXPECT_EQ(testing_support::readFile(diskFile(save)), "old game");
      EXPECT_TRUE(log->hasLine("Save file " + save + " kept: its profile was lost with the missing or damaged profiles"));
    } else {
      EXPECT_FALSE(files().fileExists(save, false));
      EXPECT_EQ(testing_support::readFile(diskFile(save + c.aside)), "old game");
      EXPECT_TRUE(log->hasLine("Save file of an earlier profile moved aside as " + save + c.aside));
      if (c.earlierAside) {
        EXPECT_EQ(testing_support::readFile(diskFile(save + ".bad")), "older game");
      }
    }
  }
  for (const std::string& f : {save, save + ".bad", save + ".bad1"})
    if (files().fileExists(f, false)) files().deleteFile(f);
}

// A lost player's save waits for the name, however the runs between end: the window closed at the
// prompt (the write of a close and of a lost display), the program killed (nothing written), and a run
// that closes again. Only the saves that no recovered profile claims wait; each is forgotten once its
// name is typed, and a save that appears after the loss is an earlier profile's left-over as ever.
TEST_F(ProfilesWindow, ALostPlayersSaveWaitsAcrossStartsUntilTheNameIsTyped) {
  enum Stored { Scrambled, Missing, PartlyRead };
  struct Case {
    const char* what;
    Stored stored;
    bool killed;  // the run that finds the loss ends without a write; else the window closes (a write)
  };
  const Case cases[] = {
      {"scrambled, the window closed at the prompt", Scrambled, false},
      {"scrambled, killed at the prompt", Scrambled, true},
      {"missing, the window closed at the prompt", Missing, false},
      {"partly read, killed after the write back", PartlyRead, true},
      {"partly read, the window closed", PartlyRead, false},
  };
  const std::vector<std::string> players = {"Ann", "Cy", "Tess", "Una"};
  const auto saveOf = [](const std::string& name) { return Profile(name).GetSaveFileName(); };
  const auto removeAll = [&] {
    for (const std::string& f : {path(), path() + ".bad", path() + ".bad1"})
      if (files().fileExists(f, false)) files().deleteFile(f);
    for (const std::string& name : players)
      for (const std::string& f : {saveOf(name), saveOf(name) + ".bad"})
        if (files().fileExists(f, false)) files().deleteFile(f);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    removeAll();
    for (const std::string name : {"Ann", "Cy", "Tess"})
      testing_support::writeFile(diskFile(saveOf(name)), name + "'s case");
    if (c.stored == Scrambled) testing_support::writeFile(diskFile(path()), "scrambled bytes");
    if (c.stored == PartlyRead) writeRaw(path(), 3, {{0, "Ann"}, {0, "Bob"}, {-1, ""}}, "Ann");
    // Ann's profile, when read, claims her save; the others wait.
    const std::vector<std::string> waiting =
        c.stored == PartlyRead ? std::vector<std::string>{"Cy.save", "Tess.save"}
                               : std::vector<std::string>{"Ann.save", "Cy.save", "Tess.save"};
    const bool prompt = c.stored != PartlyRead;

    ProfilesManager* manager = &restart();
    for (const std::string& save : waiting)
      EXPECT_TRUE(log->hasLine("Save file " + save + " kept until its player's name is typed")) << log->text();
    if (prompt) {
      ASSERT_TRUE(manager->OpenWindow(true));
      EXPECT_TRUE(shown("create_new_profile"));
    } else {
      EXPECT_EQ(storedLostSaves(path()), waiting);  // written back with the players read
    }
    if (!c.killed) manager->Save();

    // A run that ends again before the name is typed.
    manager = &restart();
    if (prompt) {
      ASSERT_TRUE(manager->OpenWindow(true));
    }
    manager->Save();
    EXPECT_EQ(storedLostSaves(path()), waiting);

    manager = &restart();
    if (prompt) {
      ASSERT_TRUE(manager->OpenWindow(true));
      type("Tess");
      press(plat::DIK_RETURN);
    } else {
      ASSERT_TRUE(manager->OpenWindow(false));
      makeProfiles({"Tess"});
      manager->CloseWindow();
    }
    EXPECT_EQ(Profile::Current().name, "Tess");
    EXPECT_TRUE(Profile::Current().modeLost);
    EXPECT_EQ(testing_support::readFile(diskFile(saveOf("Tess"))), "Tess's case");
    EXPECT_TRUE(log->hasLine("Save file " + saveOf("Tess") +
                             " kept: its profile was lost with the missing or damaged profiles"));
    std::vector<std::string> left = waiting;
    std::erase(left, "Tess.save");
    EXPECT_EQ(storedLostSaves(path()), left);

    // The others typed at a later start: nothing waits, and the file has its earlier layout again.
    manager = &restart();
    EXPECT_EQ(Profile::Current().name, "Tess");
    EXPECT_TRUE(Profile::Current().modeLost);
    ASSERT_TRUE(manager->OpenWindow(false));
    for (const std::string& save : left) makeProfiles({save.substr(0, save.find('.'))});
    manager->CloseWindow();
    EXPECT_TRUE(Profile::Current().modeLost);
    EXPECT_EQ(storedLostSaves(path()), std::nullopt);
    if (prompt) {
      // Una's save came after the loss: a left-over, moved aside (a row is free for her).
      testing_support::writeFile(diskFile(saveOf("Una")), "Una's left-over");
      ASSERT_TRUE(manager->OpenWindow(false));
      makeProfiles({"Una"});
      manager->CloseWindow();
      EXPECT_FALSE(Profile::Current().modeLost);
      EXPECT_EQ(testing_support::readFile(diskFile(saveOf("Una") + ".bad")), "Una's left-over");
    }
  }
  removeAll();
}

// Options applied and the display mode switched write the file at once (so a failure reaches the
// player); with the window open the entry chosen there decides, and nothing is written.
TEST_F(ProfilesWindow, SettingsChangedWriteTheFileWhileTheWindowIsClosed) {
  openWindow();
  profiles.OpenWindow(true);
  type("Ann");
  press(plat::DIK_RETURN);
  const auto storedVolume = [this] {
    const Profile kept = Profile::Current();
    ProfilesManager stored;
    stored.Load();
    Profile::Current() = kept;
    return stored.GetProfiles().at(0).soundVolume;
  };
  Profile::Current().soundVolume = 0.4f;
  profiles.SettingsChanged();
  EXPECT_FLOAT_EQ(storedVolume(), 0.4f);

  ASSERT_TRUE(profiles.OpenWindow(false));
  Profile::Current().soundVolume = 0.7f;
  profiles.SettingsChanged();
  EXPECT_FLOAT_EQ(storedVolume(), 0.4f);
  EXPECT_FLOAT_EQ(Profile::Current().soundVolume, 0.7f);
}

TEST_F(ProfilesWindow, SaveCopiesBetweenTheCurrentProfileAndItsEntry) {
  openWindow();
  profiles.OpenWindow(true);
  type("Ann");
  press(plat::DIK_RETURN);
  // Closed: the current profile is the master (a full-screen change during play reaches the file).
  Profile::Current().fullScreen = false;
  profiles.Save();
  EXPECT_FALSE(profiles.GetProfiles()[0].fullScreen);
  // Open: the entry is.
  profiles.OpenWindow(false);
  Profile::Current().fullScreen = true;
  profiles.Save();
  EXPECT_FALSE(Profile::Current().fullScreen);

}

TEST_F(ProfilesWindow, ACurrentProfileOutsideTheListSelectsNothing) {
  writeRaw(path(), 2, {{0, "Ann"}, {0, "Bob"}}, "Stranger");
  profiles.Load();
  EXPECT_EQ(profiles.GetSelected(), -1);
  EXPECT_TRUE(log->hasLine("  Ann"));
  Profile::Current().fullScreen = false;
  profiles.Save();
  EXPECT_TRUE(profiles.GetProfiles()[0].fullScreen);
  openWindow();
  ASSERT_TRUE(profiles.OpenWindow(false));
  EXPECT_FALSE(shown("selection"));
  EXPECT_FALSE(Profile::Current().fullScreen);
  // Nothing to delete without a selected profile.
  click(find("del_profile"));
  EXPECT_FALSE(shown("confirm_profile_delete"));
  click(find("close"));
  EXPECT_EQ(Profile::Current().name, "Stranger");
}

TEST_F(ProfilesWindow, FileRoundTripsFieldByField) {
  ProfilesManager manager;
  Profile& current = Profile::Current();
  current = Profile(std::string("Zo\xE5 \0x", 6));
  current.soundVolume = 0.25f;
  current.musicVolume = 0.75f;
  current.ambientVolume = 0.5f;
  current.value = -7;
  current.flag = 3;
  current.fullScreen = true;
  current.showTips = false;
  current.carefree = true;
  current.gameCompleted = true;
  manager.OpenWindow(true);  // no window: the profile is made from the current one at once
  ASSERT_EQ(manager.GetCount(), 1);
  manager.Save();

  // The stored layout, read by hand: show tips comes before full screen.
  aSerializeFile file;
  file.load(path());
  aSerialize::aSerializeUnitPtr unit = file.beginObject("<profiles>", 0);
  EXPECT_EQ(unit->getFlag(), 0);
  uint8_t version = 9;
  aSerialize::serializeValue(*unit, version);
  EXPECT_EQ(version, 0);
  aSerialize::aSerializeUnitPtr stored = unit->beginObject("", 0);
  EXPECT_EQ(stored->getFlag(), 0);
  uint8_t profileVersion = 9, flag = 0, tips = 9, full = 9, carefree = 9, completed = 9;
  std::string name;
  float volumes[3] = {};
  int32_t value = 0;
  aSerialize::serializeValue(*stored, profileVersion);
  stored->serializeString(name);
  for (float& v : volumes) aSerialize::serializeValue(*stored, v);
  aSerialize::serializeValue(*stored, value);
  for (uint8_t* b : {&flag, &tips, &full, &carefree, &completed}) aSerialize::serializeValue(*stored, *b);
  EXPECT_EQ(stored->dataLeft(), 0u);
  EXPECT_EQ(profileVersion, 0);
  EXPECT_EQ(name, current.name);
  EXPECT_EQ(volumes[0], 0.25f);
  EXPECT_EQ(volumes[1], 0.75f);
  EXPECT_EQ(volumes[2], 0.5f);
  EXPECT_EQ(value, -7);
  EXPECT_EQ(flag, 3);
  EXPECT_EQ(tips, 0);
  EXPECT_EQ(full, 1);
  EXPECT_EQ(carefree, 1);
  EXPECT_EQ(completed, 1);
  uint32_t count = 0;
  unit->serializeSize(count);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(unit->childrenLeft(), 1u);
  file.resetOperation();

  const Profile saved = current;
  current = Profile("Player");
  ProfilesManager loaded;
  loaded.Load();
  ASSERT_EQ(loaded.GetCount(), 1);
  for (const Profile* p : std::vector<const Profile*>{&Profile::Current(), &loaded.GetProfiles()[0]}) {
    EXPECT_EQ(p->name, saved.name);
    EXPECT_EQ(p->soundVolume, saved.soundVolume);
    EXPECT_EQ(p->musicVolume, saved.musicVolume);
    EXPECT_EQ(p->ambientVolume, saved.ambientVolume);
    EXPECT_EQ(p->value, saved.value);
    EXPECT_EQ(p->flag, saved.flag);
    EXPECT_EQ(p->fullScreen, saved.fullScreen);
    EXPECT_EQ(p->showTips, saved.showTips);
    EXPECT_EQ(p->carefree, saved.carefree);
    EXPECT_EQ(p->gameCompleted, saved.gameCompleted);
  }
  EXPECT_EQ(loaded.GetSelected(), 0);
  EXPECT_FALSE(log->contains("Error"));
}

TEST_F(ProfilesWindow, LoadLogsTheListAndMarksTheCurrentProfile) {
  writeRaw(path(), 3, {{0, "Bob"}, {0, "Ann"}, {0, "Bob"}}, "Bob");
  Profile::Current() = Profile("bob");
  ProfilesManager manager;
  manager.Load();
  EXPECT_EQ(names(manager), (std::vector<std::string>{"Bob", "Ann", "Bob"}));
  EXPECT_EQ(Profile::Current().name, "Bob");  // the file's current profile
  EXPECT_EQ(manager.GetSelected(), 0);        // the first of that name
  EXPECT_EQ(manager.FindProfile("ANN"), 1);
  EXPECT_EQ(manager.FindProfile("\xC0nn"), -1);
  EXPECT_NE(log->text().find("Profiles list\n"), std::string::npos);
  EXPECT_TRUE(log->hasLine("* Bob"));
  EXPECT_TRUE(log->hasLine("  Ann"));
  EXPECT_EQ(log->countLines("  Bob"), 1u);
}

TEST_F(ProfilesWindow, FindProfileLowersCyrillicNames) {
  writeRaw(path(), 1, {{0, "\xC0\xED\xFF"}});  // upper-case A, then lower-case n and ya
  ProfilesManager manager;
  manager.Load();
  EXPECT_EQ(manager.FindProfile("\xE0\xED\xFF"), 0);
  EXPECT_EQ(manager.FindProfile("\xC0\xCD\xDF"), 0);
}

// A damaged file keeps what was read before the error and is put aside at once, as it is read, so the
// game can tell the player as it starts; it is told once. One that cannot be put aside (every aside
// name taken) is told as staying, and the next write replaces it.
TEST_F(ProfilesWindow, DamagedFileKeepsWhatWasReadAndIsMovedAsideAsItIsRead) {
  writeRaw(path(), 3, {{0, "Ann"}, {0, "Bob"}, {-1, ""}});
  const std::string damaged = testing_support::readFile(diskFile(path()));
  ProfilesManager manager;
  manager.Load();
  EXPECT_TRUE(log->hasLine("Error loading profiles: " + aSerializeException(aSerialize::ErrNoData).getMessage()));
  EXPECT_EQ(names(manager), (std::vector<std::string>{"Ann", "Bob"}));
  EXPECT_EQ(Profile::Current().name, "Cur");
  EXPECT_TRUE(log->hasLine("  Ann"));
  EXPECT_TRUE(log->hasLine("Damaged profiles moved aside as " + path() + ".bad"));
  EXPECT_EQ(testing_support::readFile(diskFile(path() + ".bad")), damaged);
  EXPECT_EQ(manager.TakeDamage(), ProfilesManager::DamagedMovedAside);
  EXPECT_EQ(manager.TakeDamage(), ProfilesManager::NotDamaged);

  // The players read are in the file at once, before any other write: a crash now loses none of them.
  ProfilesManager again;
  again.Load();
  EXPECT_EQ(names(again), (std::vector<std::string>{"Ann", "Bob"}));
  EXPECT_EQ(Profile::Current().name, "Cur");
  EXPECT_EQ(again.TakeDamage(), ProfilesManager::NotDamaged);
  manager.Save();
  EXPECT_EQ(log->countLines("Damaged profiles moved aside as " + path() + ".bad"), 1u);

  // Damaged again: the earlier file put aside stays, the new one is numbered.
  writeRaw(path(), 2, {{0, "Cy"}});
  const std::string damagedAgain = testing_support::readFile(diskFile(path()));
  ProfilesManager later;
  later.Load();
  EXPECT_TRUE(log->hasLine("Damaged profiles moved aside as " + path() + ".bad1"));
  EXPECT_EQ(later.TakeDamage(), ProfilesManager::DamagedMovedAside);
  EXPECT_EQ(testing_support::readFile(diskFile(path() + ".bad")), damaged);
  EXPECT_EQ(testing_support::readFile(diskFile(path() + ".bad1")), damagedAgain);

  // Every aside name taken: it stays until the next write.
  std::vector<std::string> taken;
  for (uint32_t n = 0; n < ArchiveFile::MaxAsideNames; ++n) {
    taken.push_back(diskFile(path() + ".bad" + (n ? std::to_string(n) : std::string())));
    if (n > 1) testing_support::writeFile(taken.back(), "earlier");
  }
  writeRaw(path(), 2, {{0, "Di"}, {-1, ""}});
  const std::string stays = testing_support::readFile(diskFile(path()));
  ProfilesManager stuck;
  stuck.Load();
  EXPECT_TRUE(log->contains("Cannot move the damaged profiles aside as ")) << log->text();
  EXPECT_EQ(stuck.TakeDamage(), ProfilesManager::DamagedStays);
  EXPECT_EQ(testing_support::readFile(diskFile(path())), stays);  // not replaced as it is read
  stuck.Save();
  ProfilesManager replaced;
  replaced.Load();
  EXPECT_EQ(names(replaced), (std::vector<std::string>{"Di"}));
  EXPECT_EQ(replaced.TakeDamage(), ProfilesManager::NotDamaged);
  for (const std::string& f : taken) std::filesystem::remove(f);
}

TEST_F(ProfilesWindow, DamagedCountsAreRefused) {
  struct Case {
    const char* what;
    uint32_t count;
    std::vector<RawProfile> entries;
    int code;
    std::optional<RawLostSaves> lost;
  };
  const Case cases[] = {
      {"count beyond the stored profiles", 4000000000u, {{0, "a"}}, aSerialize::ErrNoChild, std::nullopt},
      {"profiles left unread", 1, {{0, "a"}, {0, "b"}}, aSerialize::ErrChildLeft, std::nullopt},
      {"remembered saves of a later version", 1, {{0, "a"}}, aSerialize::ErrBadData,
       RawLostSaves{1, 1, {"b.save"}}},
      {"more remembered saves than stored", 1, {{0, "a"}}, aSerialize::ErrNoData,
       RawLostSaves{0, 4000000u, {"b.save"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeRaw(path(), c.count, c.entries, "Cur", c.lost ? &*c.lost : nullptr);
    ProfilesManager manager;
    manager.Load();
    EXPECT_TRUE(log->hasLine("Error loading profiles: " + aSerializeException(c.code).getMessage()));
    EXPECT_LE(manager.GetCount(), 1);
  }
}

TEST_F(ProfilesWindow, SaveFailureIsLogged) {
  files().makeDir(path());  // a folder in the file's place cannot be replaced
  ProfilesManager manager;
  manager.Save();
  EXPECT_TRUE(log->contains("Error saving profiles: "));
  std::filesystem::remove(diskFile(path()));
}

TEST_F(ProfilesWindow, WithoutTheWindowTheFirstProfileIsMadeAtOnce) {
  profiles.InitWindow(root);
  EXPECT_TRUE(log->hasLine("ProfilesManager: window 'FadeProfileList' not found"));
  EXPECT_TRUE(log->hasLine("ProfilesManager: window 'create_new_profile' not found"));
  EXPECT_FALSE(profiles.OpenWindow(true));
  EXPECT_EQ(profiles.GetMode(), ProfilesManager::Closed);
  EXPECT_EQ(names(profiles), std::vector<std::string>{"Player"});
  // There is no list to open, so nothing to wait for.
  EXPECT_FALSE(profiles.OpenWindow(false));
  EXPECT_EQ(profiles.GetMode(), ProfilesManager::Closed);
}

}  // namespace

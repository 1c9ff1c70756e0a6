// The game object over the demo data: the investigations list, starting new, continuing from the save
// file, the next investigation, the end of the game and the in-game menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "demo_play.h"
#include "waiting_lighthouse.h"
#include "game/SpyGame/Dialogs/InGameDialogs.h"
#include "game/SpyGame/Personage.h"
#include "game/SpyGame/Rooms/Puzzles/CakeDecorating.h"
#include "game/SpyGame/Rooms/Puzzles/DrevikOrganizer.h"
#include "game/SpyGame/Rooms/Puzzles/FlowerArranging.h"
#include "game/SpyGame/Rooms/Puzzles/PhotoCropping.h"
#include "game/SpyGame/Rooms/Puzzles/SnowyWalk.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/SpyEvents/SpyEventBase.h"
#include "game/SpyGame/SpyEvents/SpyEventsManager.h"
#include "game/SpyGame/SpyMain.h"
#include "game/SpyGame/items/SpyItemDoor.h"
#include "game/resources/res_fixture.h"
#include "game/player/ArchiveFile.h"
#include "game/player/GameIni.h"
#include "game/player/Profile.h"
#include "game/resources/ResLoader.h"
#include "ox2k/core/a_fileServer.h"
#include "ox2k/core/a_inputServer.h"
#include "ox2k/core/a_localeServer.h"
#include "ox2k/gfx/a_graphServer.h"
#include "ox2k/sound/a_sound.h"
#include "platform/audio.h"
#include "platform/gl_device.h"
#include "support/input_events.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using aSerialize::aSerializeFile;
using aSerialize::aSerializeUnit;

namespace {

// What lives of the loaded resources: the image manager's images, the device's textures (also those of
// pictures held outside the manager) and the sound system's sounds (a sample shared by copies counts once).
struct LiveResources {
  size_t images = 0;
  size_t textures = 0;
  size_t sounds = 0;
  bool operator==(const LiveResources&) const = default;
};

std::ostream& operator<<(std::ostream& out, const LiveResources& r) {
  return out << r.images << " images, " << r.textures << " textures, " << r.sounds << " sounds";
}

class SpyMainTest : public res_test::ResTest {
 protected:
  void SetUp() override {
    ResTest::SetUp();
    // The game's own screen size: rooms are placed right of the panel as in play.
    res.reset();
    graph.reset();
    make(1024, 768);
    res = std::make_unique<CResManager>();
    gameIni = std::make_unique<CGameIni>();
    input = std::make_unique<aInputServer>();
    loader = std::make_unique<CResLoader>();
    useDemoData();
    Profile::Current() = Profile("Ann Lee");
    Profile::Current().DeleteSaveFile();
  }
  void TearDown() override {
    spy.reset();
    loader.reset();
    input.reset();
    gameIni.reset();
    Profile::Current().DeleteSaveFile();
    ResTest::TearDown();
  }

  // The investigations folder as a copy of the demo's made of links, with the list given and any
  // further investigation folders linked to existing ones (name → demo investigation).
  void useInvestigations(const std::string& list, const std::map<std::string, std::string>& links = {}) {
    const fs::path demo = testing_support::demoDataDir() + "GameData/";
    const fs::path game = dir.file("GameData");
    fs::create_directories(game / "_Investigations");
    for (const auto& entry : fs::directory_iterator(demo))
      if (entry.path().filename() != "_Investigations") fs::create_directory_symlink(entry.path(), game / entry.path().filename());
    for (const char* name : {"Lighthouse", "Harbour"})
      fs::create_directory_symlink(demo / "_Investigations" / name, game / "_Investigations" / name);
    for (const auto& [name, target] : links)
      fs::create_directory_symlink(demo / "_Investigations" / target, game / "_Investigations" / name);
    testing_support::writeFile((game / "_Investigations" / "_investigations.list").string(), list);
    app.fileServer().setAssign("gamedata", game.string() + "/");
  }

  // Init, the list, the start-up resources loaded, the dialogs set up; the main menu (mode 6).
  void start() {
    res->GetLocaleServer()->loadFile("language:Text/Main.txt", "");
    loader->Init(res.get());
    spy = std::make_unique<CSpyMain>();
    spy->Init(nullptr, nullptr);
    spy->LoadInvestigationsList();
    queueDemoCommonLists();
    res->BeginLoading();
    while (!res->IsLoadingFinished()) res->LoadStep();
    spy->AfterLoadInit();
    ASSERT_EQ(spy->GetMode(), ModeReady);
    spy->ReturnToMenu();
    ASSERT_EQ(spy->GetMode(), ModeMainMenu);
  }

  // Frames until the mode is the one asked for (at most n frames); the mouse still, no button.
  int32_t stepUntil(int32_t mode, int n = 2000) {
    for (int i = 0; i < n && spy->GetMode() != mode; ++i) {
      testing_support::pointMouse(*input, 600, 400, false, 1024, 768);
      spy->FrameMove(0.05f);
    }
    return spy->GetMode();
  }

  // Frames of 0.05 s for the seconds given, the mouse still in the room, no button.
  void frames(float seconds) {
    for (float t = 0.0f; t < seconds; t += 0.05f) {
      testing_support::pointMouse(*input, 600, 300, false, 1024, 768);
      spy->FrameMove(0.05f);
    }
  }

  // frames as a callable, for the helpers that play on by themselves.
  std::function<void(float)> framesRun() {
    return [this](float seconds) { frames(seconds); };
  }

  // A new game moved on to the Harbour, its opening messages and jumps over.
  void openHarbour() {
    start();
    spy->NewGame();
    ASSERT_EQ(stepUntil(ModePlaying), ModePlaying);
    ASSERT_TRUE(spy->GoToNextInvestigation());
    ASSERT_EQ(stepUntil(ModePlaying), ModePlaying);
    ASSERT_EQ(spy->GetInvestigation().GetName(), "Harbour");
    stepUntil(-1, 700);
    for (int i = 0; i < 100 && spy->GetInGameDialogs().GetDialogMessage().IsVisible(); ++i) frames(0.5f);
  }

  LiveResources live() const {
    return {res->GetImageManager()->GetImages().size(), graph->device()->textureCount(),
            aSound::ms_Engine.GetSystem()->soundCount()};
  }

  bool saveExists() {
    return app.fileServer().fileExists(Profile::Current().GetSaveFileName(), false);
  }

  // A notice shown over a case as it begins: the case waits under it (no message slides up or runs its
  // time, no event runs) while the warning window says it; after its Ok the case's opening message comes
  // up.
  void expectToldBeforeTheOpening(const std::string& notice, const std::string& opening) {
    CInGameDialogs& dialogs = spy->GetInGameDialogs();
    CDialogMessage& message = dialogs.GetDialogMessage();
    const float autoClose = message.GetAutoCloseTime();
    for (int i = 0; i < 40; ++i) {
      spy->FrameMove(0.05f);
      ASSERT_EQ(spy->GetShownNotice(), notice);
    }
    EXPECT_EQ(spy->GetMode(), ModePlaying);
    EXPECT_TRUE(dialogs.GetWarningMessage().IsVisible());
    EXPECT_EQ(message.GetSlideProgress(), 0.0f);
    EXPECT_EQ(message.GetAutoCloseTime(), autoClose);
    dialogs.GetWarningMessage().SetResult(CDialogTextMessage::Ok);
    spy->FrameMove(0.05f);
    EXPECT_EQ(spy->GetShownNotice(), "");
    EXPECT_FALSE(dialogs.GetWarningMessage().IsVisible());
    for (int i = 0; i < 20; ++i) spy->FrameMove(0.05f);
    EXPECT_TRUE(message.IsVisible());
    EXPECT_EQ(message.GetTextId(), opening);
    EXPECT_EQ(message.GetSlideProgress(), 1.0f);
    EXPECT_TRUE(spy->GetNotices().empty());
  }

  // A save file of a header naming the investigation, with or without an investigation object.
  void writeSave(const std::string& name, bool withBody) {
    testing_support::writeGameSave(Profile::Current().GetSaveFileName(), name, withBody);
  }

  std::unique_ptr<CGameIni> gameIni;
  std::unique_ptr<aInputServer> input;
  std::unique_ptr<CResLoader> loader;
  std::unique_ptr<CSpyMain> spy;
};

TEST_F(SpyMainTest, ListOperationsMoveTheCursor) {
  start();
  EXPECT_EQ(spy->GetInvestigations().lines(), (std::vector<std::string>{"Lighthouse", "Harbour"}));
  EXPECT_TRUE(spy->FindInvestigation("Harbour"));
  EXPECT_FALSE(spy->FindInvestigation("Nowhere"));
  EXPECT_TRUE(spy->SelectInvestigationByIndex(1));
  EXPECT_FALSE(spy->SelectInvestigationByIndex(2));
  EXPECT_EQ(spy->GetInvestigationIndex(), -1);  // no investigation chosen yet
  spy->NewGame();
  EXPECT_EQ(spy->GetInvestigationName(), "Lighthouse");
  EXPECT_EQ(spy->GetInvestigationIndex(), 0);
}

TEST_F(SpyMainTest, ModeOperationsCheckTheirModes) {
  CSpyMain fresh;
  fresh.LoadInvestigationsList();  // mode 0: nothing
  fresh.ReturnToMenu();
  fresh.NewGame();
  EXPECT_EQ(fresh.GetMode(), ModeConstructed);
  start();
  spy->AfterLoadInit();  // only in mode 3
  EXPECT_EQ(spy->GetMode(), ModeMainMenu);
}

TEST_F(SpyMainTest, NewGameLoadsBehindTheLoadingScreenAndEntersTheStartRoom) {
  start();
  spy->NewGame();
  EXPECT_EQ(spy->GetMode(), ModeChosen);
  EXPECT_EQ(spy->GetStartKind(), CSpyMain::StartNew);
  spy->FrameMove(0.05f);
  EXPECT_EQ(spy->GetMode(), ModeLoadInvestigation);
  EXPECT_EQ(loader->GetState(), CResLoader::Shown);
  spy->FrameMove(0.05f);
  EXPECT_EQ(spy->GetMode(), ModeLoading);
  EXPECT_EQ(loader->GetState(), CResLoader::Loading);
  EXPECT_EQ(stepUntil(ModePlaying), ModePlaying);
  EXPECT_FALSE(loader->IsVisible());
  CInvestigation& inv = spy->GetInvestigation();
  EXPECT_EQ(inv.GetName(), "Lighthouse");
  ASSERT_NE(inv.GetCurrentRoom(), nullptr);
  EXPECT_EQ(inv.GetCurrentRoom()->GetName(), inv.GetStartRoom());
  EXPECT_EQ(spy->GetInGameDialogs().GetPanel().GetLevelText(), L"Prologue");
  EXPECT_FALSE(saveExists());  // a new game saves nothing before the next investigation
}

TEST_F(SpyMainTest, AnInvestigationAlreadyLoadedSkipsLoading) {
  start();
  spy->NewGame();
  stepUntil(ModePlaying);
  spy->GetInvestigation().Exit();
  spy->ReturnToMenu();
  spy->NewGame();
  spy->FrameMove(0.05f);
  EXPECT_EQ(spy->GetMode(), ModeStart);  // straight from 9 to 11
  spy->FrameMove(0.05f);
  EXPECT_EQ(spy->GetMode(), ModePlaying);
}

TEST_F(SpyMainTest, ContinueWithoutUsableSaveStartsNewGames) {
  start();
  // No save file at all: a new game, no message.
  {
    testing_support::LogCapture log;
    spy->ContinuePlay();
    EXPECT_EQ(spy->GetMode(), ModeChosen);
    EXPECT_EQ(spy->GetStartKind(), CSpyMain::StartNew);
    EXPECT_FALSE(log.contains("save-file"));
  }
  struct Case {
    const char* name;
    const char* logged;  // nullptr: no line
  };
  const Case cases[] = {
      {"EndGame", nullptr},
      {"Atlantis", "CSpyMain::ContinuePlay(). Investigation 'Atlantis' not found!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    spy->ReturnToMenu();
    writeSave(c.name, false);
    testing_support::LogCapture log;
    spy->ContinuePlay();
    EXPECT_EQ(spy->GetMode(), ModeChosen);
    EXPECT_EQ(spy->GetStartKind(), CSpyMain::StartNew);
    EXPECT_EQ(spy->GetInvestigationName(), "Lighthouse");
    if (c.logged) EXPECT_TRUE(log.hasLine(c.logged)) << log.text();
    else EXPECT_FALSE(log.contains("not found")) << log.text();
  }
}

// A damaged save is the player's case: it is not overwritten by the next save but moved aside, and the
// game stays in the menu with a notice, so the player knows why the next Play offers a new game.
TEST_F(SpyMainTest, ADamagedSaveIsMovedAsideAndToldBeforeANewGame) {
  start();
  const std::string save = Profile::Current().GetSaveFileName();
  const std::string disk = app.fileServer().manglePath(save);
  writeSave("Harbour", true);
  const std::string whole = testing_support::readFile(disk);
  struct Case {
    const char* what;
    std::string bytes;
    const char* aside;  // the name it is put aside as: an earlier one is never replaced
  };
  const Case cases[] = {
      {"cut in half", whole.substr(0, whole.size() / 2), ".bad"},
      {"random bytes", std::string("\x13\x9a\x07\xfe garbage \x01\x02", 16), ".bad1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    spy->ReturnToMenu();
    testing_support::writeFile(disk, c.bytes);
    testing_support::LogCapture log;
    spy->ContinuePlay();
    EXPECT_EQ(spy->GetMode(), ModeMainMenu);
    EXPECT_TRUE(log.contains("Failed load the save-file: ")) << log.text();
    EXPECT_TRUE(log.hasLine("Damaged save moved aside as " + save + c.aside)) << log.text();
    EXPECT_FALSE(saveExists());
    EXPECT_EQ(testing_support::readFile(disk + c.aside), c.bytes);
    EXPECT_EQ(testing_support::readFile(disk + ".bad"), cases[0].bytes);
    EXPECT_EQ(spy->GetNotices(), std::deque<std::string>{CSpyMain::NoticeSaveDamaged});
    spy->UpdateNotices();
    EXPECT_EQ(spy->GetShownNotice(), CSpyMain::NoticeSaveDamaged);
    spy->GetInGameDialogs().GetWarningMessage().SetResult(CDialogTextMessage::Ok);
    spy->UpdateNotices();
    EXPECT_EQ(spy->GetShownNotice(), "");
    // Told once: the next Play has no save and begins a new case.
    spy->ContinuePlay();
    EXPECT_EQ(spy->GetMode(), ModeChosen);
    EXPECT_EQ(spy->GetStartKind(), CSpyMain::StartNew);
  }
  for (const char* aside : {".bad", ".bad1"}) fs::remove(disk + aside);
}

// A damaged save that cannot be put aside (every aside name taken by earlier damaged saves, or a read-only
// folder) stays, and the next save replaces it. No case begins by itself: the mode stays (a header that
// cannot be read is found before anything loads; a body that no longer fits once its case has loaded,
// which then goes back to the menu), the player is told, and from then on Play counts it as no save.
TEST_F(SpyMainTest, ADamagedSaveThatCannotBeMovedAsideIsToldAndCountsAsNone) {
  enum Why { NamesTaken, ReadOnly };
  struct Case {
    const char* what;
    Why why;
    bool headerRead;  // only the investigation's body fails
    int32_t mode;     // the game's mode when Play comes
  };
  const Case cases[] = {
      {"the header damaged, every name taken", NamesTaken, false, ModeMainMenu},
      {"the body unfit, every name taken", NamesTaken, true, ModeMainMenu},
      {"the header damaged, a read-only folder", ReadOnly, false, ModeMainMenu},
      {"the body unfit, a read-only folder", ReadOnly, true, ModeMainMenu},
      {"after a finished game, every name taken", NamesTaken, false, ModeAllDone},
      {"after a finished game, a read-only folder", ReadOnly, false, ModeAllDone},
      {"after a finished game, the body unfit, a read-only folder", ReadOnly, true, ModeAllDone},
  };
  const std::string save = Profile::Current().GetSaveFileName();
  const std::string disk = app.fileServer().manglePath(save);
  writeSave("Harbour", true);
  const std::string whole = testing_support::readFile(disk);
  std::vector<std::string> taken;
  for (uint32_t n = 0; n < ArchiveFile::MaxAsideNames; ++n)
    taken.push_back(disk + ".bad" + (n ? std::to_string(n) : std::string()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start();
    if (c.mode != ModeMainMenu) {
      // The game won: every case of the list done.
      spy->NewGame();
      ASSERT_EQ(stepUntil(ModePlaying), ModePlaying);
      while (spy->GoToNextInvestigation()) ASSERT_EQ(stepUntil(ModePlaying), ModePlaying);
      ASSERT_EQ(spy->GetMode(), c.mode);
    }
    testing_support::writeFile(disk, c.headerRead ? whole : whole.substr(0, whole.size() / 2));
    const std::string bytes = testing_support::readFile(disk);
    for (const std::string& f : taken) fs::remove(f);
    if (c.why == NamesTaken)
      for (const std::string& f : taken) testing_support::writeFile(f, "earlier");
    std::optional<testing_support::ReadOnlyFolder> readOnly;
    if (c.why == ReadOnly) {
      readOnly.emplace(fs::path(disk).parent_path().string());
      if (!readOnly->active()) {
        ADD_FAILURE() << "no read-only folder can be made here";
        continue;
      }
    }
    testing_support::LogCapture log;
    EXPECT_TRUE(spy->HasSaveToContinue());
    if (c.headerRead) EXPECT_EQ(spy->FindSaveToContinue(), CSpyMain::SaveToContinue);  // nothing read but that
    spy->ContinuePlay();
    if (c.headerRead) {
      // The body is read once its case has loaded: back to the menu, the case not begun.
      ASSERT_EQ(spy->GetMode(), ModeChosen);
      EXPECT_EQ(spy->GetStartKind(), CSpyMain::StartContinue);
      EXPECT_EQ(stepUntil(ModeMainMenu), ModeMainMenu);
      EXPECT_TRUE(log.hasLine("Save-file does not approach for this version, investigation restart.")) << log.text();
      EXPECT_NE(spy->GetInvestigation().GetState(), InvPlaying);
      EXPECT_FALSE(spy->GetInGameDialogs().GetPanel().IsVisible());
    } else {
      EXPECT_TRUE(log.contains("Failed load the save-file: ")) << log.text();
      EXPECT_EQ(spy->GetMode(), c.mode);
    }
    const std::string line = "Cannot move the damaged save aside as " + save + ".bad: ";
    if (c.why == NamesTaken) {
      EXPECT_TRUE(log.hasLine(line + "every name up to " + save + ".bad99 is taken")) << log.text();
    } else {
      EXPECT_TRUE(log.contains(line)) << log.text();
    }
    EXPECT_EQ(spy->GetNotices(), std::deque<std::string>{CSpyMain::NoticeSaveDamagedStays});
    EXPECT_EQ(testing_support::readFile(disk), bytes);
    if (c.why == NamesTaken) {
      for (const std::string& f : taken) EXPECT_EQ(testing_support::readFile(f), "earlier");
    }
    // Told once: from now on there is no save, and continuing begins a new game.
    EXPECT_FALSE(spy->HasSaveToContinue());
    EXPECT_EQ(spy->FindSaveToContinue(), CSpyMain::NoSave);
    spy->ContinuePlay();
    EXPECT_EQ(spy->GetMode(), ModeChosen);
    EXPECT_EQ(spy->GetStartKind(), CSpyMain::StartNew);
    EXPECT_EQ(spy->GetNotices().size(), 1u);
    spy.reset();
  }
  for (const std::string& f : taken) fs::remove(f);
}

// Without a case to play, neither a new game nor a continued one leaves the menu; the player is told.
TEST_F(SpyMainTest, WithoutInvestigationsTheGameStaysInTheMenu) {
  useInvestigations("");
  start();
  writeSave("Lighthouse", false);
  testing_support::LogCapture log;
  spy->ContinuePlay();
  EXPECT_EQ(spy->GetMode(), ModeMainMenu);
  spy->NewGame();
  EXPECT_EQ(spy->GetMode(), ModeMainMenu);
  EXPECT_TRUE(log.hasLine("CSpyMain. No investigation in 'gamedata:_Investigations/_investigations.list', no case "
                          "to play."))
      << log.text();
  EXPECT_EQ(spy->GetNotices(), std::deque<std::string>{CSpyMain::NoticeNoCases});  // queued once
  EXPECT_TRUE(saveExists());
}

// A save that cannot be written keeps the previous file and is told. After save and exit and after a
// window close the case stays open in the in-game menu, which tells why and takes no click until the
// notice's Ok; Save & leave can then be tried again, and resuming goes on playing. A window close that
// fails is held once (a second close ends the program) until play is resumed; a close that lets the last
// case end stops its end, which plays when play is resumed. At the start of the next investigation the
// warning window tells it over the case, before the case's opening message.
TEST_F(SpyMainTest, ASaveThatCannotBeWrittenKeepsTheCaseOpenAndIsTold) {
  enum Action {
    SaveAndExit,
    WindowClose,
    WindowCloseInPassage,
    WindowCloseInUnfitPassage,
    WindowCloseAsTheLastCaseEnds,
    NextInvestigation
  };
  // What is on disk when the save fails: whether the notice says the last save is kept.
  enum OnDisk {
    CaseSaved,   // the case saved by the game before
    Nothing,     // a new case never saved
    OtherGame,   // a save the game neither wrote nor continues
    Unreadable,  // a save whose body is unfit, left in place: a new case played over it
  };
  struct Case {
    const char* what;
    Action action;
    OnDisk onDisk;
    const char* notice;
  };
  const Case cases[] = {
      {"save and exit", SaveAndExit, CaseSaved, CSpyMain::NoticeSaveFailed},
      {"save and exit, another game's save on disk", SaveAndExit, OtherGame, CSpyMain::NoticeSaveFailedUnsaved},
      {"the window closed", WindowClose, CaseSaved, CSpyMain::NoticeSaveFailed},
      {"the window closed, never saved", WindowClose, Nothing, CSpyMain::NoticeSaveFailedUnsaved},
      {"the window closed, only an unreadable save", WindowClose, Unreadable, CSpyMain::NoticeSaveFailedUnsaved},
      {"the window closed during a clip", WindowCloseInPassage, CaseSaved, CSpyMain::NoticeSaveFailed},
      {"the window closed during a clip, never saved", WindowCloseInPassage, Nothing,
       CSpyMain::NoticeSaveFailedUnsaved},
      {"the window closed during a clip, the case before it unfit", WindowCloseInUnfitPassage, CaseSaved,
       CSpyMain::NoticeSaveFailed},
      {"the window closed as the last case ends", WindowCloseAsTheLastCaseEnds, CaseSaved,
       CSpyMain::NoticeSaveFailed},
      {"the next investigation", NextInvestigation, CaseSaved, CSpyMain::NoticeSaveFailed},
      {"the next investigation, never saved", NextInvestigation, Nothing, CSpyMain::NoticeSaveFailedUnsaved},
  };
  const std::string save = Profile::Current().GetSaveFileName();
  const std::string disk = app.fileServer().manglePath(save);
  const fs::path blocker = fs::path(disk).parent_path() / ("." + fs::path(disk).filename().string() + ".~tmp");
  std::vector<std::string> asideNames;  // all taken: an unreadable save stays in place
  for (uint32_t n = 0; n < ArchiveFile::MaxAsideNames; ++n)
    asideNames.push_back(disk + ".bad" + (n ? std::to_string(n) : std::string()));
  // The demo's cases, the Lighthouse with events that wait for the test; a row may play the Lighthouse as
  // the last case.
  useInvestigations("Lighthouse\nHarbour\n");
  demo_play::UseWaitingLighthouse(dir.file("GameData"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Profile::Current().DeleteSaveFile();
    testing_support::writeFile(dir.file("GameData/_Investigations/_investigations.list"),
                               c.action == WindowCloseAsTheLastCaseEnds ? "Lighthouse\n" : "Lighthouse\nHarbour\n");
    start();
    if (c.onDisk == Unreadable) {
      writeSave("Harbour", true);
      for (const std::string& f : asideNames) testing_support::writeFile(f, "earlier");
      // The unfit save stays in place and counts as none: back to the menu, then a new game over it.
      spy->ContinuePlay();
      ASSERT_EQ(stepUntil(ModeMainMenu), ModeMainMenu);
      ASSERT_EQ(spy->GetNotices(), std::deque<std::string>{CSpyMain::NoticeSaveDamagedStays});
      ASSERT_TRUE(spy->UpdateNotices());  // read in the menu and closed
      spy->GetInGameDialogs().GetWarningMessage().SetResult(CDialogTextMessage::Ok);
      ASSERT_FALSE(spy->UpdateNotices());
      for (const std::string& f : asideNames) fs::remove(f);
      spy->NewGame();
      ASSERT_EQ(stepUntil(ModePlaying), ModePlaying);
    } else {
      spy->NewGame();
      ASSERT_EQ(stepUntil(ModePlaying), ModePlaying);
    }
    if (c.onDisk == CaseSaved) {
      ASSERT_TRUE(spy->SaveGame());
    }
    if (c.onDisk == OtherGame) writeSave("Lighthouse", true);
    const std::string previous = testing_support::readFile(disk);
    fs::create_directories(blocker);  // the temporary file cannot be made: the write fails
    testing_support::LogCapture log;
    CInGameDialogs& dialogs = spy->GetInGameDialogs();
    CInvestigation& inv = spy->GetInvestigation();
    // Save & leave chosen in the in-game menu.
    auto saveAndLeave = [&] {
      if (spy->GetMode() == ModePlaying) {
        dialogs.GetPanel().SetResult(PanelMenu);
        stepUntil(ModeInGameMenu, 5);
      }
      spy->FrameMove(0.05f);
      dialogs.GetInGameMenu().SetResult(CDialogInGameMenu::Exit);
      spy->FrameMove(0.05f);
      spy->FrameMove(0.05f);
      dialogs.GetConfirmSaveExit().SetResult(CDialogConfirmSaveExit::Yes);
      spy->FrameMove(0.05f);
    };
    // The case open in the in-game menu, the notice shown over it; its Ok closes it.
    auto toldInTheMenu = [&] {
      EXPECT_EQ(spy->GetMode(), ModeInGameMenu);
      EXPECT_EQ(inv.GetState(), InvMenu);
      EXPECT_NE(inv.GetCurrentRoom(), nullptr);
      EXPECT_FALSE(dialogs.GetConfirmSaveExit().IsVisible());
      spy->FrameMove(0.05f);
      EXPECT_EQ(spy->GetShownNotice(), c.notice);
      EXPECT_TRUE(dialogs.GetWarningMessage().IsVisible());
      spy->FrameMove(0.05f);
      EXPECT_EQ(spy->GetMode(), ModeInGameMenu);
      dialogs.GetWarningMessage().SetResult(CDialogTextMessage::Ok);
      spy->FrameMove(0.05f);
      EXPECT_EQ(spy->GetShownNotice(), "");
      EXPECT_FALSE(dialogs.GetWarningMessage().IsVisible());
    };
    // A close held once: the in-game menu tells why, a second close ends the program and the file stays
    // as it was; then the notice's Ok, and Resume chosen.
    auto heldOnceThenResumed = [&] {
      EXPECT_TRUE(spy->TakeCloseHeld());
      EXPECT_FALSE(spy->TakeCloseHeld());  // once
      toldInTheMenu();
      spy->OnWindowMessage(nullptr, 0x0010, 0, 0);
      EXPECT_FALSE(spy->TakeCloseHeld());  // a second close ends the program
      EXPECT_EQ(testing_support::readFile(disk), previous);
      spy->FrameMove(0.05f);
      dialogs.GetWarningMessage().SetResult(CDialogTextMessage::Ok);
      spy->FrameMove(0.05f);
      dialogs.GetInGameMenu().SetResult(CDialogInGameMenu::Resume);
    };
    switch (c.action) {
      case SaveAndExit:
        saveAndLeave();
        EXPECT_FALSE(spy->TakeCloseHeld());
        toldInTheMenu();
        // Once there is room again, Save & leave saves.
        fs::remove(blocker);
        saveAndLeave();
        EXPECT_EQ(spy->GetMode(), ModeMainMenu);
        EXPECT_NE(testing_support::readFile(disk), previous);
        break;
      case WindowClose:
        spy->OnWindowMessage(nullptr, 0x0010, 0, 0);
        heldOnceThenResumed();
        // Resumed, play goes on; a later close is held again.
        spy->FrameMove(0.05f);
        EXPECT_EQ(spy->GetMode(), ModePlaying);
        EXPECT_EQ(inv.GetState(), InvPlaying);
        spy->OnWindowMessage(nullptr, 0x0010, 0, 0);
        EXPECT_TRUE(spy->TakeCloseHeld());
        break;
      case WindowCloseInPassage:
        inv.GetEventsManager().FindEvent("Solved")->SetDone();  // the clip after it is due
        for (int i = 0; i < 100 && inv.GetState() != InvClip; ++i) spy->FrameMove(0.05f);
        ASSERT_EQ(inv.GetState(), InvClip);
        spy->OnWindowMessage(nullptr, 0x0010, 0, 0);
        EXPECT_TRUE(spy->TakeCloseHeld());
        // The clip stops at once: the case stands as it was before it, in the in-game menu, which tells why.
        EXPECT_TRUE(dialogs.GetPanel().IsVisible());
        toldInTheMenu();
        // Resumed, the clip plays again from its start.
        dialogs.GetInGameMenu().SetResult(CDialogInGameMenu::Resume);
        for (int i = 0; i < 10 && inv.GetState() != InvClip; ++i) spy->FrameMove(0.05f);
        EXPECT_EQ(inv.GetState(), InvClip);
        EXPECT_EQ(testing_support::readFile(disk), previous);
        break;
      case WindowCloseInUnfitPassage: {
        inv.GetEventsManager().FindEvent("Solved")->SetDone();
        for (int i = 0; i < 100 && inv.GetState() != InvClip; ++i) spy->FrameMove(0.05f);
        ASSERT_EQ(inv.GetState(), InvClip);
        // A room the case kept before the clip does not know: reading it back fails half way.
        ASSERT_TRUE(spy->GetRoomsManager().AddRoom("Bakery", "", &inv));
        spy->OnWindowMessage(nullptr, 0x0010, 0, 0);
        EXPECT_TRUE(spy->TakeCloseHeld());
        EXPECT_TRUE(log.contains("CSpyMain. The case before the event cannot be restored: ")) << log.text();
        // The half-read case does not go on: it is left for the main menu, which tells what was not saved.
        EXPECT_EQ(spy->GetMode(), ModeMainMenu);
        EXPECT_EQ(inv.GetCurrentRoom(), nullptr);
        EXPECT_FALSE(dialogs.GetPanel().IsVisible());
        EXPECT_EQ(spy->GetNotices(), std::deque<std::string>{c.notice});
        EXPECT_TRUE(spy->UpdateNotices());
        EXPECT_EQ(spy->GetShownNotice(), c.notice);
        EXPECT_EQ(testing_support::readFile(disk), previous);
        // The last save continues the case.
        fs::remove(blocker);
        spy->GetRoomsManager().GetRooms().erase("Bakery");
        spy->ContinuePlay();
        EXPECT_EQ(spy->GetStartKind(), CSpyMain::StartContinue);
        EXPECT_EQ(stepUntil(ModePlaying), ModePlaying);
        EXPECT_EQ(inv.GetName(), "Lighthouse");
        break;
      }
      case WindowCloseAsTheLastCaseEnds:
        // The opening message read (what waited for it done), then the place-finished message whose OK
        // lets the event that ends the case run.
        for (int i = 0; i < 100 && dialogs.GetDialogMessage().IsVisible(); ++i) frames(0.5f);
        inv.GetEventsManager().FindEvent("GatePlace")->SetDone();
        for (int i = 0; i < 100 && inv.GetState() != InvLocationFinished; ++i) spy->FrameMove(0.05f);
        ASSERT_EQ(inv.GetState(), InvLocationFinished);
        spy->OnWindowMessage(nullptr, 0x0010, 0, 0);
        EXPECT_TRUE(log.hasLine("CSpyMain::OnAppClose(). The last investigation 'Lighthouse' ended at the close, "
                                "the case before its end is kept."))
            << log.text();
        // The end stops: the case stands as it was before the event that ended it, in the in-game menu.
        EXPECT_FALSE(Profile::Current().gameCompleted);
        heldOnceThenResumed();
        // Resumed, the case ends as play ends it.
        EXPECT_EQ(stepUntil(ModeAllDone, 5), ModeAllDone);
        EXPECT_TRUE(Profile::Current().gameCompleted);
        break;
      case NextInvestigation:
        ASSERT_TRUE(spy->GoToNextInvestigation());
        EXPECT_EQ(stepUntil(ModePlaying), ModePlaying);
        EXPECT_EQ(testing_support::readFile(disk), previous);
        expectToldBeforeTheOpening(c.notice, "harbour_welcome");
        break;
    }
    EXPECT_TRUE(log.contains("Error saving game: ")) << log.text();
    EXPECT_TRUE(log.contains("file_writeFull. Creating \"" + disk + "\" failed: ")) << log.text();
    fs::remove(blocker);
    spy.reset();
  }
}

// What the player is told of a save that failed follows the failed step's error, as its log line says.
TEST_F(SpyMainTest, AFailedSaveSaysWhatFailed) {
  struct Case {
    int error;
    const char* saved;    // a save of the game is on disk
    const char* unsaved;  // none
  };
  const Case cases[] = {
      {ENOSPC, CSpyMain::NoticeSaveNoSpace, CSpyMain::NoticeSaveNoSpaceUnsaved},
      {EDQUOT, CSpyMain::NoticeSaveNoSpace, CSpyMain::NoticeSaveNoSpaceUnsaved},
      {EACCES, CSpyMain::NoticeSaveDenied, CSpyMain::NoticeSaveDeniedUnsaved},
      {EPERM, CSpyMain::NoticeSaveDenied, CSpyMain::NoticeSaveDeniedUnsaved},
      {EROFS, CSpyMain::NoticeSaveDenied, CSpyMain::NoticeSaveDeniedUnsaved},
      {EISDIR, CSpyMain::NoticeSaveFailed, CSpyMain::NoticeSaveFailedUnsaved},
      {EIO, CSpyMain::NoticeSaveFailed, CSpyMain::NoticeSaveFailedUnsaved},
      {0, CSpyMain::NoticeSaveFailed, CSpyMain::NoticeSaveFailedUnsaved},
  };
  res->GetLocaleServer()->loadFile("language:Text/Main.txt", "");
  for (const Case& c : cases) {
    EXPECT_STREQ(CSpyMain::SaveFailedNotice(c.error, true), c.saved) << c.error;
    EXPECT_STREQ(CSpyMain::SaveFailedNotice(c.error, false), c.unsaved) << c.error;
    // Each has its text, and only one with a save on disk says the last save is kept.
    for (const char* id : {c.saved, c.unsaved}) {
      const std::wstring text = CDialogBase::LookupText(id, "", false);
      EXPECT_EQ(text.find(L"not found"), std::wstring::npos) << id;
      EXPECT_EQ(text.find(L"The last save is kept.") != std::wstring::npos, id == c.saved) << id;
    }
  }
}

TEST_F(SpyMainTest, DisabledSavesNeitherWriteNorContinue) {
  gameIni->DisableSaves = true;
  start();
  writeSave("Harbour", false);
  spy->ContinuePlay();
  EXPECT_EQ(spy->GetStartKind(), CSpyMain::StartNew);
  Profile::Current().DeleteSaveFile();
  stepUntil(ModePlaying);
  spy->SaveGame();
  EXPECT_FALSE(saveExists());
}

TEST_F(SpyMainTest, SaveHeaderCarriesTheCounters) {
  start();
  spy->NewGame();
  stepUntil(ModePlaying);
  spy->SaveGame();
  ASSERT_TRUE(saveExists());
  aSerializeFile file;
  file.load(Profile::Current().GetSaveFileName());
  auto header = file.beginObject("<SpyMain>", 0);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->getFlag(), 1);
  uint8_t version = 9;
  std::string name;
  int32_t score = -1, hints = -1;
  uint32_t bonus = 9;
  float playTime = -1.0f;
  aSerialize::serializeValue(*header, version);
  header->serializeString(name);
  aSerialize::serializeValue(*header, score);
  aSerialize::serializeValue(*header, hints);
  aSerialize::serializeValue(*header, bonus);
  aSerialize::serializeValue(*header, playTime);
  EXPECT_EQ(version, 0);
  EXPECT_EQ(name, "Lighthouse");
  EXPECT_EQ(score, 0);
  EXPECT_EQ(hints, 0);
  EXPECT_EQ(bonus, 0u);
  EXPECT_EQ(playTime, 0.0f);
  EXPECT_EQ(header->dataLeft(), 0u);
  EXPECT_TRUE(file.hasEntity("<Investigation: Lighthouse>"));
}

TEST_F(SpyMainTest, AFailedInvestigationBodyRestartsIt) {
  start();
  writeSave("Harbour", true);
  spy->ContinuePlay();
  ASSERT_EQ(spy->GetStartKind(), CSpyMain::StartContinue);
  testing_support::LogCapture log;
  stepUntil(ModeStart);
  spy->FrameMove(0.05f);  // the body fails
  EXPECT_EQ(spy->GetMode(), ModeStart);
  EXPECT_EQ(spy->GetStartKind(), CSpyMain::StartNew);
  EXPECT_TRUE(log.contains("Serialization error: ")) << log.text();
  EXPECT_TRUE(log.hasLine("Save-file does not approach for this version, investigation restart.")) << log.text();
  EXPECT_TRUE(log.hasLine("Damaged save moved aside as " + Profile::Current().GetSaveFileName() + ".bad"))
      << log.text();
  EXPECT_FALSE(saveExists());  // kept aside, not overwritten by the restarted case's next save
  spy->FrameMove(0.05f);
  EXPECT_EQ(spy->GetMode(), ModePlaying);
  EXPECT_EQ(spy->GetInvestigation().GetName(), "Harbour");
  // The player reads why the case begins again, then the case's opening message.
  expectToldBeforeTheOpening(CSpyMain::NoticeSaveRestart, "harbour_welcome");
}

TEST_F(SpyMainTest, SaveAndExitThenContinueComesBackInTheSameRoom) {
  start();
  spy->NewGame();
  stepUntil(ModePlaying);
  CInvestigation& inv = spy->GetInvestigation();
  const std::string room = inv.GetCurrentRoom()->GetName();
  const int32_t before = inv.GetState();
  CInGameDialogs& dialogs = spy->GetInGameDialogs();
  dialogs.GetPanel().SetResult(PanelMenu);
  EXPECT_EQ(stepUntil(ModeInGameMenu, 5), ModeInGameMenu);
  EXPECT_EQ(inv.GetState(), InvMenu);
  spy->FrameMove(0.05f);
  EXPECT_TRUE(dialogs.GetInGameMenu().IsVisible());
  dialogs.GetInGameMenu().SetResult(5);  // exit
  spy->FrameMove(0.05f);
  EXPECT_EQ(spy->GetMode(), ModeSaveExit);
  spy->FrameMove(0.05f);
  dialogs.GetConfirmSaveExit().SetResult(3);  // yes
  spy->FrameMove(0.05f);
  EXPECT_EQ(spy->GetMode(), ModeMainMenu);
  EXPECT_TRUE(saveExists());
  EXPECT_EQ(inv.GetCurrentRoom(), nullptr);

  spy->ReturnToMenu();
  spy->ContinuePlay();
  EXPECT_EQ(spy->GetStartKind(), CSpyMain::StartContinue);
  EXPECT_EQ(stepUntil(ModePlaying, 5), ModePlaying);
  EXPECT_EQ(inv.GetState(), before);
  ASSERT_NE(inv.GetCurrentRoom(), nullptr);
  EXPECT_EQ(inv.GetCurrentRoom()->GetName(), room);
}

// The window closing saves the case as save and exit does, from wherever play stands: the pause and the
// help are left, and a tip, the hint targeting, the Solve question and the time-is-over question close
// as the player would close them; continuing comes back to play in the same room with what was found.
// While a clip, film or comic runs, the case is saved as it stood before it began: continuing plays it
// again. Nothing is written with saves disabled.
TEST_F(SpyMainTest, ClosingTheWindowSavesAsSaveAndExitDoes) {
  struct Case {
    const char* what;
    std::function<void(CSpyMain&)> reach;  // from play in the start room
    int32_t state;                         // the investigation's state then
    bool disableSaves;
    int32_t continued;                     // the state play continues in
  };
  auto panelResult = [](int32_t result) {
    return [result](CSpyMain& spy) { spy.GetInGameDialogs().GetPanel().SetResult(result); };
  };
  // The events before the one named done: it is due.
  auto dueAfter = [](std::vector<std::string> done) {
    return [done](CSpyMain& spy) {
      for (const std::string& name : done) spy.GetInvestigation().GetEventsManager().FindEvent(name)->SetDone();
    };
  };
  const Case cases[] = {
      {"playing", nullptr, InvPlaying, false, InvPlaying},
      {"paused", [](CSpyMain& spy) { spy.GetInvestigation().SetPause(true); }, InvPaused, false, InvPlaying},
      {"in the in-game menu", panelResult(PanelMenu), InvMenu, false, InvPlaying},
      {"in the help", panelResult(PanelHelp), InvHelp, false, InvPlaying},
      {"asked whether to solve", panelResult(PanelSolve), InvSolveConfirm, false, InvPlaying},
      {"targeting a hint", panelResult(PanelHint), InvHintTargeting, false, InvPlaying},
      {"the idle tip shown", nullptr, InvTip, false, InvPlaying},
      {"the time ran out", [](CSpyMain& spy) { spy.GetInGameDialogs().GetPanel().SetTime(0.0f); },
       InvTimeIsOver, false, InvTimeIsOver},
      {"a clip", dueAfter({"Solved"}), InvClip, false, InvClip},
      {"a film", dueAfter({"Solved", "Epilogue"}), InvFlash, false, InvFlash},
      {"a comic", dueAfter({"Solved", "Epilogue", "LighthouseFilm"}), InvComics, false, InvComics},
      {"saves disabled", nullptr, InvPlaying, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gameIni->DisableSaves = c.disableSaves;
    Profile::Current().DeleteSaveFile();
    start();
    spy->NewGame();
    ASSERT_EQ(stepUntil(ModePlaying), ModePlaying);
    CInvestigation& inv = spy->GetInvestigation();
    const std::string room = inv.GetCurrentRoom()->GetName();
    spy->GetInGameDialogs().GetPanel().SetScore(777);  // a find
    if (c.reach) c.reach(*spy);
    // The idle tip comes by itself after some seconds without a click, once the opening message has
    // closed by itself (the time spent reading it is not idle).
    for (int i = 0; i < 1600 && inv.GetState() != c.state; ++i) {
      testing_support::pointMouse(*input, 600, 400, false, 1024, 768);
      spy->FrameMove(0.05f);
    }
    ASSERT_EQ(inv.GetState(), c.state);
    testing_support::LogCapture log;
    spy->OnWindowMessage(nullptr, 0x0010, 0, 0);
    EXPECT_FALSE(log.contains("is not saved")) << log.text();
    EXPECT_FALSE(spy->TakeCloseHeld());
    EXPECT_EQ(spy->GetMode(), ModeMainMenu);
    EXPECT_EQ(saveExists(), !c.disableSaves);
    if (!c.disableSaves) {
      spy->ReturnToMenu();
      spy->ContinuePlay();
      EXPECT_EQ(spy->GetStartKind(), CSpyMain::StartContinue);
      EXPECT_EQ(stepUntil(ModePlaying, 5), ModePlaying);
      for (int i = 0; i < 5 && inv.GetState() != c.continued; ++i) spy->FrameMove(0.05f);
      EXPECT_EQ(inv.GetState(), c.continued);
      ASSERT_NE(inv.GetCurrentRoom(), nullptr);
      EXPECT_EQ(inv.GetCurrentRoom()->GetName(), room);
      EXPECT_EQ(spy->GetInGameDialogs().GetPanel().GetScore(), 777);
      EXPECT_FALSE(spy->GetInGameDialogs().GetTipManager().IsShown());
    }
    spy.reset();
  }
  gameIni->DisableSaves = false;
}

TEST_F(SpyMainTest, NextInvestigationsCarryThePlayTimeAndTheLastWinEndsTheGame) {
  useInvestigations("Lighthouse\nHarbour\nHarbourAgain\n", {{"HarbourAgain", "Harbour"}});
  start();
  spy->NewGame();
  stepUntil(ModePlaying);
  CDialogSpyGamePanel& panel = spy->GetInGameDialogs().GetPanel();
  panel.SetTime(1000.0f);
  EXPECT_TRUE(spy->GoToNextInvestigation());
  EXPECT_EQ(spy->GetInvestigationName(), "Harbour");
  EXPECT_EQ(spy->GetStartKind(), CSpyMain::StartNext);
  stepUntil(ModePlaying);
  EXPECT_FLOAT_EQ(spy->GetPlayTime(), 500.0f);
  EXPECT_TRUE(saveExists());  // written at the start of the next investigation
  panel.SetTime(1300.0f);
  EXPECT_TRUE(spy->GoToNextInvestigation());
  stepUntil(ModePlaying);
  EXPECT_FLOAT_EQ(spy->GetPlayTime(), 700.0f);
  EXPECT_EQ(spy->GetInvestigation().GetName(), "HarbourAgain");
  EXPECT_EQ(panel.GetLevelText(), L"Investigation 2");

  Profile::Current().gameCompleted = false;
  EXPECT_FALSE(spy->GoToNextInvestigation());
  EXPECT_EQ(spy->GetMode(), ModeAllDone);
  EXPECT_EQ(spy->GetInvestigationName(), "EndGame");
  EXPECT_TRUE(Profile::Current().gameCompleted);
  EXPECT_FALSE(saveExists());
  EXPECT_FALSE(panel.IsVisible());
}

TEST_F(SpyMainTest, AnInvestigationThatCannotStartReturnsToTheMenu) {
  // The Lighthouse's folder without personages: linked under a new name with its own ini.
  const fs::path demo = testing_support::demoDataDir() + "GameData/_Investigations/";
  useInvestigations("Empty\n");
  const fs::path empty = dir.file("GameData/_Investigations/Empty");
  fs::create_directories(empty);
  testing_support::writeFile((empty / "_investigation.ini").string(), "[Main]\nStartRoom = Gallery\n");
  testing_support::writeFile((empty / "_rooms.list").string(), "Gallery\n");
  start();
  spy->NewGame();
  testing_support::LogCapture log;
  EXPECT_EQ(stepUntil(ModeMainMenu, 200), ModeMainMenu);
  EXPECT_TRUE(log.contains("cannot start")) << log.text();
}

// The study takes its size from its background picture; with the picture missing it is not a dead room
// of no size: it fills the play area, so its items draw there and its door takes the mouse.
TEST_F(SpyMainTest, ARoomWithoutItsBackgroundPictureFillsThePlayArea) {
  useInvestigations("Lighthouse\n");
  const fs::path demo = testing_support::demoDataDir() + "GameData/_Locations";
  const fs::path locations = dir.file("GameData/_Locations");
  const fs::path missing = fs::path("Rooms") / "KeeperStudy" / "Images" / "study.png";
  fs::remove(locations);  // linked whole by useInvestigations: linked file by file here, but one
  for (const auto& entry : fs::recursive_directory_iterator(demo)) {
    const fs::path relative = fs::relative(entry.path(), demo);
    if (entry.is_directory()) fs::create_directories(locations / relative);
    else if (relative != missing) fs::create_symlink(entry.path(), locations / relative);
  }
  start();
  testing_support::LogCapture log;
  spy->NewGame();
  ASSERT_EQ(stepUntil(ModePlaying), ModePlaying);
  CRoomBase* room = spy->GetInvestigation().GetCurrentRoom();
  ASSERT_NE(room, nullptr);
  ASSERT_EQ(room->GetName(), "KeeperStudy");
  EXPECT_TRUE(log.hasLine("CRoomBase::AfterLoadInit(). Room 'KeeperStudy', no RoomSize and no background picture, "
                          "the play area's size is used"))
      << log.text();
  EXPECT_EQ(room->GetRoomSize().x, float(CRoomBase::PlayAreaWidth));
  EXPECT_EQ(room->GetRoomSize().y, float(CRoomBase::PlayAreaHeight));
  EXPECT_EQ(room->GetViewport().x, 1024 - CRoomBase::PlayAreaWidth);
  EXPECT_EQ(room->GetViewport().width, CRoomBase::PlayAreaWidth);
  EXPECT_EQ(room->GetViewport().height, CRoomBase::PlayAreaHeight);
  CSpyItem* door = room->GetItem("Door");
  ASSERT_NE(door, nullptr);
  const aRect r = door->GetRect();
  testing_support::pointMouse(*input, r.x + r.width / 2, r.y + r.height / 2, false, 1024, 768);
  EXPECT_EQ(room->GetItemUnderCursor(), door);
}

TEST_F(SpyMainTest, AReplayAfterTheTimeRanOutStartsAgainWithoutSaving) {
  Profile::Current().carefree = false;
  start();
  spy->NewGame();
  stepUntil(ModePlaying);
  CInvestigation& inv = spy->GetInvestigation();
  CInGameDialogs& dialogs = spy->GetInGameDialogs();
  ASSERT_TRUE(inv.HasISpyTasks(inv.GetCurrentRoom()));  // the study is a search room
  dialogs.GetPanel().SetTime(0.0f);
  spy->FrameMove(0.05f);
  ASSERT_EQ(inv.GetState(), InvTimeIsOver);
  dialogs.GetTimeIsOver().SetResult(3);  // play on
  spy->FrameMove(0.05f);
  ASSERT_EQ(inv.GetState(), InvChooseMode);
  dialogs.GetChooseMode().SetResult(3);  // Timed again
  spy->FrameMove(0.05f);
  EXPECT_EQ(spy->GetMode(), ModePlaying);
  EXPECT_EQ(inv.GetState(), InvPlaying);  // reset and entered again in the same frame
  EXPECT_EQ(dialogs.GetPanel().GetRemainingTime(), CInvestigation::StartTime);
  EXPECT_FALSE(saveExists());
}

// The coast's map from the panel's "Map" button: each case offers its personage its own places over
// the background of the last one's part of the coast, and a click on a place travels there.
TEST_F(SpyMainTest, TheMapOffersEachCaseItsOwnPlaces) {
  useInvestigations("Lighthouse\nHarbour\n");
  start();
  spy->NewGame();
  ASSERT_EQ(stepUntil(ModePlaying), ModePlaying);
  CInvestigation& inv = spy->GetInvestigation();
  CDialogSpyGamePanel& panel = spy->GetInGameDialogs().GetPanel();
  // From the room the case waits in: the map by the panel, its places, one of them clicked.
  auto travel = [&](const std::vector<std::string>& places, const std::string& background, const std::string& to) {
    stepUntil(-1, 700);  // the case's opening messages and jumps are over
    CTipManager& tips = spy->GetInGameDialogs().GetTipManager();
    for (int i = 0; i < 5 && tips.IsShown(); ++i) {  // a tip for the idle player: read, then closed
      stepUntil(-1, 40);
      tips.OnClick(false);
      stepUntil(-1, 20);
    }
    ASSERT_EQ(inv.GetState(), InvPlaying);
    ASSERT_TRUE(panel.IsControlEnabled(CDialogSpyGamePanel::Map));
    panel.SetResult(PanelMap);
    stepUntil(-1, 2);
    ASSERT_NE(inv.GetCurrentRoom(), nullptr);
    CRoomBase& map = *inv.GetCurrentRoom();
    ASSERT_EQ(map.GetName(), "GlobalMap");
    std::vector<std::string> shown;
    for (CSpyItem* item : map.GetItemManager().GetItems())
      if (item->IsVisible()) shown.push_back(item->GetName());
    std::vector<std::string> expected = places;
    expected.insert(expected.begin(), background);
    EXPECT_EQ(shown, expected);

    auto* place = dynamic_cast<CSpyItemDoor*>(map.GetItemManager().GetItem(to));
    ASSERT_NE(place, nullptr) << to;
    const auto at = demo_play::HitPoint(map, *place, demo_play::VisibleArea(map, inv.GetPlayArea()));
    ASSERT_TRUE(at);
    testing_support::pointMouse(*input, at->first, at->second, true, 1024, 768);
    spy->FrameMove(0.05f);
    stepUntil(-1, 2);
    ASSERT_NE(inv.GetCurrentRoom(), nullptr);
    EXPECT_NE(inv.GetCurrentRoom(), &map);
    EXPECT_EQ(inv.GetCurrentRoom()->GetName(), place->GetUseRoom());
    EXPECT_TRUE(panel.IsControlEnabled(CDialogSpyGamePanel::Map));
  };
  travel({"Study", "Gallery"}, "MapCape", "Gallery");
  ASSERT_TRUE(spy->GoToNextInvestigation());
  ASSERT_EQ(stepUntil(ModePlaying), ModePlaying);
  ASSERT_EQ(inv.GetName(), "Harbour");
  travel({"Gallery", "Bakery", "FlowerStall"}, "MapTown", "Bakery");
}

// A tip balloon that is up: read for a while, then closed by a click on it (there are no windows here,
// so the click goes to the balloon's handler as the window would send it). frames plays the seconds given.
void CloseTip(CTipManager& tips, const std::function<void(float)>& frames) {
  for (int i = 0; i < 5 && tips.IsShown(); ++i) {
    frames(2.0f);
    tips.OnClick(false);
    frames(1.0f);
  }
  EXPECT_FALSE(tips.IsShown());
}

// The darkroom played as a player would: for each photo in turn the viewfinder is aimed at the middle of
// the task's scene items (their rectangles read from the running room) and clicked; in the framing
// panel the zoom is raised while the live shot does not yet meet every condition; the shot is printed,
// and the check is answered Continue (Skip for a photo that failed). The task numbered skip is printed
// unzoomed and skipped, as a player who gives up on it. The voice lines are heard out: the silent sound
// clock moves with the frames. closeTip puts away a tip balloon that is up.
void PlayDarkroom(CSpyMain& spy, aInputServer& input, PhotoCropping::CPhotoCropping& room,
                  const std::function<void()>& closeTip, int skip = -1) {
  using PhotoCropping::CPhotoCropping;
  CInGameDialogs& dialogs = spy.GetInGameDialogs();
  auto frame = [&](int x, int y, bool press) {
    testing_support::pointMouse(input, x, y, press, 1024, 768);
    spy.FrameMove(0.05f);
    aSound::ms_Engine.GetSystem()->advanceSilentOutput(50);
  };
  for (uint32_t i = 0; i < room.GetTasks().size(); ++i) {
    PhotoCropping::CPhotoTask& task = room.GetTasks()[i];
    aRect bounds;
    for (size_t k = 0; k < task.GetSceneItems().size(); ++k)
      bounds = k ? bounds.Union(task.GetSceneItems()[k]->GetRect()) : task.GetSceneItems()[k]->GetRect();
    const int x = bounds.x + bounds.width / 2, y = bounds.y + bounds.height / 2;
    for (int n = 0; n < 400 && (room.GetCurrentTask() != i || room.GetViewFinder().GetState() != CViewFinder::Placed);
         ++n) {
      closeTip();
      frame(x, y, false);
    }
    ASSERT_EQ(room.GetCurrentTask(), i);
    ASSERT_EQ(room.GetPhase(), CPhotoCropping::Framing) << task.GetName();
    frame(x, y, true);
    for (int n = 0; n < 40 && room.GetPhase() != CPhotoCropping::FramingPanel; ++n) frame(x, y, false);
    frame(x, y, false);
    ASSERT_TRUE(dialogs.GetPhotoCrop().IsVisible()) << task.GetName();
    closeTip();  // the framing panel's tip
    const auto allMet = [&] {
      return std::all_of(task.GetConditions().begin(), task.GetConditions().end(),
                         [&](const auto& condition) { return condition->Check(task.GetPhoto()); });
    };
    for (int n = 0; n < 20 && int(i) != skip && !allMet() && dialogs.GetPhotoCrop().IsZoomInEnabled(); ++n) {
      dialogs.GetPhotoCrop().SetResult(CDialogPhotoCrop::ZoomIn);
      frame(x, y, false);
    }
    dialogs.GetPhotoCrop().SetResult(CDialogPhotoCrop::Snap);
    frame(x, y, false);
    frame(x, y, false);
    closeTip();  // the check's tip
    ASSERT_TRUE(dialogs.GetPhotoAnalysing().IsVisible()) << task.GetName();
    const bool passed = dialogs.GetPhotoAnalysing().IsContinueVisible();
    EXPECT_EQ(passed, int(i) != skip) << task.GetName();
    dialogs.GetPhotoAnalysing().SetResult(passed ? CDialogPhotoAnalysing::Continue : CDialogPhotoAnalysing::Skip);
    frame(x, y, false);
  }
  for (int n = 0; n < 200 && room.GetPhase() != CPhotoCropping::Idle; ++n) frame(600, 300, false);
  EXPECT_EQ(room.GetPhase(), CPhotoCropping::Idle);
}

// The banquet as a player meets it: MSG1 closed, the opening walk to the first guest and MSG2, the host
// steered by clicks at free cells he can reach (each time he walks there, the guest one cell behind),
// then the panel's Solve, which shows "PUZZLE_WIN". step plays and draws one frame of 0.05 s with the
// mouse at (x, y), pressed when asked (the walkers follow their paths as the room draws them).
void PlayBanquet(CSpyMain& spy, const std::function<void(int, int, bool)>& step) {
  CInvestigation& inv = spy.GetInvestigation();
  CInGameDialogs& dialogs = spy.GetInGameDialogs();
  auto* banquet = dynamic_cast<CDrevikOrganizer*>(inv.GetCurrentRoom());
  ASSERT_NE(banquet, nullptr);
  auto frames = [&](float seconds) {
    for (float t = 0.0f; t < seconds; t += 0.05f) step(600, 300, false);
  };
  CDialogDrevikOrganInst& instructions = dialogs.GetOrganInst();
  for (int i = 0; i < 40 && !instructions.IsVisible(); ++i) frames(0.25f);
  ASSERT_TRUE(instructions.IsVisible());
  EXPECT_TRUE(instructions.IsBeginVisible());
  instructions.SetResult(CDialogDrevikOrganInst::GoOn);
  frames(0.05f);
  for (int i = 0; i < 100 && banquet->IsStartPending(); ++i) frames(0.25f);
  ASSERT_FALSE(banquet->IsStartPending());
  EXPECT_TRUE(banquet->GetPlayer().leading);
  EXPECT_EQ((banquet->GetPlayer().GetCell()), (OrganizerCell{23, 15}));  // beside the first guest
  ASSERT_TRUE(instructions.IsVisible());  // MSG2
  EXPECT_TRUE(instructions.IsContinueVisible());
  instructions.SetResult(CDialogDrevikOrganInst::GoOn);
  frames(0.05f);

  const aRect area = demo_play::VisibleArea(*banquet, inv.GetPlayArea());
  const float cell = banquet->GetCellSize();
  const plat::Vec2 origin = banquet->GetPos();
  for (const OrganizerCell target : {OrganizerCell{20, 15}, OrganizerCell{12, 16}}) {
    const int x = int(origin.x + (float(target.col) + 0.5f) * cell);
    const int y = int(origin.y + (float(target.row) + 0.5f) * cell);
    ASSERT_TRUE(area.Contains(int16_t(x), int16_t(y))) << x << "," << y;
    for (int i = 0; i < 40 && banquet->GetBanquetPhase() != CDrevikOrganizer::Play; ++i) frames(0.5f);
    if (instructions.IsVisible()) instructions.SetResult(CDialogDrevikOrganInst::GoOn);
    frames(0.05f);
    step(x, y, true);
    EXPECT_EQ(banquet->GetPlayer().state, cMoveUnit::Walking) << target.col << "," << target.row;
    for (int i = 0; i < 300 && banquet->GetPlayer().state == cMoveUnit::Walking; ++i) frames(0.05f);
    // A troublemaker may have pushed him back on the way; unhindered he stands on the cell clicked.
    if (banquet->GetBanquetPhase() == CDrevikOrganizer::Play && !banquet->IsCaught()) {
      EXPECT_EQ((banquet->GetPlayer().GetCell()), (target));
    }
  }

  dialogs.GetPanel().SetResult(PanelSolve);
  frames(0.1f);
  dialogs.GetYesNo().SetResult(3);
  frames(0.1f);
  EXPECT_TRUE(banquet->IsFinished());
  EXPECT_TRUE(banquet->GetItemManager().GetItem("PUZZLE_WIN")->IsVisible());
}

// The Harbour's photographing rooms as a player plays them: the quay's list, after which the camera
// flies in, swings and takes the tilted photo shown on paper, which stays there under the inspector's word
// until the player closes it (readWord); then the pier's six birds, after which the footprints show and
// are photographed. drawnPixel gives the colour the game's frame draws at a screen point.
void PlayPhotoRooms(CInvestigation& inv, const std::function<void()>& searchRoom,
                    const std::function<void(float)>& frames, const std::function<void(const char*)>& readWord,
                    const std::function<uint32_t(int, int)>& drawnPixel) {
  auto room = [&] { return inv.GetCurrentRoom() ? inv.GetCurrentRoom()->GetName() : std::string(); };
  // The phase, the photo and the win marker of a room, watched until it shows its photo.
  auto photographed = [&](CMirt1Room& photoRoom) {
    for (int i = 0; i < 80 && photoRoom.GetPhase() != CMirt1Room::PhasePhotoShown; ++i) frames(0.25f);
    ASSERT_EQ(photoRoom.GetPhase(), CMirt1Room::PhasePhotoShown) << photoRoom.GetName();
    ASSERT_TRUE(photoRoom.GetMainFinder().GetPhoto()) << photoRoom.GetName();
    EXPECT_EQ(photoRoom.GetMainFinder().GetPhoto()->getWidth(), 300);
    for (int i = 0; i < 20 && !photoRoom.GetItemManager().GetItem("ROOM_WIN")->IsVisible(); ++i) frames(0.25f);
    EXPECT_TRUE(photoRoom.GetItemManager().GetItem("ROOM_WIN")->IsVisible()) << photoRoom.GetName();
    // The photo stays on its paper until the player has read the inspector's word under it: seconds
    // later it is still drawn there, the room unchanged.
    frames(5.0f);
    EXPECT_EQ(room(), photoRoom.GetName());
    EXPECT_EQ(photoRoom.GetPhase(), CMirt1Room::PhasePhotoShown);
    const aRect paper = photoRoom.GetPaperRect();
    EXPECT_EQ(drawnPixel(paper.x + 5, paper.y + paper.height / 2), 0xFFD0D0D0u) << photoRoom.GetName();
  };

  for (int i = 0; i < 40 && room() != "Quay"; ++i) frames(0.5f);
  ASSERT_EQ(room(), "Quay");
  auto* quay = dynamic_cast<CMirt1Room*>(inv.GetCurrentRoom());
  ASSERT_NE(quay, nullptr);
  EXPECT_EQ(quay->GetPhase(), CMirt1Room::PhasePlay);
  searchRoom();
  photographed(*quay);
  EXPECT_NEAR(quay->GetMainFinder().GetAngle(), 0.06f, 1e-6f);
  readWord("harbour_quay_done");

  for (int i = 0; i < 40 && room() != "SnowyPier"; ++i) frames(0.5f);
  ASSERT_EQ(room(), "SnowyPier");
  auto* pier = dynamic_cast<CSnowyWalk*>(inv.GetCurrentRoom());
  ASSERT_NE(pier, nullptr);
  ASSERT_NE(pier->GetRevealItem(), nullptr);
  EXPECT_FALSE(pier->GetRevealItem()->IsVisible());
  searchRoom();
  EXPECT_TRUE(pier->GetRevealItem()->IsVisible());
  photographed(*pier);
  readWord("harbour_pier_done");
}

// A whole game on the demo data, played by the mouse in the order of the story: the Lighthouse started new
// behind the loading bar; the inspector searches the study (hidden objects, logbook, chest, key, drawer,
// letter), the game is saved and left from the in-game menu and continued; the inspector searches the
// gallery and travels back to the study by the map, calls the keeper, who takes over, talks with the
// inspector and knows his logbook, winds the clock, searches its close-up, puts the card found there into
// the album and reads the letter in the evidence box, and the Lighthouse is won; after its cut-scenes the
// keeper's comic is read to its finish button. The Harbour follows: its own search, the bakery's cake,
// the flower stall's bouquet, the quay's and the snowy pier's photos, the darkroom's prints, then the
// banquet ends the game.
TEST_F(SpyMainTest, AWholeGameOnTheDemoData) {
  start();
  spy->NewGame();
  EXPECT_EQ(stepUntil(ModePlaying), ModePlaying);
  CInvestigation& inv = spy->GetInvestigation();
  CInGameDialogs& dialogs = spy->GetInGameDialogs();
  CPersonagesManager& personages = spy->GetPersonagesManager();
  CRoomBase* study = inv.GetCurrentRoom();
  ASSERT_NE(study, nullptr);
  auto personage = [&] { return personages.GetCurrentPersonage()->GetName(); };
  auto room = [&] { return inv.GetCurrentRoom() ? inv.GetCurrentRoom()->GetName() : std::string(); };
  auto closeTip = [&] { CloseTip(dialogs.GetTipManager(), framesRun()); };
  // A click where the player sees the item of the current room, then frames for the seconds given.
  auto clickItem = [&](const std::string& name, float settle) {
    closeTip();
    CRoomBase& current = *inv.GetCurrentRoom();
    CSpyItem* item = current.GetItemManager().GetItem(name);
    const auto at = item ? demo_play::HitPoint(current, *item, demo_play::VisibleArea(current, inv.GetPlayArea()))
                         : std::nullopt;
    ASSERT_TRUE(at) << current.GetName() << ":" << name;
    testing_support::pointMouse(*input, at->first, at->second, true, 1024, 768);
    spy->FrameMove(0.05f);
    frames(settle);
  };
  // Every open entry of the current personage's list in the current room, one after the other.
  auto searchRoom = [&] {
    for (const std::string& name : demo_play::OpenTaskItems(*personages.GetCurrentPersonage(), room()))
      clickItem(name, 3.5f);
  };
  // Frames until the messages shown have closed by themselves.
  auto waitMessages = [&] {
    for (int i = 0; i < 100 && dialogs.GetDialogMessage().IsVisible(); ++i) frames(0.5f);
  };
  auto done = [&](const char* event) { return inv.GetEventsManager().FindEvent(event)->IsDone(); };
  // The word that ends a step of the case: shown, read, then closed as its close mark does.
  auto readWord = [&](const char* textId) {
    for (int i = 0; i < 40 && !dialogs.GetDialogMessage().IsVisible(); ++i) frames(0.25f);
    ASSERT_TRUE(dialogs.GetDialogMessage().IsVisible()) << textId;
    EXPECT_EQ(dialogs.GetDialogMessage().GetTextId(), textId);
    frames(1.0f);
    dialogs.GetDialogMessage().Hide();
    frames(0.5f);
  };
  // The colour drawn at a screen point by the whole game's frame.
  auto drawnPixel = [&](int x, int y) {
    frame([&] { spy->Render(); });
    return read({x, y, 1, 1})[0];
  };
  // The comic after the Lighthouse's win: frames until it plays, then read to its finish button.
  auto finishComic = [&] {
    ScenePlayer& comic = dialogs.GetScenePlayer();
    for (int i = 0; i < 120 && !comic.IsPlaying(); ++i) frames(0.5f);
    ASSERT_TRUE(comic.IsPlaying());
    EXPECT_EQ(demo_play::FinishComic(comic, framesRun()), 3);
  };

  // The story's dialogs as a player closes them (no windows here: a button is the dialog's result, the
  // call's "Continue" its handler). A dialog read for a while, then its OK.
  auto closeDialog = [&](CDialogBase& dialog) {
    ASSERT_TRUE(dialog.IsVisible());
    frames(1.0f);
    dialog.SetResult(3);
    frames(0.5f);
    EXPECT_FALSE(dialog.IsVisible());
  };
  // The phone call, phrase by phrase with "Continue".
  auto takePhoneCall = [&] {
    CDialogPhoneRing& call = dialogs.GetPhoneRing();
    ASSERT_TRUE(call.IsVisible());
    for (int i = 0; i < 20 && call.IsVisible(); ++i) {
      frames(1.0f);
      call.OnContinue();
    }
    EXPECT_FALSE(call.IsVisible());
    frames(0.5f);
  };
  // The conversation in the room, phrase by phrase with a click anywhere.
  auto talkThrough = [&] {
    CDialogSpeakPersonages& talk = dialogs.GetSpeakPersonages();
    ASSERT_TRUE(talk.IsVisible());
    for (int i = 0; i < 20 && talk.IsVisible(); ++i) {
      frames(1.0f);
      testing_support::pointMouse(*input, 600, 300, true, 1024, 768);
      spy->FrameMove(0.05f);
    }
    EXPECT_FALSE(talk.IsVisible());
    frames(0.5f);
  };
  // On the map: the mouse rests on the place until its name shows, then clicks it.
  auto travelByMap = [&](const std::string& place, const wchar_t* name) {
    ASSERT_EQ(room(), "GlobalMap");
    CRoomBase& map = *inv.GetCurrentRoom();
    CSpyItem* pin = map.GetItemManager().GetItem(place);
    ASSERT_TRUE(pin && pin->IsVisible()) << place;
    const auto at = demo_play::HitPoint(map, *pin, demo_play::VisibleArea(map, inv.GetPlayArea()));
    ASSERT_TRUE(at) << place;
    for (int i = 0; i < 20; ++i) {
      testing_support::pointMouse(*input, at->first, at->second, false, 1024, 768);
      spy->FrameMove(0.05f);
    }
    EXPECT_TRUE(dialogs.GetHint().IsVisible());
    EXPECT_EQ(dialogs.GetHint().GetText(), name);
    clickItem(place, 0.5f);
  };
  // The card found goes into the album: its page opened by its tab shows it, the closing mark hides it.
  auto lookAtAlbum = [&](const std::string& page, const std::string& card) {
    const std::string before = room();
    dialogs.GetPanel().SetResult(PanelClues);
    frames(0.5f);
    ASSERT_EQ(room(), "InvCards");
    CSpyItem* thumbnail = inv.GetCurrentRoom()->GetItemManager().GetItem("ICO_" + card);
    EXPECT_FALSE(thumbnail->IsVisible());
    clickItem(page, 0.5f);
    EXPECT_TRUE(thumbnail->IsVisible());
    EXPECT_EQ(thumbnail->GetUserData(), "Lighthouse");
    clickItem("CLOSE_" + page, 0.5f);
    EXPECT_FALSE(thumbnail->IsVisible());
    dialogs.GetPanel().SetResult(PanelBack);
    frames(1.0f);
    EXPECT_EQ(room(), before);
  };

  waitMessages();  // the opening messages
  // The study: the hidden objects, the logbook, the chest's key on the drawer, the letter inside.
  for (const RoomTask& task : personages.GetCurrentPersonage()->GetRoomInfoConst("KeeperStudy")->iSpyTasks)
    for (const RoomTaskItem& entry : task.GetItems()) clickItem(entry.name, 3.5f);
  clickItem("Book", 3.5f);
  clickItem("Chest", 0.1f);
  clickItem("Key", 0.1f);
  clickItem("Drawer", 0.5f);
  clickItem("Letter", 3.5f);
  EXPECT_TRUE(personages.GetCurrentPersonage()->IsISpyListComplete("KeeperStudy"));
  EXPECT_TRUE(inv.GetDocketsRoom()->GetItemManager().GetItem("Letter")->IsVisible());
  waitMessages();
  ASSERT_EQ(personage(), "Inspector");
  const int32_t score = dialogs.GetPanel().GetScore();

  // Save and exit from the in-game menu, then continue.
  dialogs.GetPanel().SetResult(PanelMenu);
  frames(0.1f);
  ASSERT_EQ(spy->GetMode(), ModeInGameMenu);
  dialogs.GetInGameMenu().SetResult(5);
  frames(0.1f);
  dialogs.GetConfirmSaveExit().SetResult(3);
  frames(0.1f);
  ASSERT_EQ(spy->GetMode(), ModeMainMenu);
  spy->ReturnToMenu();
  spy->ContinuePlay();
  EXPECT_EQ(stepUntil(ModePlaying, 10), ModePlaying);
  EXPECT_EQ(inv.GetState(), InvPlaying);
  EXPECT_EQ(inv.GetCurrentRoom(), study);
  EXPECT_EQ(personage(), "Inspector");
  EXPECT_EQ(dialogs.GetPanel().GetScore(), score);
  EXPECT_TRUE(personages.GetCurrentPersonage()->IsISpyListComplete("KeeperStudy"));

  // The gallery's list, then back to the study, where the keeper takes over.
  clickItem("Door", 0.1f);
  ASSERT_EQ(room(), "Gallery");
  searchRoom();
  waitMessages();
  EXPECT_FALSE(done("KeeperTakesOver"));
  // The gallery's search and the place finished; the map leads back to the study, where the inspector
  // calls the keeper, who takes over, talks it over with the inspector and knows his logbook.
  closeDialog(dialogs.GetSearchFinish());
  closeDialog(dialogs.GetLocFinish());
  EXPECT_FALSE(inv.GetCurrentRoom()->GetItemManager().GetItem("Gallery")->IsVisible());  // finished
  travelByMap("Study", L"The keeper's study");
  ASSERT_EQ(room(), "KeeperStudy");
  takePhoneCall();
  EXPECT_EQ(personage(), "Keeper");
  waitMessages();
  talkThrough();
  closeDialog(dialogs.GetItemIdent());
  EXPECT_TRUE(done("LogbookKnown"));
  // The keeper gathers the symbols' pieces, two in his study and two on the clock's face (the panel's
  // symbols they light are windows, which this test has not).
  auto taken = [&](const char* name) {
    clickItem(name, 3.0f);
    CSpyItem* item = inv.GetCurrentRoom()->GetItemManager().GetItem(name);
    EXPECT_FALSE(item->IsVisible()) << name;
  };
  taken("LOGO1_study");
  taken("LOGO2_study");

  // The keeper winds the clock: its close-up opens, and the case is not won by it.
  clickItem("Clock", 2.0f);
  ASSERT_EQ(room(), "ClockCloseUp");
  EXPECT_EQ(spy->GetInvestigationName(), "Lighthouse");
  searchRoom();
  waitMessages();
  // Thanked for the parts; the tide table behind the dial goes into the album of cards.
  closeDialog(dialogs.GetEventForItem());
  taken("LOGO3_clock");
  taken("LOGO4_clock");
  clickItem("Chart", 3.5f);
  closeDialog(dialogs.GetInvCard());
  lookAtAlbum("Cape", "Chart");
  EXPECT_FALSE(done("Solved"));
  // The letter read in the evidence box; back from it, the Lighthouse is won, its comic read, and the
  // Harbour loads.
  dialogs.GetPanel().SetResult(PanelEvidences);
  frames(0.1f);
  ASSERT_EQ(room(), "EvidenceBox");
  clickItem("Letter", 0.1f);
  dialogs.GetPanel().SetResult(PanelBack);
  finishComic();
  for (int i = 0; i < 120 && spy->GetInvestigationName() == "Lighthouse"; ++i) frames(0.5f);
  ASSERT_EQ(spy->GetInvestigationName(), "Harbour");
  EXPECT_EQ(stepUntil(ModePlaying), ModePlaying);
  EXPECT_EQ(inv.GetName(), "Harbour");
  EXPECT_TRUE(saveExists());

  // The Harbour waits for its search once its welcome has closed, and its win ends the game.
  waitMessages();
  frames(5.0f);
  EXPECT_EQ(spy->GetMode(), ModePlaying);
  ASSERT_EQ(room(), "Gallery");
  ASSERT_TRUE(personages.GetCurrentPersonage()->HasISpyTasks("Gallery"));
  searchRoom();
  readWord("harbour_gallery_done");

  // The bakery's cake, decorated tool by tool as the sample shows it: a swatch first where the true
  // decoration names one, then the decoration, then the tier.
  for (int i = 0; i < 40 && room() != "Bakery"; ++i) frames(0.5f);
  ASSERT_EQ(room(), "Bakery");
  auto* cake = dynamic_cast<CakeDecorating::CCakeDecorating*>(inv.GetCurrentRoom());
  ASSERT_NE(cake, nullptr);
  const std::vector<std::vector<std::string>> clicks = demo_play::CakeClicks(*cake);
  for (size_t i = 0; i < clicks.size(); ++i) {
    for (const std::string& item : clicks[i]) clickItem(item, 0.5f);
    EXPECT_TRUE(cake->GetTools().GetTools()[i].IsDone()) << cake->GetTools().GetTools()[i].GetName();
  }
  EXPECT_TRUE(cake->IsWon());
  // A click in the room does not wait for the end of the jingle.
  auto clickToLeave = [&] {
    testing_support::pointMouse(*input, 600, 300, true, 1024, 768);
    spy->FrameMove(0.05f);
  };
  clickToLeave();
  EXPECT_TRUE(cake->GetItemManager().GetItem("PUZZLE_WIN")->IsVisible());
  readWord("harbour_cake_done");

  // The flower stall's bouquet: each right flower dragged from the garden onto its place.
  for (int i = 0; i < 40 && room() != "FlowerStall"; ++i) frames(0.5f);
  ASSERT_EQ(room(), "FlowerStall");
  auto* stall = dynamic_cast<CFlowerArranging*>(inv.GetCurrentRoom());
  ASSERT_NE(stall, nullptr);
  for (CFlowerArranging::CPiece& piece : stall->GetBouquet().GetRightPieces()) {
    clickItem(piece.GetFlower()->GetName(), 0.5f);
    ASSERT_EQ(stall->GetDragged(), &piece);
    const aRect slot = piece.GetSlotRect();
    for (bool press : {false, true}) {
      testing_support::pointMouse(*input, slot.x + slot.width / 2, slot.y + slot.height / 2, press, 1024, 768);
      spy->FrameMove(0.05f);
    }
    EXPECT_TRUE(piece.IsOnRightStem()) << piece.GetFlower()->GetName();
  }
  frames(0.5f);
  EXPECT_TRUE(stall->IsWon());
  clickToLeave();
  readWord("harbour_bouquet_done");

  // Then its photographing rooms, the quay and the snowy pier.
  PlayPhotoRooms(inv, searchRoom, framesRun(), readWord, drawnPixel);
  if (HasFatalFailure()) return;

  // The darkroom's three prints; the completed marker's message, then the win.
  for (int i = 0; i < 40 && room() != "Darkroom"; ++i) frames(0.5f);
  ASSERT_EQ(room(), "Darkroom");
  auto* darkroom = dynamic_cast<PhotoCropping::CPhotoCropping*>(inv.GetCurrentRoom());
  ASSERT_NE(darkroom, nullptr);
  PlayDarkroom(*spy, *input, *darkroom, closeTip);
  EXPECT_TRUE(darkroom->GetItemManager().GetItem("HUMAN_COMPLETED")->IsVisible());
  EXPECT_FALSE(darkroom->GetItemManager().GetItem("HUMAN_LOSE")->IsVisible());
  const RoomTaskList& prints = personages.GetCurrentPersonage()->GetRoomInfoConst("Darkroom")->taskList;
  EXPECT_EQ(prints.size(), 3u);
  for (const RoomTask& print : prints) EXPECT_TRUE(print.GetItems().at(0).IsDone()) << print.GetName();
  // The inspector's word on the prints is read in the darkroom: the banquet waits until it has closed.
  for (int i = 0; i < 20 && !dialogs.GetDialogMessage().IsVisible(); ++i) frames(0.25f);
  EXPECT_TRUE(dialogs.GetDialogMessage().IsVisible());
  EXPECT_EQ(dialogs.GetDialogMessage().GetTextId(), "darkroom_well_done");
  EXPECT_EQ(room(), "Darkroom");
  dialogs.GetDialogMessage().Hide();
  frames(0.5f);
  readWord("harbour_prints_done");

  // Last the banquet: the host is steered a little, then Solve ends it and the game.
  for (int i = 0; i < 40 && room() != "Banquet"; ++i) frames(0.5f);
  ASSERT_EQ(room(), "Banquet");
  PlayBanquet(*spy, [&](int x, int y, bool press) {
    testing_support::pointMouse(*input, x, y, press, 1024, 768);
    spy->FrameMove(0.05f);
    frame([&] { spy->Render(); });
  });
  if (HasFatalFailure()) return;
  for (int i = 0; i < 240 && spy->GetMode() == ModePlaying; ++i) frames(0.5f);
  EXPECT_EQ(spy->GetMode(), ModeAllDone);
  EXPECT_EQ(spy->GetInvestigationName(), "EndGame");
  EXPECT_TRUE(Profile::Current().gameCompleted);
  EXPECT_FALSE(saveExists());
}

// The inspector's word after the darkroom follows its prints: with the gull's print skipped, not the
// praise of a complete file (the whole game checks the praise after three good prints).
TEST_F(SpyMainTest, TheDarkroomsClosingWordsSayAPrintIsMissing) {
  openHarbour();
  if (HasFatalFailure()) return;
  CInvestigation& inv = spy->GetInvestigation();
  CInGameDialogs& dialogs = spy->GetInGameDialogs();
  auto closeTip = [&] { CloseTip(dialogs.GetTipManager(), framesRun()); };
  ASSERT_TRUE(inv.JumpToRoom("Darkroom", false));
  frames(0.5f);
  auto* darkroom = dynamic_cast<PhotoCropping::CPhotoCropping*>(inv.GetCurrentRoom());
  ASSERT_NE(darkroom, nullptr);
  ASSERT_EQ(darkroom->GetTasks().size(), 3u);
  ASSERT_EQ(darkroom->GetTasks()[2].GetName(), "Gull");
  PlayDarkroom(*spy, *input, *darkroom, closeTip, 2);
  if (HasFatalFailure()) return;
  EXPECT_FALSE(darkroom->GetItemManager().GetItem("HUMAN_COMPLETED")->IsVisible());
  EXPECT_TRUE(darkroom->GetItemManager().GetItem("HUMAN_LOSE")->IsVisible());
  for (int i = 0; i < 20 && !dialogs.GetDialogMessage().IsVisible(); ++i) frames(0.25f);
  ASSERT_TRUE(dialogs.GetDialogMessage().IsVisible());
  EXPECT_EQ(dialogs.GetDialogMessage().GetTextId(), "darkroom_poor");
}

// The banquet is the Harbour's last puzzle: when its last guest sits, the inspector says it is done with
// its points, in the hall, and only once that message has closed does the case's win end the game.
TEST_F(SpyMainTest, TheBanquetDoneIsSaidWithItsPointsBeforeTheFinale) {
  openHarbour();
  if (HasFatalFailure()) return;
  CInvestigation& inv = spy->GetInvestigation();
  CInGameDialogs& dialogs = spy->GetInGameDialogs();
  // Here as after the darkroom: the jump to the banquet, the case's win's only step before, taken.
  inv.GetEventsManager().FindEvent("ToBanquet")->SetDone();
  ASSERT_TRUE(inv.JumpToRoom("Banquet", false));
  frames(0.5f);
  auto* banquet = dynamic_cast<CDrevikOrganizer*>(inv.GetCurrentRoom());
  ASSERT_NE(banquet, nullptr);
  CDialogDrevikOrganInst& instructions = dialogs.GetOrganInst();
  ASSERT_TRUE(instructions.IsVisible());  // MSG1
  instructions.SetResult(CDialogDrevikOrganInst::GoOn);
  for (int i = 0; i < 100 && banquet->IsStartPending(); ++i) frames(0.25f);
  ASSERT_TRUE(instructions.IsVisible());  // MSG2
  instructions.SetResult(CDialogDrevikOrganInst::GoOn);
  frames(0.1f);
  const int32_t score = dialogs.GetPanel().GetScore();

  banquet->FinishBanquet();  // the last guest sits
  frames(0.1f);
  ASSERT_TRUE(dialogs.GetDialogMessage().IsVisible());
  EXPECT_EQ(dialogs.GetDialogMessage().GetTextId(), "banquet_done");
  EXPECT_EQ(inv.GetCurrentRoom(), banquet);
  EXPECT_EQ(spy->GetMode(), ModePlaying);
  for (int i = 0; i < 100 && dialogs.GetDialogMessage().IsVisible(); ++i) {
    frames(0.5f);
    if (dialogs.GetDialogMessage().IsVisible()) ASSERT_EQ(spy->GetMode(), ModePlaying) << i;
  }
  EXPECT_EQ(dialogs.GetPanel().GetScore(), score + 100);
  for (int i = 0; i < 240 && spy->GetMode() == ModePlaying; ++i) frames(0.5f);
  EXPECT_EQ(spy->GetMode(), ModeAllDone);
}

// Every room of both cases entered and drawn for a while, then a new game back in the first room: what
// lives then is what lived at the first visit, the shared sets (the common pictures and sounds, the map
// and the album) and the first case's rooms. Leaving the Lighthouse for the Harbour released the
// Lighthouse's rooms (no picture of their groups is left), the end of the game released the Harbour's,
// and nothing a visit made stays behind.
TEST_F(SpyMainTest, AWalkThroughEveryRoomOfBothCasesAndBackLeavesTheFirstVisitsResources) {
  start();
  const LiveResources shared = live();
  spy->NewGame();
  ASSERT_EQ(stepUntil(ModePlaying), ModePlaying);
  CInvestigation& inv = spy->GetInvestigation();
  // Frames as the fixture plays them, each drawn.
  auto drawnFrames = [&](float seconds) {
    for (float t = 0.0f; t < seconds; t += 0.05f) {
      testing_support::pointMouse(*input, 600, 300, false, 1024, 768);
      spy->FrameMove(0.05f);
      frame([&] { spy->Render(); });
    }
  };
  drawnFrames(0.5f);
  ASSERT_EQ(inv.GetCurrentRoom()->GetName(), "KeeperStudy");
  const LiveResources first = live();
  auto walk = [&] {
    std::vector<std::string> names;
    for (const auto& [name, room] : spy->GetRoomsManager().GetRooms()) names.push_back(name);
    for (const std::string& name : names) {
      // (A due scripted event may take the player on at once; the room was entered all the same.)
      EXPECT_TRUE(inv.GetCurrentRoom()->GetName() == name || inv.JumpToRoom(name, false)) << inv.GetName() << ":" << name;
      drawnFrames(0.5f);
    }
  };
  walk();
  EXPECT_EQ(live(), first);

  ASSERT_TRUE(spy->GoToNextInvestigation());
  ASSERT_EQ(stepUntil(ModePlaying), ModePlaying);
  ASSERT_EQ(inv.GetName(), "Harbour");
  walk();
  const LiveResources harbour = live();
  EXPECT_GT(harbour.images, first.images);
  for (const auto& [key, image] : res->GetImageManager()->GetImages())
    for (const char* room : {":KeeperStudy", ":ClockCloseUp", ":EvidenceBox"})
      EXPECT_EQ(key.find(room), std::string::npos) << key;

  // The end of the game releases the last case: the shared sets are left.
  EXPECT_FALSE(spy->GoToNextInvestigation());
  EXPECT_EQ(live(), shared);
  spy->NewGame();
  ASSERT_EQ(stepUntil(ModePlaying), ModePlaying);
  drawnFrames(0.5f);
  ASSERT_EQ(inv.GetCurrentRoom()->GetName(), "KeeperStudy");
  EXPECT_EQ(live(), first);
}

// A window closed in any mode of the game and any state of the investigation either keeps the case (the
// case as it stands, the case before the passage that runs, the next case's start once a case has ended,
// or the last case before the event that ended it) or needs not: no case has begun to change the save, or
// the game is over. Every mode and every state is named here, reached where a close can meet it, or told
// why it cannot be.
TEST_F(SpyMainTest, AWindowClosedInEveryModeAndStateKeepsTheCaseOrNeedsNot) {
  enum Kept {
    AsItStands,     // continuing comes back to the Lighthouse's study with the score, in the state given
    NextStart,      // continuing starts the Harbour with the counters carried from the Lighthouse
    Unchanged,      // nothing written: the file on disk stays as it was
    BeforeTheEnd,   // the last case ended at the close: continuing plays its ending by itself
    NeverMet,       // no close meets it: why says so
  };
  struct Row {
    const char* what;
    int32_t mode;
    int32_t state;
    Kept kept;
    std::function<void()> reach;  // from a game object in the main menu; none: the set-up up to the mode
    int32_t continued = InvPlaying;
    const char* why = "";
    const char* list = "Lighthouse\nHarbour\n";  // the investigations list
  };
  useInvestigations("Lighthouse\nHarbour\n");
  demo_play::UseWaitingLighthouse(dir.file("GameData"));
  const std::string disk = app.fileServer().manglePath(Profile::Current().GetSaveFileName());
  std::string found;  // the object found after the last save, for the rows that find one
  auto inv = [&]() -> CInvestigation& { return spy->GetInvestigation(); };
  auto dialogs = [&]() -> CInGameDialogs& { return spy->GetInGameDialogs(); };
  auto panel = [&]() -> CDialogSpyGamePanel& { return dialogs().GetPanel(); };
  // Frames until the state; a tip on the way is closed as the player closes it.
  auto untilState = [&](int32_t state) {
    for (int i = 0; i < 1600 && inv().GetState() != state; ++i) {
      if (state != InvTip && inv().GetState() == InvTip) CloseTip(dialogs().GetTipManager(), framesRun());
      frames(0.05f);
    }
  };
  // A new game in the study, the counters set as play would have them.
  auto play = [&] {
    spy->NewGame();
    ASSERT_EQ(stepUntil(ModePlaying), ModePlaying);
    panel().SetScore(777);
    panel().SetHintsCount(9);
    panel().SetTime(1000.0f);
  };
  // The events named marked done: the one after them is due.
  auto gated = [&](std::vector<std::string> gates, int32_t state) {
    return [&, gates, state] {
      play();
      for (const std::string& gate : gates) inv().GetEventsManager().FindEvent(gate)->SetDone();
      untilState(state);
    };
  };
  auto panelResult = [&](int32_t result, int32_t state) {
    return [&, result, state] {
      play();
      panel().SetResult(result);
      untilState(state);
    };
  };
  auto menuResult = [&](int32_t result) {
    return [&, result] {
      play();
      panel().SetResult(PanelMenu);
      stepUntil(ModeInGameMenu, 5);
      spy->FrameMove(0.05f);
      if (!result) return;
      dialogs().GetInGameMenu().SetResult(result);
      spy->FrameMove(0.05f);
    };
  };
  auto clickItem = [&](const std::string& name) {
    CloseTip(dialogs().GetTipManager(), framesRun());
    CRoomBase& room = *inv().GetCurrentRoom();
    CSpyItem* item = room.GetItemManager().GetItem(name);
    const auto at = item ? demo_play::HitPoint(room, *item, demo_play::VisibleArea(room, inv().GetPlayArea()))
                         : std::nullopt;
    ASSERT_TRUE(at) << name;
    testing_support::pointMouse(*input, at->first, at->second, true, 1024, 768);
    spy->FrameMove(0.05f);
    frames(0.1f);
  };
  // The hidden objects still open on the inspector's list in the study.
  auto openItems = [&] {
    return demo_play::OpenHiddenObjects(*spy->GetPersonagesManager().GetCurrentPersonage(),
                                        *spy->GetRoomsManager().GetRoom("KeeperStudy"));
  };
  auto isOpen = [&](const std::string& name) {
    const std::vector<std::string> open = openItems();
    return std::find(open.begin(), open.end(), name) != open.end();
  };
  auto picked = [&](const char* item, int32_t state) {
    return [&, item, state] {
      play();
      clickItem(item);
      untilState(state);
    };
  };
  auto timeOver = [&] {
    play();
    panel().SetTime(0.0f);
    untilState(InvTimeIsOver);
  };
  auto answerTimeOver = [&](int32_t answer, int32_t state) {
    return [&, answer, state] {
      timeOver();
      dialogs().GetTimeIsOver().SetResult(answer);
      untilState(state);
    };
  };
  // The case ended by its last event: the game object goes on to the next case, frame by frame.
  auto ended = [&](int32_t mode) {
    return [&, mode] {
      play();
      inv().GetEventsManager().FindEvent("GateEnd")->SetDone();
      stepUntil(ModeChosen, 400);
      if (mode != ModeChosen) stepUntil(mode, 400);
    };
  };
  auto newGameUntil = [&](int32_t mode) {
    return [&, mode] {
      spy->NewGame();
      if (mode != ModeChosen) stepUntil(mode, 400);
    };
  };
  const Row rows[] = {
      // The game object before the menu: no case exists.
      {"constructed", ModeConstructed, InvConstructed, Unchanged, nullptr},
      {"initialised", ModeInitialised, InvInitialised, Unchanged, nullptr},
      {"the list loaded", ModeListLoaded, InvInitialised, Unchanged, nullptr},
      {"ready", ModeReady, InvInitialised, Unchanged, nullptr},
      {"the main menu", ModeMainMenu, InvInitialised, Unchanged, [] {}},
      {"the main menu after save and exit", ModeMainMenu, InvLinked, Unchanged,
       [&] {
         menuResult(CDialogInGameMenu::Exit)();
         spy->FrameMove(0.05f);
         dialogs().GetConfirmSaveExit().SetResult(CDialogConfirmSaveExit::Yes);
         spy->FrameMove(0.05f);
       }},
      // A new game on its way: the save on disk is not yet touched.
      {"a new game chosen", ModeChosen, InvInitialised, Unchanged, newGameUntil(ModeChosen)},
      {"a new game to load", ModeLoadInvestigation, InvInitialised, Unchanged, newGameUntil(ModeLoadInvestigation)},
      {"a new game loading", ModeLoading, InvLoaded, Unchanged, newGameUntil(ModeLoading)},
      {"a new game starting", ModeStart, InvLinked, Unchanged, newGameUntil(ModeStart)},
      {"a continued game loading", ModeLoading, InvLoaded, Unchanged,
       [&] {
         writeSave("Lighthouse", true);
         spy->ContinuePlay();
         stepUntil(ModeLoading, 400);
       }},
      // From the case's end to the next case's first save.
      {"the next case chosen after the end", ModeChosen, InvClosed, NextStart, ended(ModeChosen)},
      {"the next case to load", ModeLoadInvestigation, InvClosed, NextStart, ended(ModeLoadInvestigation)},
      {"the next case loading", ModeLoading, InvLoaded, NextStart, ended(ModeLoading)},
      {"the next case starting", ModeStart, InvLinked, NextStart, ended(ModeStart)},
      {"the location finished, its next event ending the case", ModePlaying, InvLocationFinished, NextStart,
       gated({"GatePlace"}, InvLocationFinished)},
      {"the location finished, its next event ending the last case", ModePlaying, InvLocationFinished,
       BeforeTheEnd,
       [&] {
         play();
         ASSERT_TRUE(spy->SaveGame());  // as the last case's start saves it
         // Play goes on past that save: the opening message read (what waited for it done), and an object
         // of the list found.
         for (int i = 0; i < 100 && dialogs().GetDialogMessage().IsVisible(); ++i) frames(0.5f);
         ASSERT_FALSE(openItems().empty());
         found = openItems().front();
         clickItem(found);
         frames(3.5f);  // as long as the find flies to the list
         ASSERT_FALSE(isOpen(found));
         inv().GetEventsManager().FindEvent("GatePlace")->SetDone();
         untilState(InvLocationFinished);
       },
       InvPlaying, "", "Lighthouse\n"},
      // Play: the case as it stands, every window that waits for the player closed as the player would.
      {"playing", ModePlaying, InvPlaying, AsItStands, [&] { play(); }},
      {"zooming into a close-up", ModePlaying, InvZoomIn, AsItStands,
       [&] {
         play();
         inv().JumpToRoom("ClockCloseUp", true);
       }},
      {"zooming out of a close-up", ModePlaying, InvZoomOut, AsItStands,
       [&] {
         play();
         inv().JumpToRoom("ClockCloseUp", true);
         untilState(InvPlaying);
         inv().ZoomOut();
       }},
      {"a phone call", ModePlaying, InvPhoneCall, AsItStands, gated({"GateCall"}, InvPhoneCall), InvPhoneCall},
      {"a thought on a find", ModePlaying, InvCollectedItem, AsItStands, picked("Book", InvCollectedItem)},
      {"a find of evidence", ModePlaying, InvCollectedEvidence, AsItStands,
       [&] {
         // The logbook as evidence from now on.
         const std::string ai = dir.file("GameData/_Investigations/Lighthouse/KeeperStudy/Inspector.ai");
         std::string text = testing_support::readFile(ai);
         text.replace(text.find("About = book_ident\n"), 19, "About = book_ident\nClickUse = EVIDENCE\n");
         testing_support::writeFile(ai, text);
         picked("Book", InvCollectedEvidence)();
       }},
      {"an investigation card", ModePlaying, InvCardDialog, AsItStands,
       [&] {
         play();
         inv().ShowInvCard("Chart");
       }},
      {"in the evidence box", ModePlaying, InvInDockets, AsItStands,
       [&] {
         play();
         inv().OpenDocketsRoom();
       },
       InvInDockets},
      {"in the album of cards", ModePlaying, InvInCards, AsItStands,
       [&] {
         play();
         inv().OpenInvCards();
       },
       InvInCards},
      {"an item known", ModePlaying, InvItemIdent, AsItStands, gated({"GateIdent"}, InvItemIdent)},
      {"an event for an item", ModePlaying, InvEventForItem, AsItStands, gated({"GateForItem"}, InvEventForItem)},
      {"a conversation", ModePlaying, InvPersonagesDialog, AsItStands, gated({"GateTalk"}, InvPersonagesDialog),
       InvPersonagesDialog},
      {"a comic", ModePlaying, InvComics, AsItStands,
       gated({"Solved", "Epilogue", "LighthouseFilm"}, InvComics), InvComics},
      {"a film", ModePlaying, InvFlash, AsItStands, gated({"Solved", "Epilogue"}, InvFlash), InvFlash},
      {"a clip", ModePlaying, InvClip, AsItStands, gated({"Solved"}, InvClip), InvClip},
      {"the idle tip", ModePlaying, InvTip, AsItStands, [&] {
         play();
         untilState(InvTip);
       }},
      {"a search finished", ModePlaying, InvSearchFinished, AsItStands, gated({"GateSearch"}, InvSearchFinished)},
      {"asked whether to solve", ModePlaying, InvSolveConfirm, AsItStands, panelResult(PanelSolve, InvSolveConfirm)},
      {"the complete effect", ModePlaying, InvCompleteEffect, AsItStands, gated({"GateWin"}, InvCompleteEffect),
       InvCompleteEffect},
      {"on the map", ModePlaying, InvOnMap, AsItStands,
       [&] {
         play();
         inv().GoToGlobalMap();
       },
       InvOnMap},
      {"the in-game menu requested", ModePlaying, InvMenu, NeverMet, nullptr, InvPlaying,
       "the game object enters its in-game menu (mode 14) in the frame the panel asks for it"},
      {"too many wrong clicks", ModePlaying, InvClickWarning, AsItStands,
       [&] {
         play();
         CloseTip(dialogs().GetTipManager(), framesRun());
         CRoomBase& room = *inv().GetCurrentRoom();
         const aRect area = demo_play::VisibleArea(room, inv().GetPlayArea());
         int x = 0, y = 0;
         for (int py = area.y + 10; py < area.y + area.height && !x; py += 10)
           for (int px = area.x + 10; px < area.x + area.width && !x; px += 10)
             if (!demo_play::TopItemAt(room, px, py)) x = px, y = py;
         for (int i = 0; i < 12 && inv().GetState() != InvClickWarning; ++i) {
           testing_support::pointMouse(*input, x, y, true, 1024, 768);
           spy->FrameMove(0.05f);
           testing_support::pointMouse(*input, x, y, false, 1024, 768);
           spy->FrameMove(0.05f);
         }
       }},
      {"the time ran out", ModePlaying, InvTimeIsOver, AsItStands, timeOver, InvTimeIsOver},
      {"choosing the mode again", ModePlaying, InvChooseMode, AsItStands, answerTimeOver(3, InvChooseMode),
       InvTimeIsOver},
      {"asked whether to quit", ModePlaying, InvQuitConfirm, AsItStands, answerTimeOver(4, InvQuitConfirm),
       InvTimeIsOver},
      {"paused", ModePlaying, InvPaused, AsItStands,
       [&] {
         play();
         inv().SetPause(true);
       }},
      {"targeting a hint", ModePlaying, InvHintTargeting, AsItStands, panelResult(PanelHint, InvHintTargeting)},
      {"the help requested", ModePlaying, InvHelp, NeverMet, nullptr, InvPlaying,
       "the game object shows the help (mode 16) in the frame the panel asks for it"},
      {"the replay asked", ModePlaying, InvReplay, NeverMet, nullptr, InvPlaying,
       "the game object starts the case again in the frame the replay is chosen"},
      {"the start of a case", ModeStart, InvReset, NeverMet, nullptr, InvPlaying,
       "a case is reset and entered within one step of the game object"},
      // The in-game menu and its windows: the case as it stands.
      {"the in-game menu", ModeInGameMenu, InvMenu, AsItStands, menuResult(0)},
      {"the options", ModeOptions, InvMenu, AsItStands, menuResult(CDialogInGameMenu::Options)},
      {"the help", ModeHelp, InvMenu, AsItStands, menuResult(CDialogInGameMenu::Help)},
      {"asked to save and leave", ModeSaveExit, InvMenu, AsItStands, menuResult(CDialogInGameMenu::Exit)},
      {"the carefree warning", ModeCarefreeWarning, InvMenu, NeverMet, nullptr, InvPlaying,
       "it stands over the shell's options window, which this game object has not; it closes as the "
       "options do"},
      // The game is over: there is no case to keep.
      {"every case done", ModeAllDone, InvInitialised, Unchanged,
       [&] {
         play();
         spy->GoToNextInvestigation();
         stepUntil(ModePlaying, 400);
         spy->GoToNextInvestigation();
       }},
      {"the game lost to the clock", ModeTimeOver, InvQuit, Unchanged,
       [&] {
         answerTimeOver(4, InvQuitConfirm)();
         dialogs().GetYesNo().SetResult(3);
         stepUntil(ModeTimeOver, 5);
       }},
  };

  // Every mode and every state is named.
  std::set<int32_t> modes, states;
  for (const Row& row : rows) {
    modes.insert(row.mode);
    states.insert(row.state);
    EXPECT_EQ(row.kept == NeverMet, std::string(row.why) != "") << row.what;
  }
  for (int32_t mode : {ModeConstructed, ModeInitialised, ModeLoadInvestigation, ModeListLoaded, ModeReady,
                       ModeMainMenu, ModeAllDone, ModeTimeOver, ModeChosen, ModeLoading, ModeStart, ModePlaying,
                       ModeInGameMenu, ModeOptions, ModeHelp, ModeSaveExit, ModeCarefreeWarning})
    EXPECT_TRUE(modes.count(mode)) << "mode " << mode;
  for (int32_t state = 0; state < InvStateCount; ++state) EXPECT_TRUE(states.count(state)) << "state " << state;

  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    if (row.kept == NeverMet) continue;  // told why above
    Profile::Current().DeleteSaveFile();
    Profile::Current().carefree = false;
    Profile::Current().gameCompleted = false;
    testing_support::writeFile(dir.file("GameData/_Investigations/_investigations.list"), row.list);
    writeSave("Harbour", false);  // some earlier save, to be replaced or kept
    if (row.reach) {
      start();
      row.reach();
    } else {
      // The game object's set-up, step by step up to the mode.
      res->GetLocaleServer()->loadFile("language:Text/Main.txt", "");
      loader->Init(res.get());
      spy = std::make_unique<CSpyMain>();
      if (row.mode >= ModeInitialised) spy->Init(nullptr, nullptr);
      if (row.mode >= ModeListLoaded) spy->LoadInvestigationsList();
      if (row.mode >= ModeReady) {
        queueDemoCommonLists();
        res->BeginLoading();
        while (!res->IsLoadingFinished()) res->LoadStep();
        spy->AfterLoadInit();
      }
    }
    ASSERT_EQ(spy->GetMode(), row.mode);
    ASSERT_EQ(spy->GetInvestigation().GetState(), row.state);
    const std::string before = testing_support::readFile(disk);
    testing_support::LogCapture log;
    spy->OnWindowMessage(nullptr, 0x0010, 0, 0);
    EXPECT_FALSE(spy->TakeCloseHeld());
    const int32_t score = panel().GetScore();
    switch (row.kept) {
      case Unchanged:
        if (row.mode == ModeAllDone || row.mode == ModeTimeOver)
          EXPECT_FALSE(saveExists());  // the game over has no save
        else
          EXPECT_EQ(testing_support::readFile(disk), before);
        break;
      case BeforeTheEnd: {
        // Not ended unseen: the game is not over, and what is saved is the case before its end, past its
        // last save.
        EXPECT_TRUE(log.hasLine("CSpyMain::OnAppClose(). The last investigation 'Lighthouse' ended at the close, "
                                "the case before its end is kept."))
            << log.text();
        EXPECT_EQ(spy->GetMode(), ModeMainMenu);
        EXPECT_FALSE(Profile::Current().gameCompleted);
        EXPECT_EQ(inv().GetCurrentRoom(), nullptr);
        EXPECT_NE(testing_support::readFile(disk), before);
        // Continued, the case is as it was at the close, and the event that ended it runs again: the ending.
        spy->ReturnToMenu();
        spy->ContinuePlay();
        EXPECT_EQ(spy->GetStartKind(), CSpyMain::StartContinue);
        ASSERT_EQ(stepUntil(ModePlaying, 400), ModePlaying);
        EXPECT_EQ(panel().GetScore(), score);
        EXPECT_FALSE(isOpen(found));
        EXPECT_EQ(stepUntil(ModeAllDone, 5), ModeAllDone);
        EXPECT_TRUE(Profile::Current().gameCompleted);
        EXPECT_FALSE(saveExists());
        break;
      }
      case AsItStands:
      case NextStart: {
        EXPECT_FALSE(log.contains("is not saved")) << log.text();
        EXPECT_EQ(spy->GetMode(), ModeMainMenu);
        ASSERT_NE(testing_support::readFile(disk), before);
        spy->ReturnToMenu();
        spy->ContinuePlay();
        EXPECT_EQ(spy->GetStartKind(), CSpyMain::StartContinue);
        ASSERT_EQ(stepUntil(ModePlaying, 400), ModePlaying);
        EXPECT_EQ(panel().GetScore(), score);
        if (row.kept == NextStart) {
          EXPECT_TRUE(log.contains("Investigation 'Harbour' is started at once to save its start.")) << log.text();
          EXPECT_EQ(inv().GetName(), "Harbour");
          EXPECT_EQ(spy->GetInvestigationName(), "Harbour");
          // The clock ran for a few frames of play after it was set.
          EXPECT_NEAR(spy->GetPlayTime(), 500.0f, 5.0f);
          EXPECT_EQ(spy->GetScore(), 777);
          EXPECT_EQ(spy->GetHints(), 9);
        } else {
          EXPECT_EQ(inv().GetName(), "Lighthouse");
          for (int i = 0; i < 10 && inv().GetState() != row.continued; ++i) spy->FrameMove(0.05f);
          EXPECT_EQ(inv().GetState(), row.continued);
        }
        break;
      }
      case NeverMet:
        break;
    }
    spy.reset();
  }
}

}  // namespace

// The top-level flow in the running program: the first start, the main menu's answers, the end of a
// game with its credits, records and new-game question, and quitting. The program runs in-process on
// a home of its own (shell_home.h); each frame is one step of 0.04 s followed by a drawing, as in the
// main loop, so a dialog's answer is read in the frame of its click.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "game/SpyGame/Dialogs/MainMenuDialogs.h"
#include "game/SpyGame/RecordsTable.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/SpyEvents/SpyEventBase.h"
#include "game/SpyGame/SpyMain.h"
#include "game/SpyGame/demo_play.h"
#include "game/SpyGame/waiting_lighthouse.h"
#include "game/resources/ResManager.h"
#include "game/shell/GameFlow.h"
#include "game/shell/Main.h"
#include "game/player/Profile.h"
#include "game/shell/Profiles/ProfilesManager.h"
#include "game/shell/shell_home.h"
#include "ox2k/core/a_inputServer.h"
#include "ox2k/gfx/a_graphServer.h"
#include "ox2k/gfx/a_imageManager.h"
#include "ox2k/gui/a_guiServer.h"
#include "ox2k/gui/a_mouseCursor.h"
#include "ox2k/sound/a_musicManager.h"
#include "ox2k/sound/a_theoraVideo.h"
#include "platform/display_loss_xlib.h"
#include "platform/keyboard.h"
#include "platform/result_codes.h"
#include "platform/window.h"
#include "support/test_support.h"

namespace {

using shell_test::TestHome;

class GameFlowTest : public ::testing::Test {
 protected:
  void TearDown() override {
    stop();
    Profile::Current() = Profile("Player");  // the process-wide profile as the other suites expect it
  }

  // Starts the program; `other` adds [Other] keys to Game.ini (the splash screens are off unless it
  // names them), `music` the playlist. Sessions of one test share the user folders (the profiles file
  // and saves).
  void start(const std::string& other = "", const std::string& investigations = "", bool music = false) {
    stop();
    const std::string splash = other.find("SplashScrEnabled") == std::string::npos ? "SplashScrEnabled=0\n" : "";
    home = std::make_unique<TestHome>("[Other]\n" + splash + other + "[Sound]\nMusic=" + (music ? "1" : "0") +
                                          "\nAmbient=0\n",
                                      true, investigations);
    Profile::Current() = Profile("Player");
    game = std::make_unique<cMain>();
    game->setHome(home->path());
    const std::string title = std::string("Flow") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    ASSERT_EQ(game->init(title, nullptr, "", "TestCo"), 0);
    flow = game->gameFlow();
    ASSERT_NE(flow, nullptr);
  }
  void stop() {
    if (!game) return;
    game->shutdown();
    game.reset();
    home.reset();
    flow = nullptr;
  }

  // One frame with the left button held or not and the keys held, then its drawing; the state after.
  int32_t frame(bool left = false, const std::vector<uint8_t>& keys = {}) {
    aInputServer* input = game->inputServer();
    plat::MouseState m;
    m.buttons[0] = left ? 0x80 : 0;
    input->applyMouse(m, 40, 500, 1024, 768);
    uint8_t raw[256] = {};
    for (uint8_t k : keys) raw[k] = 0x80;
    input->applyKeyboard(raw);
    const int32_t state = flow->FrameMove(0.04f);
    game->render();
    return state;
  }
  // Frames until the start-up screens are over; the state then.
  int32_t loadToMenu() {
    int32_t state = flow->GetState();
    for (int i = 0; i < 2000 && state >= CGameFlow::Splash && state <= CGameFlow::Loaded; ++i) state = frame();
    return state;
  }
  GUI::Widget* widget(const std::string& window, const std::string& name) {
    GUI::Widget* w = GUI::Server::getSingleton()->GetRootWidget()->GetChild(window, true);
    return w && !name.empty() ? w->GetChild(name, true) : w;
  }
  // A click on the widget: a frame with the mouse moved over it, one with the button down, one with the
  // button up.
  int32_t click(const std::string& window, const std::string& name) {
    GUI::Widget* w = widget(window, name);
    EXPECT_NE(w, nullptr) << window << "/" << name;
    if (!w) return flow->GetState();
    const aRect r = w->GetScreenRect();
    game->inputServer()->setMousePos(r.x + r.width / 2, r.y + r.height / 2);
    frame();
    frame(true);
    return frame(false);
  }
  std::wstring text(const std::string& window, const std::string& name) {
    GUI::Widget* w = widget(window, name);
    return w ? w->GetText() : L"<missing>";
  }
  bool visible(const std::string& window, const std::string& name = "") {
    GUI::Widget* w = widget(window, name);
    return w && w->IsVisible();
  }

  // A start without players: loading, the intro video ended by a click; the name prompt.
  void toNamePrompt() {
    ASSERT_EQ(loadToMenu(), CGameFlow::IntroVideo);
    frame();
    ASSERT_EQ(frame(true), CGameFlow::ProfilesWindow);
    frame();
  }
  // A first session: Tess made at the name prompt, her case saved in the Harbour of the list.
  void tessSavesACaseInTheHarbour(const std::string& list) {
    start("", list);
    ASSERT_NO_FATAL_FAILURE(firstStartAs(L"Tess"));
    testing_support::writeGameSave(Profile::Current().GetSaveFileName(), "Harbour", false);
    stop();
  }

  // The first start: loading, the intro video ended by a click, the name prompt closed with Escape
  // (the "default_player" profile); the main menu.
  void firstStart() {
    ASSERT_NO_FATAL_FAILURE(toNamePrompt());
    game->profiles().OnNameKey(plat::DIK_ESCAPE);
    ASSERT_EQ(frame(), CGameFlow::MainMenu);
  }

  // The first start as the player name: loading, the intro video ended by a click, the name typed into
  // the prompt and taken with Enter; the main menu.
  void firstStartAs(const std::wstring& name) {
    ASSERT_NO_FATAL_FAILURE(toNamePrompt());
    ASSERT_NE(widget("create_new_profile", "name"), nullptr);
    widget("create_new_profile", "name")->SetText(name);
    game->profiles().OnNameKey(plat::DIK_RETURN);
    ASSERT_EQ(frame(), CGameFlow::MainMenu);
  }
  // From the main menu with no save: Play, Timed, and frames until the new case plays.
  void playNewTimedCase() {
    ASSERT_EQ(click("MainMenu", "Play"), CGameFlow::NewGameQuestion);
    ASSERT_EQ(click("StartNewGame", "Timed"), CGameFlow::InGame);
    for (int i = 0; i < 1000 && flow->GetGame().GetMode() != ModePlaying; ++i) frame();
    ASSERT_EQ(flow->GetGame().GetMode(), ModePlaying);
  }
  // A fresh start into a new Timed case: the first start makes the player, a later one finds it made.
  void startNewTimedCase(bool first) {
    start();
    if (first) ASSERT_NO_FATAL_FAILURE(firstStart());
    else ASSERT_EQ(loadToMenu(), CGameFlow::MainMenu);
    Profile::Current().DeleteSaveFile();
    ASSERT_NO_FATAL_FAILURE(playNewTimedCase());
  }
  // The next start: the menu, then Play continues the saved case until it plays.
  void continueSavedCase() {
    start();
    ASSERT_EQ(loadToMenu(), CGameFlow::MainMenu);
    ASSERT_EQ(click("MainMenu", "Play"), CGameFlow::InGame);
    EXPECT_EQ(flow->GetGame().GetStartKind(), CSpyMain::StartContinue);
    for (int i = 0; i < 1000 && flow->GetGame().GetMode() != ModePlaying; ++i) frame();
    ASSERT_EQ(flow->GetGame().GetMode(), ModePlaying);
  }
  // A user file on disk.
  std::string disk(const std::string& path) { return game->fileServer().manglePath(path); }
  // Makes the temporary file that replaces the file on disk a folder: every write of the file fails and
  // leaves it as it was.
  static std::string blockWrites(const std::string& diskPath) {
    const std::filesystem::path file(diskPath);
    const std::filesystem::path temp = file.parent_path() / ("." + file.filename().string() + ".~tmp");
    std::filesystem::create_directories(temp);
    return temp.string();
  }

  std::unique_ptr<TestHome> home;
  std::unique_ptr<cMain> game;
  CGameFlow* flow = nullptr;
};

TEST_F(GameFlowTest, FirstStartShowsTheIntroThenTheNamePrompt) {
  struct Case {
    const char* what;
    bool left;
    std::vector<uint8_t> keys;
  };
  const Case cases[] = {{"a press", true, {}}, {"space", false, {plat::DIK_SPACE}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start();
    EXPECT_TRUE(flow->IsMusicPending());
    ASSERT_EQ(loadToMenu(), CGameFlow::IntroVideo);
    EXPECT_EQ(game->profiles().GetCount(), 0);
    EXPECT_TRUE(flow->IsFirstMenu());
    // The first step opens the video; it runs until the player ends it.
    frame();
    ASSERT_NE(flow->GetIntroVideo(), nullptr);
    ASSERT_TRUE(flow->GetIntroVideo()->IsOpened());
    EXPECT_EQ(frame(), CGameFlow::IntroVideo);
    EXPECT_EQ(frame(c.left, c.keys), CGameFlow::ProfilesWindow);
    EXPECT_EQ(flow->GetIntroVideo(), nullptr);
    EXPECT_FALSE(flow->IsFirstMenu());
    EXPECT_EQ(game->profiles().GetMode(), ProfilesManager::FirstProfile);
    EXPECT_TRUE(visible("MainMenu"));
    EXPECT_FALSE(visible("MainMenu", "Welcome"));
    // The prompt cannot be cancelled: Escape names the player by the "default_player" text.
    frame();
    EXPECT_EQ(frame(), CGameFlow::ProfilesWindow);
    game->profiles().OnNameKey(plat::DIK_ESCAPE);
    EXPECT_EQ(frame(), CGameFlow::MainMenu);
    EXPECT_EQ(Profile::Current().name, "Guest");
    EXPECT_TRUE(visible("MainMenu", "Welcome"));
    EXPECT_EQ(text("MainMenu", "UserName"), L"Guest");
    // The next case starts without profiles again.
    const std::string profiles = game->fileServer().manglePath(ProfilesManager::GetFileName());
    stop();
    std::filesystem::remove(profiles);
  }
}

// Splash screens without their settings file end at their first step; the loading screen follows.
TEST_F(GameFlowTest, SplashScreensWithoutSettingsGoStraightToLoading) {
  start("SplashScrEnabled=1\n");
  EXPECT_EQ(flow->GetState(), CGameFlow::Splash);
  ASSERT_NE(flow->GetSplash(), nullptr);
  EXPECT_EQ(frame(), CGameFlow::QueueLists);
  EXPECT_EQ(flow->GetSplash(), nullptr);
  EXPECT_TRUE(flow->GetLoader().IsVisible());
  EXPECT_EQ(frame(), CGameFlow::Loading);
}

// Focus lost while the start-up resources load changes nothing; afterwards it pauses until focus
// returns. A change of display mode goes into the profile.
TEST_F(GameFlowTest, FocusAndDisplayMode) {
  start();
  frame();
  frame();
  ASSERT_EQ(flow->GetState(), CGameFlow::Loading);
  ASSERT_FALSE(game->resManager()->IsLoadingFinished());
  game->onDeactivate();
  EXPECT_FALSE(game->isPaused());
  firstStart();
  game->onDeactivate();
  EXPECT_TRUE(game->isPaused());
  game->onActivate();
  EXPECT_FALSE(game->isPaused());

  const bool full = game->graphServer()->isFullscreen();
  Profile::Current().fullScreen = !full;
  game->onDisplayModeChanged();
  EXPECT_EQ(Profile::Current().fullScreen, full);
}

// The menu's track starts while loading goes on, at the profile's music volume, and plays again at
// every return to the menu; a won game plays "pure_love".
TEST_F(GameFlowTest, MenuMusicDuringLoadingAndTheEndMusic) {
  start("", "Lighthouse\n", true);
  Profile::Current().musicVolume = 0.5f;
  aMusicManager* music = game->resManager()->GetMusicManager();
  std::string group;
  while (flow->IsMusicPending() && flow->GetState() <= CGameFlow::Loading) frame();
  EXPECT_FALSE(flow->IsMusicPending());
  EXPECT_EQ(music->GetCurrentMusic(group), "winter_dream");
  EXPECT_FLOAT_EQ(music->GetTrackVolume(music->FindMusic("winter_dream", "")), 0.5f);
  firstStart();
  EXPECT_EQ(music->GetCurrentMusic(group), "winter_dream");
  ASSERT_EQ(click("MainMenu", "Play"), CGameFlow::NewGameQuestion);
  ASSERT_EQ(click("StartNewGame", "Carefree"), CGameFlow::InGame);
  frame();
  flow->GetGame().GoToNextInvestigation();
  ASSERT_EQ(frame(), CGameFlow::Credits);
  EXPECT_EQ(music->GetCurrentMusic(group), "pure_love");
}

TEST_F(GameFlowTest, FastStartContinuesOnlyAtTheFirstArrival) {
  start();
  firstStart();
  testing_support::writeGameSave(Profile::Current().GetSaveFileName(), "Lighthouse", false);
  stop();

  start("FastStart=1\n");
  EXPECT_EQ(game->profiles().GetCount(), 1);
  EXPECT_EQ(loadToMenu(), CGameFlow::InGame);
  EXPECT_FALSE(flow->IsFirstMenu());
  EXPECT_FALSE(visible("MainMenu"));
  // Back in the menu (the game's save and exit): the menu stays.
  flow->GetGame().ReturnToMenu();
  EXPECT_EQ(frame(), CGameFlow::MainMenu);
  EXPECT_TRUE(visible("MainMenu"));
  EXPECT_EQ(frame(), CGameFlow::MainMenu);
}

TEST_F(GameFlowTest, PlayContinuesTheSaveOrAsksForANewGame) {
  struct Case {
    const char* what;
    bool save;
    bool completed;
    bool carefree;
    int32_t state;
    const wchar_t* text;
    bool timedLit, carefreeLit;
  };
  const Case cases[] = {
      {"a save", true, false, false, CGameFlow::InGame, nullptr, false, false},
      {"a save of a completed game", true, true, true, CGameFlow::InGame, nullptr, false, false},
      {"no save", false, false, false, CGameFlow::NewGameQuestion, L"A new game?", false, false},
      {"a completed Timed game", false, true, false, CGameFlow::NewGameQuestion, L"Timed done: again?", false, true},
      {"a completed Carefree game", false, true, true, CGameFlow::NewGameQuestion, L"Carefree done: again?", true,
       false},
  };
  start();
  firstStart();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.save) testing_support::writeGameSave(Profile::Current().GetSaveFileName(), "Lighthouse", false);
    else Profile::Current().DeleteSaveFile();
    Profile::Current().gameCompleted = c.completed;
    Profile::Current().carefree = c.carefree;
    EXPECT_EQ(click("MainMenu", "Play"), c.state);
    if (c.state == CGameFlow::InGame) {
      EXPECT_FALSE(visible("MainMenu"));
      flow->GetGame().ReturnToMenu();
      EXPECT_EQ(frame(), CGameFlow::MainMenu);
      continue;
    }
    CDialogStartNewGame& question = flow->GetMenuDialogs().startNewGame;
    EXPECT_TRUE(question.IsVisible());
    EXPECT_EQ(text("StartNewGame", "text"), c.text);
    EXPECT_EQ(question.IsTimedHighlighted(), c.timedLit);
    EXPECT_EQ(question.IsCarefreeHighlighted(), c.carefreeLit);
    EXPECT_EQ(click("StartNewGame", "No"), CGameFlow::MainMenu);
    EXPECT_FALSE(question.IsVisible());
  }
}

// A completed game is behind the player once a new game has started: Play no longer greets with the
// completion text, even when that game was left without a save. Declining the new game keeps it.
TEST_F(GameFlowTest, ANewGameLeavesTheCompletedGameBehind) {
  start();
  firstStart();
  Profile::Current().DeleteSaveFile();
  Profile::Current().gameCompleted = true;
  ASSERT_EQ(click("MainMenu", "Play"), CGameFlow::NewGameQuestion);
  EXPECT_EQ(text("StartNewGame", "text"), L"Timed done: again?");
  ASSERT_EQ(click("StartNewGame", "No"), CGameFlow::MainMenu);
  EXPECT_TRUE(Profile::Current().gameCompleted);
  ASSERT_EQ(click("MainMenu", "Play"), CGameFlow::NewGameQuestion);
  ASSERT_EQ(click("StartNewGame", "Timed"), CGameFlow::InGame);
  EXPECT_FALSE(Profile::Current().gameCompleted);
  frame();
  flow->GetGame().ReturnToMenu();  // left, and nothing saved
  ASSERT_EQ(frame(), CGameFlow::MainMenu);
  ASSERT_FALSE(std::filesystem::exists(game->fileServer().manglePath(Profile::Current().GetSaveFileName())));
  ASSERT_EQ(click("MainMenu", "Play"), CGameFlow::NewGameQuestion);
  EXPECT_EQ(text("StartNewGame", "text"), L"A new game?");
  // The profiles file keeps it so.
  stop();
  start();
  ASSERT_EQ(loadToMenu(), CGameFlow::MainMenu);
  EXPECT_FALSE(Profile::Current().gameCompleted);
}

// The ways the program is asked to close: the window's close button (or Alt+F4), and a hang-up (the
// terminal closed, the remote session dropped), which the message pump turns into the same close.
struct CloseWay {
  const char* what;
  void (*close)(plat::WindowHandle window);
};
const CloseWay kCloseWays[] = {
    {"the window closed", [](plat::WindowHandle window) { plat::postMessage(window, plat::WM_CLOSE, 0, 0); }},
    {"a hang-up", [](plat::WindowHandle) { std::raise(SIGHUP); }},
};

// Closing the window during play, or a hang-up, saves the game as save and exit does; the next start's
// Play goes on in the same room with the score, the hints and the clock.
TEST_F(GameFlowTest, ClosingTheWindowDuringPlayKeepsTheGame) {
  for (const CloseWay& way : kCloseWays) {
    SCOPED_TRACE(way.what);
    ASSERT_NO_FATAL_FAILURE(startNewTimedCase(&way == kCloseWays));
    CSpyMain* spy = &flow->GetGame();
    CDialogSpyGamePanel* panel = &spy->GetInGameDialogs().GetPanel();
    panel->SetScore(1234);
    panel->SetHintsCount(3);
    panel->SetTime(1000.0f);
    frame();
    ASSERT_NE(spy->GetInvestigation().GetCurrentRoom(), nullptr);
    const std::string room = spy->GetInvestigation().GetCurrentRoom()->GetName();
    const float clock = panel->GetRemainingTime();
    EXPECT_LT(clock, 1000.0f);  // the clock runs

    way.close(game->window());
    EXPECT_EQ(game->run(), 0);
    EXPECT_TRUE(std::filesystem::exists(game->fileServer().manglePath(Profile::Current().GetSaveFileName())));
    stop();

    ASSERT_NO_FATAL_FAILURE(continueSavedCase());
    spy = &flow->GetGame();
    CInvestigation& inv = spy->GetInvestigation();
    EXPECT_EQ(inv.GetState(), InvPlaying);
    ASSERT_NE(inv.GetCurrentRoom(), nullptr);
    EXPECT_EQ(inv.GetCurrentRoom()->GetName(), room);
    panel = &spy->GetInGameDialogs().GetPanel();
    EXPECT_EQ(panel->GetScore(), 1234);
    EXPECT_EQ(panel->GetHintsCount(), 3u);
    EXPECT_NEAR(panel->GetRemainingTime(), clock, 0.5f);
  }
}

// The window closed, or a hang-up, at the loading screen of the next case, once the Lighthouse has
// ended: the Harbour starts at once and is saved with the score, so the next start's Play goes on in
// the Harbour.
TEST_F(GameFlowTest, ClosingTheWindowAtTheNextCasesLoadingGoesOnInTheNextCase) {
  for (const CloseWay& way : kCloseWays) {
    SCOPED_TRACE(way.what);
    ASSERT_NO_FATAL_FAILURE(startNewTimedCase(&way == kCloseWays));
    CSpyMain* spy = &flow->GetGame();
    spy->GetInGameDialogs().GetPanel().SetScore(1234);
    ASSERT_TRUE(spy->GoToNextInvestigation());  // as the Lighthouse's end does
    for (int i = 0; i < 10 && spy->GetMode() != ModeLoadInvestigation; ++i) frame();
    ASSERT_EQ(spy->GetMode(), ModeLoadInvestigation);

    way.close(game->window());
    EXPECT_EQ(game->run(), 0);
    stop();

    ASSERT_NO_FATAL_FAILURE(continueSavedCase());
    spy = &flow->GetGame();
    EXPECT_EQ(spy->GetInvestigation().GetName(), "Harbour");
    EXPECT_EQ(spy->GetInGameDialogs().GetPanel().GetScore(), 1234);
  }
}

// A hang-up while the program starts, before its window exists, is kept until the window is there and
// then closes it: the program ends through its close with the profiles written and the log ended.
TEST_F(GameFlowTest, AHangUpBeforeTheWindowClosesItOnceItExists) {
  ASSERT_TRUE(plat::initVideo());  // the start does this before it reads anything
  ASSERT_EQ(plat::findWindow(std::string("Flow") + ::testing::UnitTest::GetInstance()->current_test_info()->name()),
            nullptr);
  std::raise(SIGHUP);
  start();
  const std::string profiles = disk(game->userDataFolder() + "profiles.dat");
  std::filesystem::remove(profiles);
  testing_support::LogCapture log;
  EXPECT_EQ(game->run(), 0);
  stop();
  EXPECT_TRUE(std::filesystem::exists(profiles));
  EXPECT_TRUE(log.hasLine("ox2k Engine stopped")) << log.text();
}

// The display going away (the X server ended, or the window destroyed by another program) saves the case
// as closing the window saves it, with the profiles, logs why and gives the exit code 3: the next start's
// Play goes on with the case. Nothing waits on a notice: the program ends at once.
TEST_F(GameFlowTest, ALostDisplaySavesTheCaseAsAClose) {
  struct Case {
    const char* what;
    void (*reach)(CSpyMain&, const std::function<void()>& frame);
    const char* investigation;  // the case Play goes on with
  };
  const Case cases[] = {
      {"during play", [](CSpyMain&, const std::function<void()>&) {}, "Lighthouse"},
      {"during a clip, the case kept before it",
       [](CSpyMain& spy, const std::function<void()>& frame) {
         CInvestigation& inv = spy.GetInvestigation();
         inv.GetEventsManager().FindEvent("Solved")->SetDone();  // the clip after the win is due
         for (int i = 0; i < 100 && inv.GetState() != InvClip; ++i) frame();
         ASSERT_EQ(inv.GetState(), InvClip);
         ASSERT_FALSE(spy.GetKeptCase().empty());
       },
       "Lighthouse"},
      {"at the next case's loading",
       [](CSpyMain& spy, const std::function<void()>& frame) {
         ASSERT_TRUE(spy.GoToNextInvestigation());  // as the Lighthouse's end does
         for (int i = 0; i < 10 && spy.GetMode() != ModeLoadInvestigation; ++i) frame();
         ASSERT_EQ(spy.GetMode(), ModeLoadInvestigation);
       },
       "Harbour"},
  };
  const std::string reason = "the window was destroyed by another program";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(startNewTimedCase(&c == cases));
    flow->GetGame().GetInGameDialogs().GetPanel().SetScore(1234);
    ASSERT_NO_FATAL_FAILURE(c.reach(flow->GetGame(), [this] { frame(); }));
    {
      testing_support::LogCapture log;
      EXPECT_EQ(game->onDisplayLost(reason), aApplication::DisplayLostExitCode);
      EXPECT_TRUE(log.hasLine("cMain::onDisplayLost(). The display is gone (" + reason +
                              "): the game is saved and the program ends."))
          << log.text();
      EXPECT_TRUE(log.hasLine("ox2k Engine stopped")) << log.text();
    }
    EXPECT_FALSE(flow->TakeCloseHeld());
    stop();

    ASSERT_NO_FATAL_FAILURE(continueSavedCase());
    EXPECT_EQ(flow->GetGame().GetInvestigation().GetName(), c.investigation);
    EXPECT_EQ(flow->GetGame().GetInGameDialogs().GetPanel().GetScore(), 1234);
    stop();
  }
}

// A save that fails as the display goes away is logged, the earlier save kept, and the close not held.
TEST_F(GameFlowTest, ALostDisplayEndsEvenWhenTheSaveFails) {
  start();
  firstStart();
  Profile::Current().DeleteSaveFile();
  ASSERT_NO_FATAL_FAILURE(playNewTimedCase());
  const std::string save = disk(Profile::Current().GetSaveFileName());
  testing_support::writeGameSave(Profile::Current().GetSaveFileName(), "Lighthouse", true);  // an earlier save
  const std::string previous = testing_support::readFile(save);
  const std::string blocked = blockWrites(save);
  {
    testing_support::LogCapture log;
    EXPECT_EQ(game->onDisplayLost("the connection to the X server was lost"), aApplication::DisplayLostExitCode);
    EXPECT_TRUE(log.contains("Error saving game: ")) << log.text();
  }
  EXPECT_FALSE(flow->TakeCloseHeld());
  EXPECT_EQ(testing_support::readFile(save), previous);
  stop();
  std::filesystem::remove(blocked);
}

#if defined(SDL_VIDEO_DRIVER_X11)
// The display going away while the program shuts down after its main loop (here where the window
// system's library cannot be returned to, once the profiles and records are written and the graphics
// gone) ends it with the shutdown's exit code: the game's close does not run again, and nothing the
// shutdown wrote is written twice.
TEST_F(GameFlowTest, ALostDisplayDuringShutdownKeepsItsExitCode) {
  const auto shutDownLosingTheDisplay = [this] {
    plat::detail::resetWatch({});
    start();
    ASSERT_NO_FATAL_FAILURE(firstStart());
    ASSERT_NO_FATAL_FAILURE(playNewTimedCase());
    const std::vector<std::string> written = {disk(game->userDataFolder() + "profiles.dat"),
                                              disk(game->sharedDataFolder() + "qv_record_table.dat"),
                                              disk(Profile::Current().GetSaveFileName())};
    std::fprintf(stderr, "log: %s\n", disk(game->userDataFolder() + game->logFileName()).c_str());
    game->services().releaseDirectDraw = [written] {
      // A second write would bring them back.
      for (const std::string& path : written) {
        std::filesystem::remove(path);
        std::fprintf(stderr, "removed: %s\n", path.c_str());
      }
      plat::detail::onXIOError(nullptr);
    };
    game->beginShutdown(2);
    game->shutdown();
  };
  std::string told;
  EXPECT_EXIT(shutDownLosingTheDisplay(), testing::ExitedWithCode(2), testing::Truly([&told](const std::string& err) {
                told = err;
                return true;
              }));
  std::smatch m;
  ASSERT_TRUE(std::regex_search(told, m, std::regex("log: (.+)\n"))) << told;
  const std::string log = testing_support::readFile(m[1]);
  EXPECT_NE(log.find("aApplication::onDisplayLost(). the connection to the X server was lost: the program ends."),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("ox2k Engine stopped"), std::string::npos) << log;
  EXPECT_EQ(log.find("cMain::onDisplayLost()"), std::string::npos) << log;
  int removed = 0;
  const std::regex removedLine("removed: (.+)\n");
  for (auto it = std::sregex_iterator(told.begin(), told.end(), removedLine);
       it != std::sregex_iterator(); ++it, ++removed)
    EXPECT_FALSE(std::filesystem::exists((*it)[1].str())) << (*it)[1];
  EXPECT_EQ(removed, 3) << told;
}
#endif

// A close whose save fails while a clip plays stops the clip: the in-game menu says why in the next frame.
TEST_F(GameFlowTest, AFailedSaveOnClosingDuringAClipIsToldAtOnce) {
  start();
  firstStart();
  Profile::Current().DeleteSaveFile();
  ASSERT_NO_FATAL_FAILURE(playNewTimedCase());
  CSpyMain& spy = flow->GetGame();
  CInvestigation& inv = spy.GetInvestigation();
  inv.GetEventsManager().FindEvent("Solved")->SetDone();  // the clip after the win is due
  for (int i = 0; i < 100 && inv.GetState() != InvClip; ++i) frame();
  ASSERT_EQ(inv.GetState(), InvClip);
  EXPECT_TRUE(visible("ClipsPlayer"));
  const std::string blocked = blockWrites(disk(Profile::Current().GetSaveFileName()));
  EXPECT_EQ(game->windowProc(game->window(), plat::WM_CLOSE, 0, 0), 0);
  EXPECT_EQ(frame(), CGameFlow::InGame);
  EXPECT_FALSE(visible("ClipsPlayer"));
  EXPECT_EQ(spy.GetMode(), ModeInGameMenu);
  EXPECT_TRUE(visible("WarningMessage"));
  EXPECT_EQ(text("WarningMessage", "text"), L"Save failed, nothing saved yet.");  // a new case, never saved
  EXPECT_EQ(click("WarningMessage", "Ok"), CGameFlow::InGame);
  // Resumed, the clip plays again.
  spy.GetInGameDialogs().GetInGameMenu().SetResult(CDialogInGameMenu::Resume);
  for (int i = 0; i < 10 && inv.GetState() != InvClip; ++i) frame();
  EXPECT_EQ(inv.GetState(), InvClip);
  stop();
  std::filesystem::remove(blocked);
}

// The window closed over the last case's place-finished message, whose OK lets the event that ends the
// case run: the game is not ended unseen. The game is not completed and no record is written; what is
// saved is the case as it stood before that event, past its last save. The next start's Play continues
// it there, and the ending plays by itself: the credits and the record.
TEST_F(GameFlowTest, AWindowClosedAsTheLastCaseEndsKeepsTheEndingForTheNextPlay) {
  // Frames until the case's state, a tip on the way put away.
  auto untilState = [this](int32_t state) {
    CInvestigation& inv = flow->GetGame().GetInvestigation();
    for (int i = 0; i < 1000 && inv.GetState() != state; ++i) {
      if (inv.GetState() == InvTip) flow->GetGame().GetInGameDialogs().GetTipManager().HideBalloon();
      frame();
    }
    return inv.GetState();
  };
  // The hidden objects still open on the inspector's list in the study.
  auto openItems = [this] {
    CSpyMain& spy = flow->GetGame();
    return demo_play::OpenHiddenObjects(*spy.GetPersonagesManager().GetCurrentPersonage(),
                                        *spy.GetRoomsManager().GetRoom("KeeperStudy"));
  };
  start("", "Lighthouse\n");
  demo_play::UseWaitingLighthouse(std::filesystem::path(home->path()) / "GameData");
  firstStart();
  Profile::Current().DeleteSaveFile();
  ASSERT_NO_FATAL_FAILURE(playNewTimedCase());
  ASSERT_TRUE(flow->GetGame().SaveGame());  // as the last case's start saves it
  const std::string save = disk(Profile::Current().GetSaveFileName());
  const std::string before = testing_support::readFile(save);
  // Play goes on past that save: the opening message read (what waited for it done), and an object of
  // the list found with a click where the player sees it.
  CInvestigation& inv = flow->GetGame().GetInvestigation();
  for (int i = 0; i < 1000 && flow->GetGame().GetInGameDialogs().GetDialogMessage().IsVisible(); ++i) frame();
  const std::vector<std::string> open = openItems();
  ASSERT_FALSE(open.empty());
  const std::string found = open.front();
  CRoomBase& study = *inv.GetCurrentRoom();
  ASSERT_EQ(study.GetName(), "KeeperStudy");
  const auto at = demo_play::HitPoint(study, *study.GetItem(found), demo_play::VisibleArea(study, inv.GetPlayArea()));
  ASSERT_TRUE(at) << found;
  game->inputServer()->setMousePos(at->first, at->second);
  frame();
  frame(true);
  for (int i = 0; i < 100; ++i) frame();  // as long as the find flies to the list
  ASSERT_EQ(openItems().size(), open.size() - 1);
  const int32_t score = flow->GetGame().GetInGameDialogs().GetPanel().GetScore();
  inv.GetEventsManager().FindEvent("GatePlace")->SetDone();
  ASSERT_EQ(untilState(InvLocationFinished), InvLocationFinished);
  {
    testing_support::LogCapture log;
    plat::postMessage(game->window(), plat::WM_CLOSE, 0, 0);
    EXPECT_EQ(game->run(), 0);
    EXPECT_TRUE(log.hasLine("CSpyMain::OnAppClose(). The last investigation 'Lighthouse' ended at the close, the "
                            "case before its end is kept."))
        << log.text();
  }
  EXPECT_FALSE(flow->IsGameCompleted());
  EXPECT_FALSE(Profile::Current().gameCompleted);
  EXPECT_TRUE(game->records().GetRecords().empty());
  EXPECT_NE(testing_support::readFile(save), before);
  stop();

  start("", "Lighthouse\n");
  demo_play::UseWaitingLighthouse(std::filesystem::path(home->path()) / "GameData");
  ASSERT_EQ(loadToMenu(), CGameFlow::MainMenu);
  EXPECT_FALSE(Profile::Current().gameCompleted);
  EXPECT_TRUE(game->records().GetRecords().empty());
  ASSERT_EQ(click("MainMenu", "Play"), CGameFlow::InGame);
  CSpyMain& spy = flow->GetGame();
  EXPECT_EQ(spy.GetStartKind(), CSpyMain::StartContinue);
  for (int i = 0; i < 1000 && spy.GetMode() != ModePlaying; ++i) frame();
  ASSERT_EQ(spy.GetMode(), ModePlaying);
  // The case as it was at the close: the find made after the last save is there.
  const std::vector<std::string> left = openItems();
  EXPECT_EQ(left.size(), open.size() - 1);
  EXPECT_EQ(std::find(left.begin(), left.end(), found), left.end()) << found;
  EXPECT_EQ(spy.GetInGameDialogs().GetPanel().GetScore(), score);
  // Nothing more is done: the event that ended the case runs again, and the ending follows.
  int32_t state = flow->GetState();
  for (int i = 0; i < 200 && state == CGameFlow::InGame; ++i) state = frame();
  EXPECT_EQ(state, CGameFlow::Credits);
  EXPECT_TRUE(flow->IsGameCompleted());
  EXPECT_TRUE(Profile::Current().gameCompleted);
  EXPECT_TRUE(flow->IsRecordAdded());
  ASSERT_EQ(game->records().GetRecords().size(), 1u);
  EXPECT_EQ(game->records().GetRecords()[0].name, Profile::Current().name);
  EXPECT_FALSE(std::filesystem::exists(save));
}

// A game won: "pure_love", a Timed time offered to the records, the credits (a click ends them), the
// records window when the time entered it, then the new-game question suggesting the other mode.
TEST_F(GameFlowTest, TheEndOfAGame) {
  struct Case {
    const char* what;
    const char* mode;  // the button of the new-game question
    bool tableFull;    // three faster records already
    bool recordAdded;
    const wchar_t* text;
    bool timedLit, carefreeLit;
  };
  const Case cases[] = {
      {"Timed, a record", "Timed", false, true, L"Timed done: again?", false, true},
      {"Timed, too slow for the table", "Timed", true, false, L"Timed done: again?", false, true},
      {"Carefree", "Carefree", false, false, L"Carefree done: again?", true, false},
  };
  start("", "Lighthouse\n");
  firstStart();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordsTableManager& records = game->records();
    records.OnDeleteConfirm(true);
    if (c.tableFull)
      for (const char* name : {"A", "B", "C"}) records.AddRecord(name, 1.0f);
    const size_t before = records.GetRecords().size();
    Profile::Current().DeleteSaveFile();
    ASSERT_EQ(click("MainMenu", "Play"), CGameFlow::NewGameQuestion);
    ASSERT_EQ(click("StartNewGame", c.mode), CGameFlow::InGame);
    EXPECT_EQ(Profile::Current().carefree, std::string(c.mode) == "Carefree");
    frame();
    // The last investigation won.
    const float total = flow->GetTotalGameTime();
    flow->GetGame().GoToNextInvestigation();
    ASSERT_EQ(frame(), CGameFlow::Credits);
    EXPECT_NE(flow->GetCredits(), nullptr);
    EXPECT_TRUE(flow->IsGameCompleted());
    EXPECT_EQ(flow->IsRecordAdded(), c.recordAdded);
    if (c.recordAdded) {
      ASSERT_EQ(records.GetRecords().size(), before + 1);
      EXPECT_EQ(records.GetRecords()[0].name, Profile::Current().name);
      EXPECT_FLOAT_EQ(records.GetRecords()[0].time, total);
    } else {
      EXPECT_EQ(records.GetRecords().size(), before);
    }
    EXPECT_EQ(frame(), CGameFlow::Credits);
    frame(true);
    if (c.recordAdded) {
      ASSERT_EQ(frame(), CGameFlow::RecordsWindow);
      EXPECT_TRUE(visible("RecordsTableList"));
      EXPECT_EQ(frame(), CGameFlow::RecordsWindow);
      ASSERT_EQ(click("RecordsTableList", "close"), CGameFlow::NewGameQuestion);
    } else {
      ASSERT_EQ(frame(), CGameFlow::NewGameQuestion);
    }
    EXPECT_FALSE(flow->IsGameCompleted());
    EXPECT_EQ(text("StartNewGame", "text"), c.text);
    EXPECT_EQ(flow->GetMenuDialogs().startNewGame.IsTimedHighlighted(), c.timedLit);
    EXPECT_EQ(flow->GetMenuDialogs().startNewGame.IsCarefreeHighlighted(), c.carefreeLit);
    EXPECT_EQ(click("StartNewGame", "No"), CGameFlow::MainMenu);
  }
}

// Play with a damaged save tells so in the menu, which stays: after a game won it neither ends that game
// again (no record, no credits) nor enters play, and before any it begins no case by itself. So whether
// the save can be put aside or stays in a read-only folder, whether its header fails or only its body no
// longer fits (found once its case has loaded), in the same run or after a restart. Told once: Play then
// does what it does without a save, the finished game's question or the mode question.
TEST_F(GameFlowTest, PlayWithADamagedSaveStaysInTheMenu) {
  struct Case {
    const char* what;
    bool finished;  // the game was won first
    bool readOnly;
    bool restart;   // the damaged save is met at the next start
    bool body;      // the header reads, the body does not fit
    const wchar_t* notice;
    const wchar_t* question;
  };
  const wchar_t* moved = L"Save damaged.";
  const wchar_t* stays = L"Save damaged, not put aside.";
  const wchar_t* again = L"Timed done: again?";
  const wchar_t* fresh = L"A new game?";
  const Case cases[] = {
      {"after the end, the save put aside", true, false, false, false, moved, again},
      {"after the end, a read-only save folder", true, true, false, false, stays, again},
      {"after the end, a body that no longer fits in a read-only folder", true, true, false, true, stays, again},
      {"after the end and a restart, a read-only save folder", true, true, true, false, stays, again},
      {"after the end and a restart, a body that no longer fits in a read-only folder", true, true, true, true,
       stays, again},
      {"a restart with no game won, a read-only save folder", false, true, true, false, stays, fresh},
      {"a restart with no game won, a body that no longer fits in a read-only folder", false, true, true, true,
       stays, fresh},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start("", "Lighthouse\n");
    firstStart();
    Profile::Current().DeleteSaveFile();
    if (c.finished) {
      ASSERT_EQ(click("MainMenu", "Play"), CGameFlow::NewGameQuestion);
      ASSERT_EQ(click("StartNewGame", "Carefree"), CGameFlow::InGame);
      frame();
      flow->GetGame().GoToNextInvestigation();  // the last investigation won
      ASSERT_EQ(frame(), CGameFlow::Credits);
      frame(true);
      ASSERT_EQ(frame(), CGameFlow::NewGameQuestion);
      ASSERT_EQ(click("StartNewGame", "No"), CGameFlow::MainMenu);
      ASSERT_EQ(flow->GetGame().GetMode(), ModeAllDone);
    }
    Profile::Current().carefree = false;
    if (c.restart) {
      stop();
      start("", "Lighthouse\n");
      ASSERT_EQ(loadToMenu(), CGameFlow::MainMenu);
      ASSERT_EQ(Profile::Current().gameCompleted, c.finished);
    }

    // Another player's save, damaged.
    testing_support::writeGameSave(Profile::Current().GetSaveFileName(), "Lighthouse", true);
    const std::string save = disk(Profile::Current().GetSaveFileName());
    if (!c.body) {
      std::string bytes = testing_support::readFile(save);
      bytes.resize(bytes.size() / 2);
      testing_support::writeFile(save, bytes);
    }
    std::optional<testing_support::ReadOnlyFolder> readOnly;
    if (c.readOnly) {
      readOnly.emplace(std::filesystem::path(save).parent_path().string());
      ASSERT_TRUE(readOnly->active()) << "no read-only folder can be made here";
    }
    const size_t records = game->records().GetRecords().size();
    if (c.body) {
      // The case loads behind the loading screen, then its body does not fit: back to the menu.
      ASSERT_EQ(click("MainMenu", "Play"), CGameFlow::InGame);
      for (int i = 0; i < 2000 && flow->GetState() == CGameFlow::InGame; ++i) frame();
      EXPECT_NE(flow->GetGame().GetInvestigation().GetState(), InvPlaying);
    } else {
      EXPECT_EQ(click("MainMenu", "Play"), CGameFlow::MainMenu);
    }
    for (int i = 0; i < 10; ++i) ASSERT_EQ(frame(), CGameFlow::MainMenu);
    EXPECT_EQ(flow->GetCredits(), nullptr);
    EXPECT_EQ(game->records().GetRecords().size(), records);
    EXPECT_TRUE(visible("WarningMessage"));
    EXPECT_EQ(text("WarningMessage", "text"), c.notice);
    EXPECT_EQ(click("WarningMessage", "Ok"), CGameFlow::MainMenu);
    EXPECT_EQ(std::filesystem::exists(save), c.readOnly);
    // Play now does what it does without a save.
    EXPECT_EQ(click("MainMenu", "Play"), CGameFlow::NewGameQuestion);
    EXPECT_EQ(text("StartNewGame", "text"), c.question);
    EXPECT_EQ(click("StartNewGame", "No"), CGameFlow::MainMenu);
    EXPECT_FALSE(visible("WarningMessage"));
    readOnly.reset();
    const std::string profiles = disk(ProfilesManager::GetFileName());
    stop();
    for (const std::string& f : {save, save + ".bad", profiles}) std::filesystem::remove(f);  // a first start again
  }
}

// The kept case's mode question, asked after the profiles were lost, stays until it is answered: the
// window closed at it, or Not now and then Exit, ask it again at the next start, and FastStart does not
// continue the case without it. Answered, the case goes on in that mode, then and at later starts.
TEST_F(GameFlowTest, TheKeptCasesModeQuestionOutlivesAQuit) {
  struct Case {
    const char* what;
    bool notNow;     // Not now, then Exit; else the window closed at the question
    bool fastStart;  // the next start has FastStart
  };
  const Case cases[] = {
      {"the window closed at the question", false, false},
      {"Not now, then Exit", true, false},
      {"Not now, then Exit, and FastStart", true, true},
  };
  const std::string list = "Lighthouse\nHarbour\n";
  start();
  const std::string profiles = disk(ProfilesManager::GetFileName());
  const std::string save = disk(Profile("Tess").GetSaveFileName());
  stop();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& f : {profiles, save}) std::filesystem::remove(f);
    // Tess's case in the Harbour, played Carefree; then her profile is lost.
    ASSERT_NO_FATAL_FAILURE(tessSavesACaseInTheHarbour(list));
    std::filesystem::remove(profiles);

    start("", list);
    firstStartAs(L"Tess");
    ASSERT_TRUE(Profile::Current().modeLost);
    ASSERT_EQ(click("MainMenu", "Play"), CGameFlow::NewGameQuestion);
    ASSERT_EQ(text("StartNewGame", "text"), L"Kept case: how?");
    if (c.notNow) {
      ASSERT_EQ(click("StartNewGame", "No"), CGameFlow::MainMenu);
      ASSERT_EQ(click("MainMenu", "Exit"), CGameFlow::ExitQuestion);
      ASSERT_EQ(click("MainMenuYesNo", "Yes"), CGameFlow::QuitState);
    } else {
      plat::postMessage(game->window(), plat::WM_CLOSE, 0, 0);
      EXPECT_EQ(game->run(), 0);
    }
    stop();

    start(c.fastStart ? "FastStart=1\n" : "", list);
    EXPECT_EQ(loadToMenu(), CGameFlow::MainMenu);
    EXPECT_EQ(Profile::Current().name, "Tess");
    EXPECT_TRUE(Profile::Current().modeLost);
    ASSERT_EQ(click("MainMenu", "Play"), CGameFlow::NewGameQuestion);
    EXPECT_EQ(text("StartNewGame", "text"), L"Kept case: how?");
    ASSERT_EQ(click("StartNewGame", "Carefree"), CGameFlow::InGame);
    EXPECT_EQ(flow->GetGame().GetStartKind(), CSpyMain::StartContinue);
    stop();

    start("", list);
    ASSERT_EQ(loadToMenu(), CGameFlow::MainMenu);
    EXPECT_FALSE(Profile::Current().modeLost);
    EXPECT_TRUE(Profile::Current().carefree);
    EXPECT_EQ(click("MainMenu", "Play"), CGameFlow::InGame);
    EXPECT_EQ(flow->GetGame().GetInvestigationName(), "Harbour");
    stop();
  }
  for (const std::string& f : {profiles, save}) std::filesystem::remove(f);
}

// The players list scrambled, then the program ends at the name prompt before the name is typed: the
// window closed or the display lost (both write the profiles), or killed (nothing written). At the next
// start the name typed still finds the case kept, and Play asks how to go on with it.
TEST_F(GameFlowTest, ACaseLeftByALostListWaitsPastTheNamePromptForItsName) {
  enum End { Close, DisplayLost, Kill };
  struct Case {
    const char* what;
    End end;
  };
  const Case cases[] = {
      {"the window closed at the prompt", Close},
      {"the display lost at the prompt", DisplayLost},
      {"killed at the prompt", Kill},
  };
  const std::string list = "Lighthouse\nHarbour\n";
  start();
  const std::string profiles = disk(ProfilesManager::GetFileName());
  const std::string save = disk(Profile("Tess").GetSaveFileName());
  stop();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& f : {profiles, profiles + ".bad", save}) std::filesystem::remove(f);
    ASSERT_NO_FATAL_FAILURE(tessSavesACaseInTheHarbour(list));
    std::string bytes = testing_support::readFile(profiles);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char((i * 151 + 7) & 0xFF);
    testing_support::writeFile(profiles, bytes);

    start("", list);
    ASSERT_NO_FATAL_FAILURE(toNamePrompt());
    ASSERT_TRUE(visible("create_new_profile"));
    const std::optional<std::string> atPrompt =
        std::filesystem::exists(profiles) ? std::optional(testing_support::readFile(profiles)) : std::nullopt;
    if (c.end == Close) {
      plat::postMessage(game->window(), plat::WM_CLOSE, 0, 0);
      EXPECT_EQ(game->run(), 0);
    } else if (c.end == DisplayLost) {
      EXPECT_EQ(game->onDisplayLost("the connection to the X server was lost"), aApplication::DisplayLostExitCode);
    }
    stop();
    if (c.end == Kill) {
      // Killed: the files are as they were at the prompt.
      std::filesystem::remove(profiles);
      if (atPrompt) testing_support::writeFile(profiles, *atPrompt);
    } else {
      EXPECT_TRUE(std::filesystem::exists(profiles));
    }

    start("", list);
    firstStartAs(L"Tess");
    EXPECT_TRUE(Profile::Current().modeLost);
    EXPECT_EQ(testing_support::readFile(profiles + ".bad"), bytes);
    ASSERT_EQ(click("MainMenu", "Play"), CGameFlow::NewGameQuestion);
    EXPECT_EQ(text("StartNewGame", "text"), L"Kept case: how?");
    ASSERT_EQ(click("StartNewGame", "Carefree"), CGameFlow::InGame);
    EXPECT_EQ(flow->GetGame().GetStartKind(), CSpyMain::StartContinue);
    EXPECT_EQ(flow->GetGame().GetInvestigationName(), "Harbour");
    stop();
  }
  for (const std::string& f : {profiles, profiles + ".bad", save}) std::filesystem::remove(f);
}

TEST_F(GameFlowTest, CreditsFromTheMenuEndOnAClick) {
  start();
  firstStart();
  ASSERT_EQ(click("MainMenu", "Credits"), CGameFlow::Credits);
  ASSERT_NE(flow->GetCredits(), nullptr);
  EXPECT_TRUE(visible("MainMenu"));
  EXPECT_FALSE(visible("MainMenu", "Play"));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(frame(), CGameFlow::Credits);
  frame(true);
  EXPECT_EQ(frame(), CGameFlow::MainMenu);
  EXPECT_EQ(flow->GetCredits(), nullptr);
  EXPECT_TRUE(visible("MainMenu", "Play"));
}

// The menu's arrow and the play's magnifier, as the demo's scripts give them: every widget shows the
// cursor "default" unless it names another; the play's window names "play". The GUI is not stepped
// through the credits, and a player who only clicks does not move the mouse: the credits after a game
// and the windows after them show the menu's arrow at once, not the play's magnifier.
TEST_F(GameFlowTest, TheMenuShowsItsArrowAgainAfterTheCredits) {
  start("", "Lighthouse\n");
  const std::string script = home->path() + "GameData/Language/English/GUI/index.agui";
  std::string text = testing_support::readFile(script);
  const std::string play = "window SpyGameInterface\n{\n  Visible 0\n";
  ASSERT_NE(text.find(play), std::string::npos);
  text.replace(text.find(play), play.size(), play + "  AreaRect 0 0 1024 768\n  Cursor play\n");
  testing_support::writeFile(script, "cursor default\n{\n  Image gui_cursor\n  NumFrames 4\n  FrameSize 32 32\n}\n"
                                     "cursor play\n{\n  Image lens_cursor\n  NumFrames 8\n  FrameSize 32 32\n}\n" +
                                         text);
  firstStart();
  GUI::Server* server = GUI::Server::getSingleton();
  const GUI::MouseCursor* arrow = server->GetMouseCursor("default");
  const GUI::MouseCursor* magnifier = server->GetMouseCursor("play");
  ASSERT_NE(arrow, nullptr);
  ASSERT_NE(magnifier, nullptr);
  // The cursor the player sees: the GUI's active one, its pictures on the input server.
  const auto shows = [&](const GUI::MouseCursor* cursor) {
    return server->GetActiveCursor() == cursor && game->inputServer()->cursorSource() == &cursor->GetAnim();
  };
  game->inputServer()->setMousePos(300, 300);
  frame();
  ASSERT_TRUE(shows(arrow));
  ASSERT_EQ(click("MainMenu", "Play"), CGameFlow::NewGameQuestion);
  ASSERT_EQ(click("StartNewGame", "Carefree"), CGameFlow::InGame);
  for (int i = 0; i < 50; ++i) frame();  // the case loads and its play's window shows
  game->inputServer()->setMousePos(500, 300);
  frame();
  ASSERT_TRUE(shows(magnifier));

  flow->GetGame().GoToNextInvestigation();  // the last investigation won, the mouse still
  ASSERT_EQ(frame(), CGameFlow::Credits);
  EXPECT_TRUE(shows(arrow));
  frame(true);
  ASSERT_EQ(frame(), CGameFlow::NewGameQuestion);
  EXPECT_TRUE(shows(arrow));
  ASSERT_EQ(click("StartNewGame", "No"), CGameFlow::MainMenu);
  EXPECT_TRUE(shows(arrow));
}

// Without the "credits_shadow" picture the credits darken the menu with a half-transparent black.
TEST_F(GameFlowTest, CreditsShadowWithoutItsPicture) {
  start();
  firstStart();
  aGraphServer* graph = game->graphServer();
  graph->setClearColor(0xFFFFFFFF);
  auto pixel = [&] {
    std::vector<uint32_t> px;
    EXPECT_EQ(graph->device()->readPixels({600, 700, 1, 1}, px), plat::D3D_OK);
    return px.empty() ? 0u : px[0] & 0xFFFFFF;
  };
  frame();
  EXPECT_EQ(pixel(), 0xFFFFFFu);
  game->resManager()->GetImageManager()->Unload(CGameFlow::CreditsShadow, "");
  ASSERT_EQ(click("MainMenu", "Credits"), CGameFlow::Credits);
  const uint32_t shaded = pixel();
  for (int shift : {0, 8, 16}) EXPECT_NEAR(int((shaded >> shift) & 0xFF), 0x7F, 1) << std::hex << shaded;
}

TEST_F(GameFlowTest, TheMenuWindowsReturnToTheMenu) {
  start();
  firstStart();
  EXPECT_EQ(click("MainMenu", "Options"), CGameFlow::Options);
  EXPECT_EQ(frame(), CGameFlow::Options);
  EXPECT_TRUE(visible("OptionsMenu"));
  EXPECT_FALSE(visible("OptionsMenu", "carefree_mode"));
  EXPECT_EQ(click("OptionsMenu", "btn_cancel"), CGameFlow::MainMenu);
  EXPECT_FALSE(visible("OptionsMenu"));

  EXPECT_EQ(click("MainMenu", "Help"), CGameFlow::Help);
  EXPECT_EQ(frame(), CGameFlow::Help);
  EXPECT_TRUE(visible("HelpMenu"));
  EXPECT_EQ(click("HelpMenu", "Close"), CGameFlow::MainMenu);

  EXPECT_EQ(click("MainMenu", "ChangeProfile"), CGameFlow::ProfilesWindow);
  EXPECT_EQ(game->profiles().GetMode(), ProfilesManager::ListOpen);
  EXPECT_EQ(click("FadeProfileList", "close"), CGameFlow::MainMenu);

  EXPECT_EQ(click("MainMenu", "RecordsTable"), CGameFlow::RecordsWindow);
  EXPECT_EQ(click("RecordsTableList", "close"), CGameFlow::MainMenu);

  // More games: no "MoreGames.ini", no button and no effect.
  EXPECT_FALSE(flow->HasMoreGames());
  EXPECT_FALSE(visible("MainMenu", "MoreGames"));
}

TEST_F(GameFlowTest, ExitAsksThenEndsTheProgram) {
  start();
  firstStart();
  EXPECT_EQ(click("MainMenu", "Exit"), CGameFlow::ExitQuestion);
  EXPECT_EQ(text("MainMenuYesNo", "text"), L"Leave?");
  EXPECT_EQ(click("MainMenuYesNo", "No"), CGameFlow::MainMenu);
  EXPECT_FALSE(visible("MainMenuYesNo"));
  EXPECT_EQ(click("MainMenu", "Exit"), CGameFlow::ExitQuestion);
  EXPECT_EQ(click("MainMenuYesNo", "Yes"), CGameFlow::QuitState);
  EXPECT_EQ(game->frameMove(), int(plat::E_ABORT));
}

// Damaged and missing files through the real start, the menu and Play, as a player meets them: the
// player's case is never deleted nor overwritten (it is kept, or moved aside as "<file>.bad"), and what
// happened is told in the warning window, which holds the menu until its "Ok".
TEST_F(GameFlowTest, DamagedAndMissingFilesKeepTheCaseAndTellThePlayer) {
  enum Damage { Cut, Scramble, Remove };
  enum File { Profiles, Save, List };
  struct Case {
    const char* what;
    File file;
    Damage damage;
    bool promptAgain;             // the profiles were lost: the name prompt comes again, and Tess is typed
    const wchar_t* startNotice;   // what the warning window says as the game starts; nullptr: nothing
    int32_t afterPlay;            // the flow's state after Play
    const wchar_t* notice;        // what the warning window says after Play; nullptr: it stays hidden
    const char* mode;             // Play asks how to play Tess's kept case: the button clicked
  };
  const Case cases[] = {
      {"profiles cut in half", Profiles, Cut, true, L"Players damaged.", CGameFlow::NewGameQuestion, nullptr, "Timed"},
      {"profiles of random bytes", Profiles, Scramble, true, L"Players damaged.", CGameFlow::NewGameQuestion, nullptr,
       "Carefree"},
      {"profiles deleted, the saves left", Profiles, Remove, true, nullptr, CGameFlow::NewGameQuestion, nullptr,
       "Carefree"},
      {"the save cut in half", Save, Cut, false, nullptr, CGameFlow::MainMenu, L"Save damaged.", nullptr},
      {"the save of random bytes", Save, Scramble, false, nullptr, CGameFlow::MainMenu, L"Save damaged.", nullptr},
      {"no investigations list", List, Remove, false, nullptr, CGameFlow::MainMenu, L"No case to play.", nullptr},
  };
  start();
  const std::string profiles = disk(ProfilesManager::GetFileName());
  const std::string save = disk(Profile("Tess").GetSaveFileName());
  stop();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    stop();  // the last case's session writes its profiles as it ends
    for (const std::string& f : {profiles, profiles + ".bad", save, save + ".bad"}) std::filesystem::remove(f);
    // The first session: Tess and her case in the Harbour, played Carefree.
    start("", "Lighthouse\nHarbour\n");
    firstStartAs(L"Tess");
    Profile::Current().carefree = true;
    testing_support::writeGameSave(Profile::Current().GetSaveFileName(), "Harbour", false);
    stop();
    const std::string target = c.file == Profiles ? profiles : save;
    std::string bytes = testing_support::readFile(target);
    if (c.damage == Cut) bytes.resize(bytes.size() / 2);
    if (c.damage == Scramble)
      for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char((i * 151 + 7) & 0xFF);
    if (c.damage != Remove) testing_support::writeFile(target, bytes);
    if (c.damage == Remove && c.file == Profiles) std::filesystem::remove(profiles);

    start("", "Lighthouse\nHarbour\n");
    if (c.file == List) std::filesystem::remove(home->path() + "GameData/_Investigations/_investigations.list");
    testing_support::LogCapture log;
    if (c.promptAgain) {
      firstStartAs(L"Tess");
      EXPECT_EQ(std::filesystem::exists(profiles + ".bad"), c.damage != Remove);
      EXPECT_TRUE(log.hasLine("Save file " + Profile::Current().GetSaveFileName() +
                              " kept: its profile was lost with the missing or damaged profiles"))
          << log.text();
    } else {
      ASSERT_EQ(loadToMenu(), CGameFlow::MainMenu);
    }
    // A damaged profiles file is told as the game starts, over its first screen, already put aside.
    EXPECT_EQ(visible("WarningMessage"), c.startNotice != nullptr);
    if (c.startNotice) {
      EXPECT_EQ(text("WarningMessage", "text"), c.startNotice);
      EXPECT_EQ(click("WarningMessage", "Ok"), CGameFlow::MainMenu);
      EXPECT_FALSE(visible("WarningMessage"));
    }
    EXPECT_EQ(click("MainMenu", "Play"), c.afterPlay);
    if (c.mode) {
      // The mode was lost with the profile: Play asks for it, again after a No, and the case goes on in
      // the mode chosen.
      EXPECT_EQ(text("StartNewGame", "text"), L"Kept case: how?");
      EXPECT_EQ(click("StartNewGame", "No"), CGameFlow::MainMenu);
      EXPECT_EQ(click("MainMenu", "Play"), CGameFlow::NewGameQuestion);
      EXPECT_EQ(text("StartNewGame", "text"), L"Kept case: how?");
      EXPECT_EQ(click("StartNewGame", c.mode), CGameFlow::InGame);
      EXPECT_EQ(Profile::Current().carefree, std::string(c.mode) == "Carefree");
      EXPECT_FALSE(Profile::Current().modeLost);
      EXPECT_EQ(flow->GetGame().GetStartKind(), CSpyMain::StartContinue);
      EXPECT_EQ(flow->GetGame().GetInvestigationName(), "Harbour");
      continue;
    }
    for (int i = 0; i < 10; ++i) ASSERT_EQ(frame(), CGameFlow::MainMenu);  // no black screen: the menu
    ASSERT_NE(c.notice, nullptr);
    EXPECT_TRUE(visible("WarningMessage"));
    EXPECT_EQ(text("WarningMessage", "text"), c.notice);
    // The menu under it takes no click.
    EXPECT_FALSE(widget("MainMenu", "")->IsEnabled());
    EXPECT_EQ(click("MainMenu", "Play"), CGameFlow::MainMenu);
    EXPECT_FALSE(visible("StartNewGame"));
    EXPECT_EQ(click("WarningMessage", "Ok"), CGameFlow::MainMenu);
    EXPECT_FALSE(visible("WarningMessage"));
    EXPECT_TRUE(widget("MainMenu", "")->IsEnabled());
    if (c.file == Save) {
      EXPECT_FALSE(std::filesystem::exists(save));
      EXPECT_EQ(testing_support::readFile(save + ".bad"), bytes);
      EXPECT_TRUE(log.hasLine("Damaged save moved aside as " + Profile::Current().GetSaveFileName() + ".bad"))
          << log.text();
      // Told once; now Play offers a new case.
      EXPECT_EQ(click("MainMenu", "Play"), CGameFlow::NewGameQuestion);
      EXPECT_EQ(click("StartNewGame", "No"), CGameFlow::MainMenu);
    } else {
      // Play says it again, and the save stays for the day the list is back.
      EXPECT_EQ(click("MainMenu", "Play"), CGameFlow::MainMenu);
      EXPECT_TRUE(visible("WarningMessage"));
      EXPECT_TRUE(std::filesystem::exists(save));
      EXPECT_EQ(click("WarningMessage", "Ok"), CGameFlow::MainMenu);
      EXPECT_FALSE(log.contains("GetFont")) << log.text();  // no play screen asking for its fonts
    }
  }
}

// A setting the player changes is written to the profiles file at once: Options applied and a switch of
// the display mode (Alt+Enter) each write it, so a file that cannot be written is told in the menu then,
// not only logged when the game closes.
TEST_F(GameFlowTest, ChangedSettingsAreWrittenAtOnceAndAFailureIsTold) {
  start();
  firstStart();
  const std::string profiles = disk(ProfilesManager::GetFileName());
  const std::string written = testing_support::readFile(profiles);
  ASSERT_EQ(click("MainMenu", "Options"), CGameFlow::Options);
  frame();
  ASSERT_TRUE(Profile::Current().showTips);
  click("OptionsMenu", "show_tips");
  ASSERT_EQ(click("OptionsMenu", "btn_apply"), CGameFlow::MainMenu);
  EXPECT_FALSE(Profile::Current().showTips);
  EXPECT_NE(testing_support::readFile(profiles), written);
  EXPECT_FALSE(visible("WarningMessage"));

  const std::string blocked = blockWrites(profiles);
  const std::string kept = testing_support::readFile(profiles);
  ASSERT_EQ(click("MainMenu", "Options"), CGameFlow::Options);
  frame();
  ASSERT_EQ(click("OptionsMenu", "btn_apply"), CGameFlow::MainMenu);
  frame();
  EXPECT_TRUE(visible("WarningMessage"));
  EXPECT_EQ(text("WarningMessage", "text"), L"Players not saved.");
  EXPECT_EQ(click("WarningMessage", "Ok"), CGameFlow::MainMenu);
  EXPECT_FALSE(visible("WarningMessage"));

  game->onDisplayModeChanged();
  frame();
  EXPECT_TRUE(visible("WarningMessage"));
  EXPECT_EQ(text("WarningMessage", "text"), L"Players not saved.");
  EXPECT_EQ(click("WarningMessage", "Ok"), CGameFlow::MainMenu);
  EXPECT_EQ(testing_support::readFile(profiles), kept);
  stop();
  std::filesystem::remove(blocked);
}

// A user folder that takes no writes: the profiles, the best times and the case on closing the window
// each fail to be written; the previous files stay, and the player is told each in the warning window.
// The close whose save failed is held once, the case open in the in-game menu, which says so; the next
// close ends the program.
TEST_F(GameFlowTest, FilesThatCannotBeWrittenAreToldAndTheOldOnesKept) {
  start();
  const std::string profiles = disk(ProfilesManager::GetFileName());
  const std::string records = disk(RecordsTableManager::GetFileName());
  stop();
  std::filesystem::remove(profiles);
  const std::string blockedProfiles = blockWrites(profiles);
  const std::string blockedRecords = blockWrites(records);
  start();
  testing_support::LogCapture log;
  firstStart();
  EXPECT_TRUE(visible("WarningMessage"));
  EXPECT_EQ(text("WarningMessage", "text"), L"Players not saved.");
  EXPECT_TRUE(log.contains("file_writeFull. Creating \"" + profiles + "\" failed: ")) << log.text();
  EXPECT_EQ(click("WarningMessage", "Ok"), CGameFlow::MainMenu);
  EXPECT_FALSE(visible("WarningMessage"));

  ASSERT_EQ(click("MainMenu", "RecordsTable"), CGameFlow::RecordsWindow);
  EXPECT_EQ(text("WarningMessage", "text"), L"Best times not saved.");
  EXPECT_EQ(click("WarningMessage", "Ok"), CGameFlow::RecordsWindow);
  ASSERT_EQ(click("RecordsTableList", "close"), CGameFlow::MainMenu);
  std::filesystem::remove(blockedRecords);

  Profile::Current().DeleteSaveFile();
  ASSERT_NO_FATAL_FAILURE(playNewTimedCase());
  CSpyMain& spy = flow->GetGame();
  const std::string save = disk(Profile::Current().GetSaveFileName());
  ASSERT_TRUE(spy.SaveGame());  // an earlier save of the case
  const std::string previous = testing_support::readFile(save);
  const std::string blockedSave = blockWrites(save);
  EXPECT_EQ(game->windowProc(game->window(), plat::WM_CLOSE, 0, 0), 0);
  // The case stays open: the in-game menu says why.
  EXPECT_EQ(frame(), CGameFlow::InGame);
  EXPECT_EQ(spy.GetMode(), ModeInGameMenu);
  EXPECT_TRUE(visible("WarningMessage"));
  EXPECT_EQ(text("WarningMessage", "text"), L"Save failed.");
  EXPECT_EQ(testing_support::readFile(save), previous);
  EXPECT_EQ(click("WarningMessage", "Ok"), CGameFlow::InGame);
  EXPECT_FALSE(visible("WarningMessage"));
  EXPECT_EQ(spy.GetMode(), ModeInGameMenu);

  plat::postMessage(game->window(), plat::WM_CLOSE, 0, 0);
  EXPECT_EQ(game->run(), 0);
  stop();
  for (const std::string& blocked : {blockedProfiles, blockedSave}) std::filesystem::remove(blocked);
}

}  // namespace

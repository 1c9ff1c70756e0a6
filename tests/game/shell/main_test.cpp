#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/shell/GameFlow.h"
#include "game/shell/Main.h"
#include "game/shell/shell_home.h"
#include "ox2k/gfx/a_graphServer.h"
#include "platform/clock.h"
#include "platform/instance.h"
#include "platform/result_codes.h"
#include "ox2k/util/a_random.h"
#include "support/test_support.h"

namespace {

// The test program's folder holds no game data: start-up stops after the graph server and the input
// server, at the missing language text, which is as far as drawing needs.
TEST(GameMain, RenderRetriesWhileTheDeviceIsLost) {
  cMain game;
  ASSERT_EQ(game.init("ShellRender", nullptr, "", "TestCo"), 1);
  aGraphServer* graph = game.graphServer();
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->screenWidth(), 1024);
  EXPECT_EQ(graph->screenHeight(), 768);
  EXPECT_FALSE(graph->showFps());
  EXPECT_EQ(graph->fpsX(), 10);
  EXPECT_EQ(graph->fpsY(), 10);

  plat::useManualClock(true);
  uint64_t before = plat::sleptMs();
  EXPECT_EQ(game.render(), 0);
  EXPECT_EQ(plat::sleptMs() - before, 0u);
  EXPECT_FALSE(graph->isSceneStarted());

  // Lost: 32 refused scene starts, 100 ms apart, and no frame.
  graph->device()->simulateState(plat::DeviceState::Lost);
  before = plat::sleptMs();
  EXPECT_EQ(game.render(), 1);
  EXPECT_EQ(plat::sleptMs() - before, 3200u);

  // Ready for reset: the first start resets the device, the second draws.
  graph->device()->simulateState(plat::DeviceState::NotReset);
  before = plat::sleptMs();
  EXPECT_EQ(game.render(), 0);
  EXPECT_EQ(plat::sleptMs() - before, 100u);
  plat::useManualClock(false);
  game.shutdown();
}

}  // namespace

namespace {

using shell_test::TestHome;

// The game's own files in the per-process user folders of the tests.
std::string userFile(cMain& game, const std::string& name) {
  return game.fileServer().manglePath("userappdata:Brindlewick/Quenmoor/" + name);
}

TEST(GameMain, AStallAdvancesTheGameByFortyMillisecondsOnly) {
  TestHome home("[Other]\nSplashScrEnabled=0\n[Sound]\nMusic=0\nAmbient=0\n");
  cMain game;
  game.setHome(home.path());
  ASSERT_EQ(game.init("ShellStall", nullptr, "", "TestCo"), 0);
  ASSERT_NE(game.gameFlow(), nullptr);
  plat::useManualClock(true);
  game.frameMove();
  plat::advanceManualClock(3'000'000'000ull);
  EXPECT_EQ(game.frameMove(), 0);
  EXPECT_FLOAT_EQ(game.lastStep(), 0.04f);
  plat::advanceManualClock(10'000'000ull);
  game.frameMove();
  EXPECT_NEAR(game.lastStep(), 0.01f, 1e-4f);
  plat::useManualClock(false);
  game.shutdown();
}

// The program entry's exit codes; shutdown runs in every case and writes the profiles it read.
TEST(GameMain, EntryExitCodes) {
  enum Running { NoneRunning, RunningHere, RunningOnTheSameSaves };
  struct Case {
    const char* what;
    const char* gameIni;
    bool texts;
    Running running;
    int exitCode;
    const char* logLine;
    bool profilesWritten;
  };
  const Case cases[] = {
      {"a second instance", "", true, RunningHere, 1, nullptr, false},
      {"one running in another session on the same saves", "", true, RunningOnTheSameSaves, 1, nullptr, false},
      {"no language texts", "", false, NoneRunning, 1, "Error: language \"English\" not found.", true},
      {"an engine error", "[Graphics]\nScrWidth=0\nScrHeight=0\n", true, NoneRunning, 2,
       "aGraphServer. Error create device object (D3DERR_INVALIDCALL)", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestHome home(c.gameIni, c.texts);
    cMain game;
    game.setHome(home.path());
    std::filesystem::create_directories(userFile(game, ""));
    std::filesystem::remove(userFile(game, "profiles.dat"));
    std::filesystem::remove(userFile(game, "ox2k.log"));
    std::unique_ptr<plat::InstanceLock> running;
    if (c.running == RunningHere) running = plat::InstanceLock::acquire("Quenmoor");
    if (c.running == RunningOnTheSameSaves) running = plat::InstanceLock::acquireIn(userFile(game, ""), "Quenmoor");
    EXPECT_EQ(c.running != NoneRunning, running != nullptr);
    // The running one's message pump, which takes the second start's raise request.
    std::atomic<bool> asked{false}, ended{false};
    std::thread pump;
    if (c.running == RunningHere)
      pump = std::thread([&] {
        for (; !ended; plat::sleepMs(1))
          if (running->pollRaiseRequest()) asked = true;
      });
    EXPECT_EQ(GameEntry(game, nullptr, ""), c.exitCode);
    ended = true;
    if (pump.joinable()) pump.join();
    EXPECT_EQ(asked, c.running == RunningHere);
    // A refused start leaves no log behind.
    EXPECT_EQ(std::filesystem::exists(userFile(game, "ox2k.log")), c.running == NoneRunning);
    EXPECT_EQ(game.graphServer(), nullptr);
    EXPECT_EQ(game.gameFlow(), nullptr);
    EXPECT_EQ(std::filesystem::exists(userFile(game, "profiles.dat")), c.profilesWritten);
    if (c.logLine) {
      const std::string log = testing_support::readFile(userFile(game, "ox2k.log"));
      EXPECT_NE(log.find(c.logLine), std::string::npos) << log;
      EXPECT_NE(log.find("ox2k Engine stopped"), std::string::npos);
    }
  }
}

// The game of a home whose GUI scripts are damaged, run through the program entry. The error box is
// recorded; the loop ends by itself once the game has loaded and run a few frames past it, so that a
// game that does not stop cannot hold the test.
class DamagedGuiMain : public cMain {
 public:
  std::vector<std::string> boxes;
  bool loaded = false;

  void messageBox(const std::string& text, bool) override { boxes.push_back(text); }
  int frameMove() override {
    const int result = cMain::frameMove();
    const int32_t state = gameFlow() ? gameFlow()->GetState() : 0;
    if (state >= CGameFlow::AfterLoad) loaded = true;
    if (result == 0 && loaded && ++m_framesLoaded >= 20) return int(plat::E_ABORT);
    return result;
  }

 private:
  int m_framesLoaded = 0;
};

// A GUI script that cannot be read names its file and where it fails; a window the game needs that the
// scripts did not make stops the game with the error box and exit code 2, the log naming the window and
// the file. Whole scripts run on.
TEST(GameMain, DamagedGuiScriptsStopTheGameNamingTheWindowAndTheFile) {
  namespace fs = std::filesystem;
  const std::string demoGui = testing_support::demoDataDir() + "GameData/Language/English/GUI/";
  const std::string index = testing_support::readFile(demoGui + "index.agui");
  const std::string inGame = testing_support::readFile(demoGui + "InGame.agui");
  std::string noise(4096, '\0');
  a_srand(7);
  for (char& c : noise) c = char(a_rand() & 0xFF);
  // The script with its line (1-based, blank lines counted) made a line of control characters.
  const auto controlCharsAt = [](const std::string& text, int line) {
    size_t start = 0;
    for (int i = 1; i < line; ++i) start = text.find('\n', start) + 1;
    const size_t end = text.find('\n', start);
    return text.substr(0, start) + "\x01\x02\x03" + text.substr(end);
  };
  struct Case {
    const char* what;
    std::string index, inGame;
    int exitCode;
    const char* damaged;  // the file the log names as damaged
    const char* window;   // the first window the log names as missing
    int line;             // where the file is damaged, as an editor counts its lines; 0: not checked
  };
  // Blank lines stand before both damaged lines: the error names the file's own line.
  ASSERT_NE(index.find("\n\n"), std::string::npos);
  ASSERT_LT(index.find("\n\n"), index.find("menu_options"));
  const Case cases[] = {
      {"whole scripts", index, inGame, 0, nullptr, nullptr, 0},
      {"index.agui of random bytes", noise, inGame, 2, "index.agui", "MainMenu", 0},
      {"index.agui cut in half", index.substr(0, index.size() / 2), inGame, 2, "index.agui", "RecordsTableList", 0},
      {"InGame.agui cut in half", index, inGame.substr(0, inGame.size() / 2), 2, "InGame.agui", "PickItem", 0},
      {"index.agui with control characters at line 100", controlCharsAt(index, 100), inGame, 2, "index.agui",
       "MainMenu", 100},
      {"InGame.agui with control characters at line 801", index, controlCharsAt(inGame, 801), 2, "InGame.agui",
       "LocFinish", 801},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestHome home("[Other]\nSplashScrEnabled=0\n[Sound]\nMusic=0\nAmbient=0\n");
    const std::string gui = home.path() + "GameData/Language/English/GUI/";
    fs::remove(gui + "index.agui");
    fs::remove(gui + "InGame.agui");
    testing_support::writeFile(gui + "index.agui", c.index);
    testing_support::writeFile(gui + "InGame.agui", c.inGame);
    DamagedGuiMain game;
    game.setHome(home.path());
    EXPECT_EQ(GameEntry(game, nullptr, ""), c.exitCode);
    EXPECT_TRUE(game.loaded);
    const std::string log = testing_support::readFile(userFile(game, "ox2k.log"));
    if (!c.damaged) {
      EXPECT_TRUE(game.boxes.empty());
      EXPECT_EQ(log.find("Error in script"), std::string::npos) << log;
      EXPECT_EQ(log.find("is missing from the GUI scripts"), std::string::npos) << log;
      continue;
    }
    const std::string scriptError = std::string("Error in script \"gui:") + c.damaged + "\", line ";
    EXPECT_NE(log.find(scriptError), std::string::npos) << log;
    const std::string missing = std::string("Error: window '") + c.window + "' of ";
    EXPECT_NE(log.find(missing), std::string::npos) << log;
    const std::string damaged = std::string("damaged: 'gui:") + c.damaged + "' at line ";
    EXPECT_NE(log.find(damaged), std::string::npos) << log;
    ASSERT_EQ(game.boxes.size(), 1u);
    EXPECT_NE(game.boxes[0].find("Could not load required media."), std::string::npos) << game.boxes[0];
    EXPECT_NE(game.boxes[0].find(std::string("gui:") + c.damaged), std::string::npos) << game.boxes[0];
    if (c.line == 0) continue;
    const std::string line = std::to_string(c.line);
    EXPECT_NE(log.find(scriptError + line + ": not text, the rest of the file is skipped"), std::string::npos) << log;
    EXPECT_NE(log.find(damaged + line + " (not text"), std::string::npos) << log;
    EXPECT_NE(game.boxes[0].find(damaged + line + " (not text"), std::string::npos) << game.boxes[0];
  }
}

}  // namespace

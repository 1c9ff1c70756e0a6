#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <filesystem>
#include <functional>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "ox2k/core/a_application.h"
#include "ox2k/core/a_inputServer.h"
#include "ox2k/core/a_log.h"
#include "ox2k/core/a_timer.h"
#include "ox2k/gfx/a_graphServer.h"
#include "platform/clock.h"
#include "platform/display_loss_xlib.h"
#include "platform/display_modes.h"
#include "platform/folders.h"
#include "platform/instance.h"
#include "platform/keyboard.h"
#include "platform/pixel_formats.h"
#include "support/test_support.h"
#include "support/zip_writer.h"

using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

std::string logPath(const std::string& title) {
  return plat::specialFolder(plat::Folder::AppData) + "/TestCo/" + title + "/ox2k.log";
}

// An application whose frame results come from a script; -1 ends the run.
class ScriptedApp : public aApplication {
 public:
  std::vector<int> moves;
  std::vector<int> renders;
  int moveCalls = 0, renderCalls = 0, modeChanges = 0;
  std::vector<std::string> boxes;

  int frameMove() override {
    const int r = moveCalls < int(moves.size()) ? moves[moveCalls] : -1;
    ++moveCalls;
    return r;
  }
  int render() override {
    const int r = renderCalls < int(renders.size()) ? renders[renderCalls] : 0;
    ++renderCalls;
    return r;
  }
  void onDisplayModeChanged() override { ++modeChanges; }
  void messageBox(const std::string& text, bool error) override { boxes.push_back(text); }
};

void pushKey(SDL_Scancode sc, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = sc;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&e);
}

// Takes every pending message and dispatches it, as the loop does between frames.
void drainMessages() {
  plat::Message m;
  while (plat::peekMessage(m))
    if (m.message != plat::WM_QUIT) plat::dispatchMessage(m);
}

}  // namespace

TEST(Timer, MillisecondModeReadsElapsedTime) {
  plat::useManualClock(true);
  aTimer ms(aTimer::Milliseconds);
  aTimer counter(aTimer::PerformanceCounter);
  plat::advanceManualClock(1500ull * 1000000);
  EXPECT_DOUBLE_EQ(double(ms.getTime()), 1.5);
  EXPECT_EQ(ms.getTimeMs(), 1500u);
  EXPECT_EQ(counter.getTimeMs(), 1500u);
  ms.reset();
  EXPECT_EQ(ms.getTimeMs(), 0u);
  plat::useManualClock(false);
}

TEST(Pacing, TheLoopSleepsUnlessThePresentWaitsForTheRetrace) {
  struct Case { uint16_t refresh; bool windowed, vsync, onRetrace; uint32_t rate; };
  const Case cases[] = {
      {60, true, true, true, 60},      // windowed with VSync: the refresh rate
      {0, true, true, true, 100},      // a display that reports 0 counts as 100 Hz there
      {1001, true, true, true, 100},   // above 1000 too
      {75, false, true, true, 0},      // full screen on the retrace: the present paces
      {75, false, true, false, 75},    // full screen, no swap interval taken: the refresh rate
      {0, false, true, false, 60},     // ... 60 Hz where the display reports 0
      {0, true, true, false, 60},      // windowed, no swap interval taken
      {144, true, false, false, 144},  // VSync off
      {1001, false, false, false, 60},
  };
  for (const Case& c : cases)
    EXPECT_EQ(aApplication::pacingRate(c.refresh, c.windowed, c.vsync, c.onRetrace), c.rate)
        << c.refresh << " " << c.windowed << c.vsync << c.onRetrace;
}

TEST(Pacing, RefreshAndLoaderCaps) {
  struct Case { float dt; uint32_t rate; uint32_t ms; };
  const Case cases[] = {
      {0.005f, 60, 11},    // (1/60 - 0.005) s
      {0.0015f, 100, 8},   // (1/100 - 0.0015) s
      {0.0f, 60, 16},      // no time spent: a whole period
      {0.020f, 60, 0},     // a frame that ran late never sleeps
      {1.0f / 60.0f, 60, 0},
      {0.001f, 0, 0},      // no pacing
  };
  for (const Case& c : cases) EXPECT_EQ(aApplication::refreshCapSleepMs(c.dt, c.rate), c.ms) << c.dt << " " << c.rate;
  EXPECT_EQ(aApplication::loaderCapSleepMs(0.010f), 23u);
  EXPECT_EQ(aApplication::loaderCapSleepMs(0.040f), 0u);
}

TEST(Application, ErrorTexts) {
  EXPECT_STREQ(aApplication::errorText(0x8A760002), "Game error. Please reinstall.");
  EXPECT_STREQ(aApplication::errorText(0x8A76000B), "Could not load required media.");
  EXPECT_STREQ(aApplication::errorText(0x80070002), "Could not load required media.");
  EXPECT_STREQ(aApplication::errorText(0x8A760003), aApplication::errorText(0x8A760001));
  EXPECT_STREQ(aApplication::errorText(0x1234), "Unknown error. Please reinstall or contact user support.");
}

TEST(Application, StartUpWritesFoldersAndBanner) {
  ScriptedApp app;
  ASSERT_EQ(app.init("StartUp", nullptr, "prog", "TestCo"), 0);
  EXPECT_EQ(app.userDataFolder(), "userappdata:TestCo/StartUp/");
  EXPECT_EQ(app.savedGamesFolder(), "userprof:Saved Games/TestCo/StartUp/");
  EXPECT_EQ(app.screenshotFolder(), "userappdata:TestCo/StartUp/ScreenShots/");
  for (const auto& f : {app.userDataFolder(), app.sharedDataFolder(), app.savedGamesFolder()})
    EXPECT_TRUE(std::filesystem::is_directory(app.fileServer().manglePath(f))) << f;
  a_log("after start");
  app.shutdown();
  const std::string log = readFile(logPath("StartUp"));
  ASSERT_EQ(log.rfind("\n\n\n\n\n", 0), 0u);
  // The banner and the configuration block, line by line after the five raw newlines.
  std::vector<std::string> lines;
  std::istringstream in(log.substr(5));
  for (std::string l; std::getline(in, l);) {
    ASSERT_TRUE(std::regex_match(l, std::regex(R"(\d\d:\d\d:\d\d\.\d\d\d\t.*)"))) << l;
    lines.push_back(l.substr(13));
  }
  const std::string dashes(65, '-');
  const std::vector<std::string> expected = {
      "ox2k Engine v1.7 started", dashes, "Application: StartUp",
      R"(Launched on: \d\d\.\d\d\.\d{4}, \d\d:\d\d:\d\d)", "",
      "----------------- System configuration --------------------------", "    Operating System: .+",
      "       Computer Name: .*", "           User Name: .*", "", "         Memory Load: \\d+%",
      "Free Physical Memory: \\d+ of \\d+ KB", " Free Virtual Memory: \\d+ of \\d+ KB",
      "       Pagefile Used: \\d+ of \\d+ KB", "", "    Application Path: /.*/"};
  ASSERT_GT(lines.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_TRUE(std::regex_match(lines[i], std::regex(expected[i]))) << i << ": " << lines[i];
  size_t i = expected.size();
  for (; i < lines.size() && lines[i] != dashes; ++i)
    EXPECT_TRUE(std::regex_match(lines[i], std::regex("             Drive /.*: (fixed <.+>, .*, \\d+ of \\d+ MB free|removable|remote|cdrom|ramdisk)")))
        << lines[i];
  ASSERT_LT(i, lines.size());
  EXPECT_EQ(lines.at(i + 1), "after start");
  EXPECT_EQ(lines.at(i + 2), dashes);
  EXPECT_EQ(lines.at(i + 3), "ox2k Engine stopped");
  EXPECT_EQ(lines.at(i + 4), "");
  // Nothing is logged once the log is closed.
  a_log("after stop");
  EXPECT_EQ(readFile(logPath("StartUp")).find("after stop"), std::string::npos);
}

#if defined(SDL_VIDEO_DRIVER_X11)
// The display going away ends the process without its exit handlers, yet a video copied out of an
// archive and the private temporary folder go as at a normal end.
TEST(Application, ALostDisplayLeavesNoTemporaryFiles) {
  const auto loseTheDisplay = [] {
    plat::detail::resetWatch({});  // the server's loss met inside Xlib: the handler runs there
    ScriptedApp app;               // never destroyed: the process ends under it
    ASSERT_EQ(app.init("LostTemp", nullptr, "", "TestCo"), 0);
    const std::string data = std::string(std::getenv("OX2K_TEST_HOME")) + "/LostTemp/";
    testing_support::ZipWriter().addFile("intro.ogv", "video bytes").save(data + "Video.zip");
    app.fileServer().setAssign("gamedata", data);
    std::fprintf(stderr, "copy: %s\ntemp: %s\n", app.fileServer().getRealFile("gamedata:Video/intro.ogv", false).c_str(),
                 plat::tempFolder().c_str());
    plat::detail::onXIOError(nullptr);
  };
  std::string told;
  EXPECT_EXIT(loseTheDisplay(), testing::ExitedWithCode(aApplication::DisplayLostExitCode),
              testing::Truly([&told](const std::string& err) {
                told = err;
                return true;
              }));
  std::smatch m;
  ASSERT_TRUE(std::regex_search(told, m, std::regex("copy: (.+)\ntemp: (.+)\n"))) << told;
  const std::string copy = m[1], temp = m[2];
  EXPECT_EQ(copy.rfind(temp, 0), 0u) << copy;
  EXPECT_FALSE(std::filesystem::exists(copy));
  EXPECT_FALSE(std::filesystem::exists(temp));
}
#endif

TEST(Application, LogAbove50000BytesStartsAnew) {
  for (size_t size : {size_t(50000), size_t(50001)}) {
    const std::string path = logPath("LogSize");
    writeFile(path, std::string(size, 'o'));
    ScriptedApp app;
    ASSERT_EQ(app.init("LogSize", nullptr, "", "TestCo"), 0);
    app.shutdown();
    const std::string log = readFile(path);
    const bool kept = log.rfind(std::string(size, 'o'), 0) == 0;
    EXPECT_EQ(kept, size == 50000) << size;
    EXPECT_NE(log.find("ox2k Engine stopped"), std::string::npos);
  }
}

namespace {
// The exit code of start run in a second process of this program, -1 when it did not exit. A fresh
// process has no log open, so the second closes the one it inherits.
// meanwhile, when given, runs in this process while the second runs.
int exitCodeOf(const std::function<int()>& start, const std::function<void()>& meanwhile = nullptr) {
  const pid_t pid = fork();
  if (pid == 0) {
    ox2k::log::close();
    _exit(start());
  }
  int status = 0;
  if (meanwhile) {
    while (waitpid(pid, &status, WNOHANG) == 0) {
      meanwhile();
      plat::sleepMs(1);
    }
  } else {
    waitpid(pid, &status, 0);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Every file and folder under the user data folders, with the sizes of the files.
std::string dataTree() {
  std::ostringstream out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(plat::specialFolder(plat::Folder::AppData)))
    out << e.path().string() << ' ' << (e.is_regular_file() ? e.file_size() : 0) << '\n';
  return out.str();
}
}  // namespace

// A second start asks the running one to raise its window and stops. The running one answers from its
// message pump; when no answer comes and the title stays held, the second says so in an error box.
// Either way it ends with 1 and writes nothing.
TEST(Application, SecondInstanceAsksTheFirstAndStops) {
  enum First { Pumps, SocketGone, Stuck };
  struct Case {
    const char* what;
    First first;
  };
  const Case cases[] = {
      {"the first takes the request", Pumps},
      {"the first's socket is gone", SocketGone},
      {"the first takes no requests", Stuck},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedApp app;
    ASSERT_EQ(app.init("Single", nullptr, "", "TestCo"), 0);
    const std::string before = readFile(logPath("Single"));
    auto first = plat::InstanceLock::acquire("Single");
    EXPECT_EQ(first, nullptr);  // the running application holds the lock
    if (c.first == SocketGone) std::filesystem::remove(plat::InstanceLock::socketPath("Single"));

    // A second process of the same title: 1 with the box as expected, else what went wrong.
    const bool box = c.first != Pumps;
    EXPECT_EQ(exitCodeOf(
                  [box] {
                    ScriptedApp second;
                    const int r = second.init("Single", nullptr, "", "TestCo");
                    const bool told = second.boxes.size() == 1 &&
                                      second.boxes[0].find("does not answer") != std::string::npos &&
                                      second.boxes[0].find(program_invocation_short_name) != std::string::npos;
                    const int code = r != 1 ? 2 : box != told ? 3 : second.run() != 1 ? 4 : 1;
                    second.shutdown();
                    return code;
                  },
                  c.first == Pumps ? std::function<void()>(drainMessages) : nullptr),
              1);
    // The second process wrote nothing to the log.
    EXPECT_EQ(readFile(logPath("Single")), before);
    app.shutdown();
    // Once the first has stopped, the title is free again.
    EXPECT_NE(plat::InstanceLock::acquire("Single"), nullptr);
  }
}

// A second start that gets no answer because the first is just ending (its socket closes with the
// request untaken) takes the title once the first has let go, and starts.
TEST(Application, SecondStartOfAnEndingFirstStarts) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t first = fork();
  if (first == 0) {
    // Holds the title; ends as soon as a request comes, without taking it.
    close(ready[0]);
    auto lock = plat::InstanceLock::acquire("Ending");
    pollfd p{-1, POLLIN, 0};
    if (lock) {
      const std::string path = plat::InstanceLock::socketPath("Ending");
      sockaddr_un addr{};
      addr.sun_family = AF_UNIX;
      std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
      ::unlink(path.c_str());
      p.fd = socket(AF_UNIX, SOCK_STREAM, 0);
      if (bind(p.fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(p.fd, 4) != 0) p.fd = -1;
    }
    const char c = p.fd >= 0 ? 'y' : 'n';
    if (write(ready[1], &c, 1) != 1 || c != 'y') _exit(2);
    poll(&p, 1, 30000);
    _exit(0);
  }
  close(ready[1]);
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  close(ready[0]);
  ASSERT_EQ(c, 'y');
  ScriptedApp app;
  EXPECT_EQ(app.init("Ending", nullptr, "", "TestCo"), 0);
  EXPECT_TRUE(app.boxes.empty());
  int status = 0;
  waitpid(first, &status, 0);
  app.shutdown();
}

TEST(Application, SecondStartOfAnotherSessionOnTheSameSavesIsRefused) {
  ScriptedApp app;
  ASSERT_EQ(app.init("Shared", nullptr, "", "TestCo"), 0);
  const std::string folder = app.fileServer().manglePath(app.userDataFolder());
  const std::string before = dataTree();
  ASSERT_NE(before.find(logPath("Shared")), std::string::npos);

  // Another login or remote session: a runtime folder of its own, the same home and saves.
  TempDir runtime;
  EXPECT_EQ(exitCodeOf([&runtime] {
              setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
              ScriptedApp second;
              const int r = second.init("Shared", nullptr, "", "TestCo");
              const bool told =
                  second.boxes.size() == 1 && second.boxes[0].find("another session") != std::string::npos;
              const int code = r != 1 ? 2 : !told ? 3 : second.run() != 1 ? 4 : 1;
              second.shutdown();
              return code;
            }),
            1);
  // The refused start wrote nothing: no log line, no file or folder made.
  EXPECT_EQ(dataTree(), before);

  // Once the first has stopped, the folder is free again.
  EXPECT_EQ(plat::InstanceLock::acquireIn(folder, "Shared"), nullptr);
  app.shutdown();
  EXPECT_NE(plat::InstanceLock::acquireIn(folder, "Shared"), nullptr);
}

TEST(Application, RunWithoutGraphServerFails) {
  testing_support::LogCapture log;
  ScriptedApp app;
  EXPECT_EQ(app.run(), 1);
  EXPECT_TRUE(log.hasLine("aApplication: Error, aGraphServer object not created!"));
}

class LoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A display that has a full-screen mode of the game's size.
    plat::FakeDisplay display;
    display.desktop = {1024, 768, 60, uint32_t(plat::D3DFMT_X8R8G8B8)};
    display.modes = {display.desktop, {320, 240, 60, uint32_t(plat::D3DFMT_X8R8G8B8)}};
    display.workArea = {0, 0, 1024, 768};
    plat::setFakeDisplay(&display);
    ASSERT_EQ(app.init("Loop", nullptr, "", "TestCo"), 0);
    graph = new aGraphServer(320, 240, false, true, nullptr, 0, false, false);
    input = new aInputServer();
    drainMessages();
  }
  void TearDown() override {
    delete input;
    delete graph;
    app.shutdown();
    plat::setFakeDisplay(nullptr);
  }
  ScriptedApp app;
  aGraphServer* graph = nullptr;
  aInputServer* input = nullptr;
};

TEST_F(LoopTest, FrameResultProtocol) {
  // 0: rendered; 1: render skipped; paused frames keep the last result; negative closes the window.
  app.moves = {0, 1, 0, -5};
  app.runFrame();
  EXPECT_EQ(app.moveCalls, 1);
  EXPECT_EQ(app.renderCalls, 1);
  app.runFrame();
  EXPECT_EQ(app.moveCalls, 2);
  EXPECT_EQ(app.renderCalls, 1);
  app.setPause(true);
  app.runFrame();  // paused after a result of 1: neither frame-move nor render
  EXPECT_EQ(app.moveCalls, 2);
  EXPECT_EQ(app.renderCalls, 1);
  app.setPause(false);
  app.runFrame();  // result 0 again
  app.setPause(true);
  app.runFrame();  // paused after 0: render only
  EXPECT_EQ(app.moveCalls, 3);
  EXPECT_EQ(app.renderCalls, 3);
  app.setPause(false);
  EXPECT_EQ(app.run(), 0);  // the -5 closes the window and ends the loop
  EXPECT_EQ(app.moveCalls, 4);
}

TEST_F(LoopTest, FullScreenWithoutARetracePresentSleepsToTheRefreshRate) {
  // The display reports 60 Hz and this graph server has VSync off: its present never waits.
  testing_support::LogCapture log;
  graph->setFullscreen(true);
  plat::useManualClock(true);
  app.moves = {0, 0, 0, 0};
  app.runFrame();  // starts the frame timer on the manual clock
  const uint64_t start = plat::sleptMs();
  app.runFrame();  // no time has passed: one refresh period of sleep
  EXPECT_EQ(plat::sleptMs() - start, 16u);
  plat::advanceManualClock(20ull * 1000000);
  const uint64_t late = plat::sleptMs();
  app.runFrame();  // a frame that ran late does not sleep
  EXPECT_EQ(plat::sleptMs(), late);
  plat::useManualClock(false);
  EXPECT_EQ(log.countLines("aApplication. Frames paced to 60 Hz"), 1u);
  graph->setFullscreen(false);
}

TEST_F(LoopTest, AltEnterTogglesOncePerPress) {
  app.moves = {0, 0, 0, 0, 0, 0};
  pushKey(SDL_SCANCODE_LALT, true);
  pushKey(SDL_SCANCODE_RETURN, true);
  drainMessages();
  app.runFrame();
  EXPECT_TRUE(graph->isFullscreen());
  EXPECT_EQ(app.modeChanges, 1);
  EXPECT_EQ(app.moveCalls, 0);   // the switch frame skips frame-move...
  EXPECT_EQ(app.renderCalls, 1);  // ...but renders after a previous result of 0
  app.runFrame();  // Enter still held: nothing
  EXPECT_EQ(app.modeChanges, 1);
  EXPECT_EQ(app.moveCalls, 1);
  pushKey(SDL_SCANCODE_RETURN, false);
  drainMessages();
  app.runFrame();
  pushKey(SDL_SCANCODE_RETURN, true);
  drainMessages();
  app.runFrame();  // pressed again: back to windowed
  EXPECT_FALSE(graph->isFullscreen());
  EXPECT_EQ(app.modeChanges, 2);
  pushKey(SDL_SCANCODE_LALT, false);
  pushKey(SDL_SCANCODE_RETURN, false);
  drainMessages();
}

TEST_F(LoopTest, ActivationPausesAndResumes) {
  EXPECT_TRUE(app.isActive());
  app.windowProc(app.window(), plat::WM_ACTIVATEAPP, 0, 0);
  EXPECT_FALSE(app.isActive());
  EXPECT_TRUE(app.isPaused());
  app.windowProc(app.window(), plat::WM_ACTIVATEAPP, 1, 0);
  EXPECT_TRUE(app.isActive());
  EXPECT_FALSE(app.isPaused());
  // Menu and size loops pause and resume the same way.
  app.windowProc(app.window(), plat::WM_ENTERSIZEMOVE, 0, 0);
  EXPECT_TRUE(app.isPaused());
  app.windowProc(app.window(), plat::WM_EXITSIZEMOVE, 0, 0);
  EXPECT_FALSE(app.isPaused());
  EXPECT_EQ(app.windowProc(app.window(), plat::WM_SYSCOMMAND, plat::SC_SCREENSAVE, 0), 0);
}

namespace {
uint32_t returns(void* p) { return *static_cast<uint32_t*>(p); }
uint32_t waitsFor(void* p) {
  while (!static_cast<std::atomic<bool>*>(p)->load()) plat::sleepMs(1);
  return 0;
}
}  // namespace

TEST_F(LoopTest, LoaderThreadEndsSilentlyOrClosesTheWindow) {
  testing_support::LogCapture log;
  std::atomic<bool> go{false};
  app.startLoadingThread(waitsFor, &go);
  uint32_t five = 5;
  app.startLoadingThread(returns, &five);  // refused: the first still runs
  EXPECT_TRUE(log.hasLine("Error: thread for loading already created!"));
  EXPECT_FALSE(app.isLoadingThreadFinished());
  go = true;
  while (!app.isLoadingThreadFinished()) plat::sleepMs(1);
  EXPECT_TRUE(app.boxes.empty());

  app.startLoadingThread(returns, &five);
  while (!app.isLoadingThreadFinished()) plat::sleepMs(1);
  ASSERT_EQ(app.boxes.size(), 1u);
  EXPECT_EQ(app.boxes[0], "Could not load required media.");
  plat::Message m;
  bool quit = false;
  while (plat::peekMessage(m)) quit |= m.message == plat::WM_QUIT;
  EXPECT_TRUE(quit);

  // An exit code equal to the old "still active" value is an ordinary failure, not a running thread.
  uint32_t still = aApplication::StillActive;
  app.startLoadingThread(returns, &still);
  while (!app.isLoadingThreadFinished()) plat::sleepMs(1);
  EXPECT_EQ(app.boxes.size(), 2u);
  drainMessages();
}

TEST(Application, UnopenableLogShowsTheBoxAndStartsWithoutLog) {
  std::filesystem::create_directories(logPath("NoLog"));  // a folder where the log file should be
  ScriptedApp app;
  EXPECT_EQ(app.init("NoLog", nullptr, "", "TestCo"), 0);
  ASSERT_EQ(app.boxes.size(), 1u);
  EXPECT_EQ(app.boxes[0], "Game error. Please reinstall.");
  EXPECT_EQ(a_log("dropped"), 0);
  app.shutdown();
}

TEST(Application, LoopPacesToTheRefreshRateAndToThirtyWhileLoading) {
  ScriptedApp app;
  ASSERT_EQ(app.init("Paced", nullptr, "", "TestCo"), 0);
  aGraphServer graph(320, 240, false, true, nullptr, 0, true, false);
  drainMessages();
  const uint32_t refresh = graph.desktopRefreshRate();
  const uint32_t r = aApplication::pacingRate(uint16_t(refresh), true, true, graph.presentsOnRetrace());
  ASSERT_GT(r, 0u);
  plat::useManualClock(true);
  app.moves = {0, 0, 0};
  app.runFrame();  // starts the frame timer on the manual clock
  const uint64_t start = plat::sleptMs();
  app.runFrame();  // no time has passed: one refresh period of sleep
  EXPECT_EQ(plat::sleptMs() - start, uint64_t(1000 / r));

  std::atomic<bool> go{false};
  app.startLoadingThread([](void* p) -> uint32_t {
    while (!static_cast<std::atomic<bool>*>(p)->load()) std::this_thread::yield();
    return 0;
  }, &go);
  const uint64_t before = plat::sleptMs();
  app.runFrame();  // the loader caps the frame at 1/30 s in all
  EXPECT_EQ(plat::sleptMs() - before, uint64_t(1000 / r) + uint64_t((1.0f / 30.0f - float(1000 / r) / 1000.0f) * 1000.0f));
  go = true;
  plat::useManualClock(false);
  while (!app.isLoadingThreadFinished()) plat::sleepMs(1);
  app.shutdown();
}

TEST_F(LoopTest, WindowProcedureMessages) {
  // Maximizing a window switches to full screen, as Alt+Enter does.
  EXPECT_EQ(app.windowProc(app.window(), plat::WM_SIZE, plat::SIZE_MAXIMIZED, 0), 0);
  EXPECT_TRUE(graph->isFullscreen());
  EXPECT_EQ(app.modeChanges, 1);
  graph->setFullscreen(false);
  // Paint renders only while the loop runs.
  app.windowProc(app.window(), plat::WM_PAINT, 0, 0);
  EXPECT_EQ(app.renderCalls, 0);
  // Entering a menu loop pauses and renders once.
  app.windowProc(app.window(), plat::WM_ENTERMENULOOP, 0, 0);
  EXPECT_TRUE(app.isPaused());
  EXPECT_EQ(app.renderCalls, 1);
  app.windowProc(app.window(), plat::WM_EXITMENULOOP, 0, 0);
  EXPECT_FALSE(app.isPaused());
  for (uint32_t command : {plat::SC_KEYMENU, plat::SC_SCREENSAVE, plat::SC_MONITORPOWER})
    EXPECT_EQ(app.windowProc(app.window(), plat::WM_SYSCOMMAND, command, 0), 0);
  // Closing posts the quit message with code 0.
  app.windowProc(app.window(), plat::WM_CLOSE, 0, 0);
  plat::Message m;
  bool quit = false;
  while (plat::peekMessage(m)) quit |= m.message == plat::WM_QUIT && m.wParam == 0;
  EXPECT_TRUE(quit);
}

TEST_F(LoopTest, SystemCursorHidesOverTheGameScreenWhileAnAnimatedOneExists) {
  int cw = 0, ch = 0;
  plat::clientSize(app.window(), cw, ch);
  app.animatedCursor() = reinterpret_cast<aAnim*>(&app);  // only its presence is looked at
  plat::setCursorPos(app.window(), cw / 2, ch / 2);
  EXPECT_EQ(app.windowProc(app.window(), plat::WM_SETCURSOR, 0, plat::HTCLIENT), 1);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  plat::setCursorPos(app.window(), cw + 10, ch / 2);  // beside the shown screen
  app.windowProc(app.window(), plat::WM_SETCURSOR, 0, plat::HTCLIENT);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
  app.animatedCursor() = nullptr;
  plat::setCursorPos(app.window(), cw / 2, ch / 2);
  app.windowProc(app.window(), plat::WM_SETCURSOR, 0, plat::HTCLIENT);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

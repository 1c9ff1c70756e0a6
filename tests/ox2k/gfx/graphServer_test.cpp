// The graph server's life: construction and its log, mode choice, window placement, full-screen
// switching, device loss and reset, the font registry and destruction.
#include <cstring>

#include "graph_fixture.h"
#include "ox2k/core/a_log.h"
#include "platform/window.h"

namespace gfx_test {
namespace {

using PP = aGraphServer::PresentParams;

TEST_F(GraphTest, ConstructionLogsTheAdapterAndMakesAWindowedDevice) {
  // Windowed, HiColor on and vsync on. The vsync flag is what makes the swap effect CopyVSync
  // below; the next test turns it off and gets Copy.
  make(kWidth, kHeight, false, true, true);
  // The server registers itself and its window with the application, and destruction clears both
  // again (see the frame-rate test).
  EXPECT_EQ(app.graphServer(), graph.get());
  EXPECT_EQ(app.window(), graph->window());
  EXPECT_TRUE(app.windowClass().registered);
  // The window class takes the application's title, which start() builds as "Gfx" plus the running
  // test's name.
  EXPECT_EQ(app.windowClass().className, app.title());

  EXPECT_TRUE(log->contains("\tAdapter: ")) << log->text();
  EXPECT_TRUE(log->contains("\tDriver:  "));
  // The default display lists the 1024×768 desktop plus two 64×48 modes at 60Hz, one X8 and one
  // R5. The last number on each line is the mode's format as logged: 23 for the R5 pick, 22 for
  // the X8 one.
  EXPECT_TRUE(log->hasLine("aGraphServer. Detected  windowed  mode: 1024x 768  60Hz 22"));
  EXPECT_TRUE(log->hasLine("aGraphServer. Detected fullscreen mode:   64x  48  60Hz 22"));
  EXPECT_TRUE(log->hasLine("aGraphServer. Selected fullscreen 32 bit mode:   64x  48  60Hz 22"));
  EXPECT_TRUE(log->hasLine("aGraphServer. Selected fullscreen 16 bit mode:   64x  48  60Hz 23"));
  EXPECT_TRUE(log->hasLine("aGraphServer. Getting HAL device capabilities"));
  EXPECT_TRUE(log->hasLine("----------------- Adapter capabilities --------------------------"));
  EXPECT_TRUE(log->hasLine("        Can render windowed: yes"));
  // Either form of vertex processing passes, depending on what the device reports.
  EXPECT_TRUE(log->contains("aGraphServer: SOFTWARE_VERTEXPROCESSING") ||
              log->contains("aGraphServer: HARDWARE_VERTEXPROCESSING"));

  // Windowed: the game size fits the work area, so the window is the game size.
  EXPECT_FALSE(graph->isFullscreen());
  // Only a portrait desktop makes the server windowed-only; this one is landscape.
  EXPECT_FALSE(graph->isWindowedOnly());
  EXPECT_EQ(graph->clientWidth(), kWidth);
  EXPECT_EQ(graph->clientHeight(), kHeight);
  EXPECT_EQ(graph->windowWidth(), kWidth);
  EXPECT_TRUE(graph->fitsWindow(kWidth, kHeight));
  // One pixel wider fails even though the work area has plenty of room, so fitsWindow tests
  // against the client area, not the work area.
  EXPECT_FALSE(graph->fitsWindow(kWidth + 1, kHeight));
  EXPECT_FALSE(plat::isFullscreen(graph->window()));

  const PP& p = graph->presentParams();
  EXPECT_TRUE(p.windowed);
  EXPECT_EQ(p.backBufferWidth, kWidth);
  EXPECT_EQ(p.backBufferHeight, kHeight);
  // In a window the back buffer takes the desktop's format, not a format picked by the HiColor
  // flag.
  EXPECT_EQ(p.backBufferFormat, kX8);  // the desktop's
  EXPECT_EQ(p.swapEffect, aGraphServer::SwapEffect::CopyVSync);
  EXPECT_EQ(p.backBufferCount, 1u);
  EXPECT_TRUE(p.lockableBackBuffer);
  EXPECT_FALSE(p.depthBuffer);
  EXPECT_EQ(p.deviceWindow, graph->window());

  // The device's frame is the game size; the window shows it at whatever client size it has.
  EXPECT_EQ(graph->device()->width(), kWidth);
  EXPECT_TRUE(graph->sprite());
  EXPECT_TRUE(graph->systemFont());
  // The system font lives in the same named registry that hasFont reads, under the reserved name.
  EXPECT_TRUE(graph->hasFont("__system__"));
  EXPECT_EQ(graph->viewport(), aRect(0, 0, kWidth, kHeight));
  // Defaults after construction: blend mode 0, linear filtering, opaque black clear colour and
  // every colour-factor channel at 255.
  EXPECT_EQ(graph->blendMode(), 0);
  EXPECT_TRUE(graph->isLinearFilter());
  EXPECT_EQ(graph->clearColor(), 0xFF000000u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(graph->colorFactor()[i], 255);
}

TEST_F(GraphTest, WindowedWithoutVSyncCopies) {
  make(kWidth, kHeight, false, true, false);
  EXPECT_EQ(graph->presentParams().swapEffect, aGraphServer::SwapEffect::Copy);
  // The fake device's caps report pow2 as false.
  EXPECT_FALSE(graph->device()->caps().pow2);
}

// selectModes returns indices into the list it is given, with -1 when no mode of that depth has
// exactly the asked size.
TEST(GraphModes, ChoiceAmongModesOfExactlyTheSize) {
  using M = plat::DisplayMode;
  struct Case {
    const char* what;
    std::vector<M> modes;
    int mode16, mode32;
  };
  // Traced: in the second case the X8 modes sit at 60, 75 and 70Hz, so mode32 is index 1. The R5
  // modes sit at 85 and 60Hz, so mode16 is index 3. In the third case two X8 modes tie at 60Hz and
  // index 1 wins, so a tie goes to the later entry. In the fourth, X1R5G5B5 and A8R8G8B8 count for
  // neither depth, and sizes off by one pixel are skipped.
  const Case cases[] = {
      {"no mode of the size", {{1024, 768, 60, kX8}, {800, 600, 60, kR5}}, -1, -1},
      {"highest refresh per depth",
       {{640, 480, 60, kX8}, {640, 480, 75, kX8}, {640, 480, 70, kX8}, {640, 480, 85, kR5}, {640, 480, 60, kR5}},
       3, 1},
      {"a later mode of equal refresh wins", {{640, 480, 60, kX8}, {640, 480, 60, kX8}, {640, 480, 60, kR5}}, 2, 1},
      {"other formats and sizes are ignored",
       {{640, 480, 100, uint32_t(plat::D3DFMT_X1R5G5B5)}, {640, 480, 100, uint32_t(plat::D3DFMT_A8R8G8B8)},
        {640, 481, 100, kX8}, {641, 480, 100, kR5}},
       -1, -1},
  };
  for (const Case& c : cases) {
    const aGraphServer::ModeChoice choice = aGraphServer::selectModes(c.modes, 640, 480);
    EXPECT_EQ(choice.mode16, c.mode16) << c.what;
    EXPECT_EQ(choice.mode32, c.mode32) << c.what;
  }

  // A plain TEST has no fixture log, so it keeps its own capture, which gathers lines from its
  // construction on.
  testing_support::LogCapture log;
  aGraphServer::selectModes({{1024, 768, 60, kX8}}, 640, 480);
  EXPECT_TRUE(log.hasLine("aGraphServer. 16 bit fullscreen mode not found"));
  EXPECT_TRUE(log.hasLine("aGraphServer. 32 bit fullscreen mode not found"));
  // With nothing of the asked size in the list, no detection line is written at all.
  EXPECT_FALSE(log.contains("Detected fullscreen mode"));
  // Here 16 bit picks the 120Hz R5 mode and 32 bit the 60Hz X8 mode. The log pads width and height
  // to four characters and the refresh to three.
  aGraphServer::selectModes({{640, 480, 60, kX8}, {640, 480, 120, kR5}}, 640, 480);
  EXPECT_TRUE(log.hasLine("aGraphServer. Detected fullscreen mode:  640x 480  60Hz 22"));
  EXPECT_TRUE(log.hasLine("aGraphServer. Selected fullscreen 16 bit mode:  640x 480 120Hz 23"));
  EXPECT_TRUE(log.hasLine("aGraphServer. Selected fullscreen 32 bit mode:  640x 480  60Hz 22"));
}

// Full screen keeps the display in its own mode, whatever modes it lists and whatever the colour depth:
// the mode search only says in the log what it found.
TEST_F(GraphTest, FullScreenRunsOnTheDesktopModeOfEveryDisplay) {
  // Each display is the desktop mode followed by its own modes, with the log line expected from
  // each depth's search.
  struct Display {
    const char* what;
    std::vector<plat::DisplayMode> modes;  // besides the desktop's
    const char* line16;
    const char* line32;
  };
  const Display displays[] = {
      {"modes of the size in both depths",
       {{kWidth, kHeight, 60, kX8}, {kWidth, kHeight, 75, kR5}},
       "aGraphServer. Selected fullscreen 16 bit mode:   64x  48  75Hz 23",
       "aGraphServer. Selected fullscreen 32 bit mode:   64x  48  60Hz 22"},
      {"only 32-bit modes",
       {{kWidth, kHeight, 60, kX8}, {800, 600, 60, kX8}},
       "aGraphServer. 16 bit fullscreen mode not found",
       "aGraphServer. Selected fullscreen 32 bit mode:   64x  48  60Hz 22"},
      {"only the native mode", {}, "aGraphServer. 16 bit fullscreen mode not found",
       "aGraphServer. 32 bit fullscreen mode not found"},
  };
  // The application starts once. Each pass only swaps the fake display, which the server reads as
  // it is constructed.
  start();
  for (const Display& display : displays) {
    for (const bool hiColor : {true, false}) {
      SCOPED_TRACE(std::string(display.what) + (hiColor ? ", HiColor 1" : ", HiColor 0"));
      plat::FakeDisplay d = defaultDisplay();
      // Keeping only the first entry leaves the desktop mode and drops the two 64×48 modes of
      // defaultDisplay.
      d.modes.resize(1);
      d.modes.insert(d.modes.end(), display.modes.begin(), display.modes.end());
      plat::setFakeDisplay(&d);
      testing_support::LogCapture lines;
      // The old server is destroyed before the new one is made, since destruction clears the
      // application's graph server and window.
      graph.reset();
      // Full screen is asked for, and the vsync argument follows hiColor. This is why the
      // presentation interval below is One with HiColor and Immediate without.
      graph = std::make_unique<aGraphServer>(kWidth, kHeight, true, hiColor, nullptr, 0, hiColor, false);
      EXPECT_TRUE(lines.hasLine(display.line16)) << lines.text();
      EXPECT_TRUE(lines.hasLine(display.line32));
      // Even "only the native mode", where both searches fail, gives full screen without falling
      // back to a window.
      EXPECT_FALSE(lines.contains("No fullscreen mode"));
      // hasFullscreenMode stays true here although neither search found a mode.
      EXPECT_TRUE(graph->hasFullscreenMode());
      ASSERT_TRUE(graph->isFullscreen());
      EXPECT_TRUE(plat::isFullscreen(graph->window()));
      EXPECT_EQ(graph->windowWidth(), kWidth);
      EXPECT_EQ(graph->windowHeight(), kHeight);
      const PP& p = graph->presentParams();
      EXPECT_FALSE(p.windowed);
      // The display stays in its 1024×768 desktop mode, while the back buffer keeps the 64×48 game
      // size.
      EXPECT_EQ(p.backBufferWidth, kWidth);  // the frame stays at the game's size
      EXPECT_EQ(p.backBufferHeight, kHeight);
      EXPECT_EQ(p.backBufferFormat, kX8);  // the desktop's
      EXPECT_EQ(p.fullScreenRefreshRate, 0u);
      // In full screen the swap effect is Copy whatever vsync is; vsync shows only in the
      // presentation interval.
      EXPECT_EQ(p.swapEffect, aGraphServer::SwapEffect::Copy);
      EXPECT_EQ(p.presentationInterval, hiColor ? aGraphServer::PresentInterval::One
                                                : aGraphServer::PresentInterval::Immediate);
      EXPECT_EQ(graph->device()->width(), kWidth);

      // Out to the window and back, as Alt+Enter does.
      graph->setFullscreen(false);
      EXPECT_FALSE(plat::isFullscreen(graph->window()));
      EXPECT_TRUE(graph->presentParams().windowed);
      graph->setFullscreen(true);
      EXPECT_TRUE(graph->isFullscreen());
      EXPECT_TRUE(plat::isFullscreen(graph->window()));
      // The device still starts a scene after the round trip through the window.
      ASSERT_TRUE(graph->beginScene());
      graph->endScene();
    }
  }
}

// The fallback to a window is left for a desktop that cannot give full screen: one that refuses it,
// one whose mode cannot be read.
TEST_F(GraphTest, FullScreenFallsBackToWindowedWhereTheDesktopCannotGiveIt) {
  struct Case {
    const char* what;
    bool refuses;
    plat::DisplayMode desktop;
  };
  // The two ways to fail: a refusal flag on an ordinary desktop, and an empty desktop mode that is
  // not refused.
  const Case cases[] = {
      {"the desktop refuses full screen", true, {1024, 768, 60, kX8}},
      {"the desktop mode is unknown", false, {}},
  };
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plat::FakeDisplay d = defaultDisplay();
    d.desktop = c.desktop;
    d.refusesFullscreen = c.refuses;
    plat::setFakeDisplay(&d);
    testing_support::LogCapture lines;
    graph.reset();
    graph = std::make_unique<aGraphServer>(kWidth, kHeight, true, true, nullptr, 0, false, false);
    // Exactly one fallback line. Its size is the game's, written without padding.
    EXPECT_EQ(lines.countLines("aGraphServer. No fullscreen mode 64x48, switch to windowed mode"), 1u)
        << lines.text();
    EXPECT_FALSE(graph->isFullscreen());
    EXPECT_FALSE(graph->hasFullscreenMode());
    EXPECT_FALSE(plat::isFullscreen(graph->window()));
    EXPECT_TRUE(graph->presentParams().windowed);
    EXPECT_EQ(graph->presentParams().backBufferWidth, kWidth);
    // Asking again is refused with the same line and leaves the device alone (no reset).
    const uint64_t viewportCalls = graph->device()->stateCalls().viewport;
    graph->setFullscreen(true);
    // Every refused request logs the line again.
    EXPECT_EQ(lines.countLines("aGraphServer. No fullscreen mode 64x48, switch to windowed mode"), 2u);
    EXPECT_FALSE(graph->isFullscreen());
    EXPECT_FALSE(plat::isFullscreen(graph->window()));
    EXPECT_EQ(graph->device()->stateCalls().viewport, viewportCalls);
    ASSERT_TRUE(graph->beginScene());
    graph->endScene();
  }
}

// Once refused, the server stops trying: even after the display would accept, setFullscreen(true)
// leaves it windowed.
TEST_F(GraphTest, ADesktopThatRefusedFullScreenIsNotAskedAgain) {
  plat::FakeDisplay d = defaultDisplay();
  d.refusesFullscreen = true;
  start(d);
  make();
  graph->setFullscreen(true);
  EXPECT_FALSE(graph->hasFullscreenMode());
  // The same object is changed and handed to the platform again, so the server sees a display that
  // now accepts.
  d.refusesFullscreen = false;
  plat::setFakeDisplay(&d);
  graph->setFullscreen(true);
  EXPECT_FALSE(graph->isFullscreen());
  EXPECT_FALSE(plat::isFullscreen(graph->window()));
}

TEST_F(GraphTest, SmallWorkAreaScalesTheWindowAndForcesFullScreen) {
  plat::FakeDisplay d = defaultDisplay();
  d.desktop = {1280, 800, 60, kX8};
  // The work area is 720 high, lower than the game's 768, while the desktop is 800 high.
  d.workArea = {0, 40, 1280, 720};
  d.modes = {d.desktop, {1024, 768, 60, kX8}};
  start(d);
  make(1024, 768, false);
  EXPECT_TRUE(log->hasLine("To low resolution, switch to fullscreen"));
  EXPECT_TRUE(graph->isFullscreen());
  EXPECT_TRUE(plat::isFullscreen(graph->window()));
  // The windowed client area was 1024 × 768 scaled by 720 / 768.
  EXPECT_EQ(graph->clientWidth(), 960);
  EXPECT_EQ(graph->clientHeight(), 720);
  // In full screen the window width follows the game size; back in a window it follows the scaled
  // client area (960 below).
  EXPECT_EQ(graph->windowWidth(), 1024);
  // After scaling, the game size no longer fits the client area, but the scaled size does.
  EXPECT_FALSE(graph->fitsWindow(1024, 768));
  EXPECT_TRUE(graph->fitsWindow(960, 720));

  // Back to windowed: the scaled window, centred in the work area.
  graph->setFullscreen(false);
  EXPECT_FALSE(plat::isFullscreen(graph->window()));
  EXPECT_EQ(graph->windowWidth(), 960);
  EXPECT_EQ(graph->windowHeight(), 720);
  int w = 0, h = 0;
  plat::clientSize(graph->window(), w, h);
  EXPECT_EQ(w, 960);
  EXPECT_EQ(h, 720);
  // The frame stays at the game size whatever the window shows.
  EXPECT_EQ(graph->device()->width(), 1024u);
}

// 1024×768 is asked for on an 800×600 desktop whose only mode is its own. Full screen still
// happens, and the client area scales by 600 / 768 to 800 × 600.
TEST_F(GraphTest, SmallDesktopWithOnlyItsNativeModeGoesFullScreen) {
  for (const bool hiColor : {true, false}) {
    SCOPED_TRACE(hiColor ? "HiColor 1" : "HiColor 0");
    plat::FakeDisplay d = defaultDisplay();
    d.desktop = {800, 600, 60, kX8};
    d.workArea = {0, 0, 800, 600};
    d.modes = {d.desktop};
    plat::setFakeDisplay(&d);
    // start() runs on the first pass only. Both passes use the same work area, which the
    // application reads at start-up.
    if (!log) start(d);
    testing_support::LogCapture lines;
    graph.reset();
    graph = std::make_unique<aGraphServer>(1024, 768, false, hiColor, nullptr, 0, false, false);
    EXPECT_TRUE(lines.hasLine("To low resolution, switch to fullscreen"));
    EXPECT_FALSE(lines.contains("No fullscreen mode"));
    EXPECT_TRUE(graph->isFullscreen());
    EXPECT_TRUE(plat::isFullscreen(graph->window()));
    EXPECT_FALSE(graph->presentParams().windowed);
    EXPECT_EQ(graph->presentParams().backBufferWidth, 1024u);
    EXPECT_EQ(graph->clientWidth(), 800);
    EXPECT_EQ(graph->windowWidth(), 1024);
  }
}

// The 800×600 work area forces full screen, the refusal sends it back, and the window stays at
// 1024 × 768 scaled by 600 / 768, which is 800 × 600.
TEST_F(GraphTest, SmallDesktopThatRefusesFullScreenStaysInTheScaledWindow) {
  plat::FakeDisplay d = defaultDisplay();
  d.workArea = {0, 0, 800, 600};
  d.modes = {{800, 600, 60, kX8}};
  d.refusesFullscreen = true;
  start(d);
  make(1024, 768, false);
  EXPECT_TRUE(log->hasLine("To low resolution, switch to fullscreen"));
  EXPECT_TRUE(log->hasLine("aGraphServer. No fullscreen mode 1024x768, switch to windowed mode"));
  EXPECT_FALSE(graph->isFullscreen());
  EXPECT_EQ(graph->windowWidth(), 800);
  EXPECT_EQ(graph->windowHeight(), 600);
}

// The desktop's frame around the window is measured once the window is up; the client area and the
// frame together fit the work area, centred in it.
TEST_F(GraphTest, WindowPlacementLeavesRoomForTheDesktopFrame) {
  // The frame's four values are left, top, right and bottom. In the second case 1032 = 8 + 1024
  // and 792 = 20 + 768 + 4, so the client lands at (10 + 4, 20 + 20).
  struct Case {
    const char* what;
    plat::Rect workArea;
    plat::WindowFrame frame;
    uint16_t width, height;
    plat::Rect client;  // where the windowed client area goes
    bool forcedFullscreen;
  };
  // Centring, case one: the outer window is 72 × 72, so x = (1024 − 72) / 2 + 4 = 480 and y = (768
  // − 72) / 2 + 20 = 368. Case three: the outer window is 912 × 720, so x = (1280 − 912) / 2 + 8 =
  // 192 and y = 40 + 30 = 70.
  const Case cases[] = {
      {"room to spare", {0, 0, 1024, 768}, {4, 20, 4, 4}, kWidth, kHeight, {480, 368, kWidth, kHeight}, false},
      {"exactly room for window and frame", {10, 20, 1032, 792}, {4, 20, 4, 4}, 1024, 768, {14, 40, 1024, 768},
       false},
      // Room 1264 × 672 for 1024 × 768: scaled by 0.875 to 896 × 672.
      {"the frame makes the game too tall", {0, 40, 1280, 720}, {8, 30, 8, 18}, 1024, 768, {192, 70, 896, 672},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plat::FakeDisplay d = defaultDisplay();
    d.desktop = {1280, 1024, 60, kX8};
    d.workArea = c.workArea;
    d.frame = c.frame;
    // The application reads the work area at start-up.
    graph.reset();
    // From the second pass on an application is running. It is shut down, and its log dropped, so
    // that this case's check of the log cannot see a previous case's line.
    if (log) {
      app.shutdown();
      log.reset();
    }
    start(d);
    graph = std::make_unique<aGraphServer>(c.width, c.height, false, true, nullptr, 0, false, false);
    EXPECT_EQ(log->hasLine("To low resolution, switch to fullscreen"), c.forcedFullscreen);
    EXPECT_EQ(graph->isFullscreen(), c.forcedFullscreen);
    EXPECT_EQ(graph->clientWidth(), c.client.width);
    EXPECT_EQ(graph->clientHeight(), c.client.height);
    EXPECT_EQ(graph->fitsWindow(c.width, c.height), !c.forcedFullscreen);
    // Forced cases leave full screen here; the others were windowed already, so the call changes
    // nothing.
    graph->setFullscreen(false);
    int x = 0, y = 0, w = 0, h = 0;
    plat::windowPosition(graph->window(), x, y);
    plat::clientSize(graph->window(), w, h);
    // The position is compared with the client area's corner, so it includes the frame's left and
    // top.
    EXPECT_EQ((plat::Rect{x, y, w, h}), c.client);
    EXPECT_EQ(graph->windowWidth(), c.client.width);
  }
}

TEST_F(GraphTest, PortraitDesktopIsWindowedOnly) {
  plat::FakeDisplay d = defaultDisplay();
  d.desktop = {768, 1024, 60, kX8};
  d.workArea = {0, 0, 768, 1024};
  start(d);
  make(kWidth, kHeight, true);
  // A desktop taller than it is wide makes the server windowed-only, even when full screen is
  // asked for.
  EXPECT_TRUE(log->hasLine("aGraphServer. Portrait desktop 768x1024, switch to windowed mode"));
  EXPECT_TRUE(graph->isWindowedOnly());
  EXPECT_FALSE(graph->isFullscreen());
  EXPECT_TRUE(graph->presentParams().windowed);
  // Later requests are refused too, and the window stays windowed.
  graph->setFullscreen(true);
  EXPECT_FALSE(graph->isFullscreen());
  EXPECT_FALSE(plat::isFullscreen(graph->window()));
}

TEST_F(GraphTest, SwitchingResetsTheDeviceOnlyOnAChange) {
  make();
  auto red = solid(0xFFFF0000);
  ASSERT_TRUE(graph->beginScene());
  draw(*red, 0, 0, 0xFFFFFFFF, kWidth, kHeight);
  graph->endScene();
  plat::Font* const fontBefore = graph->systemFont();
  graph->setFullscreen(false);  // already windowed: nothing, not even a reset
  // The red frame survives, which shows that the back buffer was not cleared by any reset.
  EXPECT_EQ(pixel(5, 5), 0xFFFF0000u);
  EXPECT_EQ(graph->systemFont(), fontBefore);

  graph->setFullscreen(true);
  EXPECT_TRUE(graph->isFullscreen());
  EXPECT_TRUE(plat::isFullscreen(graph->window()));
  EXPECT_FALSE(graph->presentParams().windowed);
  EXPECT_EQ(pixel(5, 5), 0xFF000000u);  // reset clears the back buffer
  EXPECT_TRUE(graph->systemFont());     // fonts and sprite made again
  EXPECT_TRUE(graph->sprite());
  graph->setFullscreen(false);
  EXPECT_FALSE(plat::isFullscreen(graph->window()));
  int w = 0, h = 0;
  plat::clientSize(graph->window(), w, h);
  // Back in a window, the client area returns to the game size.
  EXPECT_EQ(w, kWidth);
  EXPECT_EQ(h, kHeight);
}

TEST_F(GraphTest, LostDeviceRefusesScenesUntilItIsReset) {
  make();
  std::unique_ptr<plat::Font> owned;
  plat::LogFont desc;
  desc.height = 8;
  // The server writes the font it makes into the owner's pointer, and it can replace or clear that
  // pointer later.
  graph->createFont("mine", desc, &owned);
  ASSERT_TRUE(owned);
  // Additive blending is set before the loss, to show what a reset does to it.
  graph->setBlendMode(aBlendMode::Additive);
  graph->device()->simulateState(plat::DeviceState::Lost);
  // While the device stays lost, every attempt is refused.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(graph->beginScene());
  EXPECT_TRUE(log->hasLine("aGraphServer::beginScene() - D3DERR_DEVICELOST"));
  EXPECT_FALSE(graph->isSceneStarted());

  // In the not-reset state, beginScene resets the device (its state reads Ok afterwards) but still
  // returns false for that frame.
  graph->device()->simulateState(plat::DeviceState::NotReset);
  EXPECT_FALSE(graph->beginScene());  // the reset frame itself draws nothing
  EXPECT_TRUE(log->hasLine("aGraphServer::beginScene() - D3DERR_DEVICENOTRESET"));
  EXPECT_EQ(graph->device()->state(), plat::DeviceState::Ok);
  EXPECT_TRUE(owned);  // re-created into the owner's pointer
  EXPECT_TRUE(graph->systemFont());
  EXPECT_TRUE(graph->sprite());

  ASSERT_TRUE(graph->beginScene());
  // The blend mode returns to its default after the reset; it is not restored to Additive.
  EXPECT_EQ(graph->blendMode(), 0);
  EXPECT_EQ(graph->device()->blendMode(), plat::BlendMode::Alpha);
  graph->endScene();
  // Deleting the font clears the owner's pointer as well.
  graph->deleteFont("mine");
  EXPECT_FALSE(owned);
}

TEST_F(GraphTest, DriverInternalErrorIsThrown) {
  make();
  graph->device()->simulateState(plat::DeviceState::InternalError);
  try {
    // beginScene throws the device's error code as a uint32_t; the log line below names it.
    graph->beginScene();
    FAIL() << "no exception";
  } catch (uint32_t code) {
    EXPECT_EQ(code, 0x88760827u);
  }
  EXPECT_TRUE(log->hasLine("aGraphServer::beginScene() - D3DERR_DRIVERINTERNALERROR"));
  // A reset that the device refuses is logged and reported.
  EXPECT_FALSE(graph->resetDevice());
  EXPECT_TRUE(log->hasLine("aGraphServer. Device reset failed (D3DERR_DRIVERINTERNALERROR)"));
}

TEST_F(GraphTest, DeviceThatCannotBeMadeThrowsAndLeavesNothing) {
  start();
  try {
    // A 0×0 size makes device creation fail inside the constructor.
    aGraphServer g(0, 0, false, true, nullptr, 0, false, false);
    FAIL() << "no exception";
  } catch (uint32_t code) {
    EXPECT_EQ(code, 0x8A760003u);
  }
  EXPECT_TRUE(log->hasLine("aGraphServer. Error create device object (D3DERR_INVALIDCALL)")) << log->text();
  // The failed constructor leaves nothing registered with the application.
  EXPECT_EQ(app.graphServer(), nullptr);
  EXPECT_EQ(app.window(), nullptr);
}

TEST_F(GraphTest, FontRegistry) {
  make();
  std::unique_ptr<plat::Font> a, b;
  plat::LogFont desc;
  // The negative height gives a font whose scale reads 2.
  desc.height = -16;
  std::strcpy(desc.faceName, "Sans");
  graph->createFont("a", desc, &a);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->scale(), 2);
  plat::Font* first = a.get();
  // A name already taken is refused: the second owner's pointer stays empty and the first font is
  // untouched.
  graph->createFont("a", desc, &b);  // taken: nothing
  EXPECT_TRUE(log->hasLine("aGraphServer. Font with name 'a' already exists"));
  EXPECT_FALSE(b);
  EXPECT_EQ(a.get(), first);

  // A description that cannot be made stays registered and is tried again at every reset.
  plat::LogFont bad;
  // Every byte of the face name is 'x', leaving no terminating zero.
  std::memset(bad.faceName, 'x', sizeof bad.faceName);
  graph->createFont("bad", bad, &b);
  EXPECT_FALSE(b);
  EXPECT_TRUE(log->hasLine("aGraphServer. Font 'bad' creation failed (D3DERR_INVALIDCALL)"));
  // The failed description stays registered under its name.
  EXPECT_TRUE(graph->hasFont("bad"));
  // The reset still succeeds while 'bad' fails again, and the good font is made anew into its
  // owner's pointer.
  EXPECT_TRUE(graph->resetDevice());
  EXPECT_TRUE(a);

  // An unknown name only logs a line.
  graph->deleteFont("nope");
  EXPECT_TRUE(log->hasLine("aGraphServer::deleteFont. Font 'nope' not exists"));
  graph->deleteFont("bad");
  EXPECT_FALSE(graph->hasFont("bad"));

  // Destruction releases the fonts still registered through their owners' pointers.
  graph.reset();
  EXPECT_FALSE(a);
}

TEST_F(GraphTest, DestructionLogsTheAverageFrameRate) {
  make();
  graph.reset();
  // No frame was drawn, so the average is logged as 0.0.
  EXPECT_TRUE(log->hasLine("aGraphServer. Average fps  0.0"));
  EXPECT_EQ(app.graphServer(), nullptr);
  EXPECT_EQ(app.window(), nullptr);
}

TEST_F(GraphTest, VideoMemoryQueryOutlivesTheServer) {
  make();
  const uint32_t mb = aGraphServer::getVideoMemoryMB();
  // The Adapter line logs the renderer name followed by the same megabyte count that the static
  // query returns.
  EXPECT_TRUE(log->contains("Adapter: " + graph->device()->adapter().renderer + " " + std::to_string(mb) + " MB"));
  graph.reset();
  // The application's shutdown drops it through the hook the server left.
  ASSERT_TRUE(app.services().releaseDirectDraw);
  app.services().releaseDirectDraw();
  // After the release, the query asks again and gets the same count.
  EXPECT_EQ(aGraphServer::getVideoMemoryMB(), mb);  // asked again on demand
}

}  // namespace
}  // namespace gfx_test

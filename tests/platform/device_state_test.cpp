// Device life: adapter and caps, the device-state machine, reset, scenes, present and saving.
#include <SDL.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <csignal>
#include <vector>

#include "device_fixture.h"
#include "platform/display_modes.h"
#include "platform/image_codecs.h"
#include "platform/window.h"
#include "support/test_support.h"

namespace plat_test {
namespace {

using plat::DeviceState;
using plat::Rect;

// The adapter strings must be non-empty and must match a second queryAdapter call; a default
// device reports square texture limits of at least 2048 and no power-of-two restriction.
TEST_F(DeviceTest, ReportsAdapterAndCapsFromOpenGl) {
  const plat::AdapterInfo& a = device->adapter();
  EXPECT_FALSE(a.renderer.empty());
  EXPECT_FALSE(a.vendor.empty());
  EXPECT_FALSE(a.version.empty());
  EXPECT_GE(device->caps().maxTextureWidth, 2048u);
  EXPECT_EQ(device->caps().maxTextureHeight, device->caps().maxTextureWidth);
  EXPECT_FALSE(device->caps().pow2);
  // Hardware transform and lighting is reported exactly when the adapter is not flagged as a
  // software renderer.
  EXPECT_EQ(device->caps().hardwareTransformAndLight, !a.softwareRenderer);
  plat::AdapterInfo again;
  plat::DeviceCaps caps;
  ASSERT_TRUE(plat::queryAdapter(again, &caps));
  EXPECT_EQ(again.renderer, a.renderer);
  EXPECT_EQ(again.version, a.version);
  EXPECT_EQ(caps.maxTextureWidth, device->caps().maxTextureWidth);
  EXPECT_EQ(device->width(), kWidth);
  EXPECT_EQ(device->height(), kHeight);
}

TEST_F(DeviceTest, StateMachineThroughLossAndReset) {
  auto t = solidTexture(0xFF00FF00, 2, 2);
  device->clear(0xFF000000);
  device->setBlendMode(plat::BlendMode::Additive);
  device->setColorOp(plat::ColorOp::Add);
  device->setFilter(plat::Filter::Point);
  // These non-default states are set before the loss so that the checks after the reset can show
  // they were put back.
  device->setViewport({1, 1, 4, 4});
  EXPECT_EQ(device->testCooperativeLevel(), plat::D3D_OK);

  // Lost: nothing draws, present fails, reset is refused.
  device->simulateState(DeviceState::Lost);
  EXPECT_EQ(device->state(), DeviceState::Lost);
  EXPECT_EQ(device->testCooperativeLevel(), plat::D3DERR_DEVICELOST);
  // While the device is lost, drawing calls still return D3D_OK but leave the target untouched, as
  // the black pixel at (1, 1) shows below.
  EXPECT_EQ(device->clear(0xFFFFFFFF), plat::D3D_OK);
  EXPECT_EQ(sprite(*t, 1, 1), plat::D3D_OK);
  EXPECT_EQ(fillRect(1, 1, 2, 2, 0xFFFF0000), plat::D3D_OK);
  EXPECT_EQ(device->present(), plat::D3DERR_DEVICELOST);
  // Reset is refused with DEVICELOST while the device is lost; only the NotReset state accepts it.
  EXPECT_EQ(device->reset({kWidth, kHeight}), plat::D3DERR_DEVICELOST);
  EXPECT_EQ(pixel(1, 1), 0xFF000000u);

  // Ready for reset: still no drawing until the reset.
  device->simulateState(DeviceState::NotReset);
  EXPECT_EQ(device->testCooperativeLevel(), plat::D3DERR_DEVICENOTRESET);
  // In NotReset, present still answers DEVICELOST, while testCooperativeLevel answers
  // DEVICENOTRESET.
  EXPECT_EQ(device->present(), plat::D3DERR_DEVICELOST);
  sprite(*t, 1, 1);
  EXPECT_EQ(pixel(1, 1), 0xFF000000u);
  // This is an ASSERT because every check after it needs the device back in the Ok state.
  ASSERT_EQ(device->reset({kWidth, kHeight}), plat::D3D_OK);
  EXPECT_EQ(device->state(), DeviceState::Ok);
  EXPECT_EQ(device->testCooperativeLevel(), plat::D3D_OK);

  // Reset put the states back and kept the texture.
  EXPECT_EQ(device->blendMode(), plat::BlendMode::Alpha);
  // Reset restores Alpha, Modulate, Linear and the full-target viewport, whatever was set before
  // the loss.
  EXPECT_EQ(device->colorOp(), plat::ColorOp::Modulate);
  EXPECT_EQ(device->filter(), plat::Filter::Linear);
  EXPECT_EQ(device->viewport(), (Rect{0, 0, kWidth, kHeight}));
  // The texture made before the loss survives the reset: drawing it gives its green at (10, 10).
  sprite(*t, 10, 10);
  EXPECT_EQ(pixel(10, 10), 0xFF00FF00u);
  EXPECT_EQ(device->present(), plat::D3D_OK);

  // A failed driver stays failed.
  device->simulateState(DeviceState::InternalError);
  // InternalError is answered by all three calls, and reset does not leave that state.
  EXPECT_EQ(device->testCooperativeLevel(), plat::D3DERR_DRIVERINTERNALERROR);
  EXPECT_EQ(device->present(), plat::D3DERR_DRIVERINTERNALERROR);
  EXPECT_EQ(device->reset({kWidth, kHeight}), plat::D3DERR_DRIVERINTERNALERROR);
}

TEST_F(DeviceTest, ResetChangesTheTargetSize) {
  plat::DeviceParams p;
  p.width = 80;
  p.height = 20;
  // After the reset the target is 80 × 20 and opaque black, and reads are checked against the new
  // size, so asking for 21 rows is refused.
  ASSERT_EQ(device->reset(p), plat::D3D_OK);
  EXPECT_EQ(device->width(), 80u);
  EXPECT_EQ(device->height(), 20u);
  std::vector<uint32_t> all;
  ASSERT_EQ(device->readPixels({0, 0, 80, 20}, all), plat::D3D_OK);
  for (uint32_t c : all) ASSERT_EQ(c, 0xFF000000u);
  EXPECT_EQ(device->readPixels({0, 0, 80, 21}, all), plat::D3DERR_INVALIDCALL);
  // The rectangle covers x 70 to 79 and y 15 to 19, so it reaches the last pixel, (79, 19).
  fillRect(70, 15, 10, 5, 0xFFFFFFFF);
  EXPECT_EQ(pixel(79, 19), 0xFFFFFFFFu);
  // A zero width is refused.
  EXPECT_EQ(device->reset({0, 10}), plat::D3DERR_INVALIDCALL);
}

TEST_F(DeviceTest, AFailedResetWaitsForTheNextOne) {
  // One past the widest texture, clamped to 0xFFFF so the uint16_t cast cannot wrap; for example,
  // a cap of 16384 gives 16385.
  const auto tooBig = uint16_t(std::min<uint32_t>(device->caps().maxTextureWidth + 1, 0xFFFF));
  EXPECT_TRUE(plat::failed(device->reset({tooBig, kHeight})));
  // A failed reset leaves the device in NotReset, so a later reset with a valid size brings it
  // back to Ok and scenes work again.
  EXPECT_EQ(device->state(), DeviceState::NotReset);
  EXPECT_EQ(device->testCooperativeLevel(), plat::D3DERR_DEVICENOTRESET);
  ASSERT_EQ(device->reset({kWidth, kHeight}), plat::D3D_OK);
  EXPECT_EQ(device->state(), DeviceState::Ok);
  EXPECT_EQ(device->beginScene(), plat::D3D_OK);
  EXPECT_EQ(device->endScene(), plat::D3D_OK);
}

TEST_F(DeviceTest, ScenesDoNotNest) {
  // endScene without a matching beginScene is refused, and so is a second beginScene before
  // endScene.
  EXPECT_EQ(device->endScene(), plat::D3DERR_INVALIDCALL);
  EXPECT_EQ(device->beginScene(), plat::D3D_OK);
  EXPECT_TRUE(device->inScene());
  EXPECT_EQ(device->beginScene(), plat::D3DERR_INVALIDCALL);
  EXPECT_EQ(device->endScene(), plat::D3D_OK);
  EXPECT_FALSE(device->inScene());
}

TEST_F(DeviceTest, PresentKeepsTheLastFrameReadable) {
  // Present must neither clear the target nor swap it away: the pixels read after it equal those
  // read before.
  device->clear(0xFF102030);
  fillRect(3, 4, 5, 6, 0xFFFFFFFF);
  const auto before = readAll();
  ASSERT_EQ(device->present(), plat::D3D_OK);
  EXPECT_EQ(readAll(), before);
  // The hidden window has the target's size, so the frame fills it.
  EXPECT_EQ(device->presentRect(), (Rect{0, 0, kWidth, kHeight}));
}

// Per these cases, the parser takes the last run of dotted numbers in the text and keeps at most
// four parts, zero-filling the rest. Text with no digits gives all zeros, and a part too large for
// 32 bits saturates at 0xFFFFFFFF.
TEST(DriverVersion, LastDottedNumberOfTheVersionString) {
  struct Case {
    const char* text;
    uint32_t want[4];
  };
  const Case cases[] = {
      {"4.5 (Core Profile) Mesa 22.3.6", {22, 3, 6, 0}},
      {"3.3.0 NVIDIA 535.154.05", {535, 154, 5, 0}},
      {"4.6.14761 Compatibility Profile Context 21.40.1.2.3", {21, 40, 1, 2}},
      {"3.3", {3, 3, 0, 0}},
      {"no numbers", {0, 0, 0, 0}},
      {"99999999999.1", {0xFFFFFFFF, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    // Every slot starts at 7, so any part the parser leaves unwritten shows up as a mismatch.
    uint32_t got[4] = {7, 7, 7, 7};
    plat::driverVersionFromString(c.text, got);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(got[i], c.want[i]) << c.text << " part " << i;
  }
}

// The source is scaled by the smaller ratio and centered. For example, 1024 × 768 into 1920 × 1080
// scales by 1080 / 768 = 1.40625 to 1440 wide, with x = (1920 − 1440) / 2 = 240. Into 1024 × 1024
// the scale is 1 and y = (1024 − 768) / 2 = 128. A zero size on either side gives an empty
// rectangle.
TEST(FitRect, KeepsAspectWithBars) {
  struct Case {
    uint32_t sw, sh, dw, dh;
    Rect want;
  };
  const Case cases[] = {
      {1024, 768, 1920, 1080, {240, 0, 1440, 1080}},
      {1024, 768, 1024, 1024, {0, 128, 1024, 768}},
      {1024, 768, 1024, 768, {0, 0, 1024, 768}},
      {1024, 768, 512, 384, {0, 0, 512, 384}},
      {1024, 768, 0, 768, {}},
      {0, 768, 1024, 768, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::fitRect(c.sw, c.sh, c.dw, c.dh), c.want) << c.dw << "x" << c.dh;
}

TEST_F(DeviceTest, SavesTheTargetOrAnAreaAsBmp) {
  testing_support::TempDir dir;
  device->clear(0xFF000000);
  // Eight bands, each 8 × 5, run diagonally. i * 0x1F2F3F stays below 0x1000000 (i = 7 gives
  // 0xDA4AB9), so the alpha stays 0xFF.
  for (int i = 0; i < 8; ++i) fillRect(float(i * 8), float(i * 5), 8, 5, 0xFF000000u | uint32_t(i * 0x1F2F3F));
  struct Case {
    const Rect* area;
    Rect rect;
  };
  const Rect part{5, 7, 21, 13};
  // The first case saves the whole target (a null area); the second saves only part of it.
  for (const Case& c : {Case{nullptr, {0, 0, kWidth, kHeight}}, Case{&part, part}}) {
    const std::string path = dir.file("shot.bmp");
    ASSERT_EQ(device->saveBmp(path, c.area), plat::D3D_OK);
    const std::string bytes = testing_support::readFile(path);
    plat::Image image;
    // The saved file must decode to the same size and pixels that readPixels returns for that
    // area.
    ASSERT_TRUE(plat::decodeBmp(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), image));
    EXPECT_EQ(image.width, uint32_t(c.rect.width));
    EXPECT_EQ(image.height, uint32_t(c.rect.height));
    std::vector<uint32_t> want;
    ASSERT_EQ(device->readPixels(c.rect, want), plat::D3D_OK);
    EXPECT_THAT(image.pixels, ::testing::ElementsAreArray(want));
    // Offset 28 of a BMP file is the info header's bit count; 24 means the image is stored without
    // an alpha channel.
    EXPECT_EQ(bytes[28], 24);  // bits per pixel
  }
  // A path whose folder does not exist gives E_FAIL, while an area past the right edge (60 + 10 >
  // 64) gives INVALIDCALL.
  EXPECT_EQ(device->saveBmp(dir.file("no/such/folder/x.bmp")), plat::E_FAIL);
  const Rect outside{60, 0, 10, 10};
  EXPECT_EQ(device->saveBmp(dir.file("y.bmp"), &outside), plat::D3DERR_INVALIDCALL);
}

TEST(DisplayModes, DesktopAndModesFromSdl) {
  const plat::DisplayMode desktop = plat::desktopMode();
  EXPECT_GT(desktop.width, 0);
  EXPECT_GT(desktop.height, 0);
  // The refresh rate may be 0, which SDL uses when it does not know the rate.
  EXPECT_GE(desktop.refreshRate, 0);
  EXPECT_NE(desktop.format, 0u);
  for (const plat::DisplayMode& m : plat::displayModes()) {
    EXPECT_GT(m.width, 0);
    EXPECT_GT(m.height, 0);
  }
}

TEST(DisplayModes, ListHoldsTheDesktopModeWhenTheDriverListsNone) {
  const plat::DisplayMode desktop = plat::desktopMode();
  const std::vector<plat::DisplayMode> modes = plat::displayModes();
  ASSERT_FALSE(modes.empty());
  bool found = false;
  // Only width and height are compared, so a listed mode of the desktop's size counts even if its
  // rate or format differs.
  for (const plat::DisplayMode& m : modes) found |= m.width == desktop.width && m.height == desktop.height;
  EXPECT_TRUE(found);
}

TEST(DisplayModes, FakeDisplayStandsInForTheRealOne) {
  const plat::DisplayMode realDesktop = plat::desktopMode();
  const plat::Rect realWork = plat::workArea();
  plat::FakeDisplay fake;
  // The fake desktop is portrait (768 wide, 1024 high), so a swapped width and height would be
  // caught.
  fake.desktop = {768, 1024, 75, uint32_t(plat::D3DFMT_R5G6B5)};
  fake.modes = {{640, 480, 60, uint32_t(plat::D3DFMT_X8R8G8B8)}};
  fake.workArea = {0, 30, 768, 994};
  plat::setFakeDisplay(&fake);
  fake.modes.clear();  // the fake was copied
  EXPECT_EQ(plat::desktopMode(), (plat::DisplayMode{768, 1024, 75, uint32_t(plat::D3DFMT_R5G6B5)}));
  ASSERT_EQ(plat::displayModes().size(), 1u);
  EXPECT_EQ(plat::displayModes()[0].width, 640);
  EXPECT_EQ(plat::workArea(), (Rect{0, 30, 768, 994}));
  // Clearing the fake must bring back exactly the desktop and work area recorded before it was
  // installed.
  plat::setFakeDisplay(nullptr);
  EXPECT_EQ(plat::fakeDisplay(), nullptr);
  EXPECT_EQ(plat::desktopMode(), realDesktop);
  EXPECT_EQ(plat::workArea(), realWork);
}

TEST(Windows, PlacedAndSizedByTheirClientArea) {
  plat::WindowDesc desc;
  desc.className = "PlacedWindow";
  desc.centered = false;
  desc.x = 20;
  desc.y = 30;
  desc.width = 200;
  // The position and size are those of the client area, as the reads below confirm, and
  // setWindowRect likewise sets the client area.
  desc.height = 100;
  desc.hidden = true;
  desc.openGL = false;
  plat::WindowHandle w = plat::createWindow(desc, nullptr);
  ASSERT_NE(w, nullptr);
  int cw = 0, ch = 0;
  plat::clientSize(w, cw, ch);
  EXPECT_EQ(cw, 200);
  EXPECT_EQ(ch, 100);
  int x = 0, y = 0;
  plat::windowPosition(w, x, y);
  EXPECT_EQ(x, 20);
  EXPECT_EQ(y, 30);
  plat::setWindowRect(w, 5, 6, 150, 90);
  plat::clientSize(w, cw, ch);
  EXPECT_EQ(cw, 150);
  EXPECT_EQ(ch, 90);
  plat::windowPosition(w, x, y);
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 6);
  plat::showWindow(w);
  plat::destroyWindow(w);
}

TEST(Windows, FrameAndFullScreenAnsweredByTheFakeDisplay) {
  plat::WindowDesc desc;
  desc.className = "FramedWindow";
  desc.hidden = true;
  desc.openGL = false;
  plat::WindowHandle w = plat::createWindow(desc, nullptr);
  ASSERT_NE(w, nullptr);
  plat::showWindow(w);
  // The frame starts out non-zero, so a false return must be seen to reset it to the default.
  plat::WindowFrame frame{1, 2, 3, 4};
  if (!plat::windowFrame(w, frame)) {
    EXPECT_EQ(frame, plat::WindowFrame());  // the driver cannot tell
  }

  plat::FakeDisplay fake;
  fake.desktop = {1024, 768, 60, uint32_t(plat::D3DFMT_X8R8G8B8)};
  fake.workArea = {0, 0, 1024, 768};
  fake.frame = {4, 24, 4, 4};
  // With refusesFullscreen set, entering full screen fails and leaves the window windowed, while
  // leaving full screen still succeeds.
  fake.refusesFullscreen = true;
  plat::setFakeDisplay(&fake);
  EXPECT_TRUE(plat::windowFrame(w, frame));
  EXPECT_EQ(frame, (plat::WindowFrame{4, 24, 4, 4}));
  EXPECT_FALSE(plat::setFullscreen(w, true));
  EXPECT_FALSE(plat::isFullscreen(w));
  EXPECT_TRUE(plat::setFullscreen(w, false));

  fake.refusesFullscreen = false;
  // The fake is installed again after changing it, because setFakeDisplay keeps a copy and would
  // not see the change otherwise.
  plat::setFakeDisplay(&fake);
  EXPECT_TRUE(plat::setFullscreen(w, true));
  EXPECT_TRUE(plat::isFullscreen(w));
  EXPECT_TRUE(plat::setFullscreen(w, false));
  EXPECT_FALSE(plat::isFullscreen(w));
  plat::setFakeDisplay(nullptr);
  // A null window is refused.
  EXPECT_FALSE(plat::setFullscreen(nullptr, true));
  plat::destroyWindow(w);
}

// A hang-up (the terminal closed, the session dropped) closes the main window, the first made, as a
// termination request does. One that comes before any window exists waits for the main window; each
// hang-up is one close.
TEST(Windows, AHangUpClosesTheMainWindow) {
  ASSERT_TRUE(plat::initVideo());
  // The windows that got a close while the queue was taken.
  auto closed = [] {
    std::vector<plat::WindowHandle> windows;
    plat::Message m;
    while (plat::peekMessage(m))
      if (m.message == plat::WM_CLOSE) windows.push_back(m.window);
    return windows;
  };
  // Before any window exists the hang-up is held, so no close is queued yet.
  std::raise(SIGHUP);
  EXPECT_TRUE(closed().empty());

  plat::WindowDesc desc;
  desc.hidden = true;
  desc.openGL = false;
  desc.className = "HungUpMain";
  plat::WindowHandle first = plat::createWindow(desc, nullptr);
  desc.className = "HungUpOther";
  plat::WindowHandle other = plat::createWindow(desc, nullptr);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(other, nullptr);
  // Making the first window delivers the held hang-up to it alone, and the second take finds
  // nothing, so one hang-up gives one close.
  EXPECT_EQ(closed(), std::vector<plat::WindowHandle>{first});
  EXPECT_TRUE(closed().empty());
  std::raise(SIGHUP);
  EXPECT_EQ(closed(), std::vector<plat::WindowHandle>{first});
  plat::destroyWindow(other);
  plat::destroyWindow(first);
}

// Per these cases, BGR565 maps like RGB565, ABGR8888 maps to X8R8G8B8 rather than A8R8G8B8, and
// indexed or unknown formats give D3DFMT_UNKNOWN.
TEST(DisplayModes, SdlFormatsMapToFormatNumbers) {
  struct Case {
    uint32_t sdl;
    int32_t format;
  };
  const Case cases[] = {
      {SDL_PIXELFORMAT_RGB565, plat::D3DFMT_R5G6B5},     {SDL_PIXELFORMAT_RGB888, plat::D3DFMT_X8R8G8B8},
      {SDL_PIXELFORMAT_ARGB8888, plat::D3DFMT_A8R8G8B8}, {SDL_PIXELFORMAT_RGB555, plat::D3DFMT_X1R5G5B5},
      {SDL_PIXELFORMAT_BGR565, plat::D3DFMT_R5G6B5},     {SDL_PIXELFORMAT_ABGR8888, plat::D3DFMT_X8R8G8B8},
      {SDL_PIXELFORMAT_INDEX8, plat::D3DFMT_UNKNOWN},    {SDL_PIXELFORMAT_UNKNOWN, plat::D3DFMT_UNKNOWN},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::formatFromSdl(c.sdl), uint32_t(c.format)) << SDL_GetPixelFormatName(c.sdl);
}

}  // namespace
}  // namespace plat_test

namespace plat_test {
namespace {

// The game window is made by the window code; the device only puts its context on it.
class CallerWindow : public ::testing::Test {
 protected:
  // An ASSERT in SetUp stops the test when video cannot start; TearDown drops this test's
  // reference to the subsystem.
  void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError(); }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

  // The caller's OpenGL window, 200 × 100, and the parameters of a square frame of 100 × 100 for it.
  static SDL_Window* gameWindow() {
    // SDL applies GL attributes only to windows made after they are set, so this call must come
    // before SDL_CreateWindow.
    plat::setGlAttributes();
    return SDL_CreateWindow("game", 0, 0, 200, 100, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  }
  static plat::DeviceParams squareFrame() {
    plat::DeviceParams params;
    params.width = 100;
    params.height = 100;
    return params;
  }
};

TEST_F(CallerWindow, DeviceUsesAnOpenGlWindowAndLeavesItToTheCaller) {
  SDL_Window* window = gameWindow();
  ASSERT_TRUE(window) << SDL_GetError();
  plat::Result r = plat::E_FAIL;
  auto device = plat::Device::create(window, squareFrame(), &r);
  ASSERT_TRUE(device) << plat::resultName(r);
  EXPECT_EQ(device->window(), window);
  // A square frame in a 200 × 100 window: bars left and right.
  EXPECT_EQ(device->presentRect(), (plat::Rect{50, 0, 100, 100}));
  device->clear(0xFF336699);
  EXPECT_EQ(device->present(), plat::D3D_OK);
  // Destroying the device must leave the window alive, with its title, for the caller to destroy.
  device.reset();
  // The window is still the caller's to use and destroy.
  EXPECT_EQ(SDL_GetWindowTitle(window), std::string("game"));
  SDL_DestroyWindow(window);
}

// What the window's own drawable shows after present, ARGB rows from the top.
std::vector<uint32_t> windowPixels(int width, int height) {
  using GetIntegerv = void (*)(unsigned, int*);
  using BindFramebuffer = void (*)(unsigned, unsigned);
  using ReadPixels = void (*)(int, int, int, int, unsigned, unsigned, void*);
  // The functions are looked up at run time in the current GL context; if any is missing the
  // result is empty, which the caller's size check catches.
  const auto getIntegerv = reinterpret_cast<GetIntegerv>(SDL_GL_GetProcAddress("glGetIntegerv"));
  const auto bind = reinterpret_cast<BindFramebuffer>(SDL_GL_GetProcAddress("glBindFramebuffer"));
  const auto read = reinterpret_cast<ReadPixels>(SDL_GL_GetProcAddress("glReadPixels"));
  if (!getIntegerv || !bind || !read) return {};
  // These are the standard OpenGL enum values for the read framebuffer, its binding query, RGBA
  // and unsigned bytes.
  constexpr unsigned kReadFramebuffer = 0x8CA8, kReadBinding = 0x8CAA, kRgba = 0x1908, kBytes = 0x1401;
  int before = 0;
  // The current read binding is saved and put back afterward, so the device's own framebuffer
  // binding is undisturbed.
  getIntegerv(kReadBinding, &before);
  // Binding 0 reads the window's default framebuffer, the surface that present draws into.
  bind(kReadFramebuffer, 0);
  std::vector<uint8_t> rgba(size_t(width) * height * 4);
  read(0, 0, width, height, kRgba, kBytes, rgba.data());
  bind(kReadFramebuffer, unsigned(before));
  std::vector<uint32_t> out(size_t(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = &rgba[(size_t(height - 1 - y) * width + x) * 4];  // the drawable's row 0 is its bottom
      // Each RGBA byte group is packed into opaque ARGB; the read alpha byte is ignored.
      out[size_t(y) * width + x] = 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
  return out;
}

// SDL's record of a window can differ from the drawable the window system gives it: a full-screen
// request nobody carries out (X without a window manager) leaves SDL believing the display's size. The
// offscreen driver behaves alike when the window is resized: its surface keeps its size. The frame goes
// whole into the real drawable, scaled with its aspect kept, never cut by SDL's larger record.
TEST_F(CallerWindow, TheFrameFillsTheRealDrawableWhateverSdlRecords) {
  if (std::string(SDL_GetCurrentVideoDriver()) != "offscreen") GTEST_SKIP() << "needs a surface that keeps its size";
  SDL_Window* window = gameWindow();
  ASSERT_TRUE(window) << SDL_GetError();
  auto device = plat::Device::create(window, squareFrame());
  ASSERT_TRUE(device);
  // SDL now records 400 × 400 while the offscreen surface stays 200 × 100. The present rectangle
  // still follows the real drawable: 100 × 100 fitted into 200 × 100 gives x = (200 − 100) / 2 =
  // 50.
  SDL_SetWindowSize(window, 400, 400);
  int sw = 0, sh = 0;
  SDL_GL_GetDrawableSize(window, &sw, &sh);
  ASSERT_EQ(sw, 400);  // SDL's record, not the drawable's
  EXPECT_EQ(device->presentRect(), (plat::Rect{50, 0, 100, 100}));

  // The frame: blue, its top row white and its bottom row green.
  device->clear(0xFF336699);
  // Clears limited by the viewport paint only the top and bottom rows, so the checks can tell
  // whether the frame is upright and uncut.
  ASSERT_EQ(device->setViewport({0, 0, 100, 1}), plat::D3D_OK);
  device->clear(0xFFFFFFFF);
  ASSERT_EQ(device->setViewport({0, 99, 100, 1}), plat::D3D_OK);
  device->clear(0xFF00FF00);
  ASSERT_EQ(device->setViewport({0, 0, 100, 100}), plat::D3D_OK);
  ASSERT_EQ(device->present(), plat::D3D_OK);
  // Only the real 200 × 100 drawable is read, not SDL's 400 × 400 record.
  const std::vector<uint32_t> shown = windowPixels(200, 100);
  ASSERT_EQ(shown.size(), 200u * 100u);
  auto at = [&](int x, int y) { return hex(shown[size_t(y) * 200 + x]); };
  EXPECT_EQ(at(100, 0), hex(0xFFFFFFFF));   // the frame's top row at the top
  EXPECT_EQ(at(100, 99), hex(0xFF00FF00));  // its bottom row at the bottom
  EXPECT_EQ(at(50, 50), hex(0xFF336699));   // its left column
  EXPECT_EQ(at(149, 50), hex(0xFF336699));  // its right column
  // Columns 49 and 150 lie just outside the 50-to-149 span and must be the black bars.
  EXPECT_EQ(at(49, 50), hex(0xFF000000));   // the bars
  EXPECT_EQ(at(150, 50), hex(0xFF000000));
  device.reset();
  SDL_DestroyWindow(window);
}

TEST_F(CallerWindow, WindowWithoutOpenGlIsRefused) {
  // The window lacks SDL_WINDOW_OPENGL, so creating a device on it gives NOTAVAILABLE and a
  // non-empty reason.
  SDL_Window* window = SDL_CreateWindow("plain", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
  ASSERT_TRUE(window) << SDL_GetError();
  plat::Result r = plat::D3D_OK;
  std::string why;
  EXPECT_FALSE(plat::Device::create(window, plat::DeviceParams{}, &r, &why));
  EXPECT_EQ(r, plat::D3DERR_NOTAVAILABLE);
  EXPECT_FALSE(why.empty());
  // A null window gives INVALIDCALL.
  EXPECT_FALSE(plat::Device::create(nullptr, plat::DeviceParams{}, &r));
  EXPECT_EQ(r, plat::D3DERR_INVALIDCALL);
  SDL_DestroyWindow(window);
}

}  // namespace
}  // namespace plat_test

/*
 * Owns the window, the rendering device, the sprite batch and named fonts, and draws each frame
 * between beginScene and endScene. The constructor starts the video system, logs the adapter and
 * the fitting display modes, makes the window, fills the present parameters from the window and
 * mode state, makes the device, then the sprite and the system font; any failure there throws an
 * aApplication error code as uint32_t. Fonts are kept by name with their description and a pointer
 * to the caller's holder, so resetDevice can release and remake them in place. Switching between
 * full screen and window refills the parameters and resets the device.
 */
#include "ox2k/gfx/a_graphServer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

#include "ox2k/core/a_application.h"
#include "ox2k/core/a_fileServer.h"
#include "ox2k/core/a_log.h"
#include "ox2k/gfx/a_image.h"
#include "platform/folders.h"
#include "platform/pixel_formats.h"

namespace {

// The adapter as the video-memory query saw it; made on first use, dropped by releaseDirectDraw.
std::optional<plat::AdapterInfo> g_directDraw;

// A successful query is cached until releaseDirectDraw; a failed one is not, so the next call
// tries again.
bool createDirectDraw() {
  if (g_directDraw) return true;
  plat::AdapterInfo info;
  if (!plat::queryAdapter(info)) {
    a_log("aGraphServer. Error create DirectDraw interface (%s)", plat::resultName(plat::DDERR_NODIRECTDRAWHW));
    return false;
  }
  g_directDraw = info;
  return true;
}

const char* yesNo(bool b) { return b ? "yes" : "no"; }

}  // namespace

// ---- construction and destruction ----

aGraphServer::aGraphServer(uint16_t width, uint16_t height, bool fullscreen, bool hiColor, const char* title,
                           uint32_t iconId, bool vsync, bool multithreaded)
    : m_viewport(0, 0, width, height),
      m_screenWidth(width),
      m_screenHeight(height),
      m_windowWidth(width),
      m_windowHeight(height),
      m_fullscreen(fullscreen),
      m_hiColor(hiColor),
      m_vsync(vsync) {
  // Reset again when the first frame ends, so frame timing starts from the first presented frame.
  m_frameTimer.reset();

  // The display system stands where the Direct3D object stood.
  if (!plat::initVideo()) {
    a_log("aGraphServer. Error create D3D object");
    // Thrown before anything else exists, so nothing needs undoing.
    throw uint32_t(aApplication::ErrCreateD3D);
  }

  plat::AdapterInfo adapter;
  if (!plat::queryAdapter(adapter)) {
    a_log("aGraphServer. Error get default adapter identifier");
  } else {
    a_log("%s", ox2k::log::kDashLine);
    // getVideoMemoryMB runs the cached query, so the adapter info is filled here already.
    a_log("Adapter: %s %d MB", adapter.renderer.c_str(), int(getVideoMemoryMB()));
    a_log("Driver:  %s, version %u.%u.%u.%u", adapter.vendor.c_str(), adapter.driverVersion[0],
          adapter.driverVersion[1], adapter.driverVersion[2], adapter.driverVersion[3]);
    a_log("%s", ox2k::log::kDashLine);
  }

  // A zero or negative size means the desktop mode is unknown; hasFullscreenMode then refuses full
  // screen.
  m_desktopMode = plat::desktopMode();
  if (m_desktopMode.width <= 0 || m_desktopMode.height <= 0)
    a_log("aGraphServer. Get adapter mode failed (%s)", plat::resultName(plat::D3DERR_NOTAVAILABLE));
  else
    logMode("Detected  windowed  mode:", m_desktopMode);

  m_modes = plat::displayModes();
  // selectModes returns indexes into m_modes, −1 for a format without a mode of exactly this size.
  const ModeChoice choice = selectModes(m_modes, width, height);
  m_mode16 = choice.mode16;
  m_mode32 = choice.mode32;

  // Hardware first, then the reference device; both are the one OpenGL driver here.
  plat::DeviceCaps caps;
  bool haveCaps = false;
  // Both attempts make the same query, so the second only runs again what failed.
  for (const char* type : {"HAL", "REF"}) {
    a_log("aGraphServer. Getting %s device capabilities", type);
    if (plat::queryAdapter(adapter, &caps)) {
      logAdapterCaps(caps);
      haveCaps = true;
      break;
    }
    a_log("Failed (%s)", plat::resultName(plat::D3DERR_NOTAVAILABLE));
  }
  if (!haveCaps || !caps.hardwareTransformAndLight)
    a_log("aGraphServer: SOFTWARE_VERTEXPROCESSING");
  else if (caps.pureDevice)
    a_log("aGraphServer: HARDWARE_VERTEXPROCESSING, PUREDEVICE");
  else
    a_log("aGraphServer: HARDWARE_VERTEXPROCESSING");
  // The device is used from the thread that made it; multithreaded use needs nothing more here.
  (void)multithreaded;

  // A portrait desktop forces the window for good; an unknown desktop mode of 0 × 0 does not count
  // as portrait.
  if (m_desktopMode.width < m_desktopMode.height) {
    if (m_fullscreen)
      a_log("aGraphServer. Portrait desktop %ix%i, switch to windowed mode", m_desktopMode.width,
            m_desktopMode.height);
    m_fullscreen = false;
    m_windowedOnly = true;
  }

  // The window comes first because createWindow may change m_fullscreen and fillPresentParams
  // records both the window and that flag.
  createWindow(title, iconId);
  fillPresentParams();

  plat::Result result = plat::E_FAIL;
  std::string why;
  // A constructor that throws gets no destructor call, so this path undoes by hand what was made:
  // device, the application's link to this server and the window.
  m_device = plat::Device::create(plat::sdlWindow(m_window), deviceParams(), &result, &why);
  if (!m_device) {
    a_log("aGraphServer. Error create device object (%s)", plat::resultName(result));
    if (!why.empty()) a_log("aGraphServer. %s", why.c_str());
    releaseDevice();
    if (aApplication* app = aApplication::get(); app && app->graphServer() == this) app->setGraphServer(nullptr);
    destroyWindow();
    throw uint32_t(result == plat::D3DERR_DRIVERINTERNALERROR ? aApplication::ErrDriverInternal
                                                               : aApplication::ErrCreateDevice);
  }
  // A negative refresh rate from the desktop is stored as 0.
  m_desktopRefreshRate = uint32_t(std::max(0, plat::desktopMode().refreshRate));

  // No font is registered yet, so only the sprite is made here; createFont below makes the system
  // font itself.
  createSpriteAndFonts();

  plat::LogFont system;
  system.height = -15;
  system.weight = plat::FW_BOLD;
  system.charSet = plat::DEFAULT_CHARSET;
  std::strcpy(system.faceName, "Arial");
  // The entry keeps its description and holder, so device resets remake the font without the
  // caller.
  createFont("__system__", system, &m_systemFont);

  // The video-memory query is ready for the log from here on; there is no cooperative level to set.
  // The application's shutdown drops it.
  createDirectDraw();
  // The application's shutdown will call this to drop the cached adapter info.
  if (aApplication* app = aApplication::get()) app->services().releaseDirectDraw = &aGraphServer::releaseDirectDraw;
}

// The device and fonts go before the window they draw into; the font holders are emptied by
// releaseDevice, then the system entry is removed.
aGraphServer::~aGraphServer() {
  releaseDevice();
  deleteFont("__system__");
  aApplication* app = aApplication::get();
  if (app && app->graphServer() == this) app->setGraphServer(nullptr);
  destroyWindow();
  // With no samples the divisor is 1, so the average logs as 0.0.
  a_log("aGraphServer. Average fps %4.1f", double(m_fpsSum / float(m_fpsSamples ? m_fpsSamples : 1)));
  m_fonts.clear();
}

void aGraphServer::destroyWindow() {
  if (!m_window) return;
  aApplication* app = aApplication::get();
  // The application's window is cleared only when it is this one, so another server's window is
  // not unregistered.
  if (app && app->window() == m_window) {
    app->setWindow(nullptr);
    app->windowClass().registered = false;
  }
  plat::destroyWindow(m_window);
  m_window = nullptr;
}

uint32_t aGraphServer::getVideoMemoryMB() {
  // 0 when the adapter cannot be queried.
  if (!createDirectDraw()) return 0;
  return g_directDraw->videoMemoryMB;
}

void aGraphServer::releaseDirectDraw() { g_directDraw.reset(); }

// ---- log lines ----

void aGraphServer::logMode(const char* label, const plat::DisplayMode& mode) {
  a_log("aGraphServer. %s %4ix%4i %3iHz %i", label, mode.width, mode.height, mode.refreshRate, int(mode.format));
}

void aGraphServer::logAdapterCaps(const plat::DeviceCaps& caps) {
  // Example: immediate present and intervals 1 and 4 give "imm 1 4".
  std::string intervals = caps.presentImmediate ? "imm " : "";
  for (int i = 0; i < 4; ++i)
    if (caps.presentInterval[i]) intervals += i < 3 ? std::to_string(i + 1) + " " : std::string("4");
  a_log("%s", "");
  a_log("----------------- Adapter capabilities --------------------------");
  a_log("        Can render windowed: %s", yesNo(caps.canRenderWindowed));
  a_log("        Can manage resource: %s", yesNo(caps.canManageResource));
  a_log("           Dynamic textures: %s", yesNo(caps.dynamicTextures));
  a_log("      No 2D During 3D Scene: %s", yesNo(caps.no2DDuring3DScene));
  a_log("     Presentation intervals: %s", intervals.c_str());
  a_log("  Separate texture memories: %s", yesNo(caps.separateTextureMemories));
  a_log("  Texture non local vid mem: %s", yesNo(caps.textureNonLocalVidMem));
  a_log("      Texture system memory: %s", yesNo(caps.textureSystemMemory));
  a_log("       Texture video memory: %s", yesNo(caps.textureVideoMemory));
  a_log("      Source blend SRCALPHA: %s", yesNo(caps.srcBlendSrcAlpha));
  a_log("     Dest blend INVSRCALPHA: %s", yesNo(caps.destBlendInvSrcAlpha));
  a_log("             Dest blend ONE: %s", yesNo(caps.destBlendOne));
  a_log("           Max texture size: %ix%i", int(caps.maxTextureWidth), int(caps.maxTextureHeight));
  a_log("   Max texture aspect ratio: %i", int(caps.maxTextureAspectRatio));
  a_log("                 Power of 2: %s", yesNo(caps.pow2));
  a_log("                Square only: %s", yesNo(caps.squareOnly));
  a_log("               Alpha pixels: %s", yesNo(caps.alphaPixels));
  a_log("        Max primitive count: %i", int(caps.maxPrimitiveCount));
  a_log("%s", ox2k::log::kDashLine);
  a_log("%s", "");
}

// ---- modes and the window ----

aGraphServer::ModeChoice aGraphServer::selectModes(const std::vector<plat::DisplayMode>& modes, uint16_t width,
                                                   uint16_t height) {
  // Keeps, for each of the two formats, the mode of exactly the asked size with the highest
  // refresh rate. Example: R5G6B5 modes at 60 Hz and 75 Hz select the 75 Hz one.
  ModeChoice choice;
  for (size_t i = 0; i < modes.size(); ++i) {
    const plat::DisplayMode& m = modes[i];
    if (m.width != width || m.height != height) continue;
    logMode("Detected fullscreen mode:", m);
    // Among equal refresh rates the mode listed later wins.
    if (m.format == uint32_t(plat::D3DFMT_R5G6B5)) {
      if (choice.mode16 < 0 || m.refreshRate >= modes[size_t(choice.mode16)].refreshRate) choice.mode16 = int(i);
    } else if (m.format == uint32_t(plat::D3DFMT_X8R8G8B8)) {
      if (choice.mode32 < 0 || m.refreshRate >= modes[size_t(choice.mode32)].refreshRate) choice.mode32 = int(i);
    }
  }
  if (choice.mode16 < 0) a_log("aGraphServer. 16 bit fullscreen mode not found");
  else logMode("Selected fullscreen 16 bit mode:", modes[size_t(choice.mode16)]);
  if (choice.mode32 < 0) a_log("aGraphServer. 32 bit fullscreen mode not found");
  else logMode("Selected fullscreen 32 bit mode:", modes[size_t(choice.mode32)]);
  return choice;
}

// A plain function for the platform layer; messages go to the application when one exists.
intptr_t aGraphServer::wndProc(plat::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (aApplication* app = aApplication::get()) return app->windowProc(window, message, wParam, lParam);
  return plat::defWindowProc(window, message, wParam, lParam);
}

void aGraphServer::createWindow(const char* title, uint32_t iconId) {
  aApplication* app = aApplication::get();
  // The server is registered before the window exists and unregistered again when creation fails
  // below.
  if (app) app->setGraphServer(this);
  else a_log("aGraphServer. Error, aApplication object not created!");
  const std::string appTitle = app ? app->title() : std::string("Unnamed");

  // There are no icon resources: the window keeps the desktop's default icon whatever iconId says.
  (void)iconId;
  // m_frame is still empty on first creation, so this first placement ignores the desktop frame.
  const plat::Rect client = windowedClientRect();
  plat::WindowDesc desc;
  desc.className = appTitle;
  desc.title = (title && *title) ? title : appTitle;
  desc.centered = false;
  desc.x = client.x;
  desc.y = client.y;
  desc.width = client.width;
  desc.height = client.height;
  desc.openGL = true;
  desc.hidden = true;
  m_window = plat::createWindow(desc, &aGraphServer::wndProc);
  if (!m_window) {
    a_log("aGraphServer. Error create window");
    if (app && app->graphServer() == this) app->setGraphServer(nullptr);
    throw uint32_t(aApplication::ErrCreateDevice);
  }
  // The desktop tells the frame it draws around the window only once the window is shown: the window
  // is then placed again with its frame inside the work area.
  plat::showWindow(m_window);
  readFrame();
  // Placed again only when a frame was seen; the client rectangle is recomputed with it.
  if (m_frame != plat::WindowFrame()) {
    const plat::Rect placed = windowedClientRect();
    plat::setWindowRect(m_window, placed.x, placed.y, placed.width, placed.height);
  }
  int cw = 0, ch = 0;
  plat::clientSize(m_window, cw, ch);
  // Client sizes are clamped into 16 bits before storing.
  m_clientWidth = uint16_t(std::clamp(cw, 0, 0xFFFF));
  m_clientHeight = uint16_t(std::clamp(ch, 0, 0xFFFF));

  if (!m_windowedOnly) {
    // A client area smaller than the game's screen forces full screen; placeFullscreen below may
    // still refuse it.
    if (m_clientWidth < m_screenWidth || m_clientHeight < m_screenHeight) {
      m_fullscreen = true;
      a_log("To low resolution, switch to fullscreen");
    }
    if (m_fullscreen) m_fullscreen = placeFullscreen();
  }
  plat::showWindow(m_window);
  if (app) {
    app->setWindow(m_window);
    app->windowClass().className = appTitle;
    app->windowClass().instance = app->instance();
    app->windowClass().registered = true;
  }
}

// Fits the client into the work area less the frame; when it does not fit, both sides shrink by
// the same factor. Example: 800 × 600 asked with 600 × 450 of room gives scale 0.75 and a 600 ×
// 450 window; a frame-free work area at (0, 0) then gives the outer rectangle (0, 0, 600, 450).
plat::Rect aGraphServer::calcWindowRect(uint16_t width, uint16_t height) {
  plat::Rect work = aApplication::workArea();
  if (work.width <= 0 || work.height <= 0) work = plat::workArea();  // no application start-up yet
  // The desktop's frame around the client area takes its share of the work area.
  const int frameWidth = m_frame.left + m_frame.right;
  const int frameHeight = m_frame.top + m_frame.bottom;
  const int roomWidth = work.width - frameWidth;
  const int roomHeight = work.height - frameHeight;
  const float scale = std::min(float(roomWidth) / float(width), float(roomHeight) / float(height));
  if (scale >= 1.0f) {
    m_windowWidth = width;
    m_windowHeight = height;
  } else {
    // At least one pixel on each side, however small the room.
    m_windowWidth = uint16_t(std::max(1, int(float(m_screenWidth) * scale)));
    m_windowHeight = uint16_t(std::max(1, int(float(m_screenHeight) * scale)));
  }
  const int outerWidth = m_windowWidth + frameWidth;
  const int outerHeight = m_windowHeight + frameHeight;
  return {work.x + (work.width - outerWidth) / 2, work.y + (work.height - outerHeight) / 2, outerWidth, outerHeight};
}

plat::Rect aGraphServer::windowedClientRect() {
  const plat::Rect outer = calcWindowRect(m_screenWidth, m_screenHeight);
  // The client area lies inside the outer rectangle, moved by the frame's left and top.
  return {outer.x + m_frame.left, outer.y + m_frame.top, m_windowWidth, m_windowHeight};
}

void aGraphServer::readFrame() {
  plat::WindowFrame frame;
  if (!plat::windowFrame(m_window, frame)) return;
  // Negative frame parts count as 0.
  frame = {std::max(0, frame.left), std::max(0, frame.top), std::max(0, frame.right), std::max(0, frame.bottom)};
  // A window in full screen or just back from it has no frame yet: the one seen before still holds.
  if (frame != plat::WindowFrame()) m_frame = frame;
}

bool aGraphServer::placeFullscreen() {
  // A refusal is remembered in m_fullscreenRefused, so hasFullscreenMode stays false and later
  // requests fail without trying again.
  if (!hasFullscreenMode() || !plat::setFullscreen(m_window, true)) {
    if (!m_windowedOnly) m_fullscreenRefused = true;
    a_log("aGraphServer. No fullscreen mode %ix%i, switch to windowed mode", int(m_screenWidth),
          int(m_screenHeight));
    return false;
  }
  // In full screen the window size is the game's screen size.
  m_windowWidth = m_screenWidth;
  m_windowHeight = m_screenHeight;
  return true;
}

void aGraphServer::placeWindowed() {
  // The frame is read again after leaving full screen; readFrame keeps the earlier one while the
  // desktop reports none.
  plat::setFullscreen(m_window, false);
  readFrame();
  const plat::Rect client = windowedClientRect();
  plat::setWindowRect(m_window, client.x, client.y, client.width, client.height);
}

bool aGraphServer::hasFullscreenMode() const {
  return !m_windowedOnly && !m_fullscreenRefused && m_desktopMode.width > 0 && m_desktopMode.height > 0;
}

void aGraphServer::setFullscreen(bool fullscreen) {
  if (m_windowedOnly || fullscreen == m_fullscreen) return;
  if (fullscreen) {
    if (!placeFullscreen()) return;  // the window stays as it is, and so does the device
  } else {
    placeWindowed();
  }
  // The flag is set before fillPresentParams reads it, and the device is reset with the new
  // parameters before the window is shown again.
  m_fullscreen = fullscreen;
  fillPresentParams();
  resetDevice();
  plat::showWindow(m_window);
}

bool aGraphServer::fitsWindow(uint16_t width, uint16_t height) const {
  return m_clientWidth >= width && m_clientHeight >= height;
}

void aGraphServer::fillPresentParams() {
  m_presentParams = PresentParams();
  // Any path that set full screen on a windowed-only server is undone here.
  if (m_fullscreen && m_windowedOnly) m_fullscreen = false;
  if (m_fullscreen) {
    // Desktop full screen: the display stays in its mode and the picture, made at the screen size, is
    // scaled into it.
    m_presentParams.backBufferWidth = m_screenWidth;
    m_presentParams.backBufferHeight = m_screenHeight;
    // The back buffer is always the game's screen size in the desktop format; only where vsync is
    // recorded differs between the two modes.
    m_presentParams.backBufferFormat = m_desktopMode.format;
    m_presentParams.fullScreenRefreshRate = 0;
    m_presentParams.presentationInterval = m_vsync ? PresentInterval::One : PresentInterval::Immediate;
    m_presentParams.swapEffect = SwapEffect::Copy;
  } else {
    m_presentParams.backBufferWidth = m_screenWidth;
    m_presentParams.backBufferHeight = m_screenHeight;
    m_presentParams.backBufferFormat = m_desktopMode.format;
    m_presentParams.swapEffect = m_vsync ? SwapEffect::CopyVSync : SwapEffect::Copy;
  }
  m_presentParams.backBufferCount = 1;
  m_presentParams.deviceWindow = m_window;
  m_presentParams.windowed = !m_fullscreen;
  m_presentParams.lockableBackBuffer = true;
  m_presentParams.depthBuffer = false;
  m_presentParams.multiSample = 0;
}

plat::DeviceParams aGraphServer::deviceParams() const {
  plat::DeviceParams p;
  p.width = uint16_t(m_presentParams.backBufferWidth);
  p.height = uint16_t(m_presentParams.backBufferHeight);
  // vsync is read back from the field that matches the mode: windowed from the swap effect, full
  // screen from the present interval.
  p.vsync = m_presentParams.windowed ? m_presentParams.swapEffect == SwapEffect::CopyVSync
                                     : m_presentParams.presentationInterval == PresentInterval::One;
  if (const plat::FakeDisplay* fake = plat::fakeDisplay()) p.powerOfTwoTextures = fake->powerOfTwoTextures;
  return p;
}

// ---- device loss and reset ----

bool aGraphServer::resetDevice() {
  // Fonts and sprite are released even when there is no device; after a failed reset they stay
  // released until a reset succeeds.
  releaseFonts();
  if (!m_device) return false;
  plat::Result r = m_device->reset(deviceParams());
  if (plat::failed(r)) {
    a_log("aGraphServer. Device reset failed (%s)", plat::resultName(r));
    return false;
  }
  // The viewport goes back to the whole screen, and the buffer is cleared to opaque black before
  // the sprite and fonts are remade.
  m_viewport = aRect(0, 0, m_screenWidth, m_screenHeight);
  setDeviceViewport(m_viewport);
  r = m_device->clear(0xFF000000u);
  if (plat::failed(r)) {
    a_log("aGraphServer. Clear failed (%s)", plat::resultName(r));
    return false;
  }
  createSpriteAndFonts();
  m_desktopRefreshRate = uint32_t(std::max(0, plat::desktopMode().refreshRate));
  return true;
}

void aGraphServer::releaseFonts() {
  // Only the holders are emptied; the entries keep their descriptions, so createSpriteAndFonts
  // remakes every font into the same holder.
  for (auto& [name, entry] : m_fonts) entry.target->reset();
  m_sprite.reset();
}

void aGraphServer::createSpriteAndFonts() {
  plat::Result r = plat::E_FAIL;
  m_sprite = plat::Sprite::create(m_device.get(), &r);
  if (!m_sprite) a_log("aGraphServer. Sprite creation failed (%s)", plat::resultName(r));
  for (auto& [name, entry] : m_fonts) {
    *entry.target = plat::Font::create(m_device.get(), entry.desc, &r);
    if (!*entry.target) a_log("aGraphServer. Font '%s' creation failed (%s)", name.c_str(), plat::resultName(r));
  }
}

void aGraphServer::releaseDevice() {
  releaseFonts();
  m_sprite.reset();
  m_device.reset();
}

// ---- fonts ----

void aGraphServer::createFont(const std::string& name, const plat::LogFont& desc,
                              std::unique_ptr<plat::Font>* target) {
  // A null holder is ignored; a duplicate name is logged and leaves the existing entry and the new
  // holder untouched. The holder is written again at every reset, so it must live until
  // deleteFont.
  if (!target) return;
  if (m_fonts.count(name)) {
    a_log("aGraphServer. Font with name '%s' already exists", name.c_str());
    return;
  }
  m_fonts[name] = FontEntry{desc, target};
  plat::Result r = plat::E_FAIL;
  *target = plat::Font::create(m_device.get(), desc, &r);
  if (!*target) a_log("aGraphServer. Font '%s' creation failed (%s)", name.c_str(), plat::resultName(r));
}

void aGraphServer::deleteFont(const std::string& name) {
  const auto it = m_fonts.find(name);
  if (it == m_fonts.end()) {
    a_log("aGraphServer::deleteFont. Font '%s' not exists", name.c_str());
    return;
  }
  it->second.target->reset();
  m_fonts.erase(it);
}

// ---- scenes ----

bool aGraphServer::beginScene() {
  // Scenes must alternate with endScene; a second begin is refused.
  if (m_sceneStarted) {
    a_log("aGraphServer::beginScene() - previous scene not finished");
    return false;
  }
  // An internal driver error throws; a lost device skips the frame; a device waiting for reset
  // rereads the desktop mode, refills the parameters and resets, and this frame is still skipped
  // so the next one starts on the reset device.
  switch (m_device->testCooperativeLevel()) {
    case plat::D3DERR_DRIVERINTERNALERROR:
      a_log("aGraphServer::beginScene() - D3DERR_DRIVERINTERNALERROR");
      throw uint32_t(aApplication::ErrDriverInternal);
    case plat::D3DERR_DEVICELOST:
      a_log("aGraphServer::beginScene() - D3DERR_DEVICELOST");
      return false;
    case plat::D3DERR_DEVICENOTRESET:
      a_log("aGraphServer::beginScene() - D3DERR_DEVICENOTRESET");
      m_desktopMode = plat::desktopMode();
      fillPresentParams();
      resetDevice();
      return false;
    default: break;
  }

  // The viewport is widened to the whole screen so the clear covers the back buffer, then put back
  // once the sprite has begun. A clear colour of 0 skips clearing.
  const aRect saved = m_viewport;
  setViewport(aRect(0, 0, m_screenWidth, m_screenHeight));
  if (m_clearColor != 0) {
    const plat::Result r = m_device->clear(m_clearColor);
    if (plat::failed(r)) a_log("aGraphServer. Clear failed (%s)", plat::resultName(r));
  }
  plat::Result r = m_device->beginScene();
  if (plat::failed(r)) {
    a_log("aGraphServer. BeginScene failed (%s)", plat::resultName(r));
    return false;
  }
  r = m_sprite ? m_sprite->begin() : plat::D3DERR_INVALIDCALL;
  if (plat::failed(r)) {
    a_log("aGraphServer. BeginSprite failed (%s)", plat::resultName(r));
    // The device scene is closed again, so that the next scene start is not refused for it.
    m_device->endScene();
    return false;
  }
  setViewport(saved);

  // Screen-pixel projection, alpha blending on and no lighting are the device's fixed set-up.
  setColorFactor(1.0f, 1.0f, 1.0f, 1.0f);
  m_device->setBlendMode(plat::BlendMode::Alpha);
  // The colour operation goes back with the word, so that word 0 always draws texture × colour.
  m_device->setColorOp(plat::ColorOp::Modulate);
  // The recorded states match what was just sent, so setBlendMode and setTextureFilter skip
  // sending them again.
  m_blendMode = 0;
  m_linearFilter = true;
  m_device->setFilter(plat::Filter::Linear);
  m_sceneStarted = true;
  return true;
}

// Both callbacks must be set and shown must report true.
bool aGraphServer::cursorShown() const { return m_cursor.shown && m_cursor.draw && m_cursor.shown(); }

// Below 30 fps the counter is red: 29.9 draws red, 30.0 white.
uint32_t aGraphServer::fpsTextColor(float fps) { return fps < 30.0f ? 0xFFFF0000u : 0xFFFFFFFFu; }

void aGraphServer::endScene() {
  if (!m_sceneStarted) {
    a_log("aGraphServer::endScene() - scene not started");
    return;
  }
  // Cursor and fps text draw over the whole screen with full colour factors; the viewport stays
  // the whole screen after the scene.
  setViewport(aRect(0, 0, m_screenWidth, m_screenHeight));
  for (int32_t& f : m_colorFactor) f = 255;

  const bool cursor = cursorShown();
  if (cursor) m_cursor.draw();

  if (m_systemFont && m_showFps) {
    char text[32];
    std::snprintf(text, sizeof text, "%4.1f", double(m_fps));
    plat::Rect box{m_fpsX, m_fpsY, 120, 20};
    m_systemFont->drawText(text, box, 0, fpsTextColor(m_fps));
  }

  plat::Result r = m_sprite ? m_sprite->end() : plat::D3DERR_INVALIDCALL;
  if (plat::failed(r)) a_log("aGraphServer. EndSprite failed (%s)", plat::resultName(r));
  r = m_device->endScene();
  if (plat::failed(r)) a_log("aGraphServer. EndScene failed (%s)", plat::resultName(r));
  r = m_device->present();
  if (plat::failed(r)) a_log("aGraphServer. Present failed (%s)", plat::resultName(r));

  double t = 0;
  // The first frame only starts the timer, so t is 0 then; later t is the time since that start.
  if (m_firstFrame) {
    m_firstFrame = false;
    m_frameTimer.reset();
  } else {
    t = double(m_frameTimer.getTime());
    ++m_framesCounted;
    m_accumulated += t - m_previousFrame;
  }
  // Every 0.3 of timer time the rate is frames over time since the last measure. Example: 20
  // frames over 0.32 gives 62.5 fps.
  if (t - m_lastMeasure > 0.3) {
    m_fps = float(double(m_framesCounted) / m_accumulated);
    m_fpsSum += m_fps;
    ++m_fpsSamples;
    m_framesCounted = 0;
    m_accumulated = 0;
    m_lastMeasure = t;
  }
  // The cursor advances by the time since the previous frame.
  if (cursor && m_cursor.advance) m_cursor.advance(float(t - m_previousFrame));
  m_previousFrame = t;
  m_sceneStarted = false;
}

// ---- render states ----

void aGraphServer::sendColorOp(int32_t op) {
  // An unknown value leaves the device's operation as it was, while setBlendMode still records the
  // new mode word.
  switch (op) {
    case aBlendMode::Modulate: m_device->setColorOp(plat::ColorOp::Modulate); break;
    case aBlendMode::ColorAdd: m_device->setColorOp(plat::ColorOp::Add); break;
    case aBlendMode::ColorSubtract: m_device->setColorOp(plat::ColorOp::Subtract); break;
    case aBlendMode::ColorReverseSubtract: m_device->setColorOp(plat::ColorOp::ReverseSubtract); break;
    case aBlendMode::ColorFill: m_device->setColorOp(plat::ColorOp::SelectColor); break;
    default: break;  // no such operation: the device keeps its own
  }
}

void aGraphServer::sendBlend(int32_t blend) {
  switch (blend) {
    case aBlendMode::Alpha: m_device->setBlendMode(plat::BlendMode::Alpha); break;
    case aBlendMode::Additive: m_device->setBlendMode(plat::BlendMode::Additive); break;
    default: break;  // no such blending: the device keeps its own
  }
}

// The mode word holds a colour-operation part and a blending part; only the part that changed is
// sent to the device.
void aGraphServer::setBlendMode(int32_t mode) {
  if (mode == m_blendMode) return;
  if ((mode & aBlendMode::ColorMask) != (m_blendMode & aBlendMode::ColorMask)) sendColorOp(mode & aBlendMode::ColorMask);
  if ((mode & aBlendMode::BlendMask) != (m_blendMode & aBlendMode::BlendMask)) sendBlend(mode & aBlendMode::BlendMask);
  m_blendMode = mode;
}

void aGraphServer::setTextureFilter(bool linear) {
  if (linear == m_linearFilter) return;
  m_linearFilter = linear;
  m_device->setFilter(linear ? plat::Filter::Linear : plat::Filter::Point);
}

// Clamping the right and bottom at least to the left and top gives a rectangle wholly off screen a
// zero-size viewport rather than a negative one.
void aGraphServer::setDeviceViewport(const aRect& v) {
  // The device clips to the part of the rectangle that lies on the screen.
  const int l = std::clamp(v.left(), 0, int(m_screenWidth)), t = std::clamp(v.top(), 0, int(m_screenHeight));
  const int r = std::clamp(v.right(), l, int(m_screenWidth)), b = std::clamp(v.bottom(), t, int(m_screenHeight));
  m_device->setViewport({l, t, r - l, b - t});
}

void aGraphServer::setViewport(const aRect& viewport) {
  m_viewport = viewport;
  setDeviceViewport(viewport);
}

// Stored in the order alpha, red, green, blue to match the bytes of 0xAARRGGBB.
void aGraphServer::setColorFactor(float red, float green, float blue, float alpha) {
  m_colorFactor[0] = int32_t(alpha * 255.0f);
  m_colorFactor[1] = int32_t(red * 255.0f);
  m_colorFactor[2] = int32_t(green * 255.0f);
  m_colorFactor[3] = int32_t(blue * 255.0f);
}

// Scales each byte by its factor over 255, clamped to 0…255. Example: alpha factor 0.5 is stored
// as 127, so alpha 0xFF becomes 255 × 127 / 255 = 127.
uint32_t aGraphServer::applyColorFactor(uint32_t color) const {
  uint32_t out = 0;
  for (int i = 0; i < 4; ++i) {  // factors in the order alpha, red, green, blue
    const int shift = 24 - 8 * i;
    const int64_t c = int64_t(color >> shift & 0xFF) * m_colorFactor[i] / 255;
    out |= uint32_t(std::clamp<int64_t>(c, 0, 255)) << shift;
  }
  return out;
}

aGraphServer* aGraphServer::current() {
  aApplication* app = aApplication::get();
  return app ? app->graphServer() : nullptr;
}

// ---- read-back ----

bool aGraphServer::saveScreenshot(const std::string& folder, const std::string& prefix) {
  // Through the file server the folder is made when missing and mapped to its disk path; trailing
  // separators are then trimmed, keeping a lone one.
  aFileServer* fs = aFileServer::get();
  std::string real = folder;
  if (fs) {
    if (!fs->dirExists(folder, false)) fs->makeDir(folder);
    real = plat::diskPath(fs->manglePath(folder));
  }
  while (real.size() > 1 && (real.back() == '/' || real.back() == '\\')) real.pop_back();
  std::string name;
  // Takes the first free name from prefix000.bmp upward; numbers past 999 simply grow longer.
  for (unsigned n = 0;; ++n) {
    char number[16];
    std::snprintf(number, sizeof number, "%03u", n);
    name = real + "/" + prefix + number + ".bmp";
    std::error_code ec;
    const bool taken = std::filesystem::exists(name, ec);
    if (ec) {
      // The folder cannot be looked into (a link loop, no permission): no number will ever be free.
      a_log("Screenshot save failed: %s", name.c_str());
      return false;
    }
    if (!taken || n == 0xFFFFFFFFu) break;
  }
  // The frame is kept at the game's resolution, whatever size the window shows it at.
  const plat::Rect whole{0, 0, m_screenWidth, m_screenHeight};
  // No device means no file, and that is logged as a failure.
  const bool saved = m_device && plat::succeeded(m_device->saveBmp(name, &whole));
  if (saved) a_log("Screenshot saved: %s", name.c_str());
  else a_log("Screenshot save failed: %s", name.c_str());
  return saved;
}

// A failed read leaves the image as it was; otherwise it is detached and made anew at the area's
// size, and an empty area leaves it empty.
void aGraphServer::grabBackBuffer(aImage& image, const aRect* area) {
  if (!m_device) return;
  const plat::Rect rect = area ? plat::Rect{area->x, area->y, area->width, area->height}
                               : plat::Rect{0, 0, m_screenWidth, m_screenHeight};
  std::vector<uint32_t> pixels;
  if (plat::failed(m_device->readPixels(rect, pixels))) return;
  image.detach();
  image.create(uint16_t(rect.width), uint16_t(rect.height));
  if (rect.width == 0 || rect.height == 0) return;
  aImage::LockInfo lock;
  if (!image.lock(lock)) return;
  // The back buffer is X8R8G8B8: read-back gives each pixel with an opaque alpha byte.
  for (int y = 0; y < rect.height; ++y)
    std::memcpy(lock.data + size_t(y) * lock.pitch, pixels.data() + size_t(y) * size_t(rect.width),
                size_t(rect.width) * 4);
  image.unlock();
}

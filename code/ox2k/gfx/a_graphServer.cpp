#include "ox2k/gfx/a_graphServer.h"

#include <algorithm>

#include "ox2k/core/a_application.h"
#include "ox2k/core/a_log.h"

aGraphServer::aGraphServer(uint16_t width, uint16_t height, bool fullscreen, bool hiColor, const char* title, int iconId,
                           bool vsync, bool multithreaded)
    : m_screenWidth(width),
      m_screenHeight(height),
      m_windowWidth(width),
      m_windowHeight(height),
      m_fullscreen(fullscreen),
      m_hiColor(hiColor),
      m_vsync(vsync) {
  const plat::DisplayMode desktop = plat::desktopMode();
  if (desktop.width < desktop.height) {
    m_fullscreen = false;
    m_windowedOnly = true;
  }
  createWindow(title, iconId);
  m_desktopRefreshRate = uint32_t(std::max(0, plat::desktopMode().refreshRate));
  if (aApplication* app = aApplication::get()) app->setGraphServer(this);
}

aGraphServer::~aGraphServer() {
  aApplication* app = aApplication::get();
  if (app && app->graphServer() == this) app->setGraphServer(nullptr);
  if (app && app->window() == m_window) {
    app->setWindow(nullptr);
    app->windowClass().registered = false;
  }
  plat::destroyWindow(m_window);
}

void aGraphServer::calcWindowRect() {
  // A window of the game size, scaled down with its aspect kept when the work area is smaller.
  const plat::Rect& work = aApplication::workArea();
  m_windowWidth = m_screenWidth;
  m_windowHeight = m_screenHeight;
  if (work.width > 0 && work.height > 0 && (work.width < m_screenWidth || work.height < m_screenHeight)) {
    const double scale = std::min(double(work.width) / m_screenWidth, double(work.height) / m_screenHeight);
    m_windowWidth = uint16_t(m_screenWidth * scale);
    m_windowHeight = uint16_t(m_screenHeight * scale);
  }
}

void aGraphServer::createWindow(const char* title, int /*iconId*/) {
  aApplication* app = aApplication::get();
  const std::string appTitle = app ? app->title() : std::string("Unnamed");
  calcWindowRect();
  plat::WindowDesc desc;
  desc.className = appTitle;
  desc.title = (title && *title) ? title : appTitle;
  desc.width = m_windowWidth;
  desc.height = m_windowHeight;
  desc.fullscreen = m_fullscreen;
  plat::WindowProc proc = [](plat::WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) -> intptr_t {
    if (aApplication* a = aApplication::get()) return a->windowProc(w, m, wp, lp);
    return plat::defWindowProc(w, m, wp, lp);
  };
  m_window = plat::createWindow(desc, proc);
  if (!m_window) {
    a_log("aGraphServer. Error create window");
    throw uint32_t(aApplication::ErrCreateDevice);
  }
  int w = 0, h = 0;
  plat::clientSize(m_window, w, h);
  m_clientWidth = uint16_t(w);
  m_clientHeight = uint16_t(h);
  if (app) {
    app->setWindow(m_window);
    app->windowClass().className = appTitle;
    app->windowClass().instance = app->instance();
    app->windowClass().registered = true;
  }
}

void aGraphServer::setFullscreen(bool fullscreen) {
  if (m_windowedOnly) fullscreen = false;
  if (fullscreen == m_fullscreen) return;
  m_fullscreen = fullscreen;
  plat::setFullscreen(m_window, fullscreen);
}

bool aGraphServer::fitsWindow(uint16_t width, uint16_t height) const {
  return m_windowWidth >= width && m_windowHeight >= height;
}

bool aGraphServer::saveScreenshot(const std::string& folder, const std::string& prefix) {
  // The frame is drawn and read back by the rendering device; until it draws, there is no frame to save.
  return false;
}

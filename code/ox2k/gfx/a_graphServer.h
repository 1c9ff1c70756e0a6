// The display object: the game window, its size and display mode, and full-screen switching.
#pragma once
#include <cstdint>
#include <string>

#include "platform/window.h"

class aGraphServer {
 public:
  // Creates the game window (title null or empty: the application's title); registers in the
  // application.
  aGraphServer(uint16_t width, uint16_t height, bool fullscreen, bool hiColor, const char* title, int iconId,
               bool vsync, bool multithreaded);
  ~aGraphServer();
  aGraphServer(const aGraphServer&) = delete;
  aGraphServer& operator=(const aGraphServer&) = delete;

  void setFullscreen(bool fullscreen);
  // True when the window's client area is at least width × height.
  bool fitsWindow(uint16_t width, uint16_t height) const;
  // Saves the last frame as the first free numbered BMP in folder; false when nothing was saved.
  bool saveScreenshot(const std::string& folder, const std::string& prefix);

  plat::WindowHandle window() const { return m_window; }
  bool isFullscreen() const { return m_fullscreen; }
  bool isHiColor() const { return m_hiColor; }
  bool isVSync() const { return m_vsync; }
  bool isWindowedOnly() const { return m_windowedOnly; }
  uint32_t desktopRefreshRate() const { return m_desktopRefreshRate; }
  uint16_t screenWidth() const { return m_screenWidth; }
  uint16_t screenHeight() const { return m_screenHeight; }
  uint16_t windowWidth() const { return m_windowWidth; }
  uint16_t windowHeight() const { return m_windowHeight; }
  uint16_t clientWidth() const { return m_clientWidth; }
  uint16_t clientHeight() const { return m_clientHeight; }

 private:
  void createWindow(const char* title, int iconId);
  void calcWindowRect();

  plat::WindowHandle m_window = nullptr;
  uint32_t m_desktopRefreshRate = 0;
  uint16_t m_clientWidth = 0, m_clientHeight = 0;
  uint16_t m_screenWidth, m_screenHeight;
  uint16_t m_windowWidth, m_windowHeight;
  bool m_fullscreen;
  bool m_hiColor;
  bool m_vsync;
  bool m_windowedOnly = false;
};

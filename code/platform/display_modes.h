// Display modes and the desktop mode, from SDL. Formats are given as Direct3D format numbers.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/rect.h"

namespace plat {

struct DisplayMode {
  int width = 0, height = 0, refreshRate = 0;  // refresh 0 when unknown
  uint32_t format = 0;                         // the Direct3D format number of the mode's pixels
  friend bool operator==(const DisplayMode&, const DisplayMode&) = default;
};

// The format number for an SDL pixel format (SDL_PIXELFORMAT_*): RGB565 -> R5G6B5, RGB555 ->
// X1R5G5B5, ARGB1555 -> A1R5G5B5, ARGB4444 -> A4R4G4B4, RGB24/BGR24 -> R8G8B8, RGB888 -> X8R8G8B8,
// ARGB8888 -> A8R8G8B8; other formats by their size: 16 bits R5G6B5, 24 bits R8G8B8, 32 bits
// X8R8G8B8; indexed and unknown formats 0.
uint32_t formatFromSdl(uint32_t sdlFormat);

// The desktop's current mode on the main display; all zero when no display is available.
DisplayMode desktopMode();
// Every full-screen mode the main display offers, in SDL's order (largest first); entries without a
// size are left out. A display whose driver lists no mode (the offscreen driver) offers its desktop
// mode. Empty when no display is available.
std::vector<DisplayMode> displayModes();

// The frame the desktop draws around a window's client area, in pixels on each side.
struct WindowFrame {
  int left = 0, top = 0, right = 0, bottom = 0;
  friend bool operator==(const WindowFrame&, const WindowFrame&) = default;
};

// Test hook: while a fake display is set, desktopMode, displayModes, workArea, windowFrame and
// setFullscreen (window.h) answer for it instead of the real one. Null goes back to the real display.
// The fake is copied.
struct FakeDisplay {
  DisplayMode desktop;
  std::vector<DisplayMode> modes;
  Rect workArea;
  WindowFrame frame;               // the frame around every window
  bool refusesFullscreen = false;  // setFullscreen(window, true) fails, as on a desktop without one
  bool powerOfTwoTextures = false;  // the adapter needs power-of-two texture sizes (DeviceParams)
};
void setFakeDisplay(const FakeDisplay* fake);
// The fake display in use, or null.
const FakeDisplay* fakeDisplay();

}  // namespace plat

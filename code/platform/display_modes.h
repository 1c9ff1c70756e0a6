// Display modes and the desktop mode, from SDL. Formats are given as Direct3D format numbers.
#pragma once
#include <cstdint>
#include <vector>

namespace plat {

struct DisplayMode {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t refreshRate = 0;  // Hz; 0 when the system does not say
  int32_t format = 0;        // D3DFMT_* number (pixel_formats.h); 0 when it has no equivalent
  friend bool operator==(const DisplayMode&, const DisplayMode&) = default;
};

// The format number for an SDL pixel format (SDL_PIXELFORMAT_*): RGB565 -> R5G6B5, RGB555 ->
// X1R5G5B5, ARGB1555 -> A1R5G5B5, ARGB4444 -> A4R4G4B4, RGB24/BGR24 -> R8G8B8, RGB888 -> X8R8G8B8,
// ARGB8888 -> A8R8G8B8; others 0.
int32_t formatFromSdl(uint32_t sdlFormat);

// The primary display's current (desktop) mode. False when SDL's video cannot start or has no display.
// Starts SDL's video subsystem for the call when it is not running.
bool desktopMode(DisplayMode& out);
// Every full-screen mode the primary display offers, in SDL's order (largest first); entries without
// a size are left out. Empty when SDL's video cannot start.
std::vector<DisplayMode> displayModes();

}  // namespace plat

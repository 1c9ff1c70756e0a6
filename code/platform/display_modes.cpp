/*
 * Answers display queries for SDL's main display (index 0), or for an installed fake display,
 * whose desktop mode and mode list are returned exactly as copied. Each SDL mode becomes a
 * DisplayMode whose format is a Direct3D format number. formatFromSdl tries the exact formats
 * first and otherwise goes by bits per pixel.
 */
#include "platform/display_modes.h"

#include <SDL.h>

#include <memory>

#include "platform/pixel_formats.h"
#include "platform/window.h"

namespace plat {
namespace {

// Owned copy of the fake display; null means the real display answers.
std::unique_ptr<FakeDisplay> g_fake;

DisplayMode fromSdl(const SDL_DisplayMode& m) {
  DisplayMode d;
  d.width = m.w;
  d.height = m.h;
  // A zero or negative SDL refresh rate is stored as 0.
  d.refreshRate = m.refresh_rate > 0 ? m.refresh_rate : 0;
  d.format = formatFromSdl(m.format);
  return d;
}

}  // namespace

uint32_t formatFromSdl(uint32_t f) {
  switch (f) {
    case SDL_PIXELFORMAT_RGB565: return D3DFMT_R5G6B5;
    case SDL_PIXELFORMAT_RGB555: return D3DFMT_X1R5G5B5;
    case SDL_PIXELFORMAT_ARGB1555: return D3DFMT_A1R5G5B5;
    case SDL_PIXELFORMAT_ARGB4444: return D3DFMT_A4R4G4B4;
    case SDL_PIXELFORMAT_RGB24:
    case SDL_PIXELFORMAT_BGR24: return D3DFMT_R8G8B8;
    case SDL_PIXELFORMAT_RGB888: return D3DFMT_X8R8G8B8;
    case SDL_PIXELFORMAT_ARGB8888: return D3DFMT_A8R8G8B8;
    default: break;
  }
  // Palette formats have no match. Other unlisted formats go by size: an unlisted 32-bit format
  // such as ABGR8888 becomes X8R8G8B8.
  if (f == SDL_PIXELFORMAT_UNKNOWN || SDL_ISPIXELFORMAT_INDEXED(f)) return D3DFMT_UNKNOWN;
  switch (SDL_BITSPERPIXEL(f)) {
    case 16: return D3DFMT_R5G6B5;
    case 24: return D3DFMT_R8G8B8;
    case 32: return D3DFMT_X8R8G8B8;
    default: return D3DFMT_UNKNOWN;
  }
}

void setFakeDisplay(const FakeDisplay* fake) {
  // The caller's struct is copied, so it need not outlive this call.
  g_fake = fake ? std::make_unique<FakeDisplay>(*fake) : nullptr;
}

const FakeDisplay* fakeDisplay() { return g_fake.get(); }

DisplayMode desktopMode() {
  if (g_fake) return g_fake->desktop;
  SDL_DisplayMode m{};
  // When video cannot start or SDL has no desktop mode, the result is all zero.
  if (!initVideo() || SDL_GetDesktopDisplayMode(0, &m) != 0) return {};
  return fromSdl(m);
}

std::vector<DisplayMode> displayModes() {
  if (g_fake) return g_fake->modes;
  std::vector<DisplayMode> modes;
  if (!initVideo()) return modes;
  const int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode m{};
    if (SDL_GetDisplayMode(0, i, &m) != 0) continue;
    if (m.w > 0 && m.h > 0) modes.push_back(fromSdl(m));
  }
  // When a driver lists no usable mode, the desktop mode is the single entry, provided it has a
  // size.
  if (modes.empty()) {
    const DisplayMode desktop = desktopMode();
    if (desktop.width > 0 && desktop.height > 0) modes.push_back(desktop);
  }
  return modes;
}

}  // namespace plat

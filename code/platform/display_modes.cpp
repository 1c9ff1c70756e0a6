#include "platform/display_modes.h"

#include <SDL.h>

#include "platform/pixel_formats.h"

namespace plat {
namespace {

// Keeps SDL's video subsystem running for the scope (SDL counts the starts).
class VideoScope {
 public:
  VideoScope() : m_ok(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {}
  ~VideoScope() {
    if (m_ok) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  VideoScope(const VideoScope&) = delete;
  VideoScope& operator=(const VideoScope&) = delete;
  bool ok() const { return m_ok; }

 private:
  bool m_ok;
};

DisplayMode fromSdl(const SDL_DisplayMode& m) {
  DisplayMode d;
  d.width = m.w > 0 ? uint32_t(m.w) : 0;
  d.height = m.h > 0 ? uint32_t(m.h) : 0;
  d.refreshRate = m.refresh_rate > 0 ? uint32_t(m.refresh_rate) : 0;
  d.format = formatFromSdl(m.format);
  return d;
}

}  // namespace

int32_t formatFromSdl(uint32_t f) {
  switch (f) {
    case SDL_PIXELFORMAT_RGB565: return D3DFMT_R5G6B5;
    case SDL_PIXELFORMAT_RGB555: return D3DFMT_X1R5G5B5;
    case SDL_PIXELFORMAT_ARGB1555: return D3DFMT_A1R5G5B5;
    case SDL_PIXELFORMAT_ARGB4444: return D3DFMT_A4R4G4B4;
    case SDL_PIXELFORMAT_RGB24:
    case SDL_PIXELFORMAT_BGR24: return D3DFMT_R8G8B8;
    case SDL_PIXELFORMAT_RGB888: return D3DFMT_X8R8G8B8;
    case SDL_PIXELFORMAT_ARGB8888: return D3DFMT_A8R8G8B8;
    default: return D3DFMT_UNKNOWN;
  }
}

bool desktopMode(DisplayMode& out) {
  VideoScope video;
  SDL_DisplayMode m{};
  if (!video.ok() || SDL_GetDesktopDisplayMode(0, &m) != 0) return false;
  out = fromSdl(m);
  return true;
}

std::vector<DisplayMode> displayModes() {
  std::vector<DisplayMode> modes;
  VideoScope video;
  if (!video.ok()) return modes;
  const int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode m{};
    if (SDL_GetDisplayMode(0, i, &m) != 0) continue;
    const DisplayMode d = fromSdl(m);
    if (d.width && d.height) modes.push_back(d);
  }
  return modes;
}

}  // namespace plat

// Shared by the benchmark programs: starting SDL's video headless, timing rounds of frames, and the
// window and renderer of SDL's own 2D renderer that the engine's drawing is compared with.
#pragma once
#include <SDL.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace bench {

// Starts SDL's video on the offscreen driver unless SDL_VIDEODRIVER names another; false, reported,
// when it cannot start.
inline bool startVideo() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (SDL_Init(SDL_INIT_VIDEO) == 0) return true;
  std::fprintf(stderr, "SDL video cannot start: %s\n", SDL_GetError());
  return false;
}

// Frames per second of one round of about `seconds` after five warm-up frames; *frames gets how many
// frames the round ran.
inline double measureFps(const std::function<void()>& frame, double seconds, int* frames = nullptr) {
  using Clock = std::chrono::steady_clock;
  for (int i = 0; i < 5; ++i) frame();
  int count = 0;
  const auto start = Clock::now();
  double elapsed = 0;
  do {
    frame();
    ++count;
    elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  } while (elapsed < seconds);
  if (frames) *frames = count;
  return count / elapsed;
}

// A hidden window of the given size with an accelerated SDL_Renderer; the program ends (exit 1) when
// either cannot be made.
class SdlReference {
 public:
  SdlReference(const char* title, int width, int height) {
    m_window = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, SDL_WINDOW_HIDDEN);
    if (m_window) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED);
    if (!m_renderer) {
      std::fprintf(stderr, "SDL renderer cannot be made: %s\n", SDL_GetError());
      std::exit(1);
    }
  }
  ~SdlReference() {
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_window) SDL_DestroyWindow(m_window);
  }
  SdlReference(const SdlReference&) = delete;
  SdlReference& operator=(const SdlReference&) = delete;

  SDL_Renderer* renderer() const { return m_renderer; }
  std::string name() const {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(m_renderer, &info);
    return std::string("SDL_Renderer (") + (info.name ? info.name : "?") + ")";
  }
  // A static ARGB texture of the pixels; the program ends when it cannot be made.
  SDL_Texture* texture(const uint32_t* argb, int width, int height) const {
    SDL_Texture* t = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!t) {
      std::fprintf(stderr, "SDL texture cannot be made: %s\n", SDL_GetError());
      std::exit(1);
    }
    SDL_UpdateTexture(t, nullptr, argb, width * 4);
    return t;
  }
  // Waits until the frame is really drawn (one pixel read back), then shows it.
  void finishFrame() const {
    uint32_t px = 0;
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(m_renderer, &one, SDL_PIXELFORMAT_ARGB8888, &px, 4);
    SDL_RenderPresent(m_renderer);
  }

 private:
  SDL_Window* m_window = nullptr;
  SDL_Renderer* m_renderer = nullptr;
};

}  // namespace bench

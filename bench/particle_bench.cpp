// Particle benchmark: 20 particle systems of 500 live particles each (10,000 quads: spinning, some
// additive, some mirrored) updated by one step and drawn per 1024×768 frame through aParticleSystem, and
// the same 10,000 quads (size, angle, colour, mirroring and blending taken from the systems) drawn as
// plain rotated, tinted sprites with SDL's own 2D renderer as the reference. Prints the frame times (and
// the simulation's share of ours) and their ratio; exits with 2 when the particle systems are the slower
// ones. Runs headless on SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise.
//
//   bench_particles [seconds per round, default 1] [rounds, default 3]
#include <SDL.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "bench_support.h"
#include "ox2k/core/a_application.h"
#include "ox2k/gfx/a_graphServer.h"
#include "ox2k/gfx/a_image.h"
#include "ox2k/gfx/a_particleSystem.h"
#include "ox2k/util/a_random.h"
#include "platform/allocator.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kSystems = 20;
constexpr int kPerSystem = 500;
constexpr float kStep = 1.0f / 60;

// A 32 × 32 spark: a bright core fading out, tinted per system.
std::vector<uint32_t> sparkPixels(int system) {
  std::vector<uint32_t> px(32 * 32);
  const uint32_t tint = 0x00FFFFFFu & (0x00FF8040u + uint32_t(system) * 0x00102030u);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const float dx = (float(x) - 15.5f) / 16, dy = (float(y) - 15.5f) / 16;
      const float d = std::sqrt(dx * dx + dy * dy);
      const float a = d >= 1 ? 0 : (1 - d) * (1 - d);
      px[size_t(y) * 32 + size_t(x)] = uint32_t(a * 255) << 24 | tint;
    }
  return px;
}

// The script of system i: a continuous emitter that keeps 500 particles alive.
std::string script(int i) {
  std::string s =
      "max_particles 500\nfps 60\nemitter_life -1 -1\nemit_per_sec 600 600\nparticle_life 1.5 2.5\n"
      "velocity 20 60\nspread 0 6.2831855\nspin 1 4 0.5\nsize_min 12 12\nsize_mid 28 28\nsize_max 8 8\n"
      "size_var 0.3\ncolor FFFFFFFF C0FFC080 00FF8040 0.2 0.2\nemitter_size 0 30\ngravity -10 10\n";
  if (i % 3 == 0) s += "blend_mode 1\n";
  if (i % 4 == 1) s += "rand_flip 1\n";
  return s;
}

class ParticleScene {
 public:
  explicit ParticleScene(const std::string& folder) {
    m_graph = std::make_unique<aGraphServer>(uint16_t(kWidth), uint16_t(kHeight), false, true, "particle bench", 0,
                                             false, false);
    a_srand(12345);
    for (int i = 0; i < kSystems; ++i) {
      const std::vector<uint32_t> px = sparkPixels(i);
      aImage img(32, 32);
      aImage::LockInfo info;
      if (!img.lock(info)) {
        std::fprintf(stderr, "particle texture cannot be made\n");
        std::exit(1);
      }
      for (uint32_t y = 0; y < 32; ++y)
        for (uint32_t x = 0; x < 32; ++x) info.SetColorAt(x, y, px[y * 32 + x]);
      img.unlock();
      const std::string path = folder + "/bench" + std::to_string(i) + ".psys";
      std::ofstream(path) << script(i);
      auto ps = std::make_unique<aParticleSystem>(path);
      ps->setTexture(&img);
      ps->startAt(float(100 + (i % 5) * 200), float(120 + (i / 5) * 180));
      ps->update(3.0f);  // full flow
      m_systems.push_back(std::move(ps));
    }
  }

  const std::vector<std::unique_ptr<aParticleSystem>>& systems() const { return m_systems; }
  uint32_t live() const {
    uint32_t n = 0;
    for (const auto& ps : m_systems) n += ps->liveCount();
    return n;
  }
  std::string name() const { return "aParticleSystem (" + m_graph->device()->adapter().renderer + ")"; }
  double simulationSeconds() const { return m_simulation; }
  void clearSimulationTime() { m_simulation = 0; }

  void frame() {
    const auto t0 = Clock::now();
    for (const auto& ps : m_systems) ps->update(kStep);
    m_simulation += std::chrono::duration<double>(Clock::now() - t0).count();
    if (!m_graph->beginScene()) return;
    for (const auto& ps : m_systems) ps->render();
    m_graph->endScene();
    // Waits until the frame is really drawn.
    std::vector<uint32_t> px;
    m_graph->device()->readPixels({0, 0, 1, 1}, px);
  }

 private:
  std::unique_ptr<aGraphServer> m_graph;
  std::vector<std::unique_ptr<aParticleSystem>> m_systems;
  double m_simulation = 0;
};

// ---- the reference: the same quads as sprites of SDL's 2D renderer ----

struct Quad {
  int system;
  float x, y, w, h, angle;
  uint32_t color;
  bool mirrored, additive;
};

std::vector<Quad> quadsOf(const ParticleScene& scene) {
  std::vector<Quad> quads;
  int i = 0;
  for (const auto& ps : scene.systems()) {
    for (const aParticle* p = ps->firstParticle(); p; p = p->next) {
      auto byte = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
      const uint32_t color = byte(p->color[3]) << 24 | byte(p->color[0]) << 16 | byte(p->color[1]) << 8 | byte(p->color[2]);
      quads.push_back({i, p->position.x - p->size.x / 2, p->position.y - p->size.y / 2, p->size.x, p->size.y, p->angle,
                       color, p->mirrored, (ps->settings().blendMode & 0xF) == 1});
    }
    ++i;
  }
  return quads;
}

class SdlScene {
 public:
  explicit SdlScene(std::vector<Quad> quads)
      : m_quads(std::move(quads)), m_sdl("particle bench reference", kWidth, kHeight) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    for (int i = 0; i < kSystems; ++i) {
      const std::vector<uint32_t> px = sparkPixels(i);
      SDL_Texture* t = m_sdl.texture(px.data(), 32, 32);
      SDL_SetTextureBlendMode(t, i % 3 == 0 ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
      m_textures.push_back(t);
    }
  }
  ~SdlScene() {
    for (SDL_Texture* t : m_textures) SDL_DestroyTexture(t);
  }

  std::string name() const { return m_sdl.name(); }

  void frame() {
    SDL_Renderer* const renderer = m_sdl.renderer();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (const Quad& q : m_quads) {
      SDL_Texture* t = m_textures[size_t(q.system)];
      SDL_SetTextureColorMod(t, Uint8(q.color >> 16), Uint8(q.color >> 8), Uint8(q.color));
      SDL_SetTextureAlphaMod(t, Uint8(q.color >> 24));
      const SDL_FRect dst{q.x, q.y, q.w, q.h};
      SDL_RenderCopyExF(renderer, t, nullptr, &dst, double(q.angle) * 180.0 / M_PI, nullptr,
                        q.mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    }
    m_sdl.finishFrame();
  }

 private:
  std::vector<Quad> m_quads;
  bench::SdlReference m_sdl;
  std::vector<SDL_Texture*> m_textures;
};

}  // namespace

int main(int argc, char** argv) {
  plat::configureAllocator();
  const double seconds = argc > 1 ? std::max(0.1, std::atof(argv[1])) : 1.0;
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  if (!bench::startVideo()) return 1;
  // A private folder under the system's temporary folder ($TMPDIR, else /tmp).
  std::error_code tempError;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(tempError);
  std::string folder = (temp / "bench_particlesXXXXXX").string();
  if (tempError || !mkdtemp(folder.data())) {
    std::fprintf(stderr, "no temporary folder\n");
    return 1;
  }
  int result = 0;
  {
    aApplication app;  // the graph server's window belongs to an application
    ParticleScene ours(folder);
    SdlScene theirs(quadsOf(ours));
    std::printf("Frame: %dx%d, %d particle systems, %u live particles (one step each per frame); best of %d rounds "
                "of %.1f s\n",
                kWidth, kHeight, kSystems, ours.live(), rounds, seconds);
    double best = 0, reference = 0, simulation = 0;
    for (int r = 0; r < rounds; ++r) {
      int frames = 0;
      ours.clearSimulationTime();
      const double fps = bench::measureFps([&] { ours.frame(); }, seconds, &frames);
      if (fps > best) {
        best = fps;
        simulation = ours.simulationSeconds() / (frames + 5);
      }
      reference = std::max(reference, bench::measureFps([&] { theirs.frame(); }, seconds, &frames));
    }
    std::printf("  %-52s %8.1f fps  %7.3f ms/frame (simulation %.3f ms)\n", ours.name().c_str(), best, 1000.0 / best,
                1000.0 * simulation);
    std::printf("  %-52s %8.1f fps  %7.3f ms/frame\n", theirs.name().c_str(), reference, 1000.0 / reference);
    const double ratio = reference / best;  // our frame time over SDL's
    std::printf("  Frame time ratio (aParticleSystem / SDL_Renderer): %.3f%s\n", ratio,
                ratio <= 1.0 ? "" : "  SLOWER than the reference");
    if (ratio > 1.0) result = 2;
    std::printf("  Live particles at the end: %u\n", ours.live());
  }
  std::filesystem::remove_all(folder);
  SDL_Quit();
  return result;
}

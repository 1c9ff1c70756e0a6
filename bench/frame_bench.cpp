// Frame benchmark: one 1024×768 scene (a full-screen background, 400 sprites of mixed sizes, some
// rotated, scaled, tinted or additive, and 200 primitives) drawn through the graph server, and the same
// scene drawn with SDL's own 2D renderer as the reference, once with linear texture filtering (the
// engine's default) and once with point filtering. Prints the frame rates and the ratios of the frame
// times; exits with 2 when the graph server is the slower one. Runs headless on SDL's offscreen driver
// unless SDL_VIDEODRIVER says otherwise.
//
//   bench_frame [seconds per round, default 1] [rounds, default 3]
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "ox2k/core/a_application.h"
#include "ox2k/gfx/a_graphServer.h"
#include "platform/allocator.h"
#include "platform/pixel_formats.h"

namespace {

// Scene size in pixels; the graph server's back buffer and the SDL window are both made at this
// size, and sprite and primitive positions are drawn inside it.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kSprites = 400;
constexpr int kPrimitives = 200;

// A picture: size and ARGB pixels.
struct Picture {
  int width, height;
  std::vector<uint32_t> pixels;
};

// Builds a w×h picture whose alpha is a soft disc and whose colour is a gradient shifted by seed,
// so each seed gives a different tint of the same shape.
Picture makePicture(int w, int h, uint32_t seed) {
  Picture p{w, h, std::vector<uint32_t>(size_t(w) * size_t(h))};
  const float cx = float(w) / 2, cy = float(h) / 2;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // A soft disc with a colour gradient: alpha falls off toward the edge.
      const float d = std::hypot((float(x) - cx) / cx, (float(y) - cy) / cy);
      // Alpha is 255·(1−d²) inside the ellipse and 0 outside: d = 0 at the centre gives 255, d =
      // 0.5 gives 191, the corners are fully transparent.
      const uint32_t a = d >= 1 ? 0 : uint32_t(255 * (1 - d * d));
      // Red runs 0 at the left column to 255 at the right one, then is offset by seed·40 and
      // wrapped to a byte; max(1, w−1) keeps a one-pixel-wide picture from dividing by zero.
      const uint32_t r = (uint32_t(x * 255 / std::max(1, w - 1)) + seed * 40) & 0xFF;
      const uint32_t g = (uint32_t(y * 255 / std::max(1, h - 1)) + seed * 90) & 0xFF;
      const uint32_t b = (seed * 70 + 60) & 0xFF;
      p.pixels[size_t(y) * size_t(w) + size_t(x)] = a << 24 | r << 16 | g << 8 | b;
    }
  return p;
}

// Fully opaque full-screen gradient: red grows with x (0 to 254), green with y (0 to 254), and
// blue carries a 0..63 pattern from x XOR y.
Picture makeBackground() {
  Picture p{kWidth, kHeight, std::vector<uint32_t>(size_t(kWidth) * kHeight)};
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      p.pixels[size_t(y) * kWidth + size_t(x)] =
          0xFF000000u | uint32_t(x * 255 / kWidth) << 16 | uint32_t(y * 255 / kHeight) << 8 | uint32_t((x ^ y) & 0x3F);
  return p;
}

// One sprite of the scene.
struct SpriteItem {
  // Index into Scene::pictures; both renderers keep their textures in the same order, so the same
  // index picks the matching texture.
  int picture;
  // Angle is in radians; the SDL reference converts it to degrees.
  float x, y, scale, angle;
  // ARGB: the RGB part tints the sprite and the top byte is its alpha.
  uint32_t color;
  bool additive;
};

// One primitive: a line, an outline rectangle or a filled rectangle.
struct PrimitiveItem {
  int kind;  // 0 line, 1 outline, 2 filled
  // x1 ≥ x0 and y1 ≥ y0, and every corner stays on screen; rectangle corners are inclusive pixels.
  float x0, y0, x1, y1;
  uint32_t color;
};

struct Scene {
  Picture background;
  std::vector<Picture> pictures;
  std::vector<SpriteItem> sprites;
  std::vector<PrimitiveItem> primitives;
};

// Built from a fixed seed, so every run and both renderers see the identical scene.
Scene makeScene() {
  Scene s;
  s.background = makeBackground();
  const int sizes[][2] = {{16, 16}, {24, 32}, {32, 32}, {48, 48}, {64, 64}, {96, 64}, {128, 128}, {200, 150}};
  uint32_t seed = 1;
  for (const auto& sz : sizes) s.pictures.push_back(makePicture(sz[0], sz[1], seed++));
  uint32_t r = 12345;
  // Linear congruential generator returning 15-bit values (0..32767); calls that depend on i % n
  // shift the stream, so reordering them changes the whole scene.
  auto next = [&r] {
    r = r * 1103515245u + 12345u;
    return (r >> 16) & 0x7FFF;
  };
  for (int i = 0; i < kSprites; ++i) {
    SpriteItem it;
    it.picture = int(next() % s.pictures.size());
    // x in 0..959 and y in 0..703, so an unscaled sprite up to 64 pixels starts inside the screen.
    it.x = float(next() % (kWidth - 64));
    it.y = float(next() % (kHeight - 64));
    // Every fourth sprite is scaled by 0.50..1.49; the rest keep their size.
    it.scale = i % 4 == 0 ? 0.5f + float(next() % 100) / 100.0f : 1.0f;
    // Every third sprite is rotated by 0..6.27 radians, roughly a full turn.
    it.angle = i % 3 == 0 ? float(next() % 628) / 100.0f : 0.0f;
    it.color = i % 2 == 0 ? 0xFFFFFFFFu : 0xFF000000u | (next() % 256) << 16 | (next() % 256) << 8 | (next() % 256);
    // Every seventh sprite is forced to half alpha (0x80), keeping its tint. Sprite 0 is scaled,
    // rotated, white, half alpha and additive all at once.
    if (i % 7 == 0) it.color = (it.color & 0x00FFFFFF) | 0x80000000u;
    it.additive = i % 5 == 0;
    s.sprites.push_back(it);
  }
  for (int i = 0; i < kPrimitives; ++i) {
    PrimitiveItem p;
    // Kinds cycle line, outline, filled, so each kind gets about a third of the 200.
    p.kind = i % 3;
    p.x0 = float(next() % kWidth);
    p.y0 = float(next() % kHeight);
    p.x1 = std::min(float(kWidth - 1), p.x0 + float(next() % 200));
    p.y1 = std::min(float(kHeight - 1), p.y0 + float(next() % 150));
    // All primitives are half-transparent, so they are drawn with alpha blending.
    p.color = 0x80000000u | (next() % 256) << 16 | (next() % 256) << 8 | (next() % 256);
    s.primitives.push_back(p);
  }
  return s;
}

// ---- through the graph server ----

class GraphRenderer {
 public:
  // Keeps a reference to the scene, which must outlive this object; textures are uploaded in
  // picture order so m_textures[i] matches pictures[i].
  explicit GraphRenderer(const Scene& scene) : m_scene(scene) {
    m_graph = std::make_unique<aGraphServer>(uint16_t(kWidth), uint16_t(kHeight), false, true, "frame bench", 0,
                                             false, false);
    m_background = upload(scene.background);
    for (const Picture& p : scene.pictures) m_textures.push_back(upload(p));
  }

  std::string name() const { return "graph server (" + m_graph->device()->adapter().renderer + ")"; }

  // When beginScene fails the frame draws nothing, yet measureFps still counts the call as a
  // frame.
  void frame(bool linear) {
    if (!m_graph->beginScene()) return;
    m_graph->setTextureFilter(linear);
    plat::Sprite& sprite = *m_graph->sprite();
    plat::SpriteDraw d;
    // The background uses the SpriteDraw defaults for every field but the texture.
    d.texture = m_background.get();
    sprite.draw(d);
    for (const SpriteItem& it : m_scene.sprites) {
      const Picture& pic = m_scene.pictures[size_t(it.picture)];
      // Blend mode is set before each sprite because additive and alpha sprites are interleaved.
      m_graph->setBlendMode(it.additive ? aBlendMode::Additive : aBlendMode::Alpha);
      plat::SpriteDraw s;
      s.texture = m_textures[size_t(it.picture)].get();
      s.x = it.x;
      s.y = it.y;
      s.scaleX = s.scaleY = it.scale;
      s.angle = it.angle;
      // The rotation centre is half the scaled size, the same point SDL_RenderCopyExF uses when
      // given no centre, so both renderers rotate about the sprite's middle.
      s.centerX = float(pic.width) * it.scale / 2;
      s.centerY = float(pic.height) * it.scale / 2;
      s.color = it.color;
      sprite.draw(s);
    }
    // The last sprite may have left the additive mode set; primitives are always alpha blended.
    m_graph->setBlendMode(aBlendMode::Alpha);
    plat::Device& device = *m_graph->device();
    for (const PrimitiveItem& p : m_scene.primitives) {
      if (p.kind == 0) {
        const plat::Vertex v[2] = {{p.x0, p.y0, p.color}, {p.x1, p.y1, p.color}};
        device.drawPrimitive(plat::PrimitiveType::LineList, v, 2);
      } else if (p.kind == 1) {
        // Five vertices close the outline by returning to the first corner.
        const plat::Vertex v[5] = {{p.x0, p.y0, p.color}, {p.x1, p.y0, p.color}, {p.x1, p.y1, p.color},
                                   {p.x0, p.y1, p.color}, {p.x0, p.y0, p.color}};
        device.drawPrimitive(plat::PrimitiveType::LineStrip, v, 5);
      } else {
        // The +1 on the far edges makes the filled area cover x0..x1 and y0..y1 inclusive, as the
        // SDL rectangle of width x1−x0+1 does; the strip order is top-left, top-right,
        // bottom-left, bottom-right.
        const plat::Vertex v[4] = {{p.x0, p.y0, p.color}, {p.x1 + 1, p.y0, p.color}, {p.x0, p.y1 + 1, p.color},
                                   {p.x1 + 1, p.y1 + 1, p.color}};
        device.drawPrimitive(plat::PrimitiveType::TriangleStrip, v, 4);
      }
    }
    m_graph->endScene();
    // Waits until the frame is really drawn.
    std::vector<uint32_t> px;
    // Reading one pixel back after endScene makes the frame finish on the GPU before it is timed
    // as done.
    device.readPixels({0, 0, 1, 1}, px);
  }

 private:
  // Rows are copied one at a time because the locked pitch may be wider than width·4 bytes; the
  // program exits if the texture cannot be made.
  std::unique_ptr<plat::Texture> upload(const Picture& p) {
    auto t = m_graph->device()->createTexture(uint32_t(p.width), uint32_t(p.height), plat::D3DFMT_A8R8G8B8);
    if (!t) {
      std::fprintf(stderr, "texture cannot be made\n");
      std::exit(1);
    }
    plat::Texture::Locked l;
    t->lock(l);
    for (int y = 0; y < p.height; ++y)
      std::copy_n(p.pixels.data() + size_t(y) * size_t(p.width), size_t(p.width),
                  reinterpret_cast<uint32_t*>(l.bits + size_t(y) * size_t(l.pitch)));
    t->unlock();
    return t;
  }

  const Scene& m_scene;
  std::unique_ptr<aGraphServer> m_graph;
  std::unique_ptr<plat::Texture> m_background;
  std::vector<std::unique_ptr<plat::Texture>> m_textures;
};

// ---- through SDL's 2D renderer ----

class SdlRenderer {
 public:
  // The SDL window is made first (member order), then the hint is changed before each texture set
  // so set 0 gets nearest and set 1 linear filtering.
  explicit SdlRenderer(const Scene& scene) : m_scene(scene), m_sdl("frame bench reference", kWidth, kHeight) {
    // Textures take their filtering from the hint when they are made: one set for each filter.
    for (const int linear : {0, 1}) {
      SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, linear ? "linear" : "nearest");
      m_sets[linear].background = upload(scene.background);
      for (const Picture& p : scene.pictures) m_sets[linear].textures.push_back(upload(p));
    }
  }
  // The textures are destroyed here, before m_sdl's destructor frees the renderer they belong to.
  ~SdlRenderer() {
    for (Set& set : m_sets) {
      for (SDL_Texture* t : set.textures) SDL_DestroyTexture(t);
      if (set.background) SDL_DestroyTexture(set.background);
    }
  }

  std::string name() const { return m_sdl.name(); }

  void frame(bool linear) {
    const Set& set = m_sets[linear ? 1 : 0];
    SDL_Renderer* const renderer = m_sdl.renderer();
    // Blending is off for the clear so the target becomes opaque black before the background.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, set.background, nullptr, nullptr);
    for (const SpriteItem& it : m_scene.sprites) {
      const Picture& pic = m_scene.pictures[size_t(it.picture)];
      SDL_Texture* t = set.textures[size_t(it.picture)];
      // Sprites share textures, so blend mode, colour and alpha modulation are set again for every
      // sprite.
      SDL_SetTextureBlendMode(t, it.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
      SDL_SetTextureColorMod(t, Uint8(it.color >> 16), Uint8(it.color >> 8), Uint8(it.color));
      SDL_SetTextureAlphaMod(t, Uint8(it.color >> 24));
      const SDL_FRect dst{it.x, it.y, float(pic.width) * it.scale, float(pic.height) * it.scale};
      // Angle goes from radians to degrees; a null centre rotates about the middle of dst.
      SDL_RenderCopyExF(renderer, t, nullptr, &dst, double(it.angle) * 180.0 / M_PI, nullptr, SDL_FLIP_NONE);
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    for (const PrimitiveItem& p : m_scene.primitives) {
      SDL_SetRenderDrawColor(renderer, Uint8(p.color >> 16), Uint8(p.color >> 8), Uint8(p.color),
                             Uint8(p.color >> 24));
      // Inclusive corners give width x1−x0+1; the rectangle is unused for lines.
      const SDL_FRect r{p.x0, p.y0, p.x1 - p.x0 + 1, p.y1 - p.y0 + 1};
      if (p.kind == 0) SDL_RenderDrawLineF(renderer, p.x0, p.y0, p.x1, p.y1);
      else if (p.kind == 1) SDL_RenderDrawRectF(renderer, &r);
      else SDL_RenderFillRectF(renderer, &r);
    }
    m_sdl.finishFrame();
  }

 private:
  SDL_Texture* upload(const Picture& p) { return m_sdl.texture(p.pixels.data(), p.width, p.height); }

  const Scene& m_scene;
  bench::SdlReference m_sdl;
  struct Set {
    SDL_Texture* background = nullptr;
    std::vector<SDL_Texture*> textures;
  };
  Set m_sets[2];  // nearest, linear
};

}  // namespace

int main(int argc, char** argv) {
  plat::configureAllocator();
  // At least 0.1 s per round; a non-numeric argument reads as 0 and so becomes 0.1.
  const double seconds = argc > 1 ? std::max(0.1, std::atof(argv[1])) : 1.0;
  // At least one round.
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  if (!bench::startVideo()) return 1;
  int result = 0;
  {
    aApplication app;  // the graph server's window belongs to an application
    const Scene scene = makeScene();
    GraphRenderer graph(scene);
    // Both renderers draw the same scene object, which outlives them inside this scope.
    SdlRenderer sdl(scene);
    std::printf("Frame: %dx%d, a full-screen background, %d sprites, %d primitives; best of %d rounds of %.1f s\n",
                kWidth, kHeight, kSprites, kPrimitives, rounds, seconds);
    // Linear filtering is measured first, then point filtering.
    for (const bool linear : {true, false}) {
      // Rounds alternate between the two; each keeps its best round.
      double ours = 0, theirs = 0;
      // Interleaving the rounds spreads any slow spell of the machine over both renderers.
      for (int r = 0; r < rounds; ++r) {
        ours = std::max(ours, bench::measureFps([&] { graph.frame(linear); }, seconds));
        theirs = std::max(theirs, bench::measureFps([&] { sdl.frame(linear); }, seconds));
      }
      std::printf("%s filtering\n", linear ? "Linear" : "Point");
      std::printf("  %-52s %8.1f fps  %7.3f ms/frame\n", graph.name().c_str(), ours, 1000.0 / ours);
      std::printf("  %-52s %8.1f fps  %7.3f ms/frame\n", sdl.name().c_str(), theirs, 1000.0 / theirs);
      // For example 500 fps for ours and 600 fps for SDL's gives 1.2, reported as slower.
      const double ratio = theirs / ours;  // our frame time over SDL's
      std::printf("  Frame time ratio (graph server / SDL_Renderer): %.3f%s\n", ratio,
                  ratio <= 1.0 ? "" : "  SLOWER than the reference");
      // The exit code stays 2 if either filter mode was slower, even when the other was not.
      if (ratio > 1.0) result = 2;
    }
  }
  SDL_Quit();
  return result;
}

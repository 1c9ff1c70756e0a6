// Particle systems on a graph server (64 × 48 screen), with scripts written to a temporary folder and
// the engine generator seeded.
#pragma once
#include <memory>
#include <string>

#include "graph_fixture.h"
#include "ox2k/gfx/a_image.h"
#include "ox2k/gfx/a_particleSystem.h"
#include "ox2k/util/a_random.h"

namespace gfx_test {

// The engine generator's sequence, for predicting the draws of a seeded system.
class RandSequence {
 public:
  explicit RandSequence(uint32_t seed) : m_state(seed) {}
  int next() {
    m_state = m_state * 214013u + 2531011u;
    return int(m_state >> 16 & 0x7FFF);
  }
  // rnd(a, b) with the next value.
  float rnd(float a, float b) { return a + float(next()) * (b - a) / 32767.0f; }

 private:
  uint32_t m_state;
};

class ParticleTest : public GraphTest {
 protected:
  void SetUp() override {
    make();
    a_srand(1);
  }
  void TearDown() override {
    systems.clear();
    GraphTest::TearDown();
  }

  // Writes the script and makes a system of it (owned by the fixture).
  aParticleSystem& system(const std::string& text) {
    const std::string path = dir.file("s" + std::to_string(systems.size()) + ".psys");
    testing_support::writeFile(path, text);
    systems.push_back(std::make_unique<aParticleSystem>(path));
    return *systems.back();
  }

  // An image of w × h filled by colour(x, y).
  template <class F>
  aImage image(uint16_t w, uint16_t h, F colour) {
    aImage img(w, h);
    aImage::LockInfo info;
    EXPECT_TRUE(img.lock(info));
    for (uint16_t y = 0; y < h; ++y)
      for (uint16_t x = 0; x < w; ++x) info.SetColorAt(x, y, colour(x, y));
    img.unlock();
    return img;
  }

  // One still particle of size × size at (x, y), fully opaque white, drawn with texture.
  static std::string still(float size, const std::string& extra = "") {
    const std::string s = std::to_string(size);
    return "emitter_life 0 0\nemit_per_sec 1 1\nemitter_rtime 100 100\nvelocity 0 0\nparticle_life 100 100\n"
           "size_min " + s + " " + s + "\nsize_mid " + s + " " + s + "\nsize_max " + s + " " + s +
           "\ncolor FFFFFFFF FFFFFFFF FFFFFFFF 0 0\nfps 4\n" + extra;
  }

  testing_support::TempDir dir;
  std::vector<std::unique_ptr<aParticleSystem>> systems;
};

}  // namespace gfx_test

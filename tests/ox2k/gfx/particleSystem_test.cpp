// Particle systems: script keys and limits, the shared arrays, textures, copies and drawing.
#include <algorithm>
#include <filesystem>
#include <functional>

#include "ox2k/core/a_stringList.h"
#include "ox2k/gfx/a_imageManager.h"
#include "particle_fixture.h"
#include "platform/bmp_writer.h"

namespace gfx_test {
namespace {

using Settings = aParticleSystem::Settings;

// The script file is never written, so the system runs on its defaults. With fps 0, neither start
// nor a five-second update moves the clock or emits a particle.
TEST_F(ParticleTest, MissingScriptKeepsTheDefaultsAndNeverAdvances) {
  aParticleSystem ps(dir.file("none.psys"));
  const Settings& s = ps.settings();
  EXPECT_EQ(s.maxParticles, 100);
  EXPECT_EQ(s.fps, 0);
  EXPECT_FLOAT_EQ(s.emitterLife.min, 32);
  EXPECT_FLOAT_EQ(s.emitPerSec.min, 1);
  EXPECT_FLOAT_EQ(s.emitPerSec.max, 1);
  EXPECT_FLOAT_EQ(s.spread.max, 6.2831855f);
  EXPECT_FLOAT_EQ(s.particleLife.min, 2);
  EXPECT_FLOAT_EQ(s.particleLife.max, 3);
  EXPECT_FLOAT_EQ(s.velocity.min, 30);
  EXPECT_FLOAT_EQ(s.velocity.max, 50);
  EXPECT_FLOAT_EQ(s.colorEnd.a, 0);
  EXPECT_FLOAT_EQ(s.colorEnd.r, 1);
  EXPECT_FLOAT_EQ(s.rotCenter.x, 0.5f);
  EXPECT_TRUE(s.texture.empty());
  EXPECT_EQ(ps.killRect(), aRect(0, 0, kWidth, kHeight));
  // Before any start, the delay left reads -1.
  EXPECT_FLOAT_EQ(ps.startDelayLeft(), -1);
  ps.start();
  ps.update(5);
  EXPECT_EQ(ps.liveCount(), 0u);
  EXPECT_FLOAT_EQ(ps.clock(), 0);
}

// Each case writes its script through the fixture's system helper and checks the settings read
// from it. SCOPED_TRACE names the script of any failing case.
TEST_F(ParticleTest, ScriptLinesSetTheirKeys) {
  // This is one character longer than the 100 a texture name keeps, so the case can check the cut.
  const std::string longName(101, 'n');
  struct Case {
    std::string script;
    std::function<void(const Settings&)> check;
  };
  // The cases cover: keys matched regardless of case; the last line winning; a negative fps
  // reading 0; unparsable values keeping defaults; values wrapping into a byte (loop_ps 256 reads
  // 0, 257 reads 1, killoffscr -1 reads 255); words reading 0; extra words ignored; and partly
  // given ranges and colour lines.
  const Case cases[] = {
      {"FPS 30", [](const Settings& s) { EXPECT_EQ(s.fps, 30); }},
      {"fps 30\nFps 12\n", [](const Settings& s) { EXPECT_EQ(s.fps, 12); }},  // the last line counts
      {"fps -5", [](const Settings& s) { EXPECT_EQ(s.fps, 0); }},
      {"fps", [](const Settings& s) { EXPECT_EQ(s.fps, 0); }},  // no blank: skipped
      {"Max_Particles 7", [](const Settings& s) { EXPECT_EQ(s.maxParticles, 7); }},
      {"max_particles x", [](const Settings& s) { EXPECT_EQ(s.maxParticles, 100); }},
      {"loop_ps 256", [](const Settings& s) { EXPECT_EQ(s.loopPs, 0); }},
      {"loop_ps 257", [](const Settings& s) { EXPECT_EQ(s.loopPs, 1); }},
      {"killoffscr -1", [](const Settings& s) { EXPECT_EQ(s.killOffscreen, 255); }},
      {"def_flip yes", [](const Settings& s) { EXPECT_EQ(s.defFlip, 0); }},
      {"texture " + longName + " more", [&](const Settings& s) { EXPECT_EQ(s.texture, longName.substr(0, 100)); }},
      {"texture   spark  extra", [](const Settings& s) { EXPECT_EQ(s.texture, "spark"); }},
      {"emit_per_sec 5", [](const Settings& s) { EXPECT_FLOAT_EQ(s.emitPerSec.max, 5); }},
      {"emit_per_sec 5 9", [](const Settings& s) { EXPECT_FLOAT_EQ(s.emitPerSec.max, 9); }},
      {"emit_per_sec x", [](const Settings& s) { EXPECT_FLOAT_EQ(s.emitPerSec.max, 1); }},
      {"size_min 10", [](const Settings& s) {
         // A single size_min value sets only x, and y reads 32.
         EXPECT_FLOAT_EQ(s.sizeMin.x, 10);
         EXPECT_FLOAT_EQ(s.sizeMin.y, 32);
       }},
      {"spin 1 2 0.25", [](const Settings& s) {
         EXPECT_FLOAT_EQ(s.spin.max, 2);
         EXPECT_FLOAT_EQ(s.spinInverse, 0.25f);
       }},
      {"spin 1", [](const Settings& s) {
         // Unlike emit_per_sec, whose single value also reads as the max, a lone spin value leaves
         // the max at 0.
         EXPECT_FLOAT_EQ(s.spin.min, 1);
         EXPECT_FLOAT_EQ(s.spin.max, 0);
       }},
      {"color FF0000FF 80FF0000 0000FF00 0.5 0.25", [](const Settings& s) {
         EXPECT_FLOAT_EQ(s.colorStart.b, 1);
         EXPECT_FLOAT_EQ(s.colorStart.r, 0);
         EXPECT_FLOAT_EQ(s.colorStart.a, 1);
         EXPECT_FLOAT_EQ(s.colorMid.r, 1);
         EXPECT_FLOAT_EQ(s.colorMid.a, 128.0f / 255.0f);
         EXPECT_FLOAT_EQ(s.colorEnd.g, 1);
         EXPECT_FLOAT_EQ(s.colorEnd.a, 0);
         EXPECT_FLOAT_EQ(s.colorVar, 0.5f);
         EXPECT_FLOAT_EQ(s.alphaVar, 0.25f);
       }},
      {"color 80FF0000", [](const Settings& s) {
         EXPECT_FLOAT_EQ(s.colorStart.a, 128.0f / 255.0f);
         EXPECT_FLOAT_EQ(s.colorMid.r, 1);  // the rest keep their defaults
         EXPECT_FLOAT_EQ(s.colorEnd.a, 0);
       }},
      {"emitter_life -1 -1\nunknown 5\n", [](const Settings& s) { EXPECT_FLOAT_EQ(s.emitterLife.max, -1); }},
      {"start_delay 2.5\nrotcenter 0 1", [](const Settings& s) {
         EXPECT_FLOAT_EQ(s.startDelay, 2.5f);
         EXPECT_FLOAT_EQ(s.rotCenter.y, 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // system() writes each script to a fresh numbered file and keeps the system until TearDown.
    c.check(system(c.script).settings());
  }
}

// A negative rate behaves like zero: the clock stays at 0, although the endless emitter would
// otherwise emit 100 a second.
TEST_F(ParticleTest, ANegativeStepRateDoesNotAdvance) {
  aParticleSystem& ps = system("fps -30\nemitter_life -1 -1\nemit_per_sec 100 100");
  ps.start();
  ps.update(1);
  EXPECT_FLOAT_EQ(ps.clock(), 0);
  EXPECT_EQ(ps.liveCount(), 0u);
}

// Each step here is 1/2147483647 s, about 4.7e-10. Subtracting that from the 0.02 s left does not
// change the float, so the test only finishes if update returns. The positive clock shows that at
// least one step ran first.
TEST_F(ParticleTest, AStepTooSmallToCountDownEndsTheUpdate) {
  aParticleSystem& ps = system("fps 2147483647\nemitter_life -1 -1");
  ps.start();
  ps.update(0.02f);  // returns
  EXPECT_GT(ps.clock(), 0);
}

// The vertex and index arrays are static and shared by all systems. The first constructed system
// allocates them, and the last one destroyed frees them, as counted by systemCount.
TEST_F(ParticleTest, SharedArraysAreMadeByTheFirstSystemAndFreedByTheLast) {
  // A system left over from another test would throw off every count below.
  ASSERT_EQ(aParticleSystem::systemCount(), 0u);
  EXPECT_EQ(aParticleSystem::sharedVertices(), nullptr);
  auto a = std::make_unique<aParticleSystem>(dir.file("none.psys"));
  EXPECT_EQ(aParticleSystem::systemCount(), 1u);
  ASSERT_NE(aParticleSystem::sharedVertices(), nullptr);
  const uint16_t* idx = aParticleSystem::sharedIndices();
  ASSERT_NE(idx, nullptr);
  // Each quad uses four vertices as two triangles, (0, 2, 1) and (1, 2, 3). Quad n therefore
  // starts at vertex 4n, and the second quad's indices are the first's plus 4.
  const uint16_t first[12] = {0, 2, 1, 1, 2, 3, 4, 6, 5, 5, 6, 7};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(idx[i], first[i]) << i;
  const size_t last = aParticleSystem::IndexCount - 6;
  // The last quad's base vertex is 4 × (MaxParticles - 1), and it must fit in uint16_t like every
  // index.
  const uint16_t k = 4 * (aParticleSystem::MaxParticles - 1);
  const uint16_t lastQuad[6] = {k, uint16_t(k + 2), uint16_t(k + 1), uint16_t(k + 1), uint16_t(k + 2), uint16_t(k + 3)};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(idx[last + i], lastQuad[i]);

  // A copy counts as another system.
  auto b = std::make_unique<aParticleSystem>(*a);
  EXPECT_EQ(aParticleSystem::systemCount(), 2u);
  a.reset();
  // With one of two systems gone, the arrays stay at the same address.
  EXPECT_EQ(aParticleSystem::sharedIndices(), idx);
  b.reset();
  EXPECT_EQ(aParticleSystem::systemCount(), 0u);
  EXPECT_EQ(aParticleSystem::sharedVertices(), nullptr);
  EXPECT_EQ(aParticleSystem::sharedIndices(), nullptr);
  // After a full release, the next system allocates the arrays again.
  aParticleSystem again(dir.file("none.psys"));
  EXPECT_NE(aParticleSystem::sharedIndices(), nullptr);
}

// Coordinates divide the part rectangle by the texture's width and height, read from getTexWidth
// and getTexHeight rather than taken as the 16 × 8 image size.
TEST_F(ParticleTest, TextureCoordinatesComeFromTheTextureSize) {
  aParticleSystem& ps = system("");
  const aImage img = image(16, 8, [](int, int) { return 0xFFFFFFFFu; });
  // Here x 4 and width 8 end at 12, so u runs from 4/tw to 12/tw, and v from 2/th to 6/th.
  const aRect part(4, 2, 8, 4);
  ps.setTexture(&img, &part);
  ASSERT_TRUE(ps.hasTexture());
  const float tw = img.getTexWidth(), th = img.getTexHeight();
  const float u0 = 4 / tw, u1 = 12 / tw, v0 = 2 / th, v1 = 6 / th;
  const plat::Vec2* plain = ps.textureCoords(false);
  const plat::Vec2* mirrored = ps.textureCoords(true);
  const float expectPlain[4][2] = {{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}};
  // Corners run top left, top right, bottom left, bottom right. Mirroring swaps the u of the left
  // and right corners and keeps v.
  const float expectMirrored[4][2] = {{u1, v0}, {u0, v0}, {u1, v1}, {u0, v1}};
  for (int c = 0; c < 4; ++c) {
    EXPECT_FLOAT_EQ(plain[c].x, expectPlain[c][0]);
    EXPECT_FLOAT_EQ(plain[c].y, expectPlain[c][1]);
    EXPECT_FLOAT_EQ(mirrored[c].x, expectMirrored[c][0]);
    EXPECT_FLOAT_EQ(mirrored[c].y, expectMirrored[c][1]);
  }
  // Without a part rectangle, the whole image is used, so the right edge is 16/tw.
  ps.setTexture(&img);
  EXPECT_EQ(ps.textureRect(), aRect(0, 0, 16, 8));
  EXPECT_FLOAT_EQ(ps.textureCoords(false)[3].x, 16 / tw);
  ps.setTexture(nullptr);
  EXPECT_FALSE(ps.hasTexture());
}

// The script's texture word is looked up in the given manager group. The group was loaded as
// "particles" but is asked for as "Particles", so the match ignores case.
TEST_F(ParticleTest, TheScriptTextureComesFromTheImageManagerGroup) {
  const std::vector<uint32_t> px(4 * 4, 0xFF00FF00u);
  ASSERT_TRUE(plat::writeBmp24(dir.file("spark.bmp"), px.data(), 4, 4, 4));
  aImageManager images;
  images.AddFileToTask(dir.path(), "spark.bmp 8888 8888", "particles", "");
  images.LoadAllTasks();
  testing_support::writeFile(dir.file("a.psys"), still(8, "texture spark\n"));
  aParticleSystem found(dir.file("a.psys"), &images, "Particles");
  EXPECT_TRUE(found.hasTexture());
  EXPECT_EQ(found.texture().getWidth(), 4);

  // A name the manager lacks is logged there; the system still simulates and draws nothing.
  testing_support::writeFile(dir.file("b.psys"), still(8, "texture nope\n"));
  // Here the lookup fails. The manager logs the name and group, the particle is still emitted, and
  // render with no texture must get through a scene.
  aParticleSystem missing(dir.file("b.psys"), &images, "particles");
  EXPECT_TRUE(log->hasLine("aImageManager. Cannot find image: nope : particles"));
  EXPECT_FALSE(missing.hasTexture());
  missing.startAt(10, 10);
  missing.update(0.5f);
  EXPECT_EQ(missing.liveCount(), 1u);
  ASSERT_TRUE(graph->beginScene());
  missing.render();
  graph->endScene();
}

// Render copies each live particle's four corners into the shared vertices in list order, from
// firstParticle along next.
TEST_F(ParticleTest, VerticesAreWrittenNewestFirstCornerByCorner) {
  // Two 8 × 8 particles are born at once. With zero variation, every vertex packs the script
  // colour 0x80402010, and def_flip 1 mirrors each particle.
  aParticleSystem& ps = system(still(8, "emit_per_sec 2 2\ncolor 80402010 80402010 80402010 0 0\ndef_flip 1\n"));
  const aImage img = image(4, 4, [](int, int) { return 0xFFFFFFFFu; });
  ps.setTexture(&img);
  ps.startAt(20, 20);
  ASSERT_EQ(ps.liveCount(), 2u);
  // Both particles are moved so their quads centre on (30, 20).
  ps.moveAllTo(30, 20);
  ASSERT_TRUE(graph->beginScene());
  ps.render();
  graph->endScene();
  const plat::Vertex* v = aParticleSystem::sharedVertices();
  int i = 0;
  for (const aParticle* p = ps.firstParticle(); p; p = p->next)
    for (int c = 0; c < 4; ++c, ++i) {
      EXPECT_FLOAT_EQ(v[i].x, p->corners[c].x);
      EXPECT_FLOAT_EQ(v[i].y, p->corners[c].y);
      EXPECT_EQ(v[i].color, 0x80402010u);
      EXPECT_FLOAT_EQ(v[i].u, ps.textureCoords(true)[c].x);  // every particle mirrored
      EXPECT_FLOAT_EQ(v[i].v, ps.textureCoords(true)[c].y);
    }
  EXPECT_EQ(i, 8);
  // Half of 8 is 4, so the left edge is 30 - 4 = 26, the right is 34, and the bottom is 20 + 4 =
  // 24.
  EXPECT_FLOAT_EQ(v[0].x, 26);  // top left of an 8 × 8 quad centred at (30, 20)
  EXPECT_FLOAT_EQ(v[1].x, 34);
  EXPECT_FLOAT_EQ(v[2].y, 24);
}

TEST_F(ParticleTest, ColourChannelsAreRoundedIntoBytes) {
  aParticleSystem& ps = system(still(8, "color FF808080 FF808080 FF808080 0 0\n"));
  const aImage img = image(4, 4, [](int, int) { return 0xFFFFFFFFu; });
  ps.setTexture(&img);
  ps.startAt(20, 20);
  struct Case {
    float factor;
    uint32_t alpha;
  };
  const Case cases[] = {{1.0f, 255}, {0.5f, 128}, {2.0f, 255}, {-1.0f, 0}, {0.998f, 254}, {0.0f, 0}, {0.002f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.factor);
    ps.setAlphaFactor(c.factor);
    // These renders run outside a scene, and only the vertex array is checked.
    ps.render();
    EXPECT_EQ(aParticleSystem::sharedVertices()[0].color, c.alpha << 24 | 0x808080u);
  }
  graph->device()->flush();
}

TEST_F(ParticleTest, DrawnQuadsShowTheTexturePlainOrMirrored) {
  // Left half red, right half blue.
  const aImage img = image(4, 4, [](int x, int) { return x < 2 ? 0xFFFF0000u : 0xFF0000FFu; });
  // Both passes draw the same red-left, blue-right image, once plain and once mirrored.
  for (const bool flip : {false, true}) {
    SCOPED_TRACE(flip);
    aParticleSystem& ps = system(still(16, flip ? "def_flip 1\n" : ""));
    ps.setTexture(&img);
    ps.startAt(32, 24);  // covers (24, 16) to (40, 32)
    graph->setClearColor(0xFF000000);
    ASSERT_TRUE(graph->beginScene());
    ps.render();
    EXPECT_EQ(pixel(25, 24), flip ? 0xFF0000FFu : 0xFFFF0000u);
    EXPECT_EQ(pixel(38, 24), flip ? 0xFFFF0000u : 0xFF0000FFu);
    // x 22 lies left of the quad, so it keeps the black clear colour.
    EXPECT_EQ(pixel(22, 24), 0xFF000000u);
    graph->endScene();
  }
}

// blend_mode 1 draws this grey 0x40 particle added onto a 0x40 background, giving about 0x80.
// near() allows for rounding, and the blend word set before render is back afterwards.
TEST_F(ParticleTest, TheScriptBlendWordDrawsAndThePreviousOneReturns) {
  const aImage img = image(4, 4, [](int, int) { return 0xFFFFFFFFu; });
  aParticleSystem& ps = system(still(16, "blend_mode 1\ncolor FF404040 FF404040 FF404040 0 0\n"));
  ps.setTexture(&img);
  ps.startAt(32, 24);
  graph->setClearColor(0xFF404040);
  ASSERT_TRUE(graph->beginScene());
  graph->setBlendMode(0x100);
  ps.render();
  EXPECT_EQ(graph->blendMode(), 0x100);
  EXPECT_TRUE(near(pixel(32, 24), 0xFF808080u));  // added to the background
  graph->endScene();
}

// A texture from a second, hidden device is refused. Render logs the device error and still
// restores the blend word, which reads 0 here.
TEST_F(ParticleTest, AFailedDrawIsLoggedAndTheBlendWordComesBack) {
  // A texture of another device is refused by the graph server's device.
  auto other = plat::Device::createHidden({16, 16});
  ASSERT_TRUE(other);
  aImage img(4, 4);
  // The foreign texture goes straight into the image's base slot.
  img.getData()->slots[aImageData::Base]->texture = other->createTexture(4, 4, plat::D3DFMT_A8R8G8B8);
  aParticleSystem& ps = system(still(8, "blend_mode 1\n"));
  ps.setTexture(&img);
  ps.startAt(20, 20);
  ps.render();
  EXPECT_TRUE(log->hasLine("aParticleSystem. Render error (D3DERR_INVALIDCALL)"));
  EXPECT_EQ(graph->blendMode(), 0);
  img.getData()->slots[aImageData::Base]->texture.reset();  // before its device goes
}

// A copy takes the settings, texture, alpha factor and hooks, but no particles. It starts with
// zero emitter life and start delay, neither emitting nor stopped, and keeps the source's rest
// time.
TEST_F(ParticleTest, CopiesTakeSettingsTextureAndHooksButNotParticles) {
  aParticleSystem& src = system(still(8, "emit_per_sec 3 3\nfps 10\ntexture x\n"));
  const aImage img = image(4, 4, [](int, int) { return 0xFFFFFFFFu; });
  src.setTexture(&img);
  src.setAlphaFactor(0.5f);
  int born = 0;
  // The hook receives the user pointer and counts births. With emit_per_sec 3 3, startAt bears
  // three at once.
  src.setParticleBornHook([](aParticleSystem*, aParticle*, void* n) { ++*static_cast<int*>(n); }, &born);
  src.startAt(10, 10);
  EXPECT_EQ(born, 3);

  aParticleSystem copy(src);
  EXPECT_EQ(copy.settings().fps, 10);
  EXPECT_EQ(copy.settings().texture, "x");
  EXPECT_TRUE(copy.hasTexture());
  EXPECT_EQ(copy.texture().getData(), img.getData());
  EXPECT_FLOAT_EQ(copy.alphaFactor(), 0.5f);
  EXPECT_EQ(copy.liveCount(), 0u);
  EXPECT_FLOAT_EQ(copy.restTime(), src.restTime());
  EXPECT_FLOAT_EQ(copy.emissionRate(), 3);
  EXPECT_FLOAT_EQ(copy.emitterLife(), 0);
  EXPECT_FLOAT_EQ(copy.startDelayLeft(), 0);
  EXPECT_FALSE(copy.isEmitting());
  EXPECT_FALSE(copy.isStopped());

  // Assignment sends the target's own particles to its free list and keeps its place.
  aParticleSystem& other = system(still(4));
  other.startAt(40, 30);
  ASSERT_EQ(other.liveCount(), 1u);
  // Assignment drops the target's live particles and empties its list, but its position stays at
  // (40, 30).
  other = src;
  EXPECT_EQ(other.liveCount(), 0u);
  EXPECT_EQ(other.firstParticle(), nullptr);
  EXPECT_FLOAT_EQ(other.position().x, 40);
  other.startAt(40, 30);
  // Three more births, counted through the hook that assignment carried over.
  EXPECT_EQ(born, 6);  // the hook came along
}

// Every effect in the shipped list must find its texture, have a positive fps, still have live
// particles after a quarter second, and draw at least one non-black pixel.
TEST_F(ParticleTest, TheDemoEffectsFindTheirTexturesAndDraw) {
  // The data folder is found relative to OX2K_TEST_DATA.
  const std::string data =
      std::filesystem::weakly_canonical(std::string(OX2K_TEST_DATA) + "/../../data/GameData").string() + "/";
  aImageManager images;
  images.AddListToTask(data + "Images/Particles/_images.list", "Particles", "");
  images.LoadAllTasks();
  aStringList list(data + "Particles/_particles.list");
  // If the list's length changes, this count has to change with it.
  ASSERT_EQ(list.lines().size(), 13u);
  for (const std::string& name : list.lines()) {
    SCOPED_TRACE(name);
    aParticleSystem ps(data + "Particles/" + name + ".psys", &images, "particles");
    ASSERT_TRUE(ps.hasTexture());
    ASSERT_TRUE(ps.texture().hasTexture());
    EXPECT_GT(ps.settings().fps, 0);
    ps.startAt(kWidth / 2, kHeight / 2);
    ps.update(0.25f);  // the burst leaves the small screen quickly
    EXPECT_TRUE(ps.hasLiveParticles());
    graph->setClearColor(0xFF000000);
    ASSERT_TRUE(graph->beginScene());
    ps.render();
    const std::vector<uint32_t> frame = read({0, 0, kWidth, kHeight});
    EXPECT_TRUE(std::any_of(frame.begin(), frame.end(), [](uint32_t c) { return c != 0xFF000000u; }));
    graph->endScene();
  }
  // No lookup failed for any effect or image in the list.
  EXPECT_FALSE(log->contains("Cannot find"));
}

}  // namespace
}  // namespace gfx_test

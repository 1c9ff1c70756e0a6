// Particle systems: the script, the shared vertex and index arrays, the texture, copying and drawing.
// The simulation is in a_particleSimulation.cpp.
#include "ox2k/gfx/a_particleSystem.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <new>

#include "ox2k/core/a_log.h"
#include "ox2k/core/a_stringList.h"
#include "ox2k/gfx/a_graphServer.h"
#include "ox2k/gfx/a_imageManager.h"
#include "ox2k/util/a_caseless.h"
#include "ox2k/util/a_parsers.h"

namespace {

// The arrays every system draws from, and the number of systems that share them.
struct SharedArrays {
  // Count of live systems sharing the arrays; the first construction allocates them and the last
  // destruction frees them.
  uint32_t systems = 0;
  std::unique_ptr<plat::Vertex[]> vertices;
  std::unique_ptr<uint16_t[]> indices;
};
SharedArrays g_shared;

// Only space and tab split a script line into key and value, so a key followed by any other
// whitespace gives a line with no key.
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Script values, read as sscanf would read them: the fields that can be read are stored, the rest keep
// what they held.
void readInt(const std::string& v, int32_t& out) {
  const char* p = v.c_str();
  scan_int(p, out);
}
void readFloat(const std::string& v, float& out) {
  const char* p = v.c_str();
  scan_float(p, out);
}
// "%f %f"; returns how many were read.
int readRange(const std::string& v, aParticleSystem::Range& out) {
  const char* p = v.c_str();
  // Returns 0, 1 or 2 fields read. For "40", min becomes 40, max keeps its old value and the
  // result is 1.
  if (!scan_float(p, out.min)) return 0;
  return scan_float(p, out.max) ? 2 : 1;
}
void readVec2(const std::string& v, plat::Vec2& out) {
  const char* p = v.c_str();
  if (scan_float(p, out.x)) scan_float(p, out.y);
}
// Integer flags keep the low 8 bits of atoi.
void readFlag(const std::string& v, uint8_t& out) { out = uint8_t(a_atoi(v.c_str())); }

aParticleSystem::Color colorFromArgb(uint32_t argb) {
  // The layout is alpha, red, green, blue from the high byte down. For example, 0x80FF0000 gives r
  // 1, g 0, b 0 and a 128/255 ≈ 0.502.
  return {float(argb >> 16 & 0xFF) / 255.0f, float(argb >> 8 & 0xFF) / 255.0f, float(argb & 0xFF) / 255.0f,
          float(argb >> 24 & 0xFF) / 255.0f};
}

// "%x %x %x %f %f": start, middle and end colour, colour and alpha variation.
void readColors(const std::string& v, aParticleSystem::Settings& s) {
  const char* p = v.c_str();
  uint32_t argb = 0;
  aParticleSystem::Color* colors[] = {&s.colorStart, &s.colorMid, &s.colorEnd};
  for (aParticleSystem::Color* c : colors) {
    // Stops at the first word that is not hex. Colours already read stay set; the later colours
    // and both variations keep their previous values.
    if (!scan_hex(p, argb)) return;
    *c = colorFromArgb(argb);
  }
  // The alpha variation is read only when the colour variation was read before it.
  if (scan_float(p, s.colorVar)) scan_float(p, s.alphaVar);
}

// "%100s": the first word, cut to its first 100 characters.
void readWord(const std::string& v, std::string& out, size_t limit) {
  // Leading whitespace is skipped and the word ends at the next whitespace or at limit characters.
  // For example, "  fire.png extra" gives "fire.png". A blank value leaves out unchanged.
  size_t b = 0;
  while (b < v.size() && std::isspace(static_cast<unsigned char>(v[b]))) ++b;
  size_t e = b;
  while (e < v.size() && e - b < limit && !std::isspace(static_cast<unsigned char>(v[e]))) ++e;
  if (e > b) out = v.substr(b, e - b);
}

// A colour channel as a byte: 255 from 1.0 up, 0 from 0.0 down (and for NaN), else rounded.
uint32_t channelByte(float v) {
  // Written as !(v > 0) so that NaN and negatives both give 0. For example, 0.5 gives 0.5 × 255 +
  // 0.5 = 128 after truncation.
  if (!(v > 0.0f)) return 0;
  if (v >= 1.0f) return 255;
  return uint32_t(v * 255.0f + 0.5f);
}

}  // namespace

// ---- construction, copying, the shared arrays ----

aParticleSystem::aParticleSystem(const std::string& script, aImageManager* images, const std::string& group) {
  // Taken first, so the destructor's releaseBuffers always has a matching share.
  createBuffers();
  // Without a graph server the kill rectangle stays a default aRect.
  if (aGraphServer* gs = aGraphServer::current()) m_killRect = aRect(0, 0, gs->screenWidth(), gs->screenHeight());
  readScript(aStringList(script));
  // A null result from GetImage makes setTexture clear the texture.
  if (!m_settings.texture.empty() && images) setTexture(images->GetImage(m_settings.texture, group));
}

aParticleSystem::aParticleSystem(const aParticleSystem& other) {
  createBuffers();
  // The same setup as the script constructor, without reading a script; the assignment below then
  // fills the rest.
  if (aGraphServer* gs = aGraphServer::current()) m_killRect = aRect(0, 0, gs->screenWidth(), gs->screenHeight());
  *this = other;
}

aParticleSystem& aParticleSystem::operator=(const aParticleSystem& other) {
  // Self-assignment returns at once. Without this guard it would zero this system's emitter life
  // and delay and free its live particles.
  if (this == &other) return *this;
  m_settings = other.m_settings;
  m_alphaFactor = other.m_alphaFactor;
  m_onFinished = other.m_onFinished;
  m_onFinishedUser = other.m_onFinishedUser;
  m_onBorn = other.m_onBorn;
  m_onBornUser = other.m_onBornUser;
  m_onDied = other.m_onDied;
  m_onDiedUser = other.m_onDiedUser;
  m_restTime = other.m_restTime;
  m_rate = other.m_rate;
  // A copy does not inherit the source's running emitter. m_delayLeft becomes 0 here, not the -1 a
  // fresh system starts with.
  m_emitterLife = 0;
  m_delayLeft = 0;
  // Only this system's particles move to its free list; the source's particles are not copied.
  freeLive();
  // The source's sub-rectangle is passed too, so the copy shows the same part of the image; a
  // source without texture clears this one.
  setTexture(other.m_hasTexture ? &other.m_texture : nullptr, &other.m_textureRect);
  return *this;
}

aParticleSystem::~aParticleSystem() {
  freeAll();
  setTexture(nullptr);
  releaseBuffers();
}

void aParticleSystem::freeLive() {
  // Each particle is pushed onto the head of the free list, so the free list gets the live order
  // reversed.
  while (m_live) {
    aParticle* p = m_live;
    m_live = p->next;
    p->next = m_free;
    m_free = p;
  }
  m_liveCount = 0;
}

void aParticleSystem::freeAll() {
  // Deletes both the live and the free list, the only place where particles are released.
  for (aParticle** list : {&m_live, &m_free})
    while (*list) {
      aParticle* p = *list;
      *list = p->next;
      delete p;
    }
  m_liveCount = 0;
}

void aParticleSystem::createBuffers() {
  // The count is bumped even when allocation fails below, so releaseBuffers stays balanced.
  if (g_shared.systems++ != 0) return;
  // nothrow leaves a null array on failure; render checks for null and logs instead of drawing.
  g_shared.vertices.reset(new (std::nothrow) plat::Vertex[VertexCount]);
  if (!g_shared.vertices) a_log("aParticleSystem. Vertex buffer creation failed (%s)", plat::resultName(plat::E_OUTOFMEMORY));
  g_shared.indices.reset(new (std::nothrow) uint16_t[IndexCount]);
  if (!g_shared.indices) {
    a_log("aParticleSystem. Index buffer creation failed (%s)", plat::resultName(plat::E_OUTOFMEMORY));
    // The index array could not be made, so there is nothing to fill.
    return;
  }
  // Two triangles per quad: top left, bottom left, top right; top right, bottom left, bottom right.
  uint16_t* idx = g_shared.indices.get();
  for (uint32_t q = 0; q < MaxParticles; ++q) {
    // The largest k is 4 × 1999 = 7996 and the largest index 7999, which both fit in 16 bits.
    const uint16_t k = uint16_t(4 * q);
    // Example: quad 1 has k = 4, giving 4, 6, 5, 5, 6, 7. Corner c of a particle is written to
    // vertex k + c in render's order: top left, top right, bottom left, bottom right.
    const uint16_t quad[6] = {k, uint16_t(k + 2), uint16_t(k + 1), uint16_t(k + 1), uint16_t(k + 2), uint16_t(k + 3)};
    std::memcpy(idx + 6 * q, quad, sizeof quad);
  }
}

void aParticleSystem::releaseBuffers() {
  // The zero check keeps an extra release from wrapping the count; only the release that brings it
  // to 0 frees the arrays.
  if (g_shared.systems == 0 || --g_shared.systems != 0) return;
  g_shared.vertices.reset();
  g_shared.indices.reset();
}

const plat::Vertex* aParticleSystem::sharedVertices() { return g_shared.vertices.get(); }
const uint16_t* aParticleSystem::sharedIndices() { return g_shared.indices.get(); }
// Null pointers from the two accessors above mean either no system exists or allocation failed.
uint32_t aParticleSystem::systemCount() { return g_shared.systems; }

// ---- the script ----

void aParticleSystem::readScript(const aStringList& lines) {
  // The last line of each key counts.
  std::map<std::string, std::string, ox2k::CaselessLess> values;
  // The value is everything after the first blank, so extra blanks stay at its front. A line
  // starting with a blank gives an empty key, which no reader matches.
  for (const std::string& line : lines.lines()) {
    const auto blank = std::find_if(line.begin(), line.end(), isBlank);
    if (blank == line.end()) continue;
    // Example: "max_particles 500" stores "500" under "max_particles".
    values[std::string(line.begin(), blank)] = std::string(blank + 1, line.end());
  }
  using Reader = void (*)(const std::string& value, Settings& s);
  // Built once on first use; the lookup ignores letter case like the values map.
  static const std::map<std::string, Reader, ox2k::CaselessLess> readers = {
      {"max_particles", [](const std::string& v, Settings& s) { readInt(v, s.maxParticles); }},
      {"fps", [](const std::string& v, Settings& s) { readInt(v, s.fps); }},
      {"emitter_type", [](const std::string& v, Settings& s) { readInt(v, s.emitterType); }},
      {"emitter_life", [](const std::string& v, Settings& s) { readRange(v, s.emitterLife); }},
      {"emitter_size", [](const std::string& v, Settings& s) { readRange(v, s.emitterSize); }},
      {"emitter_angle", [](const std::string& v, Settings& s) { readFloat(v, s.emitterAngle); }},
      // Without its upper bound the rate is the lower bound.
      {"emit_per_sec",
       [](const std::string& v, Settings& s) {
         // Example: "20" reads one field, so the range becomes 20..20. An unreadable value gives 0
         // fields, so max is set to the old min.
         if (readRange(v, s.emitPerSec) < 2) s.emitPerSec.max = s.emitPerSec.min;
       }},
      {"blend_mode", [](const std::string& v, Settings& s) { readInt(v, s.blendMode); }},
      {"spread", [](const std::string& v, Settings& s) { readRange(v, s.spread); }},
      {"spread_relative", [](const std::string& v, Settings& s) { readFlag(v, s.spreadRelative); }},
      {"spin_by_dir", [](const std::string& v, Settings& s) { readFlag(v, s.spinByDir); }},
      {"particle_life", [](const std::string& v, Settings& s) { readRange(v, s.particleLife); }},
      {"gravity", [](const std::string& v, Settings& s) { readRange(v, s.gravity); }},
      {"wind", [](const std::string& v, Settings& s) { readRange(v, s.wind); }},
      {"radial_acc", [](const std::string& v, Settings& s) { readRange(v, s.radialAcc); }},
      {"tangential_acc", [](const std::string& v, Settings& s) { readRange(v, s.tangentialAcc); }},
      {"velocity", [](const std::string& v, Settings& s) { readRange(v, s.velocity); }},
      {"spin",
       [](const std::string& v, Settings& s) {
         const char* p = v.c_str();
         // A single number sets only min; the inverse chance is read only after both bounds.
         if (scan_float(p, s.spin.min) && scan_float(p, s.spin.max)) scan_float(p, s.spinInverse);
       }},
      {"size_min", [](const std::string& v, Settings& s) { readVec2(v, s.sizeMin); }},
      {"size_mid", [](const std::string& v, Settings& s) { readVec2(v, s.sizeMid); }},
      {"size_max", [](const std::string& v, Settings& s) { readVec2(v, s.sizeMax); }},
      {"size_var", [](const std::string& v, Settings& s) { readFloat(v, s.sizeVar); }},
      {"color", [](const std::string& v, Settings& s) { readColors(v, s); }},
      {"texture", [](const std::string& v, Settings& s) { readWord(v, s.texture, MaxTextureName); }},
      {"oldcolornd", [](const std::string& v, Settings& s) { readFlag(v, s.oldColorRnd); }},
      {"loop_ps", [](const std::string& v, Settings& s) { readFlag(v, s.loopPs); }},
      {"killoffscr", [](const std::string& v, Settings& s) { readFlag(v, s.killOffscreen); }},
      {"rotcenter", [](const std::string& v, Settings& s) { readVec2(v, s.rotCenter); }},
      {"emitter_rtime", [](const std::string& v, Settings& s) { readRange(v, s.emitterRestTime); }},
      {"rand_flip", [](const std::string& v, Settings& s) { readFlag(v, s.randFlip); }},
      {"def_flip", [](const std::string& v, Settings& s) { readFlag(v, s.defFlip); }},
      {"start_delay", [](const std::string& v, Settings& s) { readFloat(v, s.startDelay); }},
  };
  // Each key writes its own fields, so the caseless alphabetical order of the values map does not
  // change the result.
  Settings& s = m_settings;
  for (const auto& [key, v] : values)
    if (const auto reader = readers.find(key); reader != readers.end()) reader->second(v, s);
  // A negative step rate would make the step negative: such a system does not advance.
  if (s.fps < 0) s.fps = 0;
}

// ---- texture ----

void aParticleSystem::setTexture(const aImage* image, const aRect* rect) {
  if (!image) {
    m_texture.release();
    m_hasTexture = false;
    m_textureRect = aRect();
    // Both corner sets are zeroed along with the texture.
    for (auto& set : m_uv)
      for (plat::Vec2& uv : set) uv = {};
    return;
  }
  const aImage copy = *image;  // image may be this system's own texture
  // r is copied before m_textureRect is written, so a rect pointing at this system's own rectangle
  // also works.
  const aRect r = rect ? *rect : aRect(0, 0, copy.getWidth(), copy.getHeight());
  m_texture = copy;
  m_hasTexture = true;
  m_textureRect = r;
  const float tw = copy.getTexWidth(), th = copy.getTexHeight();
  // Example: a texture 256 wide and a rect at x 64, width 32 give u0 0.25 and u1 0.375. A texture
  // of zero size gives all coordinates 0.
  const float u0 = tw > 0 ? float(r.x) / tw : 0, u1 = tw > 0 ? float(r.x + r.width) / tw : 0;
  const float v0 = th > 0 ? float(r.y) / th : 0, v1 = th > 0 ? float(r.y + r.height) / th : 0;
  const plat::Vec2 plain[4] = {{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}};
  // Mirroring swaps u between left and right corners; v is unchanged.
  const plat::Vec2 mirrored[4] = {{u1, v0}, {u0, v0}, {u1, v1}, {u0, v1}};
  std::copy(plain, plain + 4, m_uv[0]);
  std::copy(mirrored, mirrored + 4, m_uv[1]);
}

// ---- drawing ----

void aParticleSystem::render() {
  if (!m_hasTexture || m_liveCount == 0) return;
  const plat::Texture* texture = m_texture.getTexture();
  aGraphServer* gs = aGraphServer::current();
  if (!texture || !gs || !gs->device()) return;
  // The arrays are missing because creation failed; this is logged with the invalid-call name.
  if (!g_shared.vertices || !g_shared.indices) {
    a_log("aParticleSystem. Vertex buffer lock failed on render (%s)", plat::resultName(plat::D3DERR_INVALIDCALL));
    return;
  }
  // The shared arrays hold only MaxParticles quads, whatever the live count says.
  const uint32_t count = std::min(m_liveCount, MaxParticles);
  plat::Vertex* v = g_shared.vertices.get();
  uint32_t written = 0;
  // written counts the quads actually filled, in case the list is shorter than the count.
  for (const aParticle* p = m_live; p && written < count; p = p->next, ++written) {
    // Packed as ARGB bytes, with alpha scaled by the owner's alpha factor. Example: alpha 0.5 ×
    // factor 0.5 = 0.25, which becomes byte 64.
    const uint32_t color = channelByte(p->color[3] * m_alphaFactor) << 24 | channelByte(p->color[0]) << 16 |
                           channelByte(p->color[1]) << 8 | channelByte(p->color[2]);
    const plat::Vec2* uv = m_uv[p->mirrored ? 1 : 0];
    for (int c = 0; c < 4; ++c) *v++ = {p->corners[c].x, p->corners[c].y, color, uv[c].x, uv[c].y};
  }
  // The server's blend word is saved so it is restored after the draw, whether or not the draw
  // failed.
  const int32_t savedBlend = gs->blendMode();
  gs->setBlendMode(m_settings.blendMode);
  // Four vertices and six indices per written quad, both starting from the beginning of the shared
  // arrays.
  const plat::Result r = gs->device()->drawIndexedTriangles(texture, g_shared.vertices.get(), size_t(written) * 4,
                                                            g_shared.indices.get(), size_t(written) * 6);
  if (r != plat::D3D_OK) a_log("aParticleSystem. Render error (%s)", plat::resultName(r));
  gs->setBlendMode(savedBlend);
}

// ---- owners' settings and hooks ----

void aParticleSystem::setEmitterSize(float halfWidth, float halfHeight) { m_settings.emitterSize = {halfWidth, halfHeight}; }

void aParticleSystem::setEmissionRate(float perSecond) {
  m_rate = perSecond;
  // Both bounds are set to the rate, so later starts draw exactly this value.
  m_settings.emitPerSec = {perSecond, perSecond};
}

void aParticleSystem::setEmitterFinishedHook(EmitterFinishedHook hook, void* user) {
  // A null hook clears it; the user pointer is passed back unchanged on each call.
  m_onFinished = hook;
  m_onFinishedUser = user;
}
void aParticleSystem::setParticleBornHook(ParticleHook hook, void* user) {
  m_onBorn = hook;
  m_onBornUser = user;
}
void aParticleSystem::setParticleDiedHook(ParticleHook hook, void* user) {
  m_onDied = hook;
  m_onDiedUser = user;
}

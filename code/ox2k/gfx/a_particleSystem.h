// Particle systems: the engine's 2D particle effects (sparkles, smoke, bursts, fireworks).
//
// Model
// - A system is described by a .psys script of "key value" lines (Settings: every key, its default) and
//   owns a pool of particles: a singly linked live list (newest first) and a free list of dead particles
//   kept for reuse. Particles are allocated one by one and freed only by the destructor; the live count
//   never exceeds max_particles nor MaxParticles.
// - An emitter at a screen position (pixels, x right, y down) starts, emits continuously (a rate drawn
//   from emit_per_sec) or in bursts every rest time, and stops. update advances the system in fixed steps
//   of 1 / fps: particles age, move, grow and change colour over the two halves of their life, and die.
//   Random values come from the engine's generator (a_rand) in a fixed order, so a seeded run repeats.
// - Drawing: every live particle is a textured, coloured, rotated quad. All systems share one vertex
//   array (8000 vertices) and one index array (12000 indices: k, k+2, k+1, k+1, k+2, k+3 for the quad
//   starting at vertex k), made by the first system and freed by the last; render fills the first
//   live count × 4 vertices and draws them with one indexed call between the script's blend-mode word and
//   the graph server's previous word.
// - Owners (the particle manager's templates, game objects holding copies) update a system every frame
//   and draw it inside a scene. Copies take the settings, texture and hooks of their source, not its
//   particles. Main thread only.
// Failure: a missing script gives a system with the defaults, which never advances (fps 0); unknown keys
// are ignored and numbers that cannot be read keep their defaults; a texture the image manager lacks is
// logged there, and the system simulates without drawing. Nothing throws.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "ox2k/gfx/a_image.h"
#include "ox2k/util/a_rect.h"
#include "platform/render_types.h"

class aImageManager;
class aParticleSystem;
class aStringList;

// One particle. Colours are floats (1.0 = full) and are not clamped during the life; drawing clamps them.
struct aParticle {
  float birthTime = 0;  // system clock at birth
  float life = 0;       // seconds
  float halfLife = 0;
  plat::Vec2 birthPoint;  // the point its radial direction is measured from
  plat::Vec2 direction;   // unit vector
  float accH = 0, accV = 0;                    // from wind and gravity
  float accTangential = 0, accRadial = 0;      // from tangential_acc and radial_acc
  bool facesDirection = false;                 // copy of spin_by_dir
  float angle = 0, spin = 0;                   // radians, radians per second
  plat::Vec2 growth[2];                        // width and height per second, first and second half
  float colorChange[2][4] = {};                // red, green, blue, alpha per second, both halves
  plat::Vec2 velocity, position;
  float color[4] = {};                         // red, green, blue, alpha
  plat::Vec2 size;                             // width, height
  plat::Vec2 corners[4];                       // top left, top right, bottom left, bottom right
  bool mirrored = false;
  aParticle* next = nullptr;
};

class aParticleSystem {
 public:
  static constexpr uint32_t MaxParticles = 2000;  // per system, whatever the script says
  static constexpr size_t VertexCount = 4 * MaxParticles;
  static constexpr size_t IndexCount = 6 * MaxParticles;
  static constexpr size_t MaxTextureName = 100;  // a longer texture name is cut

  enum EmitterType : int32_t { Ring = 0, Rectangle = 1, Line = 2 };

  struct Range {
    float min = 0, max = 0;
  };
  struct Color {
    float r = 1, g = 1, b = 1, a = 1;
  };

  // The script's settings (the key that sets each, then its default). Keys read as integers store the
  // low 8 bits of atoi (non-zero is true).
  struct Settings {
    int32_t maxParticles = 100;         // max_particles; never more than MaxParticles in any case
    int32_t fps = 0;                    // fps: steps per second; 0 (or less) never advances
    int32_t emitterType = Ring;         // emitter_type
    Range emitterLife{32, 32};          // emitter_life: 0 0 single bursts, a negative bound forever
    Range emitterSize{0, 0};            // emitter_size: ring radii, rectangle half extents, line behind/ahead
    float emitterAngle = 0;             // emitter_angle: turn of the rectangle or line, radians
    Range emitPerSec{1, 1};             // emit_per_sec: rate or burst size; the upper bound defaults to the lower
    int32_t blendMode = 0;              // blend_mode: the graph server's blend-mode word while drawing
    Range spread{0, 6.2831855f};        // spread: emission angle range, radians
    uint8_t spreadRelative = 0;         // spread_relative: base direction opposite to the emitter's move
    uint8_t spinByDir = 0;              // spin_by_dir: particles face their direction of travel
    Range particleLife{2, 3};           // particle_life, seconds
    Range gravity{0, 0};                // gravity: vertical acceleration, pixels/s² (down)
    Range wind{0, 0};                   // wind: horizontal acceleration
    Range radialAcc{0, 0};              // radial_acc: away from the birth point
    Range tangentialAcc{0, 0};          // tangential_acc: across that direction
    Range velocity{30, 50};             // velocity: initial speed, pixels/s
    Range spin{0, 0};                   // spin: radians/s ...
    float spinInverse = 0;              // ... and the chance (0..1) of spinning the other way
    plat::Vec2 sizeMin{32, 32};         // size_min: width and height at birth
    plat::Vec2 sizeMid{32, 32};         // size_mid: at half life
    plat::Vec2 sizeMax{32, 32};         // size_max: at death
    float sizeVar = 0;                  // size_var
    Color colorStart{1, 1, 1, 1};       // color: start, middle and end colour (ARGB hex in the script),
    Color colorMid{1, 1, 1, 1};
    Color colorEnd{1, 1, 1, 0};
    float colorVar = 0;                 //   then the colour variation
    float alphaVar = 0;                 //   and the alpha variation
    std::string texture;                // texture: image name, at most MaxTextureName characters
    uint8_t oldColorRnd = 0;            // oldcolornd: the other colour randomisation
    uint8_t loopPs = 0;                 // loop_ps: dead particles are reborn where they are
    uint8_t killOffscreen = 0;          // killoffscr: particles leaving the kill rectangle die
    plat::Vec2 rotCenter{0.5f, 0.5f};   // rotcenter: rotation centre as fractions of the quad
    Range emitterRestTime{32, 32};      // emitter_rtime: seconds between bursts
    uint8_t randFlip = 0;               // rand_flip: mirror each particle with a chance of one half
    uint8_t defFlip = 0;                // def_flip: mirror every particle when rand_flip is 0
    float startDelay = 0;               // start_delay: seconds from a start to the first emission
  };

  // Hooks, each called only when set: the emitter finished (stop of an active emitter), a particle born
  // (also when reborn), a particle died.
  using EmitterFinishedHook = void (*)(aParticleSystem* system, void* user);
  using ParticleHook = void (*)(aParticleSystem* system, aParticle* particle, void* user);

  // Takes a share of the shared arrays, reads the script (a missing file keeps the defaults; the file
  // layer logs it) and, when the script names a texture and images is given, takes the image
  // images->GetImage(texture, group) whole (a missing one is logged there and leaves no texture).
  explicit aParticleSystem(const std::string& script, aImageManager* images = nullptr,
                           const std::string& group = "");
  // A new system with the defaults, then assigned from other; never started and not stopped.
  aParticleSystem(const aParticleSystem& other);
  // Copies the settings, rotation centre, flips, alpha factor, hooks, rest time and rate and the texture;
  // the emitter life and the start-delay remainder become 0, and this system's live particles go to its
  // free list. Position, clock and kill rectangle stay this system's own.
  aParticleSystem& operator=(const aParticleSystem& other);
  // Frees every particle and gives back the share of the shared arrays (the last system frees them).
  ~aParticleSystem();

  // Reads script lines over the current settings: each line is split at its first blank into a key
  // (letter case ignored) and a value; the last line of a key counts; unknown keys and lines without a
  // blank are skipped.
  void readScript(const aStringList& lines);

  // Keeps a copy of image and the rectangle of it the particles show (the whole image when null), and
  // the texture coordinates of the quad's corners, plain and mirrored, from the size of the texture that
  // holds the image. Null image: no texture (render draws nothing).
  void setTexture(const aImage* image, const aRect* rect = nullptr);
  bool hasTexture() const { return m_hasTexture; }
  const aImage& texture() const { return m_texture; }
  const aRect& textureRect() const { return m_textureRect; }
  // Texture coordinates of the corners (top left, top right, bottom left, bottom right).
  const plat::Vec2* textureCoords(bool mirrored) const { return m_uv[mirrored ? 1 : 0]; }

  // Draws the live particles, newest first, through the graph server's device. Nothing without texture,
  // live particles or graph server. A failed draw logs "aParticleSystem. Render error (%s)"; the blend
  // word is restored in every case.
  void render();

  // Simulation. update advances in fixed steps of 1 / fps (nothing before the first start, with fps 0
  // or for a non-finite dt); one call takes at most the steps of 1000 fps (plus one) and drops the time
  // left past them. start starts the emitter (a burst at once with emitter_life 0 0); startAt
  // places the emitter (and its previous position) first. stop calls the finished hook when the emitter
  // was active, and stops it; live particles live on. reset frees every live particle and zeroes the
  // clock; not active, not stopped.
  void update(float dt);
  void start();
  void startAt(float x, float y);
  void stop();
  void reset();
  // Moves the emitter; the particles stay where they are.
  void moveTo(float x, float y);
  // Moves the emitter and every live particle by the same offset.
  void moveAllTo(float x, float y);

  // Multiplies every size, speed, acceleration and distance of the settings and of the live particles
  // (about the emitter) by the zoom: widths and x measures by zoomX, heights and y measures by zoomY,
  // lengths without a direction (ring radii, line extents, speeds, radial and tangential accelerations)
  // by their mean. A zoom that is not a positive finite number is ignored.
  void rescale(float zoomX, float zoomY);
  // The integer box around every live particle's corners (each rounded as the kill test rounds it);
  // empty when no particle lives.
  aRect boundingRect() const;

  // State the owners read and write.
  const Settings& settings() const { return m_settings; }
  // The emitter's half extents (emitter_size).
  void setEmitterSize(float halfWidth, float halfHeight);
  // Particles per second: the current rate and the range later starts draw from.
  void setEmissionRate(float perSecond);
  float emissionRate() const { return m_rate; }
  float alphaFactor() const { return m_alphaFactor; }
  void setAlphaFactor(float alpha) { m_alphaFactor = alpha; }
  // The owner's own mark that it started the system; the system neither sets nor clears it.
  bool isStarted() const { return m_started; }
  void setStarted(bool started) { m_started = started; }
  bool isEmitting() const { return m_active; }
  bool isStopped() const { return m_stopped; }
  bool hasLiveParticles() const { return m_liveCount != 0; }
  uint32_t liveCount() const { return m_liveCount; }
  // The newest live particle; follow next for the older ones.
  const aParticle* firstParticle() const { return m_live; }
  plat::Vec2 position() const { return m_position; }
  const aRect& killRect() const { return m_killRect; }
  float clock() const { return m_clock; }
  float lastEmissionTime() const { return m_lastEmission; }
  float emitterStartTime() const { return m_emitterStart; }
  float startDelayLeft() const { return m_delayLeft; }
  float emitterLife() const { return m_emitterLife; }
  float restTime() const { return m_restTime; }

  void setEmitterFinishedHook(EmitterFinishedHook hook, void* user);
  void setParticleBornHook(ParticleHook hook, void* user);
  void setParticleDiedHook(ParticleHook hook, void* user);

  // The shared arrays (null when none or when they could not be made) and the number of systems.
  static const plat::Vertex* sharedVertices();
  static const uint16_t* sharedIndices();
  static uint32_t systemCount();

 private:
  void createBuffers();
  void releaseBuffers();
  void freeLive();  // live particles to the free list
  void freeAll();   // every particle deleted
  void step(float x);
  void emit(int64_t n);
  void birth(aParticle& p, float baseAngle, float c, float s);
  void rebirth(aParticle& p);
  void sizesAndColors(aParticle& p);
  void move(aParticle& p, float x, float age);
  void corners(aParticle& p) const;
  bool offscreen(const aParticle& p) const;
  uint32_t cap() const;

  Settings m_settings;
  plat::Vec2 m_position, m_previous;
  aRect m_killRect;
  float m_alphaFactor = 1.0f;
  bool m_started = false;

  float m_clock = 0;
  float m_remainder = 0;
  float m_lastEmission = 0;
  float m_emitterStart = 0;
  float m_delayLeft = -1;  // -1 until the first start
  bool m_active = false;
  bool m_stopped = false;
  float m_emitterLife = 0;
  float m_restTime = 0;
  float m_rate = 0;

  uint32_t m_liveCount = 0;
  aParticle* m_live = nullptr;
  aParticle* m_free = nullptr;

  aImage m_texture;
  bool m_hasTexture = false;
  aRect m_textureRect;
  plat::Vec2 m_uv[2][4];  // plain, mirrored

  EmitterFinishedHook m_onFinished = nullptr;
  void* m_onFinishedUser = nullptr;
  ParticleHook m_onBorn = nullptr;
  void* m_onBornUser = nullptr;
  ParticleHook m_onDied = nullptr;
  void* m_onDiedUser = nullptr;
};

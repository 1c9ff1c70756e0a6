// Frame animations: a sprite played in time.
//
// Model
// - One tick lasts the frame time (0.1 s unless set); a frame stays current for its duration in ticks.
// - Play flags: 1 loop, 2 reverse (play backward), 4 ping-pong (turn at the end; without loop only once).
//   play() starts from the current frame with the default flags (1 unless set); the animation then runs
//   until a run without loop ends, where it stops on the frame it reached. A new animation is stopped.
// - Copies share the frames (aSprite) and copy timing, flags and the stopped state; a copy starts its
//   current frame anew.
// - The saved state (serializeAnimState): default flags (int32), frame time (float), playing (one byte),
//   current frame (uint16), as raw bytes of the archive unit.
// Main thread only.
#pragma once
#include <cstdint>

#include "ox2k/gfx/a_sprite.h"

namespace aSerialize {
class aSerializeUnit;
}

class aAnim : public aSprite {
 public:
  enum PlayFlags : int32_t { Loop = 1, Reverse = 2, PingPong = 4 };

  // Stopped, frame time 0.1 s, default flags and flags 1, no frames.
  aAnim();
  // Shares the frames, copies frame time, elapsed time, both flag words and stopped, and goes to the
  // other's current frame with that frame's full duration as the ticks.
  aAnim(const aAnim& other);
  aAnim& operator=(const aAnim& other);
  ~aAnim() override;

  // Elapsed time 0, flags = default flags, running; the current frame stays.
  void play();
  void stop() { m_stopped = true; }
  // Moves on one tick per frame time gathered; nothing while stopped. One call takes at most the ticks
  // of 1000 per second of the time gathered (plus one) and drops the time left past that bound.
  void update(float seconds);

  // A time that is not above 0 fails the engine assertion "t>0" (logged, aException thrown) and changes
  // nothing.
  void setFrameTime(float t);
  // The same check and log line, but the time is taken whatever it is and nothing is thrown (animation
  // files may hold 0 or less; update then moves one tick per call).
  void setFrameTimeUnchecked(float t);
  float getFrameTime() const { return m_frameTime; }
  float getElapsed() const { return m_elapsed; }
  void setDefaultFlags(int32_t flags) { m_defaultFlags = flags; }
  int32_t getDefaultFlags() const { return m_defaultFlags; }
  // The current flags change at once; play() puts the default flags back.
  void setFlags(int32_t flags) { m_flags = flags; }
  int32_t getFlags() const { return m_flags; }
  bool isStopped() const { return m_stopped; }

 private:
  // One tick in the current direction: turn, stop or move on.
  void tick();

  bool m_stopped = true;
  float m_frameTime = 0.1f;
  float m_elapsed = 0.0f;
  int32_t m_defaultFlags = Loop;
  int32_t m_flags = Loop;
};

// Saves or loads the animation's state (see above). Loading refuses a record shorter than its 11 bytes
// before reading any (aSerializeException ErrNoData) and reads all four fields before it changes anything; a frame time that is not above 0 is refused with aSerializeException ErrBadData and the
// animation is left as it was. Then: default flags and frame time set, played or stopped, and the saved
// frame made current with its full duration (a frame past the last keeps the current one).
void serializeAnimState(aSerialize::aSerializeUnit& unit, aAnim& anim);

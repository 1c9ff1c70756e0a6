// A screen-element trajectory: where a credits block is (its anchor, around which the block is aligned),
// how opaque each of its elements is, and when the next block may start.
//
// Model
// - The script's [Trajectory] sections are prototypes; the current trajectory of the script is a copy
//   (Clone) that parameter lines ("x.Key = value") change; every stored block owns a copy of its own.
// - The block calls, each frame: SetBlockSize, Update, then per element SetItemIndex and the transforms,
//   then GetPosition; at its start SetBlockSize and Reset.
// - Update flags: 1 running, 2 the next block may start, 4 this block is done, 8 finished earlier.
// Failure: a key that is missing from the section is logged by the options file and read as empty (0).
// Main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/render_types.h"

class aOptionsFile;

namespace UC {

class TrajectoryBase {
 public:
  enum Flags : int32_t { Running = 1, Next = 2, Done = 4, Finished = 8, NextAndDone = 6 };

  virtual ~TrajectoryBase() = default;

  virtual std::unique_ptr<TrajectoryBase> Clone() const = 0;
  // Reads the keys of its class from the options file's current section.
  virtual void Load(const aOptionsFile& script) = 0;
  // A key its Load reads, parsed likewise; other keys are ignored.
  virtual void SetParam(const std::string& key, const std::string& value) = 0;
  virtual void Reset() = 0;
  virtual plat::Vec2 GetPosition() const = 0;
  // Advances by dt seconds; the flags above.
  virtual int32_t Update(float dt) = 0;
  virtual void SetItemIndex(int32_t index) {}
  virtual void SetBlockSize(float width, float height) {
    m_blockWidth = width;
    m_blockHeight = height;
  }
  virtual float TransformAngle(float angle) const { return angle; }
  virtual uint32_t TransformColor(uint32_t argb) const { return argb; }
  virtual plat::Vec2 TransformSize(const plat::Vec2& size) const { return size; }

  // The colour with its alpha byte multiplied by factor (truncated; factor taken within 0..1).
  static uint32_t ScaleAlpha(uint32_t argb, float factor);
  // The trajectory of a Class word ("Position", "RandomPosition", "Curve", "GhostCurve",
  // "CascadePosition"); null for any other word.
  static std::unique_ptr<TrajectoryBase> Create(const std::string& className);

 protected:
  float m_blockWidth = 0;
  float m_blockHeight = 0;
};

}  // namespace UC

// A screen element: one thing a credits block shows (an image, a text, a text with a drifting ghost).
//
// Model
// - An element reads its settings once, from the server's current element parameters, when its [Main]
//   line creates it: Color (hexadecimal ARGB, 0xFFFFFFFF), Angle (0) and the keys of its own class.
// - Its base colour and base angle never change; every frame the block hands it the colour and angle its
//   trajectory makes of them and places it (the top-left corner of its layout box).
// - Owned by its block from creation to the server's destruction. Main thread only.
// Failure: missing parameters take their defaults; an element without picture or font measures 0 × 0
// and draws nothing.
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "platform/render_types.h"

namespace UC {

// Element parameters: name → value, as the script last set them.
using ElementParams = std::map<std::string, std::string>;

class ElementBase {
 public:
  virtual ~ElementBase() = default;

  // Reads the element from the value of its line and the parameters.
  virtual void Load(const std::string& value, const ElementParams& params) = 0;
  // The layout size (width, height); 0 × 0 for an element with nothing to show.
  virtual plat::Vec2 GetSize() const = 0;
  virtual float GetWidth() const { return GetSize().x; }
  virtual float GetHeight() const { return GetSize().y; }
  virtual void Render() = 0;
  virtual void Update(float dt) {}
  // Back to the state of the block's start.
  virtual void Reset() {}
  void SetPosition(float x, float y) {
    m_x = x;
    m_y = y;
  }
  // Sizes are the element's own: a trajectory's size is ignored.
  void SetSize(const plat::Vec2& size) {}
  void SetAngle(float angle) { m_angle = angle; }
  void SetColor(uint32_t color) { m_color = color; }
  float GetBaseAngle() const { return m_baseAngle; }
  uint32_t GetBaseColor() const { return m_baseColor; }

  float GetX() const { return m_x; }
  float GetY() const { return m_y; }
  float GetAngle() const { return m_angle; }
  uint32_t GetColor() const { return m_color; }

  // The value of the parameter, or null.
  static const std::string* Find(const ElementParams& params, const std::string& name);
  // atof of the parameter, or def when it is absent.
  static float GetFloat(const ElementParams& params, const std::string& name, float def);

 protected:
  // Base colour (Color, "%x") and base angle (Angle); the current ones start equal to them.
  void LoadBase(const ElementParams& params);

  float m_x = 0;
  float m_y = 0;
  float m_baseAngle = 0;
  float m_angle = 0;
  uint32_t m_baseColor = 0xFFFFFFFF;
  uint32_t m_color = 0xFFFFFFFF;
};

}  // namespace UC

/*
 * Shared parameter lookup for every element, plus the base load that reads Color and Angle and
 * copies them into the current colour and angle, which the block overwrites each frame.
 */
#include "game/credits/ElementBase.h"

#include <cstdio>
#include <cstdlib>

namespace UC {

const std::string* ElementBase::Find(const ElementParams& params, const std::string& name) {
  const auto it = params.find(name);
  return it == params.end() ? nullptr : &it->second;
}

float ElementBase::GetFloat(const ElementParams& params, const std::string& name, float def) {
  const std::string* value = Find(params, name);
  return value ? static_cast<float>(std::atof(value->c_str())) : def;
}

void ElementBase::LoadBase(const ElementParams& params) {
  // Set first, so a Color that does not parse as hexadecimal leaves opaque white rather than an
  // earlier colour.
  m_baseColor = 0xFFFFFFFF;
  if (const std::string* color = Find(params, "Color")) {
    unsigned int read = 0;
    if (std::sscanf(color->c_str(), "%x", &read) == 1) m_baseColor = read;
  }
  m_baseAngle = GetFloat(params, "Angle", 0.0f);
  m_color = m_baseColor;
  m_angle = m_baseAngle;
}

}  // namespace UC

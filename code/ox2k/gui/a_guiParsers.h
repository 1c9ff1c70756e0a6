// The value parsers of GUI properties. They read in the "C" locale; a text that does not parse gives
// 0 for the fields not read.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "ox2k/gui/a_propertySet.h"
#include "ox2k/util/a_rect.h"

namespace GUI {

struct Point {
  float x = 0.0f;
  float y = 0.0f;
};

// "%i": decimal, hexadecimal after "0x", octal after a leading 0; clamped to 32 bits.
int32_t GetInt(const std::string& text);
// "%f".
float GetFloat(const std::string& text);
// "%hi %hi %hi %hi": x, y, width, height, each read as "%i" and cut to 16 bits.
aRect GetRect(const std::string& text);
// "%f %f".
Point GetPoint(const std::string& text);
// "%x": one hexadecimal ARGB word.
uint32_t GetColor(const std::string& text);
// "%x %x %x %x".
std::array<uint32_t, 4> GetHex4(const std::string& text);
// "%i", true when not 0 (a word such as true reads as false).
bool GetBool(const std::string& text);

inline int32_t GetInt(const Property& p) { return GetInt(p.value); }
inline float GetFloat(const Property& p) { return GetFloat(p.value); }
inline aRect GetRect(const Property& p) { return GetRect(p.value); }
inline Point GetPoint(const Property& p) { return GetPoint(p.value); }
inline uint32_t GetColor(const Property& p) { return GetColor(p.value); }
inline std::array<uint32_t, 4> GetHex4(const Property& p) { return GetHex4(p.value); }
inline bool GetBool(const Property& p) { return GetBool(p.value); }

// The frame time of an animation's FPS slot: 1 / FPS when that is a finite time above 0, 1 / defaultFps
// when the slot is not set. Any other set value (0, negative, unreadable, infinite, too large or too
// small to give a finite time above 0) logs "<owner> - invalid FPS = '<value>'" and gives 1 / defaultFps.
float GetFrameTime(const Property& fps, float defaultFps, const char* owner);

// The alpha (or colour) byte of a float: 255 at 1 and above, 0 at 0 and below, else v × 255 + 0.5
// truncated.
uint8_t ColorByte(float v);

}  // namespace GUI

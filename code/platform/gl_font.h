// The font object of the device's own text (the frame-rate counter): made from a font description with
// the fields of the system's LOGFONT record and drawn with the built-in bitmap font (builtin_font.h) at
// the integer scale nearest to the described height. A font belongs to its device and is made again
// after every device reset; it must not outlive the device.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/rect.h"
#include "platform/result_codes.h"

namespace plat {

class Device;

constexpr uint8_t DEFAULT_CHARSET = 1;
constexpr size_t LF_FACESIZE = 32;
constexpr int32_t FW_NORMAL = 400;
constexpr int32_t FW_BOLD = 700;

// A font description. height < 0: the characters' height in pixels; > 0: the cell height; 0: the
// default height. Only the height and the face name are looked at; the rest is kept as given.
struct LogFont {
  int32_t height = 0;
  int32_t width = 0;
  int32_t escapement = 0;
  int32_t orientation = 0;
  int32_t weight = 0;
  uint8_t italic = 0;
  uint8_t underline = 0;
  uint8_t strikeOut = 0;
  uint8_t charSet = 0;
  uint8_t outPrecision = 0;
  uint8_t clipPrecision = 0;
  uint8_t quality = 0;
  uint8_t pitchAndFamily = 0;
  char faceName[LF_FACESIZE] = {};
};

// Text format flags.
enum : uint32_t {
  DT_TOP = 0x000,
  DT_LEFT = 0x000,
  DT_CENTER = 0x001,
  DT_RIGHT = 0x002,
  DT_VCENTER = 0x004,
  DT_BOTTOM = 0x008,
  DT_NOCLIP = 0x100,
  DT_CALCRECT = 0x400,
};

class Font {
 public:
  // D3DERR_INVALIDCALL without a device or when the face name has no terminating zero within
  // LF_FACESIZE bytes.
  static std::unique_ptr<Font> create(Device* device, const LogFont& desc, Result* result = nullptr);
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const LogFont& desc() const { return m_desc; }
  // The built-in font's scale: the pixel height (|height|, 8 when 0) over its 8-pixel cell, rounded to
  // the nearest whole number, at least 1.
  int scale() const { return m_scale; }

  // Draws text ('\n' starts a new line) in rect: each line at the left, centred (DT_CENTER) or at the
  // right (DT_RIGHT); the lines at the top, centred (DT_VCENTER) or at the bottom (DT_BOTTOM); clipped
  // to rect (within the device's viewport) unless DT_NOCLIP. With DT_CALCRECT nothing is drawn and
  // rect's width and height become the text's size. Returns the text's height in pixels, 0 for empty
  // text.
  int drawText(std::string_view text, Rect& rect, uint32_t format, uint32_t argb);

 private:
  Font(Device* device, const LogFont& desc);
  Device* m_device;
  LogFont m_desc;
  int m_scale = 1;
};

}  // namespace plat

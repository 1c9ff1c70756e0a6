// Makes the demo game's bitmap fonts in data/GameData/Language/English/Fonts (the fonts: assign): for
// each face a glyph sheet (white glyphs, coverage in alpha, PNG) and its font ini with every glyph's
// rectangle and spacing and the face's kerning pairs. The glyphs are rendered with FreeType from free
// fonts of Debian's fonts-dejavu-core; the licence text is written beside them. The set covers printable
// ASCII, Latin-1 and every character of Windows-1251 (Cyrillic), so every byte string can be shown.
//
//   make_fonts OUTPUT_FOLDER [FONT_FOLDER]
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "image_encoders.h"
#include "ox2k/util/a_codepage.h"

namespace {

struct Face {
  const char* name;     // output base name
  const char* file;     // in the font folder
  int pixels;           // em size in pixels
  bool underline;       // "_" underlines the next glyph
};

const Face kFaces[] = {
    {"menu", "DejaVuSans.ttf", 22, true},
    {"typewriter", "DejaVuSansMono.ttf", 18, false},
    {"typewriter_large", "DejaVuSansMono.ttf", 30, false},  // the loading screen's caption
    {"notepad", "DejaVuSans.ttf", 13, false},               // the task lists in the game panel
    {"handwriter", "DejaVuSerif-Italic.ttf", 22, false},    // the notes written under photos
};

constexpr int kSheetWidth = 512;
constexpr int kPad = 2;  // clear pixels around each glyph, so filtering never reaches a neighbour

std::vector<wchar_t> characterSet() {
  std::set<wchar_t> set;
  for (int c = 0x20; c < 0x7F; ++c) set.insert(wchar_t(c));
  for (int c = 0xA0; c <= 0xFF; ++c) set.insert(wchar_t(c));
  std::string upper;
  for (int b = 0x80; b <= 0xFF; ++b) upper += char(b);
  for (wchar_t c : string_cp1251ToWide(upper))
    if (c != 0xFFFD && c >= 0xA0) set.insert(c);
  for (wchar_t c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201A, 0x201C, 0x201D, 0x201E, 0x2020, 0x2021, 0x2022,
                    0x2026, 0x2030, 0x2039, 0x203A, 0x20AC, 0x2116, 0x2122})
    set.insert(c);
  return {set.begin(), set.end()};
}

struct Glyph {
  wchar_t code;
  int x = 0, y = 0, w = 0, h = 0;  // in the sheet
  float offsetBefore = 0, extraAdvance = 0;
};

std::string hexCode(unsigned code) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%X", code);
  return buf;
}

bool makeFace(FT_Library lib, const Face& face, const std::string& fontFolder, const std::string& out) {
  FT_Face ft;
  if (FT_New_Face(lib, (fontFolder + face.file).c_str(), 0, &ft)) {
    std::fprintf(stderr, "make_fonts: cannot open %s%s\n", fontFolder.c_str(), face.file);
    return false;
  }
  FT_Set_Pixel_Sizes(ft, 0, FT_UInt(face.pixels));
  const int ascender = int(ft->size->metrics.ascender >> 6);
  const int lineHeight = ascender + int(-ft->size->metrics.descender >> 6);

  // Each glyph's cell spans the line height and, across, the pen's advance together with any ink that
  // reaches outside it; the part left of the pen becomes the offset before the glyph.
  struct Rendered {
    Glyph g;
    std::vector<uint8_t> coverage;  // cell-sized
  };
  std::vector<Rendered> rendered;
  for (wchar_t code : characterSet()) {
    const FT_UInt index = FT_Get_Char_Index(ft, FT_ULong(code));
    if (!index || FT_Load_Glyph(ft, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT)) continue;
    const FT_GlyphSlot slot = ft->glyph;
    const int advance = int((slot->advance.x + 32) >> 6);
    const int bx = slot->bitmap_left, bw = int(slot->bitmap.width), bh = int(slot->bitmap.rows);
    const int left = std::min(0, bx), right = std::max(advance, bx + bw);
    Rendered r;
    r.g.code = code;
    r.g.w = right - left;
    r.g.h = lineHeight;
    r.g.offsetBefore = float(left);
    r.g.extraAdvance = float(advance - right);
    r.coverage.assign(size_t(r.g.w) * size_t(r.g.h), 0);
    const int top = ascender - slot->bitmap_top;
    for (int y = 0; y < bh; ++y)
      for (int x = 0; x < bw; ++x) {
        const int cx = bx - left + x, cy = top + y;
        if (cx < 0 || cx >= r.g.w || cy < 0 || cy >= r.g.h) continue;
        r.coverage[size_t(cy) * size_t(r.g.w) + size_t(cx)] = slot->bitmap.buffer[y * slot->bitmap.pitch + x];
      }
    rendered.push_back(std::move(r));
  }

  // Rows left to right, top to bottom; the sheet's height rounded up to a power of two.
  int x = kPad, y = kPad;
  for (Rendered& r : rendered) {
    if (x + r.g.w + kPad > kSheetWidth) {
      x = kPad;
      y += lineHeight + kPad;
    }
    r.g.x = x;
    r.g.y = y;
    x += r.g.w + kPad;
  }
  int height = 1;
  while (height < y + lineHeight + kPad) height *= 2;
  plat::Image sheet{uint32_t(kSheetWidth), uint32_t(height), std::vector<uint32_t>(size_t(kSheetWidth) * height, 0x00FFFFFF)};
  for (const Rendered& r : rendered)
    for (int gy = 0; gy < r.g.h; ++gy)
      for (int gx = 0; gx < r.g.w; ++gx)
        sheet.pixels[size_t(r.g.y + gy) * kSheetWidth + size_t(r.g.x + gx)] =
            uint32_t(r.coverage[size_t(gy) * size_t(r.g.w) + size_t(gx)]) << 24 | 0x00FFFFFF;

  const std::vector<uint8_t> png = tools::encodePng(sheet, true);
  std::ofstream(out + face.name + ".png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));

  std::string ini = "; " + std::string(face.name) + ": rendered from " + face.file + " at " +
                    std::to_string(face.pixels) + " pixels by tools/make_fonts\n[General]\nFormat16 = 4444\nFormat32 = 8888\n";
  ini += "Texture = " + std::string(face.name) + ".png\nCharSpacing = 0\n";
  if (face.underline) ini += "UnderlineDY = " + std::to_string(ascender + 2) + "\nUnderlineThickness = 1\nUnderlineColor = 0\n";
  ini += "\n[Charlist]\n";
  char line[128];
  for (const Rendered& r : rendered) {
    std::snprintf(line, sizeof line, "%s = %d %d %d %d %g %g\n", hexCode(unsigned(r.g.code)).c_str(), r.g.x, r.g.y,
                  r.g.w, r.g.h, double(r.g.offsetBefore), double(r.g.extraAdvance));
    ini += line;
  }
  if (FT_HAS_KERNING(ft)) {
    ini += "\n[KerningPairs]\n";
    int n = 0;
    for (const Rendered& a : rendered)
      for (const Rendered& b : rendered) {
        FT_Vector k;
        if (FT_Get_Kerning(ft, FT_Get_Char_Index(ft, FT_ULong(a.g.code)), FT_Get_Char_Index(ft, FT_ULong(b.g.code)),
                           FT_KERNING_DEFAULT, &k) || k.x == 0)
          continue;
        std::snprintf(line, sizeof line, "%d = %s %s %g\n", ++n, hexCode(unsigned(a.g.code)).c_str(),
                      hexCode(unsigned(b.g.code)).c_str(), double(k.x) / 64.0);
        ini += line;
      }
  }
  std::ofstream(out + face.name + ".ini", std::ios::binary) << ini;
  std::printf("make_fonts: %s: %zu glyphs, line height %d, sheet %dx%d\n", face.name, rendered.size(), lineHeight,
              kSheetWidth, height);
  FT_Done_Face(ft);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_fonts OUTPUT_FOLDER [FONT_FOLDER]\n");
    return 2;
  }
  std::string out = argv[1];
  if (out.back() != '/') out += '/';
  std::string fonts = argc > 2 ? argv[2] : "/usr/share/fonts/truetype/dejavu/";
  if (fonts.back() != '/') fonts += '/';
  std::filesystem::create_directories(out);
  FT_Library lib;
  if (FT_Init_FreeType(&lib)) return 1;
  bool ok = true;
  for (const Face& face : kFaces) ok = makeFace(lib, face, fonts, out) && ok;
  FT_Done_FreeType(lib);
  return ok ? 0 : 1;
}

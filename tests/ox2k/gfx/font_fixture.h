// Small bitmap fonts written on the fly: a solid white glyph texture and a font ini describing glyphs in
// it, on a graph server whose frame the tests read back.
#pragma once
#include <string>

#include "graph_fixture.h"
#include "ox2k/gfx/a_font.h"
#include "ox2k/util/a_string.h"
#include "platform/bmp_writer.h"

namespace gfx_test {

class FontTest : public GraphTest {
 protected:
  static constexpr uint32_t kBackground = 0xFF000000;

  // "Charlist" lines giving every character of chars a glyph w × h at the texture's top-left corner.
  static std::string mono(const std::wstring& chars, int w, int h) {
    std::string out;
    for (wchar_t c : chars) out += string_format("%X = 0 0 %d %d 0 0\n", unsigned(c), w, h);
    return out;
  }

  // Writes a 64 × 64 texture, white left of x = 32 and black from there on, and name.ini beside it;
  // general holds extra "General" lines.
  std::string writeFont(const std::string& name, const std::string& general, const std::string& charlist,
                        const std::string& kerning = std::string(), const std::string& formats = "8888 8888") {
    std::vector<uint32_t> pixels(64 * 64, 0xFFFFFFFF);
    for (size_t i = 0; i < pixels.size(); ++i)
      if (i % 64 >= 32) pixels[i] = 0xFF000000;
    EXPECT_TRUE(plat::writeBmp24(dir.file("glyphs.bmp"), pixels.data(), 64, 64, 64));
    const size_t blank = formats.find(' ');
    std::string ini = "[General]\nFormat16 = " + formats.substr(0, blank) + "\nFormat32 = " +
                      formats.substr(blank + 1) + "\nTexture = glyphs.bmp\n" + general + "\n[Charlist]\n" + charlist;
    if (!kerning.empty()) ini += "\n[KerningPairs]\n" + kerning;
    const std::string path = dir.file(name + ".ini");
    testing_support::writeFile(path, ini);
    return path;
  }

  // Starts a scene cleared to black.
  void begin() {
    graph->setClearColor(kBackground);
    ASSERT_TRUE(graph->beginScene());
  }

  bool lit(int x, int y) { return pixel(x, y) != kBackground; }

  // The w × h area at (left, top) is drawn at its corners and nothing lies just outside its sides.
  void expectArea(int left, int top, int w, int h) {
    EXPECT_TRUE(lit(left, top));
    EXPECT_TRUE(lit(left + w - 1, top + h - 1));
    EXPECT_FALSE(lit(left - 1, top + h / 2));
    EXPECT_FALSE(lit(left + w, top + h / 2));
    EXPECT_FALSE(lit(left + w / 2, top - 1));
    EXPECT_FALSE(lit(left + w / 2, top + h));
  }

  testing_support::TempDir dir;
};

}  // namespace gfx_test

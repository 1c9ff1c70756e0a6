// The demo game's bitmap fonts: they load, cover every printable Windows-1251 byte and draw.
#include <cstdlib>
#include <filesystem>

#include "font_fixture.h"

namespace gfx_test {
namespace {

// The shipped game data beside the tests' own fixtures folder (tests/data/).
std::string demoFont(const std::string& name) {
  const std::filesystem::path root = std::filesystem::path(testing_support::dataDir()).parent_path().parent_path().parent_path();
  return (root / "data/GameData/Language/English/Fonts" / (name + ".ini")).string();
}

TEST_F(FontTest, DemoFontsCoverEveryPrintableByte) {
  make();
  for (const char* name : {"menu", "typewriter"}) {
    SCOPED_TRACE(name);
    aFont font(demoFont(name));
    ASSERT_NE(font.getLoader(), nullptr);
    EXPECT_TRUE(font.getImage().hasTexture());
    EXPECT_FALSE(log->contains("Unknown texture format"));
    EXPECT_GT(font.getFontHeight(), 15.0f);
    for (int b = 0x20; b <= 0xFF; ++b) {
      if (b == 0x7F || b == 0x98) continue;  // delete, and the byte the code page leaves undefined
      const std::wstring wide = string_toWide(std::string(1, char(b)));
      EXPECT_TRUE(font.getLoader()->has(wide[0])) << std::hex << b;
    }
    // Every glyph lies inside the sheet.
    for (const auto& [code, glyph] : font.getLoader()->glyphs()) {
      EXPECT_LE(glyph.rect.right(), font.getImage().getWidth()) << code;
      EXPECT_LE(glyph.rect.bottom(), font.getImage().getHeight()) << code;
    }
  }
}

TEST_F(FontTest, DemoMenuFontKernsAndUnderlines) {
  make();
  aFont menu(demoFont("menu"));
  EXPECT_TRUE(menu.hasUnderline());
  EXPECT_LT(menu.getTextSize(L"AV").x, menu.getTextSize(L"A").x + menu.getTextSize(L"V").x);
  aFont typewriter(demoFont("typewriter"));
  EXPECT_FALSE(typewriter.hasUnderline());
  // A typewriter: every character advances alike.
  EXPECT_FLOAT_EQ(typewriter.getTextSize(L"iiii").x, typewriter.getTextSize(L"WWWW").x);
  EXPECT_FLOAT_EQ(typewriter.getTextSize(L"\x0416\x0416").x, typewriter.getTextSize(L"ll").x);
}

TEST_F(FontTest, DemoFontsDrawTheirGlyphs) {
  make();
  aFont menu(demoFont("menu"));
  menu.color = 0xFFFFFF00;
  begin();
  menu.drawText(2, 2, L"\x041C_\x0430\x044F\x043A", aFont::WholePixels);
  int lit = 0, yellow = 0;
  for (uint32_t p : read({0, 0, kWidth, kHeight})) {
    if (p != kBackground) ++lit;
    if (p == 0xFFFFFF00) ++yellow;
  }
  EXPECT_GT(yellow, 20);
  EXPECT_LT(lit, kWidth * kHeight / 2);
  graph->endScene();
  if (const char* shot = std::getenv("OX2K_FONT_SHOT")) {
    const std::vector<uint32_t> px = read({0, 0, kWidth, kHeight});
    plat::writeBmp24(shot, px.data(), kWidth, kHeight, kWidth);
  }
}

}  // namespace
}  // namespace gfx_test

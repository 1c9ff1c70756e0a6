// A GUI server with a monospaced test font: every printable ASCII character, the Cyrillic letters А..я
// and the blank get a 10 × 20 glyph (a white block); "W" is 300 pixels wide for over-wide cases.
#pragma once
#include <memory>
#include <string>

#include "gui_fixture.h"
#include "ox2k/gfx/a_font.h"
#include "ox2k/gui/a_editbox.h"
#include "ox2k/util/a_string.h"
#include "platform/bmp_writer.h"

namespace gui_test {

class TextTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    std::vector<uint32_t> pixels(64 * 64, 0xFFFFFFFF);
    ASSERT_TRUE(plat::writeBmp24(dir.file("glyphs.bmp"), pixels.data(), 64, 64, 64));
    std::string ini = "[General]\nFormat16 = 8888\nFormat32 = 8888\nTexture = glyphs.bmp\n\n[Charlist]\n";
    for (unsigned c = 32; c < 127; ++c)
      if (c != 'W') ini += string_format("%X = 0 0 10 20 0 0\n", c);
    ini += "57 = 0 0 300 20 0 0\n";
    for (unsigned c = 0x410; c <= 0x44F; ++c) ini += string_format("%X = 0 0 10 20 0 0\n", c);
    testing_support::writeFile(dir.file("mono.ini"), ini);
    font = std::make_unique<aFont>(dir.file("mono.ini"));
  }
  void TearDown() override {
    font.reset();
    GuiTest::TearDown();
  }

  // A key press on the widget as the GUI server sends it.
  static void key(GUI::Widget* w, int32_t code, uint32_t modifiers = 0, char ch = 0) {
    GUI::KeybEventArgs args;
    args.widget = w;
    args.key = code;
    args.modifiers = modifiers;
    args.character = ch ? ch : GUI::Server::ScanCodeToChar(code, modifiers);
    w->OnKeyDown(args);
  }
  // Fills the widget's properties from "Key=value;Key=value" as a script block does.
  static void fill(GUI::Widget* w, const std::string& props) {
    w->BeginFillProperties();
    size_t start = 0;
    while (start < props.size()) {
      size_t end = props.find(';', start);
      if (end == std::string::npos) end = props.size();
      const std::string item = props.substr(start, end - start);
      const size_t eq = item.find('=');
      w->Set(item.substr(0, eq), eq == std::string::npos ? std::string() : item.substr(eq + 1));
      start = end + 1;
    }
    w->EndFillProperties();
  }
  static void type(GUI::Widget* w, const std::string& text) {
    for (char c : text) key(w, 0, 0, c);
  }

  std::unique_ptr<aFont> font;
};

}  // namespace gui_test

// The credits server on a 256 × 192 graph server inside a started application, with the process-wide
// text tables, an image manager, a monospaced test font and scripts written to a temporary folder.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/credits/UCServer.h"
#include "ox2k/core/a_localeServer.h"
#include "ox2k/core/a_optionsFile.h"
#include "ox2k/gfx/a_imageManager.h"
#include "ox2k/gfx/image_fixture.h"
#include "ox2k/util/a_string.h"

namespace credits_test {

class CreditsTest : public gfx_test::ImageTest {
 protected:
  // Glyph size of the font "mono": every letter, digit and blank is a white 10 × 20 cell.
  static constexpr int kGlyphW = 10;
  static constexpr int kGlyphH = 20;

  void SetUp() override {
    makeScreen();
    locale = std::make_unique<aLocaleServer>();
    images = std::make_unique<aImageManager>();
  }
  void TearDown() override {
    server.reset();
    images.reset();
    locale.reset();
    ImageTest::TearDown();
  }

  // The [Fonts] line of the test font, writing its texture and ini once.
  std::string monoFont() {
    const std::string ini = dir.file("mono.ini");
    if (testing_support::readFile(ini).empty()) {
      png("mono.png", solidPicture(16, 32, 0xFFFFFFFF));
      std::string text = "[General]\nFormat16 = 8888\nFormat32 = 8888\nTexture = mono.png\n[Charlist]\n";
      for (int c = 32; c < 127; ++c) text += string_format("%X = 0 0 %d %d 0 0\n", unsigned(c), kGlyphW, kGlyphH);
      testing_support::writeFile(ini, text);
    }
    return "mono = " + ini + "\n";
  }

  // A w × h picture of one colour filed in the image manager under name (group empty).
  void addImage(const std::string& name, uint16_t w, uint16_t h, uint32_t argb = 0xFFFFFFFF) {
    png(name + ".png", solidPicture(w, h, argb));
    images->LoadFile(dir.path(), name + ".png 8888 8888", "");
  }

  // Writes the text table and the script (a [Loc] section naming the table comes first) and loads it.
  UCServer& load(const std::string& script, const std::string& texts = "hello \"Hello\"\nab \"AB\"\n") {
    testing_support::writeFile(dir.file("texts.txt"), texts);
    testing_support::writeFile(dir.file("credits.ini"), "[Loc]\nFile = " + dir.file("texts.txt") + "\n" + script);
    server = std::make_unique<UCServer>(dir.file("credits.ini"), images.get());
    return *server;
  }

  // A trajectory of that Class read from a Trajectory section holding lines.
  static std::unique_ptr<UC::TrajectoryBase> trajectory(const std::string& className, const std::string& lines) {
    aOptionsFile ini;
    const std::string text = "[Trajectory]\nClass = " + className + "\nName = t\n" + lines;
    ini.LoadMemory(text.data(), text.size(), "test.ini");
    std::unique_ptr<UC::TrajectoryBase> made = UC::TrajectoryBase::Create(className);
    if (made) made->Load(ini);
    return made;
  }

  const UC::Block& block(size_t i) { return *server->GetBlock(i); }
  const UC::ElementBase& element(size_t b, size_t e) { return *server->GetBlock(b)->GetElement(e); }

  std::unique_ptr<aLocaleServer> locale;
  std::unique_ptr<aImageManager> images;
  std::unique_ptr<UCServer> server;
};

}  // namespace credits_test

// Screen elements: parameters, sizes, the floating text's ghost, drawing, and elements with nothing to
// show.
#include <gtest/gtest.h>

#include "credits_fixture.h"
#include "game/credits/ElementFloatText.h"
#include "game/credits/ElementImage.h"

namespace credits_test {
namespace {

// Each test builds its script through main(), so every element sits under one trajectory that
// shows it at full strength around (128, 96).
class ElementTest : public CreditsTest {
 protected:
  // One Position trajectory at (128, 96), fully shown at once, then the [Main] lines.
  UCServer& main(const std::string& lines) {
    // PeriodShow = 9 keeps the block shown for the whole test, and the zero fades mean it is fully
    // visible after the first update.
    return load("[Fonts]\n" + monoFont() +
                "[Trajectory]\nClass = Position\nName = show\nPosition = 128 96\nFadeUpTime = 0\nPeriodShow = 9\n"
                "FadeDnTime = 0\nPeriodAfterDn = 0\n[Main]\nTrajectory = show\n" + lines);
  }
};

TEST_F(ElementTest, ParametersKeepTheirValuesForLaterElements) {
  // Each Text line makes its own block. Color, Angle, Font and FontSize carry over to later texts
  // until they are set again, while the unreadable colour zz turns into white for the third text.
  main("Font = mono\nColor = 80FF0000\nAngle = 0.5\nFontSize = 2\nText = ab\nText = hello\nColor = zz\nText = ab\n");
  const auto& first = static_cast<const UC::ElementText&>(element(0, 0));
  const auto& second = static_cast<const UC::ElementText&>(element(1, 0));
  EXPECT_EQ(first.GetBaseColor(), 0x80FF0000u);
  EXPECT_FLOAT_EQ(first.GetBaseAngle(), 0.5f);
  EXPECT_EQ(second.GetBaseColor(), 0x80FF0000u);
  EXPECT_FLOAT_EQ(second.GetFontSize(), 2.0f);
  // Five glyphs of 10 × 20 at scale 2 give 100 × 40.
  EXPECT_FLOAT_EQ(second.GetWidth(), 100.0f);  // "Hello" at scale 2
  EXPECT_FLOAT_EQ(second.GetHeight(), 40.0f);
  EXPECT_EQ(element(2, 0).GetBaseColor(), 0xFFFFFFFFu);  // a colour that cannot be read
}

TEST_F(ElementTest, AFloatingTextsGhostDriftsAndWidensIt) {
  main("Font = mono\nColor = 80FFFFFF\nFT_DX = 50\nFT_SpeedHor = 10\nFloatText = ab\n");
  const auto& text = static_cast<const UC::ElementFloatText&>(element(0, 0));
  // The width is "AB" (20 px) plus FT_DX 50, and the height is 20 px plus the default FT_DY of 20.
  EXPECT_FLOAT_EQ(text.GetSize().x, 70.0f);
  EXPECT_FLOAT_EQ(text.GetSize().y, 40.0f);  // FT_DY 20 by default
  server->Update(1.0f);
  // After 1 s at FT_SpeedHor 10, the ghost offset is 50 + 10 = 60, so the width is 20 + 60 = 80;
  // the block's width follows.
  EXPECT_FLOAT_EQ(text.GetWidth(), 80.0f);  // "AB" + 60
  EXPECT_FLOAT_EQ(block(0).GetWidth(), 80.0f);
  EXPECT_EQ(text.GetGhostColor(), 0x26FFFFFFu);  // trunc(128 × 0.3) = 38
  server->Restart();  // the ghost goes back to FT_DX
  EXPECT_FLOAT_EQ(text.GetGhostOffset().x, 50.0f);
  server->Update(0.5f);
  // After Restart, 0.5 s at speed 10 moves the ghost from 50 to 55.
  EXPECT_FLOAT_EQ(text.GetGhostOffset().x, 55.0f);
}

TEST_F(ElementTest, AFloatingTextDrawsItsGhostFaintlyAtItsOffset) {
  main("Font = mono\nFT_DX = 30\nFT_DY = 0\nFT_SpeedHor = 0\nFT_Alpha = 0.5\nFloatText = ab\n");
  server->Update(0.1f);
  frame([&] { server->Render(); });
  // The block (50 × 20) is centred on (128, 96): the text at x 103, its ghost at x 133.
  EXPECT_EQ(coverage({0, 0, 256, 192}), (plat::Rect{103, 86, 50, 20}));
  EXPECT_EQ(pixel(110, 95), 0xFFFFFFFFu);
  EXPECT_TRUE(testing_support::near(pixel(145, 95), 0xFF7F7F7F)) << testing_support::hex(pixel(145, 95));
}

TEST_F(ElementTest, AnImageIsDrawnScaledWhileItsLayoutKeepsItsOwnSize) {
  addImage("green", 10, 10, 0xFF00FF00);
  main("ImageSize = 2 2\nImage = green\n");
  EXPECT_FLOAT_EQ(block(0).GetWidth(), 10.0f);
  server->Update(0.1f);
  frame([&] { server->Render(); });
  // Layout uses the image's own 10 px, so it is centred at 123, 91, but ImageSize 2 2 draws it 20
  // × 20 from there.
  EXPECT_EQ(coverage({0, 0, 256, 192}), (plat::Rect{123, 91, 20, 20}));
}

TEST_F(ElementTest, ATextIsDrawnUnrotatedFromItsTopLeftCorner) {
  main("Font = mono\nAngle = 1\nText = ab\n");
  server->Update(0.1f);
  EXPECT_FLOAT_EQ(element(0, 0).GetAngle(), 1.0f);
  frame([&] { server->Render(); });
  // The 20 × 20 "AB" is centred on (128, 96) and drawn upright, although GetAngle reports 1.
  EXPECT_EQ(coverage({0, 0, 256, 192}), (plat::Rect{118, 86, 20, 20}));
}

TEST_F(ElementTest, ElementsWithNothingToShowMeasureZeroAndDrawNothing) {
  // Text before any Font looks up font '', and FloatText uses the unknown font nosuch. Each of the
  // three lines still makes a block, whose element measures 0 × 0 and draws nothing.
  main("Text = ab\nFont = nosuch\nFloatText = ab\nImage = missing\n");
  EXPECT_TRUE(log->hasLine("UC: font '' not found!"));
  EXPECT_TRUE(log->hasLine("UC: font 'nosuch' not found!"));
  EXPECT_TRUE(log->contains("missing"));  // the image manager's line
  ASSERT_EQ(server->GetBlockCount(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const UC::ElementBase& made = element(i, 0);
    EXPECT_FLOAT_EQ(made.GetSize().x, 0.0f) << i;
    EXPECT_FLOAT_EQ(made.GetSize().y, 0.0f) << i;
  }
  server->Update(0.1f);
  frame([&] { server->Render(); });
  EXPECT_EQ(coverage({0, 0, 256, 192}), plat::Rect{});
}

}  // namespace
}  // namespace credits_test

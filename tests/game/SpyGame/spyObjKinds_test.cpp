// The six kinds of scene object on a graph server: pictures, texts, frame and advanced animations,
// particle systems and videos, with pixels read back from the frame.
#include <gtest/gtest.h>

#include "game/SpyGame/items/objects/SpyObjAdvAnim.h"
#include "game/SpyGame/items/objects/SpyObjAnimation.h"
#include "game/SpyGame/items/objects/SpyObjImage.h"
#include "game/SpyGame/items/objects/SpyObjParticles.h"
#include "game/SpyGame/items/objects/SpyObjText.h"
#include "game/SpyGame/items/objects/SpyObjVideo.h"
#include "objects_fixture.h"
#include "ox2k/core/a_localeServer.h"
#include "ox2k/gfx/a_advAnim.h"
#include "ox2k/gfx/a_particleSystem.h"
#include "ox2k/sound/a_theoraVideo.h"
#include "support/argb.h"

using testing_support::near;

namespace objects_test {
namespace {

// A 9 × 9 transparent picture with one opaque white column at x 4.
plat::Image thinLine() {
  plat::Image img{9, 9, std::vector<uint32_t>(81, 0x00000000u)};
  // Index y * 9 + 4 is column 4 of row y in the row-major pixel vector, so the nine writes make an
  // opaque column one pixel wide between transparent ones.
  for (uint32_t y = 0; y < 9; ++y) img.pixels[y * 9 + 4] = 0xFFFFFFFFu;
  return img;
}

// The 4 × 4 picture covers columns and rows 10 to 13, so (11, 11) is red, while (15, 11) lies past
// the right edge and shows the black cleared frame; GetWidth gives the picture width at zoom 1.
TEST_F(ObjectsTest, ImageDrawsItsPictureAtThePosition) {
  addImage("Red", solidPicture(4, 4, 0xFFFF0000));
  auto obj = make("image", "X = 10\nY = 10\nImage = Red\n");
  EXPECT_EQ(obj->GetWidth(), 4.0f);
  frame([&] { obj->Render(); });
  EXPECT_TRUE(near(pixel(11, 11), 0xFFFF0000)) << testing_support::hex(pixel(11, 11));
  EXPECT_TRUE(near(pixel(15, 11), 0xFF000000));
}

TEST_F(ObjectsTest, ImageColourAlphaAndObjectAlphaMultiply) {
  addImage("White", solidPicture(4, 4, 0xFFFFFFFF));
  auto obj = make("image", "X = 0\nY = 0\nImage = White\nColor = 0x80FFFFFF\n");
  obj->SetAlpha(0.5f);
  frame([&] { obj->Render(); });
  // Colour alpha 0x80 is 128 / 255 ≈ 0.502, and object alpha 0.5 halves it to ≈ 0.251; white over
  // black then gives 255 × 0.251 ≈ 64, that is 0x40 per channel, with a tolerance of 3 for
  // rounding.
  EXPECT_TRUE(near(pixel(1, 1), 0xFF404040, 3)) << testing_support::hex(pixel(1, 1));
}

TEST_F(ObjectsTest, RectInImageDrawsAPartButMeasuresTheWhole) {
  addImage("Halves", picture(8, 4, [](uint32_t x, uint32_t) { return x < 4 ? 0xFFFF0000u : 0xFF00FF00u; }));
  // RectInImage is read as x, y, width, height, so 4 0 4 4 selects the green right half; it is
  // drawn from the object position, while GetWidth and GetRect keep the full 8 columns.
  auto obj = make("image", "X = 20\nY = 20\nImage = Halves\nRectInImage = 4 0 4 4\n");
  EXPECT_EQ(obj->GetWidth(), 8.0f);
  EXPECT_EQ(obj->GetRect().width, 8);
  frame([&] { obj->Render(); });
  EXPECT_TRUE(near(pixel(21, 21), 0xFF00FF00)) << testing_support::hex(pixel(21, 21));
  // Only four columns, 20 to 23, are drawn, so x 25 is background although the measured rectangle
  // reaches x 27.
  EXPECT_TRUE(near(pixel(25, 21), 0xFF000000));
}

TEST_F(ObjectsTest, FiveSamplesHitAThinLineThatAnAnimationMisses) {
  addImage("Line", thinLine());
  addAnimation("LineAnim", thinLine());
  auto image = make("image", "X = 0\nY = 0\nImage = Line\n");
  auto anim = make("animation", "X = 0\nY = 0\n", "LineAnim");
  EXPECT_TRUE(image->HitTest(4, 4));
  EXPECT_TRUE(image->HitTest(5, 4));   // the (-1, 0) sample
  EXPECT_TRUE(image->HitTest(3, 4));   // the (+1, 0) sample
  // Column 6 is two pixels from the line, beyond the one-pixel samples, so the image misses.
  EXPECT_FALSE(image->HitTest(6, 4));
  // The animation samples only the pixel under the point, so the columns beside the line miss.
  EXPECT_TRUE(anim->HitTest(4, 4));
  EXPECT_FALSE(anim->HitTest(5, 4));
  EXPECT_FALSE(anim->HitTest(3, 4));
}

TEST_F(ObjectsTest, PixelAlphaIsWeightedByTheColourAlpha) {
  addImage("Veil", solidPicture(4, 4, 0xC8FFFFFF));  // pixel alpha 200
  auto obj = make("image", "X = 0\nY = 0\nImage = Veil\nColor = 0x80FFFFFF\n");
  // trunc(128 / 255 × 200) = 100
  obj->SetAlphaClick(100);
  // A hit needs the weighted alpha to reach the threshold: 100 reaches 100, and 101 exceeds it.
  EXPECT_TRUE(obj->HitTest(1, 1));
  obj->SetAlphaClick(101);
  EXPECT_FALSE(obj->HitTest(1, 1));
  obj->SetAlphaClick(0);
  addImage("Clear", solidPicture(4, 4, 0x00000000));
  auto clear = make("image", "X = 0\nY = 0\nImage = Clear\nAlphaClick = 0\n");
  EXPECT_TRUE(clear->HitTest(1, 1));  // 0: the whole rectangle
  clear->SetAlphaClick(255);
  addImage("Solid", solidPicture(4, 4, 0xFFFFFFFF));
  // AlphaClick 255 refuses the click even over a fully opaque picture.
  auto solid = make("image", "X = 0\nY = 0\nImage = Solid\nAlphaClick = 255\n");
  EXPECT_FALSE(solid->HitTest(1, 1));
}

TEST_F(ObjectsTest, IconVariantIsMeasuredUnscaledInIconMode) {
  addImage("Cup", solidPicture(10, 6, 0xFFFFFFFF));
  addImage("Cup_icon", solidPicture(3, 5, 0xFFFFFFFF));
  // A second picture named with the _icon suffix gives the object an icon; ZoomX 2 doubles the
  // 10-pixel width to 20 in normal mode.
  auto obj = make("image", "X = 0\nY = 0\nImage = Cup\nZoomX = 2\n");
  EXPECT_TRUE(obj->HasIcon());
  EXPECT_EQ(obj->GetWidth(), 20.0f);
  // In icon mode the icon's own 3 × 5 size is reported, and the zoom of 2 is not applied.
  obj->SetIconMode(true);
  EXPECT_EQ(obj->GetWidth(), 3.0f);
  EXPECT_EQ(obj->GetHeight(), 5.0f);
}

TEST_F(ObjectsTest, AMissingPictureMeasuresNothingAndIsNeverHit) {
  // With AlphaClick 0 a present picture would be hit anywhere in its rectangle, so the miss comes
  // from the picture being absent; the width is 0, and Render still returns inside a frame.
  auto obj = make("image", "X = 0\nY = 0\nImage = Nope\nAlphaClick = 0\n");
  EXPECT_TRUE(log->contains("aImageManager. Cannot find image: Nope")) << log->text();
  EXPECT_EQ(obj->GetWidth(), 0.0f);
  EXPECT_FALSE(obj->HitTest(0, 0));
  frame([&] { obj->Render(); });
}

TEST_F(ObjectsTest, TextWithoutPictureShowsABoxInItsColourUnlessZero) {
  // Neither text has a picture: the first keeps the default white colour and draws a 20 × 10 box
  // over x 10 to 29, while the second has Color 0 and draws nothing.
  auto box = make("text", "X = 10\nY = 10\nWidth = 20\nHeight = 10\n");
  auto none = make("text", "X = 40\nY = 10\nWidth = 20\nHeight = 10\nColor = 0\n");
  EXPECT_EQ(box->GetWidth(), 20.0f);
  frame([&] {
    box->Render();
    none->Render();
  });
  EXPECT_TRUE(near(pixel(15, 15), 0xFFFFFFFF)) << testing_support::hex(pixel(15, 15));
  EXPECT_TRUE(near(pixel(31, 15), 0xFF000000));
  EXPECT_TRUE(near(pixel(45, 15), 0xFF000000));
  // Hit testing uses the same half-open box: x 29 is the last column inside, and x 30 the first
  // outside.
  EXPECT_TRUE(box->HitTest(29, 19));
  EXPECT_FALSE(box->HitTest(30, 19));
}

TEST_F(ObjectsTest, TextComesFromTheRoomTableThenTheCommonOneElseAtAndTheId) {
  const std::string room = "Note \"In the room\"\n";
  const std::string common = "Note \"Common\"\nOnlyCommon \"Shared\"\n";
  res->GetLocaleServer()->loadText(room.data(), room.size(), "room.txt", kGroup);
  res->GetLocaleServer()->loadText(common.data(), common.size(), "common.txt", "");
  // The room table, loaded for kGroup, wins over the common table loaded with an empty group; an
  // id found in neither gives @ before the id, and no StringID gives empty text.
  EXPECT_EQ(make("text", "X = 0\nY = 0\nStringID = Note\n")->GetText(), L"In the room");
  EXPECT_EQ(make("text", "X = 0\nY = 0\nStringID = OnlyCommon\n")->GetText(), L"Shared");
  EXPECT_EQ(make("text", "X = 0\nY = 0\nStringID = Missing\n")->GetText(), L"@Missing");
  EXPECT_EQ(make("text", "X = 0\nY = 0\n")->GetText(), L"");
}

TEST_F(ObjectsTest, TextKeysAndTextColour) {
  auto obj = make("text", "X = 0\nY = 0\nTextColor = 0x80FF0000\nFontSize = 2\nHorzFormat = center\n");
  auto* text = static_cast<CSpyObjText*>(obj.get());
  // TextColor is kept verbatim with its alpha byte, and HorzFormat center maps to AlignCenter;
  // word wrap is on although no key sets it.
  EXPECT_EQ(text->GetTextColor(), 0x80FF0000u);
  EXPECT_EQ(text->GetFontSize(), 2.0f);
  EXPECT_EQ(text->GetTextBox().horzAlign, aTextBox::AlignCenter);
  EXPECT_TRUE(text->GetTextBox().wordWrap);
  obj->SetAngle(1.0f);
  EXPECT_EQ(obj->GetAngle(), 0.0f);  // texts stay unrotated
}

TEST_F(ObjectsTest, TextSaveRoundTripAndADamagedCount) {
  auto obj = make("text", "X = 0\nY = 0\n");
  auto* text = static_cast<CSpyObjText*>(obj.get());
  obj->SetText(L"Saved words", false);
  text->SetTextColor(0xFF00FF00);
  aSerialize::aSerializeUnit save(aSerialize::aSerializeUnit::Saving);
  // The text and colour set here are saved, then loaded into a second, freshly made text object.
  obj->Serialize(save);
  const auto image = aSerialize::makeFileImage(save);

  auto other = make("text", "X = 0\nY = 0\n");
  aSerialize::aSerializeUnit root;
  aSerialize::loadFileImage(root, image.data(), image.size(), "x");
  other->Serialize(root);
  root.endOperation();
  EXPECT_EQ(other->GetText(), L"Saved words");
  EXPECT_EQ(static_cast<CSpyObjText*>(other.get())->GetTextColor(), 0xFF00FF00u);

  // A count of units far beyond the bytes that follow.
  aSerialize::aSerializeUnit bad(aSerialize::aSerializeUnit::Saving);
  // The hand-built block follows a text save up to the text: the base block, a colour, then a unit
  // count of 1000000 with no units after it, so the load runs out of data.
  SerializeObjectBase(bad, *obj);
  uint32_t color = 0, units = 1000000;
  aSerialize::serializeValue(bad, color);
  bad.serializeSize(units);
  const auto badImage = aSerialize::makeFileImage(bad);
  aSerialize::aSerializeUnit badRoot;
  aSerialize::loadFileImage(badRoot, badImage.data(), badImage.size(), "x");
  try {
    other->Serialize(badRoot);
    FAIL() << "no error";
  } catch (const aSerialize::aSerializeException& e) {
    EXPECT_EQ(e.getCode(), aSerialize::ErrNoData);
  }
  // The failed load leaves the text read earlier in place.
  EXPECT_EQ(other->GetText(), L"Saved words");
}

TEST_F(ObjectsTest, AnimationDrawsItsFrameAndPlaysAfterReset) {
  addAnimation("Lamp", solidPicture(6, 6, 0xFF00FF00));
  auto obj = make("animation", "X = 20\nY = 20\n", "Lamp");
  auto* anim = static_cast<CSpyObjAnimation*>(obj.get());
  // A single picture gives a one-frame animation; it reports playing once made, until SetPaused
  // stops it.
  EXPECT_EQ(anim->GetFrameCount(), 1);
  EXPECT_EQ(obj->GetWidth(), 6.0f);
  EXPECT_TRUE(obj->IsPlaying());
  obj->SetPaused(true);
  EXPECT_FALSE(obj->IsPlaying());
  frame([&] { obj->Render(); });
  // The 6 × 6 frame covers 20 to 25, so (22, 22) is green and (27, 22) is background.
  EXPECT_TRUE(near(pixel(22, 22), 0xFF00FF00)) << testing_support::hex(pixel(22, 22));
  EXPECT_TRUE(near(pixel(27, 22), 0xFF000000));
}

TEST_F(ObjectsTest, AnimationSaveKeepsTheStateAndDropsOneTheObjectLacks) {
  addAnimation("Lamp", solidPicture(6, 6, 0xFF00FF00));
  auto obj = make("animation", "X = 20\nY = 20\n", "Lamp");
  static_cast<CSpyObjAnimation*>(obj.get())->GetAnimation()->stop();
  aSerialize::aSerializeUnit save(aSerialize::aSerializeUnit::Saving);
  obj->Serialize(save);
  const auto image = aSerialize::makeFileImage(save);

  // The second object is made at X 0, so its stopped state and its X of 20 can only come from the
  // loaded save.
  auto other = make("animation", "X = 0\nY = 0\n", "Lamp");
  aSerialize::aSerializeUnit root;
  aSerialize::loadFileImage(root, image.data(), image.size(), "x");
  other->Serialize(root);
  root.endOperation();
  EXPECT_TRUE(static_cast<CSpyObjAnimation*>(other.get())->GetAnimation()->isStopped());
  EXPECT_EQ(other->GetPos().x, 20.0f);

  // An object without animation reads the saved state and drops it.
  auto missing = make("animation", "X = 0\nY = 0\n", "NoSuchAnim");
  aSerialize::aSerializeUnit root2;
  aSerialize::loadFileImage(root2, image.data(), image.size(), "x");
  missing->Serialize(root2);
  // The load ends without an exception although no animation took the state.
  EXPECT_NO_THROW(root2.endOperation());
}

TEST_F(ObjectsTest, AdvancedAnimationWithoutAutoStartStaysPausedAfterReset) {
  // Door is added without auto start and Fan with it; Door stays paused after creation and again
  // after Reset, even once Play has run.
  addAdvAnim("Door", false);
  addAdvAnim("Fan", true);
  auto door = make("adv_animation", "X = 0\nY = 0\n", "Door");
  auto fan = make("adv_animation", "X = 0\nY = 0\n", "Fan");
  EXPECT_FALSE(static_cast<CSpyObjAdvAnim*>(door.get())->IsAutoplay());
  EXPECT_TRUE(door->IsPaused());
  EXPECT_FALSE(door->IsPlaying());
  EXPECT_FALSE(fan->IsPaused());
  EXPECT_TRUE(fan->IsPlaying());
  door->Play();
  EXPECT_TRUE(door->IsPlaying());
  door->Reset();
  EXPECT_TRUE(door->IsPaused());
  EXPECT_EQ(door->GetWidth(), 8.0f);
  door->SetAngle(1.0f);
  // Like texts, advanced animations ignore SetAngle and keep angle 0.
  EXPECT_EQ(door->GetAngle(), 0.0f);
}

TEST_F(ObjectsTest, AdvancedAnimationSaveRestoresFrameAndFlags) {
  addAdvAnim("Fan", true);
  auto fan = make("adv_animation", "X = 0\nY = 0\n", "Fan");
  fan->FrameMove(0.15f);  // one frame on at 10 fps
  // At 10 frames per second, 0.15 s is one whole frame plus 0.05 s, so a frame past the start is
  // recorded, and the load must restore it rather than start over.
  const int32_t frame = static_cast<CSpyObjAdvAnim*>(fan.get())->GetAnimation()->GetGlobalFrame();
  aSerialize::aSerializeUnit save(aSerialize::aSerializeUnit::Saving);
  fan->Serialize(save);
  const auto image = aSerialize::makeFileImage(save);
  auto other = make("adv_animation", "X = 0\nY = 0\n", "Fan");
  aSerialize::aSerializeUnit root;
  aSerialize::loadFileImage(root, image.data(), image.size(), "x");
  other->Serialize(root);
  root.endOperation();
  EXPECT_EQ(static_cast<CSpyObjAdvAnim*>(other.get())->GetAnimation()->GetGlobalFrame(), frame);
  EXPECT_TRUE(other->IsPlaying());
}

TEST_F(ObjectsTest, ParticlesHaveRunTenSecondsAfterReset) {
  addParticles("Smoke");
  auto obj = make("particles", "X = 100\nY = 80\n", "Smoke");
  aParticleSystem* system = static_cast<CSpyObjParticles*>(obj.get())->GetSystem();
  ASSERT_NE(system, nullptr);
  // Reset runs the system ahead: its clock reads 10 s within 0.05, and live particles already
  // exist.
  EXPECT_NEAR(system->clock(), 10.0f, 0.05f);
  EXPECT_TRUE(system->hasLiveParticles());
  EXPECT_TRUE(obj->IsPlaying());
  EXPECT_GT(obj->GetWidth(), 0.0f);
  // The emitter position is hit with the default click alpha, while 255 refuses it; position and
  // alpha changes pass straight to the system.
  EXPECT_TRUE(obj->HitTest(100, 80));
  obj->SetAlphaClick(255);
  EXPECT_FALSE(obj->HitTest(100, 80));
  obj->SetPos({150, 90});
  EXPECT_EQ(system->position().x, 150.0f);
  obj->SetAlpha(0.5f);
  EXPECT_EQ(system->alphaFactor(), 0.5f);
}

TEST_F(ObjectsTest, ParticleZoomScalesSizesByTheRatio) {
  addParticles("Smoke");
  auto obj = make("particles", "X = 100\nY = 80\n", "Smoke");
  aParticleSystem* system = static_cast<CSpyObjParticles*>(obj.get())->GetSystem();
  // Sizes scale by the new zoom over the old: from 1 to 2 the 10-pixel sizeMin becomes 20, and
  // from 2 back to 1 it halves to 10.
  obj->SetZoom({2.0f, 2.0f}, false);
  EXPECT_FLOAT_EQ(system->settings().sizeMin.x, 20.0f);
  obj->SetZoom({1.0f, 1.0f}, false);
  EXPECT_FLOAT_EQ(system->settings().sizeMin.x, 10.0f);
  // From a zoom of 0 the template's settings are taken again and scaled from 1.
  obj->SetZoom({0.0f, 0.0f}, false);
  obj->SetZoom({3.0f, 3.0f}, false);
  EXPECT_FLOAT_EQ(system->settings().sizeMin.x, 30.0f);
  // Reset scales from 1 to the start zoom again.
  obj->Reset();
  EXPECT_FLOAT_EQ(system->settings().sizeMin.x, 10.0f);
}

TEST_F(ObjectsTest, VideoOpensItsFileBelowTheFolderAndMeasuresNothingWithout) {
  auto obj = make("video", "X = 0\nY = 0\n", "Clip");
  auto* video = static_cast<CSpyObjVideo*>(obj.get());
  // The path is the test folder, then Video/, the name given to make and .ogv; with no such file
  // nothing plays and the width is 0.
  EXPECT_EQ(video->GetVideoPath(), dir.path() + "Video/Clip.ogv");
  EXPECT_FALSE(obj->IsPlaying());
  EXPECT_EQ(obj->GetWidth(), 0.0f);
  frame([&] { obj->Render(); });

  // The demo video and its seek index under the object's name: Reset opens it, looped, showing its first
  // picture before any frame has run.
  for (const char* ext : {".ogv", ".seek"})
    testing_support::writeFile(dir.file(std::string("Video/Beam") + ext),
                               testing_support::readFile(testing_support::demoDataDir() + "GameData/Video/lighthouse" + ext));
  auto beam = make("video", "X = 0\nY = 0\nZoomX = 0.5\n", "Beam");
  ASSERT_TRUE(beam->IsPlaying());
  auto* player = static_cast<CSpyObjVideo*>(beam.get())->GetPlayer();
  EXPECT_TRUE(player->IsLooped());
  EXPECT_EQ(player->GetCurrentFrame(), 0);
  // ZoomX 0.5 halves the reported width against the player's frame width.
  EXPECT_EQ(beam->GetWidth(), float(player->GetFrameWidth()) * 0.5f);
  // The first picture keeps its own frame time: the player moves on only past it.
  const auto duration = float(player->GetFrameDuration());
  beam->FrameMove(duration * 0.5f);
  EXPECT_EQ(player->GetCurrentFrame(), 0);
  beam->FrameMove(duration * 0.4f);
  EXPECT_EQ(player->GetCurrentFrame(), 0);
  beam->FrameMove(duration * 0.2f);
  EXPECT_EQ(player->GetCurrentFrame(), 1);
  // Frame 1 began at 1.1 durations, and 1.1 + 0.95 = 2.05 passes its end at 2.0, so the 0.1 left
  // over is carried and frame 2 shows.
  beam->FrameMove(duration * 0.95f);
  EXPECT_EQ(player->GetCurrentFrame(), 2);
  frame([&] { beam->Render(); });
}

}  // namespace
}  // namespace objects_test

// The scene object base: definition keys, rectangle, rotation, hit test, zoom, colour, reset, copies, the
// save block and the class registry.
#include <gtest/gtest.h>

#include <cmath>

#include "game/SpyGame/items/objects/SpyObject.h"
#include "ox2k/core/a_optionsFile.h"
#include "support/test_support.h"

using testing_support::LogCapture;

namespace {

// Makes an object with InitEmpty and resets it, so its current position and size equal the given
// start values.
std::shared_ptr<CSpyObject> emptyObject(float x, float y, uint32_t w, uint32_t h) {
  auto obj = std::make_shared<CSpyObject>();
  obj->InitEmpty("Area", "room", {x, y}, w, h);
  obj->Reset();
  return obj;
}

// Wraps the keys in an [Obj] section, selects that section and loads the object with group room
// and folder folder/; the object is not reset.
std::shared_ptr<CSpyObject> loaded(const std::string& body) {
  aOptionsFile ini;
  const std::string text = "[Obj]\n" + body;
  ini.LoadMemory(text.data(), text.size());
  ini.SetSection("Obj");
  auto obj = std::make_shared<CSpyObject>();
  obj->Load("Obj", "room", ini, "folder/");
  return obj;
}

}  // namespace

TEST(SpyObject, ConstructedStateIsTheDocumentedOne) {
  CSpyObject obj;
  EXPECT_EQ(obj.GetClassName(), "object");
  EXPECT_EQ(obj.GetStartZoom().x, 1.0f);
  EXPECT_EQ(obj.GetZoom().y, 1.0f);
  // Start colour is opaque white and start AlphaClick is 1 until keys say otherwise.
  EXPECT_EQ(obj.GetStartColor(), 0xFFFFFFFFu);
  EXPECT_EQ(obj.GetStartAlphaClick(), 1);
  EXPECT_EQ(obj.GetAlpha(), 1.0f);
  EXPECT_FALSE(obj.IsIconMode());
}

TEST(SpyObject, LoadReadsTheDefinitionKeys) {
  auto obj = loaded("X = 12\nY = 34\nWidth = 40\nHeight = 30\nAlphaClick = 511\nZoomX = 1.5\nZoomY = 2\n"
                    "Color = 0x80112233\nBlendMode = 1\n");
  EXPECT_EQ(obj->GetName(), "Obj");
  EXPECT_EQ(obj->getEntityName(), "Obj");
  EXPECT_EQ(obj->getEntityFlag(), 0);
  EXPECT_EQ(obj->GetGroup(), "room");
  EXPECT_EQ(obj->GetFolder(), "folder/");
  EXPECT_EQ(obj->GetStartPos().x, 12.0f);
  EXPECT_EQ(obj->GetStartPos().y, 34.0f);
  EXPECT_EQ(obj->GetDefWidth(), 40u);
  EXPECT_EQ(obj->GetDefHeight(), 30u);
  EXPECT_EQ(obj->GetStartAlphaClick(), 255);  // low 8 bits of 511
  EXPECT_FLOAT_EQ(obj->GetStartZoom().x, 1.5f);
  EXPECT_FLOAT_EQ(obj->GetStartZoom().y, 2.0f);
  // Color is read as hex, so 0x80112233 keeps its alpha byte 0x80.
  EXPECT_EQ(obj->GetStartColor(), 0x80112233u);
  EXPECT_EQ(obj->GetBlendMode(), 1);
}

TEST(SpyObject, MissingAndBadValuesFallBackAsDocumented) {
  struct Case {
    const char* body;
    uint32_t color;
    float zoomX;
    const char* logFragment;
  };
  // Colour without 0x is still read as hex, and colour that is not hex falls back to opaque white.
  // A zoom with trailing letters keeps its leading number and logs, while a zoom with no number
  // falls back to 1 and logs. A missing X is logged by the options file.
  const Case cases[] = {
      {"X = 1\nY = 2\nColor = 80112233\n", 0x80112233u, 1.0f, nullptr},
      {"X = 1\nY = 2\nColor = zz\n", 0xFFFFFFFFu, 1.0f, nullptr},
      {"X = 1\nY = 2\nZoomX = 1.5abc\n", 0xFFFFFFFFu, 1.5f, "ZoomX value '1.5abc' is not a number"},
      {"X = 1\nY = 2\nZoomX = abc\n", 0xFFFFFFFFu, 1.0f, "ZoomX value 'abc' is not a number"},
      {"Y = 2\n", 0xFFFFFFFFu, 1.0f, "aOptionsFile. Cannot find key \"X\" in current section!"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    auto obj = loaded(c.body);
    EXPECT_EQ(obj->GetStartColor(), c.color) << c.body;
    EXPECT_FLOAT_EQ(obj->GetStartZoom().x, c.zoomX) << c.body;
    if (c.logFragment) {
      EXPECT_TRUE(log.contains(c.logFragment)) << c.body << log.text();
    }
  }
}

TEST(SpyObject, RectangleAddsPointFiftyFiveAndTruncates) {
  auto obj = emptyObject(3.45f, 2.0f, 7, 7);
  // Rectangle values are truncated after adding 0.55: x 3.45 + 0.55 = 4, width 7 × 1.5 + 0.55 =
  // 11.05 gives 11, and height 7 × 1.4 + 0.55 = 10.35 gives 10.
  EXPECT_EQ(obj->GetRect().x, 4);
  obj->SetZoom({1.5f, 1.4f}, false);
  EXPECT_EQ(obj->GetRect().width, 11);
  EXPECT_EQ(obj->GetRect().height, 10);
}

TEST(SpyObject, RightAndBottomEdgesAreOutside) {
  auto obj = emptyObject(10, 20, 5, 4);
  // The box is half-open: it spans x 10 to 14 and y 20 to 23 for a 5 × 4 object at (10, 20).
  EXPECT_TRUE(obj->HitTest(10, 20));
  EXPECT_TRUE(obj->HitTest(14, 23));
  EXPECT_FALSE(obj->HitTest(15, 20));
  EXPECT_FALSE(obj->HitTest(10, 24));
  EXPECT_FALSE(obj->HitTest(9, 21));
}

TEST(SpyObject, ClickAlphaDecidesBeforeTheRectangle) {
  auto obj = emptyObject(0, 0, 10, 10);
  for (uint8_t alpha : {0, 1, 200}) {
    obj->SetAlphaClick(alpha);
    // Below 255 a plain object is hit anywhere in its box, including with AlphaClick 0 and 1.
    EXPECT_TRUE(obj->HitTest(5, 5)) << int(alpha);
  }
  obj->SetAlphaClick(255);
  // 255 refuses the click even at the centre.
  EXPECT_FALSE(obj->HitTest(5, 5));
}

TEST(SpyObject, RotationTurnsThePointAboutTheZoomedCentre) {
  auto obj = emptyObject(0, 0, 20, 20);
  int x = 0, y = 0;
  // RotatePointToLocal maps a screen point into the unrotated box around its centre, here (10, 10)
  // for 20 × 20 at zoom 1.
  obj->RotatePointToLocal(obj->GetRect(), 15, 8, x, y);
  EXPECT_EQ(x, 15);  // angle 0: unchanged
  EXPECT_EQ(y, 8);
  obj->SetAngle(float(M_PI / 2));
  // Centre (10, 10); dx 5, dy -2: (cx - dy, cy + dx).
  obj->RotatePointToLocal(obj->GetRect(), 15, 8, x, y);
  EXPECT_EQ(x, 12);
  EXPECT_EQ(y, 15);
  // A point right of the centre of a turned long bar lies below it: outside the bar.
  auto bar = emptyObject(0, 0, 40, 4);
  bar->SetAngle(float(M_PI / 2));
  // The 40 × 4 bar has centre (20, 2); for (35, 2), dx 15 and dy 0 map to local (20, 17), below
  // the 4-pixel height, while (20, 2) is the centre itself.
  EXPECT_FALSE(bar->HitTest(35, 2));
  EXPECT_TRUE(bar->HitTest(20, 2));
}

TEST(SpyObject, ZoomIsNeverNegativeAndCanKeepTheCentre) {
  auto obj = emptyObject(100, 100, 10, 10);
  obj->SetZoom({-1.0f, 2.0f}, false);
  // Negative zoom is clamped to 0 on its own axis, and the other axis keeps its value.
  EXPECT_EQ(obj->GetZoom().x, 0.0f);
  EXPECT_EQ(obj->GetZoom().y, 2.0f);
  auto kept = emptyObject(100, 100, 10, 10);
  kept->SetZoom({2.0f, 3.0f}, true);
  EXPECT_FLOAT_EQ(kept->GetPos().x, 95.0f);  // 100 - 10 × 0.5 × 1
  EXPECT_FLOAT_EQ(kept->GetPos().y, 90.0f);  // 100 - 10 × 0.5 × 2
}

TEST(SpyObject, DrawnColourWeightsTheAlphaByte) {
  auto obj = emptyObject(0, 0, 1, 1);
  obj->SetColor(0x80336699);
  obj->SetAlpha(0.5f);
  // The alpha byte 0x80 times 0.5 gives 0x40, and the colour bytes are unchanged.
  EXPECT_EQ(obj->GetDrawColor(), 0x40336699u);
}

TEST(SpyObject, AlphaOutsideTheRangeIsLoggedAndClamped) {
  LogCapture log;
  auto obj = emptyObject(0, 0, 1, 1);
  obj->SetAlpha(1.5f);
  EXPECT_EQ(obj->GetAlpha(), 1.0f);
  obj->SetAlpha(-0.5f);
  EXPECT_EQ(obj->GetAlpha(), 0.0f);
  // Out-of-range alpha is clamped to 0 or 1, and the failed range check is logged.
  EXPECT_TRUE(log.contains("CSpyObject::SetAlpha: newAlpha >= 0 && newAlpha <= 1.f (")) << log.text();
}

TEST(SpyObject, ResetRestoresTheStartStateWithTheCentreOfTheZoomedSize) {
  auto obj = loaded("X = 5\nY = 6\nWidth = 10\nHeight = 20\nZoomX = 2\nColor = 0x11223344\nAlphaClick = 7\n");
  obj->Reset();
  obj->SetPos({50, 60});
  obj->SetColor(0);
  obj->SetAlpha(0.3f);
  obj->SetIconMode(true);
  obj->SetAngle(1.0f);
  obj->SetPaused(true);
  obj->SetAlphaClick(9);
  obj->Reset();
  // Reset brings back every start value and clears the icon, pause and angle state changed above.
  EXPECT_EQ(obj->GetPos().x, 5.0f);
  EXPECT_EQ(obj->GetColor(), 0x11223344u);
  EXPECT_EQ(obj->GetAlpha(), 1.0f);
  EXPECT_FALSE(obj->IsIconMode());
  EXPECT_EQ(obj->GetAngle(), 0.0f);
  EXPECT_FALSE(obj->IsPaused());
  EXPECT_EQ(obj->GetAlphaClick(), 7);
  EXPECT_FLOAT_EQ(obj->GetCenter().x, 10.0f);  // 10 × 2 × 0.5
  // The centre is half the zoomed size: 20 × 1 × 0.5 = 10 for y, with zoom Y left at 1.
  EXPECT_FLOAT_EQ(obj->GetCenter().y, 10.0f);
}

TEST(SpyObject, CloneTakesTheNewNameAndTheGivenStartValues) {
  auto src = loaded("X = 5\nY = 6\nWidth = 10\nHeight = 20\nColor = 0x11223344\n");
  src->Reset();
  src->SetPos({70, 80});
  CSpyObject copy;
  // CloneFrom sets the new name, start position and start colour, and leaves the folder empty.
  copy.CloneFrom(*src, "Copy", plat::Vec2{1, 2}, std::nullopt, 0xFF000000u);
  EXPECT_EQ(copy.GetName(), "Copy");
  EXPECT_EQ(copy.getEntityName(), "Copy");
  EXPECT_EQ(copy.GetStartPos().x, 1.0f);
  EXPECT_EQ(copy.GetStartColor(), 0xFF000000u);
  EXPECT_EQ(copy.GetPos().x, 70.0f);  // current values stay the copied ones until Reset
  EXPECT_EQ(copy.GetFolder(), "");
  copy.Reset();
  EXPECT_EQ(copy.GetPos().x, 1.0f);
  EXPECT_EQ(copy.GetColor(), 0xFF000000u);
}

TEST(SpyObject, SaveRoundTripRestoresCurrentValuesOnly) {
  auto obj = loaded("X = 5\nY = 6\nWidth = 10\nHeight = 20\n");
  obj->Reset();
  obj->SetPos({1.25f, 2.5f});
  obj->SetZoom({0.5f, 3.0f}, false);
  obj->SetColor(0x12345678);
  obj->SetAlpha(0.25f);
  obj->SetAngle(0.75f);
  obj->SetCenter(3.0f, 4.0f);
  obj->SetAlphaClick(99);
  obj->SetIconMode(true);
  obj->SetPaused(true);
  aSerialize::aSerializeUnit save(aSerialize::aSerializeUnit::Saving);
  obj->Serialize(save);

  auto other = loaded("X = 50\nY = 60\nWidth = 1\nHeight = 1\nColor = 0xFF000000\n");
  other->Reset();
  aSerialize::aSerializeUnit root;
  const auto image = aSerialize::makeFileImage(save);
  aSerialize::loadFileImage(root, image.data(), image.size(), "x");
  // dataLeft pins the size of the saved base block, so adding or dropping a field changes this
  // count.
  EXPECT_EQ(root.dataLeft(), 39u);
  other->Serialize(root);
  root.endOperation();
  EXPECT_EQ(other->GetPos().x, 1.25f);
  EXPECT_EQ(other->GetPos().y, 2.5f);
  EXPECT_EQ(other->GetZoom().x, 0.5f);
  EXPECT_EQ(other->GetColor(), 0x12345678u);
  EXPECT_EQ(other->GetAlpha(), 0.25f);
  EXPECT_EQ(other->GetAngle(), 0.75f);
  EXPECT_EQ(other->GetCenter().y, 4.0f);
  EXPECT_EQ(other->GetAlphaClick(), 99);
  EXPECT_TRUE(other->IsIconMode());
  EXPECT_TRUE(other->IsPaused());
  // Only current values travel; start values stay those loaded from the second object's keys.
  EXPECT_EQ(other->GetStartPos().x, 50.0f);  // start values are not saved
  EXPECT_EQ(other->GetStartColor(), 0xFF000000u);
}

TEST(SpyObject, AShortBaseBlockFailsWithTheArchiveError) {
  aSerialize::aSerializeUnit save(aSerialize::aSerializeUnit::Saving);
  uint32_t few = 7;
  // A single uint32_t is shorter than the base block, so the object's load runs out of data.
  aSerialize::serializeValue(save, few);
  aSerialize::aSerializeUnit root;
  const auto image = aSerialize::makeFileImage(save);
  aSerialize::loadFileImage(root, image.data(), image.size(), "x");
  auto obj = emptyObject(0, 0, 1, 1);
  try {
    obj->Serialize(root);
    FAIL() << "no error";
  } catch (const aSerialize::aSerializeException& e) {
    EXPECT_EQ(e.getCode(), aSerialize::ErrNoData);
  }
}

TEST(SpyObjClassRegistry, EveryKindIsRegisteredAndTheFirstRegistrationWins) {
  for (const char* name : {"object", "image", "text", "animation", "adv_animation", "particles", "video"}) {
    // All seven kind names are registered, and each creates an object reporting that class name.
    EXPECT_TRUE(IsSpyObjClassRegistered(name)) << name;
    auto obj = SpyObjClassRegistry::Get().Create(name);
    ASSERT_NE(obj, nullptr) << name;
    EXPECT_EQ(obj->GetClassName(), name);
  }
  EXPECT_FALSE(IsSpyObjClassRegistered("Image"));  // exact, case-sensitive
  EXPECT_EQ(SpyObjClassRegistry::Get().Create("nothing"), nullptr);
  // A second registration under a taken name returns false, and the first creator still makes
  // images.
  EXPECT_FALSE(SpyObjClassRegistry::Get().Register("image", &CSpyObject::Create));
  EXPECT_EQ(SpyObjClassRegistry::Get().Create("image")->GetClassName(), "image");
}

// The items fader: fades in and out frame by frame, the direction and speed of an added item, and the
// save block.
#include <gtest/gtest.h>

#include "game/SpyGame/Rooms/Puzzles/ItemsFader.h"
#include "spyItem_fixture.h"
#include "spy_fixture.h"

namespace items_test {
namespace {

class FaderTest : public ItemTest {
 protected:
  void SetUp() override {
    ItemTest::SetUp();
    area("a", 0, 0, 10, 10);
    area("b", 20, 0, 10, 10);
    build("[A]\nObject = a\n[B]\nObject = b\n");
    resetAll();
    a = item("A");
    b = item("B");
    fader.SetRoom(room.get());
  }
  // The item's alpha after each of n frames of dt, and whether the fader still holds it then.
  std::vector<std::pair<float, bool>> frames(CSpyItem* it, int n, float dt) {
    std::vector<std::pair<float, bool>> out;
    for (int i = 0; i < n; ++i) {
      fader.Update(dt);
      out.emplace_back(it->GetAlpha(), fader.GetItems().count(it) != 0);
    }
    return out;
  }

  chp::CItemsFader fader;  // speed 1 per second, fade-out by default
  CSpyItem* a = nullptr;
  CSpyItem* b = nullptr;
};

using Frames = std::vector<std::pair<float, bool>>;

TEST_F(FaderTest, FadeInFromHiddenReachesOpaqueAfterItsDurationAndOneFrame) {
  struct Case { float duration; Frames frames; };
  for (const Case& c : {
           Case{0.0f, {{0.25f, true}, {0.5f, true}, {0.75f, true}, {1.0f, true}, {1.0f, false}}},
           Case{-1.0f, {{0.25f, true}, {0.5f, true}, {0.75f, true}, {1.0f, true}, {1.0f, false}}},
           Case{0.5f, {{0.5f, true}, {1.0f, true}, {1.0f, false}}},
       }) {
    a->SetVisible(false);
    a->SetAlpha(0.75f, true);
    ASSERT_TRUE(fader.AddItem(a, 0, c.duration));
    EXPECT_TRUE(a->IsVisible());
    EXPECT_EQ(a->GetAlpha(), 0.0f);  // hidden: starts transparent
    EXPECT_EQ(frames(a, int(c.frames.size()), 0.25f), c.frames) << c.duration;
    EXPECT_TRUE(a->IsVisible());
  }
  // A shown item starts from its own alpha.
  a->SetAlpha(0.5f, true);
  fader.AddItem(a, 0, 0.0f);
  EXPECT_EQ(frames(a, 2, 0.25f), (Frames{{0.75f, true}, {1.0f, true}}));
}

TEST_F(FaderTest, FadeOutEndsHiddenAtAlphaOne) {
  a->SetAlpha(1.0f, true);
  ASSERT_TRUE(fader.AddItem(a, 1, 0.0f));
  EXPECT_EQ(frames(a, 4, 0.25f), (Frames{{0.75f, true}, {0.5f, true}, {0.25f, true}, {0.0f, true}}));
  EXPECT_TRUE(a->IsVisible());  // alpha 0 exactly is not yet done
  EXPECT_EQ(frames(a, 1, 0.25f), (Frames{{1.0f, false}}));
  EXPECT_FALSE(a->IsVisible());
}

TEST_F(FaderTest, DirectionPicksTheDefaultOutOrIn) {
  struct Case { bool defaultOut; int32_t direction; bool out; };
  for (const Case& c : {
           Case{true, -1, true}, Case{false, -1, false}, Case{false, 1, true}, Case{true, 0, false},
           Case{true, 2, false}, Case{true, -2, false},
       }) {
    chp::CItemsFader f(1.0f, c.defaultOut, room.get());
    ASSERT_TRUE(f.AddItem(a, c.direction));
    EXPECT_EQ(f.GetItems().at(a).fadeOut, c.out) << c.defaultOut << " " << c.direction;
  }
}

TEST_F(FaderTest, AddingAgainReplacesTheFadeAndNullIsRefused) {
  fader.AddItem(a, 1, 4.0f);
  fader.AddItem(b, 1, 0.0f);
  fader.AddItem(a, 0, 2.0f);
  ASSERT_EQ(fader.GetItems().size(), 2u);
  EXPECT_EQ(fader.GetItems().at(a).speed, 0.5f);
  EXPECT_FALSE(fader.GetItems().at(a).fadeOut);
  EXPECT_FALSE(fader.AddItem(nullptr, 0, 1.0f));
  EXPECT_EQ(fader.GetItems().size(), 2u);

  fader.Update(0.25f);
  const float alpha = b->GetAlpha();
  fader.Clear();
  EXPECT_TRUE(fader.GetItems().empty());
  fader.Update(0.25f);
  EXPECT_EQ(b->GetAlpha(), alpha);  // forgotten: left where it was
}

TEST_F(FaderTest, SaveCarriesDefaultsAndFades) {
  chp::CItemsFader source(2.0f, false, room.get());
  source.AddItem(a, 1, 4.0f);
  source.AddItem(b, 0, 0.0f);
  auto unit = spy_test::saved([&](aSerialize::aSerializeUnit& root) { source.Serialize(root, 0); });

  chp::CItemsFader loaded(1.0f, true, room.get());
  loaded.AddItem(a, -1, 1.0f);  // emptied by the load
  loaded.Serialize(*unit, 0);
  unit->endOperation();  // nothing left unread
  ASSERT_EQ(loaded.GetItems().size(), 2u);
  EXPECT_EQ(loaded.GetItems().at(a).speed, 0.25f);
  EXPECT_TRUE(loaded.GetItems().at(a).fadeOut);
  EXPECT_EQ(loaded.GetItems().at(b).speed, 2.0f);
  EXPECT_FALSE(loaded.GetItems().at(b).fadeOut);
  // The defaults came along: an added item fades in at 2 per second.
  loaded.Clear();
  loaded.AddItem(b);
  EXPECT_FALSE(loaded.GetItems().at(b).fadeOut);
  EXPECT_EQ(loaded.GetItems().at(b).speed, 2.0f);

  // A room without those items fails the load.
  auto other = std::make_shared<PlacedRoom>("other");
  auto again = spy_test::saved([&](aSerialize::aSerializeUnit& root) { source.Serialize(root, 0); });
  chp::CItemsFader stranger(1.0f, true, other.get());
  try {
    stranger.Serialize(*again, 0);
    FAIL() << "no error";
  } catch (const aSerialize::aSerializeException& e) {
    EXPECT_EQ(e.getCode(), aSerialize::ErrNoObject);
  }
}

}  // namespace
}  // namespace items_test

/*
 * Exercises the clip player through the ClipTest fixture. A script of ini sections is loaded, and
 * each object section lands on the time line its TimeLineNum names, or 0 when it has none. The
 * clip is then played, advanced by Update deltas, moved by SetTime and rendered. A time line runs
 * its objects one after another, each after its own MidInterval pause and for its LifeTime. Render
 * sends events to connected receivers, global ones first, and the tests also check template
 * merging, logged load errors, viewport clipping and drawn pixels.
 */
#include <gtest/gtest.h>

#include "clip_fixture.h"
#include "ox2k/gfx/a_graphServer.h"

namespace clip_test {
namespace {

// Which of the time line's two objects is active after each update, for a time line of (MidInterval 1,
// LifeTime 2) and (MidInterval 0.5, LifeTime 1).
TEST_F(ClipTest, TimeLineShowsEachObjectAfterItsPause) {
  ASSERT_TRUE(load("[Empty]\nMidInterval = 1\nLifeTime = 2\n[Empty]\nMidInterval = 0.5\nLifeTime = 1\n"
                   "[Empty]\nTimeLineNum = 4\nLifeTime = 1\n"));
  EXPECT_FLOAT_EQ(clip.GetTimeLines().at(0).GetLength(), 4.5f);
  EXPECT_FLOAT_EQ(clip.GetLength(), 4.5f);
  clip.Play();
  const auto& entries = clip.GetTimeLines().at(0).GetEntries();
  struct Case {
    float time;
    bool first;
    bool second;
  };
  // The first object is active from 1.0 s until its 2 s end at 3.0 s, where it is already off; the
  // second pause then runs 3.0 to 3.5 s, and the second object is active from 3.5 s.
  const Case cases[] = {{0.75f, false, false}, {1.0f, true, false},  {2.75f, true, false},
                        {3.0f, false, false},  {3.25f, false, false}, {3.5f, false, true},
                        {4.25f, false, true}};
  float now = 0.0f;
  for (const Case& c : cases) {
    // Update takes a delta, so each case passes the gap from the previous absolute time; it
    // returns true while the clip is still running.
    EXPECT_TRUE(clip.Update(c.time - now)) << c.time;
    now = c.time;
    EXPECT_EQ(entries[0].object->IsActive(), c.first) << c.time;
    EXPECT_EQ(entries[1].object->IsActive(), c.second) << c.time;
  }
  EXPECT_FALSE(clip.Update(0.25f));  // the last object ends at 4.5 s and the clip with it
  EXPECT_FALSE(entries[1].object->IsActive());
  // Once finished, GetTime reads -1 while GetPlayTime keeps the 4.5 s actually played.
  EXPECT_EQ(clip.GetTime(), -1.0f);
  EXPECT_FLOAT_EQ(clip.GetPlayTime(), 4.5f);
}

// An update of 1.2 s over a 1 s pause hands the 0.2 s left over to the object, so its own clock
// starts at 0.2 rather than 0.
TEST_F(ClipTest, OverrunOfAPauseStartsAndAdvancesTheObject) {
  ASSERT_TRUE(load("[Empty]\nMidInterval = 1\nLifeTime = 2\n"));
  clip.Play();
  clip.Update(1.2f);
  const aClipBaseObj& object = *clip.GetTimeLines().at(0).GetEntries()[0].object;
  ASSERT_TRUE(object.IsActive());
  EXPECT_NEAR(object.GetTime(), 0.2f, 1e-5f);
}

TEST_F(ClipTest, SeekingMovesStopsOrIsIgnored) {
  ASSERT_TRUE(load("[Empty]\nMidInterval = 1\nLifeTime = 2\n[Empty]\nMidInterval = 0.5\nLifeTime = 1\n"));
  clip.Play();
  const auto& line = clip.GetTimeLines().at(0);
  const aClipBaseObj& first = *line.GetEntries()[0].object;
  const aClipBaseObj& second = *line.GetEntries()[1].object;

  // 1.5 s is 0.5 s past the end of the 1 s pause, so the first object's own time is 0.5.
  clip.SetTime(1.5f);
  EXPECT_TRUE(first.IsActive());
  EXPECT_FLOAT_EQ(first.GetTime(), 0.5f);
  clip.SetTime(2.0f);  // inside the same object: only its time moves
  EXPECT_FLOAT_EQ(first.GetTime(), 1.0f);

  clip.SetTime(3.2f);  // into the second pause
  EXPECT_FALSE(first.IsActive());
  EXPECT_FALSE(second.IsActive());
  // The first object ends at 3.0 s, so 3.2 s is 0.2 s into the 0.5 s pause, leaving a wait of 0.3.
  EXPECT_NEAR(line.GetWait(), 0.3f, 1e-5f);

  clip.SetTime(4.0f);
  EXPECT_TRUE(second.IsActive());
  clip.SetTime(9.0f);  // past the length: ignored
  EXPECT_FLOAT_EQ(clip.GetTime(), 4.0f);
  EXPECT_TRUE(second.IsActive());
  // The second object starts at 3.5 s, so the last accepted seek to 4.0 s left it at 0.5.
  EXPECT_NEAR(second.GetTime(), 0.5f, 1e-5f);
}

// With no time lines the length is 0, and the first update stops the clip and sends EventFinished
// to a receiver connected with -1, which hears every event.
TEST_F(ClipTest, ClipWithoutTimeLinesStopsAtItsFirstUpdate) {
  ASSERT_TRUE(load(""));
  Recorder recorder;
  recorder.Connect(clip, -1);
  EXPECT_EQ(clip.GetTime(), 0.0f);
  EXPECT_FALSE(clip.Update(0.1f));
  EXPECT_EQ(clip.GetTime(), -1.0f);
  EXPECT_EQ(recorder.events(), std::vector<int32_t>{aClip::EventFinished});
}

TEST_F(ClipTest, MissingFileIsLoggedAndLeavesTheClip) {
  ASSERT_TRUE(load("[Empty]\nLifeTime = 2\n"));
  EXPECT_FALSE(clip.Load(dir.file("none.ini"), "", ""));
  EXPECT_TRUE(log->hasLine("aClip::Load. Clip file '" + dir.file("none.ini") + "' not exist!"));
  // The failed load leaves the earlier clip in place, with its length still 2 s.
  EXPECT_FLOAT_EQ(clip.GetLength(), 2.0f);
}

TEST_F(ClipTest, TemplatesFillKeysTheSectionLacks) {
  pngFile("Images/pic.png", 8, 4);
  text("Images/_images.list", "pic.png 8888 8888\n");
  ASSERT_TRUE(load("[Template:base]\nColor = FF112233\nLifeTime = 3\n"
                   "[Template:shadow]\nColor = 80000000\nBlendMode = 1\n"
                   "[Image:base:shadow]\nImage = pic\n"
                   "[Image:late]\nImage = pic\nTimeLineNum = 1\n"
                   "[Template:late]\nBlendMode = 1\nLifeTime = 4\n"
                   "[Template:a:b]\nLifeTime = 7\nTimeLineNum = 2\n"
                   "[Box]\nLifeTime = 1\nTimeLineNum = 3\n"));
  clip.Play();
  clip.SetTime(0.5f);
  const auto& lines = clip.GetTimeLines();
  // dynamic_cast to a reference throws std::bad_cast if the object is not an image, which fails
  // the test.
  const auto& used = dynamic_cast<const aClipImage&>(*lines.at(0).GetEntries()[0].object);
  EXPECT_EQ(used.GetColor(), 0xFF112233u);
  EXPECT_EQ(used.GetBlendMode(), 1u);
  EXPECT_FLOAT_EQ(used.GetLifeTime(), 3.0f);
  // The width comes from the 8 × 4 picture, since neither template sets one.
  EXPECT_EQ(used.GetWidth(), 8);
  // A template below its use is not known there: no LifeTime (logged, 0) and no blend mode.
  const auto& late = dynamic_cast<const aClipImage&>(*lines.at(1).GetEntries()[0].object);
  EXPECT_EQ(late.GetBlendMode(), 0u);
  EXPECT_FLOAT_EQ(late.GetLifeTime(), 0.0f);
  // A template section puts no object on a time line, even one carrying TimeLineNum = 2.
  EXPECT_EQ(lines.count(2), 0u);
  EXPECT_TRUE(log->hasLine("aClip. Error object type 'Box'!"));
  ASSERT_EQ(lines.count(3), 1u);
  EXPECT_TRUE(lines.at(3).GetEntries().empty());
}

TEST_F(ClipTest, NegativeMidIntervalIsLoggedAndTakenAsZero) {
  ASSERT_TRUE(load("[Empty]\nMidInterval = -2\nLifeTime = 1\n"));
  EXPECT_TRUE(log->hasLine("aClipTimeLine::AddObjFromIniSection. Error, MidInterval < 0!"));
  // With the pause taken as 0, the length is the LifeTime alone.
  EXPECT_FLOAT_EQ(clip.GetLength(), 1.0f);
}

TEST_F(ClipTest, EventsGoInDrawingOrderToMatchingReceivers) {
  ASSERT_TRUE(load("[Empty]\nTimeLineNum = 20\nLifeTime = 1\n[Empty]\nTimeLineNum = 3\nLifeTime = 1\n"));
  Recorder all;
  Recorder twos;
  all.Connect(clip, -1);
  twos.Connect(clip, aClip::EventTimeLineBegin);
  clip.Play();
  clip.Render({0.0f, 0.0f});
  // Render sends 0, then 2 and 3 for each time line with that line's number as the first argument
  // (3 before 20), then 1.
  EXPECT_EQ(all.events(), (std::vector<int32_t>{0, 2, 3, 2, 3, 1}));
  ASSERT_EQ(all.seen.size(), 6u);
  EXPECT_EQ(all.seen[1].a, 3);
  EXPECT_EQ(all.seen[3].a, 20);
  // A receiver connected for one event type gets only that type, here once per time line.
  EXPECT_EQ(twos.events(), (std::vector<int32_t>{2, 2}));
  clip.Update(2.0f);
  EXPECT_EQ(all.events().back(), aClip::EventFinished);
  // EventFinished, sent by the update that ends the clip, is not type 2, so the filtered receiver
  // hears nothing more.
  EXPECT_EQ(twos.seen.size(), 2u);
  clip.Render({0.0f, 0.0f});  // stopped: nothing
  // The stopped clip sends nothing on Render, so seven is the six render events plus
  // EventFinished.
  EXPECT_EQ(all.seen.size(), 7u);
}

TEST_F(ClipTest, GlobalSenderHearsEveryClipFirst) {
  ASSERT_TRUE(load("[Empty]\nLifeTime = 1\n"));
  std::vector<std::string> order;
  struct Tagged : aEventReceiver {
    std::vector<std::string>* order;
    std::string tag;
    void OnClipEvent(aClip*, int32_t event, int32_t, int32_t) {
      if (event == 0) order->push_back(tag);
    }
  };
  Tagged global;
  global.order = &order;
  global.tag = "global";
  Tagged own;
  own.order = &order;
  own.tag = "own";
  clip.GetConnections().push_back(aEventConnection<Tagged, aClip>::Create(-1, &own));
  aClip::GetGlobalSender().push_back(aEventConnection<Tagged, aClip>::Create(-1, &global));
  clip.Play();
  clip.Render({0.0f, 0.0f});
  // The global sender is process-wide and holds a pointer to a local receiver, so it is cleared
  // before any expectation can end the test and before later tests run.
  aClip::GetGlobalSender().clear();
  EXPECT_EQ(order, (std::vector<std::string>{"global", "own"}));
}

TEST_F(ClipTest, DroppedReceiverIsRemovedAtTheNextEvent) {
  ASSERT_TRUE(load("[Empty]\nLifeTime = 1\n"));
  auto receiver = std::make_unique<Recorder>();
  receiver->Connect(clip, -1);
  ASSERT_EQ(clip.GetConnections().size(), 1u);
  receiver.reset();
  // Destroying the receiver does not remove its connection at once; the connection stays until the
  // clip next sends an event.
  EXPECT_EQ(clip.GetConnections().size(), 1u);
  clip.Play();
  clip.Render({0.0f, 0.0f});  // would reach the freed receiver if the connection stayed
  EXPECT_TRUE(clip.GetConnections().empty());
}

TEST_F(ClipTest, FrameIsClippedToTheScreen) {
  ASSERT_TRUE(load("[Empty]\nLifeTime = 1\n"));
  Recorder recorder;
  recorder.Connect(clip, aClip::EventTimeLineBegin);
  const aRect before = graph->viewport();
  struct Case {
    plat::Vec2 pos;
    const plat::Vec2* scale;
    aRect expected;
  };
  const plat::Vec2 half{0.5f, 0.5f};
  // The frame is 200 × 100 unscaled. 30 px off the left edge leaves 170 px and 40 px off the top
  // leaves 60 px, the fractional y 10.7 truncates to 10, and scale 0.5 halves the frame to 100 ×
  // 50.
  const Case cases[] = {{{-30.0f, 10.7f}, nullptr, aRect(0, 10, 170, 100)},
                        {{20.0f, -40.0f}, nullptr, aRect(20, 0, 200, 60)},
                        {{5.0f, 5.0f}, &half, aRect(5, 5, 100, 50)},
                        {{100.0f, 100.0f}, nullptr, aRect(100, 100, 200, 100)}};
  clip.Play();
  for (const Case& c : cases) {
    recorder.seen.clear();
    frame([&] { clip.Render(c.pos, c.scale); });
    ASSERT_EQ(recorder.seen.size(), 1u);
    EXPECT_EQ(recorder.seen[0].viewport, c.expected) << c.pos.x << " " << c.pos.y;
  }
  // Render restores the graph server's viewport after drawing.
  EXPECT_EQ(graph->viewport(), before);
}

TEST_F(ClipTest, ObjectsDrawMovedAndClipped) {
  // A red rectangle moving from (10, 10) to (110, 10) over 2 s, clipped to x < 60 of the screen; later
  // time lines draw on top.
  ASSERT_TRUE(load("[Empty]\nLifeTime = 2\nColor = FFFF0000\nWidth = 20\nHeight = 10\nStartPos = 10 10\n"
                   "EndPos = 110 10\nClipRect = 0 0 60 192\n"
                   "[Empty]\nTimeLineNum = 5\nLifeTime = 2\nColor = FF0000FF\nWidth = 4\nHeight = 4\n"
                   "StartPos = 12 12\n"));
  clip.Play();
  frame([&] { clip.Render({0.0f, 0.0f}); });
  EXPECT_EQ(pixel(20, 12), 0xFFFF0000u);
  EXPECT_EQ(pixel(13, 13), 0xFF0000FFu);
  EXPECT_EQ(pixel(31, 12), 0xFF000000u);
  // The rectangle moves 100 px in 2 s, so after 0.8 s it has moved 40 px and now covers x 50 to
  // 70.
  clip.Update(0.8f);  // x = 50: the right part lies past the clip rectangle
  frame([&] { clip.Render({0.0f, 0.0f}); });
  EXPECT_EQ(pixel(55, 12), 0xFFFF0000u);
  EXPECT_EQ(pixel(65, 12), 0xFF000000u);
  // The blend mode is back to 0 after rendering.
  EXPECT_EQ(graph->blendMode(), 0);
}

TEST_F(ClipTest, ImageShowsItsRectangleScaledToItsSize) {
  // The 4 × 2 picture is green in its left half and magenta in its right half.
  png("Images/two.png", picture(4, 2, [](uint32_t x, uint32_t) { return x < 2 ? 0xFF00FF00u : 0xFFFF00FFu; }));
  text("Images/_images.list", "two.png 8888 8888\n");
  ASSERT_TRUE(load("[Image]\nImage = two\nLifeTime = 1\nRectInImage = 2 0 2 2\nWidth = 8\nHeight = 8\n"
                   "StartPos = 10 20\n"));
  clip.Play();
  frame([&] { clip.Render({100.0f, 50.0f}); });
  // RectInImage 2 0 2 2 picks the magenta half and scales it to 8 × 8 at (10, 20) plus the render
  // offset (100, 50), so it covers x 110 to 118 and y 70 to 78; (119, 79) lies outside it.
  EXPECT_EQ(pixel(111, 71), 0xFFFF00FFu);
  EXPECT_EQ(pixel(117, 77), 0xFFFF00FFu);
  EXPECT_EQ(pixel(119, 79), 0xFF000000u);
}

}  // namespace
}  // namespace clip_test

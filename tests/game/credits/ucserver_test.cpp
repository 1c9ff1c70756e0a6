// The credits script: blocks, settings, labels, start order, styles, variables and the faults it logs.
#include <gtest/gtest.h>

#include "credits_fixture.h"

namespace credits_test {
namespace {

// "show": at (128, 96), fully visible at once for 1 s, then done with the next block allowed.
const char* const kShow =
    "[Trajectory]\nClass = Position\nName = show\nPosition = 128 96\nFadeUpTime = 0\nPeriodShow = 1\n"
    "FadeDnTime = 0\nPeriodAfterDn = 0\n";

class UCServerTest : public CreditsTest {
 protected:
  // Fonts, "show" and the [Main] lines.
  UCServer& main(const std::string& lines, const std::string& sections = std::string()) {
    return load("[Fonts]\n" + monoFont() + kShow + sections + "[Main]\n" + lines);
  }
  // Updates until the server reports the end; the number of updates, or −1 after limit.
  int runToEnd(float dt, int limit = 1000) {
    for (int i = 1; i <= limit; ++i)
      if (server->Update(dt)) return i;
    return -1;
  }
};

TEST_F(UCServerTest, ElementsOutsideABlockAreBlocksOfTheirOwnAndABlockLaysOutTopToBottom) {
  UCServer& s = main(
      "Trajectory = show\nFont = mono\nBlockVert = 1\nText = ab\nText = hello\nText = ab\nBlockEnd = 1\n"
      "Text = ab\nText = ab\nText = ab\n");
  ASSERT_EQ(s.GetBlockCount(), 4u);
  EXPECT_EQ(block(0).GetElementCount(), 3u);
  for (size_t i = 1; i < 4; ++i) EXPECT_EQ(block(i).GetElementCount(), 1u);
  EXPECT_FLOAT_EQ(block(0).GetWidth(), 50.0f);  // "Hello"
  EXPECT_FLOAT_EQ(block(0).GetHeight(), 60.0f);
  EXPECT_TRUE(block(0).IsRunning());
  EXPECT_FALSE(block(1).IsRunning());

  s.Update(0.1f);
  // Centred on (128, 96) as a whole, each element centred across.
  const float expected[3][2] = {{118, 66}, {103, 86}, {118, 106}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(element(0, i).GetX(), expected[i][0]) << i;
    EXPECT_FLOAT_EQ(element(0, i).GetY(), expected[i][1]) << i;
  }
}

TEST_F(UCServerTest, IntervalsAndAlignmentPlaceTheElements) {
  struct Case {
    const char* lines;  // settings before a block of three 40 × 20 bars
    float width, height;
    float x0, y0, x1, y1;  // the first two bars' positions
  };
  const Case cases[] = {
      {"BlockVert = 1\n", 40, 60, 108, 66, 108, 86},
      {"Interval = 1.5\nBlockVert = 1\n", 40, 80, 108, 56, 108, 86},
      {"IntervalAsPix = 1\nInterval = 4\nBlockVert = 1\n", 40, 68, 108, 62, 108, 86},
      {"AlignV = Bottom\nAlignH = Left\nBlockVert = 1\n", 40, 60, 128, 36, 128, 56},
      {"AlignV = Top\nAlignH = Right\nBlockVert = 1\n", 40, 60, 88, 96, 88, 116},
      {"Interval = 1.5\nBlockHor = 1\n", 160, 20, 48, 86, 108, 86},
      {"AlignH = Right\nAlignV = Bottom\nBlockHor = 1\n", 120, 20, 8, 76, 48, 76},
      {"AlignH = Left\nAlignV = Left\nBlockHor = 1\n", 120, 20, 128, 96, 168, 96},
  };
  addImage("bar", 40, 20);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    main(std::string("Trajectory = show\n") + c.lines + "Image = bar\nImage = bar\nImage = bar\nBlockEnd = 1\n");
    ASSERT_EQ(server->GetBlockCount(), 1u);
    server->Update(0.1f);
    EXPECT_FLOAT_EQ(block(0).GetWidth(), c.width);
    EXPECT_FLOAT_EQ(block(0).GetHeight(), c.height);
    EXPECT_FLOAT_EQ(element(0, 0).GetX(), c.x0);
    EXPECT_FLOAT_EQ(element(0, 0).GetY(), c.y0);
    EXPECT_FLOAT_EQ(element(0, 1).GetX(), c.x1);
    EXPECT_FLOAT_EQ(element(0, 1).GetY(), c.y1);
  }
}

TEST_F(UCServerTest, AlignmentWordsCompareExactly) {
  const std::pair<const char*, int32_t> words[] = {{"Left", 0}, {"Right", 1}, {"Top", 2},   {"Bottom", 3},
                                                   {"left", 4}, {"Centre", 4}, {"", 4}};
  for (const auto& [word, number] : words) EXPECT_EQ(UCServer::ParseAlign(word), number) << word;
}

TEST_F(UCServerTest, SettingsAreCopiedWhenTheBlockIsStored) {
  addImage("bar", 40, 20);
  main("Trajectory = show\nBlockVert = 1\nImage = bar\nImage = bar\nInterval = 2\nBlendMode = 1\nBlockEnd = 1\n"
       "Image = bar\nStartTime = 3\nAlignH = Right\n");
  ASSERT_EQ(server->GetBlockCount(), 2u);
  EXPECT_FLOAT_EQ(block(0).GetSettings().interval, 2.0f);
  EXPECT_EQ(block(0).GetSettings().blendMode, 1u);
  EXPECT_FLOAT_EQ(block(0).GetHeight(), 60.0f);
  EXPECT_FLOAT_EQ(block(1).GetSettings().interval, 2.0f);  // still in force
  // The last lines come after the last element was stored on its own.
  EXPECT_FLOAT_EQ(block(1).GetSettings().startTime, -1.0f);
  EXPECT_EQ(block(1).GetSettings().alignH, UC::AlignCenter);
}

TEST_F(UCServerTest, TrajectoryParameterLinesChangeTheBlocksStoredAfterThem) {
  main("Trajectory = show\nFont = mono\nText = ab\nshow.PeriodShow = 3\nText = ab\n");
  ASSERT_EQ(server->GetBlockCount(), 2u);
  // Block 0 shows 1 s, then block 1 shows 3 s: 0.5 s steps.
  // Block 0 takes updates 1 to 5 (fade-in, two of show, fade-out, pause); block 1 starts within update 5
  // and takes 5 to 13; update 14 finds both finished.
  EXPECT_EQ(runToEnd(0.5f), 14);
}

TEST_F(UCServerTest, AStyleRunsItsLinesInKeyOrder) {
  main("Trajectory = show\nFont = mono\nStyle = green\nStyle = none\n",
       "[Style]\nName = green\nText = ab\nColor = FF00FF00\n");
  ASSERT_EQ(server->GetBlockCount(), 1u);
  EXPECT_EQ(element(0, 0).GetBaseColor(), 0xFF00FF00u);
  EXPECT_TRUE(log->hasLine("UC: style 'none' not found!"));
}

TEST_F(UCServerTest, AStyleThatAppliesItselfIsLoggedAndStops) {
  main("Trajectory = show\nFont = mono\nStyle = loop\n", "[Style]\nName = loop\nStyle = loop\nText = ab\n");
  EXPECT_TRUE(log->hasLine("UC: style 'loop' applies itself!"));
  EXPECT_EQ(server->GetBlockCount(), 1u);
}

TEST_F(UCServerTest, AValueNamingAVariableTakesItsValue) {
  main("Trajectory = show\nFont = mono\nText = TITLE\nText = TITLES\n", "[Variables]\nTITLE = hello\n");
  ASSERT_EQ(server->GetBlockCount(), 2u);
  EXPECT_EQ(static_cast<const UC::ElementText&>(element(0, 0)).GetText(), L"Hello");
  EXPECT_EQ(static_cast<const UC::ElementText&>(element(1, 0)).GetText(), L"");  // the whole value compares
}

TEST_F(UCServerTest, StartTimeDelaysABlockAndAFollowerAtZeroMovesWhenTheDelayEnds) {
  main("Trajectory = show\nFont = mono\nStartTime = 2\nText = ab\nStartTime = 0\nText = ab\nStartTime = -1\n"
       "Text = ab\n");
  ASSERT_EQ(server->GetBlockCount(), 3u);
  EXPECT_TRUE(block(0).IsRunning());
  EXPECT_FALSE(block(1).IsRunning());
  EXPECT_EQ(server->Update(1.0f), false);
  EXPECT_FLOAT_EQ(block(0).GetDelay(), 1.0f);
  EXPECT_FALSE(block(1).IsRunning());
  server->Update(1.0f);  // the delay is over: block 1 starts and is placed within the same update
  EXPECT_FLOAT_EQ(block(0).GetDelay(), 0.0f);
  EXPECT_TRUE(block(1).IsRunning());
  EXPECT_FLOAT_EQ(element(1, 0).GetX(), 118.0f);
  EXPECT_FLOAT_EQ(element(0, 0).GetX(), 0.0f);  // not placed yet
  EXPECT_FALSE(block(2).IsRunning());           // a StartTime of −1 waits for its predecessor's trajectory
  server->Update(0.5f);
  EXPECT_FLOAT_EQ(element(0, 0).GetX(), 118.0f);
}

TEST_F(UCServerTest, TheEndOfADelayStartsTheNextBlockWhenItsStartTimeIsSet) {
  main("Trajectory = show\nFont = mono\nStartTime = 2\nText = ab\nStartTime = 1.5\nText = ab\n");
  EXPECT_FALSE(block(1).IsRunning());
  server->Update(1.0f);
  EXPECT_FALSE(block(1).IsRunning());
  server->Update(1.0f);  // block 1 starts and counts its delay within the same update
  EXPECT_TRUE(block(1).IsRunning());
  EXPECT_FLOAT_EQ(block(1).GetDelay(), 0.5f);
}

TEST_F(UCServerTest, ALabelledBlockStartsTheBlockAfterStartFromLabel) {
  main("Trajectory = show\nFont = mono\nLabel = A\nText = ab\nText = ab\nStartFromLabel = A\nText = ab\n"
       "StartFromLabel = B\n");
  ASSERT_EQ(server->GetBlockCount(), 3u);
  EXPECT_EQ(block(0).GetSettings().link, 2);
  EXPECT_TRUE(block(0).IsRunning());
  EXPECT_FALSE(block(1).IsRunning());
  EXPECT_TRUE(block(2).IsRunning());
  EXPECT_TRUE(log->hasLine("UC: label 'B' not found!"));
}

TEST_F(UCServerTest, UpdateReportsTheEndOnceEveryBlockHasFinishedOrNeverStarted) {
  main("Trajectory = show\nFont = mono\nText = ab\nTrajectory = short\nText = ab\nText = ab\n",
       "[Trajectory]\nClass = Curve\nName = short\nVector = 0 0 0 10\nSpeed = 10\n");
  // Block 0 ends in update 5; block 1's path ends in update 6, before its gap (its own height, 20), so
  // block 2 never starts.
  EXPECT_EQ(runToEnd(0.5f), 7);
  EXPECT_TRUE(block(1).IsDone());
  EXPECT_FALSE(block(2).IsRunning());
  EXPECT_FALSE(block(2).IsDone());

  server->Restart();
  EXPECT_TRUE(block(0).IsRunning());
  EXPECT_FALSE(block(1).IsDone());
  EXPECT_EQ(runToEnd(0.5f), 7);
}

TEST_F(UCServerTest, AScriptWithoutBlocksHasEndedAtOnce) {
  load("[Main]\n");
  EXPECT_EQ(server->GetBlockCount(), 0u);
  EXPECT_TRUE(server->Update(0.1f));
  server->Render();
}

TEST_F(UCServerTest, ABlockWithoutTrajectoryEndsAsSoonAsItRunsAndLetsTheNextStart) {
  main("Font = mono\nText = ab\nTrajectory = nope\nText = ab\nTrajectory = show\nText = ab\n");
  EXPECT_TRUE(log->hasLine("UC: block 0 has no trajectory!"));
  EXPECT_TRUE(log->hasLine("UC: trajectory 'nope' not found!"));
  EXPECT_TRUE(log->hasLine("UC: block 1 has no trajectory!"));
  ASSERT_EQ(server->GetBlockCount(), 3u);
  EXPECT_EQ(block(0).GetTrajectory(), nullptr);
  server->Update(0.1f);
  EXPECT_TRUE(block(0).IsDone());
  EXPECT_TRUE(block(1).IsDone());  // started by block 0 within the same update
  EXPECT_TRUE(block(2).IsRunning());
}

TEST_F(UCServerTest, ATrajectoryParameterWithoutTrajectoryIsLoggedAndIgnored) {
  main("show.PeriodShow = 5\nTrajectory = show\nFont = mono\nText = ab\n");
  EXPECT_TRUE(log->hasLine("UC: no trajectory for the line 'show.PeriodShow'!"));
  EXPECT_EQ(runToEnd(0.5f), 6);  // the prototype's 1 s show
}

TEST_F(UCServerTest, StartFromLabelBeforeTheLabelsBlockIsStoredIsLogged) {
  main("Trajectory = show\nFont = mono\nLabel = A\nStartFromLabel = A\nText = ab\nText = ab\n");
  EXPECT_TRUE(log->hasLine("UC: label 'A' has no block!"));
  EXPECT_EQ(block(0).GetSettings().link, -1);
  EXPECT_FALSE(block(1).IsRunning());
}

TEST_F(UCServerTest, RenderDrawsRunningBlocksInTheirBlendModeAndRestoresTheServers) {
  addImage("red", 20, 10, 0xFFFF0000);
  main("Trajectory = show\nBlendMode = 1\nImage = red\nStartTime = 5\nAlignH = Left\nImage = red\n");
  graph->setBlendMode(0);
  server->Update(0.1f);
  frame([&] {
    graph->setBlendMode(0x100);
    server->Render();
    EXPECT_EQ(graph->blendMode(), 0x100);
  });
  // Block 0 at (118, 91) – (137, 100); block 1 waits its delay and draws nothing.
  EXPECT_EQ(coverage({0, 0, 256, 192}), (plat::Rect{118, 91, 20, 10}));
  EXPECT_EQ(pixel(120, 95), 0xFFFF0000u);
}

}  // namespace
}  // namespace credits_test

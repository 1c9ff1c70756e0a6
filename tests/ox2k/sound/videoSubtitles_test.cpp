/*
 * Checks aVideoSubtitles, which parses SRT-style lines into cues that hold a start and end time in
 * seconds and lines of wide text, and then follows a playback time to pick a cue. Parse, Load and
 * Clear fill or empty the cue list. SetTime and Advance move the time and the cue index, and
 * GetCurrentCue gives a cue only while the time lies inside it. A line starting with '#' is a key
 * that is looked up through an aLocaleServer when one exists.
 */
#include "ox2k/sound/a_videoSubtitles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ox2k/core/a_localeServer.h"
#include "support/test_support.h"

using testing_support::LogCapture;

namespace {

// Two cues: the cue numbers "1" and "2" are dropped, and the second cue's only text line is a
// text-table key.
const std::vector<std::string> kExample = {
    "1", "00:00:01,000 --> 00:00:02,500", "Hello", "", "2", "00:00:03,000 --> 00:00:04,000", "#INTRO_TEXT",
};

TEST(VideoSubtitles, CuesTakeTheirTimesAndTextsAndDropTheCueNumbers) {
  aLocaleServer texts;
  // The table text is UTF-8, and the cue is expected to hold it as the wide character U+00E9.
  const std::string table = "INTRO_TEXT \"Caf\xC3\xA9 at dawn\"\n";
  texts.loadText(table.data(), table.size(), "test", "");
  aVideoSubtitles subs;
  subs.Parse(kExample);
  ASSERT_EQ(subs.GetCues().size(), 2u);
  EXPECT_FLOAT_EQ(subs.GetCues()[0].start, 1.0f);
  EXPECT_FLOAT_EQ(subs.GetCues()[0].end, 2.5f);
  EXPECT_EQ(subs.GetCues()[0].lines, std::vector<std::wstring>{L"Hello"});
  EXPECT_FLOAT_EQ(subs.GetCues()[1].start, 3.0f);
  EXPECT_FLOAT_EQ(subs.GetCues()[1].end, 4.0f);
  EXPECT_EQ(subs.GetCues()[1].lines, std::vector<std::wstring>{L"Caf\u00E9 at dawn"});
}

TEST(VideoSubtitles, KeysNeedTheTextTables) {
  aVideoSubtitles subs;
  {
    // Without text tables the line is text.
    subs.Parse(kExample);
    EXPECT_EQ(subs.GetCues()[1].lines, std::vector<std::wstring>{L"#INTRO_TEXT"});
  }
  aLocaleServer texts;
  // Once an aLocaleServer exists, the same line is looked up as a key; the empty table has no such
  // key, so the cue line is empty and a log line reports it.
  LogCapture log;
  subs.Parse(kExample);
  EXPECT_EQ(subs.GetCues()[1].lines, std::vector<std::wstring>{L""});
  EXPECT_TRUE(log.hasLine("aLocaleServer. String [INTRO_TEXT] not found"));
}

TEST(VideoSubtitles, LinesThatAreNotWholeTimingLinesAreText) {
  aVideoSubtitles subs;
  // The text before the first timing line is dropped, and the whitespace-only line leaves no line
  // in the cue. A timing line without milliseconds or with "->" stays text. The invalid byte 0xFF
  // becomes U+FFFD.
  subs.Parse({"before any cue", "00:00:01,000 --> 00:00:02,000", "first", " \t ", "00:00:01 --> 00:00:02",
              "00:00:05,000 -> 00:00:06,000", "caf\xC3\xA9", "\xFF broken"});
  ASSERT_EQ(subs.GetCues().size(), 1u);
  EXPECT_EQ(subs.GetCues()[0].lines, (std::vector<std::wstring>{L"first", L"00:00:01 --> 00:00:02",
                                                                L"00:00:05,000 -> 00:00:06,000", L"caf\u00E9",
                                                                L"\uFFFD broken"}));
}

TEST(VideoSubtitles, AHugeTimingLineGivesFiniteTimes) {
  aVideoSubtitles subs;
  // With every field at 2147483647, the hours alone give about 2147483647 × 3600 ≈ 7.7e12 seconds,
  // so the start must come out as a large finite value.
  subs.Parse({"2147483647:2147483647:2147483647,2147483647 --> 0:0:0,0", "x"});
  ASSERT_EQ(subs.GetCues().size(), 1u);
  EXPECT_GT(subs.GetCues()[0].start, 7.0e12f);
}

TEST(VideoSubtitles, SetTimePointsAtTheCueThatHoldsOrFollowsTheTime) {
  aVideoSubtitles subs;
  subs.Parse(kExample);
  // The index is the first cue that has not ended: 2.5 is still cue 0 because its end counts, 2.7
  // already points at cue 1 although that cue starts at 3.0, and 4.1 gives 2, one past the last
  // cue.
  const std::pair<float, size_t> cases[] = {{0.0f, 0}, {1.0f, 0}, {2.5f, 0}, {2.7f, 1}, {3.5f, 1}, {4.0f, 1}, {4.1f, 2}};
  for (const auto& [time, index] : cases) {
    subs.SetTime(time);
    EXPECT_EQ(subs.GetIndex(), index) << time;
  }
  subs.SetTime(2.7f);
  // The index is 1, but the time lies before that cue's start of 3.0, so no cue is shown.
  EXPECT_EQ(subs.GetCurrentCue(), nullptr);  // between the cues
  subs.SetTime(3.2f);
  ASSERT_NE(subs.GetCurrentCue(), nullptr);
  EXPECT_EQ(subs.GetCurrentCue()->start, 3.0f);
}

TEST(VideoSubtitles, AdvanceMovesTheIndexBothWays) {
  aVideoSubtitles subs;
  subs.Parse(kExample);
  subs.Advance(1.5f);
  EXPECT_EQ(subs.GetIndex(), 0u);
  EXPECT_NE(subs.GetCurrentCue(), nullptr);
  subs.Advance(1.0f);  // 2.5: the first cue has ended
  EXPECT_EQ(subs.GetIndex(), 1u);
  subs.Advance(2.0f);  // 4.5: past the last
  EXPECT_EQ(subs.GetIndex(), 2u);
  subs.Advance(0.0f);
  EXPECT_FLOAT_EQ(subs.GetTime(), 4.5f);
  subs.Advance(-1.0f);  // 3.5: back onto the second cue
  EXPECT_EQ(subs.GetIndex(), 1u);
  subs.Advance(-2.0f);  // 1.5: the first
  EXPECT_EQ(subs.GetIndex(), 0u);
  // Going back below time zero leaves the index at the first cue.
  subs.Advance(-5.0f);
  EXPECT_EQ(subs.GetIndex(), 0u);
}

TEST(VideoSubtitles, LoadReadsAFileAndClearForgetsIt) {
  testing_support::TempDir dir;
  // The lines end in CRLF. 00:01:02,003 gives 60 + 2 + 0.003 = 62.003 seconds, and 01:00:00,500
  // gives 3600.5.
  testing_support::writeFile(dir.file("a.srt"), "1\r\n00:01:02,003 --> 01:00:00,500\r\nLine\r\n");
  aVideoSubtitles subs;
  subs.Load(dir.file("a.srt"));
  ASSERT_EQ(subs.GetCues().size(), 1u);
  EXPECT_FLOAT_EQ(subs.GetCues()[0].start, 62.003f);
  EXPECT_FLOAT_EQ(subs.GetCues()[0].end, 3600.5f);
  subs.SetTime(70.0f);
  // Clear empties the cues and also resets the time and the index to zero.
  subs.Clear();
  EXPECT_TRUE(subs.GetCues().empty());
  EXPECT_EQ(subs.GetTime(), 0.0f);
  EXPECT_EQ(subs.GetIndex(), 0u);
}

}  // namespace

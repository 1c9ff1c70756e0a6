/*
 * Checks the seek index that maps video frames to (key frame, position) entries kept in a .seek
 * file. Loading a missing file puts the index into building mode, Add and Finish collect entries,
 * Save writes them and Load reads them back. Load refuses damaged files, logs them and starts
 * building again. The helper seekBytes gives the exact bytes a .seek file should hold: a
 * little-endian 32-bit count, then eight bytes per entry. The tests cover frame order, gaps, empty
 * indexes, damaged files and how the file path is named.
 */
#include "ox2k/sound/a_videoSeekIndex.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/pixel_formats.h"
#include "support/test_support.h"

using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

// A .seek file: the count, then (key frame, position) pairs.
std::string seekBytes(int32_t count, const std::vector<std::pair<int32_t, uint32_t>>& entries) {
  // Four bytes for the count and eight for each entry, so three entries give 4 + 24 = 28 bytes.
  std::string bytes(4 + 8 * entries.size(), '\0');
  auto* p = reinterpret_cast<uint8_t*>(bytes.data());
  // The count is written as given, not taken from entries.size(), so tests can build files whose
  // count disagrees with their entries, for example a negative or far too large count.
  plat::storeLE32(p, uint32_t(count));
  for (size_t i = 0; i < entries.size(); ++i) {
    plat::storeLE32(p + 4 + 8 * i, uint32_t(entries[i].first));
    plat::storeLE32(p + 8 + 8 * i, entries[i].second);
  }
  return bytes;
}

TEST(VideoSeekIndex, ThreeEntriesSaveAsTwentyEightBytesAndLoadBack) {
  TempDir dir;
  aVideoSeekIndex index;
  index.Load(dir.file("clip.seek"));  // missing: building
  EXPECT_TRUE(index.IsBuilding());
  // Frames are added out of order; the file lists them by frame number, so frame 2 with position
  // 900 comes last.
  index.Add(0, 0, 100);
  index.Add(2, 0, 900);
  index.Add(1, 0, 100);
  index.Finish();
  ASSERT_TRUE(index.Save());
  EXPECT_EQ(testing_support::readFile(dir.file("clip.seek")), seekBytes(3, {{0, 100}, {0, 100}, {0, 900}}));

  aVideoSeekIndex loaded;
  EXPECT_TRUE(loaded.Load(dir.file("clip.seek")));
  EXPECT_FALSE(loaded.IsBuilding());
  EXPECT_EQ(loaded.GetCount(), 3);
  // Find takes a frame number: 3 is one past the last frame and -1 is below the first, and both
  // give null.
  ASSERT_NE(loaded.Find(2), nullptr);
  EXPECT_EQ(loaded.Find(2)->keyFrame, 0);
  EXPECT_EQ(loaded.Find(2)->position, 900u);
  EXPECT_EQ(loaded.Find(3), nullptr);
  EXPECT_EQ(loaded.Find(-1), nullptr);
}

TEST(VideoSeekIndex, AnIndexWithoutEntriesIsReadyAndWritesNothing) {
  TempDir dir;
  testing_support::writeFile(dir.file("empty.seek"), seekBytes(0, {}));
  aVideoSeekIndex index;
  EXPECT_TRUE(index.Load(dir.file("empty.seek")));
  EXPECT_FALSE(index.IsBuilding());
  EXPECT_EQ(index.GetCount(), 0);
  EXPECT_EQ(index.Find(0), nullptr);

  aVideoSeekIndex fresh;
  fresh.Load(dir.file("none.seek"));
  // This index got no entries and no Finish, so Save reports failure and the file holds no bytes.
  EXPECT_FALSE(fresh.Save());
  EXPECT_EQ(testing_support::readFile(dir.file("none.seek")), "");
}

// A damaged video can leave frames out; the file numbers entries by their places, so it ends before
// the first gap.
TEST(VideoSeekIndex, OnlyTheFramesBeforeAGapAreSaved) {
  TempDir dir;
  aVideoSeekIndex index;
  index.Load(dir.file("gap.seek"));
  // Frames -2, 0, 1, 3 and 4 get positions 10 × (f + 2), that is 0, 20, 30, 50 and 60. Only frames
  // 0 and 1 (positions 20 and 30) reach the file: -2 is not kept, and frame 2 is missing, which
  // cuts off 3 and 4.
  for (const int32_t f : {-2, 0, 1, 3, 4}) index.Add(f, 0, uint32_t(10 * (f + 2)));
  index.Finish();
  ASSERT_TRUE(index.Save());
  EXPECT_EQ(testing_support::readFile(dir.file("gap.seek")), seekBytes(2, {{0, 20}, {0, 30}}));

  aVideoSeekIndex noFirst;
  noFirst.Load(dir.file("none.seek"));
  // Without frame 0 the gap comes first, so there is nothing to write: Save fails and no file is
  // created.
  noFirst.Add(1, 1, 100);
  noFirst.Finish();
  EXPECT_FALSE(noFirst.Save());
  EXPECT_FALSE(std::filesystem::exists(dir.file("none.seek")));
}

TEST(VideoSeekIndex, DamagedFilesAreRefusedAndBuiltAgain) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const std::string three = seekBytes(3, {{0, 1}, {0, 2}, {2, 3}});
  // Each case must make Load fail: a two-byte count, no bytes, a file one byte short of its third
  // entry, a count of 0x7FFFFFFF with one entry, and a count of -1.
  const Case cases[] = {
      {"count only half there", std::string("\x03\x00", 2)},
      {"empty file", std::string()},
      {"count above the entries", three.substr(0, three.size() - 1)},
      {"count far above the file", seekBytes(0x7FFFFFFF, {{0, 1}})},
      {"negative count", seekBytes(-1, {{0, 1}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    LogCapture log;
    testing_support::writeFile(dir.file("v.seek"), c.bytes);
    aVideoSeekIndex index;
    EXPECT_FALSE(index.Load(dir.file("v.seek")));
    EXPECT_TRUE(index.IsBuilding());
    EXPECT_EQ(index.GetCount(), 0);
    // Each refused file logs exactly one line, which names the path and the file's size in bytes.
    EXPECT_EQ(1u, log.countLines("aVideoSeekIndex: damaged index \"" + dir.file("v.seek") + "\" (" +
                                                         std::to_string(c.bytes.size()) + " bytes), building it again"));
  }
}

TEST(VideoSeekIndex, BytesAfterTheEntriesAreIgnored) {
  TempDir dir;
  // Four extra bytes follow a one-entry file; Load reads only as many entries as the count gives.
  testing_support::writeFile(dir.file("v.seek"), seekBytes(1, {{0, 7}}) + "tail");
  aVideoSeekIndex index;
  EXPECT_TRUE(index.Load(dir.file("v.seek")));
  EXPECT_EQ(index.GetCount(), 1);
  EXPECT_EQ(index.Find(0)->position, 7u);
}

TEST(VideoSeekIndex, TheIndexFileIsNamedAfterTheVideo) {
  const std::pair<const char*, const char*> cases[] = {
      {"video:intro.ogv", "video:intro.seek"},
      {"video:Clips/a.b.ogv", "video:Clips/a.b.seek"},
      {"video:noext", "video:noext.seek"},
      {"video:dir.x/noext", "video:dir.x/noext.seek"},
      {"C:\\v.1\\clip", "C:\\v.1\\clip.seek"},
  };
  // Only the extension of the last path part is replaced: a dot in a folder name (dir.x, v.1) is
  // left alone, "a.b.ogv" keeps "a.b", a name without an extension gets ".seek" appended, and
  // backslash separators count as folders too.
  for (const auto& [video, seek] : cases) EXPECT_EQ(aVideoSeekIndex::PathFor(video), seek) << video;
}

}  // namespace

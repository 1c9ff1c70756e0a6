#include "ox2k/sound/a_theoraVideo.h"

#include <gtest/gtest.h>

#include <ogg/ogg.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ox2k/core/a_localeServer.h"
#include "platform/pixel_formats.h"
#include "video_fixture.h"

namespace {

using Tables = aTheoraVideo::ColorTables;

class TheoraVideo : public video_test::VideoTest {
 protected:
  // The frame whose grey the texture shows at (x, y) (see greyOfFrame), -1 for none close enough.
  int shownFrame(const aTheoraVideo& player, int x = 0, int y = 0) const {
    const uint32_t blue = player.GetTexture().getPixel(x, y) & 0xFF;
    const Tables& t = aTheoraVideo::GetColorTables();
    for (int f = 0; f < 27; ++f)
      if (std::abs(int(t.clamp(t.y[16 + 8 * f])) - int(blue)) <= 4) return f;
    return -1;
  }
  // Plays until the index has been built (one frame per update on the stopped clock).
  static void buildIndex(aTheoraVideo& player) {
    for (int i = 0; i < 10000 && player.IsBuildingIndex(); ++i) player.Update(0.0f);
    ASSERT_FALSE(player.IsBuildingIndex());
  }
  // A .seek file of count entries, entry(f) giving frame f's key frame and position.
  static std::string seekBytes(int32_t count, const std::function<std::pair<int32_t, uint32_t>(int32_t)>& entry) {
    std::string bytes(4 + 8 * size_t(count), '\0');
    auto* p = reinterpret_cast<uint8_t*>(bytes.data());
    plat::storeLE32(p, uint32_t(count));
    for (int32_t f = 0; f < count; ++f) {
      plat::storeLE32(p + 4 + 8 * f, uint32_t(entry(f).first));
      plat::storeLE32(p + 8 + 8 * f, entry(f).second);
    }
    return bytes;
  }
};

// Calls change on every Ogg page of bytes (numbered from 0 in file order); a page it returns true for
// gets its checksum set again.
void changePages(std::vector<uint8_t>& bytes, const std::function<bool(int, ogg_page&)>& change) {
  size_t at = 0;
  for (int n = 0; at + 27 <= bytes.size() && std::memcmp(&bytes[at], "OggS", 4) == 0; ++n) {
    const size_t segments = bytes[at + 26];
    if (at + 27 + segments > bytes.size()) return;
    long body = 0;
    for (size_t i = 0; i < segments; ++i) body += bytes[at + 27 + i];
    if (at + 27 + segments + size_t(body) > bytes.size()) return;
    ogg_page page{&bytes[at], long(27 + segments), &bytes[at + 27 + segments], body};
    if (change(n, page)) ogg_page_checksum_set(&page);
    at += 27 + segments + size_t(body);
  }
}

// The byte position where page n starts (the size of the file when there are fewer pages).
size_t pageStart(std::vector<uint8_t>& bytes, int n) {
  size_t start = bytes.size();
  changePages(bytes, [&](int page, ogg_page& p) {
    if (page == n) start = size_t(p.header - bytes.data());
    return false;
  });
  return start;
}

TEST(TheoraColorTables, HoldTheStudioRangeValues) {
  const Tables& t = aTheoraVideo::GetColorTables();
  struct Row {
    const int32_t* table;
    int i;
    int32_t value;
  };
  const Row rows[] = {
      {t.y, 0, -19},          {t.y, 16, 0},            {t.y, 235, 254},       {t.y, 255, 278},
      {t.redFromV, 0, -204},  {t.redFromV, 128, 0},    {t.redFromV, 255, 203}, {t.greenFromV, 0, -104},
      {t.greenFromV, 128, 0}, {t.greenFromV, 255, 103}, {t.greenFromU, 0, -50}, {t.greenFromU, 128, 0},
      {t.greenFromU, 255, 50}, {t.blueFromU, 0, -258},  {t.blueFromU, 128, 0},  {t.blueFromU, 255, 256},
  };
  for (const Row& r : rows) EXPECT_EQ(r.table[r.i], r.value) << r.i;
  EXPECT_EQ(t.clamp(-384), 0);
  EXPECT_EQ(t.clamp(-1), 0);
  EXPECT_EQ(t.clamp(0), 0);
  EXPECT_EQ(t.clamp(137), 137);
  EXPECT_EQ(t.clamp(255), 255);
  EXPECT_EQ(t.clamp(639), 255);
}

TEST_F(TheoraVideo, PlayOpensTheVideoAndSizesTheTexture) {
  aTheoraVideo player;
  EXPECT_FALSE(player.IsOpened());
  EXPECT_EQ(player.GetTexture().getWidth(), 1);
  ASSERT_TRUE(player.Play(video("a.ogv"), false, false, "", "", "", nullptr, false, false));
  EXPECT_TRUE(player.IsOpened());
  EXPECT_EQ(player.GetFrameWidth(), 32);
  EXPECT_EQ(player.GetFrameHeight(), 16);
  EXPECT_EQ(player.GetTexture().getWidth(), 32);
  EXPECT_DOUBLE_EQ(player.GetFrameDuration(), 0.04);
  EXPECT_GT(player.GetHeaderSize(), 42u);
  EXPECT_EQ(player.GetTexture().getPixel(5, 5) >> 24, 0xFFu);  // opaque without mask
}

TEST_F(TheoraVideo, FramesFollowTheElapsedTimeWithoutSound) {
  aTheoraVideo player;
  ASSERT_TRUE(player.Play(video("a.ogv"), false, false, "", "", "", nullptr, false, false));
  player.Update(0.01f);  // the first update shows the first frame
  EXPECT_EQ(player.GetCurrentFrame(), 0);
  EXPECT_EQ(shownFrame(player), 0);
  player.Update(0.02f);
  EXPECT_EQ(player.GetCurrentFrame(), 0);
  player.Update(0.02f);
  EXPECT_EQ(player.GetCurrentFrame(), 1);
  EXPECT_EQ(shownFrame(player), 1);
  player.Update(0.5f);  // a slow frame is not made up
  EXPECT_EQ(player.GetCurrentFrame(), 2);
  EXPECT_EQ(shownFrame(player), 2);
  for (int i = 0; i < 9; ++i) player.Update(0.041f);
  EXPECT_EQ(player.GetCurrentFrame(), 11);
  EXPECT_TRUE(player.IsOpened());
  player.Update(0.041f);  // the end without loop closes the video
  EXPECT_FALSE(player.IsOpened());
  EXPECT_FALSE(player.IsPlaying());
}

TEST_F(TheoraVideo, AMissingIndexIsBuiltSavedAndThenTheVideoStartsOver) {
  aTheoraVideo player;
  const std::string path = video("a.ogv");
  ASSERT_TRUE(player.Play(path, false, false, track("a.wav", 2000), "", "", nullptr, true, false));
  EXPECT_TRUE(player.IsBuildingIndex());
  EXPECT_FALSE(player.GetAudioTracks().at(0).IsPlaying());  // no sound while building
  buildIndex(player);
  const std::string seek = testing_support::readFile(dir.file("a.seek"));
  ASSERT_EQ(seek.size(), 4u + 8u * 12u);
  EXPECT_EQ(plat::loadLE32(reinterpret_cast<const uint8_t*>(seek.data())), 12u);
  const aVideoSeekIndex& index = *player.GetSeekIndex();
  for (int32_t f = 0; f < 12; ++f) {
    ASSERT_NE(index.Find(f), nullptr);
    const int32_t key = index.Find(f)->keyFrame;
    EXPECT_TRUE(key <= f && key > f - 4) << f;  // a key frame at least every 4 frames
    EXPECT_EQ(index.Find(key)->keyFrame, key) << f;
    EXPECT_GE(index.Find(f)->position, player.GetHeaderSize());
  }
  // Positions are where pages start, in file order; frame 0's is the first page after the headers.
  for (int32_t f = 1; f < 12; ++f) EXPECT_LE(index.Find(f - 1)->position, index.Find(f)->position);
  const std::string bytes = testing_support::readFile(path);
  EXPECT_EQ(bytes.substr(index.Find(0)->position, 4), "OggS");
  EXPECT_EQ(bytes.substr(index.Find(11)->position, 4), "OggS");
  // Back at frame 0, shown, with the sound playing.
  EXPECT_EQ(player.GetCurrentFrame(), 0);
  EXPECT_EQ(shownFrame(player), 0);
  EXPECT_TRUE(player.GetAudioTracks().at(0).IsPlaying());
  EXPECT_FALSE(player.GetAudioTracks().at(0).IsPaused());

  // The saved index is used the next time: nothing is built.
  aTheoraVideo second;
  ASSERT_TRUE(second.Play(path, false, false, "", "", "", nullptr, true, false));
  EXPECT_FALSE(second.IsBuildingIndex());
  EXPECT_EQ(second.GetSeekIndex()->GetCount(), 12);
}

TEST_F(TheoraVideo, TheIndexFindsEveryFrame) {
  // Seeking through the index to each frame from a later one shows exactly that frame.
  aTheoraVideo player;
  tools::TheoraSpec spec = smallSpec(20);
  spec.keyFramePages = false;  // key frames may share pages with other frames
  ASSERT_TRUE(player.Play(video("a.ogv", spec), true, false, "", "", "", nullptr, true, false));
  buildIndex(player);
  for (int target = 0; target < 20; target += 3) {
    // Play to the end (looping back to 0), then on to the frame.
    while (player.GetCurrentFrame() != 19) player.Update(0.041f);
    player.Update(0.041f);
    ASSERT_EQ(player.GetCurrentFrame(), 0);
    for (int f = 0; f < target; ++f) player.Update(0.041f);
    EXPECT_EQ(player.GetCurrentFrame(), target);
    EXPECT_EQ(shownFrame(player), target);
  }
}

TEST_F(TheoraVideo, WithAnIndexThePictureSkipsToFollowTheSound) {
  for (const bool keyFramePages : {true, false}) {
    SCOPED_TRACE(keyFramePages);
    tools::TheoraSpec spec = smallSpec(50);
    spec.keyFramePages = keyFramePages;  // without, key frames share pages with other frames
    aTheoraVideo player;
    ASSERT_TRUE(player.Play(video(keyFramePages ? "k.ogv" : "s.ogv", spec), false, false, track("a.wav", 3000), "", "",
                            nullptr, true, false));
    buildIndex(player);
    EXPECT_EQ(player.GetCurrentFrame(), 0);
    const uint32_t before = player.GetAudioTracks()[0].GetPosition();
    advanceSound(410);
    player.Update(0.0f);
    // The seek back to frame 0 started the sound from its beginning: at 0.41 s it is 9.25 frame
    // durations after the end of frame 0.
    EXPECT_EQ(before, 0u);
    EXPECT_EQ(player.GetCurrentFrame(), 9);
    EXPECT_EQ(shownFrame(player), 9);
    EXPECT_EQ(player.GetAudioTracks()[0].GetPosition(), before + 410);  // the sound was not moved
    player.Update(0.0f);
    EXPECT_EQ(player.GetCurrentFrame(), 9);  // within a frame: no skip
    for (const auto& [ms, frame] : {std::pair{1000, 34}, std::pair{80, 36}, std::pair{400, 46}}) {
      advanceSound(uint32_t(ms));
      player.Update(0.0f);
      EXPECT_EQ(player.GetCurrentFrame(), frame);
      EXPECT_EQ(shownFrame(player), frame % 27);
    }
  }
}

TEST_F(TheoraVideo, WithoutAnIndexThePictureStaysBehindTheSound) {
  aTheoraVideo player;
  ASSERT_TRUE(player.Play(video("a.ogv", smallSpec(50)), false, false, track("a.wav", 3000), "", "", nullptr, false,
                          false));
  player.Update(0.01f);
  EXPECT_TRUE(player.GetAudioTracks()[0].IsPlaying());
  advanceSound(400);
  player.Update(0.0f);
  EXPECT_EQ(player.GetCurrentFrame(), 0);
}

TEST_F(TheoraVideo, ALoopedVideoRestartsThroughTheIndexOrByRewinding) {
  for (const bool withIndex : {true, false}) {
    SCOPED_TRACE(withIndex);
    aTheoraVideo player;
    ASSERT_TRUE(player.Play(video(withIndex ? "i.ogv" : "r.ogv"), true, false, "", "", "", nullptr, withIndex, false));
    if (withIndex) buildIndex(player);
    while (player.GetCurrentFrame() != 11) player.Update(0.041f);
    player.Update(0.041f);
    EXPECT_TRUE(player.IsOpened());
    // Through the index frame 0 is shown at once; a rewind reads the headers again and shows it next.
    EXPECT_EQ(player.GetCurrentFrame(), withIndex ? 0 : -1);
    player.Update(0.041f);
    EXPECT_EQ(player.GetCurrentFrame(), withIndex ? 1 : 0);
    EXPECT_EQ(shownFrame(player), withIndex ? 1 : 0);
  }
}

TEST_F(TheoraVideo, AnIndexTooShortForTheVideoCannotSkipPastItsEnd) {
  aTheoraVideo player;
  const std::string path = video("a.ogv");
  // Three entries: 28 bytes. Frame 3 and later cannot be sought; frame 0 can.
  std::string seek(28, '\0');
  plat::storeLE32(reinterpret_cast<uint8_t*>(seek.data()), 3);
  testing_support::writeFile(dir.file("a.seek"), seek);
  ASSERT_TRUE(player.Play(path, true, false, track("a.wav", 3000), "", "", nullptr, true, false));
  EXPECT_FALSE(player.IsBuildingIndex());
  player.Update(0.01f);
  advanceSound(400);
  player.Update(0.0f);
  EXPECT_EQ(player.GetCurrentFrame(), 0);  // frame 10 is not in the index
}

TEST_F(TheoraVideo, AnEmptyIndexIsNotBuiltAgainAndCannotSeek) {
  aTheoraVideo player;
  const std::string path = video("a.ogv");
  testing_support::writeFile(dir.file("a.seek"), std::string(4, '\0'));
  ASSERT_TRUE(player.Play(path, true, false, "", "", "", nullptr, true, false));
  EXPECT_FALSE(player.IsBuildingIndex());
  while (player.GetCurrentFrame() != 11) player.Update(0.041f);
  player.Update(0.041f);
  EXPECT_EQ(player.GetCurrentFrame(), -1);  // rewound
  EXPECT_EQ(testing_support::readFile(dir.file("a.seek")).size(), 4u);
}

TEST_F(TheoraVideo, ADamagedIndexIsBuiltAgain) {
  aTheoraVideo player;
  const std::string path = video("a.ogv");
  std::string seek(20, '\0');
  plat::storeLE32(reinterpret_cast<uint8_t*>(seek.data()), 3);
  testing_support::writeFile(dir.file("a.seek"), seek);
  ASSERT_TRUE(player.Play(path, false, false, "", "", "", nullptr, true, false));
  EXPECT_TRUE(player.IsBuildingIndex());
  buildIndex(player);
  EXPECT_EQ(testing_support::readFile(dir.file("a.seek")).size(), 4u + 8u * 12u);
}

TEST_F(TheoraVideo, CloseKeepsTheSoundPlayingWhenAsked) {
  for (const bool keep : {true, false}) {
    SCOPED_TRACE(keep);
    aTheoraVideo player;
    ASSERT_TRUE(player.Play(video("a.ogv"), false, false, track("a.wav", 2000), track("b.wav", 2000), "", nullptr,
                            false, keep));
    ASSERT_EQ(player.GetAudioTracks().size(), 2u);
    player.Update(0.01f);
    advanceSound(100);
    player.Close();
    EXPECT_FALSE(player.IsOpened());
    if (keep) {
      ASSERT_EQ(player.GetAudioTracks().size(), 2u);
      EXPECT_TRUE(player.GetAudioTracks()[0].IsPlaying());
      EXPECT_FALSE(player.GetAudioTracks()[0].IsPaused());
      const uint32_t at = player.GetAudioTracks()[0].GetPosition();
      advanceSound(100);
      EXPECT_EQ(player.GetAudioTracks()[0].GetPosition(), at + 100);
    } else {
      EXPECT_TRUE(player.GetAudioTracks().empty());
    }
  }
}

TEST_F(TheoraVideo, SetVolumeReachesEveryTrack) {
  aTheoraVideo player;
  ASSERT_TRUE(player.Play(video("a.ogv"), false, false, track("a.wav", 500), dir.file("missing.wav"), "", nullptr,
                          false, false));
  ASSERT_EQ(player.GetAudioTracks().size(), 1u);  // a track that does not load is left out
  player.SetVolume(0.25f);
  EXPECT_FLOAT_EQ(player.GetAudioTracks()[0].GetVolume(), 0.25f);
  EXPECT_NE(aSound::GetChannelsGroup("aTheoraVideoPlayer"), nullptr);
}

TEST_F(TheoraVideo, SubtitlesFollowTheVideo) {
  testing_support::writeFile(dir.file("a.srt"), "1\n00:00:00,100 --> 00:00:00,200\nOne\n\n2\n00:00:00,300 --> 00:00:09,000\nTwo\n");
  aTheoraVideo player;
  ASSERT_TRUE(player.Play(video("a.ogv"), false, false, "", "", dir.file("a.srt"), nullptr, false, false));
  ASSERT_EQ(player.GetSubtitles()->GetCues().size(), 2u);
  for (int i = 0; i < 6; ++i) player.Update(0.041f);
  EXPECT_NEAR(player.GetSubtitles()->GetTime(), 0.24f, 1e-5f);
  EXPECT_EQ(player.GetSubtitles()->GetIndex(), 1u);
  player.Close();
  EXPECT_TRUE(player.GetSubtitles()->GetCues().empty());
}

TEST_F(TheoraVideo, TheMaskGivesTheAlpha) {
  aTheoraVideo player;
  aImage mask(16, 16);
  aImage::LockInfo px;
  ASSERT_TRUE(mask.lock(px));
  for (uint32_t y = 0; y < 16; ++y)
    for (uint32_t x = 0; x < 16; ++x) px.SetColorAt(x, y, 0xFF000000u | (x * 16 + y));
  mask.unlock();
  ASSERT_TRUE(player.Play(video("a.ogv"), false, false, "", "", "", &mask, false, false));
  player.Update(0.01f);
  EXPECT_EQ(player.GetTexture().getPixel(3, 5) >> 24, 3u * 16 + 5);
  EXPECT_EQ(player.GetTexture().getPixel(15, 15) >> 24, 255u);
  // Outside the mask the alpha is what the texture had (0 for a new texture).
  EXPECT_EQ(player.GetTexture().getPixel(20, 3) >> 24, 0u);
  // Without mask the next video is opaque.
  ASSERT_TRUE(player.Play(video("b.ogv"), false, false, "", "", "", nullptr, false, false));
  EXPECT_EQ(player.GetTexture().getPixel(3, 5) >> 24, 255u);
}

// Pictures placed inside a larger coded frame: exactly the picture is converted, each pixel with the
// chroma of its own 2 × 2 block.
TEST_F(TheoraVideo, ThePictureWindowIsConvertedWithItsOwnChroma) {
  struct Case {
    uint32_t x, y;
  };
  const Case offsets[] = {{0, 0}, {8, 8}, {4, 6}, {2, 10}, {16, 0}};
  // Y, U, V per quadrant of a 16 × 16 picture; flat 2 × 2 blocks survive the encoding.
  const uint32_t quadrant[4] = {0x515AF0, 0x91362A, 0x29F06E, 0xB48080};
  auto painter = [&](int, int x, int y) { return quadrant[(y >= 8) * 2 + (x >= 8)]; };
  const Tables& t = aTheoraVideo::GetColorTables();
  auto expected = [&](uint32_t yuv) {
    const int y = t.y[yuv >> 16 & 0xFF], u = yuv >> 8 & 0xFF, v = yuv & 0xFF;
    return uint32_t(t.clamp(y + t.redFromV[v])) << 16 | uint32_t(t.clamp(y - t.greenFromV[v] - t.greenFromU[u])) << 8 |
           t.clamp(y + t.blueFromU[u]);
  };
  for (const Case& c : offsets) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    tools::TheoraSpec spec;
    spec.width = spec.height = 16;
    spec.offsetX = c.x;
    spec.offsetY = c.y;
    spec.frames = 1;
    spec.quality = 63;
    spec.painterGivesYuv = true;
    aTheoraVideo player;
    ASSERT_TRUE(player.Play(video("o.ogv", spec, painter), false, false, "", "", "", nullptr, false, false));
    EXPECT_EQ(player.GetFrameWidth(), 16);
    player.Update(0.01f);
    for (int y : {0, 7, 8, 15})
      for (int x : {0, 7, 8, 15}) {
        const uint32_t got = player.GetTexture().getPixel(x, y);
        const uint32_t want = expected(quadrant[(y >= 8) * 2 + (x >= 8)]);
        for (int shift : {0, 8, 16})
          // The coding loses a little at the quadrants' edges; a wrong chroma sample is off by far more.
          EXPECT_NEAR(int(got >> shift & 0xFF), int(want >> shift & 0xFF), 24) << x << "," << y << " channel " << shift;
      }
  }
}

TEST_F(TheoraVideo, PagesOfAnotherStreamAreLoggedAndSkipped) {
  tools::TheoraSpec spec = smallSpec();
  spec.foreignStream = true;
  aTheoraVideo player;
  ASSERT_TRUE(player.Play(video("f.ogv", spec), false, false, "", "", "", nullptr, false, false));
  for (int i = 0; i < 12; ++i) player.Update(0.041f);
  EXPECT_EQ(player.GetCurrentFrame(), 11);
  EXPECT_EQ(shownFrame(player), 11);
  EXPECT_GE(log->countLines("aTheoraVideo::NextOggPage - PAGE serial not Theora video"), 2u);
}

TEST_F(TheoraVideo, FilesThatAreNotPlayableVideosFail) {
  const std::vector<uint8_t> good = tools::encodeTheora(smallSpec(), greyOfFrame);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* line;
  };
  const char* eof = "aTheoraVideo: ParseOGGHeaders - End of file while searching for codec headers.";
  const Case cases[] = {
      {"empty", {}, eof},
      {"not Ogg", std::vector<uint8_t>(5000, 'x'), eof},
      {"sound only", tools::encodeVorbis(std::vector<float>(4000, 0.1f), 1, 22050, 0.1f), eof},
      {"cut in the headers", {good.begin(), good.begin() + 100}, eof},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::LogCapture lines;
    aTheoraVideo player;
    EXPECT_FALSE(player.Play(file("bad.ogv", c.bytes), false, false, track("a.wav", 500), "", "", nullptr, true, false));
    EXPECT_FALSE(player.IsOpened());
    EXPECT_TRUE(player.GetAudioTracks().empty());
    EXPECT_TRUE(lines.hasLine(c.line));
    EXPECT_TRUE(lines.hasLine("aTheoraPlayer: Error parse ogg headers."));
    player.Update(0.1f);  // nothing happens
  }
  aTheoraVideo player;
  EXPECT_FALSE(player.Play(dir.file("missing.ogv"), false, false, "", "", "", nullptr, false, false));
}

// The last page (frames 8 to 11) is cut and cannot be read.
TEST_F(TheoraVideo, AVideoCutShortEndsWhereItsDataEnds) {
  const std::vector<uint8_t> good = tools::encodeTheora(smallSpec(), greyOfFrame);
  aTheoraVideo player;
  ASSERT_TRUE(player.Play(file("cut.ogv", {good.begin(), good.end() - 10}), false, false, "",
                          "", "", nullptr, true, false));
  buildIndex(player);
  EXPECT_LT(player.GetSeekIndex()->GetCount(), 12);
  EXPECT_GT(player.GetSeekIndex()->GetCount(), 0);
  for (int i = 0; i < 20 && player.IsOpened(); ++i) player.Update(0.041f);
  EXPECT_FALSE(player.IsOpened());
}

TEST_F(TheoraVideo, AZeroFrameRateIsRefused) {
  std::vector<uint8_t> bytes = tools::encodeTheora(smallSpec(), greyOfFrame);
  // The first page holds the identification header alone: 27 + 1 header bytes, then the packet, whose
  // frame-rate numerator sits at byte 22. The page's checksum is set again.
  ASSERT_EQ(bytes[26], 1);
  const long bodyLength = bytes[27];
  for (int i = 0; i < 4; ++i) bytes[28 + 22 + i] = 0;
  ogg_page page{bytes.data(), 28, bytes.data() + 28, bodyLength};
  ogg_page_checksum_set(&page);
  aTheoraVideo player;
  EXPECT_FALSE(player.Play(file("zero.ogv", bytes), false, false, "", "", "", nullptr, false, false));
  EXPECT_TRUE(log->hasLine(
      "aTheoraVideo: ParseOGGHeaders - Error parsing Theora stream headers; corrupt stream?  (failed to decode)") ||
              log->hasLine("aTheoraVideo: ParseOGGHeaders - End of file while searching for codec headers."));
  EXPECT_TRUE(log->hasLine("aTheoraPlayer: Error parse ogg headers."));
}

// After a rewind or a seek the decoder is new, and its output is no picture until it has decoded a
// frame. Here the seek that follows the sound goes past the end of the file and fails half-way: no
// frame is current and the texture keeps the last picture.
TEST_F(TheoraVideo, AFailedSkipShowsNothingUntilTheNewDecoderHasAFrame) {
  aTheoraVideo player;
  const std::string path = video("a.ogv");
  const uint32_t end = uint32_t(testing_support::readFile(path).size());
  testing_support::writeFile(dir.file("a.seek"), seekBytes(12, [&](int32_t f) { return std::pair{f - f % 4, end}; }));
  ASSERT_TRUE(player.Play(path, true, false, track("a.wav", 3000), "", "", nullptr, true, false));
  player.Update(0.01f);
  ASSERT_EQ(player.GetCurrentFrame(), 0);
  ASSERT_EQ(shownFrame(player), 0);
  advanceSound(400);
  player.Update(0.0f);
  EXPECT_TRUE(player.IsOpened());
  EXPECT_EQ(player.GetCurrentFrame(), -1);
  EXPECT_EQ(shownFrame(player), 0);
  EXPECT_EQ(log->countLines("aTheoraVideo: seek index \"" + dir.file("a.seek") + "\" does not fit the video; not used"), 1u);
  EXPECT_EQ(player.GetSeekIndex()->GetCount(), 0);
  // At the end of the data the file is rewound; the picture then plays on behind the sound.
  player.Update(0.041f);
  EXPECT_EQ(player.GetCurrentFrame(), -1);
  for (int frame = 0; frame < 3; ++frame) {
    player.Update(0.041f);
    advanceSound(40);
    EXPECT_EQ(player.GetCurrentFrame(), frame);
    EXPECT_EQ(shownFrame(player), frame);
  }
}

// A clip whose first frame is an empty packet (a repeat of a frame that does not exist) loops without
// an index and with damaged ones, the sound running ahead so that the picture keeps trying to skip.
// Frame 0 is never shown; from the key frame 4 on, the picture is the frame's.
TEST_F(TheoraVideo, ALoopedClipWithoutAUsableIndexShowsOnlyDecodedFrames) {
  tools::TheoraSpec spec = smallSpec();
  spec.emptyFrames = {0};
  const std::vector<uint8_t> clip = tools::encodeTheora(spec, greyOfFrame);
  const uint32_t size = uint32_t(clip.size());
  struct Case {
    const char* name;
    std::function<std::pair<int32_t, uint32_t>(int32_t)> entry;  // none: no index
    int32_t count = 12;
  };
  const Case cases[] = {
      {"no index", nullptr},
      {"positions past the end", [&](int32_t f) { return std::pair{f - f % 4, size + 1000}; }},
      {"positions inside the last page", [&](int32_t f) { return std::pair{f - f % 4, size - 20}; }},
      {"every frame its own key frame", [](int32_t f) { return std::pair{f, uint32_t(0)}; }},
      {"key frames out of the index", [](int32_t f) { return std::pair{f + 100, uint32_t(0)}; }},
      {"fewer entries than frames", [](int32_t f) { return std::pair{0, uint32_t(0)}; }, 3},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = "c" + std::to_string(n++);
    const std::string path = file(name + ".ogv", clip);
    if (c.entry) testing_support::writeFile(dir.file(name + ".seek"), seekBytes(c.count, c.entry));
    aTheoraVideo player;
    ASSERT_TRUE(player.Play(path, true, false, track(name + ".wav", 20000), "", "", nullptr, bool(c.entry), false));
    ASSERT_FALSE(player.IsBuildingIndex());
    int loops = 0, last = -1;
    for (int i = 0; i < 150; ++i) {
      player.Update(0.041f);
      advanceSound(i % 3 ? 40 : 100);
      ASSERT_TRUE(player.IsOpened()) << i;
      const int frame = player.GetCurrentFrame();
      EXPECT_NE(frame, 0) << i;
      if (!c.entry && frame >= 4) EXPECT_EQ(shownFrame(player), frame) << i;
      if (frame >= 0 && frame < last) ++loops;
      if (frame >= 0) last = frame;
    }
    EXPECT_GE(loops, 3);
  }
}

// Damaged clips, one after another through one player, each looped with the sound running ahead; the
// first round builds their indexes, the second uses what was saved.
TEST_F(TheoraVideo, DamagedClipsPlayOneAfterAnotherThroughOnePlayer) {
  const std::vector<uint8_t> good = tools::encodeTheora(smallSpec(), greyOfFrame);
  // Pages: 0 the first header, 1 the other two, then frames 0-3, 4-7 and 8-11 (a key frame each).
  auto changed = [&](const std::function<bool(int, ogg_page&)>& change) {
    std::vector<uint8_t> bytes = good;
    changePages(bytes, change);
    return bytes;
  };
  auto withEmpty = [](std::vector<int> frames) {
    tools::TheoraSpec spec = smallSpec();
    spec.emptyFrames = std::move(frames);
    return tools::encodeTheora(spec, greyOfFrame);
  };
  auto granule = [&](int page, uint64_t value) {
    return changed([=](int n, ogg_page& p) {
      if (n != page) return false;
      for (int i = 0; i < 8; ++i) p.header[6 + i] = uint8_t(value >> (8 * i));
      return true;
    });
  };
  std::vector<uint8_t> copy = good;
  const size_t secondFrames = pageStart(copy, 3);
  const size_t firstFrames = pageStart(copy, 2);
  std::vector<uint8_t> junk = good;
  junk.insert(junk.begin() + std::ptrdiff_t(secondFrames), 700, uint8_t('J'));
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"first frame empty", withEmpty({0})},
      {"key frames empty", withEmpty({0, 4, 8})},
      {"a page's checksum broken", changed([](int n, ogg_page& p) {
         if (n == 3) p.body[p.body_len / 2] ^= 0x55;
         return false;
       })},
      {"frame data scrambled", changed([](int n, ogg_page& p) {
         for (long i = 1; n == 2 && i < p.body_len; ++i) p.body[i] ^= uint8_t(0x5A + i);
         return n == 2;
       })},
      {"junk between pages", junk},
      {"cut inside a page", {good.begin(), good.end() - 10}},
      {"headers only", {good.begin(), good.begin() + std::ptrdiff_t(firstFrames)}},
      {"granule position far ahead", granule(3, uint64_t(1000000) << 2)},
      {"granule position behind", granule(4, 0)},
  };
  aTheoraVideo player;
  for (int round = 0; round < 2; ++round) {
    int n = 0;
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << ", round " << round);
      const std::string name = "d" + std::to_string(n++);
      const std::string path = round == 0 ? file(name + ".ogv", c.bytes) : dir.file(name + ".ogv");
      ASSERT_TRUE(player.Play(path, true, false, track(name + ".wav", 20000), "", "", nullptr, true, false));
      for (int i = 0; i < 80; ++i) {
        player.Update(0.041f);
        advanceSound(i % 3 ? 40 : 100);
        ASSERT_TRUE(player.IsOpened()) << i;
      }
      EXPECT_FALSE(player.IsBuildingIndex());
      EXPECT_EQ(player.GetTexture().getWidth(), 32);
    }
  }
}

TEST_F(TheoraVideo, DrawShowsThePictureWhileOpen) {
  graph.reset();
  make(64, 48);
  aTheoraVideo player;
  ASSERT_TRUE(player.Play(video("a.ogv"), false, false, "", "", "", nullptr, false, false));
  player.Update(0.01f);
  graph->setClearColor(0xFF0000FF);
  ASSERT_TRUE(graph->beginScene());
  graph->setTextureFilter(false);
  player.Draw(4, 4);
  graph->endScene();
  EXPECT_EQ(pixel(4, 4) & 0xFF, player.GetTexture().getPixel(0, 0) & 0xFF);
  EXPECT_EQ(pixel(35, 19), player.GetTexture().getPixel(31, 15) | 0xFF000000u);
  EXPECT_EQ(pixel(36, 4), 0xFF0000FFu);  // the picture is 32 wide
  player.Close();
  ASSERT_TRUE(graph->beginScene());
  player.Draw(4, 4);
  graph->endScene();
  EXPECT_EQ(pixel(4, 4), 0xFF0000FFu);
}

}  // namespace

namespace {

TEST_F(TheoraVideo, TheDemoVideoPlaysWithItsSoundSubtitlesAndIndex) {
  const std::string folder = testing_support::demoDataDir() + "GameData/";
  aLocaleServer texts;
  texts.loadFile(folder + "Language/English/Text/Main.txt", "");
  aTheoraVideo player;
  ASSERT_TRUE(player.Play(folder + "Video/lighthouse.ogv", false, false, folder + "Video/lighthouse.oga", "",
                          folder + "Video/lighthouse.srt", nullptr, true, false));
  EXPECT_FALSE(player.IsBuildingIndex());
  EXPECT_EQ(player.GetSeekIndex()->GetCount(), 75);
  EXPECT_EQ(player.GetFrameWidth(), 320);
  EXPECT_EQ(player.GetFrameHeight(), 240);
  ASSERT_EQ(player.GetAudioTracks().size(), 1u);
  EXPECT_NEAR(player.GetAudioTracks()[0].GetLength(), 3000u, 30u);
  ASSERT_EQ(player.GetSubtitles()->GetCues().size(), 2u);
  EXPECT_EQ(player.GetSubtitles()->GetCues()[1].lines, std::vector<std::wstring>{L"The keeper left the lamp burning."});
  int frames = 0;
  while (player.IsOpened() && frames < 200) {
    player.Update(0.04f);
    advanceSound(40);
    ++frames;
  }
  EXPECT_FALSE(player.IsOpened());
  EXPECT_NEAR(frames, 75, 3);
}

}  // namespace

// The video player: plays an Ogg Theora video (.ogv) into a texture that its owner draws like an image.
//
// Model
// - The player reads the file in pieces of 8192 bytes through libogg and decodes it with libtheora's
//   legacy interface; the decoder state lives in one block that Close frees. Each decoded frame is
//   converted (BT.601 studio range, integer tables made once per process) into an A8R8G8B8 image of the
//   stream's coded size; its alpha is 255, or the blue channel of a mask image.
// - Sound: up to two Ogg audio files, each a streamed aSound in the channel group
//   "aTheoraVideoPlayer". Playback is paced by the elapsed time the owner passes to Update; with sound,
//   the picture follows the first track by skipping frames (never the other way round).
// - Seek index (aVideoSeekIndex, ".seek" beside the video): with one, the player can jump to any frame,
//   which it uses to loop and to skip. A missing or damaged index is built by decoding the whole video
//   once against the millisecond clock (no sound meanwhile) and saved; then the video starts again at
//   frame 0 with sound. Without a finished index a looping video rewinds the file and reads its headers
//   again, and a picture that falls behind its sound stays behind. An index that a seek finds not to
//   fit the video (logged) is emptied and not used again until the next Play.
// - A decoder made anew (Play, rewind, seek) shows nothing until it has decoded a frame: no frame is
//   current (-1) and nothing is converted before, and an empty packet (a repeat) does not count.
// - Subtitles (aVideoSubtitles) follow the video's time.
// - Life cycle: closed -> playing (Play) -> building the index (when asked for and missing) -> playing
//   -> looping, or closed at the end of a video without loop (IsOpened tells the owner). Close may leave
//   the sound playing on (keep-audio).
// - Failure: Play logs "aTheoraVideo::Play - File stream open error!" or "aTheoraPlayer: Error parse ogg
//   headers." (after the parser's own line), leaves the player closed and gives false. Pages of other
//   streams are logged and skipped.
// Main thread only; the critical section is not taken by any operation.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ox2k/gfx/a_image.h"
#include "ox2k/sound/a_sound.h"
#include "ox2k/sound/a_videoSeekIndex.h"
#include "ox2k/sound/a_videoSubtitles.h"
#include "ox2k/util/a_criticalSection.h"
#include "ox2k/util/a_rect.h"
#include "platform/render_types.h"

struct aTheoraVideoState;

class aTheoraVideo : public aCriticalSection {
 public:
  // The colour conversion tables (values in the comment of BuildColorTables).
  struct ColorTables {
    int32_t y[256];
    int32_t redFromV[256];
    int32_t greenFromV[256];
    int32_t greenFromU[256];
    int32_t blueFromU[256];
    uint8_t clampStore[1024];  // index j + 384 for j = -384..639
    uint8_t clamp(int32_t j) const { return clampStore[j + 384]; }
    // The same values laid out for the conversion: the Y table as indexes, and the clamp table with its
    // values already in place as the red, green and blue bytes of a texel.
    ptrdiff_t yIndex[256];
    uint32_t clampRed[1024];
    uint32_t clampGreen[1024];
    uint32_t clampBlue[1024];
  };
  // For i = 0..255 (shifts round down): Y (298i - 4768) >> 8, red from V (409i - 52224) >> 8, green from
  // V (208i - 26496) >> 8, green from U (100i - 12672) >> 8, blue from U (516i - 65920) >> 8; clamp 0
  // below 0, 255 above 255. Made once, by the first player that reads headers.
  static const ColorTables& GetColorTables();

  // The channel group of the sound tracks.
  static constexpr const char* kChannelGroup = "aTheoraVideoPlayer";
  static constexpr size_t kReadSize = 8192;

  // A real file for a virtual path: a file on disk by its expanded path, else a copy of the archive
  // member (aFileServer::getRealFile with overwrite); empty when there is none.
  static std::string RealPath(const std::string& path, bool overwrite);

  // Idle: no file, a 1×1 texture.
  aTheoraVideo();
  // Stops and drops the sound, closes.
  ~aTheoraVideo() override;

  // Closes any video, loads the sound tracks (empty paths skipped; a track that fails to load is left
  // out), the subtitles (empty path: none) and, when index is set, the seek index; opens and reads the
  // headers; sizes and prepares the texture (mask: its blue channel as alpha); starts the sound unless
  // the index is being built. False (player closed, logged) when the file cannot be found or opened or
  // its headers cannot be read.
  bool Play(const std::string& path, bool loop, bool pathFlag, const std::string& audio1, const std::string& audio2,
            const std::string& subtitles, aImage* mask, bool index, bool keepAudio);
  // Advances playback by dt seconds (see the model); nothing when closed.
  void Update(float dt);
  // Nothing when closed. Otherwise stops the picture and closes the file; the sound plays on with
  // keep-audio, else it is stopped and dropped; index and subtitles are reset; the decoder is freed.
  void Close();
  bool IsOpened() const { return m_file != nullptr; }
  // The picture (visible) size; 0 when no headers were read.
  int32_t GetFrameWidth() const;
  int32_t GetFrameHeight() const;
  // Draws the texture while a file is open (src null: the picture).
  void Draw(float x, float y, uint32_t color = 0xFFFFFFFF, const aRect* src = nullptr, const plat::Vec2* scale = nullptr,
            float angle = 0.0f, const plat::Vec2* center = nullptr) const;
  // Volume of every sound track.
  void SetVolume(float volume);

  // State read by owners and tests.
  bool IsPlaying() const { return m_playing; }
  bool IsLooped() const { return m_loop; }
  bool IsBuildingIndex() const { return m_index && m_index->IsBuilding() && m_file; }
  // The absolute number of the frame shown (frame offset + decoder frame); -1 before the first frame.
  int32_t GetCurrentFrame() const { return m_currentFrame < 0 ? -1 : m_frameOffset + m_currentFrame; }
  // Seconds of the frame shown on the video's time line.
  double GetVideoTime() const { return m_timeOffset + m_frameTime; }
  double GetFrameDuration() const { return m_frameDuration; }
  const aImage& GetTexture() const { return m_texture; }
  const aVideoSeekIndex* GetSeekIndex() const { return m_index.get(); }
  const aVideoSubtitles* GetSubtitles() const { return m_subtitles.get(); }
  std::vector<aSound>& GetAudioTracks() { return m_audio; }
  uint64_t GetHeaderSize() const { return m_headerSize; }

  // Decodes the next frame (no pacing, no conversion); false at the end of the data. For benchmarks
  // and tests.
  bool DecodeNextFrame();
  // Converts the decoded frame into the texture.
  void ConvertFrame();

 private:
  enum class Decode { Frame, Repeat, End };

  void freeState();
  bool parseHeaders();
  bool readPage();  // the next page of any stream; false at the end of the file
  bool nextOggPage();  // the next page of the Theora stream, taken into the stream
  bool nextPacket();
  Decode decodeFrame();
  void onEndOfData();
  bool rewind();
  bool seekToFrame(int32_t frame, bool moveAudio);
  void correctFrameOffset(int32_t decoderFrame);
  void prepareTexture(aImage* mask);
  void startAudio();
  void stopAudio();

  std::unique_ptr<aTheoraVideoState> m_state;
  FILE* m_file = nullptr;
  aImage m_texture;
  aImage m_mask;  // the mask last applied to the texture
  bool m_opaque = false;  // every texel's alpha is 255 (no mask applied)
  std::vector<aSound> m_audio;
  std::unique_ptr<aVideoSubtitles> m_subtitles;
  std::unique_ptr<aVideoSeekIndex> m_index;

  bool m_playing = false;
  bool m_loop = false;
  bool m_keepAudio = false;

  int32_t m_currentFrame = -1;  // decoder frame numbers (restart after a seek)
  int32_t m_previousFrame = -1;
  int32_t m_lastKeyFrame = -1;
  int32_t m_frameOffset = 0;    // absolute frame = offset + decoder frame

  double m_accumulator = 0.0;
  double m_frameTime = 0.0;     // of the current frame, from its granule position
  double m_timeOffset = 0.0;    // frame offset × frame duration
  double m_frameDuration = 0.0;

  uint64_t m_headerSize = 0;
  uint64_t m_runningPosition = 0;  // while the index is built: the file position after the last page
  uint64_t m_fileOffset = 0;       // bytes of the file the Ogg reader has passed (pages and skipped bytes)
  uint64_t m_pageStart = 0;        // file position of the page read last
  int32_t m_heldPage = -1;         // Ogg page number of the Theora page taken last
  std::list<int32_t> m_pendingPages;
  std::map<int32_t, uint64_t> m_pagePositions;
};

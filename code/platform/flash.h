// The Flash control: plays a Flash movie (.swf) by its header alone.
//
// Model
// - A movie file starts with "FWS" (plain) or "CWS" (everything after the first 8 bytes zlib-
//   compressed), a version byte and the 32-bit total length; then the stage rectangle (a bit field in
//   twips), the frame rate (8.8 fixed point, frames per second) and the frame count. Loading reads just
//   these fields; of a compressed movie only the bytes that hold them are inflated. Any other file
//   (an LZMA-compressed "ZWS" movie included) fails to load with a reason.
// - Frames are numbered from 0. While playing, the current frame follows the millisecond clock
//   (tickCountMs) at the movie's frame rate from the moment of the last play, go-to-frame or stop; at the
//   last frame a looping movie starts again at 0 and any other stops there. Play, stop, loop and
//   go-to-frame are honoured; a loaded movie plays and loops until told otherwise.
// - Drawing leaves the bitmap as it is: the stand-in paints no picture, so a transparent (cleared)
//   bitmap shows nothing.
// Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {

struct FlashMovie {
  bool compressed = false;
  uint8_t version = 0;
  uint32_t fileLength = 0;     // as the header gives it (uncompressed)
  int32_t stageWidth = 0;      // pixels (twips / 20)
  int32_t stageHeight = 0;
  uint16_t frameRate = 0;      // 8.8 fixed point; 0 holds the movie on its frame
  uint16_t frameCount = 0;
};

// Reads a movie header from the start of a file's bytes (compressed movies are inflated as far as the
// header reaches). False, with the reason in *error, for another kind of file or a header cut short.
bool readFlashMovie(const uint8_t* data, size_t size, FlashMovie& movie, std::string* error = nullptr);

class FlashControl {
 public:
  FlashControl() = default;
  FlashControl(const FlashControl&) = delete;
  FlashControl& operator=(const FlashControl&) = delete;

  // Reads the movie file's header (a real path); the movie then stands at frame 0, playing, looping as
  // set. False, with the reason in *error, when the file cannot be read or is not a movie: the control
  // then keeps its old movie.
  bool loadMovie(const std::string& path, std::string* error = nullptr);
  bool hasMovie() const { return m_loaded; }
  const FlashMovie& movie() const { return m_movie; }

  // 0 without a movie.
  int32_t totalFrames() const { return m_loaded ? m_movie.frameCount : 0; }
  // The frame the clock has reached; 0 without a movie.
  int32_t currentFrame();
  // False without a movie and once a movie without loop has reached its last frame.
  bool isPlaying();
  // Plays on from the current frame (a movie without loop that stands at its end plays its last frame
  // once more). No effect without a movie.
  void play();
  // Holds the current frame.
  void stopPlay();
  // A playing movie counts on from its current frame under the new setting.
  void setLoop(bool loop);
  bool loop() const { return m_loop; }
  // Goes to frame n (kept within the movie's frames), playing on when it played.
  void gotoFrame(int32_t n);

  // Paints the current frame into a bitmap of width × height pixels at bitsPerPixel (32 or 16), rows
  // from the bottom. The stand-in paints nothing: the bitmap keeps its (transparent) contents.
  void draw(void* bits, int width, int height, int bitsPerPixel) const {}

 private:
  // Whole frames the clock has moved on since the anchor.
  uint64_t framesSinceAnchor() const;
  // The frame the clock has reached (the anchor frame when stopped).
  int32_t frameNow() const;
  // Stops a movie without loop that has played its last frame.
  void advance();
  void anchor(int32_t frame);

  FlashMovie m_movie;
  bool m_loaded = false;
  bool m_playing = false;
  bool m_loop = true;
  int32_t m_frame = 0;        // frame at the anchor
  uint32_t m_anchorMs = 0;    // clock at the anchor
};

}  // namespace plat

// Video and sound-track writers for the data generators, the tests and the benchmarks: Ogg Theora
// through libtheora's encoder and Ogg Vorbis through libvorbis's, each with a fixed stream serial so
// that the same input gives the same bytes. Each writer returns the whole file, empty when it fails.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace tools {

struct TheoraSpec {
  uint32_t width = 64;  // the picture
  uint32_t height = 48;
  uint32_t offsetX = 0;  // the picture's place in the coded frame (rounded up to 16 around it)
  uint32_t offsetY = 0;
  uint32_t fpsNumerator = 25;
  uint32_t fpsDenominator = 1;
  int frames = 10;
  uint32_t keyFrameInterval = 8;  // at most this many frames from one key frame to the next
  int quality = 48;               // 0..63
  uint32_t serial = 0x51AB1E;
  // Each key frame starts a new Ogg page.
  bool keyFramePages = true;
  // A second logical stream (not a codec the player knows) whose pages are interleaved with the
  // video's, one after each video page.
  bool foreignStream = false;
  // The painter gives Y, Cb and Cr as 0x00YYUUVV instead of 0x00RRGGBB.
  bool painterGivesYuv = false;
  // Frames whose packets are written empty, as an encoder writes a repeat of the frame before. Their
  // pictures are still encoded, so the frames after them decode against a picture the decoder never
  // had: a damaged clip (an empty first frame repeats nothing at all).
  std::vector<int> emptyFrames;
};

// A pixel of the picture: frame number, x, y -> 0x00RRGGBB (or 0x00YYUUVV when painterGivesYuv). Chroma is
// the average of each 2×2 block; pixels of the coded frame outside the picture are black.
using FramePainter = std::function<uint32_t(int frame, int x, int y)>;

std::vector<uint8_t> encodeTheora(const TheoraSpec& spec, const FramePainter& painter);

// Ogg Vorbis at VBR quality (-0.1..1) from interleaved float samples in -1..1.
std::vector<uint8_t> encodeVorbis(const std::vector<float>& samples, int channels, int rate, float quality,
                                  uint32_t serial = 0x0A0D10);

}  // namespace tools

namespace tools {

// A Flash movie of a stage width × height pixels and frames frames at frameRate (8.8 fixed point): the
// header, a background colour and one ShowFrame tag per frame, "CWS" (zlib) when compressed, else
// "FWS".
std::vector<uint8_t> encodeFlashMovie(uint32_t width, uint32_t height, uint16_t frameRate, uint16_t frames,
                                      bool compressed, uint8_t version = 10);

}  // namespace tools

// Decoding of sound files held in memory (wav, Ogg Vorbis, mp3 and whatever else libsndfile reads).
// A decoder reads the caller's bytes in place through libsndfile's virtual I/O: it never copies them
// and never reads outside them, so the bytes must stay valid and unchanged for the decoder's life.
// Output is interleaved float at the file's own rate and in its own channels: mono stays mono, files of
// more than two channels give their first two. One decoder is used by one thread at a time.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

typedef struct sf_private_tag SNDFILE;

namespace plat::audio {

class Decoder {
 public:
  // Opens the bytes. Null, with the library's reason in *error when given, for empty or unreadable
  // data, for files with no channels or more than 64, and for rates outside 1..768000 Hz.
  static std::unique_ptr<Decoder> open(const uint8_t* data, size_t size, std::string* error = nullptr);
  ~Decoder();
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;

  int rate() const { return m_rate; }
  // The file's channels, and the channels of each frame read gives: 1 for mono, else 2.
  int channels() const { return m_channels; }
  int outputChannels() const { return m_channels == 1 ? 1 : 2; }
  // Frames the file's header announces; 0 when it does not say.
  uint64_t frames() const { return m_frames; }

  // Decodes up to count frames into out (outputChannels() × count floats); gives the frames written, 0
  // at the end of the data or on a decoding error.
  size_t read(float* out, size_t count);
  // Moves to a frame of the file; false (position unchanged) when the file cannot seek there.
  bool seek(uint64_t frame);

  // The bytes and libsndfile's read position in them.
  struct Memory {
    const uint8_t* data = nullptr;
    int64_t size = 0;
    int64_t pos = 0;
  };

 private:
  Decoder() = default;

  Memory m_memory;
  SNDFILE* m_file = nullptr;
  int m_rate = 0;
  int m_channels = 0;
  uint64_t m_frames = 0;
  std::unique_ptr<float[]> m_scratch;  // interleaved frames of more than two channels
  size_t m_scratchFrames = 0;
};

}  // namespace plat::audio

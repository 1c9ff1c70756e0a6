/*
 * Builds sound files in memory for tests. libsndfile writes the described tone into a temporary
 * file, whose bytes are then read back. writeSoundFile stores those bytes at a given path.
 */
#include "support/sound_files.h"

#include <sndfile.h>

#include <cmath>
#include <vector>

#include "support/test_support.h"

namespace testing_support {

std::string makeSoundFile(const ToneSpec& spec) {
  SF_INFO info{};
  info.samplerate = spec.rate;
  info.channels = spec.channels;
  switch (spec.format) {
    case SoundFormat::Wav: info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT; break;
    case SoundFormat::Ogg: info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS; break;
    case SoundFormat::Mp3: info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III; break;
  }
  // Written through a file: libsndfile seeks back to finish the headers.
  TempDir dir;
  SNDFILE* file = sf_open(dir.file("sound").c_str(), SFM_WRITE, &info);
  if (!file) return std::string();
  // The frame count is rate × ms / 1000, computed in 64 bits. For example, 48000 Hz for 1000 ms
  // gives 48000 frames, and with 2 channels the buffer holds 96000 interleaved floats.
  const size_t frames = size_t(int64_t(spec.rate) * spec.ms / 1000);
  std::vector<float> data(frames * size_t(spec.channels));
  for (size_t i = 0; i < frames; ++i) {
    // Sample i is level·sin(2π·frequency·i / rate); every channel of a frame gets the same value.
    const float v = spec.frequency > 0.0f
                        ? spec.level * std::sin(2.0f * float(M_PI) * spec.frequency * float(i) / float(spec.rate))
                        : spec.level;
    for (int c = 0; c < spec.channels; ++c) data[i * size_t(spec.channels) + size_t(c)] = v;
  }
  sf_writef_float(file, data.data(), sf_count_t(frames));
  sf_close(file);
  // The file is read before dir goes out of scope and removes it.
  return readFile(dir.file("sound"));
}

void writeSoundFile(const std::string& path, const ToneSpec& spec) { writeFile(path, makeSoundFile(spec)); }

}  // namespace testing_support

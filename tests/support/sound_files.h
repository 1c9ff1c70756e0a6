// Sound files for tests, written through libsndfile: tones and constant levels in wav, Ogg Vorbis and mp3.
#pragma once
#include <string>

namespace testing_support {

enum class SoundFormat { Wav, Ogg, Mp3 };

struct ToneSpec {
  SoundFormat format = SoundFormat::Wav;
  int rate = 48000;
  int channels = 1;
  int ms = 1000;
  float frequency = 440.0f;  // 0 writes a constant level
  float level = 0.5f;        // amplitude, or the constant value
};

// The bytes of a sound file as described; empty when libsndfile cannot write the format.
std::string makeSoundFile(const ToneSpec& spec);
// Writes it to path (making folders).
void writeSoundFile(const std::string& path, const ToneSpec& spec);

}  // namespace testing_support

// The sound tests run the engine on the silent output, whose clock they advance by hand, with small
// generated sound files in a temporary folder.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "ox2k/sound/a_sound.h"
#include "platform/audio.h"
#include "support/sound_files.h"
#include "support/test_support.h"

namespace sound_test {

using testing_support::SoundFormat;
using testing_support::ToneSpec;

class SoundTest : public ::testing::Test {
 protected:
  SoundTest() {
    // Before the first aSound starts the engine: no device, the clock moves by hand.
    plat::audio::System::useTestOutput(true);
    aSound warmUp;
    aSound::ms_Engine.SetGlobalPause(false);
    aSound::ms_Engine.Stop();
  }

  // Writes a tone file into the folder and gives its path.
  std::string tone(const std::string& name, int ms = 500, SoundFormat format = SoundFormat::Wav, int rate = 22050) {
    const std::string path = dir.file(name);
    testing_support::writeSoundFile(path, ToneSpec{format, rate, 1, ms, 440.0f, 0.5f});
    return path;
  }
  void write(const std::string& name, const std::string& text) { testing_support::writeFile(dir.file(name), text); }
  // Plays ms milliseconds of output.
  static void advance(uint32_t ms) { aSound::ms_Engine.GetSystem()->advanceSilentOutput(ms); }
  static int channelsPlaying() {
    int n = 0;
    aSound::ms_Engine.GetSystem()->getChannelsPlaying(&n);
    return n;
  }

  testing_support::TempDir dir;
};

}  // namespace sound_test

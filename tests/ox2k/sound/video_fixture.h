// The video and Flash tests: a started application with a graph server (images need it), the sound
// engine on the silent output with its clock moved by hand, and small generated videos, sound tracks and
// movies in a temporary folder.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ox2k/gfx/graph_fixture.h"
#include "ox2k/sound/a_sound.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "support/sound_files.h"
#include "support/test_support.h"
#include "video_encoders.h"

namespace video_test {

class VideoTest : public gfx_test::GraphTest {
 protected:
  void SetUp() override {
    plat::audio::System::useTestOutput(true);
    aSound warmUp;
    aSound::ms_Engine.SetGlobalPause(false);
    aSound::ms_Engine.Stop();
    plat::useManualClock(true);
    make();
  }
  void TearDown() override {
    plat::useManualClock(false);
    GraphTest::TearDown();
  }

  // Writes bytes as a file of the folder and gives its path.
  std::string file(const std::string& name, const std::vector<uint8_t>& bytes) {
    testing_support::writeFile(dir.file(name), std::string(bytes.begin(), bytes.end()));
    return dir.file(name);
  }
  // A small video: frames frames of 32 × 16 at 25 frames per second, each frame a flat grey whose level
  // tells the frame (16 + 8 × frame, within the studio range).
  static tools::TheoraSpec smallSpec(int frames = 12) {
    tools::TheoraSpec spec;
    spec.width = 32;
    spec.height = 16;
    spec.frames = frames;
    spec.keyFrameInterval = 4;
    spec.quality = 63;
    spec.painterGivesYuv = true;
    return spec;
  }
  static uint32_t greyOfFrame(int frame, int, int) { return uint32_t(16 + 8 * (frame % 27)) << 16 | 0x8080; }
  std::string video(const std::string& name, const tools::TheoraSpec& spec = smallSpec(),
                    const tools::FramePainter& painter = greyOfFrame) {
    return file(name, tools::encodeTheora(spec, painter));
  }
  // A Wav tone of ms milliseconds.
  std::string track(const std::string& name, int ms) {
    const std::string path = dir.file(name);
    testing_support::writeSoundFile(path, testing_support::ToneSpec{testing_support::SoundFormat::Wav, 22050, 1, ms});
    return path;
  }
  static void advanceSound(uint32_t ms) { aSound::ms_Engine.GetSystem()->advanceSilentOutput(ms); }

  testing_support::TempDir dir;
};

}  // namespace video_test

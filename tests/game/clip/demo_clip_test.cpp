#include <gtest/gtest.h>

#include <set>

#include "clip_fixture.h"
#include "ox2k/core/a_optionsFile.h"

namespace clip_test {
namespace {

// The demo's cut-scene loads whole from the bundled data: every object type, its templates, both
// resource folders and its texts.
TEST_F(ClipTest, DemoClipLoadsEveryObjectAndResource) {
  useDemoData();
  ASSERT_TRUE(clip.Load("clips:lantern.clip", "language:Clips/", "Clips.txt"));
  EXPECT_FALSE(log->contains("Not found")) << log->text();
  EXPECT_FALSE(log->contains("Error")) << log->text();
  EXPECT_EQ(clip.GetWidth(), 1024);
  EXPECT_FLOAT_EQ(clip.GetLength(), 14.0f);
  std::set<std::string> types;
  for (const auto& [number, line] : clip.GetTimeLines())
    for (const auto& entry : line.GetEntries()) types.insert(entry.object->GetClassName());
  EXPECT_EQ(types, (std::set<std::string>{"Sound", "Empty", "Image", "Text"}));
  for (int32_t number : {0, 3, 15}) EXPECT_EQ(clip.GetTimeLines().count(number), 1u) << number;
  const auto& caption = dynamic_cast<const aClipText&>(*clip.GetTimeLines().at(15).GetEntries()[1].object);
  EXPECT_EQ(caption.GetTextBox().getText(), L"Every night the keeper climbed the stairs.");

  // The key-frame list beside the clips must name this clip under its KeyFrames section.
  aOptionsFile keyFrames("clips:key_frames.ini");
  EXPECT_TRUE(keyFrames.HasSectionKey("KeyFrames", "lantern.clip"));
}

}  // namespace
}  // namespace clip_test

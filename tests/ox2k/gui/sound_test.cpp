/*
 * Checks that widgets given sounds by a GUI script play their own copies of a loaded sound rather
 * than the sound manager's shared one. The fixture writes one wav, loads it into its own sound
 * manager, and rebuilds the GUI server on top of that manager, so script sound names resolve
 * against it. The test loads a script, hovers and clicks the button, and checks which copy plays.
 */
#include <gtest/gtest.h>

#include "gui_fixture.h"
#include "ox2k/sound/a_sound.h"
#include "ox2k/sound/a_soundManager.h"
#include "support/sound_files.h"

namespace gui_test {
namespace {

class GuiSoundTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    testing_support::writeSoundFile(dir.file("click.wav"), {});
    sounds = std::make_unique<aSoundManager>();
    sounds->LoadFile(dir.path(), "click.wav {Volume=1}", "");
    // The base fixture's server is released first, so it is gone before the replacement is
    // constructed.
    server.reset();
    server = std::make_unique<GUI::Server>(images.get(), sounds.get());
    root = server->GetRootWidget();
  }
  void TearDown() override {
    // The server was given a raw pointer to the sound manager, so the server must be destroyed
    // before the manager.
    server.reset();
    sounds.reset();
    GuiTest::TearDown();
  }
  std::unique_ptr<aSoundManager> sounds;
};

TEST_F(GuiSoundTest, WidgetsPlayTheirOwnCopies) {
  testing_support::writeFile(dir.file("a.agui"),
                             "widget button\n{\nAreaRect 0 0 20 20\nSoundClick click\nSoundMove click\n}\n"
                             "widget quiet\n{\nSoundClick nothing\n}\n");
  server->LoadScript(dir.file("a.agui"));
  GUI::Widget* b = root->GetChild("button");
  ASSERT_NE(b, nullptr);
  ASSERT_NE(b->GetClickSound(), nullptr);
  EXPECT_NE(b->GetClickSound(), sounds->GetSound("click", ""));
  EXPECT_NE(b->GetClickSound(), b->GetMoveSound());
  // "nothing" is not a loaded sound, so the server logs it and the widget is left without a click
  // sound.
  EXPECT_TRUE(log->hasLine("Server::NewSound - sound 'nothing' not found!"));
  EXPECT_EQ(root->GetChild("quiet")->GetClickSound(), nullptr);
  // Moving onto the button at (0, 0, 20, 20) plays only its move copy; the click copy plays once a
  // press and release follow.
  step(5, 5);
  EXPECT_TRUE(b->GetMoveSound()->IsPlaying());
  EXPECT_FALSE(b->GetClickSound()->IsPlaying());
  step(5, 5, true);
  step(5, 5);
  EXPECT_TRUE(b->GetClickSound()->IsPlaying());
  EXPECT_FALSE(sounds->GetSound("click", "")->IsPlaying());
}

}  // namespace
}  // namespace gui_test

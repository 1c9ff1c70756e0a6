// The demo's credits script: it loads without a logged fault, runs every block to its end and draws.
#include <gtest/gtest.h>

#include "credits_fixture.h"
#include "ox2k/core/a_fileServer.h"

namespace credits_test {
namespace {

class DemoCreditsTest : public CreditsTest {
 protected:
  void SetUp() override {
    CreditsTest::SetUp();
    aFileServer& fs = app.fileServer();
    fs.setAssign("gamedata", testing_support::demoDataDir() + "GameData/");
    fs.setAssign("images", "gamedata:Images/");
    fs.setAssign("language", "gamedata:Language/English/");
    fs.setAssign("fonts", "language:Fonts/");
    // The lists the game has loaded when it shows the credits.
    images->AddListToTask("images:_images.list", "", "");
    images->AddListToTask("images:GamePanel/_images.list", "GamePanel", "");
    images->LoadAllTasks();
  }
};

TEST_F(DemoCreditsTest, TheCreditsRunEveryBlockToItsEnd) {
  const size_t before = log->text().size();
  server = std::make_unique<UCServer>("language:credits.ini", images.get());
  const std::string logged = log->text().substr(before);
  EXPECT_EQ(logged, "");
  ASSERT_GE(server->GetBlockCount(), 9u);
  EXPECT_TRUE(images->HasImage("credits_shadow"));

  float seconds = 0;
  bool ended = false;
  size_t mostRunning = 0;
  while (!ended && seconds < 120.0f) {
    ended = server->Update(0.04f);
    seconds += 0.04f;
    size_t running = 0;
    for (size_t i = 0; i < server->GetBlockCount(); ++i) running += block(i).IsRunning() ? 1 : 0;
    mostRunning = std::max(mostRunning, running);
    if (int(seconds / 0.04f) % 250 == 0) frame([&] { server->Render(); });
  }
  EXPECT_EQ(log->text().substr(before + logged.size()), "");
  EXPECT_TRUE(ended);
  EXPECT_GT(seconds, 20.0f);
  EXPECT_LT(seconds, 60.0f);
  EXPECT_GE(mostRunning, 3u);  // names scroll while the stars drift
  for (size_t i = 0; i < server->GetBlockCount(); ++i) EXPECT_TRUE(block(i).IsDone()) << "block " << i;
}

}  // namespace
}  // namespace credits_test

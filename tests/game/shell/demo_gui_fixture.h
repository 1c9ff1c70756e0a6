// The demo data's screens as the program loads them: the real GUI scripts of data/ loaded headless through
// the GUI server on a 1024 × 768 frame, with the folders assigned as the program assigns them, the common
// texts and the start-up resource lists loaded (real fonts, pictures, sounds and particles).
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/resources/ResManager.h"
#include "game/shell/Main.h"
#include "ox2k/core/a_fileServer.h"
#include "ox2k/core/a_inputServer.h"
#include "ox2k/core/a_localeServer.h"
#include "ox2k/gfx/a_imageManager.h"
#include "ox2k/gfx/graph_fixture.h"
#include "ox2k/gui/a_guiServer.h"
#include "ox2k/sound/a_ambientSoundSystem.h"
#include "ox2k/sound/a_musicManager.h"
#include "ox2k/sound/a_sound.h"
#include "ox2k/sound/a_soundManager.h"
#include "game/resources/ParticleManager.h"
#include "platform/audio.h"
#include "support/test_support.h"

namespace demo_gui {

class DemoGuiTest : public gfx_test::GraphTest {
 protected:
  void SetUp() override {
    plat::audio::System::useTestOutput(true);
    { aSound warmUp; }
    make(1024, 768);
    log = std::make_unique<testing_support::LogCapture>();  // from here on: the data's own messages
    // The program's assigns, with home at the bundled data.
    cMain::AssignFolders(app.fileServer(), testing_support::demoDataDir(), "English");
    res = std::make_unique<CResManager>();
    res->GetLocaleServer()->loadFile("language:Text/Main.txt", "");
    input = std::make_unique<aInputServer>();
    server = std::make_unique<GUI::Server>(res->GetImageManager(), res->GetSoundManager());
    root = server->GetRootWidget();

    // The loading screen's pictures and script first, as the loading screen reads them at once.
    aImageManager* images = res->GetImageManager();
    images->LoadList("images:LoadingScreen/_images.list", "LoadingScreen");
    images->LoadList("language:Images/LoadingScreen/_images.list", "LoadingScreen");
    server->LoadScript("gui:LoadingScreen.agui");
    server->InitializeWidgets();
    // The start-up lists, in the game's order, then the main menu's script.
    for (const auto& [list, group] : std::vector<std::pair<std::string, std::string>>{
             {"images:Particles/_images.list", "Particles"},
             {"images:_images.list", ""},
             {"language:Images/_images.list", ""},
             {"images:GamePanel/_images.list", "GamePanel"},
             {"language:Images/GamePanel/_images.list", "GamePanel"},
             {"images:PhoneRings/_images.list", "PhoneRings"},
             {"images:NpcDialogs/_images.list", "NpcDialogs"},
             {"images:Menu/_images.list", "Menu"},
             {"language:Images/Menu/_images.list", "Menu"}})
      images->AddListToTask(list, group, "");
    res->GetParticleManager()->AddListToTask("particles:_particles.list", "", "");
    res->GetSoundManager()->AddListToTask("sounds:_sounds.list", "", "~SFX~");
    res->GetMusicManager()->AddListToTask("music:playlist.txt", "", "");
    ambient.CreateResLoadingLists("sounds:main_menu_ambient.ini", "ambients:_sounds.list", res->GetSoundManager());
    res->BeginLoading();
    while (!res->IsLoadingFinished()) res->LoadStep();
    res->GetParticleManager()->LoadAllTasks();
    server->LoadScript("gui:index.agui");
    server->InitializeWidgets();
  }
  void TearDown() override {
    ambient.Clear();
    server.reset();
    input.reset();
    res.reset();
    GraphTest::TearDown();
  }

  // The named direct child of parent (null parent: the root).
  GUI::Widget* child(GUI::Widget* parent, const std::string& name) {
    return parent ? parent->GetChild(name, false) : nullptr;
  }
  GUI::Widget* descendant(GUI::Widget* parent, const std::string& name) {
    return parent ? parent->GetChild(name, true) : nullptr;
  }
  std::vector<GUI::Widget*> tagged(GUI::Widget* parent, bool (*pick)(int32_t)) {
    std::vector<GUI::Widget*> out;
    if (parent)
      for (GUI::Widget* w : parent->GetChildren())
        if (pick(w->GetTag())) out.push_back(w);
    return out;
  }

  // A hidden question window, a direct child of the root, whose direct children accept (Tag not 0)
  // and refuse (Tag 0).
  GUI::Widget* expectQuestion(const std::string& name, const std::string& accept, const std::string& refuse) {
    GUI::Widget* window = child(root, name);
    EXPECT_NE(window, nullptr) << name;
    if (!window) return nullptr;
    EXPECT_FALSE(window->IsVisible(true)) << name;
    GUI::Widget* yes = child(window, accept);
    GUI::Widget* no = child(window, refuse);
    EXPECT_TRUE(yes && yes->GetTag() != 0) << name << "/" << accept;
    EXPECT_TRUE(no && no->GetTag() == 0) << name << "/" << refuse;
    return window;
  }

  std::unique_ptr<CResManager> res;
  std::unique_ptr<aInputServer> input;
  std::unique_ptr<GUI::Server> server;
  GUI::Widget* root = nullptr;
  aAmbientSoundSystem ambient;
};

}  // namespace demo_gui

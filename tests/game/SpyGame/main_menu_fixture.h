// The main menu over a small window script: eight buttons, the name, logo and welcome widgets, the
// background and foreground planes, the two particle layers, the hover sparkles and an ambient set in a
// temporary folder that the "particles:", "sounds:" and "ambients:" assigns point at.
#pragma once
#include <memory>
#include <string>

#include "dialog_window_fixture.h"
#include "game/SpyGame/Dialogs/DialogMainMenu.h"
#include "game/resources/ParticleManager.h"
#include "game/player/GameIni.h"
#include "ox2k/core/a_fileServer.h"
#include "ox2k/gfx/a_imageManager.h"
#include "ox2k/sound/a_soundManager.h"

namespace menu_test {

// The buttons as the script places them (x, y, width, height) with their result ids.
struct MenuButton {
  const char* name;
  int x, y, w, h;
  int32_t id;
};
inline constexpr MenuButton kButtons[] = {
    {"Play", 20, 20, 40, 20, CDialogMainMenu::Play},
    {"Options", 20, 50, 40, 20, CDialogMainMenu::Options},
    {"Help", 20, 80, 40, 20, CDialogMainMenu::Help},
    {"Credits", 20, 110, 40, 20, CDialogMainMenu::Credits},
    {"Exit", 20, 140, 40, 20, CDialogMainMenu::Exit},
    {"ChangeProfile", 100, 20, 60, 24, CDialogMainMenu::ChangeProfile},
    {"RecordsTable", 100, 50, 60, 24, CDialogMainMenu::RecordsTable},
    {"MoreGames", 100, 80, 60, 24, CDialogMainMenu::MoreGames},
};

class MainMenuTest : public dialog_test::DialogWindowTest {
 protected:
  void SetUp() override {
    DialogWindowTest::SetUp();
    gameIni = std::make_unique<CGameIni>();
    aFileServer& fs = app.fileServer();
    fs.setAssign("particles", dir.file("particles/"));
    fs.setAssign("sounds", dir.file("sounds/"));
    fs.setAssign("ambients", dir.file("sounds/Ambient/"));
    // White 8 × 8 particles that stay where they are born, for as long as the test runs.
    png("spark.png", solidPicture(8, 8, 0xFFFFFFFF));
    res->GetImageManager()->AddFileToTask(dir.path(), "spark.png 8888 8888", "particles", "");
    res->GetImageManager()->LoadAllTasks();
    const std::string psys =
        "fps 30\ntexture spark\nemit_per_sec 20 20\nparticle_life 100 100\nemitter_life -1 -1\nvelocity 0 0\n"
        "size_min 8 8\nsize_mid 8 8\nsize_max 8 8\ncolor FFFFFFFF FFFFFFFF FFFFFFFF 0 0\n";
    text("particles/MainMenu/OverBack/back.psys", psys);
    text("particles/MainMenu/OverBack/_auto_particles.list", "back, 230, 100\n");
    text("particles/MainMenu/OverCover/cover.psys", psys);
    text("particles/MainMenu/OverCover/_auto_particles.list", "cover 200 150\n");
    text("particles/Menu_hover_option.psys", psys);
    res->GetParticleManager()->AddFileToTask(dir.file("particles/"), "Menu_hover_option", "", "");
    res->GetParticleManager()->LoadAllTasks();
  }
  void TearDown() override {
    dropOwned();
    gameIni.reset();
    DialogWindowTest::TearDown();
  }

  // The menu window with every widget; leaves out the named ones.
  static std::string menuScript(const std::string& without = "", int windowX = 0, int windowY = 0) {
    auto widget = [&](const std::string& name, int x, int y, int w, int h, const std::string& extra = "") {
      if (without.find("|" + name + "|") != std::string::npos) return std::string();
      return " widget " + name + "\n {\n  AreaRect " + std::to_string(x) + " " + std::to_string(y) + " " +
             std::to_string(w) + " " + std::to_string(h) + "\n" + extra + " }\n";
    };
    std::string body = widget("Background", 0, 0, 256, 192);
    for (const MenuButton& b : kButtons) body += widget(b.name, b.x, b.y, b.w, b.h);
    body += widget("UserName", 100, 140, 100, 20) + widget("GameLogo", 180, 10, 60, 30) +
            widget("Welcome", 180, 160, 60, 20) + widget("Foreground", 0, 0, 256, 192, "  Static 1\n");
    return "window MainMenu\n{\n AreaRect " + std::to_string(windowX) + " " + std::to_string(windowY) +
           " 256 192\n" + body + "}\n";
  }

  // An ambient set of one looping tone, as the menu's sound list names it.
  void writeAmbientSet() {
    wav("sounds/Ambient/wind.wav", 500);
    text("sounds/Ambient/_sounds.list", "wind.wav {}\n");
    text("sounds/main_menu_ambient.ini", "[wind]\nloop=1\nvolume=0.5\n");
  }

  // The menu made, its ambient sounds queued (and loaded), initialised and shown.
  CDialogMainMenu& shownMenu(const std::string& script = menuScript()) {
    loadScript(script);
    CDialogMainMenu& menu = own<CDialogMainMenu>();
    menu.LoadAmbientSounds();
    res->GetSoundManager()->LoadAllTasks();
    menu.Init();
    menu.Show();
    return menu;
  }

  std::unique_ptr<CGameIni> gameIni;
};

}  // namespace menu_test

#include "game/shell/Main.h"

#include "game/resources/ResManager.h"
#include "game/shell/DemoScreen.h"
#include "ox2k/core/a_cmdLine.h"
#include "ox2k/core/a_file.h"
#include "ox2k/core/a_inputServer.h"
#include "ox2k/core/a_localeServer.h"
#include "ox2k/core/a_log.h"
#include "ox2k/gfx/a_anim.h"
#include "ox2k/gfx/a_animatedCursor.h"
#include "ox2k/gfx/a_graphServer.h"
#include "ox2k/gfx/a_image.h"
#include "ox2k/sound/a_sound.h"
#include "ox2k/util/a_codepage.h"
#include "platform/clock.h"
#include "platform/pixel_formats.h"

cMain::cMain() = default;
cMain::~cMain() = default;

void cMain::assignFolders() {
  aFileServer& fs = fileServer();
  fs.setAssign("gamedata", "home:GameData/");
  fs.setAssign("images", "gamedata:Images/");
  fs.setAssign("sounds", "gamedata:Sounds/");
  fs.setAssign("ambients", "sounds:Ambient/");
  fs.setAssign("music", "gamedata:Music/");
  fs.setAssign("particles", "gamedata:Particles/");
  fs.setAssign("video", "gamedata:Video/");
  fs.setAssign("language", "gamedata:Language/" + m_gameIni.Language + "/");
  fs.setAssign("flash", "language:Flash/");
  fs.setAssign("clips", "gamedata:Clips/");
  fs.setAssign("fonts", "language:Fonts/");
  fs.setAssign("gui", "language:GUI/");
}

int cMain::init(const std::string& title, void* instance, const char* commandLine, const std::string& company) {
  if (const int result = aApplication::init(title, instance, commandLine, company); result != 0) return result;
  Services& sound = services();
  sound.soundUpdate = [] { aSound::ms_Engine.Update(); };
  sound.soundIsPaused = [] { return aSound::ms_Engine.GetGlobalPause(); };
  sound.soundSetPaused = [](bool paused) { aSound::ms_Engine.SetGlobalPause(paused); };
  m_gameIni.Load("home:Game.ini");
  assignFolders();
  m_cmdLine = std::make_unique<aCmdLine>();
  aGraphServer* graph = nullptr;
  try {
    graph = new aGraphServer(uint16_t(m_gameIni.ScrWidth), uint16_t(m_gameIni.ScrHeight), false, m_gameIni.HiColor,
                             nullptr, 103, m_gameIni.VSync, false);
  } catch (uint32_t code) {
    return int(code);
  }
  graph->setFpsPosition(10, 10);
  graph->setShowFps(m_gameIni.ShowFPS);
  new aInputServer();  // registers itself
  aAnimatedCursor::install(*graph);
  setDemoCursor();
  m_demo = std::make_unique<CDemoScreen>();
  m_resManager = std::make_unique<CResManager>();
  if (!file_exists("language:Text/Main.txt")) {
    a_log("Error: language \"%s\" not found.", m_gameIni.Language.c_str());
    return 1;
  }
  aLocaleServer* texts = m_resManager->GetLocaleServer();
  texts->loadFile("language:Text/Main.txt", "");
  if (const std::wstring* name = texts->findString("app_name", ""))
    plat::setWindowTitle(window(), string_fromWide(*name, CP_UTF8));
  return 0;
}

void cMain::setDemoCursor() {
  const char* path = "gamedata:Anims/Images/lens_cursor.png";
  if (!file_exists(path)) return;
  const aImage sheet(path, plat::D3DFMT_A4R4G4B4, plat::D3DFMT_A8R8G8B8);
  m_cursor = std::make_unique<aAnim>();
  m_cursor->setFramesFromGrid(&sheet, nullptr, 32, 32, 8);
  if (!m_cursor->getFrameCount()) return;
  m_cursor->setFrameTime(1.0f / 12.0f);
  inputServer()->setCursor(m_cursor.get(), 12, 12);
}

int cMain::shutdown() {
  m_resManager.reset();
  // The input server may already be gone (the crash handler releases it).
  delete inputServer();
  m_cursor.reset();  // its pictures go before the device
  m_demo.reset();
  delete graphServer();
  m_cmdLine.reset();
  const int result = aApplication::shutdown();
  return result < 0 ? result : 0;
}

int cMain::frameMove() {
  if (m_demo) m_demo->update();
  return 0;
}

int cMain::render() {
  aGraphServer* graph = graphServer();
  if (!graph) return 1;
  for (int attempt = 0; attempt < 32; ++attempt) {
    if (graph->beginScene()) {
      if (m_demo) m_demo->draw();
      graph->endScene();
      return 0;
    }
    plat::sleepMs(100);
  }
  return 1;
}

bool cMain::canSwitchFullscreen() {
  aGraphServer* gs = graphServer();
  return gs && gs->fitsWindow(uint16_t(m_gameIni.ScrWidth), uint16_t(m_gameIni.ScrHeight)) && !gs->isWindowedOnly() &&
         (gs->isFullscreen() || gs->hasFullscreenMode());
}

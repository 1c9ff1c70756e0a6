/*
 * Starts, runs and stops the game as the application object. init builds the services in a fixed
 * order: Game.ini, the folder prefixes, profiles and records, the graph and input servers,
 * resources, texts, the GUI and the flow. Each step relies on those before it, and a failure
 * returns before anything later is made. Each frame, frameMove hands the flow a clamped time step
 * and render draws through it. Window messages and focus changes reach the flow before the base
 * class. m_saveAtShutdown lets profiles and records be written only after they were read, and only
 * once after a lost display.
 */
#include "game/shell/Main.h"

#include <algorithm>
#include <vector>

#include "game/resources/ResManager.h"
#include "game/shell/GameFlow.h"
#include "game/player/Profile.h"
#include "ox2k/core/a_cmdLine.h"
#include "ox2k/core/a_file.h"
#include "ox2k/core/a_inputServer.h"
#include "ox2k/core/a_localeServer.h"
#include "ox2k/core/a_log.h"
#include "ox2k/gfx/a_anim.h"
#include "ox2k/gfx/a_animatedCursor.h"
#include "ox2k/gfx/a_graphServer.h"
#include "ox2k/gfx/a_image.h"
#include "ox2k/gui/a_guiServer.h"
#include "ox2k/sound/a_sound.h"
#include "ox2k/util/a_codepage.h"
#include "ox2k/util/a_random.h"
#include "platform/clock.h"
#include "platform/pixel_formats.h"
#include "platform/result_codes.h"
#include "platform/window.h"

cMain::cMain() = default;
cMain::~cMain() = default;

// The prefixes chain through one another, so their order matters. With home "home:" and language
// "en", "fonts" resolves to home:GameData/Language/en/Fonts/.
void cMain::AssignFolders(aFileServer& fs, const std::string& home, const std::string& language) {
  fs.setAssign("gamedata", home + "GameData/");
  fs.setAssign("images", "gamedata:Images/");
  fs.setAssign("sounds", "gamedata:Sounds/");
  fs.setAssign("ambients", "sounds:Ambient/");
  fs.setAssign("music", "gamedata:Music/");
  fs.setAssign("particles", "gamedata:Particles/");
  fs.setAssign("video", "gamedata:Video/");
  fs.setAssign("language", "gamedata:Language/" + language + "/");
  fs.setAssign("flash", "language:Flash/");
  fs.setAssign("clips", "gamedata:Clips/");
  fs.setAssign("fonts", "language:Fonts/");
  fs.setAssign("gui", "language:GUI/");
}

void cMain::assignFolders() { AssignFolders(fileServer(), m_home, m_gameIni.Language); }

int cMain::init(const std::string& title, void* instance, const char* commandLine, const std::string& company) {
  // A failing base init returns before profiles are read, so m_saveAtShutdown stays false and
  // shutdown writes nothing.
  if (const int result = aApplication::init(title, instance, commandLine, company); result != 0) return result;
  Services& sound = services();
  // The base class reaches the sound engine only through these hooks over its static instance.
  sound.soundUpdate = [] { aSound::ms_Engine.Update(); };
  sound.soundIsPaused = [] { return aSound::ms_Engine.GetGlobalPause(); };
  sound.soundSetPaused = [](bool paused) { aSound::ms_Engine.SetGlobalPause(paused); };
  a_log("Build: %u, %s %s %s, %s", BuildNumber, BuildKind, "compilation of", __DATE__, __TIME__);
  m_gameIni.Load(m_home + "Game.ini");
  assignFolders();
  m_cmdLine = std::make_unique<aCmdLine>();
  m_profiles.Load();
  m_records.Load();
  // Set only after both files were read.
  m_saveAtShutdown = true;

  // A game size that fills the desktop's work area is played full screen.
  Profile& profile = Profile::Current();
  const plat::Rect& area = workArea();
  // Example: a work area 1024 wide and ScrWidth 1024 gives 1024 >= 1024, so full screen is forced
  // on.
  if (!profile.fullScreen && (m_gameIni.ScrWidth >= area.width || m_gameIni.ScrHeight >= area.height))
    profile.fullScreen = true;

  aGraphServer* graph = nullptr;
  try {
    // The constructor reports failure by throwing a code, and that code becomes init's result.
    graph = new aGraphServer(uint16_t(m_gameIni.ScrWidth), uint16_t(m_gameIni.ScrHeight), profile.fullScreen,
                             m_gameIni.HiColor, nullptr, 103, m_gameIni.VSync, false);
  } catch (uint32_t code) {
    return int(code);
  }
  graph->setFpsPosition(10, 10);
  graph->setShowFps(m_gameIni.ShowFPS);
  new aInputServer();  // registers itself
  aAnimatedCursor::install(*graph);
  setDemoCursor();
  m_resManager = std::make_unique<CResManager>();
  // Returning 1 here leaves the graph and input servers for shutdown to delete.
  if (!file_exists("language:Text/Main.txt")) {
    a_log("Error: language \"%s\" not found.", m_gameIni.Language.c_str());
    return 1;
  }
  aLocaleServer* texts = m_resManager->GetLocaleServer();
  texts->loadFile("language:Text/Main.txt", "");
  if (const std::wstring* name = texts->findString("app_name", ""))
    plat::setWindowTitle(window(), string_fromWide(*name, CP_UTF8));
  m_gui = std::make_unique<GUI::Server>(m_resManager->GetImageManager(), m_resManager->GetSoundManager());
  m_flow = std::make_unique<CGameFlow>();
  m_flow->SetHome(m_home);
  // The flow starts last, once the GUI and resources it uses exist.
  m_flow->StartSequence(&m_profiles, &m_records);
  // Without this reset the first frame step would count all of start-up, though it is clamped
  // anyway.
  m_frameTimer.reset();
  return 0;
}

void cMain::setDemoCursor() {
  const char* path = "gamedata:Anims/Images/lens_cursor.png";
  if (!file_exists(path)) return;
  const aImage sheet(path, plat::D3DFMT_A4R4G4B4, plat::D3DFMT_A8R8G8B8);
  m_cursor = std::make_unique<aAnim>();
  // The sheet is cut into 32×32 frames. When none result, the default cursor stays.
  m_cursor->setFramesFromGrid(&sheet, nullptr, 32, 32, 8);
  if (!m_cursor->getFrameCount()) return;
  m_cursor->setFrameTime(1.0f / 12.0f);
  // The hot spot sits 12 pixels right and down in each frame.
  inputServer()->setCursor(m_cursor.get(), 12, 12);
}

void cMain::saveFiles() {
  // A second instance, or a display loss that already saved, leaves this false.
  if (!m_saveAtShutdown) return;
  m_profiles.Save();
  m_records.Save();
}

int cMain::shutdown() {
  saveFiles();
  // The flow goes first, then the GUI, then resources, the reverse of their making.
  m_flow.reset();
  m_gui.reset();
  m_resManager.reset();
  // The input server may already be gone (the crash handler releases it).
  delete inputServer();
  m_cursor.reset();  // its pictures go before the device
  delete graphServer();
  m_cmdLine.reset();
  const int result = aApplication::shutdown();
  // Positive base results are reported as 0.
  return result < 0 ? result : 0;
}

intptr_t cMain::windowProc(plat::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  // The flow sees every message, a close included, before the base acts on it.
  if (m_flow) m_flow->OnWindowMessage(window, message, wParam, lParam);
  // A case that could not be saved on closing: the window stays for the menu to tell the player.
  if (message == plat::WM_CLOSE && m_flow && m_flow->TakeCloseHeld()) return 0;
  return aApplication::windowProc(window, message, wParam, lParam);
}

void cMain::releaseInput() { aApplication::releaseInput(); }

int cMain::frameMove() {
  // Example: a 0.5 s stall gives a step of 0.04 s. The timer restarts right after it is read.
  m_lastStep = std::min(float(m_frameTimer.getTime()), MaxFrameTime);
  m_frameTimer.reset();
  // Once stopped for an error, every later frame fails and the loop ends.
  if (m_stoppedByError) return int(plat::E_FAIL);
  if (!m_flow) return 0;
  const bool quit = m_flow->FrameMove(m_lastStep) == CGameFlow::QuitState;
  // Checked after each step, so a missing window wins over a quit in the same frame.
  if (stopForMissingWindows()) return int(plat::E_FAIL);
  return quit ? int(plat::E_ABORT) : 0;
}

bool cMain::stopForMissingWindows() {
  if (!m_gui || m_gui->GetMissingWindows().empty()) return false;
  const std::vector<GUI::Server::MissingWindow>& missing = m_gui->GetMissingWindows();
  m_stoppedByError = true;
  for (const GUI::Server::MissingWindow& window : missing)
    a_log("Error: %s.", m_gui->DescribeMissingWindow(window).c_str());
  // The box must be clickable: the cursor is given back to the desktop first.
  if (aInputServer* input = inputServer(); input && !input->isMouseShared()) input->createMouse(true, true);
  // Every missing window is logged, but the box names only the first.
  messageBox(std::string(errorText(ErrFileNotFound)) + "\n" + m_gui->DescribeMissingWindow(missing.front()) + ".",
             true);
  return true;
}

int cMain::render() {
  aGraphServer* graph = graphServer();
  if (!graph) return 1;
  // At most 32 tries, 100 ms apart, so about 3.2 s before giving up with 1.
  for (int attempt = 0; attempt < 32; ++attempt) {
    if (graph->beginScene()) {
      if (m_flow) m_flow->Render();
      graph->endScene();
      return 0;
    }
    plat::sleepMs(100);
  }
  return 1;
}

int cMain::onDeactivate() {
  // While start-up resources still load, a focus loss neither pauses the game nor reaches the
  // flow.
  if (m_resManager && !m_resManager->IsLoadingFinished()) return 0;
  aApplication::setPause(true);
  if (m_flow) m_flow->OnDeactivate();
  return 0;
}

int cMain::onActivate() {
  aApplication::setPause(false);
  if (m_flow) m_flow->OnActivate();
  return 0;
}

void cMain::onDisplayModeChanged() {
  // SettingsChanged saves only while the profiles window is closed.
  if (const aGraphServer* graph = graphServer()) Profile::Current().fullScreen = graph->isFullscreen();
  m_profiles.SettingsChanged();
}

int cMain::onDisplayLost(const std::string& reason) {
  a_log("cMain::onDisplayLost(). The display is gone (%s): the game is saved and the program ends.",
        reason.c_str());
  if (m_flow) m_flow->OnDisplayLost();
  saveFiles();
  // Keeps the later shutdown from writing the files a second time.
  m_saveAtShutdown = false;  // written once
  endWithoutDisplay();
  return DisplayLostExitCode;
}

bool cMain::canSwitchFullscreen() {
  aGraphServer* gs = graphServer();
  // All four tests must hold: a fitting size, a server not limited to windows, and full screen
  // either current or available.
  return gs && gs->fitsWindow(uint16_t(m_gameIni.ScrWidth), uint16_t(m_gameIni.ScrHeight)) && !gs->isWindowedOnly() &&
         (gs->isFullscreen() || gs->hasFullscreenMode());
}

int GameEntry(cMain& app, void* instance, const char* commandLine) {
  a_srand(plat::tickCountMs());
  int exitCode = 0;
  const int result = app.init("Quenmoor", instance, commandLine, "Brindlewick");
  // A positive init result maps to 1 and a negative one to 2.
  if (result == 0) exitCode = app.run();
  else if (result > 0) exitCode = 1;
  else exitCode = 2;  // an engine error: a failure, whatever the loop would have said
  // This overrides whatever run returned.
  if (app.stoppedByError()) exitCode = 2;
  // Called before shutdown so the base knows the exit code first.
  app.beginShutdown(exitCode);
  app.shutdown();
  return exitCode;
}

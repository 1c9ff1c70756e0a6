// The game's application object: the game's start-up order, the frame step and drawing through the game
// flow, the reaction to focus changes and the shutdown order.
//
// Model
// - One process-wide object, made before the program entry runs. It owns the Game.ini settings, the
//   profiles and the records table from construction to destruction, and, from its start-up to its
//   shutdown, the command line, the graph and input servers (registered with the application base, where
//   they are found), the resource manager, the GUI server and the game flow.
// - Start-up (init): the application base, the build line, Game.ini, the folders, profiles then records,
//   the full-screen rule, the graph server, the input server, the resource manager, the language texts,
//   the GUI server, the game flow. Shutdown saves profiles and records, then deletes the flow and the
//   services in reverse and ends the application base.
// - Each frame: frameMove steps the flow by the time since the previous step, at most 0.04 s; the flow's
//   quit state ends the main loop. render draws through the flow.
// Failure: init returns 1 to stop quietly (a second instance, the language texts missing) and an engine
// error code (negative) when the graph server cannot be made; a window of the GUI scripts that the game
// needs and does not find stops it with the error box (frameMove); shutdown runs in every case and
// deletes what exists. Main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "game/player/GameIni.h"
#include "game/shell/Profiles/ProfilesManager.h"
#include "game/SpyGame/RecordsTable.h"
#include "ox2k/core/a_application.h"
#include "ox2k/core/a_timer.h"

class aAnim;
class aCmdLine;
class CGameFlow;
class CResManager;
namespace GUI {
class Server;
}

class cMain : public aApplication {
 public:
  // The build line's number and kind.
  static constexpr unsigned BuildNumber = 4349;
  static constexpr const char* BuildKind = "retail";
  // The largest frame step: a stall advances the game by this much only.
  static constexpr float MaxFrameTime = 0.04f;

  cMain();
  // The records table, the profiles and the settings, then the application base.
  ~cMain() override;

  // The folder read as the program's home (Game.ini, GameData/, SplashScr/, MoreGames.ini): "home:",
  // the program's folder, unless set to another before init (tests play from a folder of their own).
  void setHome(const std::string& home) { m_home = home; }
  const std::string& home() const { return m_home; }
  // The program's folder prefixes (gamedata:, images:, sounds:, language: ...) under a home folder, for a
  // language of the data.
  static void AssignFolders(aFileServer& fs, const std::string& home, const std::string& language);

  // 0 when the game runs; 1 to stop quietly (another instance was brought to the front, or
  // "language:Text/Main.txt" is missing: "Error: language \"<Language>\" not found."); the engine error
  // code of a graph server that cannot be made. Nothing after the failing step is made.
  int init(const std::string& title, void* instance, const char* commandLine, const std::string& company) override;
  // Profiles and records saved (when start-up read them), the flow and every service that exists deleted, the application base
  // ended; 0, or the base's negative result.
  int shutdown() override;
  // The message to the game flow first, then the application base, whose result is returned; a close
  // whose save failed is held (0): the window stays and the menu tells the player.
  intptr_t windowProc(plat::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) override;
  void releaseInput() override;
  // True when a window of the Game.ini size fits the desktop and the graph server allows full screen.
  bool canSwitchFullscreen() override;
  // The flow stepped by the time since the last call, at most 0.04 s; E_ABORT in the flow's quit state.
  // A window the game needs that the GUI scripts did not make (GUI::Server::GetMissingWindows) stops
  // the game: each is logged as "Error: window '<name>' of <user> is missing from the GUI scripts ...",
  // with the scripts read and where they are damaged, the error box says the first, and from then on
  // every step gives E_FAIL, which closes the window.
  int frameMove() override;
  // The game stopped for an error while it ran (a missing window): the program's exit code is 2.
  bool stoppedByError() const { return m_stoppedByError; }
  // Draws one frame: up to 32 scene starts 100 ms apart while the device is lost; 0 when a frame was
  // drawn, 1 when not.
  int render() override;
  // Nothing while the start-up resources are loading; otherwise the pause and the flow told.
  int onDeactivate() override;
  // The pause ends and the flow is told.
  int onActivate() override;
  // The graph server's full-screen flag into the current profile, written at once (SettingsChanged).
  void onDisplayModeChanged() override;
  // The display went away (the X server ended, or another program destroyed the window): logs
  // "cMain::onDisplayLost(). The display is gone (<reason>): the game is saved and the program ends.",
  // saves the case as a window close saves it (CGameFlow::OnDisplayLost; a save that fails is logged
  // and not held), the profiles and records as shutdown does, and ends what needs no display. Nothing
  // is drawn. Returns DisplayLostExitCode (3).
  int onDisplayLost(const std::string& reason) override;

  CGameIni& gameIni() { return m_gameIni; }
  ProfilesManager& profiles() { return m_profiles; }
  RecordsTableManager& records() { return m_records; }
  CResManager* resManager() const { return m_resManager.get(); }
  GUI::Server* guiServer() const { return m_gui.get(); }
  CGameFlow* gameFlow() const { return m_flow.get(); }
  // The time the last frameMove gave the flow, seconds.
  float lastStep() const { return m_lastStep; }

 private:
  void assignFolders();
  // The mouse cursor of the demo data: the magnifier, its hot spot at the lens's centre.
  void setDemoCursor();
  // When the GUI server has noted missing windows: logs them, shows the error box, true.
  bool stopForMissingWindows();
  // The profiles and the records table written back, when start-up read them.
  void saveFiles();

  std::unique_ptr<aCmdLine> m_cmdLine;
  CGameIni m_gameIni;  // home:Game.ini, read once at start-up
  std::unique_ptr<GUI::Server> m_gui;
  aTimer m_frameTimer{aTimer::PerformanceCounter};
  // Made after the input server, deleted before it; it holds the text tables.
  std::unique_ptr<CResManager> m_resManager;
  std::unique_ptr<CGameFlow> m_flow;
  ProfilesManager m_profiles;
  RecordsTableManager m_records;
  std::unique_ptr<aAnim> m_cursor;  // what the input server copies into the animated cursor
  std::string m_home = "home:";
  float m_lastStep = 0.0f;
  // Profiles and records were read at start-up: only then does shutdown write them back (a second
  // instance stops before reading and must not replace the running one's files).
  bool m_saveAtShutdown = false;
  bool m_stoppedByError = false;
};

// The program entry's work: seeds the random generator with the tick count, starts the application as
// "Quenmoor" of "Brindlewick", runs the main loop when the start succeeded and always shuts down.
// Returns the exit code: the loop's result; 1 when the start stopped quietly; 2 after an engine error
// or when the game stopped for an error while it ran. A display that goes away ends the process from
// onDisplayLost with 3, without returning here; once the loop is over (beginShutdown) it changes
// neither the exit code nor what shutdown writes.
int GameEntry(cMain& app, void* instance, const char* commandLine);

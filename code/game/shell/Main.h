// The game's application object: start-up order, frame step, drawing and shutdown of the game.
#pragma once
#include <memory>
#include <string>

#include "game/shell/GameIni.h"
#include "ox2k/core/a_application.h"

class aAnim;
class aCmdLine;
class CDemoScreen;
class CResManager;

class cMain : public aApplication {
 public:
  cMain();
  ~cMain() override;

  int init(const std::string& title, void* instance, const char* commandLine, const std::string& company) override;
  int shutdown() override;
  bool canSwitchFullscreen() override;
  int frameMove() override;
  // Draws one frame: up to 32 scene starts 100 ms apart while the device is lost; 0 when a frame was
  // drawn, 1 when not.
  int render() override;

 private:
  void assignFolders();
  // The mouse cursor of the demo data: the magnifier, its hot spot at the lens's centre.
  void setDemoCursor();

  // The graph and input servers register themselves with the base class, which is where they are
  // found; this class makes them at start-up and deletes them at shutdown.
  std::unique_ptr<aCmdLine> m_cmdLine;
  // Made after the input server, deleted before it; it holds the text tables.
  std::unique_ptr<CResManager> m_resManager;
  std::unique_ptr<aAnim> m_cursor;  // what the input server copies into the animated cursor
  std::unique_ptr<CDemoScreen> m_demo;  // the screen shown until the game's own screens exist
  CGameIni m_gameIni;  // home:Game.ini, read once at start-up
};

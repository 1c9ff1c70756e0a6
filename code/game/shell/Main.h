// The game's application object: start-up order, frame step, drawing and shutdown of the game.
#pragma once
#include <memory>

#include "ox2k/core/a_application.h"

class aCmdLine;
class aGraphServer;
class aInputServer;

class cMain : public aApplication {
 public:
  cMain();
  ~cMain() override;

  int init(const std::string& title, void* instance, const char* commandLine, const std::string& company) override;
  int shutdown() override;
  bool canSwitchFullscreen() override;

 private:
  std::unique_ptr<aCmdLine> m_cmdLine;
  aGraphServer* m_graphServer = nullptr;
  aInputServer* m_inputServer = nullptr;
};

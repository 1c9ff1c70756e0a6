#include "game/shell/Main.h"

#include "ox2k/core/a_cmdLine.h"
#include "ox2k/core/a_inputServer.h"
#include "ox2k/core/a_log.h"
#include "ox2k/gfx/a_graphServer.h"

cMain::cMain() = default;
cMain::~cMain() = default;

int cMain::init(const std::string& title, void* instance, const char* commandLine, const std::string& company) {
  if (const int result = aApplication::init(title, instance, commandLine, company); result != 0) return result;
  fileServer().setAssign("gamedata", "home:GameData/");
  m_cmdLine = std::make_unique<aCmdLine>();
  try {
    m_graphServer = new aGraphServer(1024, 768, false, true, nullptr, 103, true, false);
  } catch (uint32_t code) {
    return int(code);
  }
  m_inputServer = new aInputServer();
  return 0;
}

int cMain::shutdown() {
  // The input server may already be gone (the crash handler releases it).
  if (inputServer()) delete inputServer();
  m_inputServer = nullptr;
  delete m_graphServer;
  m_graphServer = nullptr;
  m_cmdLine.reset();
  const int result = aApplication::shutdown();
  return result < 0 ? result : 0;
}

bool cMain::canSwitchFullscreen() {
  return graphServer() && graphServer()->fitsWindow(1024, 768) && !graphServer()->isWindowedOnly();
}


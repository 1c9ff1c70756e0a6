/*
 * Forwards the main-menu set's Init and Hide to each member; Update steps the GUI server before
 * the dialogs, and Render draws only the GUI server's tree.
 */
#include "game/SpyGame/Dialogs/MainMenuDialogs.h"

#include "ox2k/gui/a_guiServer.h"

void CMainMenuDialogs::InitAll() {
  mainMenu.Init();
  options.Init();
  startNewGame.Init();
  popUpHint.Init();
  yesNo.Init();
  help.Init();
}

void CMainMenuDialogs::HideAll() {
  mainMenu.Hide();
  options.Hide();
  startNewGame.Hide();
  popUpHint.Hide();
  yesNo.Hide();
  help.Hide();
}

void CMainMenuDialogs::Update(float dt) {
  if (GUI::Server* server = GUI::Server::getSingleton()) server->Update(dt);
  popUpHint.Update(dt);
  mainMenu.Update(dt);
  options.Update(dt);
  startNewGame.Update(dt);
}

void CMainMenuDialogs::Render() {
  if (GUI::Server* server = GUI::Server::getSingleton()) server->Render();
}

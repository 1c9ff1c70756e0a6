// The dialogs of the main menu as one set, held by the game flow: the menu itself, options, the
// new-game question, the pop-up hint, the yes/no question and help (members by value, in this order).
// The flow constructs the set after the GUI server, initialises it once when the start-up resources
// have loaded, updates and draws it every frame and reads each dialog's result. The options and help
// dialogs are also handed to the game object, which shows them during play.
// Failure: each member's own. Main thread only.
#pragma once
#include "game/SpyGame/Dialogs/DialogHelp.h"
#include "game/SpyGame/Dialogs/DialogMainMenu.h"
#include "game/SpyGame/Dialogs/DialogOptions.h"
#include "game/SpyGame/Dialogs/DialogStartNewGame.h"
#include "game/SpyGame/Dialogs/MainMenuYesNo.h"
#include "game/SpyGame/Dialogs/PopUpHint.h"

class CMainMenuDialogs {
 public:
  CDialogMainMenu mainMenu;
  CDialogOptions options;
  CDialogStartNewGame startNewGame;
  CPopUpHint popUpHint;
  CMainMenuYesNo yesNo;
  CDialogHelp help;

  // Each member's Init, in member order (the main menu needs its LoadAmbientSounds first).
  void InitAll();
  // Each member's Hide, in member order.
  void HideAll();
  // The GUI server's frame, then the pop-up hint, the main menu, options and the new-game question.
  // Without a GUI server (logged by the singleton look-up) only the dialogs advance.
  void Update(float dt);
  // The GUI server draws the tree; nothing without one (logged).
  void Render();
};

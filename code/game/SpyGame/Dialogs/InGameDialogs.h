// Everything the game shows over a room while an investigation is played: the game panel, every
// in-game dialog, the three players (clips, Flash movies, comics), the tip manager and the
// investigation-complete effect, each held by value, and the pause window. The game object owns one
// set; the investigation, the rooms and the scripted events reach the members through it.
//
// Model
// - Members in construction order (also the order of InitAll and HideAll; destruction runs in
//   reverse): panel, message, complete effect, item identification, pick item, pick evidence,
//   investigation card, hint, event for item, in-game menu, save-and-exit confirmation, comics player,
//   search finished, location finished, tips, personage dialogue, phone call, yes/no question, Flash
//   player, clips player, photo crop, photo analysing, warning message, time is over, choose mode,
//   organizer instructions. The bonus-symbol strip belongs to the panel.
// - Update runs the GUI server and the pop-up hint first, so a click on a control has set its dialog's
//   result when the members update; Render draws the GUI (panel and dialogs) under the complete effect.
// - The pause window is the widget "InGamePause" anywhere under the GUI root, found by InitAll; without
//   a GUI server at all it is held as a plain visible flag.
// - The set is not a dialog and has no virtual operations.
// Failure: operations on members before InitAll change nothing of their dialog state (each member's own
// rule). Main thread only.
#pragma once
#include <string>

#include "game/SpyGame/Dialogs/DialogHint.h"
#include "game/SpyGame/Dialogs/DialogDrevikOrganInst.h"
#include "game/SpyGame/Dialogs/DialogInvCard.h"
#include "game/SpyGame/Dialogs/DialogItemIdent.h"
#include "game/SpyGame/Dialogs/DialogMessage.h"
#include "game/SpyGame/Dialogs/DialogPhoneRing.h"
#include "game/SpyGame/Dialogs/DialogPickEvidence.h"
#include "game/SpyGame/Dialogs/DialogSpeakPersonages.h"
#include "game/SpyGame/Dialogs/DialogSpyGamePanel.h"
#include "game/SpyGame/Dialogs/DialogTextMessage.h"
#include "game/SpyGame/Dialogs/DlgClipsPlayer.h"
#include "game/SpyGame/Dialogs/DlgFlashPlayer.h"
#include "game/SpyGame/Dialogs/InGameQuestions.h"
#include "game/SpyGame/Dialogs/InvestigationCompleteEffect.h"
#include "game/SpyGame/Dialogs/PhotoDialogs.h"
#include "game/SpyGame/Dialogs/ScenePlayer.h"
#include "game/SpyGame/Dialogs/TipManager.h"

class CBonusLogo;

class CInGameDialogs {
 public:
  // A timed message closes by itself after this many seconds.
  static constexpr float MessageSeconds = 30.0f;
  // The tips file.
  static constexpr const char* TipsPath = "gamedata:tips.ini";

  CInGameDialogs() = default;
  CInGameDialogs(const CInGameDialogs&) = delete;
  CInGameDialogs& operator=(const CInGameDialogs&) = delete;

  // Once: every member's Init in member order (the tips from "gamedata:tips.ini", the personage
  // dialogue with the message dialog), then the pause window; later calls change nothing.
  void InitAll();
  // One frame: the GUI server, the pop-up hint, then panel, message, hint, complete effect, comics,
  // tips, personage dialogue, phone call, Flash player, clips player.
  void Update(float dt);
  // The GUI server's step alone (the windows take input); nothing without a GUI.
  void UpdateGui(float dt);
  // The GUI (every visible window, the panel and the dialogs), then the complete effect on top.
  void Render();
  // Every dialog and player hidden but the panel; the complete effect stopped; the tip balloon and the
  // pause window hidden.
  void HideAll();
  // The panel hidden, then HideAll.
  void HideAllWithPanel();
  // The text of the id in the group in the message dialog; timed: it closes by itself after 30 s.
  void ShowMessage(const std::string& textId, const std::string& group, bool timed);
  // The pause window shown (and brought to the front) or hidden; nothing while the complete effect
  // plays.
  void ShowPauseWindow(bool show);
  bool IsPauseWindowShown() const;
  // "InGamePause"; null without it.
  GUI::Widget* GetPauseWindow() const { return m_pauseWindow; }
  // The message dialog is visible and the point lies inside its window.
  bool IsPointInShownMessage(int x, int y) const { return m_message.IsPointInside(x, y); }
  bool IsInitialised() const { return m_initialised; }

  CDialogSpyGamePanel& GetPanel() { return m_panel; }
  const CDialogSpyGamePanel& GetPanel() const { return m_panel; }
  CDialogMessage& GetDialogMessage() { return m_message; }
  const CDialogMessage& GetDialogMessage() const { return m_message; }
  CInvestigationCompleteEffect& GetCompleteEffect() { return m_completeEffect; }
  CDialogItemIdent& GetItemIdent() { return m_itemIdent; }
  CDialogPickItem& GetPickItem() { return m_pickItem; }
  CDialogPickEvidence& GetPickEvidence() { return m_pickEvidence; }
  CDialogInvCard& GetInvCard() { return m_invCard; }
  CDialogHint& GetHint() { return m_hint; }
  CDialogEventForItem& GetEventForItem() { return m_eventForItem; }
  CDialogInGameMenu& GetInGameMenu() { return m_inGameMenu; }
  CDialogConfirmSaveExit& GetConfirmSaveExit() { return m_confirmSaveExit; }
  ScenePlayer& GetScenePlayer() { return m_scenePlayer; }
  CDialogSearchFinish& GetSearchFinish() { return m_searchFinish; }
  CDialogLocFinish& GetLocFinish() { return m_locFinish; }
  CTipManager& GetTipManager() { return m_tipManager; }
  CDialogSpeakPersonages& GetSpeakPersonages() { return m_speakPersonages; }
  CDialogPhoneRing& GetPhoneRing() { return m_phoneRing; }
  CDialogYesNo& GetYesNo() { return m_yesNo; }
  CDlgFlashPlayer& GetFlashPlayer() { return m_flashPlayer; }
  CDlgClipsPlayer& GetClipsPlayer() { return m_clipsPlayer; }
  CDialogPhotoCrop& GetPhotoCrop() { return m_photoCrop; }
  CDialogPhotoAnalysing& GetPhotoAnalysing() { return m_photoAnalysing; }
  CDialogWarningMessage& GetWarningMessage() { return m_warningMessage; }
  CDialogTimeIsOver& GetTimeIsOver() { return m_timeIsOver; }
  CDialogChooseMode& GetChooseMode() { return m_chooseMode; }
  CDialogDrevikOrganInst& GetOrganInst() { return m_organInst; }
  // The panel's bonus-symbol strip.
  CBonusLogo& GetBonusLogo();

 private:
  CDialogSpyGamePanel m_panel;
  CDialogMessage m_message;
  CInvestigationCompleteEffect m_completeEffect;
  CDialogItemIdent m_itemIdent;
  CDialogPickItem m_pickItem;
  CDialogPickEvidence m_pickEvidence;
  CDialogInvCard m_invCard;
  CDialogHint m_hint;
  CDialogEventForItem m_eventForItem;
  CDialogInGameMenu m_inGameMenu;
  CDialogConfirmSaveExit m_confirmSaveExit;
  ScenePlayer m_scenePlayer;
  CDialogSearchFinish m_searchFinish;
  CDialogLocFinish m_locFinish;
  CTipManager m_tipManager;
  CDialogSpeakPersonages m_speakPersonages;
  CDialogPhoneRing m_phoneRing;
  CDialogYesNo m_yesNo;
  CDlgFlashPlayer m_flashPlayer;
  CDlgClipsPlayer m_clipsPlayer;
  CDialogPhotoCrop m_photoCrop;
  CDialogPhotoAnalysing m_photoAnalysing;
  CDialogWarningMessage m_warningMessage;
  CDialogTimeIsOver m_timeIsOver;
  CDialogChooseMode m_chooseMode;
  CDialogDrevikOrganInst m_organInst;
  bool m_initialised = false;
  GUI::Widget* m_pauseWindow = nullptr;  // "InGamePause", owned by the GUI server
  bool m_pauseWindowExists = false;
  bool m_pauseShown = false;             // without a GUI server
};

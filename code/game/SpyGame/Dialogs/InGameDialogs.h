// Everything the game shows over a room while an investigation is played: the game panel, the in-game
// dialogs, the players, the tips and the investigation-complete effect, each held by value. The game
// object owns one set; the investigation, the rooms and the scripted events reach the members through
// it.
//
// Held so far: the game panel and the message dialog, with the whole-set operations over them
// (initialise once, update per frame, hide all with or without the panel) and the message shown for the
// rooms and events. The other members join the set as they are built. Main thread only.
#pragma once
#include <string>

#include "game/SpyGame/Dialogs/DialogMessage.h"
#include "game/SpyGame/Dialogs/DialogSpyGamePanel.h"

class CInGameDialogs {
 public:
  // A timed message closes by itself after this many seconds.
  static constexpr float MessageSeconds = 30.0f;

  CInGameDialogs() = default;
  CInGameDialogs(const CInGameDialogs&) = delete;
  CInGameDialogs& operator=(const CInGameDialogs&) = delete;

  // Once: the panel's and the message dialog's Init, in that order; later calls change nothing.
  void InitAll();
  // One frame: the panel, then the message dialog.
  void Update(float dt);
  // The message hidden; the panel is left as it is.
  void HideAll();
  // The panel hidden, then HideAll.
  void HideAllWithPanel();
  // The text of the id in the group in the message dialog; timed: it closes by itself after 30 s.
  void ShowMessage(const std::string& textId, const std::string& group, bool timed);
  // The message dialog is visible and the point lies inside its window.
  bool IsPointInShownMessage(int x, int y) const { return m_message.IsPointInside(x, y); }

  CDialogSpyGamePanel& GetPanel() { return m_panel; }
  const CDialogSpyGamePanel& GetPanel() const { return m_panel; }
  CDialogMessage& GetDialogMessage() { return m_message; }
  const CDialogMessage& GetDialogMessage() const { return m_message; }

 private:
  CDialogSpyGamePanel m_panel;
  CDialogMessage m_message;
};

// Everything the game shows over a room while an investigation is played: the game panel, the in-game
// dialogs, the players, the tips and the investigation-complete effect, each held by value. The game
// object owns one set; the investigation, the rooms and the scripted events reach the members through
// it.
//
// Held so far: the message dialog. The other members and the whole-set operations (initialise, update,
// render, hide all) come with the panel and the dialogs. Main thread only.
#pragma once
#include "game/SpyGame/Dialogs/DialogMessage.h"

class CInGameDialogs {
 public:
  CInGameDialogs() = default;
  CInGameDialogs(const CInGameDialogs&) = delete;
  CInGameDialogs& operator=(const CInGameDialogs&) = delete;

  CDialogMessage& GetDialogMessage() { return m_message; }
  const CDialogMessage& GetDialogMessage() const { return m_message; }

 private:
  CDialogMessage m_message;
};

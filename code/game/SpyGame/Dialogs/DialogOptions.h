// The options dialog: sound, music and ambient volumes, full screen, tips and the game mode. The shell
// holds it with the main-menu dialogs and hands it to the game object, which shows the same dialog
// during play.
//
// Held here: the dialog protocol and what the game object sets: the "carefree_mode" box shown during
// play, and the carefree lock (set to the profile's carefree flag when the in-game menu opens; with it
// the box is disabled while Carefree is on). The window, its sliders and boxes come with the main-menu
// window script.
// Results: 3 cancel, 4 apply, 5 carefree ticked. Main thread only.
#pragma once
#include <cstdint>

#include "game/SpyGame/Dialogs/DialogBase.h"

class CDialogOptions : public CDialogBase {
 public:
  enum Result : int32_t { Cancel = 3, Apply = 4, CarefreeTicked = 5 };

  void SetCarefreeLock(bool locked) { m_carefreeLocked = locked; }
  bool IsCarefreeLocked() const { return m_carefreeLocked; }
  // The "carefree_mode" box shown or hidden.
  void SetCarefreeBoxVisible(bool visible) { m_carefreeBoxVisible = visible; }
  bool IsCarefreeBoxVisible() const { return m_carefreeBoxVisible; }

 private:
  bool m_carefreeLocked = false;
  bool m_carefreeBoxVisible = false;
};

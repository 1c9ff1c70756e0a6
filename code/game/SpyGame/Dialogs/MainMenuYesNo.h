// A yes/no question of the main menu (leaving the game): "Yes" answers 3, "No" 4.
//
// Model: a controller over the window "MainMenuYesNo" with the question in "text".
// Failure: a text id without a text shows "String '<id>' not found!"; a missing window stops the game
// (logged and noted by the base); a missing control leaves its part inert. Main thread only.
#pragma once
#include <cstdint>
#include <string>

#include "game/SpyGame/Dialogs/DialogBase.h"

namespace GUI {
class Widget;
}

class CMainMenuYesNo : public CDialogBase {
 public:
  enum Result : int32_t { Yes = 3, No = 4 };

  CMainMenuYesNo() = default;
  ~CMainMenuYesNo() override;

  // Once (state 0 only): binds the window, "text", "Yes" and "No"; then the base Init.
  void Init() override;
  // "text" shows the text of the id in the group (or the missing-text line), then the dialog is shown.
  void ShowText(const std::string& textId, const std::string& group);

 private:
  GUI::Widget* m_text = nullptr;
};

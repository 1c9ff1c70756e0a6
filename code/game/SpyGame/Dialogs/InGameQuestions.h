// The in-game questions: small dialogs that interrupt play with buttons and nothing to fill but the
// yes/no question's text. Each is a CDialogBase; its owner (the investigation or the game object)
// shows it, polls the result of the button pressed and hides it.
//   CDialogChooseMode      "ChooseMode":      Timed 3, Carefree 4
//   CDialogConfirmSaveExit "ConfirmSaveExit": btn_yes 3, btn_no 4
//   CDialogInGameMenu      "InGameMenu":      resume 3, options 4, exit 5, help 6
//   CDialogYesNo           "DialogYesNo":     Yes 3, No 4 (and its "text")
//   CDialogTimeIsOver      "TimeIsOver":      Yes 3, No 4
// Failure: as CDialogBase (nothing before Init). Main thread only.
#pragma once
#include <string>

#include "game/SpyGame/Dialogs/DialogButtons.h"

class CDialogChooseMode : public CDialogButtons {
 public:
  enum Result : int32_t { Timed = 3, Carefree = 4 };

  // The window "ChooseMode" with "Timed" and "Carefree".
  void Init() override;
};

class CDialogConfirmSaveExit : public CDialogButtons {
 public:
  enum Result : int32_t { Yes = 3, No = 4 };

  // The window "ConfirmSaveExit" with "btn_yes" and "btn_no".
  void Init() override;
};

class CDialogInGameMenu : public CDialogButtons {
 public:
  enum Result : int32_t { Resume = 3, Options = 4, Exit = 5, Help = 6 };

  // The window "InGameMenu" with "resume", "options", "exit" and "help".
  void Init() override;
};

class CDialogYesNo : public CDialogButtons {
 public:
  enum Result : int32_t { Yes = 3, No = 4 };

  // The window "DialogYesNo" with "Yes", "No" and its "text".
  void Init() override;

  // The text of the id in the group ("String '<id>' not found!" when missing) into "text", laid out
  // again, then Show. Nothing is shown before Init.
  void ShowText(const std::string& textId, const std::string& group);
  const std::wstring& GetText() const { return m_text; }
  const std::string& GetTextId() const { return m_textId; }

 private:
  std::string m_textId;
  std::wstring m_text;
  GUI::Widget* m_textWidget = nullptr;
};

class CDialogTimeIsOver : public CDialogButtons {
 public:
  enum Result : int32_t { Yes = 3, No = 4 };

  // The window "TimeIsOver" with "Yes" and "No".
  void Init() override;
};

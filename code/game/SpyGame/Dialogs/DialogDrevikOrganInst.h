// The banquet organizer's instructions (window "DrevikOrganInstr"): a text and one of two buttons,
// "Begin" when the mini-game starts and "Continue" when it resumes; both mean "go on" (result 3).
// Failure: a text id without text shows "String '<id>' not found!". Main thread only.
#pragma once
#include <string>

#include "game/SpyGame/Dialogs/DialogButtons.h"

class CDialogDrevikOrganInst : public CDialogButtons {
 public:
  enum Result : int32_t { GoOn = 3 };

  // The window "DrevikOrganInstr" with "text", "Begin" and "Continue".
  void Init() override;
  // "Begin" visible exactly when begin, "Continue" exactly when not.
  void SetBeginMode(bool begin);
  bool IsBeginVisible() const { return m_beginMode; }
  bool IsContinueVisible() const { return !m_beginMode; }
  // The text of the id in the group; when the group lacks it, the id's text without a group; when
  // still empty, "String '<id>' not found!".
  void SetText(const std::string& textId, const std::string& group);
  const std::wstring& GetText() const { return m_text; }

 private:
  bool m_beginMode = true;
  std::wstring m_text;
  GUI::Widget* m_textWidget = nullptr;
  GUI::Widget* m_begin = nullptr;
  GUI::Widget* m_continue = nullptr;
};

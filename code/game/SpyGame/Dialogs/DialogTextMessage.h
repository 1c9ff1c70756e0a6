// The in-game notices with one line of text and an "Ok" or "Continue" button (result 3): the collected
// item (CDialogPickItem, "PickItem"), the end of a search (CDialogSearchFinish, "SearchFinish"), the end
// of a location (CDialogLocFinish, "LocFinish") and the warning (CDialogWarningMessage,
// "WarningMessage"). They share the text of their window's "text" child (CDialogTextMessage): set as
// a wide text, or from the text tables by id and group.
// Failure: a text id without text shows "String '<id>' not found!". Main thread only.
#pragma once
#include <string>

#include "game/SpyGame/Dialogs/DialogButtons.h"

class CDialogTextMessage : public CDialogButtons {
 public:
  // The button's result.
  enum Result : int32_t { Ok = 3 };

  // The "text" child shows the text, laid out again.
  void SetText(const std::wstring& text);
  // The text of the id in the group, or "String '<id>' not found!" when it is empty.
  void SetText(const std::string& textId, const std::string& group);
  const std::wstring& GetText() const { return m_text; }

 protected:
  // The window with its button (answering 3) and its "text" (see CDialogButtons::InitWindow). Gives
  // the window, or null.
  GUI::Widget* InitTextWindow(const char* className, const char* windowName, const char* button = "Ok");

 private:
  std::wstring m_text;
  GUI::Widget* m_textWidget = nullptr;
};

class CDialogPickItem : public CDialogTextMessage {
 public:
  // The window "PickItem" with "Continue", "text" and "ItemArea".
  void Init() override;
  // The "ItemArea" widget, or null.
  GUI::Widget* GetItemArea() const { return m_itemArea; }
  // The window's area (where the collected item is drawn).
  aRect GetWindowRect() const { return GetPosition(); }

 private:
  GUI::Widget* m_itemArea = nullptr;
};

class CDialogSearchFinish : public CDialogTextMessage {
 public:
  // The window "SearchFinish" with "Ok" and "text".
  void Init() override { InitTextWindow("CDialogSearchFinish", "SearchFinish"); }
};

class CDialogLocFinish : public CDialogTextMessage {
 public:
  // The window "LocFinish" with "Ok" and "text".
  void Init() override { InitTextWindow("CDialogLocFinish", "LocFinish"); }
};

class CDialogWarningMessage : public CDialogTextMessage {
 public:
  // The window "WarningMessage" with "Ok" and "text".
  void Init() override { InitTextWindow("CDialogWarningMessage", "WarningMessage"); }
};

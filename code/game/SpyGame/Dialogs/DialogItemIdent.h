// The dialogs in which a personage speaks about an item: the identification of an item
// (CDialogItemIdent, window "ItemIdent": the personage's picture "NPC", the text in "DialogWindow", the
// identified item drawn in "IdentItem") and an event about an item (CDialogEventForItem, window
// "EventForItem": picture and text). Both report "Continue" as 3. The investigation fills them from
// the scripted events, shows them and waits for the result.
// Failure: a text id without text shows "String '<id>' not found!"; no image leaves the picture empty.
// Main thread only.
#pragma once
#include <string>

#include "game/SpyGame/Dialogs/DialogButtons.h"

class aImage;

// The personage's picture "NPC" and the text shared by both dialogs.
class CDialogNpcSpeech : public CDialogButtons {
 public:
  enum Result : int32_t { Continue = 3 };

  // The picture "NPC" shows the image (none: empty).
  void SetNpcImage(aImage* image);
  aImage* GetNpcImage() const { return m_npcImage; }
  const std::wstring& GetText() const { return m_text; }

 protected:
  // The window with "Continue" and "NPC"; the text widget is the window's "text", or, given a text
  // parent, that widget's "text". Gives the window, or null.
  GUI::Widget* InitSpeechWindow(const char* className, const char* windowName, const char* textParent);
  // The text kept and shown in the text widget, laid out again.
  void ShowSpeech(const std::wstring& text);

 private:
  std::wstring m_text;
  aImage* m_npcImage = nullptr;
  GUI::Widget* m_npcWidget = nullptr;
  GUI::Widget* m_textWidget = nullptr;
};

class CDialogItemIdent : public CDialogNpcSpeech {
 public:
  // The window "ItemIdent": "Continue", "NPC", "DialogWindow" and its "text"; the "IdentItem" area.
  void Init() override;
  // The text of the id in the group, or "String '<id>' not found!".
  void SetText(const std::string& textId, const std::string& group);
  // The "IdentItem" area moved by the window's position: where the identified item is drawn.
  aRect GetIdentItemRect() const;
  // The "IdentItem" area inside the window, as the window script places it.
  void SetIdentItemArea(const aRect& area) { m_identItemArea = area; }

 private:
  aRect m_identItemArea;
};

class CDialogEventForItem : public CDialogNpcSpeech {
 public:
  // The window "EventForItem": "Continue", "NPC" and "text".
  void Init() override;
  // The text of the id in the group; when the group lacks it, the id's text without a group; when
  // still empty, "String '<id>' not found!".
  void SetText(const std::string& textId, const std::string& group);
};

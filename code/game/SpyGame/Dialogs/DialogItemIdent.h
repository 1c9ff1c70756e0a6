// The dialogs in which a personage speaks about an item: the identification of an item
// (CDialogItemIdent, window "ItemIdent": the personage's picture "NPC", the text in "DialogWindow", the
// identified item drawn in "IdentItem") and an event about an item (CDialogEventForItem, window
// "EventForItem": picture and text). Both report "Continue" as 3. The investigation fills them from
// the scripted events, shows them and waits for the result.
// Failure: a text id without text shows "String '<id>' not found!"; no image leaves the picture empty.
// Main thread only.
#pragma once
#include <string>

#include "game/SpyGame/Dialogs/DialogBase.h"

class aImage;

// The personage's picture "NPC" shared by both dialogs.
class CDialogNpcSpeech : public CDialogBase {
 public:
  enum Result : int32_t { Continue = 3 };

  // The picture shows the image (none: empty).
  void SetNpcImage(aImage* image) { m_npcImage = image; }
  aImage* GetNpcImage() const { return m_npcImage; }
  const std::wstring& GetText() const { return m_text; }

 protected:
  std::wstring m_text;

 private:
  aImage* m_npcImage = nullptr;
};

class CDialogItemIdent : public CDialogNpcSpeech {
 public:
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
  // The text of the id in the group; when the group lacks it, the id's text without a group; when
  // still empty, "String '<id>' not found!".
  void SetText(const std::string& textId, const std::string& group);
};

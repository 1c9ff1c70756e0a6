// A new investigation card (window "InvCard"): the card's big picture in "InvCardArea", which takes the
// picture's size, and "Continue" (result 3). Hiding removes the picture so the next card starts empty.
// Main thread only.
#pragma once
#include "game/SpyGame/Dialogs/DialogButtons.h"

class aImage;

class CDialogInvCard : public CDialogButtons {
 public:
  enum Result : int32_t { Continue = 3 };

  // The window "InvCard" with "Continue" and "InvCardArea" (whose script rectangle is the card area).
  void Init() override;
  // "InvCardArea" shows the image and takes its width and height (none: empty).
  void SetImage(aImage* image);
  aImage* GetImage() const { return m_image; }
  // The card area's rectangle inside the window.
  const aRect& GetCardArea() const { return m_cardArea; }
  // Nothing before Init; otherwise the picture is removed, then the window hidden.
  void Hide() override;

 private:
  aImage* m_image = nullptr;
  aRect m_cardArea;
  GUI::Widget* m_areaWidget = nullptr;
};

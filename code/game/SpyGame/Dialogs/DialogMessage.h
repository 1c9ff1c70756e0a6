// The message box that slides up from the bottom of the screen with a line of text: personages'
// comments, the texts of scripted events and hints. It closes when clicked, or by itself after a time,
// sliding out.
//
// Held so far: whether the dialog is shown and its slide, which is what the scripted events wait on
// (a message counts as visible while it is shown or still sliding in). The window, its text, the
// portrait, the timer, the slide animation and the save block come with the dialog framework.
// Main thread only.
#pragma once
#include <cstdint>

#include "ox2k/core/a_serialize.h"

class CDialogMessage : public aSerialize::aSerializeEntity {
 public:
  enum SlideMode : int32_t { SlideStill = 0, SlideIn = 1, SlideOut = 2 };

  CDialogMessage() : aSerializeEntity("<DialogMessage>") {}
  CDialogMessage(const CDialogMessage&) = delete;
  CDialogMessage& operator=(const CDialogMessage&) = delete;

  // Shown, starting to slide in from below the screen.
  void Show();
  // Hidden at once; a slide in progress goes on.
  void Hide() { m_shown = false; }
  // Shown, or still sliding in.
  bool IsVisible() const { return m_shown || m_slideMode == SlideIn; }

  int32_t GetSlideMode() const { return m_slideMode; }
  float GetSlideProgress() const { return m_slideProgress; }

 private:
  bool m_shown = false;
  float m_slideProgress = 0.0f;  // 0 fully down (off screen), 1 fully up
  int32_t m_slideMode = SlideStill;
};

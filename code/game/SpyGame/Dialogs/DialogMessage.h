// The message box that slides up from the bottom of the screen with a line of text and the current
// personage's portrait: personages' comments, the texts of scripted events and hints. It closes when
// clicked, or by itself after a time, sliding out.
//
// Model
// - Dialog state: 0 until Init, 1 hidden, 2 shown. The window "Message" with its "text" and "PersIcon";
//   a click on "Close" or on the window hides it at once. The window's area and alpha as the script
//   set them are kept; the slide moves the window and fades it, and the destructor puts it back.
//   Without a GUI server the window is held as these plain values alone.
// - Slide: hidden → sliding in (1/3 s, from just below the screen) → still → sliding out (auto-close
//   only, 1/3 s) → hidden. A click hides it at once. While sliding in it counts as visible even when
//   it was hidden by a click.
// - A press in the message's first second (PressGuard, from Show) does not close it, on the window or
//   its close mark: the word can come up by itself (a won puzzle left when its jingle ends) under a
//   click already on its way, meant for the room. The slide takes a third of it; the rest outlasts a
//   player's reaction to the word coming up. Presses after it close the message as before.
// - It holds the shown text id and its string group, the text itself, and the personage whose portrait
//   is shown ("<name>_icon", when the image manager has it).
// Failure: a text id without text shows "String '<id>' not found!"; Show and Hide before Init do
// nothing. Saved as the object "<DialogMessage>". Main thread only.
#pragma once
#include <cstdint>
#include <string>

#include "game/SpyGame/Dialogs/DialogBase.h"
#include "ox2k/core/a_serialize.h"
#include "ox2k/util/a_rect.h"

class CDialogMessage : public CDialogBase, public aSerialize::aSerializeEntity {
 public:
  enum SlideMode : int32_t { SlideStill = 0, SlideIn = 1, SlideOut = 2 };
  static constexpr float SlideSpeed = 3.0f;  // progress per second
  static constexpr float PressGuard = 1.0f;  // seconds after Show in which a press does not close it

  CDialogMessage() : aSerializeEntity("<DialogMessage>") {}
  // The window back at its scripted place and alpha (while its GUI lives).
  ~CDialogMessage() override;
  CDialogMessage(const CDialogMessage&) = delete;
  CDialogMessage& operator=(const CDialogMessage&) = delete;

  // Once (state 0 only): the window "Message", its "text", "PersIcon" and "Close"; keeps the window's
  // position and alpha and the screen height (the graph server's, else the window's bottom edge);
  // hidden, state 1.
  void Init() override;
  // Nothing in state 0. The window moves just below the screen and starts sliding in; state 2. Presses
  // in the next PressGuard seconds do not close it.
  void Show() override;
  // Shown, or still sliding in.
  bool IsVisible() const override { return CDialogBase::IsVisible() || m_slideMode == SlideIn; }
  // The window's current rectangle (its x, the slide's y, its width and height).
  aRect GetPosition() const override;
  // Visible and the point inside the window's current rectangle.
  bool IsPointInside(int x, int y) const;

  // The text of the id in the group, or "String '<id>' not found!" when it is empty.
  void SetText(const std::string& textId, const std::string& group);
  // The portrait of the personage: the image "<name>_icon" when the image manager has it, else none.
  void SetPersonageIcon(const std::string& personageName);
  // Nothing when visible with that text id already; otherwise the text is set and the dialog shown.
  void ShowMessage(const std::string& textId, const std::string& group);
  // Visible with that text id: only the auto-close time restarts. Otherwise as ShowMessage, closing by
  // itself after the seconds.
  void ShowMessageTimed(const std::string& textId, const std::string& group, float seconds);
  // One frame: the auto-close time, the slide and the time since Show.
  void Update(float dt);
  // The save block: state, timer, slide, text id, icon personage, text position and text. Throws
  // aSerializeException on a damaged archive. A loaded message closes on the first press.
  void Serialize(aSerialize::aSerializeUnit& unit, uint8_t version);

  // The window's area as the script placed it; kept by Init.
  const aRect& GetWindowArea() const { return m_window; }

  int32_t GetSlideMode() const { return m_slideMode; }
  float GetSlideProgress() const { return m_slideProgress; }
  float GetAutoCloseTime() const { return m_autoCloseTime; }
  bool IsAutoCloseOn() const { return m_autoCloseOn; }
  const std::string& GetTextId() const { return m_textId; }
  const std::string& GetGroup() const { return m_group; }
  const std::wstring& GetText() const { return m_text; }
  const std::string& GetIconPersonage() const { return m_iconPersonage; }
  // "<name>_icon", or empty when there is no such image.
  const std::string& GetIconImage() const { return m_iconImage; }
  int32_t GetWindowY() const { return m_windowY; }
  float GetWindowAlpha() const { return m_windowAlpha; }
  // Seconds since Show (counted up to PressGuard).
  float GetShownTime() const { return m_shownTime; }

 private:
  void ApplySlide();
  // A press on "Close" or the window: marks whether it came within the guard time.
  bool OnPress(GUI::EventArgs& args);
  // A click on "Close" or the window: hides the dialog unless its press came within the guard time.
  bool OnClose(GUI::EventArgs& args);

  GUI::Widget* m_textWidget = nullptr;  // "text"
  GUI::Widget* m_iconWidget = nullptr;  // "PersIcon"
  float m_autoCloseTime = 0.0f;
  bool m_autoCloseOn = false;
  int32_t m_screenHeight = 0;
  float m_alpha = 1.0f;          // as the script set it
  int32_t m_windowY = 0;         // the slide's current y
  float m_windowAlpha = 1.0f;    // the slide's current alpha
  float m_slideProgress = 0.0f;  // 0 fully down (off screen), 1 fully up
  int32_t m_slideMode = SlideStill;
  float m_shownTime = PressGuard;  // since Show, up to PressGuard
  bool m_earlyPress = false;       // the press now held came within the guard time
  std::string m_textId;
  std::string m_group;
  std::wstring m_text;
  int32_t m_textX = 0;           // the text's position inside the window
  int32_t m_textY = 0;
  std::string m_iconPersonage;
  std::string m_iconImage;
};

// A collected piece of evidence (window "PickEvidence", "Continue" 3): the item drawn in an item box
// that grows to the item's size, and an optional text below it in a text window. The panel, the text
// window and the window itself grow or shrink with them and the window stays centred where its script
// placed it.
//
// Model: the script's rectangles of the window (W), "item_box" (B), "panel" (P), "text_window" (T) and
// "text" (X) are kept (SetLayout, by the window script); SetContent lays out the current rectangles
// from them. The text's laid-out height comes from the text measure (one line, the kept text height,
// until the window's font lays it out).
// Failure: none; 16-bit rectangle arithmetic as the window's. Main thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "game/SpyGame/Dialogs/DialogButtons.h"

class CDialogPickEvidence : public CDialogButtons {
 public:
  enum Result : int32_t { Continue = 3 };

  // The window "PickEvidence" with "Continue"; "panel", in it "item_box", "over_style" and
  // "text_window", in that "text_window_over_style" and "text". Their script rectangles become the
  // layout (SetLayout).
  void Init() override;
  // The laid-out height of a text at a width.
  using TextMeasure = std::function<float(const std::wstring& text, int32_t width)>;

  struct Layout {
    aRect window;
    aRect itemBox;
    aRect panel;
    aRect textWindow;
    aRect text;
  };

  // The script's rectangles (also the current ones).
  void SetLayout(const Layout& layout);
  void SetTextMeasure(TextMeasure measure) { m_measure = std::move(measure); }
  // Lays out the item box (at least minItemBoxWidth × height), the text, the text window, the panel and
  // the window (see the model).
  void SetContent(const std::wstring& text, int32_t minItemBoxWidth, int32_t height);
  // The item box moved by the window's position.
  aRect GetItemBoxRect() const;

  const std::wstring& GetText() const { return m_text; }
  bool IsTextWindowVisible() const { return m_textWindowVisible; }
  // The current rectangles.
  const Layout& GetCurrentLayout() const { return m_current; }

 private:
  struct Widgets {
    GUI::Widget* itemBox = nullptr;
    GUI::Widget* panel = nullptr;
    GUI::Widget* overStyle = nullptr;
    GUI::Widget* textWindow = nullptr;
    GUI::Widget* textWindowOverStyle = nullptr;
    GUI::Widget* text = nullptr;
  };

  // The text's laid-out height at the width: the "text" widget given a provisional height of 1000.
  float MeasureText(const std::wstring& text, int32_t width);
  // The current rectangles and the text onto the widgets.
  void ApplyLayout();

  Widgets m_widgets;
  Layout m_script;
  Layout m_current;
  std::wstring m_text;
  bool m_textWindowVisible = false;
  TextMeasure m_measure;
};

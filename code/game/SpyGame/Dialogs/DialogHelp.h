// The help pages: the "HelpMenu" window with three pages "help1".."help3", one shown at a time, turned
// by "Privios" and "Next"; "Close" answers 3. Shown from the main menu and during play.
// The page index stays within the three pages: "Privios" on the first page and "Next" on the last are
// disabled, and a press that reaches them anyway changes nothing.
// Failure: a missing window stops the game (logged and noted by the base); missing pages or buttons are
// logged and skipped. Main thread only.
#pragma once
#include <array>
#include <cstdint>

#include "game/SpyGame/Dialogs/DialogBase.h"

namespace GUI {
class Widget;
struct EventArgs;
}  // namespace GUI

class CDialogHelp : public CDialogBase {
 public:
  enum Result : int32_t { Close = 3 };
  static constexpr int32_t kPageCount = 3;

  // Only in state 0: binds the window, the pages and the three buttons; then state 1 (hidden).
  void Init() override;
  // Always opens on the first page: "help1" shown, the others hidden, "Privios" disabled, "Next"
  // enabled; then the window is shown. Nothing before Init.
  void Show() override;

  int32_t GetPage() const { return m_page; }

 private:
  bool OnPrevious(GUI::EventArgs& args);
  bool OnNext(GUI::EventArgs& args);
  bool OnClose(GUI::EventArgs& args);
  // Hides the current page, shows page, and enables the buttons that can still turn.
  void TurnTo(int32_t page);

  std::array<GUI::Widget*, kPageCount> m_pages{};
  GUI::Widget* m_previous = nullptr;
  GUI::Widget* m_next = nullptr;
  int32_t m_page = 0;
};

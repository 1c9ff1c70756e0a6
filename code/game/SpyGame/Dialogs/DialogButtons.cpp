/*
 * Binds the dialog's window once, subscribes each listed button's Click with its id, and finishes
 * with the base Init.
 */
#include "game/SpyGame/Dialogs/DialogButtons.h"

GUI::Widget* CDialogButtons::InitWindow(const char* className, const char* windowName,
                                        std::initializer_list<Button> buttons) {
  if (m_state != 0) return GetWindow();
  GUI::Widget* window = GetGuiRoot() ? BindWindow(className, windowName) : nullptr;
  if (window) {
    // A missing button gives null, which SubscribeWidget rejects.
    for (const Button& button : buttons) SubscribeWidget(FindControl(button.name), "Click", button.id);
  }
  CDialogBase::Init();
  return window;
}

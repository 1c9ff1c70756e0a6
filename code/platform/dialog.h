// Message boxes, the clipboard and opening web addresses.
// The clipboard is the system's (SDL) clipboard, which holds UTF-8 text; it is read and written as wide
// text. It needs the video subsystem (a window); without it the clipboard is unavailable.
#pragma once
#include <string>

#include "platform/window.h"

namespace plat {

enum class BoxIcon { Error, Warning, Information };

// A modal message box over window (may be null); written to standard error when no display can show it.
void messageBox(WindowHandle window, const std::string& text, const std::string& title, BoxIcon icon);

// Replaces the clipboard's content with the text; false when the clipboard is unavailable.
bool setClipboardText(const std::wstring& text);
// The clipboard's text; empty when it holds none or is unavailable.
std::wstring clipboardText();

}  // namespace plat

// Message boxes, the clipboard and opening web addresses.
// The clipboard is the system's (SDL) clipboard, which holds UTF-8 text; it is read and written as wide
// text. It needs the video subsystem (a window); without it the clipboard is unavailable.
#pragma once
#include <cstddef>
#include <string>

#include "platform/window.h"

namespace plat {

enum class BoxIcon { Error, Warning, Information };

// A modal message box over window (may be null); written to standard error when no display can show it.
// The box is as wide as its longest line, so the text is wrapped first (wrapText, BoxColumns) to keep a
// long line (a file and where it is damaged) on a small screen.
void messageBox(WindowHandle window, const std::string& text, const std::string& title, BoxIcon icon);

// The widest line a message box shows, in characters: well inside a 640-pixel screen.
constexpr size_t BoxColumns = 64;
// The text (UTF-8) with every line longer than columns characters broken at its last blank that fits,
// the blank dropped; a word longer than a line is broken after the last slash or backslash that fits,
// else at the width. Line breaks of the text are kept; columns 0 is taken as 1.
std::string wrapText(const std::string& text, size_t columns);

// Replaces the clipboard's content with the text; false when the clipboard is unavailable.
bool setClipboardText(const std::wstring& text);
// The clipboard's text; empty when it holds none or is unavailable.
std::wstring clipboardText();

}  // namespace plat

// Message boxes, the clipboard and opening web addresses.
#pragma once
#include <string>

#include "platform/window.h"

namespace plat {

enum class BoxIcon { Error, Warning, Information };

// A modal message box over window (may be null); written to standard error when no display can show it.
void messageBox(WindowHandle window, const std::string& text, const std::string& title, BoxIcon icon);

}  // namespace plat

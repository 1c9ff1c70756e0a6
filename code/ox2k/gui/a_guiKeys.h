// The keyboard tables of the GUI: hotkey key names and the characters of keys on the US layout, both in
// DirectInput key codes.
#pragma once
#include <cstdint>
#include <string>

namespace GUI {

// The DirectInput code of one of the 99 hotkey key names ("0".."9", "a".."z", "f1".."f12",
// "num0".."num9", "numenter", "num+", "num/", "num.", "num*", "num-", "'", "`", "/", "\", ".", "-", "=",
// "[", "]", ";", "backspace", "capslock", "scrolllock", "numlock", "insert", "delete", "left", "right",
// "up", "down", "end", "esc", "home", "enter", "pageup", "pagedown", "pause", "lctrl", "rctrl", "lalt",
// "ralt", "lshift", "rshift", "tab", "space"), case-insensitive; 0 for any other text.
int32_t HotkeyKeyCode(const std::string& name);

// The printable ASCII character of a key with the modifier bits (1 shift, 8 caps lock, which swaps the
// case of letters); 0 for keys without one.
char ScanCodeToChar(int32_t scanCode, uint32_t modifiers);

}  // namespace GUI

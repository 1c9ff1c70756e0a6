#include "ox2k/gui/a_guiKeys.h"

#include <iterator>

#include "ox2k/util/a_caseless.h"

namespace GUI {

namespace {

// DirectInput key codes.
enum : uint8_t {
  K_ESCAPE = 0x01, K_1 = 0x02, K_2, K_3, K_4, K_5, K_6, K_7, K_8, K_9, K_0, K_MINUS, K_EQUALS, K_BACK, K_TAB,
  K_Q = 0x10, K_W, K_E, K_R, K_T, K_Y, K_U, K_I, K_O, K_P, K_LBRACKET, K_RBRACKET, K_RETURN, K_LCONTROL,
  K_A = 0x1E, K_S, K_D, K_F, K_G, K_H, K_J, K_K, K_L, K_SEMICOLON, K_APOSTROPHE, K_GRAVE, K_LSHIFT, K_BACKSLASH,
  K_Z = 0x2C, K_X, K_C, K_V, K_B, K_N, K_M, K_COMMA, K_PERIOD, K_SLASH, K_RSHIFT, K_MULTIPLY, K_LMENU, K_SPACE,
  K_CAPITAL, K_F1, K_F2, K_F3, K_F4, K_F5, K_F6, K_F7, K_F8, K_F9, K_F10, K_NUMLOCK, K_SCROLL, K_NUMPAD7,
  K_NUMPAD8, K_NUMPAD9, K_SUBTRACT, K_NUMPAD4, K_NUMPAD5, K_NUMPAD6, K_ADD, K_NUMPAD1, K_NUMPAD2, K_NUMPAD3,
  K_NUMPAD0, K_DECIMAL,
  K_F11 = 0x57, K_F12 = 0x58, K_NUMPADENTER = 0x9C, K_RCONTROL = 0x9D, K_DIVIDE = 0xB5, K_RMENU = 0xB8,
  K_PAUSE = 0xC5, K_HOME = 0xC7, K_UP = 0xC8, K_PRIOR = 0xC9, K_LEFT = 0xCB, K_RIGHT = 0xCD, K_END = 0xCF,
  K_DOWN = 0xD0, K_NEXT = 0xD1, K_INSERT = 0xD2, K_DELETE = 0xD3,
};

struct NamedKey {
  const char* name;
  uint8_t code;
};

const NamedKey kHotkeyNames[] = {
    {"0", K_0}, {"1", K_1}, {"2", K_2}, {"3", K_3}, {"4", K_4}, {"5", K_5}, {"6", K_6}, {"7", K_7}, {"8", K_8},
    {"9", K_9}, {"a", K_A}, {"b", K_B}, {"c", K_C}, {"d", K_D}, {"e", K_E}, {"f", K_F}, {"g", K_G}, {"h", K_H},
    {"i", K_I}, {"j", K_J}, {"k", K_K}, {"l", K_L}, {"m", K_M}, {"n", K_N}, {"o", K_O}, {"p", K_P}, {"q", K_Q},
    {"r", K_R}, {"s", K_S}, {"t", K_T}, {"u", K_U}, {"v", K_V}, {"w", K_W}, {"x", K_X}, {"y", K_Y}, {"z", K_Z},
    {"f1", K_F1}, {"f2", K_F2}, {"f3", K_F3}, {"f4", K_F4}, {"f5", K_F5}, {"f6", K_F6}, {"f7", K_F7},
    {"f8", K_F8}, {"f9", K_F9}, {"f10", K_F10}, {"f11", K_F11}, {"f12", K_F12}, {"num0", K_NUMPAD0},
    {"num1", K_NUMPAD1}, {"num2", K_NUMPAD2}, {"num3", K_NUMPAD3}, {"num4", K_NUMPAD4}, {"num5", K_NUMPAD5},
    {"num6", K_NUMPAD6}, {"num7", K_NUMPAD7}, {"num8", K_NUMPAD8}, {"num9", K_NUMPAD9},
    {"numenter", K_NUMPADENTER}, {"num+", K_ADD}, {"num/", K_DIVIDE}, {"num.", K_DECIMAL}, {"num*", K_MULTIPLY},
    {"num-", K_SUBTRACT}, {"'", K_APOSTROPHE}, {"`", K_GRAVE}, {"/", K_SLASH}, {"\\", K_BACKSLASH},
    {".", K_PERIOD}, {"-", K_MINUS}, {"=", K_EQUALS}, {"[", K_LBRACKET}, {"]", K_RBRACKET}, {";", K_SEMICOLON},
    {"backspace", K_BACK}, {"capslock", K_CAPITAL}, {"scrolllock", K_SCROLL}, {"numlock", K_NUMLOCK},
    {"insert", K_INSERT}, {"delete", K_DELETE}, {"left", K_LEFT}, {"right", K_RIGHT}, {"up", K_UP},
    {"down", K_DOWN}, {"end", K_END}, {"esc", K_ESCAPE}, {"home", K_HOME}, {"enter", K_RETURN},
    {"pageup", K_PRIOR}, {"pagedown", K_NEXT}, {"pause", K_PAUSE}, {"lctrl", K_LCONTROL}, {"rctrl", K_RCONTROL},
    {"lalt", K_LMENU}, {"ralt", K_RMENU}, {"lshift", K_LSHIFT}, {"rshift", K_RSHIFT}, {"tab", K_TAB},
    {"space", K_SPACE},
};
static_assert(std::size(kHotkeyNames) == 99);

// The key and shift state of each character from 32 to 126, US layout.
struct KeyShift {
  uint8_t key;
  bool shift;
};
const KeyShift kCharKeys[95] = {
    {K_SPACE, false},     {K_1, true},          {K_APOSTROPHE, true}, {K_3, true},         {K_4, true},
    {K_5, true},          {K_7, true},          {K_APOSTROPHE, false}, {K_9, true},        {K_0, true},
    {K_8, true},          {K_EQUALS, true},     {K_COMMA, false},     {K_MINUS, false},    {K_PERIOD, false},
    {K_SLASH, false},     {K_0, false},         {K_1, false},         {K_2, false},        {K_3, false},
    {K_4, false},         {K_5, false},         {K_6, false},         {K_7, false},        {K_8, false},
    {K_9, false},         {K_SEMICOLON, true},  {K_SEMICOLON, false}, {K_COMMA, true},     {K_EQUALS, false},
    {K_PERIOD, true},     {K_SLASH, true},      {K_2, true},          {K_A, true},         {K_B, true},
    {K_C, true},          {K_D, true},          {K_E, true},          {K_F, true},         {K_G, true},
    {K_H, true},          {K_I, true},          {K_J, true},          {K_K, true},         {K_L, true},
    {K_M, true},          {K_N, true},          {K_O, true},          {K_P, true},         {K_Q, true},
    {K_R, true},          {K_S, true},          {K_T, true},          {K_U, true},         {K_V, true},
    {K_W, true},          {K_X, true},          {K_Y, true},          {K_Z, true},         {K_LBRACKET, false},
    {K_BACKSLASH, false}, {K_RBRACKET, false},  {K_6, true},          {K_MINUS, true},     {K_GRAVE, false},
    {K_A, false},         {K_B, false},         {K_C, false},         {K_D, false},        {K_E, false},
    {K_F, false},         {K_G, false},         {K_H, false},         {K_I, false},        {K_J, false},
    {K_K, false},         {K_L, false},         {K_M, false},         {K_N, false},        {K_O, false},
    {K_P, false},         {K_Q, false},         {K_R, false},         {K_S, false},        {K_T, false},
    {K_U, false},         {K_V, false},         {K_W, false},         {K_X, false},        {K_Y, false},
    {K_Z, false},         {K_LBRACKET, true},   {K_BACKSLASH, true},  {K_RBRACKET, true},  {K_GRAVE, true},
};

}  // namespace

int32_t HotkeyKeyCode(const std::string& name) {
  for (const NamedKey& k : kHotkeyNames)
    if (ox2k::caselessEqual(name, k.name)) return k.code;
  return 0;
}

char ScanCodeToChar(int32_t scanCode, uint32_t modifiers) {
  const bool shift = (modifiers & 1) != 0;
  for (int i = 0; i < 95; ++i) {
    if (kCharKeys[i].key != scanCode || kCharKeys[i].shift != shift) continue;
    char c = char(32 + i);
    if (modifiers & 8) {
      if (c >= 'a' && c <= 'z')
        c = char(c - 'a' + 'A');
      else if (c >= 'A' && c <= 'Z')
        c = char(c - 'A' + 'a');
    }
    return c;
  }
  return 0;
}

}  // namespace GUI

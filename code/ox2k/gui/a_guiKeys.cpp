/*
 * Maps hotkey names and printable characters to DirectInput scan codes through two constant
 * tables. HotkeyKeyCode walks the name table in order with a case-insensitive compare.
 * ScanCodeToChar walks the character table, where an entry's position is its character minus 32,
 * and matches both the code and the shift state. Neither function keeps any state between calls.
 */
#include "ox2k/gui/a_guiKeys.h"

#include <iterator>

#include "ox2k/util/a_caseless.h"
#include "platform/keyboard.h"

namespace GUI {

namespace {

using namespace plat;

// One hotkey name with its scan code; every code here fits in a byte.
struct NamedKey {
  const char* name;
  uint8_t code;
};

// Searched front to back, so if two names ever compared equal without regard to case, the earlier
// one would win; no name here has an upper-case letter.
const NamedKey kHotkeyNames[] = {
    {"0", DIK_0},
    {"1", DIK_1},
    {"2", DIK_2},
    {"3", DIK_3},
    {"4", DIK_4},
    {"5", DIK_5},
    {"6", DIK_6},
    {"7", DIK_7},
    {"8", DIK_8},
    {"9", DIK_9},
    {"a", DIK_A},
    {"b", DIK_B},
    {"c", DIK_C},
    {"d", DIK_D},
    {"e", DIK_E},
    {"f", DIK_F},
    {"g", DIK_G},
    {"h", DIK_H},
    {"i", DIK_I},
    {"j", DIK_J},
    {"k", DIK_K},
    {"l", DIK_L},
    {"m", DIK_M},
    {"n", DIK_N},
    {"o", DIK_O},
    {"p", DIK_P},
    {"q", DIK_Q},
    {"r", DIK_R},
    {"s", DIK_S},
    {"t", DIK_T},
    {"u", DIK_U},
    {"v", DIK_V},
    {"w", DIK_W},
    {"x", DIK_X},
    {"y", DIK_Y},
    {"z", DIK_Z},
    {"f1", DIK_F1},
    {"f2", DIK_F2},
    {"f3", DIK_F3},
    {"f4", DIK_F4},
    {"f5", DIK_F5},
    {"f6", DIK_F6},
    {"f7", DIK_F7},
    {"f8", DIK_F8},
    {"f9", DIK_F9},
    {"f10", DIK_F10},
    {"f11", DIK_F11},
    {"f12", DIK_F12},
    {"num0", DIK_NUMPAD0},
    {"num1", DIK_NUMPAD1},
    {"num2", DIK_NUMPAD2},
    {"num3", DIK_NUMPAD3},
    {"num4", DIK_NUMPAD4},
    {"num5", DIK_NUMPAD5},
    {"num6", DIK_NUMPAD6},
    {"num7", DIK_NUMPAD7},
    {"num8", DIK_NUMPAD8},
    {"num9", DIK_NUMPAD9},
    {"numenter", DIK_NUMPADENTER},
    {"num+", DIK_ADD},
    {"num/", DIK_DIVIDE},
    {"num.", DIK_DECIMAL},
    {"num*", DIK_MULTIPLY},
    {"num-", DIK_SUBTRACT},
    {"'", DIK_APOSTROPHE},
    {"`", DIK_GRAVE},
    {"/", DIK_SLASH},
    {"\\", DIK_BACKSLASH},
    {".", DIK_PERIOD},
    {"-", DIK_MINUS},
    {"=", DIK_EQUALS},
    {"[", DIK_LBRACKET},
    {"]", DIK_RBRACKET},
    {";", DIK_SEMICOLON},
    {"backspace", DIK_BACK},
    {"capslock", DIK_CAPITAL},
    {"scrolllock", DIK_SCROLL},
    {"numlock", DIK_NUMLOCK},
    {"insert", DIK_INSERT},
    {"delete", DIK_DELETE},
    {"left", DIK_LEFT},
    {"right", DIK_RIGHT},
    {"up", DIK_UP},
    {"down", DIK_DOWN},
    {"end", DIK_END},
    {"esc", DIK_ESCAPE},
    {"home", DIK_HOME},
    {"enter", DIK_RETURN},
    {"pageup", DIK_PRIOR},
    {"pagedown", DIK_NEXT},
    {"pause", DIK_PAUSE},
    {"lctrl", DIK_LCONTROL},
    {"rctrl", DIK_RCONTROL},
    {"lalt", DIK_LMENU},
    {"ralt", DIK_RMENU},
    {"lshift", DIK_LSHIFT},
    {"rshift", DIK_RSHIFT},
    {"tab", DIK_TAB},
    {"space", DIK_SPACE},
};
// Keeps the table in step with the count of 99 that the header's list of names promises, so adding
// or removing a name fails the build until both are changed.
static_assert(std::size(kHotkeyNames) == 99);

// The key and shift state of each character from 32 to 126, US layout.
struct KeyShift {
  uint8_t key;
  bool shift;
};
// Index i holds the key for character 32 + i, so the order of entries is the character order and
// must not be sorted; the 95 entries cover 32 through 126, and one key can appear twice, once per
// shift state.
const KeyShift kCharKeys[95] = {
    {DIK_SPACE, false},     {DIK_1, true},         {DIK_APOSTROPHE, true},  {DIK_3, true},        {DIK_4, true},
    {DIK_5, true},          {DIK_7, true},         {DIK_APOSTROPHE, false}, {DIK_9, true},        {DIK_0, true},
    {DIK_8, true},          {DIK_EQUALS, true},    {DIK_COMMA, false},      {DIK_MINUS, false},   {DIK_PERIOD, false},
    {DIK_SLASH, false},     {DIK_0, false},        {DIK_1, false},          {DIK_2, false},       {DIK_3, false},
    {DIK_4, false},         {DIK_5, false},        {DIK_6, false},          {DIK_7, false},       {DIK_8, false},
    {DIK_9, false},         {DIK_SEMICOLON, true}, {DIK_SEMICOLON, false},  {DIK_COMMA, true},    {DIK_EQUALS, false},
    {DIK_PERIOD, true},     {DIK_SLASH, true},     {DIK_2, true},           {DIK_A, true},        {DIK_B, true},
    {DIK_C, true},          {DIK_D, true},         {DIK_E, true},           {DIK_F, true},        {DIK_G, true},
    {DIK_H, true},          {DIK_I, true},         {DIK_J, true},           {DIK_K, true},        {DIK_L, true},
    {DIK_M, true},          {DIK_N, true},         {DIK_O, true},           {DIK_P, true},        {DIK_Q, true},
    {DIK_R, true},          {DIK_S, true},         {DIK_T, true},           {DIK_U, true},        {DIK_V, true},
    {DIK_W, true},          {DIK_X, true},         {DIK_Y, true},           {DIK_Z, true},        {DIK_LBRACKET, false},
    {DIK_BACKSLASH, false}, {DIK_RBRACKET, false}, {DIK_6, true},           {DIK_MINUS, true},    {DIK_GRAVE, false},
    {DIK_A, false},         {DIK_B, false},        {DIK_C, false},          {DIK_D, false},       {DIK_E, false},
    {DIK_F, false},         {DIK_G, false},        {DIK_H, false},          {DIK_I, false},       {DIK_J, false},
    {DIK_K, false},         {DIK_L, false},        {DIK_M, false},          {DIK_N, false},       {DIK_O, false},
    {DIK_P, false},         {DIK_Q, false},        {DIK_R, false},          {DIK_S, false},       {DIK_T, false},
    {DIK_U, false},         {DIK_V, false},        {DIK_W, false},          {DIK_X, false},       {DIK_Y, false},
    {DIK_Z, false},         {DIK_LBRACKET, true},  {DIK_BACKSLASH, true},   {DIK_RBRACKET, true}, {DIK_GRAVE, true},
};

}  // namespace

// Linear scan over the 99 names; an empty or unknown name falls through to 0, which serves as the
// not-found answer.
int32_t HotkeyKeyCode(const std::string& name) {
  for (const NamedKey& k : kHotkeyNames)
    if (ox2k::caselessEqual(name, k.name)) return k.code;
  return 0;
}

// Only the shift bit (1) selects the table entry; caps lock (8) is applied after the match, and
// any other modifier bit, such as ctrl or alt, has no effect.
char ScanCodeToChar(int32_t scanCode, uint32_t modifiers) {
  const bool shift = (modifiers & 1) != 0;
  // The first entry that matches both key and shift wins; a scan code the table does not hold,
  // negative ones included, matches nothing.
  for (int i = 0; i < 95; ++i) {
    if (kCharKeys[i].key != scanCode || kCharKeys[i].shift != shift) continue;
    // The index turns back into the character: entry 0 gives 32, a space, and entry 94 gives 126.
    char c = char(32 + i);
    // Caps lock swaps whatever letter case the shift state picked, so caps and shift together undo
    // each other on letters; digits and punctuation keep their shifted or unshifted form.
    if (modifiers & 8) {
      if (c >= 'a' && c <= 'z')
        c = char(c - 'a' + 'A');
      else if (c >= 'A' && c <= 'Z')
        c = char(c - 'A' + 'a');
    }
    return c;
  }
  // No entry for this key in this shift state, for example any key absent from the table.
  return 0;
}

}  // namespace GUI

/*
 * Shows message boxes through SDL and reads and writes the SDL clipboard, converting between UTF-8
 * and wide strings. messageBox wraps the text with wrapText, which splits it at newlines and hands
 * each line to wrapLine. It falls back to standard error when headless() finds no display, when
 * the display is lost, or when SDL cannot show the box. The clipboard functions return failure or
 * empty text until SDL's video subsystem is initialised. appendUtf8 and fromUtf8 turn code points
 * that cannot be encoded, and malformed bytes, into U+FFFD.
 */
#include "platform/dialog.h"

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/display_loss.h"

namespace plat {
namespace {
bool headless() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) return true;
  // When no offscreen or dummy driver is forced, a missing X and Wayland display variable still
  // means there is no display.
  return !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
}

void appendUtf8(std::string& out, uint32_t c) {
  // Values beyond U+10FFFF and surrogates cannot be encoded; they become U+FFFD.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

// Malformed sequences give U+FFFD; never reads past the end.
std::wstring fromUtf8(const char* text) {
  std::wstring out;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    const unsigned char b = *p;
    // The lead byte gives the number of continuation bytes: 110xxxxx one, 1110xxxx two, 11110xxx
    // three. A stray continuation byte, or a byte of 0xF8 and above, is malformed.
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (extra < 0) {
      out += wchar_t(0xFFFD);
      ++p;
      continue;
    }
    uint32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    int i = 1;
    for (; i <= extra; ++i) {
      // The terminating zero also fails this test, so a sequence cut short by the end stops here
      // without reading further.
      if ((p[i] & 0xC0) != 0x80) break;
      c = (c << 6) | (p[i] & 0x3F);
    }
    if (i <= extra) {
      out += wchar_t(0xFFFD);
      // Only the bytes already examined are consumed, so the byte that broke the sequence is
      // decoded afresh as a lead byte.
      p += i;
      continue;
    }
    out += wchar_t(c);
    p += extra + 1;
  }
  return out;
}
bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The byte offset just past the first count characters of the UTF-8 text (its size when shorter).
size_t offsetOfChars(const std::string& text, size_t count) {
  size_t i = 0;
  for (size_t n = 0; n < count && i < text.size(); ++n) {
    // A character is one lead byte plus its continuation bytes: for "héllo" and count 2, i moves
    // past 'h' and then past the two bytes of 'é', giving 3.
    ++i;
    while (i < text.size() && isContinuation(text[i])) ++i;
  }
  return i;
}

// One line of the text, wrapped; the pieces are appended to out, each but the last ending a line.
void wrapLine(std::string rest, size_t columns, std::string& out) {
  for (;;) {
    const size_t cut = offsetOfChars(rest, columns);
    if (cut >= rest.size()) break;
    size_t end = std::string::npos, next = 0;
    // Searching from cut itself lets a blank just past the width break the line: with columns 5,
    // "hello world" cuts at 5, finds the blank at 5, and emits "hello" then "world".
    const size_t blank = rest.find_last_of(' ', cut);  // a blank just past the width breaks there too
    // A blank at offset 0 would leave an empty line, so it is treated as no blank at all.
    if (blank != std::string::npos && blank > 0) {
      end = blank;
      next = blank + 1;
    } else {
      const size_t slash = rest.find_last_of("/\\", cut - 1);
      // The slash stays at the end of the first piece; without one, the break falls at cut, in the
      // middle of the word.
      end = next = slash != std::string::npos ? slash + 1 : cut;
    }
    while (end > 0 && rest[end - 1] == ' ') --end;
    while (next < rest.size() && rest[next] == ' ') ++next;
    out.append(rest, 0, end);
    out += '\n';
    rest.erase(0, next);
  }
  out += rest;
}
}  // namespace

std::string wrapText(const std::string& text, size_t columns) {
  if (columns == 0) columns = 1;
  std::string out;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('\n', start);
    // Each segment between newlines is wrapped on its own and the newline put back, so a trailing
    // newline gives an empty last segment.
    wrapLine(text.substr(start, end == std::string::npos ? std::string::npos : end - start), columns, out);
    if (end == std::string::npos) break;
    out += '\n';
    start = end + 1;
  }
  return out;
}

bool setClipboardText(const std::wstring& text) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  std::string utf8;
  for (wchar_t c : text) appendUtf8(utf8, uint32_t(c));
  return SDL_SetClipboardText(utf8.c_str()) == 0;
}

std::wstring clipboardText() {
  if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_HasClipboardText()) return std::wstring();
  char* text = SDL_GetClipboardText();
  if (!text) return std::wstring();
  std::wstring out = fromUtf8(text);
  SDL_free(text);
  return out;
}

void messageBox(WindowHandle window, const std::string& text, const std::string& title, BoxIcon icon) {
  const Uint32 flags = icon == BoxIcon::Error     ? SDL_MESSAGEBOX_ERROR
                       : icon == BoxIcon::Warning ? SDL_MESSAGEBOX_WARNING
                                                  : SDL_MESSAGEBOX_INFORMATION;
  if (!headless() && !displayLost() &&
      SDL_ShowSimpleMessageBox(flags, title.c_str(), wrapText(text, BoxColumns).c_str(), sdlWindow(window)) == 0)
    return;
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
  std::fflush(stderr);
}

}  // namespace plat

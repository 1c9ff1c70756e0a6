/*
 * Opens only web addresses: isWebAddress checks the scheme and every byte, and openUrl passes
 * accepted addresses to SDL.
 */
#include "platform/url.h"

#include <SDL.h>

#include <cctype>

namespace plat {
namespace {
// Only the text is lowercased, so the prefix must be given in lowercase.
bool startsWithCaseless(const std::string& text, const char* prefix) {
  size_t i = 0;
  for (; prefix[i]; ++i) {
    if (i >= text.size()) return false;
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}
}  // namespace

bool isWebAddress(const std::string& address) {
  size_t schemeLength = 0;
  if (startsWithCaseless(address, "https://"))
    schemeLength = 8;
  else if (startsWithCaseless(address, "http://"))
    schemeLength = 7;
  else
    return false;
  if (address.size() == schemeLength) return false;
  for (const char c : address) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes above 0x7F pass, so UTF-8 text is accepted.
    if (byte <= 0x20 || byte == 0x7F) return false;
  }
  return true;
}

bool openUrl(const std::string& address) {
  if (!isWebAddress(address)) return false;
  // SDL_OpenURL returns 0 on success.
  return SDL_OpenURL(address.c_str()) == 0;
}

}  // namespace plat

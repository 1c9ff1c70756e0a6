// Opening a web address in the user's browser. Only http:// and https:// addresses are opened: a data
// file that names a local file, a program or another scheme must not make the game start it.
#pragma once
#include <string>

namespace plat {

// True when the address begins with "http://" or "https://" (the scheme in any letter case), has
// something after it, and holds no control character or blank.
bool isWebAddress(const std::string& address);

// Hands a web address to the desktop's opener (SDL_OpenURL). False, without opening anything, when
// isWebAddress refuses it; false also when the opener fails.
bool openUrl(const std::string& address);

}  // namespace plat

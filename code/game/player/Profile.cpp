#include "game/player/Profile.h"

#include <cstdio>
#include <cstring>

#include "ox2k/core/a_application.h"
#include "ox2k/core/a_fileServer.h"

void Profile::Serialize(aSerialize::aSerializeUnit& unit) {
  // Only a marked profile needs version 1: every other one keeps the layout older files have.
  const uint8_t version = aSerialize::serializeVersion(unit, modeLost ? ClassVersion : 0);
  if (version > ClassVersion) throw aSerialize::aSerializeException(aSerialize::ErrBadData);
  aSerialize::serializeStdString(unit, name);
  aSerialize::serializeValue(unit, soundVolume);
  aSerialize::serializeValue(unit, musicVolume);
  aSerialize::serializeValue(unit, ambientVolume);
  aSerialize::serializeValue(unit, value);
  aSerialize::serializeValue(unit, flag);
  aSerialize::serializeValue(unit, showTips);  // stored before full screen
  aSerialize::serializeValue(unit, fullScreen);
  aSerialize::serializeValue(unit, carefree);
  aSerialize::serializeValue(unit, gameCompleted);
  if (version >= 1)
    aSerialize::serializeValue(unit, modeLost);
  else
    modeLost = false;
}

std::string Profile::EscapeName(const std::string& name) {
  static const char* const plain = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
  std::string out;
  bool escaping = false;
  for (const char c : name) {
    if (c != '\0' && std::strchr(plain, c)) {
      if (escaping) out += '+';
      escaping = false;
      out += c;
    } else {
      if (!escaping) out += '+';
      escaping = true;
      char hex[4];
      std::snprintf(hex, sizeof hex, "%2x", static_cast<unsigned>(static_cast<unsigned char>(c)));
      out += '%';
      out += hex;
    }
  }
  return out;
}

std::string Profile::GetSaveFileName() const {
  const aApplication* app = aApplication::get();
  return (app ? app->savedGamesFolder() : std::string()) + EscapeName(name) + ".save";
}

bool Profile::DeleteSaveFile() const {
  aApplication* app = aApplication::get();
  if (!app) return false;
  const std::string path = GetSaveFileName();
  aFileServer& files = app->fileServer();
  return files.fileExists(path, false) && files.deleteFile(path);
}

/*
 * Stores profiles, names their save files and finds those files on disk. Serialize writes the
 * fields in a fixed order behind a version byte. EscapeName turns the profile name into a file
 * name, which GetSaveFileName puts after the saved-games folder. ListSaveFiles reads the real
 * folder through the file server's mangled path, while DeleteSaveFile works through the file
 * server.
 */
#include "game/player/Profile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "ox2k/core/a_application.h"
#include "ox2k/core/a_fileServer.h"
#include "ox2k/core/a_log.h"
#include "ox2k/util/a_caseless.h"
#include "platform/folders.h"

namespace {
constexpr std::string_view kSaveExtension = ".save";
}  // namespace

void Profile::Serialize(aSerialize::aSerializeUnit& unit) {
  // Only a marked profile needs version 1: every other one keeps the layout older files have.
  const uint8_t version = aSerialize::serializeVersion(unit, modeLost ? ClassVersion : 0);
  // A file from a newer layout than ClassVersion is refused before any field is read.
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
    // The '\0' test is needed because strchr would match the string's own terminator.
    if (c != '\0' && std::strchr(plain, c)) {
      // Example: "Al Bo" gives "Al", then "+%20" for the space, then "+Bo", so the result is
      // "Al+%20+Bo"; "a  b" gives "a+%20%20+b".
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
  return (app ? app->savedGamesFolder() : std::string()) + GetSaveFileBaseName();
}

std::string Profile::GetSaveFileBaseName() const { return EscapeName(name) + std::string(kSaveExtension); }

std::vector<std::string> Profile::ListSaveFiles() {
  std::vector<std::string> names;
  aApplication* app = aApplication::get();
  if (!app) return names;
  const std::string folder = app->savedGamesFolder();
  const std::filesystem::path real = plat::diskPath(app->fileServer().manglePath(folder));
  std::error_code error;
  std::filesystem::directory_iterator entry(real, error);
  // A missing folder gives an empty list with no log line, while other open errors reach the log
  // below.
  if (error == std::errc::no_such_file_or_directory) return names;
  for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
    const std::string file = entry->path().filename().string();
    // The name must be strictly longer than ".save", so a file named only ".save" is not listed.
    const bool save = file.size() > kSaveExtension.size() &&
                      ox2k::caselessEqual(std::string_view(file).substr(file.size() - kSaveExtension.size()),
                                          kSaveExtension);
    if (save && !entry->is_directory(error)) names.push_back(file);
    error.clear();  // an entry that vanished while listed is no save
  }
  if (error) a_log("Cannot list the saved games in %s: %s", folder.c_str(), error.message().c_str());
  // Sorted by byte value, so the order does not depend on how the folder returns its entries.
  std::sort(names.begin(), names.end());
  return names;
}

bool Profile::DeleteSaveFile() const {
  aApplication* app = aApplication::get();
  if (!app) return false;
  const std::string path = GetSaveFileName();
  aFileServer& files = app->fileServer();
  // deleteFile is only tried when the file exists, so a missing file gives false.
  return files.fileExists(path, false) && files.deleteFile(path);
}

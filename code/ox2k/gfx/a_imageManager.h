// The image manager: the program's named images, read from image list files.
//
// Model
// - A map from a caseless key to an aImage handle. The key is the image's name (its list line's file part
//   without extension, folders included) or, with a group, name ":" group; "Door" and "door" are one key.
// - The resource-manager base reads list files and queues their lines as loading tasks; LoadFile parses
//   one line ("file format hiColorFormat", words separated by blanks), loads the image at once in the two
//   texture formats its codes select and files it. A private manager loads through the same task
//   operations (ClearTasks, AddFileToTask, AddListToTask, LoadAllTasks).
// - Images leave the map through Unload, the base's list and file unloading and the destructor; handles
//   copied out of the map keep their pictures alive.
// Failure: a malformed line, an unknown format code, a name loaded twice and a missing name are logged;
// a file that cannot be loaded is still filed, as an image without texture that draws nothing.
// Main thread only.
#pragma once
#include <map>
#include <string>

#include "ox2k/core/a_baseManager.h"
#include "ox2k/core/a_logOnce.h"
#include "ox2k/gfx/a_image.h"
#include "ox2k/util/a_caseless.h"

class aImageManager : public aBaseManager {
 public:
  using ImageMap = std::map<std::string, aImage, ox2k::CaselessLess>;

  aImageManager();
  // Empties the map (releasing every image no other handle holds).
  ~aImageManager() override;

  // Parses the list line, loads the image from folder + its file part and files it under its key; calls
  // the load callback with the file part. A malformed line ("aImageManager: Error in line: ") or a key
  // already there ("aImageManager. Image with name \"...\" already loaded!") loads nothing; an unknown
  // format code is logged and loads with format 0 for that mode.
  void LoadFile(const std::string& folder, const std::string& line, const std::string& group) override;
  // The line's file part (up to the first blank after its last "."); empty, logged, when malformed.
  std::string GetFileName(const std::string& line) override;
  // Removes the image named by a file name or a list line (text before its last "."); false when absent.
  bool Unload(const std::string& file, const std::string& group) override;

  // Removes every filed image (handles copied out keep their pictures); cannot fail.
  void UnloadAll();

  // The filed image, valid until it is unloaded; null, logged ("aImageManager. Cannot find image: ")
  // the first time that name and group are asked for, when absent.
  aImage* GetImage(const std::string& name, const std::string& group = "");
  // Whether the image is filed; no log line.
  bool HasImage(const std::string& name, const std::string& group = "");

  // The texture format of a list code ("8888" -> A8R8G8B8 ...); -1 for a word that is not a code.
  static int32_t FormatFromCode(const std::string& code);
  // name, or name ":" group when the group is not empty.
  static std::string MakeKey(const std::string& name, const std::string& group);

  const ImageMap& GetImages() const { return m_images; }

 private:
  ImageMap::iterator Find(const std::string& name, const std::string& group);

  ImageMap m_images;
  ImageMap::iterator m_last;  // position of the last lookup
  aLogOncePerName m_reportedMissing;  // drawing asks for a missing picture every frame
};

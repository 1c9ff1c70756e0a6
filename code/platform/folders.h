// Special folders, the temporary folder, the program's folder and real paths on disk.
#pragma once
#include <string>

namespace plat {

enum class Folder {
  Profile, Documents, Music, Video, Desktop, StartMenu, Programs, AppData,
  CommonDocuments, CommonMusic, CommonVideo, CommonStartMenu, CommonPrograms, CommonAppData,
};

// The folder's path without a trailing separator; empty when this system has no such folder.
std::string specialFolder(Folder folder);
// A private temporary folder of this process (made with mkdtemp on first use, removed at exit when
// empty); ends with '/'.
std::string tempFolder();
// Removes that folder now when it was made and is empty, as the end of the process does; for an end
// that skips the exit handlers (_exit). Nothing otherwise.
void removeTempFolder();
// The folder of the running executable, ending with '/'.
std::string exeFolder();
// The path to use on disk for path: backslashes become '/', and when the path does not exist as
// written, each component is looked up again without regard to case. A path that cannot be found is
// returned with only its separators changed.
std::string diskPath(const std::string& path);
// The path to use on disk for a file or folder about to be made: as diskPath when the path exists;
// otherwise its folder is looked up as diskPath does and the last component is kept as written.
std::string diskPathForCreate(const std::string& path);

}  // namespace plat

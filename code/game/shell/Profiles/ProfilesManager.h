// The players' profiles: the list of profiles, the file "profiles.dat" in the application's user data
// folder, and the profiles window (the list of names with new, delete and close buttons, the new-profile
// name prompt and the delete confirmation).
//
// Model
// - The application object holds one manager by value. The list holds profiles by value in list order;
//   the selected index (-1 for none) is the entry that belongs to the current profile (Profile::Current).
//   While the window is closed the current profile is the master copy (Save copies it into its entry);
//   while it is open the selected entry is (Save copies the entry into the current profile).
// - The file is an archive holding the object "<profiles>": version, the current profile, the profile
//   count, one anonymous child per profile; and, only while a loss of the profiles has left saves
//   without a player, its named child "<lost saves>": version 0, the count, the save files' names (no
//   folder). Readers that do not know the child pass it by; a file without it has the earlier layout.
// - Window modes: 0 closed; 1 the new-profile prompt with no profile yet (it cannot be cancelled: Escape
//   names the profile by the "default_player" text); 2 the list open. The widgets are found by name under
//   the GUI root by InitWindow; the list rows are the children of "profiles_list" with a Tag, renumbered
//   0, 1, ... The GUI tree owns them and is deleted before the manager.
// - The file is written after every change of the list, whenever the player changes a setting
//   (SettingsChanged) and at shutdown.
// Failure: a file that fails to load keeps the profiles read before the error and is moved aside at once
// as "<file>.bad" (numbered when one is there), so the game flow can tell the player as the game starts
// (TakeDamage), and the profiles read are written back at once; one that cannot be moved is replaced by
// the next write. A save file found for a new profile is never deleted. A missing or damaged profiles
// file means players were lost: every save then in the saved-games folder that no profile read claims
// is remembered as a lost player's until a profile of its name is made, across starts: it goes into
// every write of the file, and a run that ends before one leaves the loss to be found again. Met by
// that profile it stays for Play to continue, the profile marked as not knowing its mode
// (Profile::modeLost); any other save met is moved aside as "<save>.bad" (numbered). A write that
// fails keeps the old file and is remembered for the game flow to tell the player. A window missing
// under the GUI root stops the game (InitWindow logs it and notes it with the GUI server); a missing
// widget inside a window is logged and its part does nothing. Errors are logged, never thrown. Main
// thread only.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/player/ArchiveFile.h"
#include "game/player/Profile.h"
#include "ox2k/core/a_serialize.h"

namespace GUI {
class Widget;
struct EventArgs;
}  // namespace GUI

class ProfilesManager : public aSerialize::aSerializeEntity {
 public:
  enum Mode : int32_t { Closed = 0, FirstProfile = 1, ListOpen = 2 };
  // What became of a file that failed to load.
  enum Damage : int32_t { NotDamaged = 0, DamagedMovedAside = 1, DamagedStays = 2 };

  ProfilesManager();

  // The profiles file: the application's user data folder + "profiles.dat".
  static std::string GetFileName();

  // When the file exists: empties the list, reads the current profile and the list, selects the entry
  // named as the current profile. A failure is logged as "Error loading profiles: " and the message; what
  // was read stays. Then logs "Profiles list" and one "%c %s" line per profile ('*' marks the selected).
  // The remembered saves are those a good file holds; after a missing or damaged file (profiles were
  // lost) every save no profile read claims, in place of any the damaged file held. Each is logged after
  // the list as "Save file <name> kept until its player's name is typed". A damaged file is moved aside
  // at once (logged as ArchiveFile::MoveAside logs it) and the profiles read from it, when there are
  // any, are written at once (Save) with the remembered saves.
  void Load();
  // What became of the file Load found damaged; NotDamaged once taken.
  Damage TakeDamage() { return std::exchange(m_damage, NotDamaged); }
  // With an index selected, copies the current profile into its entry (window closed) or the entry into
  // the current profile (window open); then writes the file through a temporary file. A failure is
  // logged as "Error saving profiles: " and the message; the old file stays and TakeSaveFailure is true.
  void Save();
  // The current profile's settings changed (options applied, the display mode switched): with the
  // window closed the file is written at once (Save), so a failure is told while the player is there.
  // While the window is open nothing: the entry chosen there becomes the current profile.
  void SettingsChanged();
  // Whether writing the file failed since the last call.
  bool TakeSaveFailure() { return m_file.TakeWriteFailure(); }

  // The index of the first profile whose name equals name in lower case; -1 when none.
  int32_t FindProfile(const std::string& name) const;
  int32_t GetCount() const { return int32_t(m_profiles.size()); }
  const std::vector<Profile>& GetProfiles() const { return m_profiles; }
  int32_t GetSelected() const { return m_selected; }
  int32_t GetMode() const { return m_mode; }

  // Binds the window's widgets under root and subscribes their events. A missing widget is logged as
  // "ProfilesManager: window '<name>' not found"; a missing window of the root is also noted with the
  // GUI server, which stops the game; what needs a missing widget inside a window does nothing.
  void InitWindow(GUI::Widget* root);
  // Returns whether the window is now open: false when it is open already. With no profile the
  // new-profile prompt opens (mode 1); otherwise, unless onlyWhenEmpty, the list opens (mode 2).
  bool OpenWindow(bool onlyWhenEmpty);
  // Hides the list; the current profile becomes a copy of the selected entry; mode 0.
  void CloseWindow();
  // The name prompt's keys: Enter creates (or finds) the profile typed, Escape cancels (mode 2) or
  // creates the default profile (mode 1). Other keys, and every key while the window is closed, are
  // ignored.
  void OnNameKey(int32_t key);

  // The profiles object under root: version, current profile, count, profiles, and the remembered saves
  // when there are any. Loading keeps each profile as it is read, refuses a count larger than the stored
  // profiles, and forgets the remembered saves when the file has none; a version other than 0 of either
  // object is ErrBadData. Throws the archive's errors.
  void Serialize(aSerialize::aSerializeUnit& root);

 private:
  // Event handlers; each reports the event as handled.
  bool OnRowSelected(GUI::EventArgs& args);
  bool OnRowDoubleClick(GUI::EventArgs& args);
  bool OnClose(GUI::EventArgs& args);
  bool OnNewProfile(GUI::EventArgs& args);
  bool OnDeleteProfile(GUI::EventArgs& args);
  bool OnDeleteConfirm(GUI::EventArgs& args);
  bool OnNewProfileButton(GUI::EventArgs& args);
  bool OnNameChanged(GUI::EventArgs& args);
  bool OnNameKeyDown(GUI::EventArgs& args);

  // The rows show the names, the marker the selected row, the buttons what can be done; then Save.
  void RefreshList();
  // The log line; a save file of that name kept when remembered for a lost player (the profile's mode
  // then lost), else moved aside; the name no longer remembered; the current profile in mode 1, the
  // list (which writes the file) and the prompt.
  void FinishNewProfile(Profile& made);
  void HidePrompt();
  GUI::Widget* Bind(GUI::Widget* parent, const std::string& name, bool recursive);

  std::vector<Profile> m_profiles;
  int32_t m_selected = -1;
  int32_t m_mode = Closed;
  GUI::Widget* m_fadeList = nullptr;       // "FadeProfileList"
  GUI::Widget* m_list = nullptr;           // "profiles_list"
  GUI::Widget* m_newButton = nullptr;      // "new_profile"
  GUI::Widget* m_deleteButton = nullptr;   // "del_profile"
  GUI::Widget* m_selection = nullptr;      // "selection"
  GUI::Widget* m_prompt = nullptr;         // "create_new_profile"
  GUI::Widget* m_okButton = nullptr;       // "btn_ok"
  GUI::Widget* m_nameBox = nullptr;        // "name"
  GUI::Widget* m_profileExists = nullptr;  // "profile_exist"
  GUI::Widget* m_confirm = nullptr;        // "confirm_profile_delete"
  std::vector<GUI::Widget*> m_rows;
  ArchiveFile m_file{"profiles"};
  // Names of the save files a loss of the profiles left without a player, kept for them until typed.
  std::vector<std::string> m_lostSaves;
  Damage m_damage = NotDamaged;  // not yet told
};

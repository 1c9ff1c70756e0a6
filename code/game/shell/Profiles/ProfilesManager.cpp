#include "game/shell/Profiles/ProfilesManager.h"

#include <algorithm>

#include "game/SpyGame/Dialogs/DialogBase.h"
#include "ox2k/core/a_application.h"
#include "ox2k/core/a_localeServer.h"
#include "ox2k/core/a_log.h"
#include "ox2k/gui/a_guiServer.h"
#include "ox2k/gui/a_widget.h"
#include "ox2k/util/a_caseless.h"
#include "ox2k/util/a_codepage.h"
#include "platform/keyboard.h"

using aSerialize::aSerializeException;
using aSerialize::aSerializeUnit;

namespace {

constexpr const char* kFileName = "profiles.dat";
// The named child of the profiles object holding the save files a loss of the profiles left without a
// player: a version byte of 0, the count, the file names.
constexpr const char* kLostSaves = "<lost saves>";
constexpr size_t kMinStringBytes = 2;  // a string's length alone takes a size value of two bytes
constexpr int kEmptyRowDots = 26;

// Lower case of Windows-1251 text: ASCII letters, the Cyrillic alphabet and Yo.
std::string lowerCp1251(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    const unsigned char b = static_cast<unsigned char>(c);
    if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDF))
      c = char(b + 0x20);
    else if (b == 0xA8)
      c = char(0xB8);
  }
  return out;
}

std::string trimBlanks(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void subscribe(GUI::Widget* widget, const char* event, ProfilesManager* self,
               bool (ProfilesManager::*handler)(GUI::EventArgs&)) {
  if (widget) widget->SubscribeEvent(event, GUI::MemberBinder(self, handler));
}

}  // namespace

ProfilesManager::ProfilesManager() : aSerializeEntity("<profiles>", 0) {}

std::string ProfilesManager::GetFileName() {
  const aApplication* app = aApplication::get();
  return (app ? app->userDataFolder() : std::string()) + kFileName;
}

// --- the file ---

void ProfilesManager::Serialize(aSerializeUnit& root) {
  aSerialize::aSerializeUnitPtr unit = beginEntityObject(root);
  if (!unit) return;
  const uint8_t version = aSerialize::serializeVersion(*unit, 0);
  if (version != 0) throw aSerializeException(aSerialize::ErrBadData);
  const bool loading = unit->getMode() == aSerializeUnit::Loading;

  Profile current = Profile::Current();
  aSerialize::aSerializeUnitPtr child = unit->beginObject(std::string(), 0);
  if (!child) return;
  current.Serialize(*child);
  child->endOperation();
  if (loading) Profile::Current() = current;

  serializeChildList(*unit, m_profiles, Profile("Player"));
  // A named child: readers that know nothing of it pass it by, and a file without it is as before.
  if (loading ? unit->hasEntity(kLostSaves) : !m_lostSaves.empty()) {
    aSerialize::aSerializeUnitPtr lost = unit->beginObject(kLostSaves, 0);
    if (aSerialize::serializeVersion(*lost, 0) != 0) throw aSerializeException(aSerialize::ErrBadData);
    uint32_t count = uint32_t(m_lostSaves.size());
    lost->serializeCount(count, kMinStringBytes);
    if (loading) m_lostSaves.assign(count, std::string());
    for (std::string& name : m_lostSaves) aSerialize::serializeStdString(*lost, name);
    lost->endOperation();
  } else if (loading) {
    m_lostSaves.clear();
  }
  unit->endOperation();
}

void ProfilesManager::Load() {
  const std::string path = GetFileName();
  // A missing file (deleted, or the folder moved) loses the profiles as a damaged one does; on the very
  // first start there is no save either.
  bool lost = true;
  bool writeBack = false;
  if (ArchiveFile::Exists(path)) {
    m_profiles.clear();
    lost = !m_file.Load(path, [this](aSerializeUnit& root) { Serialize(root); });
    // Put aside now rather than at the first write, so the player can be told as the game starts.
    if (lost) m_damage = m_file.MoveAsideDamaged(path) ? DamagedMovedAside : DamagedStays;
    m_selected = FindProfile(Profile::Current().name);
    // The players read before the damage are written back at once: put aside, the file is gone, and a
    // crash before the next write would lose them all. Nothing read leaves no file, as a lost one (the
    // next start finds the same saves without a player); a damaged file that stays is not replaced
    // before the next change.
    writeBack = m_damage == DamagedMovedAside && !m_profiles.empty();
  }
  if (lost) {
    // Every save no profile read claims belonged to a lost player; it waits, across starts, for the
    // name to be typed again. What a damaged file remembered is among them.
    m_lostSaves.clear();
    for (const std::string& save : Profile::ListSaveFiles())
      if (std::none_of(m_profiles.begin(), m_profiles.end(), [&save](const Profile& p) {
            return ox2k::caselessEqual(p.GetSaveFileBaseName(), save);
          }))
        m_lostSaves.push_back(save);
  }
  if (writeBack) Save();
  a_log("Profiles list");
  for (size_t i = 0; i < m_profiles.size(); ++i)
    a_log("%c %s", int32_t(i) == m_selected ? '*' : ' ', m_profiles[i].name.c_str());
  for (const std::string& save : m_lostSaves)
    a_log("Save file %s kept until its player's name is typed", save.c_str());
}

void ProfilesManager::Save() {
  if (m_selected >= 0 && m_selected < GetCount()) {
    if (m_mode == Closed)
      m_profiles[size_t(m_selected)] = Profile::Current();
    else
      Profile::Current() = m_profiles[size_t(m_selected)];
  }
  m_file.Save(GetFileName(), [this](aSerializeUnit& root) { Serialize(root); });
}

void ProfilesManager::SettingsChanged() {
  if (m_mode == Closed) Save();
}

int32_t ProfilesManager::FindProfile(const std::string& name) const {
  const std::string wanted = lowerCp1251(name);
  for (size_t i = 0; i < m_profiles.size(); ++i)
    if (lowerCp1251(m_profiles[i].name) == wanted) return int32_t(i);
  return -1;
}

// --- the window ---

GUI::Widget* ProfilesManager::Bind(GUI::Widget* parent, const std::string& name, bool recursive) {
  return FindNamedWidget(parent, name, recursive, "ProfilesManager");
}

void ProfilesManager::InitWindow(GUI::Widget* root) {
  m_fadeList = m_list = m_newButton = m_deleteButton = m_selection = nullptr;
  m_prompt = m_okButton = m_nameBox = m_profileExists = m_confirm = nullptr;
  m_rows.clear();
  if (!root) return;

  m_fadeList = Bind(root, "FadeProfileList", false);
  m_list = Bind(m_fadeList, "profiles_list", false);
  m_newButton = Bind(m_list, "new_profile", false);
  m_deleteButton = Bind(m_list, "del_profile", false);
  GUI::Widget* close = Bind(m_list, "close", false);
  m_selection = Bind(m_list, "selection", false);
  subscribe(m_newButton, "Click", this, &ProfilesManager::OnNewProfile);
  subscribe(m_deleteButton, "Click", this, &ProfilesManager::OnDeleteProfile);
  subscribe(close, "Click", this, &ProfilesManager::OnClose);
  if (m_list) {
    for (GUI::Widget* child : m_list->GetChildren()) {
      if (child->GetTag() == 0) continue;
      child->SetTag(int32_t(m_rows.size()));
      child->SetMultiClick(true);
      subscribe(child, "MouseDown", this, &ProfilesManager::OnRowSelected);
      subscribe(child, "DoubleClick", this, &ProfilesManager::OnRowDoubleClick);
      m_rows.push_back(child);
    }
  }

  m_prompt = Bind(root, "create_new_profile", false);
  m_okButton = Bind(m_prompt, "btn_ok", true);
  GUI::Widget* cancel = Bind(m_prompt, "btn_cancel", true);
  m_profileExists = Bind(m_prompt, "profile_exist", false);
  m_nameBox = Bind(m_prompt, "name", true);
  subscribe(m_okButton, "Click", this, &ProfilesManager::OnNewProfileButton);
  subscribe(cancel, "Click", this, &ProfilesManager::OnNewProfileButton);
  subscribe(m_nameBox, "TextChanged", this, &ProfilesManager::OnNameChanged);
  subscribe(m_nameBox, "KeyDown", this, &ProfilesManager::OnNameKeyDown);

  m_confirm = Bind(root, "confirm_profile_delete", false);
  subscribe(Bind(m_confirm, "btn_yes", true), "Click", this, &ProfilesManager::OnDeleteConfirm);
  subscribe(Bind(m_confirm, "btn_no", true), "Click", this, &ProfilesManager::OnDeleteConfirm);
}

bool ProfilesManager::OpenWindow(bool onlyWhenEmpty) {
  if (m_mode != Closed) return false;
  if (m_profiles.empty()) {
    m_mode = FirstProfile;
    if (m_prompt) {
      GUI::EventArgs args;
      OnNewProfile(args);
    } else {
      // No prompt to type in: the profile gets the default name at once, so the game goes on.
      OnNameKey(plat::DIK_ESCAPE);
    }
    return m_mode != Closed;
  }
  if (onlyWhenEmpty || !m_fadeList) return false;
  if (m_selected >= 0 && m_selected < GetCount()) m_profiles[size_t(m_selected)] = Profile::Current();
  m_fadeList->MoveToFront();
  m_fadeList->SetVisible(true);
  if (m_list) m_list->SetVisible(true);
  m_mode = ListOpen;
  RefreshList();
  return true;
}

void ProfilesManager::CloseWindow() {
  if (m_fadeList) m_fadeList->SetVisible(false);
  if (m_selected >= 0 && m_selected < GetCount()) Profile::Current() = m_profiles[size_t(m_selected)];
  m_mode = Closed;
}

void ProfilesManager::RefreshList() {
  const size_t rows = m_rows.size();
  const size_t shown = std::min(rows, m_profiles.size());
  for (size_t i = 0; i < rows; ++i) {
    if (i < shown) {
      m_rows[i]->SetText(string_cp1251ToWide(m_profiles[i].name));
      m_rows[i]->SetEnabled(true);
    } else {
      m_rows[i]->SetText(std::wstring(kEmptyRowDots, L'.'));
      m_rows[i]->SetEnabled(false);
    }
  }
  if (m_selection) {
    // A selected profile beyond the rows has no row to mark.
    const bool marked = m_selected >= 0 && size_t(m_selected) < shown;
    if (marked) m_selection->SetPosition(m_selection->GetAreaRect().x, m_rows[size_t(m_selected)]->GetAreaRect().y);
    m_selection->SetVisible(marked);
  }
  if (m_newButton) m_newButton->SetEnabled(shown < rows);
  if (m_deleteButton) m_deleteButton->SetEnabled(shown > 1);
  Save();
}

void ProfilesManager::OnNameKey(int32_t key) {
  if (key != plat::DIK_RETURN && key != plat::DIK_ESCAPE) return;
  if (m_mode == Closed) return;

  if (key == plat::DIK_ESCAPE) {
    if (m_mode == ListOpen) {
      RefreshList();
      HidePrompt();
      return;
    }
    // No profile yet, so no cancel: the profile takes the default player name.
    const aLocaleServer* locale = aLocaleServer::get();
    const std::wstring text = locale ? locale->getString("default_player") : std::wstring();
    if (!text.empty()) Profile::Current().name = string_wideToCp1251(text);
    m_profiles.push_back(Profile::Current());
    m_selected = GetCount() - 1;
    FinishNewProfile(m_profiles.back());
    return;
  }

  if (m_okButton && !m_okButton->IsEnabled(true)) return;
  const std::string name = trimBlanks(m_nameBox ? string_wideToCp1251(m_nameBox->GetText()) : std::string());
  if (name.empty()) return;
  const int32_t found = FindProfile(name);
  if (found >= 0) {
    m_selected = found;
    if (m_profileExists) m_profileExists->SetVisible(true);
    return;
  }
  m_profiles.push_back(Profile(name, &Profile::Current()));
  m_selected = GetCount() - 1;
  FinishNewProfile(m_profiles.back());
}

void ProfilesManager::FinishNewProfile(Profile& made) {
  a_log("Created new profile \"%s\"", made.name.c_str());
  // A save of that name is never deleted here: the player has not chosen to end it.
  const std::string save = made.GetSaveFileName();
  // The name is typed: a save the loss left for it is kept now or never.
  const auto left = std::find_if(m_lostSaves.begin(), m_lostSaves.end(), [&made](const std::string& lostSave) {
    return ox2k::caselessEqual(lostSave, made.GetSaveFileBaseName());
  });
  const bool waiting = left != m_lostSaves.end();
  if (waiting) m_lostSaves.erase(left);
  if (ArchiveFile::Exists(save)) {
    if (waiting) {
      a_log("Save file %s kept: its profile was lost with the missing or damaged profiles", save.c_str());
      // The mode lived in the lost profile, not in the save: Play asks for it.
      made.modeLost = true;
    } else if (const ArchiveFile::Aside aside = ArchiveFile::RenameAside(save); aside.error.empty()) {
      a_log("Save file of an earlier profile moved aside as %s", aside.name.c_str());
    } else {
      a_log("Cannot move the save file of an earlier profile aside as %s: %s", aside.name.c_str(),
            aside.error.c_str());
    }
  }
  if (m_mode == FirstProfile) {
    Profile::Current() = made;
    m_mode = Closed;
  }
  RefreshList();
  HidePrompt();
}

void ProfilesManager::HidePrompt() {
  if (m_prompt) m_prompt->SetVisible(false);
}

// --- handlers ---

bool ProfilesManager::OnRowSelected(GUI::EventArgs& args) {
  auto* event = dynamic_cast<GUI::WidgetEventArgs*>(&args);
  GUI::Widget* row = event ? event->widget : nullptr;
  if (!row || row->GetTag() < 0 || row->GetTag() >= GetCount()) return true;
  m_selected = row->GetTag();
  if (m_selection) {
    m_selection->SetPosition(m_selection->GetAreaRect().x, row->GetAreaRect().y);
    m_selection->SetVisible(true);
  }
  return true;
}

bool ProfilesManager::OnRowDoubleClick(GUI::EventArgs&) {
  CloseWindow();
  return true;
}

bool ProfilesManager::OnClose(GUI::EventArgs&) {
  CloseWindow();
  return true;
}

bool ProfilesManager::OnNewProfile(GUI::EventArgs&) {
  if (m_prompt) {
    m_prompt->MoveToFront();
    m_prompt->SetVisible(true);
  }
  if (m_nameBox) {
    m_nameBox->SetText(std::wstring());
    if (GUI::Server* server = GUI::Server::getSingleton()) server->SetFocus(m_nameBox);
  }
  return true;
}

bool ProfilesManager::OnDeleteProfile(GUI::EventArgs&) {
  // The last profile stays; without a selected profile there is nothing to delete.
  if (!m_confirm || m_selected < 0 || m_selected >= GetCount() || GetCount() < 2) return true;
  if (GUI::Widget* name = m_confirm->GetChild("name"))
    name->SetText(string_cp1251ToWide(m_profiles[size_t(m_selected)].name));
  m_confirm->MoveToFront();
  m_confirm->SetVisible(true);
  return true;
}

bool ProfilesManager::OnDeleteConfirm(GUI::EventArgs& args) {
  auto* event = dynamic_cast<GUI::WidgetEventArgs*>(&args);
  const bool yes = event && event->widget && event->widget->GetTag() != 0;
  if (yes && m_selected >= 0 && m_selected < GetCount() && GetCount() > 1) {
    const Profile gone = m_profiles[size_t(m_selected)];
    gone.DeleteSaveFile();
    m_profiles.erase(m_profiles.begin() + m_selected);
    if (m_selected == GetCount()) --m_selected;
    a_log("Profile \"%s\" deleted", gone.name.c_str());
    RefreshList();
  }
  if (m_confirm) m_confirm->SetVisible(false);
  return true;
}

bool ProfilesManager::OnNewProfileButton(GUI::EventArgs& args) {
  auto* event = dynamic_cast<GUI::WidgetEventArgs*>(&args);
  const bool ok = event && event->widget && event->widget->GetTag() != 0;
  OnNameKey(ok ? plat::DIK_RETURN : plat::DIK_ESCAPE);
  return true;
}

bool ProfilesManager::OnNameChanged(GUI::EventArgs&) {
  if (m_okButton) {
    const std::wstring& text = m_nameBox ? m_nameBox->GetText() : std::wstring();
    m_okButton->SetEnabled(text.find_first_not_of(L' ') != std::wstring::npos);
  }
  if (m_profileExists) m_profileExists->SetVisible(false);
  return true;
}

bool ProfilesManager::OnNameKeyDown(GUI::EventArgs& args) {
  if (auto* event = dynamic_cast<GUI::KeybEventArgs*>(&args)) OnNameKey(event->key);
  return true;
}

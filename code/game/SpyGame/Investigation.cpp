// The investigation's life cycle: Init, Load, AfterLoadInit, Reset, Entry, Exit, Unload, and the small
// look-ups the other parts share.
#include "game/SpyGame/Investigation.h"

#include <cmath>

#include "game/SpyGame/Dialogs/InGameDialogs.h"
#include "game/SpyGame/PersonagesManager.h"
#include "game/SpyGame/Rooms/GlobalMap.h"
#include "game/SpyGame/Rooms/InvCards.h"
#include "game/SpyGame/Rooms/InvDockets.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "game/resources/ResManager.h"
#include "game/player/GameIni.h"
#include "game/player/Profile.h"
#include "ox2k/core/a_application.h"
#include "ox2k/core/a_file.h"
#include "ox2k/core/a_inputServer.h"
#include "ox2k/core/a_localeServer.h"
#include "ox2k/core/a_log.h"
#include "ox2k/gfx/a_graphServer.h"
#include "ox2k/gui/a_guiServer.h"
#include "ox2k/gui/a_window.h"
#include "ox2k/sound/a_ambientSoundSystem.h"
#include "ox2k/sound/a_musicManager.h"
#include "ox2k/sound/a_sound.h"
#include "ox2k/sound/a_soundManager.h"
#include "platform/allocator.h"

namespace {

// Loaded and unloaded under the investigation's name as the text group.
constexpr const char* kCommonTexts = "language:Text/Inv_common.txt";
constexpr const char* kTextFile = "investigation.txt";
// The play area: the part of the screen right of the game panel.
constexpr int32_t kPlayWidth = CRoomBase::PlayAreaWidth;
constexpr int32_t kPlayHeight = CRoomBase::PlayAreaHeight;
// The screen width when no graph server exists (the default of Game.ini).
constexpr int32_t kDefaultScreenWidth = 1024;
// Reset raises a smaller hint count on the panel up to this value.
constexpr uint32_t kStartHints = 5;

// Null-safe access, since the resource manager may be missing.
aLocaleServer* localeServer(CResManager* res) { return res ? res->GetLocaleServer() : nullptr; }

// Half of a difference, rounded toward minus infinity.
int32_t floorHalf(int32_t value) { return int32_t(std::floor(value / 2.0)); }

}  // namespace

CInvestigation::CInvestigation() {}

// Unload does nothing before Load, so destroying an unloaded investigation is harmless.
CInvestigation::~CInvestigation() { Unload(); }

void CInvestigation::SetName(const std::string& name) {
  m_name = name;
  // Also usable without Init, for screens that only need the name.
  setEntityName("<Investigation: " + name + ">");
}

void CInvestigation::Init(CInGameDialogs* dialogs, CRoomsManager* roomsManager, CPersonagesManager* personagesManager) {
  // A second Init is ignored; the services bound first stay.
  if (m_state != InvConstructed) return;
  m_dialogs = dialogs;
  m_roomsManager = roomsManager;
  m_personagesManager = personagesManager;
  m_resManager = CResManager::getSingleton();
  m_eventsManager.SetInvestigation(this);
  m_tipEvents.Init(dialogs, this);
  aApplication* app = aApplication::get();
  const aGraphServer* graph = app ? app->graphServer() : nullptr;
  const int32_t screenWidth = graph ? int32_t(graph->screenWidth()) : kDefaultScreenWidth;
  // The play area is aligned to the right edge of the screen: x = screen width − play width, y =
  // 0.
  m_playArea = aRect(int16_t(screenWidth - kPlayWidth), 0, uint16_t(kPlayWidth), uint16_t(kPlayHeight));
  // Created with no style; AfterLoadInit attaches the frame style once the GUI styles are loaded.
  m_frameWindow = std::make_shared<GUI::Window>("");
  m_state = InvInitialised;
}

void CInvestigation::Load(const std::string& path, const std::string& name) {
  // Load needs the services bound by Init.
  if (m_state == InvConstructed) return;
  // Drops the previous investigation's rooms, texts and events first; Unload only acts once
  // something was loaded.
  Unload();
  SetName(name);
  a_log("Load investigation: %s", name.c_str());
  m_folder = path + name + "/";
  m_ini.Load(m_folder + "_investigation.ini");
  // Missing keys give empty strings; an empty start room makes Entry go to the global map instead.
  m_startRoom = m_ini.HasSectionKey("Main", "StartRoom") ? m_ini.GetSectionValue("Main", "StartRoom") : std::string();
  m_music = m_ini.HasSectionKey("Main", "Music") ? m_ini.GetSectionValue("Main", "Music") : std::string();
  if (m_roomsManager) m_roomsManager->LoadInvestigationRooms(*this);

  const CGameIni* gameIni = CGameIni::getSingleton();
  // True only when the game settings exist and the key equals their language.
  m_locale = gameIni && m_ini.HasSectionKey("Main", "InternalLanguage") &&
             m_ini.GetSectionValue("Main", "InternalLanguage") == gameIni->Language;
  aLocaleServer* texts = localeServer(m_resManager);
  if (texts && file_exists(kCommonTexts)) texts->loadFile(kCommonTexts, m_name);
  // Localised investigations carry their texts in their own folder; the others use the language
  // path.
  m_textPath = m_locale ? m_folder + "Locale/" + kTextFile : "language:_Investigations/" + m_name + "/" + kTextFile;
  // A missing text file is skipped without a log, as is the common file above.
  if (texts && file_exists(m_textPath)) texts->loadFile(m_textPath, m_name);
  m_state = InvLoaded;
}

void CInvestigation::AfterLoadInit() {
  // Has no effect until the resource manager reports loading finished, so it can be called again
  // later.
  if (m_state != InvLoaded || !m_resManager || !m_resManager->IsLoadingFinished()) return;
  GUI::Server* gui = GUI::Server::getSingleton();
  m_frameStyle = gui ? gui->GetStyle("ravoz_style_gb") : nullptr;
  if (m_frameWindow) m_frameWindow->SetStyles(m_frameStyle, nullptr, nullptr);

  // A room named "GlobalMap" becomes the map; the evidence box is whichever room the ini names.
  m_globalMap = m_roomsManager && m_roomsManager->HasRoom("GlobalMap") ? m_roomsManager->GetRoom("GlobalMap") : nullptr;
  m_evidenceBox = m_roomsManager && m_ini.HasSectionKey("Main", "InvDocketsRoom")
                      ? m_roomsManager->GetRoom(m_ini.GetSectionValue("Main", "InvDocketsRoom"))
                      : nullptr;
  m_cardsRoom = m_roomsManager && m_roomsManager->HasRoom("InvCards") ? m_roomsManager->GetRoom("InvCards") : nullptr;

  // Without personages the investigation cannot be played: it stays loaded and unlinked.
  if (!m_personagesManager || !m_personagesManager->CreatePersonages(m_ini, m_dialogs, m_roomsManager)) return;
  m_personagesManager->LoadGlobalMapAiData(m_folder + "GlobalMap.AI/", "GlobalMap");
  m_personagesManager->LoadRoomsAiData(m_folder, m_name);

  // The casts give null when the rooms are not of those classes.
  if (m_roomsManager)
    m_roomsManager->AfterLoadInitRooms(m_folder, dynamic_cast<CInvDockets*>(m_evidenceBox),
                                       dynamic_cast<CInvCards*>(m_cardsRoom));
  if (file_exists(m_folder + "_events.ini")) m_eventsManager.AddEvents(m_folder + "_events.ini");

  m_soundDialogShow = FindSound("dialog_show");
  m_soundZoomIn = FindSound("closeup_zoomin");
  m_soundZoomOut = FindSound("closeup_zoomout");
  m_soundMultiClick = FindSound("multiclick");
  // m_resManager cannot be null here because the guard at the top returned otherwise.
  aAmbientSoundSystem::ReleaseUnusedSounds(m_resManager->GetSoundManager());
  m_state = InvLinked;
}

void CInvestigation::Reset(bool keep) {
  // Allowed from the linked state on, including during play, where it restarts the case.
  if (m_state <= InvLoaded) return;
  // Per-play state goes back to its start values before the services reset.
  m_debugBlinkPhase = -1.0f;
  m_currentRoom = nullptr;
  m_mapAllowed = true;
  m_zoomFactor = 1.0f;
  m_lastLocation.clear();
  m_backStack.clear();
  m_badClicks.clear();
  m_debugOutline.clear();
  m_collectedItem = nullptr;
  m_identifiedItem = nullptr;
  m_currentEvent = nullptr;

  if (m_dialogs) m_dialogs->HideAllWithPanel();
  if (m_personagesManager) m_personagesManager->Reset(keep);
  if (m_roomsManager) m_roomsManager->ResetRooms(m_folder);
  if (auto* cards = dynamic_cast<CInvCards*>(m_cardsRoom)) cards->ResetCards(keep, m_name);

  CDialogSpyGamePanel* panel = GetPanel();
  // keep leaves the tip counters, tip events, click warning and task lists as they are; a full
  // reset clears them.
  if (!keep) {
    if (m_dialogs) m_dialogs->GetTipManager().ResetLevelCounters(true);
    m_tipEvents.Reset();
    m_clickWarningShown = false;
    if (panel) panel->ClearTasks();
  }

  // Every room but the map is centred in the play area; a room larger than the area overhangs it
  // by the same amount on both sides, the odd pixel to the left and top.
  if (m_roomsManager) {
    for (const auto& [name, room] : m_roomsManager->GetRooms()) {
      if (!room || room->GetClassName() == "GlobalMap") continue;
      // Example: area width 800, room 901: floorHalf(−101) is −51, so the room overhangs 51 px on
      // the left and 50 on the right.
      const int32_t x = m_playArea.x + floorHalf(int32_t(m_playArea.width) - int32_t(room->GetScaledWidth()));
      const int32_t y = m_playArea.y + floorHalf(int32_t(m_playArea.height) - int32_t(room->GetScaledHeight()));
      room->SetPos(plat::Vec2{float(x), float(y)});
    }
  }

  m_eventsManager.Reset(m_name);

  if (m_dialogs) m_dialogs->HideAll();
  // The panel may have been left blocked by a modal state of the previous play.
  BlockPanel(false);
  if (panel) {
    if (panel->GetHintsCount() <= kStartHints) panel->SetHintsCount(kStartHints);
    panel->SetPause(false);
  }
  // The first active personage becomes current, so the panel shows its tasks.
  if (m_personagesManager && !m_personagesManager->GetActivePersonages().empty())
    SelectPersonage(m_personagesManager->GetActivePersonages().front());

  aApplication* app = aApplication::get();
  // Play needs a mouse, so one is created when the input server has none.
  if (aInputServer* input = app ? app->inputServer() : nullptr; input && !input->hasMouse())
    input->createMouse(true, true);

  // No modal state is pending after a reset.
  m_savedState = -1;
  m_pauseSavedState = -1;
  m_state = InvReset;
}

void CInvestigation::Entry() {
  // Entry needs a fresh Reset; a second call does nothing.
  if (m_state != InvReset) return;
  // No close-up is open when play starts.
  m_backStack.clear();
  CDialogSpyGamePanel* panel = GetPanel();
  if (panel) {
    if (!panel->IsVisible()) panel->Show();
    // Buttons for rooms that do not exist stay disabled; the map also needs m_mapAllowed.
    panel->SetControlEnabled(CDialogSpyGamePanel::Evidences, m_evidenceBox != nullptr);
    panel->SetControlEnabled(CDialogSpyGamePanel::Clues, m_cardsRoom != nullptr);
    panel->SetControlEnabled(CDialogSpyGamePanel::Map, m_mapAllowed && m_globalMap != nullptr);
    panel->ResetBonusLogo();
  }

  if (!m_startRoom.empty()) {
    if (m_roomsManager && m_roomsManager->HasRoom(m_startRoom)) {
      m_currentRoom = m_roomsManager->GetRoom(m_startRoom);
      m_currentRoom->Enter(nullptr);
      const auto* map = dynamic_cast<const CGlobalMap*>(m_globalMap);
      // The last location is kept only when the start room is one of the map's locations.
      m_lastLocation = map && map->IsLocation(m_startRoom) ? m_startRoom : std::string();
      UpdatePanelButtons();
      m_state = InvPlaying;
    } else {
      // The state stays 4, so no event runs and play does not start.
      a_log("CInvestigation::Entry(). Not find start room '%s'.", m_startRoom.c_str());
    }
  } else if (m_globalMap) {
    GoToGlobalMap();
  } else {
    a_log("CInvestigation::Entry(). Not exist map and not define start room!");
  }

  if (aMusicManager* music = m_resManager ? m_resManager->GetMusicManager() : nullptr)
    music->PlayMusic(m_music, Profile::Current().musicVolume, true, true, "");
  // Due events run only when a room or the map was actually entered and the state left 4.
  if (m_state != InvReset) RunNextEvent();
  // The clock is set after the events, at every entry.
  if (panel) panel->SetTime(StartTime);
}

void CInvestigation::Exit() {
  if (m_state <= InvLoaded) return;
  if (m_currentRoom) m_currentRoom->Leave();
  m_currentRoom = nullptr;
  // Leaving from the pause lifts the global sound pause so sounds are not left stopped.
  if (m_state == InvPaused) aSound::ms_Engine.SetGlobalPause(false);
  // The rooms stay loaded; Reset and Entry can start play again.
  m_state = InvLinked;
}

void CInvestigation::Unload() {
  if (m_state <= InvInitialised) return;
  // The current room is left before its rooms are removed.
  Exit();
  // The rooms manager removes the rooms loaded from this investigation's folder.
  if (m_roomsManager) m_roomsManager->RemoveRooms(m_folder);
  if (m_personagesManager) m_personagesManager->Unload();
  if (CDialogSpyGamePanel* panel = GetPanel()) panel->ClearTasks();

  if (aLocaleServer* texts = localeServer(m_resManager)) {
    if (file_exists(kCommonTexts)) texts->unloadFile(kCommonTexts, m_name);
    // Only a text path that Load actually set is unloaded.
    if (!m_textPath.empty() && file_exists(m_textPath)) texts->unloadFile(m_textPath, m_name);
  }
  m_eventsManager.Clear();

  // The rooms are gone: nothing may point at them or at their items any more.
  m_currentRoom = nullptr;
  m_evidenceBox = nullptr;
  m_globalMap = nullptr;
  m_cardsRoom = nullptr;
  m_backStack.clear();
  m_collectedItem = nullptr;
  m_identifiedItem = nullptr;
  m_currentEvent = nullptr;
  m_debugOutline.clear();
  m_name.clear();
  m_music.clear();
  // What the rooms loaded would otherwise stay with the allocator, which keeps freed memory for speed.
  plat::releaseFreeMemory();
  // Back to the state after Init, so Load can run again.
  m_state = InvInitialised;
}

// The panel exists only through the dialog set; none without one.
CDialogSpyGamePanel* CInvestigation::GetPanel() const { return m_dialogs ? &m_dialogs->GetPanel() : nullptr; }

CPersonage* CInvestigation::GetCurrentPersonage() const {
  return m_personagesManager ? m_personagesManager->GetCurrentPersonage() : nullptr;
}

aSound* CInvestigation::FindSound(const std::string& name) const {
  return m_resManager ? m_resManager->FindSound(name) : nullptr;
}

void CInvestigation::PlaySound(aSound* sound) {
  if (sound) sound->Play(false, false);
}

std::string& CInvestigation::DebugCommand() {
  // Function-local static: one buffer for the whole program, created on first use.
  static std::string command;
  return command;
}

#include "game/SpyGame/SpyMain.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "game/SpyGame/Dialogs/DialogOptions.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/resources/ResManager.h"
#include "game/player/ArchiveFile.h"
#include "game/player/GameIni.h"
#include "game/player/Profile.h"
#include "game/resources/ResLoader.h"
#include "ox2k/core/a_application.h"
#include "ox2k/core/a_display.h"
#include "ox2k/core/a_file.h"
#include "ox2k/core/a_fileServer.h"
#include "ox2k/core/a_inputServer.h"
#include "ox2k/core/a_log.h"
#include "ox2k/gui/a_widget.h"
#include "ox2k/sound/a_sound.h"

using aSerialize::aSerializeException;
using aSerialize::aSerializeUnit;

namespace {

constexpr const char* GlobalRoomsFolder = "gamedata:_Locations/Global/";
constexpr const char* GlobalMapRoom = "GlobalMap";
constexpr const char* CardsRoom = "InvCards";
constexpr uint32_t WmUser = 1024;
constexpr uint32_t WmClose = 0x0010;  // the window is being closed (its close button, Alt+F4, logout)

aFileServer* fileServer() {
  aApplication* app = aApplication::get();
  return app ? &app->fileServer() : nullptr;
}

int32_t screenWidth() {
  aApplication* app = aApplication::get();
  const aDisplay* display = app ? app->display() : nullptr;
  return display ? int32_t(display->screenWidth()) : 1024;
}

void setSoundPause(bool paused) { aSound::ms_Engine.SetGlobalPause(paused); }

}  // namespace

CSpyMain::CSpyMain() : aSerializeEntity("<SpyMain>", 1) {}

CSpyMain::~CSpyMain() { UnloadInvestigation(); }

void CSpyMain::Init(CDialogOptions* options, CDialogBase* help) {
  if (m_mode != ModeConstructed) return;
  m_resManager = CResManager::getSingleton();
  m_loader = CResLoader::getSingleton();
  m_options = options;
  m_help = help;
  m_roomsManager.SetManagers(&m_personagesManager, &m_dialogs);
  m_investigation.Init(&m_dialogs, &m_roomsManager, &m_personagesManager);
  m_investigation.SetCaseKeeper([this](bool keep) { KeepCase(keep); });
  m_mode = ModeInitialised;
}

void CSpyMain::LoadInvestigationsList() {
  if (m_mode != ModeInitialised) return;
  if (aFileServer* files = fileServer()) {
    for (const char* room : {GlobalMapRoom, CardsRoom}) {
      const std::string folder = std::string(GlobalRoomsFolder) + room + "/";
      if (files->dirExists(folder, true)) m_roomsManager.AddRoom(room, folder, &m_investigation);
    }
  }
  m_investigations.Load(std::string(InvestigationsPath) + InvestigationsList);
  m_mode = ModeListLoaded;
}

void CSpyMain::AfterLoadInit() {
  if (m_mode != ModeListLoaded || !m_resManager || !m_resManager->IsLoadingFinished()) return;
  m_dialogs.InitAll();
  for (const char* room : {GlobalMapRoom, CardsRoom}) {
    if (m_roomsManager.HasRoom(room)) m_roomsManager.AfterLoadInitRoom(room, nullptr, nullptr);
  }
  m_timeLimit = TimeLimit;
  m_mode = ModeReady;
}

CRoomBase* CSpyMain::GetGlobalRoom(const char* name) const {
  return m_roomsManager.HasRoom(name) ? m_roomsManager.GetRoom(name) : nullptr;
}

void CSpyMain::ReturnToMenu() {
  if (m_mode == ModeConstructed || m_mode == ModeInitialised || m_mode == ModeListLoaded) return;
  for (const char* name : {GlobalMapRoom, CardsRoom}) {
    if (CRoomBase* room = GetGlobalRoom(name)) {
      room->Reset();
      room->SetPos({float(screenWidth() - CRoomBase::PlayAreaWidth), 0.0f});
    }
  }
  m_dialogs.ShowPauseWindow(false);
  m_mode = ModeMainMenu;
}

bool CSpyMain::CheckInvestigations() {
  if (!m_investigations.lines().empty()) return true;
  a_log("CSpyMain. No investigation in '%s%s', no case to play.", InvestigationsPath, InvestigationsList);
  Notify(NoticeNoCases);
  return false;
}

void CSpyMain::NewGame() {
  if (m_mode != ModeMainMenu && m_mode != ModeAllDone && m_mode != ModeTimeOver) return;
  if (!CheckInvestigations()) return;
  m_investigationName = m_investigations.First();
  m_startKind = StartNew;
  // The completed game lies behind: from now on the profile plays a game of its own.
  Profile::Current().gameCompleted = false;
  CDialogSpyGamePanel& panel = m_dialogs.GetPanel();
  panel.SetScore(0);
  panel.SetHintsCount(0);
  m_playTime = 0.0f;
  panel.ResetBonusLogo();
  m_mode = ModeChosen;
}

void CSpyMain::ContinuePlay() {
  if (m_mode != ModeMainMenu && m_mode != ModeAllDone && m_mode != ModeTimeOver) return;
  const CGameIni* ini = CGameIni::getSingleton();
  if (ini && !ini->DisableSaves) {
    const SaveFound found = FindSaveToContinue();
    // Told, and from now on no save: the mode stays, and the next Play does what it does without one.
    if (found == SaveDamaged) return;
    if (found == SaveToContinue) {
      if (!OpenSave(m_archive, true)) return;
      if (m_investigationName != EndGameName) {
        if (FindInvestigation(m_investigationName)) {
          m_startKind = StartContinue;
          m_mode = ModeChosen;
          return;  // the archive stays open for the investigation's body
        }
        a_log("CSpyMain::ContinuePlay(). Investigation '%s' not found!", m_investigationName.c_str());
      }
      m_archive.resetOperation();
    }
  }
  NewGame();
}

bool CSpyMain::HasSaveToContinue() const {
  const aFileServer* files = fileServer();
  const std::string path = Profile::Current().GetSaveFileName();
  return path != m_unreadableSave && files && files->fileExists(path, false);
}

CSpyMain::SaveFound CSpyMain::FindSaveToContinue() {
  if (!HasSaveToContinue()) return NoSave;
  aSerialize::aSerializeFile archive;
  if (!OpenSave(archive, false)) return SaveDamaged;
  archive.resetOperation();
  return SaveToContinue;
}

bool CSpyMain::OpenSave(aSerialize::aSerializeFile& archive, bool keep) {
  try {
    archive.load(Profile::Current().GetSaveFileName());
    SerializeHeader(archive, keep);
    return true;
  } catch (const aSerializeException& e) {
    a_log("Failed load the save-file: %s", e.getMessage().c_str());
    archive.resetOperation();
    SetSaveAside(NoticeSaveDamaged);
    return false;
  }
}

bool CSpyMain::SetSaveAside(const char* movedNotice) {
  // The player's case is not overwritten by the next save: it is put aside, and the player told.
  if (MoveSaveAside()) {
    Notify(movedNotice);
    return true;
  }
  // It stays until the next save replaces it, told once: Play no longer meets it.
  m_unreadableSave = Profile::Current().GetSaveFileName();
  Notify(NoticeSaveDamagedStays);
  return false;
}

bool CSpyMain::MoveSaveAside() { return ArchiveFile::MoveAside(Profile::Current().GetSaveFileName(), "save"); }

void CSpyMain::SerializeHeader(aSerializeUnit& root, bool keep) {
  aSerialize::aSerializeUnitPtr unit = beginEntityObject(root);
  if (!unit) return;
  // Through copies: a header that fails half-way, or one only checked, changes none of the members.
  std::string name = m_investigationName;
  int32_t score = m_score;
  int32_t hints = m_hints;
  uint32_t bonusSymbols = m_bonusSymbols;
  float playTime = m_playTime;
  uint8_t version = 0;
  aSerialize::serializeValue(*unit, version);
  unit->serializeString(name);
  aSerialize::serializeValue(*unit, score);
  aSerialize::serializeValue(*unit, hints);
  aSerialize::serializeValue(*unit, bonusSymbols);
  aSerialize::serializeValue(*unit, playTime);
  unit->endOperation();
  if (!keep) return;
  m_investigationName = name;
  m_score = score;
  m_hints = hints;
  m_bonusSymbols = bonusSymbols;
  m_playTime = playTime;
}

void CSpyMain::SerializeInvestigation(aSerializeUnit& root) {
  aSerialize::aSerializeUnitPtr unit = m_investigation.beginEntityObject(root);
  if (!unit) return;
  const uint8_t version = aSerialize::serializeVersion(*unit, 0);
  m_investigation.Serialize(*unit, version);
  unit->endOperation();
}

std::vector<uint8_t> CSpyMain::MakeSaveImage() {
  aSerializeUnit root;
  root.beginSave(true, false);
  SerializeHeader(root);
  SerializeInvestigation(root);
  return aSerialize::makeFileImage(root);
}

bool CSpyMain::WriteSave(const std::vector<uint8_t>& image) {
  const std::string path = Profile::Current().GetSaveFileName();
  const aFileServer* files = fileServer();
  const std::string real = files ? files->manglePath(path) : path;
  if (file_writeFull(real, image.data(), image.size())) {
    m_unreadableSave.clear();
    m_gameSaved = true;
    m_saveError = 0;
    m_closeRefused = false;
    return true;
  }
  m_saveError = errno;  // the failed step's, as file_writeFull leaves it
  a_log("Error saving game: %s", aSerializeException(aSerialize::ErrCreateFile, real).getMessage().c_str());
  return false;
}

bool CSpyMain::SaveGame() {
  const CGameIni* ini = CGameIni::getSingleton();
  if (!ini || ini->DisableSaves) return true;
  std::vector<uint8_t> image;
  try {
    image = MakeSaveImage();
  } catch (const aSerializeException& e) {
    a_log("Error saving game: %s", e.getMessage().c_str());
    m_saveError = 0;
    return false;
  }
  return WriteSave(image);
}

const char* CSpyMain::SaveFailedNotice(int error, bool saved) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
      return saved ? NoticeSaveNoSpace : NoticeSaveNoSpaceUnsaved;
    case EACCES:
    case EPERM:
    case EROFS:
      return saved ? NoticeSaveDenied : NoticeSaveDeniedUnsaved;
    default:
      return saved ? NoticeSaveFailed : NoticeSaveFailedUnsaved;
  }
}

const char* CSpyMain::GetSaveFailedNotice() const {
  // A file of another game, or one that cannot be read, keeps nothing of this one.
  return SaveFailedNotice(m_saveError, m_gameSaved && HasSaveToContinue());
}

void CSpyMain::KeepCase(bool keep) {
  m_keptCase.clear();
  const CGameIni* ini = CGameIni::getSingleton();
  if (!keep || !ini || ini->DisableSaves) return;
  try {
    m_keptCase = MakeSaveImage();
  } catch (const aSerializeException& e) {
    a_log("CSpyMain. The case before the event is not kept: %s", e.getMessage().c_str());
  }
}

void CSpyMain::LeaveSavedCase() {
  m_keptCase.clear();
  m_investigation.Exit();
  m_dialogs.HideAllWithPanel();
  m_mode = ModeMainMenu;
}

bool CSpyMain::SaveAndExit() {
  m_dialogs.GetConfirmSaveExit().Hide();
  if (SaveGame()) {
    LeaveSavedCase();
    return true;
  }
  // The case stays open: the in-game menu, shown afresh, tells why, and Save & leave can be tried again.
  Notify(GetSaveFailedNotice());
  m_dialogs.GetInGameMenu().Hide();
  EnterInGameMenu();
  return false;
}

void CSpyMain::CloseMenuWindows() {
  if (m_options && m_options->IsVisible()) m_options->Hide();
  if (m_help && m_help->IsVisible()) m_help->Hide();
  m_dialogs.GetConfirmSaveExit().Hide();
  if (m_mode == ModeCarefreeWarning) m_dialogs.GetWarningMessage().Hide();
}

void CSpyMain::EnterInGameMenu() {
  if (m_options) m_options->SetCarefreeLock(Profile::Current().carefree);
  m_mode = ModeInGameMenu;
}

void CSpyMain::OnAppClose() {
  // Between a finished case and the first save of the next, the save on disk still holds the case before
  // it: the next case is started at once, which saves its start with the counters carried.
  StartNextForClose();
  if (m_mode < ModePlaying || m_mode > ModeCarefreeWarning) return;
  CloseMenuWindows();
  bool saved = false;
  bool kept = false;  // the case kept before the due event is what was written
  auto writeKeptCase = [this] {
    const CGameIni* ini = CGameIni::getSingleton();
    return !ini || ini->DisableSaves || WriteSave(m_keptCase);
  };
  if (m_investigation.BringToMenuForClose()) {
    // As save and exit saves it: in the menu's state, which continuing closes again.
    saved = SaveGame();
  } else if (m_investigation.GetState() == InvClosed) {
    // A window the close answered let the next event end the case: on to the next one, which saves.
    if (SelectInvestigationByIndex(GetInvestigationIndex() + 1)) {
      GoToNextInvestigation();
      OnAppClose();
      return;
    }
    // The last case: the game is not ended unseen. Without a kept case (saves disabled, or the case
    // could not be kept) the save on disk stays as it is.
    if (m_keptCase.empty()) {
      a_log("CSpyMain::OnAppClose(). The last investigation '%s' ended at the close, the last save stays.",
            m_investigationName.c_str());
      LeaveSavedCase();
      return;
    }
    // The case as it stood before the event that ended it: continuing runs that event again, and the
    // ending (its music, its credits, its record) plays as play plays it.
    a_log("CSpyMain::OnAppClose(). The last investigation '%s' ended at the close, the case before its end "
          "is kept.",
          m_investigationName.c_str());
    saved = writeKeptCase();
    kept = true;
  } else if (!m_keptCase.empty() && CInvestigation::IsPassageState(m_investigation.GetState())) {
    // The case as it stood before the passage: continuing plays the passage again.
    saved = writeKeptCase();
    kept = true;
  } else {
    a_log("CSpyMain::OnAppClose(). Investigation state %d is not saved, the last save stays.",
          int(m_investigation.GetState()));
    return;
  }
  if (saved) {
    LeaveSavedCase();
    return;
  }
  // A case that could not be saved is not closed in silence: it stays open and the menu says why; a
  // second close ends the program. A passage, or the end of the last case, stops for it: the case goes
  // back to where it stood before the event, in the in-game menu, as continuing would find it.
  Notify(GetSaveFailedNotice());
  if (kept) RestoreKeptCase();
  if (m_mode != ModeMainMenu && m_investigation.GetState() == InvMenu) EnterInGameMenu();
  if (!m_closeRefused) m_closeHeld = m_closeRefused = true;
}

void CSpyMain::StartNextForClose() {
  auto starting = [this] {
    return m_startKind == StartNext && (m_mode == ModeChosen || m_mode == ModeLoadInvestigation ||
                                        m_mode == ModeLoading || m_mode == ModeStart);
  };
  if (!starting()) return;
  a_log("CSpyMain::OnAppClose(). Investigation '%s' is started at once to save its start.",
        m_investigationName.c_str());
  // The steps the loading screen takes frame by frame, without drawing.
  while (starting()) FrameMove(0.0f);
}

bool CSpyMain::RestoreKeptCase() {
  aSerializeUnit root;
  bool reset = false;  // a header that fails changes nothing; once the case is reset it cannot go on
  try {
    aSerialize::loadFileImage(root, m_keptCase.data(), m_keptCase.size(), "kept case");
    SerializeHeader(root);
    reset = true;
    m_investigation.Reset(false);
    SerializeInvestigation(root);
    root.endOperation();
  } catch (const aSerializeException& e) {
    a_log("CSpyMain. The case before the event cannot be restored: %s", e.getMessage().c_str());
    root.resetOperation();
    // Read in part, the case cannot go on: it is left, and the main menu tells what was not saved.
    if (reset) LeaveSavedCase();
    return false;
  }
  return m_investigation.GetState() == InvMenu;
}

bool CSpyMain::TakeCloseHeld() { return std::exchange(m_closeHeld, false); }

void CSpyMain::OnDisplayLost() {
  OnAppClose();
  m_closeHeld = false;  // nothing is left to tell the player with
}

void CSpyMain::DeleteSaveFile() {
  Profile::Current().DeleteSaveFile();
  m_unreadableSave.clear();
  m_gameSaved = false;
}

bool CSpyMain::GoToNextInvestigation() {
  m_dialogs.GetTipManager().Hide();
  if (SelectInvestigationByIndex(GetInvestigationIndex() + 1)) {
    m_investigationName = m_investigations.GetLine();
    m_startKind = StartNext;
    m_mode = ModeChosen;
    return true;
  }
  DeleteSaveFile();
  m_dialogs.HideAllWithPanel();
  // The game is over: the last case's rooms are released now, not only at the next load or at quit.
  m_investigation.Unload();
  Profile::Current().gameCompleted = true;
  m_investigationName = EndGameName;
  m_mode = ModeAllDone;
  return false;
}

bool CSpyMain::FindInvestigation(const std::string& name) {
  for (m_investigations.First(); !m_investigations.IsEnd(); m_investigations.Next()) {
    if (m_investigations.GetLine() == name) return true;
  }
  m_investigations.First();
  return false;
}

int32_t CSpyMain::GetInvestigationIndex() const {
  const auto& lines = m_investigations.lines();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == m_investigationName) return int32_t(i);
  }
  return -1;
}

bool CSpyMain::SelectInvestigationByIndex(int32_t n) {
  m_investigations.First();
  if (n < 0 || size_t(n) >= m_investigations.lines().size()) return false;
  for (int32_t i = 0; i < n; ++i) m_investigations.Next();
  return true;
}

void CSpyMain::LeaveUnstartedCase() {
  m_investigation.Reset(false);  // nothing half read stays
  m_investigation.Exit();
  m_dialogs.HideAllWithPanel();
  if (m_loader) m_loader->Hide();
  ReturnToMenu();
}

bool CSpyMain::StartInvestigation() {
  m_keptCase.clear();
  m_closeRefused = false;
  CDialogSpyGamePanel& panel = m_dialogs.GetPanel();
  panel.SetLevelNumber(GetInvestigationIndex());
  switch (m_startKind) {
    case StartNew:
      m_gameSaved = false;
      m_score = 0;
      m_hints = 0;
      m_bonusSymbols = 0;
      m_playTime = 0.0f;
      m_investigation.Reset(false);
      m_investigation.Entry();
      break;
    case StartContinue:
      m_investigation.Reset(false);
      try {
        SerializeInvestigation(m_archive);
        m_archive.close();
      } catch (const aSerializeException& e) {
        a_log("Serialization error: %s", e.getMessage().c_str());
        a_log("Save-file does not approach for this version, investigation restart.");
        m_archive.resetOperation();
        m_gameSaved = false;
        // Put aside, the case begins again, told over it as it begins. One that stays counts as no save
        // from now on: back to the menu, which tells it, and where Play does what it does without one.
        if (!SetSaveAside(NoticeSaveRestart)) {
          LeaveUnstartedCase();
          return false;
        }
        m_startKind = StartNew;
        return false;
      }
      m_gameSaved = true;  // the save on disk holds this game
      if (m_investigation.GetState() == InvReset) {
        m_investigation.Entry();
      } else if (m_investigation.GetState() == InvMenu) {
        m_investigation.CloseModal();
      }
      break;
    case StartNext:
      m_score = panel.GetScore();
      m_hints = int32_t(panel.GetHintsCount());
      m_bonusSymbols = panel.GetBonusLogo().GetCollectedMask();
      m_playTime += m_timeLimit - panel.GetRemainingTime();
      m_investigation.Reset(true);
      if (!SaveGame()) Notify(GetSaveFailedNotice());  // told over the case as it begins
      m_investigation.Entry();
      break;
    default:
      break;
  }
  if (m_loader) m_loader->Hide();
  return true;
}

int32_t CSpyMain::FrameMove(float dt) {
  CGameIni::getSingleton();  // the settings must exist; the look-up logs the assertion line when not
  switch (m_mode) {
    case ModeChosen:
      if (m_investigation.GetName() == m_investigationName) {
        m_mode = ModeStart;
      } else {
        if (m_loader) m_loader->Show(GetInvestigationIndex());
        m_mode = ModeLoadInvestigation;
      }
      break;
    case ModeLoadInvestigation:
      if (m_resManager) m_resManager->ClearTasks();
      m_investigation.Load(InvestigationsPath, m_investigationName);
      if (m_loader) m_loader->StartLoading();
      m_mode = ModeLoading;
      break;
    case ModeLoading:
      if (!m_loader || m_loader->Update(dt) == CResLoader::Loaded) {
        m_investigation.AfterLoadInit();
        m_mode = ModeStart;
      }
      break;
    case ModeStart:
      if (!StartInvestigation()) break;
      if (m_investigation.GetState() == InvLoaded || m_investigation.GetState() == InvReset) {
        // Without personages or without a room to enter the investigation cannot be played.
        a_log("CSpyMain::FrameMove(). Investigation '%s' cannot start (state %d), back to the menu.",
              m_investigationName.c_str(), int(m_investigation.GetState()));
        LeaveUnstartedCase();
        break;
      }
      m_mode = ModePlaying;
      break;
    case ModePlaying:
      FramePlaying(dt);
      break;
    case ModeInGameMenu: {
      CDialogInGameMenu& menu = m_dialogs.GetInGameMenu();
      if (!menu.IsVisible()) menu.Show();
      m_dialogs.Update(dt);
      m_investigation.FrameMove(dt);
      // A save that failed is told over the menu, which takes no click until the notice's Ok.
      if (UpdateNotices()) break;
      switch (menu.GetState()) {
        case 3:
          menu.Hide();
          m_investigation.CloseModal();
          m_closeRefused = false;
          m_mode = ModePlaying;
          break;
        case 4:
          m_mode = ModeOptions;
          break;
        case 5:
          m_mode = ModeSaveExit;
          break;
        case 6:
          m_returnMode = ModeInGameMenu;
          m_mode = ModeHelp;
          break;
        default:
          break;
      }
      break;
    }
    case ModeOptions:
      if (m_options) {
        if (!m_options->IsVisible()) {
          m_options->Show();
          m_options->SetCarefreeBoxVisible(true);
        }
        m_dialogs.Update(dt);
        const int32_t result = m_options->GetState();
        if (result == 3 || result == 4) {
          m_options->Hide();
          m_mode = ModeInGameMenu;
        } else if (result == 5) {
          m_dialogs.GetWarningMessage().SetText(std::string("cange_game_mode_to_carefree"), std::string());
          m_mode = ModeCarefreeWarning;
        }
      } else {
        m_mode = ModeInGameMenu;
      }
      break;
    case ModeHelp:
      if (m_help) {
        if (!m_help->IsVisible()) m_help->Show();
        m_dialogs.Update(dt);
        if (m_help->GetState() != 3) break;
        m_help->Hide();
      }
      m_mode = m_returnMode;
      if (m_mode == ModePlaying) m_investigation.CloseModal();
      break;
    case ModeSaveExit: {
      CDialogConfirmSaveExit& confirm = m_dialogs.GetConfirmSaveExit();
      if (!confirm.IsVisible()) confirm.Show();
      m_dialogs.Update(dt);
      if (confirm.GetState() == 3) {
        SaveAndExit();
      } else if (confirm.GetState() == 4) {
        confirm.Hide();
        m_mode = ModeInGameMenu;
      }
      break;
    }
    case ModeCarefreeWarning: {
      CDialogWarningMessage& warning = m_dialogs.GetWarningMessage();
      if (!warning.IsVisible()) warning.Show();
      m_dialogs.Update(dt);
      if (warning.GetState() == 3) {
        warning.Hide();
        m_mode = ModeOptions;
      }
      break;
    }
    default:
      break;
  }
  return m_mode;
}

void CSpyMain::FramePlaying(float dt) {
  if (m_dialogs.IsPauseWindowShown()) {
    aApplication* app = aApplication::get();
    aInputServer* input = app ? app->inputServer() : nullptr;
    if (!input || input->getButtonState(0) != aInputServer::Released) return;
    setSoundPause(false);
    m_investigation.SetPause(false);
  }
  // A notice is read before play goes on: the case waits under it, only the windows taking input, so
  // what the case shows meanwhile (its opening message) comes after it. The frame whose click closes it
  // ends there, so that click reaches nothing beneath.
  if (!m_shownNotice.empty() || !m_notices.empty()) {
    m_dialogs.UpdateGui(dt);
    UpdateNotices();
    return;
  }
  switch (m_investigation.FrameMove(dt)) {
    case InvClosed:
      GoToNextInvestigation();
      break;
    case InvReplay:
      m_investigation.Reset(true);
      m_investigation.Entry();
      break;
    case InvQuit:
      DeleteSaveFile();
      m_dialogs.HideAllWithPanel();
      m_investigationName = EndGameName;
      Profile::Current().carefree = true;
      m_mode = ModeTimeOver;
      break;
    case InvMenu:
      EnterInGameMenu();
      break;
    case InvHelp:
      m_returnMode = ModePlaying;
      m_mode = ModeHelp;
      break;
    default:
      break;
  }
}

void CSpyMain::Render() {
  switch (m_mode) {
    case ModeLoadInvestigation:
    case ModeLoading:
    case ModeStart:
      if (m_loader) m_loader->Render();
      break;
    case ModePlaying:
    case ModeInGameMenu:
    case ModeOptions:
    case ModeHelp:
    case ModeSaveExit:
    case ModeCarefreeWarning: {
      m_investigation.Render();
      const CGameIni* ini = CGameIni::getSingleton();
      if (ini && ini->EnableCheatKeys) m_investigation.RenderDebugInfo();
      break;
    }
    default:
      break;
  }
}

void CSpyMain::OnAppDeactivate() {
  if (m_mode != ModePlaying) return;
  const int32_t state = m_investigation.GetState();
  if (state == InvPlaying || state == InvHintTargeting) m_investigation.SetPause(true);
}

void CSpyMain::OnAppActivate() {
  if (m_mode == ModePlaying && m_investigation.GetState() == InvPaused) setSoundPause(true);
}

int32_t CSpyMain::OnWindowMessage(void*, uint32_t message, uintptr_t first, intptr_t second) {
  if (message == WmClose) OnAppClose();
  if (message == WmUser) m_investigation.SetPause(false);
  return m_investigation.OnWindowMessage(message, first, second);
}

void CSpyMain::Notify(const std::string& textId) {
  if (m_shownNotice == textId || std::find(m_notices.begin(), m_notices.end(), textId) != m_notices.end()) return;
  m_notices.push_back(textId);
}

bool CSpyMain::UpdateNotices() {
  CDialogWarningMessage& window = m_dialogs.GetWarningMessage();
  if (!m_shownNotice.empty() && (window.GetState() == CDialogTextMessage::Ok || !window.IsVisible())) {
    window.Hide();
    m_shownNotice.clear();
    BlockOtherWindows(false);
  }
  if (m_shownNotice.empty() && !m_notices.empty()) {
    m_shownNotice = m_notices.front();
    m_notices.pop_front();
    window.SetText(m_shownNotice, "");
    window.Show();
    BlockOtherWindows(true);
  }
  return !m_shownNotice.empty();
}

void CSpyMain::BlockOtherWindows(bool block) {
  for (GUI::Widget* blocked : m_blockedWindows) blocked->SetEnabled(true);
  m_blockedWindows.clear();
  GUI::Widget* root = CDialogBase::GetGuiRoot();
  GUI::Widget* notice = m_dialogs.GetWarningMessage().GetWindow();
  if (!block || !root || !notice) return;
  while (notice->GetParent() && notice->GetParent() != root) notice = notice->GetParent();  // its top window
  for (GUI::Widget* child : root->GetChildren()) {
    if (child == notice || !child->IsVisible() || !child->IsEnabled(true)) continue;
    child->SetEnabled(false);
    m_blockedWindows.push_back(child);
  }
}

void CSpyMain::UnloadInvestigation() {
  if (m_mode == ModeConstructed) return;
  m_investigation.Unload();
  m_roomsManager.GetRooms().clear();
  m_mode = ModeInitialised;
}

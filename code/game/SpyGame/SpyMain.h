// The game proper as the application shell sees it: the list of investigations, the one investigation
// object with its rooms manager, personages manager and in-game dialog set, and the mode machine that
// chooses an investigation, loads it behind the loading screen, starts it new, continued from the save
// file or as the next one, plays it frame by frame, runs the in-game menu with its options, help and
// save-and-exit screens, and saves the game.
//
// Model
// - Mode (GameMode): 0 constructed, 1 initialised, 3 list loaded, 5 ready, 6 main menu, 7 all
//   investigations done, 8 ended after the time ran out, 9 chosen, 2 load, 10 loading, 11 start,
//   13 playing, 14 in-game menu, 15 options, 16 help, 17 save-and-exit confirmation, 18 switch-to-
//   carefree warning. The shell ends play on 6, 7 and 8.
// - Start kind of the chosen investigation: 0 new, 1 continued from the save, 2 the next one.
// - Four counters are carried from one investigation to the next (score, hints, bonus symbols, play
//   time) and stored in the save's header object "<SpyMain>" (object byte 1).
// - Save file: the header object, then the investigation object; written at the start of every next
//   investigation, on save and exit and when the window closes; deleted when the game is won or lost.
//   Before each due event of play the case is kept in memory as such a file, so that a window closed
//   while a passage runs (a conversation, a phone call, a comic, a film, a clip, the complete effect)
//   saves the case as it stood before it: continuing plays the passage again. A window closed between
//   the end of a case and the next one's first save starts the next one at once, which saves its start.
// - Notices: what the player must know of a file the game or the shell could not read or write is
//   queued as text ids (Notify) and shown one at a time in the warning window, the other windows taking
//   no click meanwhile, wherever they are stepped (UpdateNotices): on the shell's menu screens, in the
//   in-game menu (mode 14) and in play (mode 13), where the case waits under the notice until its Ok,
//   so what a case shows as it begins (its opening message) comes after one queued as it started.
//   While a case loads and in the in-game options, help, confirmation and warning they wait.
// Failure: a missing or unfitting save starts a new game (or restarts the investigation) with its log
// lines; a damaged one (its file or header unreadable, found as Play asks for the save) is moved aside as
// "<save>.bad" (numbered when one is there) and the player told in the menu, which stays; a body that
// cannot be read restarts the investigation, the save moved aside and the player told in play. A save of
// either kind that cannot be moved aside stays (the next save replaces it), is told in the menu, which
// stays (after its loading screen, for a body), and from then on in this run counts as no save: Play
// then does what it does without one. A save that cannot be
// written keeps the previous file, the case stays open in the in-game menu and the player is told why
// (no space left, no permission, or the folder cannot be written); a window close that fails to save is
// held once, so the menu can say so (a passage is stopped for it, the case back as it stood before).
// Without investigations the game stays in the menu and says so. Main thread only.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "game/SpyGame/Dialogs/InGameDialogs.h"
#include "game/SpyGame/Investigation.h"
#include "game/SpyGame/PersonagesManager.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "ox2k/core/a_serialize.h"
#include "ox2k/core/a_stringList.h"

namespace GUI {
class Widget;
}
class CDialogBase;
class CDialogOptions;
class CResLoader;
class CResManager;

enum GameMode : int32_t {
  ModeConstructed = 0,
  ModeInitialised = 1,
  ModeLoadInvestigation = 2,
  ModeListLoaded = 3,
  ModeReady = 5,
  ModeMainMenu = 6,
  ModeAllDone = 7,
  ModeTimeOver = 8,
  ModeChosen = 9,
  ModeLoading = 10,
  ModeStart = 11,
  ModePlaying = 13,
  ModeInGameMenu = 14,
  ModeOptions = 15,
  ModeHelp = 16,
  ModeSaveExit = 17,
  ModeCarefreeWarning = 18,
};

class CSpyMain : public aSerialize::aSerializeEntity {
 public:
  enum StartKind : int32_t { StartNew = 0, StartContinue = 1, StartNext = 2 };

  // Where the investigations live, and their list in play order.
  static constexpr const char* InvestigationsPath = "gamedata:_Investigations/";
  static constexpr const char* InvestigationsList = "_investigations.list";
  // The investigation name of a finished game.
  static constexpr const char* EndGameName = "EndGame";
  // The time limit of one investigation, seconds.
  static constexpr float TimeLimit = 1500.0f;
  // The notices' texts (ids of no group).
  static constexpr const char* NoticeNoCases = "notice_no_cases";
  static constexpr const char* NoticeSaveDamaged = "notice_save_damaged";
  static constexpr const char* NoticeSaveRestart = "notice_save_restart";
  // Either kind of damaged save that could not be put aside (it stays, and the next save replaces it).
  static constexpr const char* NoticeSaveDamagedStays = "notice_save_damaged_stays";
  static constexpr const char* NoticeSaveFailed = "notice_save_failed";
  static constexpr const char* NoticeSaveNoSpace = "notice_save_no_space";
  static constexpr const char* NoticeSaveDenied = "notice_save_denied";
  // The same three when no save of this game is on disk (never saved yet, or only an unreadable save).
  static constexpr const char* NoticeSaveFailedUnsaved = "notice_save_failed_unsaved";
  static constexpr const char* NoticeSaveNoSpaceUnsaved = "notice_save_no_space_unsaved";
  static constexpr const char* NoticeSaveDeniedUnsaved = "notice_save_denied_unsaved";

  // Tag "<SpyMain>", object byte 1, mode 0.
  CSpyMain();
  // UnloadInvestigation.
  ~CSpyMain();
  CSpyMain(const CSpyMain&) = delete;
  CSpyMain& operator=(const CSpyMain&) = delete;

  // Only in mode 0: the resource manager, the loading screen, the shell's options and help dialogs;
  // binds the rooms manager and the investigation; mode 1.
  void Init(CDialogOptions* options, CDialogBase* help);
  // Only in mode 1: the global map and cards rooms when their folders exist, then the list; mode 3.
  void LoadInvestigationsList();
  // Only in mode 3 once the resource manager has finished: the dialog set initialised, the global
  // rooms set up; mode 5.
  void AfterLoadInit();
  // Not in modes 0, 1 and 3: the global rooms reset and placed, the pause window hidden; mode 6.
  void ReturnToMenu();
  // Only in modes 6, 7 and 8: the first investigation, new, counters 0; the current profile's game-
  // completed flag cleared (a completed game is behind it); mode 9. Without investigations nothing
  // changes but CheckInvestigations' line and notice.
  void NewGame();
  // Only in modes 6, 7 and 8: the saved investigation, or a new game when there is no save or it names
  // no investigation of the list. A damaged save (FindSaveToContinue) is told and the mode stays.
  void ContinuePlay();
  // Whether the current profile has a save file not already found damaged and left in place (until a
  // save is written); the file is not read.
  bool HasSaveToContinue() const;
  // What Play finds of the current profile's save, reading it as far as its header.
  enum SaveFound : int32_t { NoSave = 0, SaveToContinue = 1, SaveDamaged = 2 };
  // NoSave when HasSaveToContinue is false. SaveDamaged when the file or its header cannot be read
  // ("Failed load the save-file: %s"): it is moved aside and NoticeSaveDamaged queued, or, when it cannot
  // be moved, it stays, NoticeSaveDamagedStays is queued and it counts as no save from now on. Otherwise
  // SaveToContinue; nothing of the game changes.
  SaveFound FindSaveToContinue();
  // Whether the list names an investigation; when not, logs "CSpyMain. No investigation in '<list>',
  // no case to play." and queues NoticeNoCases.
  bool CheckInvestigations();
  // One step of the mode machine; returns the mode after it.
  int32_t FrameMove(float dt);
  // The loading screen in modes 2, 10 and 11; the investigation in modes 13 to 18 (with its debug
  // overlay while cheat keys are on).
  void Render();
  // Window focus lost or regained.
  void OnAppDeactivate();
  void OnAppActivate();
  // The window closing (message 16) runs OnAppClose first; message 1024 unpauses first; every message
  // then goes to the investigation; its result.
  int32_t OnWindowMessage(void* window, uint32_t message, uintptr_t first, intptr_t second);
  // The window closes: in modes 13 to 18 the options, help, confirmation and warning windows close as
  // their Cancel, Close or No would, the investigation is brought into its in-game menu state (each
  // window that only waits for the player closed as the player would close it, see
  // CInvestigation::BringToMenuForClose) and the game is saved as save and exit saves it; while a passage
  // runs the case kept before it is saved instead. Between a finished case and the next one's first save
  // (modes 9, 2, 10 and 11 of a next investigation, or the case ended by an event that a window the close
  // answered let run) the next investigation is started at once, logged ("CSpyMain::OnAppClose().
  // Investigation '%s' is started at once to save its start."), which saves its start, and then closed as
  // above. When such an event ends the last case, the game is not ended unseen: the case kept before that
  // event is saved as a passage's is, so that continuing runs the event again and plays the ending (its
  // music, credits and record); the game is not marked completed and no record is written
  // ("CSpyMain::OnAppClose(). The last investigation '%s' ended at the close, the case before its end is
  // kept."); without a kept case the last save stays ("..., the last save stays.") and the investigation
  // is left, mode 6. Saved: the investigation left, mode 6. A save that fails leaves the case open in the
  // in-game menu (mode 14) with the notice queued, and holds the close once (see TakeCloseHeld) until a
  // save succeeds or play is resumed; a passage, or the end of the last case, is stopped for it, the case
  // read back as it stood before the event (when that cannot be read, see RestoreKeptCase: the passage
  // goes on under the notice, or the case is left for the main menu, which tells it). Nothing is written
  // when saves are disabled; a passage without a kept case is not saved ("CSpyMain::OnAppClose().
  // Investigation state %d is not saved, the last save stays."). Nothing in other modes: a new or
  // continued case has not begun to change the save, and a game that is over has none.
  void OnAppClose();
  // The display is gone and the program ends at once: the case is saved as OnAppClose saves it (the
  // kept case during a passage, the next case's start between cases); a save that fails is logged
  // ("Error saving game: %s") but the close is not held. Draws nothing.
  void OnDisplayLost();
  // Whether the last window close must not end the program (its save failed: the player is told in the
  // menu first); cleared by the call.
  bool TakeCloseHeld();
  // Not in mode 0: the investigation unloaded and every room released; mode 1.
  void UnloadInvestigation();
  // The header and the investigation into the current profile's save file, unless saves are disabled.
  // False when the file could not be written ("Error saving game: %s"); the previous file stays, and
  // GetSaveFailedNotice tells why.
  bool SaveGame();
  // The notice of the last save that failed (see SaveFailedNotice), by what is on disk: a save this game
  // wrote or continues, still there and not found unreadable, or none.
  const char* GetSaveFailedNotice() const;
  // The notice for a save that failed with the system's error number: no space (ENOSPC, EDQUOT), no
  // permission (EACCES, EPERM, EROFS), else the folder cannot be written; each saying the last save is
  // kept when the game has one on disk (saved), else that nothing of it is saved yet.
  static const char* SaveFailedNotice(int error, bool saved);
  // The case kept before the last due event of play, as a save file's bytes; empty when none.
  const std::vector<uint8_t>& GetKeptCase() const { return m_keptCase; }
  // The next investigation of the list (true), or the end of the game (false, mode 7; the last
  // investigation unloaded, the global rooms kept).
  bool GoToNextInvestigation();

  // The list's cursor on the line of that name; else back to the first line and false.
  bool FindInvestigation(const std::string& name);
  // The 0-based line of the investigation name; −1 when absent.
  int32_t GetInvestigationIndex() const;
  // The list's cursor on line n; when the list is shorter, back to the first line and false.
  bool SelectInvestigationByIndex(int32_t n);

  int32_t GetMode() const { return m_mode; }
  int32_t GetReturnMode() const { return m_returnMode; }
  int32_t GetStartKind() const { return m_startKind; }
  const std::string& GetInvestigationName() const { return m_investigationName; }
  int32_t GetScore() const { return m_score; }
  int32_t GetHints() const { return m_hints; }
  uint32_t GetBonusSymbols() const { return m_bonusSymbols; }
  float GetPlayTime() const { return m_playTime; }
  float GetTimeLimit() const { return m_timeLimit; }
  const aStringList& GetInvestigations() const { return m_investigations; }
  CInvestigation& GetInvestigation() { return m_investigation; }
  CRoomsManager& GetRoomsManager() { return m_roomsManager; }
  CPersonagesManager& GetPersonagesManager() { return m_personagesManager; }
  CInGameDialogs& GetInGameDialogs() { return m_dialogs; }

  // Queues a notice (a text id of no group) for the warning window; a text already waiting or shown is
  // not queued again.
  void Notify(const std::string& textId);
  // The menu's step of the notices, after its GUI update: the shown one closes on its "Ok", then the
  // next is shown. The other top-level windows are disabled while one shows. Whether one shows.
  bool UpdateNotices();
  // The text id of the notice shown; empty when none.
  const std::string& GetShownNotice() const { return m_shownNotice; }
  const std::deque<std::string>& GetNotices() const { return m_notices; }

 private:
  // The header object's body: version byte 0, name, score, hints, bonus symbols, play time. Loading
  // changes the members only once the whole header is read, and only with keep.
  void SerializeHeader(aSerialize::aSerializeUnit& root, bool keep = true);
  // The current profile's save loaded into archive and its header read (into the members with keep).
  // False when either cannot be read: logged ("Failed load the save-file: %s"), the archive reset, the
  // save set aside (SetSaveAside with NoticeSaveDamaged).
  bool OpenSave(aSerialize::aSerializeFile& archive, bool keep);
  // A save that cannot be read moved aside and movedNotice queued (true); or, when it cannot be moved,
  // left in place, counted as no save from now on and NoticeSaveDamagedStays queued (false).
  bool SetSaveAside(const char* movedNotice);
  // A chosen case that does not start (it cannot, or its save stays unread): the investigation reset and
  // left, the dialogs, the panel and the loading screen hidden; mode 6.
  void LeaveUnstartedCase();
  // The investigation object of the archive: its unit, version byte 0, its fields.
  void SerializeInvestigation(aSerialize::aSerializeUnit& root);
  // The header and the investigation as a save file's bytes. Throws aSerializeException.
  std::vector<uint8_t> MakeSaveImage();
  // The bytes into the current profile's save file; false ("Error saving game: %s", the error number
  // kept for GetSaveFailedNotice) when it cannot be written, the previous file unchanged.
  bool WriteSave(const std::vector<uint8_t>& image);
  // The investigation's case keeper: the case kept as a save file's bytes (keep), or dropped.
  void KeepCase(bool keep);
  // The options, help, save-and-exit confirmation and carefree warning windows hidden.
  void CloseMenuWindows();
  // The in-game menu mode (14), the options' carefree box locked by the profile's mode.
  void EnterInGameMenu();
  // Mode 11: the chosen investigation started by its start kind; false after a failed read.
  bool StartInvestigation();
  // The save-and-exit confirmation's yes: saved, the investigation left, the dialogs and panel hidden;
  // mode 6. False when the save failed: the case stays in the in-game menu (mode 14), which tells why.
  bool SaveAndExit();
  // The case left after its save: the investigation exited, the dialogs and the panel hidden; mode 6.
  void LeaveSavedCase();
  // The save file moved aside (ArchiveFile::MoveAside, logged as the damaged profiles are); false when it
  // stays.
  bool MoveSaveAside();
  // Every visible top-level window but the notice's disabled (block) or enabled again.
  void BlockOtherWindows(bool block);
  // In modes 9, 2, 10 and 11 of a next investigation (start kind 2): the mode machine stepped at once to
  // its start, which saves it (mode 13; mode 6 when it cannot start). Nothing otherwise.
  void StartNextForClose();
  // The kept case read back into the header's counters and the investigation (reset first): a passage
  // that runs, or the end of the case, stops, the case stands in the in-game menu's state as continuing
  // would find it. False, logged ("CSpyMain. The case before the event cannot be restored: %s"), when it
  // cannot be read: the case as it stood when nothing of it was read yet; else, the investigation being
  // half read, the case is left (mode 6).
  bool RestoreKeptCase();
  // Mode 13: one frame of play and the investigation's requests.
  void FramePlaying(float dt);
  // The save file removed when it exists.
  void DeleteSaveFile();
  // The global rooms "GlobalMap" and "InvCards" when the rooms manager holds them.
  CRoomBase* GetGlobalRoom(const char* name) const;

  int32_t m_mode = ModeConstructed;
  int32_t m_returnMode = ModeConstructed;
  aSerialize::aSerializeFile m_archive;
  int32_t m_startKind = StartNew;
  CResManager* m_resManager = nullptr;
  CResLoader* m_loader = nullptr;
  CDialogOptions* m_options = nullptr;
  CDialogBase* m_help = nullptr;
  aStringList m_investigations;
  CInvestigation m_investigation;
  CRoomsManager m_roomsManager;
  CPersonagesManager m_personagesManager;
  CInGameDialogs m_dialogs;
  std::string m_investigationName;
  int32_t m_score = 0;
  int32_t m_hints = 0;
  uint32_t m_bonusSymbols = 0;
  float m_playTime = 0.0f;
  float m_timeLimit = 0.0f;
  std::deque<std::string> m_notices;
  std::string m_shownNotice;
  std::vector<GUI::Widget*> m_blockedWindows;  // disabled while a notice shows; the GUI server's
  std::string m_unreadableSave;                // a damaged save told and left in place: Play starts anew
  bool m_closeHeld = false;
  bool m_closeRefused = false;        // a close was held since the last save that succeeded or resume
  int m_saveError = 0;                // the error number of the last save that failed
  bool m_gameSaved = false;           // the save file was written by this game or is the one it continues
  std::vector<uint8_t> m_keptCase;    // the case before the last due event of play
};

// The top-level state machine of the running program: splash screens, the loading screen, the main menu
// and its dialogs, the profiles and records windows, the credits, the intro video of the very first
// start, play and quitting.
//
// Model
// - One instance, owned by the application object from the end of its start-up to the start of its
//   shutdown. It owns the main-menu dialogs, the loading screen and the game object by value, and the
//   splash screens, the credits and the intro video while they run. The resource manager, the GUI
//   server, the profiles and the records table belong to the application and are only used here.
// - State (State below): 0 until StartSequence; 1 splash → (2) → 3 lists queued → 4 loading → 5 loaded →
//   (6, inside one step) → 7 main menu, 8 profiles window or 18 intro video at the first arrival, or 12
//   at once with FastStart and a save. From the main menu: 9 options, 10 help, 11 credits, 14 new-game
//   question, 15 records window, 17 exit question, 12 play; 13 is the end: the application then closes.
// - A dialog's result is its dialog state read after the menu set's update of the same frame.
// - Play ends on the game object's modes 6 (back to the menu), 8 (left after the time ran out) and 7
//   (the last investigation won: "pure_love", a Timed record, the credits, the records window, the
//   new-game question).
// - Play continues the save when there is one; a save kept for a profile made anew after the profiles
//   were lost first asks how to play it (the new-game question with its own text), as its mode was lost.
//   The profile keeps that mark in the profiles file, so the question comes back after a quit until it
//   is answered; FastStart does not continue such a case. A save found damaged as Play asks for it is
//   told and the menu stays; the next Play does what it does without a save.
// - Notices: the game object's notices (a save that could not be read or written, no case to play), a
//   damaged profiles file found at start-up and the profiles' and records' failed writes all go to the
//   game object's queue, whatever the screen, and show one at a time in its warning window where they
//   are stepped: by the flow on its menu screens (7 to 10, 14, 15, 17), by the game object in play (the
//   case waits under the notice) and in its in-game menu. Through the splash screens, loading, the
//   credits, the intro video and the game's other screens they wait in the queue.
// Failure: a missing splash settings file, credits image or intro video ends that screen at its next
// step; a window the GUI scripts lack is logged by the dialog that binds it and stops the game (the
// shell ends it after that step, naming the window). Play, a new game or FastStart that the game object
// refuses (no case, a damaged save) stays in the main menu. Main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "game/SpyGame/Dialogs/MainMenuDialogs.h"
#include "game/SpyGame/SpyMain.h"
#include "game/resources/ResLoader.h"
#include "ox2k/core/a_optionsFile.h"

class aTheoraVideo;
class CResManager;
class ProfilesManager;
class RecordsTableManager;
class SplashManager;
class UCServer;
namespace GUI {
class Server;
}

class CGameFlow {
 public:
  enum State : int32_t {
    Created = 0,
    Splash = 1,
    ShowLoading = 2,
    QueueLists = 3,
    Loading = 4,
    Loaded = 5,
    AfterLoad = 6,
    MainMenu = 7,
    ProfilesWindow = 8,
    Options = 9,
    Help = 10,
    Credits = 11,
    InGame = 12,
    QuitState = 13,
    NewGameQuestion = 14,
    RecordsWindow = 15,
    ExitQuestion = 17,
    IntroVideo = 18,
  };

  // The names the flow reads and plays.
  static constexpr const char* MenuMusic = "winter_dream";
  static constexpr const char* EndMusic = "pure_love";
  static constexpr const char* CreditsScript = "language:credits.ini";
  static constexpr const char* CreditsShadow = "credits_shadow";
  static constexpr uint32_t CreditsShadowColour = 0x80000000;
  static constexpr const char* IntroVideoPath = "video:Hi_I_am_Mirt.ogv";
  static constexpr const char* IntroSoundPath = "language:Video/Hi_I_am_Mirt.oga";
  static constexpr const char* GuiScript = "gui:index.agui";
  // The notices of files the player's settings and best times could not be written to.
  static constexpr const char* NoticeProfilesNotSaved = "notice_profiles_not_saved";
  static constexpr const char* NoticeRecordsNotSaved = "notice_records_not_saved";
  // The notices of a damaged profiles file, put aside or left in place.
  static constexpr const char* NoticeProfilesDamaged = "notice_profiles_damaged";
  static constexpr const char* NoticeProfilesDamagedStays = "notice_profiles_damaged_stays";
  // The new-game question's text when it asks how to play a kept save.
  static constexpr const char* KeptCaseModeText = "kept_case_mode_text";

  // State 0, first menu set; the menu dialogs, the loading screen, the game object and an empty
  // more-games file. Nothing is loaded here.
  CGameFlow();
  // The more-games file, the intro video, the game object, the loading screen, the menu dialogs, the
  // credits and the splash are destroyed in that order.
  ~CGameFlow();
  CGameFlow(const CGameFlow&) = delete;
  CGameFlow& operator=(const CGameFlow&) = delete;

  // The folder read as the program's home ("SplashScr/settings.ini", "MoreGames.ini"); "home:" unless
  // the application sets another before StartSequence.
  void SetHome(const std::string& home) { m_home = home; }

  // Only in state 0 (otherwise nothing): keeps both managers, the resource manager and the GUI server,
  // readies the loading screen and the game object (which shares the options and help dialogs), sets
  // music pending; state 1 with the splash screens when Game.ini enables them, else 2; reads
  // "MoreGames.ini" when it exists. Without a resource manager or GUI server nothing happens.
  void StartSequence(ProfilesManager* profiles, RecordsTableManager* records);
  // One frame of the state table; returns the state after it (13: the program ends).
  int32_t FrameMove(float dt);
  // Draws what the state shows; nothing in states 0, 2, 6 and 13.
  void Render();

  // Forwarded to the game object; its result.
  int32_t OnWindowMessage(void* window, uint32_t message, uintptr_t first, intptr_t second);
  // The game object pauses a running investigation.
  void OnDeactivate();
  // The game object resumes; the options dialog re-checks its full-screen box.
  void OnActivate();
  // The game object's investigation unloaded; state 13.
  void Quit();
  // Whether the window close just seen must not end the program: the game could not be saved, and the
  // menu tells the player first (a second close ends it). Cleared by the call.
  bool TakeCloseHeld() { return m_game.TakeCloseHeld(); }
  // The display is gone: the game object saves the case as a close does, without drawing and without
  // holding the close.
  void OnDisplayLost() { m_game.OnDisplayLost(); }

  int32_t GetState() const { return m_state; }
  CMainMenuDialogs& GetMenuDialogs() { return m_dialogs; }
  CResLoader& GetLoader() { return m_loader; }
  CSpyMain& GetGame() { return m_game; }
  bool IsFirstMenu() const { return m_firstMenu; }
  bool IsMusicPending() const { return m_musicPending; }
  bool IsRecordAdded() const { return m_recordAdded; }
  bool IsGameCompleted() const { return m_gameCompleted; }
  bool HasMoreGames() const { return m_moreGames; }
  SplashManager* GetSplash() const { return m_splash.get(); }
  UCServer* GetCredits() const { return m_credits.get(); }
  aTheoraVideo* GetIntroVideo() const { return m_introVideo.get(); }
  // The game's total time as the records table takes it: time limit − the panel's remaining time +
  // the time carried from the earlier investigations.
  float GetTotalGameTime();

 private:
  // States 1 to 5: splash, loading screen, the resource lists, loading and its end.
  void StepStartUp(float dt);
  // State 7: the main menu's result.
  void OnMainMenuResult(int32_t result);
  // State 12: one frame of play and the game object's mode.
  void StepGame(float dt);
  // Every frame: a damaged profiles file and failed writes of the profiles and records become notices;
  // on the menu screens, after their GUI update, the game object steps its notices.
  void StepNotices();
  // After the game object was asked to play: play (12) when it chose a case (its mode 9); else the menu (7).
  void EnterGameUnlessRefused();
  // The screens drawn by the GUI alone, where the menu set updates every frame: 7 to 10, 14, 15, 17.
  static bool IsMenuScreen(int32_t state);
  // State 11: the menu's decoration, the credits, and their end; the window then under the mouse shows
  // its cursor at once.
  void StepCredits(float dt);
  // State 18: the intro video.
  void StepIntroVideo(float dt);

  // State 3 only: the loading screen shown, every resource unloaded and every pending task dropped,
  // then the start-up lists queued.
  void RegisterResourceLists();
  // State 5 only, once loading has finished: the GUI script, the windows, the dialogs; state 6.
  void FinishLoading();
  // Not in states 0, 2 to 5 and 13: the dialogs hidden, the game object in its menu mode; the main
  // menu, or the intro video when there is no profile.
  void AfterLoading();
  // The menu music, the main menu shown; the profile prompt (8), FastStart (12) or the menu (7).
  void ReturnToMainMenu();
  // The profiles and records windows opened; a pop-up hint is put away, as for a dialog that shows.
  void OpenProfilesWindow(bool onlyWhenEmpty);
  void OpenRecordsWindow();
  // The credits from their first block over the main menu without buttons, with the menu's cursor (not
  // the play's magnifier after a game); state 11.
  void StartCredits();
  // The new-game question with a text and the highlighted button; state 14.
  void OpenNewGameQuestion(const std::string& textId, bool timedLit, bool carefreeLit);
  // The same question asking how to play the save kept for a profile made anew: Timed or Carefree
  // continue it in that mode; state 14.
  void OpenKeptCaseQuestion();
  // The completion question of the current profile's mode: the other mode is suggested.
  void OpenCompletedQuestion();
  // The music stopped with a fade, then the track played looped with a fade-in at the profile's volume.
  void PlayMusic(const char* name);

  void RenderCreditsShadow();
  // The cursor of the widget the GUI's hover would take under the mouse now, shown at once: the GUI
  // changes cursors only as the mouse moves, and it is not stepped through the credits. Nothing over no
  // widget.
  void ShowCursorUnderMouse();
  void RenderIntroVideo();

  int32_t m_state = Created;
  std::shared_ptr<SplashManager> m_splash;
  std::shared_ptr<UCServer> m_credits;
  CResManager* m_resManager = nullptr;
  GUI::Server* m_gui = nullptr;
  CMainMenuDialogs m_dialogs;
  CResLoader m_loader;
  CSpyMain m_game;
  bool m_firstMenu = true;
  bool m_musicPending = false;
  ProfilesManager* m_profiles = nullptr;
  RecordsTableManager* m_records = nullptr;
  std::shared_ptr<aTheoraVideo> m_introVideo;
  bool m_introStarted = false;  // the intro video's first step has run
  bool m_recordAdded = false;
  bool m_gameCompleted = false;
  bool m_questionContinues = false;  // the new-game question asks the mode of the kept save
  aOptionsFile m_moreGamesFile;
  bool m_moreGames = false;
  std::string m_home = "home:";
};

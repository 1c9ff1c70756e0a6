// The flow's frame step: the main menu and its windows, play and the end of a game, the credits and the
// intro video.
#include <memory>

#include "game/credits/UCServer.h"
#include "game/resources/ResManager.h"
#include "game/shell/GameFlow.h"
#include "game/player/Profile.h"
#include "game/shell/Profiles/ProfilesManager.h"
#include "game/shell/SplashManager.h"
#include "game/SpyGame/RecordsTable.h"
#include "ox2k/core/a_application.h"
#include "ox2k/core/a_inputServer.h"
#include "ox2k/sound/a_musicManager.h"
#include "ox2k/sound/a_theoraVideo.h"
#include "platform/keyboard.h"

namespace {
// Null when no application object exists; the credits and intro steps then see no click, press or
// key.
aInputServer* Input() {
  aApplication* app = aApplication::get();
  return app ? app->inputServer() : nullptr;
}
}  // namespace

int32_t CGameFlow::FrameMove(float dt) {
  // Each state's step runs first and StepNotices after it, so dialog results and notices are
  // handled in the same frame; the caller receives the state after both.
  switch (m_state) {
    case Splash:
    case ShowLoading:
    case QueueLists:
    case Loading:
    case Loaded:
      StepStartUp(dt);
      break;
    case MainMenu:
      m_dialogs.Update(dt);
      OnMainMenuResult(m_dialogs.mainMenu.GetState());
      break;
    case ProfilesWindow:
      m_dialogs.Update(dt);
      // Mode 0 is taken as the window being closed; the menu then shows the welcome with the name
      // and settings of whichever profile is now current.
      if (!m_profiles || m_profiles->GetMode() == 0) {
        m_dialogs.mainMenu.ShowWelcome(true);
        m_dialogs.mainMenu.SetUserName(Profile::Current().name);
        m_dialogs.options.ApplySettings();
        m_state = MainMenu;
      }
      break;
    case Options:
      // Shown on the first frame of the state, with the Carefree box hidden.
      if (!m_dialogs.options.IsVisible()) {
        m_dialogs.options.Show();
        m_dialogs.options.SetCarefreeBoxVisible(false);
      }
      m_dialogs.Update(dt);
      // Cancel and Apply both close it; Apply's effect on the profiles comes from the handler set
      // in StartSequence.
      if (const int32_t r = m_dialogs.options.GetState(); r == CDialogOptions::Cancel || r == CDialogOptions::Apply) {
        m_dialogs.options.Hide();
        m_state = MainMenu;
      }
      break;
    case Help:
      if (!m_dialogs.help.IsVisible()) m_dialogs.help.Show();
      m_dialogs.Update(dt);
      if (m_dialogs.help.GetState() == CDialogHelp::Close) {
        m_dialogs.help.Hide();
        m_state = MainMenu;
      }
      break;
    case Credits:
      StepCredits(dt);
      break;
    case InGame:
      StepGame(dt);
      break;
    case NewGameQuestion:
      if (!m_dialogs.startNewGame.IsVisible()) {
        // Opened here when the state was entered without the dialog shown; m_questionContinues
        // picks the kept-save text or the plain new-game text.
        if (m_questionContinues)
          OpenKeptCaseQuestion();
        else
          OpenNewGameQuestion("new_game_text", false, false);
      }
      m_dialogs.Update(dt);
      if (const int32_t r = m_dialogs.startNewGame.GetState(); r == CDialogStartNewGame::Start) {
        m_dialogs.startNewGame.Hide();
        // The button chose the mode: a kept case goes on in it, and a new one is played in it.
        Profile::Current().modeLost = false;
        if (m_questionContinues) {
          m_game.ContinuePlay();
        } else {
          m_game.NewGame();
        }
        // Cleared before entering, so a refused play leaves no kept-save question behind.
        m_questionContinues = false;
        EnterGameUnlessRefused();
      } else if (r == CDialogStartNewGame::No) {
        m_dialogs.startNewGame.Hide();
        m_questionContinues = false;
        m_state = MainMenu;
      }
      break;
    case RecordsWindow:
      m_dialogs.Update(dt);
      if (!m_records || m_records->IsClosed()) {
        // After a completed game, closing the records window leads on to the completed question
        // with Carefree highlighted; the flag is cleared so this happens once.
        if (!m_gameCompleted) {
          m_state = MainMenu;
        } else {
          OpenNewGameQuestion("complite_timed_play_again", false, true);
          m_gameCompleted = false;
        }
      }
      break;
    case ExitQuestion:
      m_dialogs.Update(dt);
      if (const int32_t r = m_dialogs.yesNo.GetState(); r == CMainMenuYesNo::Yes) {
        // Quit sets QuitState, which FrameMove returns in this same frame.
        Quit();
      } else if (r == CMainMenuYesNo::No) {
        m_dialogs.yesNo.Hide();
        m_state = MainMenu;
      }
      break;
    case IntroVideo:
      StepIntroVideo(dt);
      break;
    default:
      break;
  }
  StepNotices();
  return m_state;
}

void CGameFlow::StepNotices() {
  // Polled on every frame in every state, so damage and failed writes are queued even on screens
  // where notices are not shown; only the menu screens step them here.
  if (m_profiles) {
    const ProfilesManager::Damage damage = m_profiles->TakeDamage();
    if (damage == ProfilesManager::DamagedMovedAside) m_game.Notify(NoticeProfilesDamaged);
    if (damage == ProfilesManager::DamagedStays) m_game.Notify(NoticeProfilesDamagedStays);
  }
  if (m_profiles && m_profiles->TakeSaveFailure()) m_game.Notify(NoticeProfilesNotSaved);
  if (m_records && m_records->TakeSaveFailure()) m_game.Notify(NoticeRecordsNotSaved);
  if (IsMenuScreen(m_state)) m_game.UpdateNotices();
}

void CGameFlow::EnterGameUnlessRefused() {
  // Only a chosen case is played: after a finished game (7) or a lost one (8) the game object keeps that
  // mode when Play is refused, and entering would end that game a second time.
  if (m_game.GetMode() != ModeChosen) {
    m_state = MainMenu;
    return;
  }
  m_dialogs.mainMenu.Hide();
  m_state = InGame;
}

void CGameFlow::OnMainMenuResult(int32_t result) {
  switch (result) {
    case CDialogMainMenu::Play:
      if (!m_game.CheckInvestigations()) return;  // no case to play: the player is told and the menu stays
      switch (m_game.FindSaveToContinue()) {
        case CSpyMain::SaveDamaged:
          return;  // told, and the menu stays: the next Play finds no save
        case CSpyMain::SaveToContinue:
          // A kept save whose mode was lost asks for a mode instead of continuing; that question
          // then continues it.
          if (Profile::Current().modeLost) {
            OpenKeptCaseQuestion();
            return;
          }
          m_game.ContinuePlay();
          EnterGameUnlessRefused();
          return;
        default:
          break;
      }
      // No save: a profile that completed the game is offered the other mode, and any other
      // profile a plain new game.
      if (Profile::Current().gameCompleted) {
        OpenCompletedQuestion();
      } else {
        OpenNewGameQuestion("new_game_text", false, false);
      }
      return;
    case CDialogMainMenu::Options:
      m_state = Options;
      return;
    case CDialogMainMenu::Help:
      m_state = Help;
      return;
    case CDialogMainMenu::Credits:
      // Hidden first; StartCredits shows the menu again, without its buttons, as the backdrop.
      m_dialogs.mainMenu.Hide();
      StartCredits();
      return;
    case CDialogMainMenu::Exit:
      m_dialogs.yesNo.ShowText("exit_game_main_menu", "");
      m_state = ExitQuestion;
      return;
    case CDialogMainMenu::ChangeProfile:
      OpenProfilesWindow(false);
      m_state = ProfilesWindow;
      return;
    case CDialogMainMenu::RecordsTable:
      OpenRecordsWindow();
      m_state = RecordsWindow;
      return;
    case CDialogMainMenu::MoreGames:
      // Does nothing unless StartSequence found a More Games url.
      if (m_moreGames) m_dialogs.mainMenu.OpenMoreGames(m_moreGamesFile.GetSectionValue("SETUP", "url"));
      return;
    default:
      return;
  }
}

void CGameFlow::OpenNewGameQuestion(const std::string& textId, bool timedLit, bool carefreeLit) {
  m_dialogs.startNewGame.SetText(textId, "");
  m_dialogs.startNewGame.SetHighlight(timedLit, carefreeLit);
  m_dialogs.startNewGame.Show();
  // Cleared here, so OpenKeptCaseQuestion must set it after this call.
  m_questionContinues = false;
  m_state = NewGameQuestion;
}

void CGameFlow::OpenKeptCaseQuestion() {
  OpenNewGameQuestion(KeptCaseModeText, false, false);
  m_questionContinues = true;
}

void CGameFlow::OpenCompletedQuestion() {
  // The highlight marks the other mode: a Carefree profile gets Timed lit, and a Timed one
  // Carefree.
  if (Profile::Current().carefree)
    OpenNewGameQuestion("complite_carefree_play_again", true, false);
  else
    OpenNewGameQuestion("complite_timed_play_again", false, true);
}

void CGameFlow::StepGame(float dt) {
  switch (m_game.FrameMove(dt)) {
    case ModeMainMenu:
    case ModeTimeOver:
      ReturnToMainMenu();
      return;
    case ModeAllDone:
      PlayMusic(EndMusic);
      // Only a timed game with a records table can add a record; the result decides whether the
      // credits lead to the records window.
      if (!Profile::Current().carefree && m_records)
        m_recordAdded = m_records->AddRecord(Profile::Current().name, GetTotalGameTime());
      m_gameCompleted = true;
      StartCredits();
      return;
    default:
      return;
  }
}

void CGameFlow::StepCredits(float dt) {
  m_dialogs.mainMenu.Update(dt);
  // The credits end when they report finished, when there are none, or when mouse button 0 is
  // released.
  const bool finished = !m_credits || m_credits->Update(dt);
  const aInputServer* input = Input();
  const bool clicked = input && input->getButtonState(0) == aInputServer::Released;
  if (!finished && !clicked) return;
  m_credits.reset();
  m_dialogs.mainMenu.ShowButtons(true);
  m_dialogs.mainMenu.Show();
  // After a completed game with a record, the records window opens, and its close then opens the
  // completed question because m_gameCompleted stays set; without a record the question opens at
  // once.
  if (!m_gameCompleted) {
    m_state = MainMenu;
  } else if (m_recordAdded) {
    m_recordAdded = false;
    OpenRecordsWindow();
    m_state = RecordsWindow;
  } else {
    OpenCompletedQuestion();
    m_gameCompleted = false;
  }
  ShowCursorUnderMouse();  // the window now under a mouse that may not move
}

void CGameFlow::StepIntroVideo(float dt) {
  // The first call only creates and starts the video; updating begins on the next call.
  if (!m_introStarted) {
    m_introStarted = true;
    m_introVideo = std::make_shared<aTheoraVideo>();
    m_introVideo->Play(IntroVideoPath, false, false, IntroSoundPath, std::string(), std::string(), nullptr, false,
                       false);
    m_introVideo->SetVolume(Profile::Current().soundVolume);
    return;
  }
  m_introVideo->Update(dt);
  const aInputServer* input = Input();
  const bool pressed = input && input->getButtonState(0) >= aInputServer::Pressed;
  const bool space = input && input->isKeyPressed(plat::DIK_SPACE);
  // It ends when the video is no longer open, which covers both its end and a failed open, or on a
  // mouse press or Space.
  if (m_introVideo->IsOpened() && !pressed && !space) return;
  m_introVideo.reset();
  // With no profile, this opens the profiles window.
  ReturnToMainMenu();
}

// The flow's start-up: the start sequence, the resource lists, the end of loading and the first arrival
// in the main menu; drawing and the window hooks.
#include "game/shell/GameFlow.h"

#include "game/credits/UCServer.h"
#include "game/resources/ParticleManager.h"
#include "game/resources/ResManager.h"
#include "game/player/GameIni.h"
#include "game/player/Profile.h"
#include "game/shell/Profiles/ProfilesManager.h"
#include "game/shell/SplashManager.h"
#include "game/SpyGame/RecordsTable.h"
#include "ox2k/core/a_application.h"
#include "ox2k/core/a_file.h"
#include "ox2k/core/a_inputServer.h"
#include "ox2k/core/a_log.h"
#include "ox2k/gfx/a_graphServer.h"
#include "ox2k/gfx/a_image.h"
#include "ox2k/gfx/a_imageManager.h"
#include "ox2k/gui/a_guiServer.h"
#include "ox2k/gui/a_widget.h"
#include "ox2k/sound/a_musicManager.h"
#include "ox2k/sound/a_sound.h"
#include "ox2k/sound/a_soundManager.h"
#include "ox2k/sound/a_theoraVideo.h"

namespace {
// Null when no application object exists; the callers then skip drawing or fall back to Game.ini's
// screen size.
aGraphServer* Graph() {
  aApplication* app = aApplication::get();
  return app ? app->graphServer() : nullptr;
}
}  // namespace

CGameFlow::CGameFlow() = default;

CGameFlow::~CGameFlow() {
  // Members go in the reverse of their declaration, which is the order the flow needs: the more-games
  // file, the intro video, the game object, the loading screen, the menu dialogs, the credits, the splash.
}

void CGameFlow::StartSequence(ProfilesManager* profiles, RecordsTableManager* records) {
  if (m_state != Created) return;
  m_resManager = CResManager::getSingleton();
  m_gui = GUI::Server::getSingleton();
  // Returning before any change keeps the state at Created, so a call made before the resource
  // manager or GUI server exists can be repeated; once the state has moved on, further calls do
  // nothing.
  if (!m_resManager || !m_gui) return;
  m_profiles = profiles;
  m_records = records;
  m_loader.Init(m_resManager);
  m_game.Init(&m_dialogs.options, &m_dialogs.help);
  // The handler holds the raw profiles pointer, so the profiles manager must stay alive while the
  // options dialog can apply.
  if (profiles) m_dialogs.options.SetAppliedHandler([profiles] { profiles->SettingsChanged(); });
  m_musicPending = true;
  if (CGameIni::getSingleton()->SplashScrEnabled) {
    m_splash = std::make_shared<SplashManager>(m_home + "SplashScr/settings.ini");
    m_splash->SetVolume(Profile::Current().soundVolume);
    m_splash->Start(true);
    m_state = Splash;
  } else {
    m_state = ShowLoading;
  }
  const std::string moreGames = m_home + "MoreGames.ini";
  m_moreGames = false;
  if (file_exists(moreGames)) {
    m_moreGamesFile.Load(moreGames);
    // More Games is offered only when the file exists and its SETUP section has a non-empty url;
    // OnMainMenuResult reads the same value again to open it.
    m_moreGames = !m_moreGamesFile.GetSectionValue("SETUP", "url").empty();
  }
}

void CGameFlow::StepStartUp(float dt) {
  // Each call makes at most one transition, so the splash end, queueing and loading fall on
  // separate frames; Splash and ShowLoading both show the loading screen and leave the queueing to
  // the next call.
  switch (m_state) {
    case Splash:
      m_splash->Update(dt);
      if (m_splash->IsRunning()) return;
      m_splash.reset();
      m_loader.Show(-1);
      m_state = QueueLists;
      return;
    case ShowLoading:
      m_loader.Show(-1);
      m_state = QueueLists;
      return;
    case QueueLists:
      RegisterResourceLists();
      m_loader.StartLoading();
      m_state = Loading;
      return;
    case Loading: {
      const int32_t loader = m_loader.Update(dt);
      // Retried on every loading frame because the playlist is loaded as part of the batch, so the
      // track may only be found partway through; until then m_musicPending stays set.
      if (m_musicPending) {
        aMusicManager* music = m_resManager->GetMusicManager();
        if (music->FindMusic(MenuMusic, "") >= 0) {
          music->SetMusicVolume(MenuMusic, Profile::Current().musicVolume, "");
          music->Play(MenuMusic, "", true, true);
          m_musicPending = false;
        }
      }
      if (loader == CResLoader::Loaded) m_state = Loaded;
      return;
    }
    case Loaded:
      // If the resource manager has not finished, FinishLoading leaves the state at Loaded,
      // AfterLoading returns at once for state 5, and this case runs again on the next frame.
      FinishLoading();
      m_loader.Hide();
      AfterLoading();
      return;
    default:
      return;
  }
}

void CGameFlow::RegisterResourceLists() {
  if (m_state != QueueLists) return;
  m_loader.Init(m_resManager);
  m_loader.Show(-1);
  // Whatever the previous batch left queued would load again with this one.
  m_resManager->UnloadAll();
  m_resManager->ClearTasks();
  aImageManager* images = m_resManager->GetImageManager();
  images->AddListToTask("images:Particles/_images.list", "Particles", "");
  images->AddListToTask("images:_images.list", "", "");
  images->AddListToTask("language:Images/_images.list", "", "");
  images->AddListToTask("images:GamePanel/_images.list", "GamePanel", "");
  images->AddListToTask("language:Images/GamePanel/_images.list", "GamePanel", "");
  images->AddListToTask("images:PhoneRings/_images.list", "PhoneRings", "");
  images->AddListToTask("images:NpcDialogs/_images.list", "NpcDialogs", "");
  images->AddListToTask("images:Menu/_images.list", "Menu", "");
  images->AddListToTask("language:Images/Menu/_images.list", "Menu", "");
  m_resManager->GetParticleManager()->AddListToTask("particles:_particles.list", "", "");
  m_resManager->GetSoundManager()->AddListToTask("sounds:_sounds.list", "", "~SFX~");
  // The playlist is queued only when Game.ini enables music; otherwise the pending menu music is
  // never found.
  if (CGameIni::getSingleton()->Music) m_resManager->GetMusicManager()->AddListToTask("music:playlist.txt", "", "");
  m_dialogs.mainMenu.LoadAmbientSounds();
  m_game.LoadInvestigationsList();
}

void CGameFlow::FinishLoading() {
  if (m_state != Loaded || !m_resManager->IsLoadingFinished()) return;
  // The GUI script is loaded and its widgets initialised before the root widget is taken and the
  // profiles, records and menu windows are bound to it.
  m_gui->LoadScript(GuiScript);
  m_gui->InitializeWidgets();
  GUI::Widget* root = m_gui->GetRootWidget();
  if (m_profiles) m_profiles->InitWindow(root);
  if (m_records) m_records->InitWindow(root);
  m_dialogs.InitAll();
  m_dialogs.mainMenu.SetUserName(Profile::Current().name);
  m_dialogs.options.ApplySettings();
  m_dialogs.mainMenu.SetMoreGamesVisible(m_moreGames);
  m_game.AfterLoadInit();
  // Both flags start clear; StepGame sets them at the end of a won game and StepCredits and the
  // records window consume them.
  m_recordAdded = false;
  m_gameCompleted = false;
  m_state = AfterLoad;
}

void CGameFlow::AfterLoading() {
  // Only Created, ShowLoading to Loaded and QuitState are refused, so this runs in AfterLoad (6)
  // and every later state, and also in Splash.
  if (m_state == Created || (m_state >= ShowLoading && m_state <= Loaded) || m_state == QuitState) return;
  m_dialogs.HideAll();
  m_game.ReturnToMenu();
  if (m_profiles && m_profiles->GetCount() > 0) {
    ReturnToMainMenu();
  } else {
    // Cleared so that StepIntroVideo creates and starts the video on its next call; the video ends
    // in ReturnToMainMenu, which with no profile opens the profiles window.
    m_introStarted = false;
    m_state = IntroVideo;
  }
}

void CGameFlow::PlayMusic(const char* name) {
  aMusicManager* music = m_resManager->GetMusicManager();
  // Stopping first keeps two tracks from playing at once when one is switched for another.
  music->Stop(true);
  music->Play(name, "", true, true);
}

void CGameFlow::ReturnToMainMenu() {
  PlayMusic(MenuMusic);
  m_dialogs.mainMenu.Show();
  // Read before it is cleared, so FastStart applies only at the first arrival in the menu after
  // loading.
  const bool first = m_firstMenu;
  m_firstMenu = false;
  if (!m_profiles || m_profiles->GetCount() == 0) {
    // Opened with onlyWhenEmpty set; FrameMove leaves ProfilesWindow once the profiles manager's
    // mode is 0.
    OpenProfilesWindow(true);
    m_dialogs.mainMenu.ShowWelcome(false);
    m_state = ProfilesWindow;
  } else if (first && CGameIni::getSingleton()->FastStart && !Profile::Current().modeLost) {
    // A kept case whose mode is not known waits for Play, which asks for it.
    m_game.ContinuePlay();
    EnterGameUnlessRefused();
  } else {
    m_state = MainMenu;
  }
}

void CGameFlow::OpenProfilesWindow(bool onlyWhenEmpty) {
  m_dialogs.popUpHint.PutAway();
  if (m_profiles) m_profiles->OpenWindow(onlyWhenEmpty);
}

void CGameFlow::OpenRecordsWindow() {
  m_dialogs.popUpHint.PutAway();
  if (m_records) m_records->Open();
}

void CGameFlow::StartCredits() {
  // StepCredits resets the pointer when the credits end, so each start builds the server anew from
  // the credits script.
  if (!m_credits) m_credits = std::make_shared<UCServer>(CreditsScript, m_resManager->GetImageManager());
  m_dialogs.mainMenu.Show();
  m_dialogs.mainMenu.ShowButtons(false);
  m_credits->Restart();
  m_state = Credits;
  ShowCursorUnderMouse();  // the menu's, not the play's left from a game
}

void CGameFlow::ShowCursorUnderMouse() {
  GUI::Widget* root = m_gui ? m_gui->GetRootWidget() : nullptr;
  aApplication* app = aApplication::get();
  const aInputServer* input = app ? app->inputServer() : nullptr;
  if (!root || !input) return;
  int x = 0, y = 0;
  // The mouse position is then made relative to the root's aligned corner: a mouse at (300, 200)
  // over a root aligned at (112, 0) looks up (188, 200).
  input->getMousePos(x, y);
  // As the hover finds it: Static widgets let the mouse through, a disabled one is none.
  const GUI::Widget* widget = root->GetWidgetAt(x - root->GetAlignedX(), y - root->GetAlignedY(), true, true);
  if (widget && widget->IsEnabled()) m_gui->SetMouseCursor(widget->GetCursorName());
}

void CGameFlow::Quit() {
  m_game.UnloadInvestigation();
  m_state = QuitState;
}

float CGameFlow::GetTotalGameTime() {
  // With a 3600 s limit, 1200 s left on the panel and 900 s carried over, the total is 3600 − 1200
  // + 900 = 3300 s.
  return m_game.GetTimeLimit() - m_game.GetInGameDialogs().GetPanel().GetRemainingTime() + m_game.GetPlayTime();
}

bool CGameFlow::IsMenuScreen(int32_t state) {
  switch (state) {
    case MainMenu:
    case ProfilesWindow:
    case Options:
    case Help:
    case NewGameQuestion:
    case RecordsWindow:
    case ExitQuestion:
      return true;
    default:
      return false;
  }
}

void CGameFlow::Render() {
  if (IsMenuScreen(m_state)) {
    m_gui->Render();
    return;
  }
  switch (m_state) {
    case Splash:
      if (m_splash) m_splash->Render();
      return;
    case QueueLists:
    case Loading:
    case Loaded:
      m_loader.Render();
      return;
    case Credits:
      m_gui->Render();
      // The shadow goes between the GUI and the credits, so the text sits over a dimmed menu.
      RenderCreditsShadow();
      if (m_credits) m_credits->Render();
      return;
    case InGame:
      m_game.Render();
      return;
    case IntroVideo:
      RenderIntroVideo();
      return;
    default:
      return;
  }
}

void CGameFlow::RenderCreditsShadow() {
  aImageManager* images = m_resManager->GetImageManager();
  aGraphServer* graph = Graph();
  const float height = graph ? float(graph->screenHeight()) : float(CGameIni::getSingleton()->ScrHeight);
  // With the image, it is stretched to the screen height and drawn at its own width from the
  // top-left corner; without it, a rectangle of CreditsShadowColour covers Game.ini's screen size.
  if (images->HasImage(CreditsShadow, "")) {
    const plat::Vec2 scale{1.0f, height};
    images->GetImage(CreditsShadow, "")->drawWhole(0.0f, 0.0f, 0xFFFFFFFF, &scale);
    return;
  }
  const CGameIni* ini = CGameIni::getSingleton();
  m_resManager->DrawColorRect({0.0f, 0.0f}, float(ini->ScrWidth), float(ini->ScrHeight), CreditsShadowColour);
}

void CGameFlow::RenderIntroVideo() {
  if (!m_introVideo || !m_introVideo->IsOpened()) return;
  const int32_t frameWidth = m_introVideo->GetFrameWidth();
  const int32_t frameHeight = m_introVideo->GetFrameHeight();
  aGraphServer* graph = Graph();
  if (!graph || frameWidth <= 0) return;
  // Scaled to the screen width and centred vertically: a 640×360 frame on a 1024×768 screen gives
  // s = 1.6, a height of 576 and a top of (768 − 576) / 2 = 96.
  const float s = float(graph->screenWidth()) / float(frameWidth);
  const plat::Vec2 scale{s, s};
  m_introVideo->Draw(0.0f, (float(graph->screenHeight()) - float(frameHeight) * s) / 2.0f, 0xFFFFFFFF, nullptr, &scale);
}

int32_t CGameFlow::OnWindowMessage(void* window, uint32_t message, uintptr_t first, intptr_t second) {
  return m_game.OnWindowMessage(window, message, first, second);
}

void CGameFlow::OnDeactivate() { m_game.OnAppDeactivate(); }

void CGameFlow::OnActivate() {
  m_game.OnAppActivate();
  m_dialogs.options.UpdateFullscreenEnabled();
}

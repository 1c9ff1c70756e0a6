// The main menu: the "MainMenu" window of the menu scripts with its eight buttons, the player's name,
// the welcome line, two layers of particle effects, sparkles over the button under the mouse and the
// menu's ambient sounds.
//
// Model
// - Results (a "Click" of the button): Play 4, Options 5, Help 6, Credits 7, Exit 8, ChangeProfile 9,
//   RecordsTable 10, MoreGames 11. The owner (the game flow) reads them once per frame.
// - State before Init: constructed in 3 (the ambient sounds not queued yet); LoadAmbientSounds, which
//   the game flow calls while it queues the start-up resources, moves it to 0, and only then does Init
//   bind the window (→ 1). After that the dialog protocol of CDialogBase holds; before it Show, Hide and
//   OpenMoreGames do nothing.
// - Drawing: the window fires "EndRender" of "Background" and "Foreground"; the back particle layer is
//   drawn over the background (under the buttons), the cover layer and the hover sparkles over the
//   foreground. The back layer is advanced 8 s at Init so that it starts in full flow.
// - The hover sparkles are the particle manager's "Menu_hover_option" (not owned); the seven menu
//   buttons (all but MoreGames) start them at their centre on the screen, sized to half the button, and
//   stop them when the mouse leaves.
// - The ambient set "sounds:main_menu_ambient.ini" plays while the menu is shown, when Game.ini enables
//   ambient sounds.
// Failure: a missing window stops the game (logged and noted by the base); a missing control is logged
// and left out (its layer undrawn, its button absent); a missing particle list or ambient set leaves the
// menu without it. Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/SpyGame/Dialogs/DialogBase.h"
#include "game/resources/AutoParticles.h"
#include "ox2k/sound/a_ambientSoundSystem.h"
#include "ox2k/sound/a_sound.h"

class aParticleSystem;
namespace GUI {
class Widget;
struct EventArgs;
}  // namespace GUI

class CDialogMainMenu : public CDialogBase {
 public:
  enum Result : int32_t { Play = 4, Options, Help, Credits, Exit, ChangeProfile, RecordsTable, MoreGames };

  static constexpr const char* kWindowName = "MainMenu";
  static constexpr const char* kBackParticles = "particles:MainMenu/OverBack/_auto_particles.list";
  static constexpr const char* kCoverParticles = "particles:MainMenu/OverCover/_auto_particles.list";
  static constexpr const char* kHoverParticle = "Menu_hover_option";
  static constexpr const char* kAmbientSet = "sounds:main_menu_ambient.ini";
  static constexpr const char* kAmbientSounds = "ambients:_sounds.list";
  // How far the back layer is advanced at Init.
  static constexpr float kBackLead = 8.0f;

  // State 3: the ambient sounds are not queued yet.
  CDialogMainMenu();
  ~CDialogMainMenu() override;

  // Only in state 0 (after LoadAmbientSounds): binds the window and its widgets, loads both particle
  // layers, takes the hover sparkles, creates the ambient sounds, then state 1 (hidden). A missing
  // window stops the game (logged and noted by the base).
  void Init() override;
  // The ambient sounds start, then the window is shown (nothing before Init, also in state 3).
  void Show() override;
  // The ambient sounds stop, then the window is hidden (nothing before Init, also in state 3).
  void Hide() override;
  // The seven menu buttons and "GameLogo" take the visibility; "MoreGames" only when shown and allowed;
  // then ShowWelcome. Missing widgets are skipped.
  virtual void ShowButtons(bool show);
  // The visibility of "Welcome"; nothing when it is missing.
  virtual void ShowWelcome(bool show);

  // Only in state 3: queues the ambient set with the sound manager when Game.ini enables ambient sounds
  // and the set exists; the state becomes 0 in every case.
  void LoadAmbientSounds();
  // Both particle layers, the hover sparkles and the ambient sounds advance by dt seconds.
  void Update(float dt);
  // "MoreGames" takes the visibility and ShowButtons keeps it; nothing shown when it is missing.
  void SetMoreGamesVisible(bool visible);
  bool IsMoreGamesAllowed() const { return m_moreGames; }
  // "UserName" shows the profile name (Windows-1251 bytes) as plain text.
  void SetUserName(const std::string& name);
  // Opens a web address (http:// or https:// only; anything else is logged and ignored); an empty target
  // opens nothing. After Init the state becomes 2 in every case, so result 11 is consumed.
  void OpenMoreGames(const std::string& target);

  // For the owner and tests: the parts the menu draws.
  const CAutoParticles& GetBackLayer() const { return m_backLayer; }
  const CAutoParticles& GetCoverLayer() const { return m_coverLayer; }
  aParticleSystem* GetHoverParticles() const { return m_hover; }
  const aAmbientSoundSystem& GetAmbient() const { return m_ambient; }

 private:
  bool OnButtonMouseEnter(GUI::EventArgs& args);
  bool OnButtonMouseLeave(GUI::EventArgs& args);
  bool OnBackgroundEndRender(GUI::EventArgs& args);
  bool OnForegroundEndRender(GUI::EventArgs& args);

  GUI::Widget* m_background = nullptr;
  GUI::Widget* m_foreground = nullptr;
  GUI::Widget* m_play = nullptr;
  GUI::Widget* m_options = nullptr;
  GUI::Widget* m_help = nullptr;
  GUI::Widget* m_credits = nullptr;
  GUI::Widget* m_changeProfile = nullptr;
  GUI::Widget* m_exit = nullptr;
  GUI::Widget* m_recordsTable = nullptr;
  GUI::Widget* m_moreGamesButton = nullptr;
  GUI::Widget* m_userName = nullptr;
  std::vector<GUI::Widget*> m_menuButtons;  // the seven buttons with hover sparkles
  bool m_moreGames = false;
  bool m_initialised = false;  // Init ran: state 3 before it is not a result
  CAutoParticles m_backLayer;
  CAutoParticles m_coverLayer;
  aParticleSystem* m_hover = nullptr;
  aAmbientSoundSystem m_ambient;
};

// The options dialog: sound, music and ambient volumes, full screen, tips and the game mode. The shell
// holds it with the main-menu dialogs and hands it to the game object, which shows the same dialog
// during play.
//
// Model
// - A controller over the window "OptionsMenu": sliders "sound_vol", "ambient_vol", "music_vol" and
//   boxes "fullscreen", "show_tips", "carefree_mode". The current profile (Profile::Current) holds the
//   stored settings; the sliders change the live volumes while they move ("~SFX~" channel group, the
//   ambient group, the music manager), Cancel puts the stored ones back, Apply stores the controls in
//   the profile and applies them.
// - The in-show flag keeps Show's filling of the controls from reporting anything; the carefree lock
//   (the game object sets it to the profile's carefree flag when its menu opens) disables the box while
//   Carefree is on; the last known full-screen flag lets each drawing follow an Alt+Enter.
// - Releasing "ambient_vol" plays "test_volume" at the ambient level through the "~SFX~" group for one
//   second (the ambient test, advanced by Update), then the group is back at the "sound_vol" level.
// - Results: 3 cancel, 4 apply, 5 carefree ticked (only outside Show). Apply also calls the applied
//   handler, through which the shell writes the profiles file.
// Failure: a window the scripts lack stops the game (logged and noted by the base); a control they lack
// leaves its part inert; a missing "test_volume" sound leaves the tests silent; no application means the
// full-screen box stays disabled. Main thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <utility>

#include "game/SpyGame/Dialogs/DialogBase.h"

namespace GUI {
struct EventArgs;
class Checkbox;
class Slider;
class Widget;
}  // namespace GUI
class aSound;

class CDialogOptions : public CDialogBase {
 public:
  enum Result : int32_t { Cancel = 3, Apply = 4, CarefreeTicked = 5 };

  // The test sound's name (sound manager, empty group).
  static constexpr const char* TestSoundName = "test_volume";
  // How long the ambient test plays through the effects group.
  static constexpr float AmbientTestSeconds = 1.0f;

  CDialogOptions() = default;
  ~CDialogOptions() override;

  // Once (state 0 only): binds the window and its controls, subscribes the handlers; then the base Init.
  void Init() override;
  // The controls take the current profile's settings (reporting nothing), then the window is shown and
  // "fullscreen" is enabled when the application can switch the display mode. Nothing before Init.
  void Show() override;
  // Advances the ambient test; when it has run past one second the effects group is back at "sound_vol".
  void Update(float dt);
  // The profile's volumes go to the effects group, the ambient group and the music manager; the graph
  // server switches when the profile's full-screen flag differs from it. Missing parts are skipped.
  void ApplySettings();
  // "fullscreen" enabled exactly when the application can switch the display mode; nothing before Init.
  void UpdateFullscreenEnabled();
  // Called by Apply once the profile holds the controls and they are applied; none by default.
  void SetAppliedHandler(std::function<void()> handler) { m_onApplied = std::move(handler); }

  void SetCarefreeLock(bool locked) { m_carefreeLocked = locked; }
  bool IsCarefreeLocked() const { return m_carefreeLocked; }
  // The "carefree_mode" box shown or hidden (the flag is kept also when the scripts lack the box).
  void SetCarefreeBoxVisible(bool visible);
  // The box's own visible flag; without the box, the last visibility asked for.
  bool IsCarefreeBoxVisible() const;
  bool IsAmbientTestRunning() const { return m_ambientTest; }

 private:
  bool OnBeginRender(GUI::EventArgs& args);
  bool OnApply(GUI::EventArgs& args);
  bool OnCancel(GUI::EventArgs& args);
  bool OnMusicVolumeChanged(GUI::EventArgs& args);
  bool OnSoundVolumeChanged(GUI::EventArgs& args);
  bool OnSoundVolumeReleased(GUI::EventArgs& args);
  bool OnAmbientVolumeChanged(GUI::EventArgs& args);
  bool OnAmbientVolumeReleased(GUI::EventArgs& args);
  bool OnCarefreeChanged(GUI::EventArgs& args);

  void PlayTestSound();
  bool CanSwitchFullscreen() const;
  static void SetEffectsVolume(float volume);
  static void SetMusicVolume(float volume);
  static bool IsGraphFullscreen();

  bool m_inShow = true;
  bool m_carefreeLocked = false;
  bool m_carefreeBoxVisible = false;
  bool m_lastFullscreen = false;
  aSound* m_testSound = nullptr;
  GUI::Slider* m_soundVol = nullptr;
  GUI::Slider* m_ambientVol = nullptr;
  GUI::Slider* m_musicVol = nullptr;
  GUI::Checkbox* m_fullscreen = nullptr;
  GUI::Checkbox* m_showTips = nullptr;
  GUI::Checkbox* m_carefree = nullptr;
  bool m_ambientTest = false;
  float m_ambientTestTime = 0.0f;
  std::function<void()> m_onApplied;
};

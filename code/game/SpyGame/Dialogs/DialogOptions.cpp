/*
 * Drives the options window and keeps the live sound settings in step with it. Init binds the
 * window and its sliders and boxes once and subscribes the handlers. Show fills the controls from
 * the current profile with m_inShow set, so the carefree handler stays quiet while the boxes are
 * filled. Moving a slider changes the live volume at once. Apply copies the controls into the
 * profile and applies them; Cancel puts back only the volumes that differ from the stored ones.
 * Update times the ambient test that starts when the ambient slider is released.
 */
#include "game/SpyGame/Dialogs/DialogOptions.h"

#include "game/resources/ResManager.h"
#include "game/player/Profile.h"
#include "ox2k/core/a_application.h"
#include "ox2k/gfx/a_graphServer.h"
#include "ox2k/gui/a_checkbox.h"
#include "ox2k/gui/a_eventSet.h"
#include "ox2k/gui/a_slider.h"
#include "ox2k/sound/a_ambientSoundSystem.h"
#include "ox2k/sound/a_musicManager.h"
#include "ox2k/sound/a_sound.h"

namespace {

constexpr const char* kClassName = "CDialogOptions";
constexpr const char* kEffectsGroup = "~SFX~";

// A missing slider gives the fallback, so Apply keeps the profile's value and Cancel sees no
// change for a control the scripts lack.
float position(const GUI::Slider* slider, float otherwise) {
  return slider ? slider->GetCurrentPosition() : otherwise;
}

aGraphServer* graphServer() {
  aApplication* app = aApplication::get();
  return app ? app->graphServer() : nullptr;
}

}  // namespace

CDialogOptions::~CDialogOptions() = default;

void CDialogOptions::Init() {
  // Runs only in state 0; a second call leaves the bindings and subscriptions as they are.
  if (m_state != 0) return;
  const CResManager* rm = CResManager::getSingleton();
  m_testSound = rm ? rm->FindSound(TestSoundName) : nullptr;

  if (GUI::Widget* window = BindWindow(kClassName, "OptionsMenu"))
    SubscribeWidgetHandler(window, "BeginRender", GUI::MemberBinder(this, &CDialogOptions::OnBeginRender));
  m_soundVol = dynamic_cast<GUI::Slider*>(FindControl("sound_vol"));
  m_ambientVol = dynamic_cast<GUI::Slider*>(FindControl("ambient_vol"));
  m_musicVol = dynamic_cast<GUI::Slider*>(FindControl("music_vol"));
  m_fullscreen = dynamic_cast<GUI::Checkbox*>(FindControl("fullscreen"));
  m_showTips = dynamic_cast<GUI::Checkbox*>(FindControl("show_tips"));
  m_carefree = dynamic_cast<GUI::Checkbox*>(FindControl("carefree_mode"));

  // Absent widgets are skipped, so a control the scripts lack simply gets no handler.
  auto handle = [this](GUI::Widget* widget, const char* event, bool (CDialogOptions::*handler)(GUI::EventArgs&)) {
    if (widget) SubscribeWidgetHandler(widget, event, GUI::MemberBinder(this, handler));
  };
  handle(FindControl("btn_apply"), "Click", &CDialogOptions::OnApply);
  handle(m_musicVol, "PositionChanged", &CDialogOptions::OnMusicVolumeChanged);
  handle(m_soundVol, "PositionChanged", &CDialogOptions::OnSoundVolumeChanged);
  // The test sound is played on this event, not on every position change while dragging.
  handle(m_soundVol, "ThumbTrackFinished", &CDialogOptions::OnSoundVolumeReleased);
  handle(m_ambientVol, "PositionChanged", &CDialogOptions::OnAmbientVolumeChanged);
  handle(m_ambientVol, "ThumbTrackFinished", &CDialogOptions::OnAmbientVolumeReleased);
  handle(FindControl("btn_cancel"), "Click", &CDialogOptions::OnCancel);
  handle(m_carefree, "CheckChanged", &CDialogOptions::OnCarefreeChanged);

  // Set here as well as in Show, so a CheckChanged before the first Show cannot report
  // CarefreeTicked.
  m_inShow = true;
  m_carefreeLocked = false;
  m_ambientTest = false;
  m_ambientTestTime = 0.0f;
  CDialogBase::Init();
}

void CDialogOptions::Show() {
  if (m_state == 0) return;
  const Profile& profile = Profile::Current();
  m_inShow = true;
  if (m_soundVol) m_soundVol->SetCurrentPosition(profile.soundVolume);
  if (m_musicVol) m_musicVol->SetCurrentPosition(profile.musicVolume);
  if (m_ambientVol) m_ambientVol->SetCurrentPosition(profile.ambientVolume);
  if (m_fullscreen) m_fullscreen->SetChecked(profile.fullScreen);
  if (m_showTips) m_showTips->SetChecked(profile.showTips);
  if (m_carefree) {
    m_carefree->SetChecked(profile.carefree);
    // Disabled only when carefree is on and the lock is set; with carefree off the box stays
    // enabled even when locked, so it can still be ticked.
    m_carefree->SetEnabled(!(profile.carefree && m_carefreeLocked));
  }
  m_inShow = false;
  // Recorded after the controls are filled, so the next drawing does not take the current mode for
  // an outside switch.
  m_lastFullscreen = IsGraphFullscreen();
  CDialogBase::Show();
  if (m_fullscreen) m_fullscreen->SetEnabled(CanSwitchFullscreen());
}

void CDialogOptions::Update(float dt) {
  if (!m_ambientTest) return;
  m_ambientTestTime += dt;
  // The test ends on the first frame past one second: with dt 0.6 it ends on the second frame
  // (1.2), at the slider's level or, without the slider, the stored one.
  if (m_ambientTestTime > AmbientTestSeconds) {
    SetEffectsVolume(position(m_soundVol, Profile::Current().soundVolume));
    m_ambientTest = false;
  }
}

void CDialogOptions::ApplySettings() {
  const Profile& profile = Profile::Current();
  SetEffectsVolume(profile.soundVolume);
  aAmbientSoundSystem::SetGlobalVolume(profile.ambientVolume);
  SetMusicVolume(profile.musicVolume);
  // The display mode is switched only when it differs from the profile, so Apply with an unchanged
  // box does not reset the mode.
  if (aGraphServer* graph = graphServer(); graph && graph->isFullscreen() != profile.fullScreen)
    graph->setFullscreen(profile.fullScreen);
}

void CDialogOptions::UpdateFullscreenEnabled() {
  if (m_state == 0 || !m_fullscreen) return;
  m_fullscreen->SetEnabled(CanSwitchFullscreen());
}

void CDialogOptions::SetCarefreeBoxVisible(bool visible) {
  m_carefreeBoxVisible = visible;
  if (m_carefree) m_carefree->SetVisible(visible);
}

bool CDialogOptions::IsCarefreeBoxVisible() const {
  return m_carefree ? m_carefree->IsVisible(true) : m_carefreeBoxVisible;
}

bool CDialogOptions::OnBeginRender(GUI::EventArgs&) {
  SetResult(StateShown);
  const bool fullscreen = IsGraphFullscreen();
  if (fullscreen != m_lastFullscreen) {
    // Switched from outside (Alt+Enter) while the dialog is open.
    if (m_fullscreen && m_fullscreen->IsEnabled()) m_fullscreen->SetChecked(fullscreen);
    m_lastFullscreen = fullscreen;
  }
  return true;
}

bool CDialogOptions::OnApply(GUI::EventArgs&) {
  Profile& profile = Profile::Current();
  // The profile must hold the new values before ApplySettings, which reads them from the profile,
  // and before the applied handler runs.
  profile.soundVolume = position(m_soundVol, profile.soundVolume);
  profile.musicVolume = position(m_musicVol, profile.musicVolume);
  profile.ambientVolume = position(m_ambientVol, profile.ambientVolume);
  if (m_fullscreen) profile.fullScreen = m_fullscreen->IsChecked();
  if (m_showTips) profile.showTips = m_showTips->IsChecked();
  if (m_carefree) profile.carefree = m_carefree->IsChecked();
  ApplySettings();
  if (m_onApplied) m_onApplied();
  SetResult(Apply);
  return true;
}

bool CDialogOptions::OnCancel(GUI::EventArgs&) {
  const Profile& profile = Profile::Current();
  // Only a slider moved away from the stored value causes a restore; an unmoved one leaves the
  // live volume untouched.
  if (position(m_musicVol, profile.musicVolume) != profile.musicVolume) SetMusicVolume(profile.musicVolume);
  if (position(m_ambientVol, profile.ambientVolume) != profile.ambientVolume)
    aAmbientSoundSystem::SetGlobalVolume(profile.ambientVolume);
  // A running ambient test holds the effects group at the ambient level and would later put the moved
  // "sound_vol" back: it ends here with the stored level.
  if (m_ambientTest || position(m_soundVol, profile.soundVolume) != profile.soundVolume)
    SetEffectsVolume(profile.soundVolume);
  // Cleared so Update cannot later set the effects group from the moved sound slider.
  m_ambientTest = false;
  SetResult(Cancel);
  return true;
}

bool CDialogOptions::OnMusicVolumeChanged(GUI::EventArgs&) {
  if (m_musicVol) SetMusicVolume(m_musicVol->GetCurrentPosition());
  return true;
}

bool CDialogOptions::OnSoundVolumeChanged(GUI::EventArgs&) {
  if (m_soundVol) SetEffectsVolume(m_soundVol->GetCurrentPosition());
  return true;
}

bool CDialogOptions::OnSoundVolumeReleased(GUI::EventArgs&) {
  PlayTestSound();
  return true;
}

bool CDialogOptions::OnAmbientVolumeChanged(GUI::EventArgs&) {
  if (m_ambientVol) aAmbientSoundSystem::SetGlobalVolume(m_ambientVol->GetCurrentPosition());
  return true;
}

bool CDialogOptions::OnAmbientVolumeReleased(GUI::EventArgs&) {
  // The effects group is set to the ambient slider's level, so the test sound plays at that level
  // until Update ends the test.
  if (m_ambientVol) SetEffectsVolume(m_ambientVol->GetCurrentPosition());
  PlayTestSound();
  m_ambientTest = true;
  // Each release restarts the full one-second window.
  m_ambientTestTime = 0.0f;
  return true;
}

bool CDialogOptions::OnCarefreeChanged(GUI::EventArgs&) {
  // Only ticking the box reports; unticking it reports nothing.
  if (!m_inShow && m_carefree && m_carefree->IsChecked()) SetResult(CarefreeTicked);
  return true;
}

void CDialogOptions::PlayTestSound() {
  if (m_testSound) m_testSound->Play(false, false);
}

bool CDialogOptions::CanSwitchFullscreen() const {
  // The application decides (the game's own one refuses while its window cannot change mode).
  aApplication* app = aApplication::get();
  return app && app->canSwitchFullscreen();
}

void CDialogOptions::SetEffectsVolume(float volume) {
  // Without the "~SFX~" channel group the call does nothing.
  if (aSound::aFmodMainChannelsGroup* group = aSound::GetChannelsGroup(kEffectsGroup)) group->SetVolume(volume);
}

void CDialogOptions::SetMusicVolume(float volume) {
  const CResManager* rm = CResManager::getSingleton();
  if (aMusicManager* music = rm ? rm->GetMusicManager() : nullptr) music->SetVolume(volume);
}

bool CDialogOptions::IsGraphFullscreen() {
  const aGraphServer* graph = graphServer();
  return graph && graph->isFullscreen();
}

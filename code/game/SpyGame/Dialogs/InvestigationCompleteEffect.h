// The finale played over the room when an investigation is won: music and sounds stop, the jingle
// "game_end" plays, the screen fades to black while the picture "Investigation_complete" (or "The_end"
// after the last investigation) grows in the middle of the screen with particle effects around it, the
// picture stays, fades out, and the screen stays black for a moment.
//
// Model
// - State: 0 not initialised, 1 zooming in, 2 shown, 3 fading out, 4 black, 5 finished (also ready
//   after Init). The duration T is the jingle's length in whole seconds, or 7 s without it; the time t
//   runs from Start: 1 → 2 past T/2, 2 → 3 past T − 4, 3 → 4 past T − 3, 4 → 5 past T, at most one
//   step per frame.
// - Held by the in-game dialog set, which updates it, draws it last, stops it in HideAll and refuses
//   the pause window while it plays. The investigation waits until it no longer plays.
// - Picture, jingle and particle systems ("Inv_complete_1", "_2", ...) belong to the resource managers.
// Failure: Start before Init does nothing (the wait ends at once); a missing jingle gives T = 7 s and
// silence; a missing picture leaves the black screen and the particles. Main thread only.
#pragma once
#include <cstdint>
#include <vector>

class aImage;
class aParticleSystem;
class aSound;
class CResManager;

class CInvestigationCompleteEffect {
 public:
  enum State : int32_t { Idle = 0, ZoomIn = 1, Shown = 2, FadeOut = 3, Black = 4, Finished = 5 };
  // The duration without the jingle, in seconds.
  static constexpr float DefaultDuration = 7.0f;

  CInvestigationCompleteEffect() = default;
  CInvestigationCompleteEffect(const CInvestigationCompleteEffect&) = delete;
  CInvestigationCompleteEffect& operator=(const CInvestigationCompleteEffect&) = delete;

  // Once (state 0): the jingle, the particle systems and T; state 5.
  void Init();
  // Nothing in state 0. Music and sounds stop, the jingle plays, the picture is chosen, the particles
  // start at the screen centre (advanced 0.4 s); t := 0; state 1.
  void Start(bool endGame);
  // State 5 unless 0 or 5.
  void Stop();
  // States 1 to 4.
  bool IsPlaying() const { return m_state >= ZoomIn && m_state <= Black; }
  int32_t GetState() const { return m_state; }
  // t += dt, the particles advance, at most one state step. Nothing in states 0 and 5.
  void Update(float dt);
  // Black overlay, particles and picture of the current state. Nothing in states 0 and 5.
  void Render();

  // The drawing values of the current state: picture scale, picture alpha, overlay alpha (0..1).
  void GetDrawValues(float& scale, float& pictureAlpha, float& overlayAlpha) const;
  float GetDuration() const { return m_duration; }
  float GetTime() const { return m_time; }
  bool IsFinal() const { return m_final; }
  aImage* GetPicture() const { return m_picture; }
  const std::vector<aParticleSystem*>& GetParticles() const { return m_particles; }

 private:
  int32_t m_state = Idle;
  CResManager* m_resManager = nullptr;
  bool m_final = false;
  aImage* m_picture = nullptr;
  aSound* m_sound = nullptr;  // "game_end"
  std::vector<aParticleSystem*> m_particles;
  float m_duration = DefaultDuration;
  float m_time = 0.0f;
};

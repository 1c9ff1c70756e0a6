// The loading screen and the driver of the resource manager's background loading: each frame of a
// loading it asks the resource manager for one time-budgeted step and shows the loaded fraction.
//
// Model
// - One instance (aSingleton), held by the game flow; the game object uses the same one when it loads
//   an investigation.
// - State: 0 not initialised, 1 ready, 2 shown, 3 loading, 4 loading ended (reported once, then 1).
// - The screen's window comes with its GUI script; without one it draws a plain bar: 1024 × 30 at
//   y 700, white while loading, green once loading has ended.
// Failure: every operation checks the state and does nothing in a wrong one. Main thread only.
#pragma once
#include <cstdint>

#include "ox2k/util/a_singleton.h"

class CResManager;

class CResLoader : public aSingleton<CResLoader> {
 public:
  enum State : int32_t { NotInitialised = 0, Ready = 1, Shown = 2, Loading = 3, Loaded = 4 };

  static constexpr float BarY = 700.0f;
  static constexpr float BarWidth = 1024.0f;
  static constexpr float BarHeight = 30.0f;
  static constexpr uint32_t BarColourLoading = 0xFFFFFFFF;
  static constexpr uint32_t BarColourLoaded = 0xFF00A000;

  // Registers the singleton; state 0.
  CResLoader() = default;
  CResLoader(const CResLoader&) = delete;
  CResLoader& operator=(const CResLoader&) = delete;

  // Only in state 0: keeps the resource manager (the process-wide one when none is given); state 1.
  void Init(CResManager* resManager = nullptr);
  // Only in states 1 and 4: shown with the investigation number (−1 for none); state 2.
  void Show(int32_t investigationIndex);
  // Only in state 2: the resource manager begins its batch; state 3.
  void StartLoading();
  // State 3: one loading step, or 4 once the resource manager has finished; state 4 becomes 1.
  // Returns the state after the call.
  int32_t Update(float dt);
  // States 3 and 4: the progress bar.
  void Render();
  // The screen hidden; the state does not change.
  void Hide() { m_visible = false; }

  int32_t GetState() const { return m_state; }
  bool IsVisible() const { return m_visible; }
  int32_t GetInvestigationIndex() const { return m_investigationIndex; }
  // The caption's alpha: grows by 4 per second of loading, at most 1.
  float GetFade() const { return m_fade; }

 private:
  int32_t m_state = NotInitialised;
  CResManager* m_resManager = nullptr;
  bool m_visible = false;
  int32_t m_investigationIndex = -1;
  float m_fade = 0.0f;
};

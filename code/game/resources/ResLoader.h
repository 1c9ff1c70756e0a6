// The loading screen and the driver of the resource manager's background loading: each frame of a
// loading it asks the resource manager for one time-budgeted step and shows the loaded fraction.
//
// Model
// - One instance (aSingleton), held by the game flow; the game object uses the same one when it loads
//   an investigation.
// - State: 0 not initialised, 1 ready, 2 shown, 3 loading, 4 loading ended (reported once, then 1).
// - The screen is the window "LoadingScreen" of the GUI script "gui:LoadingScreen.agui", whose pictures
//   come from the image lists "images:LoadingScreen/_images.list" and
//   "language:Images/LoadingScreen/_images.list" (group "LoadingScreen"), loaded at once by Init. Its
//   controls: "progress" (its size is the size of the progress picture, the image "progress" of the
//   group, drawn at (293, 590) and cut to the loaded fraction of its width), "ColoredInlay" (fades out as
//   loading advances: alpha 1 − loaded fraction) and "InvNumber" (the caption "prologue" or
//   "investigation N" in the GUI font "typewriter_2", fading in at 4 per second of loading).
// - The widgets belong to the GUI server; the loader keeps pointers to them and a handle on the
//   progress picture (which outlives the image manager's unloading).
// - While loading, the system cursor follows the display: shown in a window, hidden in full screen; it
//   is shown again once loading has ended.
// Failure: every operation checks the state and does nothing in a wrong one. Without the window, or
// with a window lacking "progress", the screen draws a plain bar instead of the progress picture:
// 1024 × 30 at y 700, white while loading, green once loading has ended. Main thread only.
#pragma once
#include <cstdint>

#include "ox2k/gfx/a_image.h"
#include "ox2k/util/a_singleton.h"

class CResManager;
namespace GUI {
class Widget;
}

class CResLoader : public aSingleton<CResLoader> {
 public:
  enum State : int32_t { NotInitialised = 0, Ready = 1, Shown = 2, Loading = 3, Loaded = 4 };

  static constexpr float BarY = 700.0f;
  static constexpr float BarWidth = 1024.0f;
  static constexpr float BarHeight = 30.0f;
  static constexpr uint32_t BarColourLoading = 0xFFFFFFFF;
  static constexpr uint32_t BarColourLoaded = 0xFF00A000;
  static constexpr int16_t ProgressX = 293;
  static constexpr int16_t ProgressY = 590;
  static constexpr const char* ScriptPath = "gui:LoadingScreen.agui";
  static constexpr const char* ImageGroup = "LoadingScreen";
  static constexpr const char* CaptionFont = "typewriter_2";

  // Registers the singleton; state 0, no window.
  CResLoader() = default;
  CResLoader(const CResLoader&) = delete;
  CResLoader& operator=(const CResLoader&) = delete;

  // Only in state 0: keeps the resource manager (the process-wide one when none is given), loads the
  // screen's pictures and script and finds its widgets (see the model); the window starts hidden. A
  // missing list, script or widget is logged by its loader and leaves the plain bar; without a GUI
  // server (logged by the singleton look-up) there is no window. State 1.
  void Init(CResManager* resManager = nullptr);
  // Only in states 1 and 4: the window shown with the caption for the investigation number (−1: no
  // caption; 0: the text "prologue"; else "investigation" and the number), caption transparent, inlay
  // opaque, the GUI hover cleared; state 2, fade 0.
  void Show(int32_t investigationIndex);
  // Only in state 2: the resource manager begins its batch; state 3.
  void StartLoading();
  // State 3: one loading step, or 4 once the resource manager has finished; state 4 becomes 1.
  // Returns the state after the call.
  int32_t Update(float dt);
  // State 2: the window; states 3 and 4: the window and the progress picture, or the plain bar.
  void Render();
  // The window hidden; the state does not change.
  void Hide();

  int32_t GetState() const { return m_state; }
  // The window's own visibility; without a window, whether Show ran since the last Hide.
  bool IsVisible() const;
  int32_t GetInvestigationIndex() const { return m_investigationIndex; }
  // The caption's alpha: grows by 4 per second of loading, at most 1.
  float GetFade() const { return m_fade; }
  GUI::Widget* GetWindow() const { return m_window; }
  GUI::Widget* GetProgressWidget() const { return m_progress; }
  GUI::Widget* GetInlay() const { return m_inlay; }
  GUI::Widget* GetCaption() const { return m_caption; }
  uint16_t GetProgressWidth() const { return m_progressWidth; }
  int16_t GetProgressHeight() const { return m_progressHeight; }

 private:
  void LoadScreen();
  void SetCursorShown(bool shown) const;
  void RenderPlainBar();

  int32_t m_state = NotInitialised;
  CResManager* m_resManager = nullptr;
  GUI::Widget* m_window = nullptr;
  GUI::Widget* m_progress = nullptr;
  GUI::Widget* m_inlay = nullptr;
  GUI::Widget* m_caption = nullptr;
  float m_fade = 0.0f;
  int16_t m_progressX = 0;
  int16_t m_progressY = 0;
  uint16_t m_progressWidth = 0;
  int16_t m_progressHeight = 0;
  aImage m_progressImage;
  bool m_visible = false;
  int32_t m_investigationIndex = -1;
};

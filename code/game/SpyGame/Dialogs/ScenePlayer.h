// The comics player: a numbered series of full-window JPEG pages of the current language shown one at
// a time with cross-fades, and four buttons (skip, previous, next, finish) that fade out while the
// player leaves the mouse and keyboard alone. While it plays, the running music may be paused and the
// comic's own music played. Not a CDialogBase: it keeps its own playing flag, which the owner (the
// investigation's comics state) polls.
//
// Model
// - Window "Comics" (hidden at Init, shown in front while playing) with "picture" (a static image whose
//   FadeInTime and FadeOutTime are the page fades), "skip" and "finish" (both end the comic), "prev" and
//   "next" (their Tag is the page step). Each frame the picture's alpha and the buttons' visibility and
//   alpha go to the widgets; a new page is loaded as R5G6B5 into the picture. Without the window the
//   player runs the same, showing nothing.
// - Pages: folder + scene + "_p" + n + ".jpg", n = 1, 2, ... up to the first missing file (names of
//   any length).
// - The page in the picture (shown page, −1 before the first), the page to show next (target page),
//   the picture's alpha and its fade-in and fade-out times (the window script's; 0 until then), the
//   buttons' visible flags and alpha, and the button timer (seconds without input while a page is
//   fully shown; −1 right after a page change).
// - Saved music: the track that was current when the comic started, switched back by Stop.
// Failure: a comic without pages logs "ScenePlayer::PlayScene - scene '%s' has 0 pages!" and does not
// play. Main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ox2k/gui/a_eventSet.h"

class CResManager;
class aImage;

namespace GUI {
class Widget;
}

class ScenePlayer {
 public:
  enum Button : int32_t { Skip = 0, Prev = 1, Next = 2, Finish = 3, ButtonCount = 4 };
  // Seconds without input before the buttons fade out.
  static constexpr float ButtonIdleTime = 2.0f;

  ScenePlayer();
  // Undoes the window's event connections while the GUI tree of Init still exists.
  ~ScenePlayer();
  ScenePlayer(const ScenePlayer&) = delete;
  ScenePlayer& operator=(const ScenePlayer&) = delete;

  // The resource manager, the window (hidden) with its controls and the picture's fade times; not
  // playing.
  void Init();
  // Counts the pages and, with at least one, starts the comic (see the model); the music switches
  // when one is given.
  void PlayScene(const std::string& folder, const std::string& comicsName, bool skippable,
                 const std::string& musicName, const std::string& musicGroup);
  bool IsPlaying() const { return m_playing; }
  // One frame while playing: the picture's fades and page changes, the buttons' fade. Reads the input
  // server for activity.
  void Update(float dt);
  // As Update, with the input activity given (the mouse moved, a button or key went down).
  void UpdateWithInput(float dt, bool inputActivity);
  // When playing: not playing; the saved music back when a music was given.
  void Stop();
  // Skip or finish pressed: Stop.
  void OnSkip() { Stop(); }
  // Previous or next pressed (step −1 or +1): ignored unless the page is fully shown.
  void OnPageButton(int32_t step);
  // The file of the page index (n = index + 1).
  std::string GetPageFileName(int32_t index) const;

  // The picture's fade times in seconds (the window script's "FadeInTime" and "FadeOutTime").
  void SetFadeTimes(float fadeIn, float fadeOut) {
    m_fadeIn = fadeIn;
    m_fadeOut = fadeOut;
  }
  int32_t GetPageCount() const { return m_pageCount; }
  int32_t GetShownPage() const { return m_shownPage; }
  int32_t GetTargetPage() const { return m_targetPage; }
  float GetPictureAlpha() const { return m_pictureAlpha; }
  // The page file the picture shows; empty before the first.
  const std::string& GetPictureFile() const { return m_pictureFile; }
  bool IsButtonVisible(Button button) const { return m_buttonVisible[button]; }
  float GetButtonAlpha(Button button) const { return m_buttonAlpha[button]; }
  float GetButtonTimer() const { return m_buttonTimer; }
  const std::string& GetScene() const { return m_scene; }

 private:
  void UpdateButtons();
  void FadeButtons(float delta);
  // The alphas, the buttons' visibility and a new page's picture go to the widgets.
  void ApplyToWindow();
  void Subscribe(GUI::Widget* widget, bool (ScenePlayer::*handler)(GUI::EventArgs&));
  bool OnSkipClick(GUI::EventArgs&);
  bool OnPageClick(GUI::EventArgs& args);

  GUI::Widget* m_window = nullptr;
  GUI::Widget* m_picture = nullptr;
  GUI::Widget* m_buttons[ButtonCount] = {};
  GUI::Widget* m_root = nullptr;
  std::vector<GUI::EventConnection> m_connections;
  std::unique_ptr<aImage> m_pageImage;
  std::string m_loadedPage;

  CResManager* m_resources = nullptr;
  std::string m_savedMusic;
  std::string m_savedMusicGroup;
  std::string m_folder;
  std::string m_scene;
  std::string m_music;
  std::string m_musicGroup;
  bool m_playing = false;
  bool m_skippable = false;
  int32_t m_pageCount = 0;
  int32_t m_shownPage = -1;
  int32_t m_targetPage = 0;
  float m_buttonTimer = -1.0f;
  float m_pictureAlpha = 0.0f;
  float m_fadeIn = 0.0f;
  float m_fadeOut = 0.0f;
  std::string m_pictureFile;
  bool m_buttonVisible[ButtonCount] = {};
  float m_buttonAlpha[ButtonCount] = {1.0f, 1.0f, 1.0f, 1.0f};
};

// The Flash movie player: a movie shown as a cut-scene inside a window of the game, rendered at
// 800 × 600 by the engine's Flash host and drawn stretched into the window's render area; a skip button
// jumps to the next key frame, a finish button ends it; while it plays the running music is paused and
// the movie's own music plays. The scripted event "PlayFlash" starts it and the investigation waits
// while it is visible.
//
// Model: window "FlashPlayer" with "skip" (shown exactly when the movie has key frames), "finish" and the
// render widget "FlashRender" (its "EndRender" draws the movie stretched to it: width / 800, height /
// 600); the host (made by PlayFlash, released by Hide), the movie's key frames from
// "flash:key_frames.ini" ([KeyFrames], key: the movie name; sorted, each once), and the music that was
// current when the movie started. State 1 hidden, 2 shown; no control carries a result.
// Failure: a movie that cannot be loaded logs "CDlgFlashPlayer::PlayFlash(). Error play flash '%s'!"
// and the player stays hidden (false); a key frame beyond the movie is logged and the movie plays on.
// Main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "game/SpyGame/Dialogs/DialogBase.h"

class aFlashPlayer;

class CDlgFlashPlayer : public CDialogBase {
 public:
  static constexpr int32_t MovieWidth = 800;
  static constexpr int32_t MovieHeight = 600;

  CDlgFlashPlayer();
  ~CDlgFlashPlayer() override;

  // The window and its controls' handlers; then the base Init. Once.
  void Init() override;
  // Loads "flash:" + file and plays it once with the music; false when the movie cannot be played.
  bool PlayFlash(const std::string& file, const std::string& musicName, const std::string& musicGroup);
  // While visible: hides when the movie no longer plays.
  void Update(float dt);
  // The skip button: the next key frame, or hidden after the last one.
  void OnSkip();
  // The finish button: hidden.
  void OnFinish() { Hide(); }
  // When visible with a movie: the movie closes and the saved music plays again; then hidden.
  void Hide() override;
  // Draws the movie's current frame stretched to the render widget (nothing without a movie).
  void Render();

  aFlashPlayer* GetPlayer() const { return m_player.get(); }
  const std::set<int32_t>& GetKeyFrames() const { return m_keyFrames; }
  bool IsSkipVisible() const { return m_skipVisible; }

 private:
  bool OnSkipClick(GUI::EventArgs&) {
    OnSkip();
    return true;
  }
  bool OnFinishClick(GUI::EventArgs&) {
    OnFinish();
    return true;
  }
  bool OnEndRender(GUI::EventArgs&) {
    Render();
    return true;
  }

  GUI::Widget* m_render = nullptr;
  GUI::Widget* m_skip = nullptr;
  GUI::Widget* m_finish = nullptr;
  std::unique_ptr<aFlashPlayer> m_player;
  std::set<int32_t> m_keyFrames;
  bool m_skipVisible = false;
  std::string m_savedMusic;
  std::string m_savedMusicGroup;
};

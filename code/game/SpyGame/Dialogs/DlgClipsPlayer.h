// The cut-scene clips player: a clip (a time-line animation of images, texts and sounds) shown
// full-window over the game, optionally with an advanced animation that shrinks towards a corner as the
// clip runs, with blinds (letter-box strips) between the clip's lower and upper time lines, with music
// the clip switches at key frames and the running music ducked to a local volume. A click skips to the
// next key frame; after the last one, or when the clip ends, the player hides and puts the music back.
// The scripted event "PlayClip" starts it and the investigation waits while it is visible.
//
// Model
// - Window "ClipsPlayer", its render widget "ClipsRender" (its "EndRender" draws the clip, its "Click"
//   skips). State 1 hidden, 2 shown; no control carries a result.
// - The clip, connected to the player with filter −1: its drawing events place the blinds. Time lines
//   0–14 draw under the blinds, 15 and above over them; without such time lines the blinds go on top
//   at the end. One blinds-drawn mark serves the whole program.
// - Key frames from "clips:key_frames.ini" ([KeyFrames], key: the clip name; "seconds" or
//   "seconds(music)" separated by commas and blanks; ascending), the next key frame (it advances in the
//   update once the clip's time has passed it, switching the music it names).
// - Music: the track current at the start (put back at the end when the clip switched the music and
//   RestoreMusicAtEnd is set); with a local music volume (not −1) the track falls to local volume ×
//   the music setting at 1 per second and rises again in the clip's last seconds.
// - The animation: its own image manager ("<Texture>.jng 4444 8888" under "gamedata:AdvAnims/"), its
//   delay and zoom; released when the player hides, so each clip needs its own PlayAdvAnim.
// Failure: a missing clip file is logged by the clip and the player hides in its next update; a key
// frame entry with "(" but no ")" logs "%s. Error in line: %s." and keeps its time without music; a
// jump to a key frame at or past the clip's end logs "Error jump to non-existent frame %i in clip!"
// (the key frame's index) and the clip plays on. Main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/SpyGame/Dialogs/DialogBase.h"
#include "game/clip/a_clip.h"
#include "game/clip/a_eventReceiver.h"
#include "ox2k/util/a_rect.h"

class aAdvAnim;
class aImage;
class aImageManager;

class CDlgClipsPlayer : public CDialogBase, public aEventReceiver {
 public:
  struct KeyFrame {
    float time = 0.0f;   // seconds of clip time
    std::string music;   // empty: no music change
  };
  // Time lines from this number on draw over the blinds.
  static constexpr int32_t UpperTimeLine = 15;

  CDlgClipsPlayer();
  ~CDlgClipsPlayer() override;

  // The window, its render widget, the clip's connection and the blinds (each only when the image
  // manager has it); then the base Init. Once.
  void Init() override;
  // Loads "clips:" + the name (texts from "language:Clips/Clips.txt"), plays it, reads its key frames,
  // switches to the music when one is given and shows the player. Always true.
  bool PlayClip(const std::string& clipName, const std::string& musicName, const std::string& musicGroup,
                float localMusicVolume, bool restoreMusicAtEnd);
  // The advanced animation "gamedata:AdvAnims/" + file shown with the next clip after pauseBeforePlay
  // seconds, at zoom.
  void PlayAdvAnim(const std::string& file, float pauseBeforePlay, float zoom);
  // While visible: the clip, the key frames' music, the animation and the music volume; hides once the
  // clip has stopped.
  void Update(float dt);
  // Switches to the track (unless current): the saved track pauses, any other stops, both fading.
  void PlayMusic(const std::string& track, const std::string& prefix);
  // The next key frame, or hidden after the last one; false while the clip is stopped or when the key
  // frame lies past the clip's end (logged).
  bool JumpToNextKeyFrame();
  // When visible: the clip and the animation go, the music is put back; then hidden.
  void Hide() override;
  // The clip's screen rectangle: the window's position plus the render widget's, the window's size.
  aRect GetRenderRect() const;
  // The clip's drawing events (see the model).
  void OnClipEvent(aClip* sender, int32_t event, int32_t a, int32_t b);
  // Draws the clip, then the animation shrinking to a fifth of its size 5 s before the clip's end.
  void Render();

  const std::string& GetClipName() const { return m_clipName; }
  const aClip& GetClip() const { return m_clip; }
  aClip& GetClip() { return m_clip; }
  const std::vector<KeyFrame>& GetKeyFrames() const { return m_keyFrames; }
  uint32_t GetNextKeyFrame() const { return m_nextKeyFrame; }
  float GetLocalMusicVolume() const { return m_localMusicVolume; }
  float GetCurrentMusicVolume() const { return m_currentMusicVolume; }
  bool IsRestoreMusic() const { return m_restoreMusic; }
  bool IsMusicSwitched() const { return m_musicSwitched; }
  const std::string& GetClipMusic() const { return m_clipMusic; }
  const aAdvAnim* GetAnim() const { return m_anim.get(); }
  float GetAnimDelay() const { return m_animDelay; }
  float GetAnimZoom() const { return m_animZoom; }
  // The animation's scale factor at the clip's play time (1 to 0.2, times the zoom).
  float GetAnimScale() const;

  // The key frames of an entry list ("3.5, 10(music) 20"); a "(" without ")" is logged.
  static std::vector<KeyFrame> ParseKeyFrames(const std::string& value);

 private:
  void LoadKeyFrames(const std::string& clipName);
  void UpdateMusicVolume(float dt);
  void DrawBlinds();
  bool OnEndRender(GUI::EventArgs& args);
  bool OnClick(GUI::EventArgs& args);

  GUI::Widget* m_render = nullptr;
  aClip m_clip;
  std::vector<KeyFrame> m_keyFrames;
  uint32_t m_nextKeyFrame = 0;
  std::string m_clipName;
  std::string m_clipMusic;
  std::string m_savedMusic;
  std::string m_savedMusicPrefix;
  float m_localMusicVolume = -1.0f;  // -1: the music volume is left alone
  float m_currentMusicVolume = 0.0f;
  bool m_musicSwitched = false;
  bool m_restoreMusic = false;
  aImage* m_upperBlind = nullptr;
  aImage* m_lowerBlind = nullptr;
  std::shared_ptr<aAdvAnim> m_anim;
  std::shared_ptr<aImageManager> m_animImages;
  float m_animStart = 0.0f;
  float m_animDelay = 0.0f;
  float m_animZoom = 1.0f;
};

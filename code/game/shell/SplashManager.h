// The splash screens played at start-up, before the loading screen: full-screen pictures or videos, each
// fading in from a colour, standing for a while and fading out to a colour, optionally with a sound and
// optionally skippable by a click or a key.
//
// Model
// - The sequence comes from an ini file ("home:SplashScr/settings.ini" in the game): every section named
//   exactly "splash" (compared with case) is one splash, in file order; other sections are ignored. Keys:
//   image, sound (file names relative to the settings file's folder; empty: none), video, centered
//   (integers, non-zero = true), skip (0 not skippable, 1 skips this splash, 2 skips the rest), fadeintime,
//   fadeouttime, showtime (float seconds), fadeincolor, fadeoutcolor (hexadecimal ARGB, "0x" optional).
//   A missing key is logged by the ini reader and counts as empty or 0.
// - Per splash: fade-in (the graph server clears to the fade-in colour, the picture's alpha grows) ->
//   show (full alpha; the only phase in which a skippable splash reacts to a mouse button, space or
//   Escape going down) -> fade-out (cleared to the fade-out colour, alpha falls) -> the next splash or the
//   end. A step that leaves a phase goes on into the next one with its whole time. Skip 2 makes the
//   current splash count as the last one, so the sequence ends after its fade-out (which keeps its own
//   duration).
// - Media: one picture (aImage) and one video player (aTheoraVideo), each made on first use and reused;
//   one sound per splash (a stream in "~SFX~", for a picture) or the video's own sound track.
// - Held by the game flow through a shared pointer while the splashes run; the graph, input and sound
//   engines belong to the application and are not owned.
// Failure: a missing settings file or one without "splash" sections gives an empty list, and the sequence
// ends at its first step; a picture, video or sound that cannot be loaded is logged by its loader and the
// splash runs its times showing nothing of it. Main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class aGraphServer;
class aImage;
class aSound;
class aTheoraVideo;

// One "splash" section.
struct SplashItem {
  std::string path;       // picture or video, joined with the settings file's folder; empty: none
  std::string soundPath;  // joined likewise; empty: none
  bool video = false;
  bool centered = false;
  uint32_t fadeInColor = 0;
  uint32_t fadeOutColor = 0;
  float fadeInTime = 0.0f;
  float fadeOutTime = 0.0f;
  int32_t skip = 0;  // SkipNone, SkipThis or SkipAll
  float showTime = 0.0f;
};

class SplashManager {
 public:
  enum Skip : int32_t { SkipNone = 0, SkipThis = 1, SkipAll = 2 };
  // The graph server's clear colour outside the sequence.
  static constexpr uint32_t kIdleClearColor = 0xFF000000;
  static constexpr const char* kSoundGroup = "~SFX~";

  // Reads the settings file (a missing one is logged by the ini reader and gives an empty list); no
  // splash runs, volume 1.
  explicit SplashManager(const std::string& settingsPath);
  // Deletes the current media.
  virtual ~SplashManager();
  SplashManager(const SplashManager&) = delete;
  SplashManager& operator=(const SplashManager&) = delete;

  // Kept for later sounds and videos; a sound or video already playing takes it at once.
  void SetVolume(float volume);
  // true: the first splash starts (nothing with an empty list: the sequence counts as ended).
  // false: no splash runs, the clear colour becomes black, picture, video player and sound are deleted.
  void Start(bool start);
  // One step of dt seconds; true while a splash runs, false once the sequence has ended.
  bool Update(float dt);
  // Draws the current picture or video frame (nothing when no splash runs or the media are missing).
  void Render();
  bool IsRunning() const { return m_current != -1; }

  // State read by the owner and tests.
  int32_t GetCurrentIndex() const { return m_current; }
  float GetFade() const { return m_fade; }
  float GetVolume() const { return m_volume; }
  // The current splash's own sound (a picture's), or null.
  aSound* GetSound() const { return m_sound.get(); }
  aTheoraVideo* GetVideo() const { return m_video.get(); }
  const std::vector<SplashItem>& GetItems() const { return m_items; }
  // The colour the picture is drawn in: white with alpha = fade × 255 rounded, kept within 0..255.
  uint32_t GetDrawColor() const;

  // A colour value of the settings file: hexadecimal with or without "0x"; 0 when it cannot be read.
  static uint32_t ParseColor(const std::string& text);

 private:
  void Load(const std::string& settingsPath);
  void ShowItem(int32_t index);
  // Index -1, black clear colour, the media deleted.
  void Stop();
  void SetClearColor(uint32_t argb);
  bool SkipRequested() const;

  aGraphServer* m_graph = nullptr;
  int32_t m_current = -1;
  SplashItem m_shown;  // the item shown, as read (its times divide the fades)
  SplashItem m_item;   // working copy: its three times count down
  std::unique_ptr<aImage> m_picture;
  std::unique_ptr<aTheoraVideo> m_video;
  std::unique_ptr<aSound> m_sound;
  float m_fade = 0.0f;
  float m_volume = 1.0f;
  std::vector<SplashItem> m_items;
};

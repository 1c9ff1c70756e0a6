// A video object (class "video"): its own player of the file folder + "Video/" + name + ".ogv", opened by
// Play (so by Reset) and looped. Opened, it shows the video's first picture at once, before any frame of
// its room has run, and keeps it for that frame's own time before the player moves on.
//
// A file that does not open leaves the player closed (logged by the player when the file exists but
// cannot be read); the object then measures 0 × 0, draws nothing and its rectangle test finds nothing.
// Main thread only.
#pragma once
#include "game/SpyGame/items/objects/SpyObject.h"

class aTheoraVideo;

class CSpyObjVideo : public CSpyObject {
 public:
  static const char* GetClassStaticName() { return "video"; }
  static std::shared_ptr<CSpyObject> Create();
  static bool RegisterClass();
  static const bool ms_registered;

  CSpyObject& CopyFrom(const CSpyObject& other) override;
  std::string GetClassName() const override { return GetClassStaticName(); }
  // Base keys and a new idle player; no file is opened yet.
  void Load(const std::string& name, const std::string& group, aOptionsFile& options,
            const std::string& folder) override;
  void Render() override;
  bool HasIcon() const override { return m_icon != nullptr; }
  void RenderIcon() override;
  float GetWidth() const override;
  float GetHeight() const override;
  // Opens and starts the file, looped, without sound tracks, subtitles or mask, with a seek index, and
  // decodes its first picture (not while the index is being built). A file that does not open: nothing.
  void Play() override;
  // Advances the player by dt (nothing while paused); the first picture decoded by Play holds until its
  // frame time has passed.
  void FrameMove(float dt) override;
  bool IsPlaying() const override;

  // folder + "Video/" + name + ".ogv".
  std::string GetVideoPath() const { return m_folder + "Video/" + m_name + ".ogv"; }
  aTheoraVideo* GetPlayer() const { return m_video.get(); }

 private:
  std::shared_ptr<aTheoraVideo> m_video;
  std::shared_ptr<aTheoraVideo> m_icon;  // never set by loading
  double m_firstPictureLeft = 0.0;        // seconds the first picture decoded by Play still shows
};

// The frame-animation manager: named aAnim objects built from animation ini files.
//
// Model
// - A map from a caseless key to an aAnim. The key is the ini section's name, plus ":" and the prefix when
//   the prefix is not empty ("walk:room1"); "WALK" and "walk" are one key.
// - Each ini section is one animation: TextureName (image, looked up in the image manager with the
//   prefix as its group), RectFirstSprite "x y w h" (the first frame), FramesCount, AnimSpeed (seconds per
//   frame, 0.025), AnimMode (play flags, 1) and PixelsStep (gap between frames, 0). Frames run along the
//   image in rows: past the image's right edge the next frame starts one row down at the first x.
// - The last ini file read is kept parsed, so that loading and then unloading one file parses it once.
// - The queue holds (file, prefix) pairs that rooms add; LoadQueuedFiles loads them at the end of the
//   background loading.
// - The image manager is not owned; the resource manager sets it and outlives this manager.
// Failure: everything is logged and skipped (a section, a file); nothing is thrown. A duplicate key keeps
// the animation loaded first. Main thread only.
#pragma once
#include <list>
#include <map>
#include <string>
#include <utility>

#include "ox2k/core/a_optionsFile.h"
#include "ox2k/gfx/a_anim.h"
#include "ox2k/util/a_caseless.h"

class aImageManager;

class CAnimManager {
 public:
  using AnimMap = std::map<std::string, aAnim, ox2k::CaselessLess>;

  CAnimManager() = default;
  CAnimManager(const CAnimManager&) = delete;
  CAnimManager& operator=(const CAnimManager&) = delete;

  void SetImageManager(aImageManager* images) { m_images = images; }

  // Appends the pair to the queue; cannot fail.
  void AddFileToQueue(const std::string& file, const std::string& prefix);
  // LoadFile for every queued pair in queue order, then empties the queue.
  void LoadQueuedFiles();
  // Empties the queue without loading.
  void ClearQueue() { m_queue.clear(); }

  // Adds every animation of the ini file. Without an image manager logs "CAnimManager. Class Not
  // Initialized!" and loads nothing; a key already there logs "... already exist!" and keeps the old one;
  // a missing image skips the section (the image manager logs it).
  void LoadFile(const std::string& file, const std::string& prefix);
  // Removes the animation of every section of the ini file (with the prefix); absent keys are passed over.
  void UnloadFile(const std::string& file, const std::string& prefix);
  // Removes every animation; the queue stays.
  void UnloadAll() { m_animations.clear(); }

  // The stored animation (callers copy it); null after "AnimManager. Cannot find animation: ..." when
  // absent.
  aAnim* GetAnimation(const std::string& name, const std::string& prefix);
  // Whether the animation is stored; no log line.
  bool IsAnimationLoaded(const std::string& name, const std::string& prefix) const;

  // name, or name ":" prefix when the prefix is not empty.
  static std::string MakeKey(const std::string& name, const std::string& prefix);

  const AnimMap& GetAnimations() const { return m_animations; }
  const std::list<std::pair<std::string, std::string>>& GetQueue() const { return m_queue; }

 private:
  // The parsed ini file, read again unless it was the one read last.
  aOptionsFile& ReadFile(const std::string& file);
  // Builds one section's animation; false (logged) when it cannot.
  bool BuildAnimation(const aOptionsFile& ini, const std::string& prefix, aAnim& anim);

  AnimMap m_animations;
  aImageManager* m_images = nullptr;
  aOptionsFile m_lastFile;
  std::string m_lastFileName;
  bool m_hasLastFile = false;
  std::list<std::pair<std::string, std::string>> m_queue;
};

// The advanced-animation manager: the program's loaded advanced animations, one shared instance per name.
//
// Model
// - A map from a caseless key to a shared aAdvAnim. A list line is the animation's file name without
//   ".ini"; the key is that name or, with a group, name ":" group, as the image manager builds its keys.
// - The resource-manager base reads list files and queues their lines; LoadFile loads one animation at
//   once from the list's folder, taking its textures from the image manager its owner sets.
// - Users copy an animation and play the copy; the shared instance lives on while a user holds its
//   pointer, also after Unload.
// Failure: loading without an image manager, a name loaded twice and a missing file are logged and load
// nothing; a missing name is logged by GetAnimation. Main thread only.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "ox2k/core/a_baseManager.h"
#include "ox2k/gfx/a_advAnim.h"
#include "ox2k/util/a_caseless.h"

class aImageManager;

class aAdvAnimManager : public aBaseManager {
 public:
  using AnimMap = std::map<std::string, std::shared_ptr<aAdvAnim>, ox2k::CaselessLess>;

  aAdvAnimManager() = default;
  ~aAdvAnimManager() override;

  // The image manager textures come from (not owned); loading does nothing without one.
  void SetImageManager(aImageManager* images) { m_images = images; }
  aImageManager* GetImageManager() const { return m_images; }

  // Loads folder + line + ".ini" and files it under its key. Without image manager logs
  // "aAdvAnimManager::LoadFile(). Class Not Initialized!"; a key already there logs
  // "aAdvAnimManager::LoadFile(). Animation with name \"...\" already loaded!"; a failed load stores
  // nothing.
  void LoadFile(const std::string& folder, const std::string& line, const std::string& group) override;
  // The list line itself.
  std::string GetFileName(const std::string& line) override { return line; }
  // Removes the key; false when it was not there.
  bool Unload(const std::string& name, const std::string& group) override;

  // Removes every filed animation (shared copies elsewhere stay alive); cannot fail.
  void UnloadAll() { m_animations.clear(); }
  // The filed animation; null, logged ("aAdvAnimManager. Cannot find animation: "), when absent.
  std::shared_ptr<aAdvAnim> GetAnimation(const std::string& name, const std::string& group = "");
  // Whether the animation is filed; no log line.
  bool HasAnimation(const std::string& name, const std::string& group = "") const;

  const AnimMap& GetAnimations() const { return m_animations; }

 private:
  AnimMap m_animations;
  aImageManager* m_images = nullptr;
};

/*
 * Keeps loaded advanced animations in a caseless map under the image manager's name-and-group key,
 * one shared instance per key. LoadFile needs an image manager and a key not yet filed; the other
 * methods only look up or erase that key.
 */
#include "ox2k/gfx/a_advAnimManager.h"

#include "ox2k/core/a_log.h"
#include "ox2k/gfx/a_imageManager.h"

aAdvAnimManager::~aAdvAnimManager() { m_animations.clear(); }

void aAdvAnimManager::LoadFile(const std::string& folder, const std::string& line, const std::string& group) {
  if (!m_images) {
    a_log("aAdvAnimManager::LoadFile(). Class Not Initialized!");
    return;
  }
  const std::string file = line + ".ini";
  const std::string key = aImageManager::MakeKey(line, group);
  // Duplicates are judged by the key, so the same line under another group loads a second
  // animation.
  if (m_animations.count(key)) {
    a_log("aAdvAnimManager::LoadFile(). Animation with name \"%s\" already loaded!", file.c_str());
    return;
  }
  auto animation = std::make_shared<aAdvAnim>();
  // A failed Load drops the new animation here, so the map only holds animations whose file was
  // read.
  if (animation->Load(folder + file, m_images, group)) m_animations.emplace(key, std::move(animation));
}

bool aAdvAnimManager::Unload(const std::string& name, const std::string& group) {
  return m_animations.erase(aImageManager::MakeKey(name, group)) != 0;
}

std::shared_ptr<aAdvAnim> aAdvAnimManager::GetAnimation(const std::string& name, const std::string& group) {
  const auto it = m_animations.find(aImageManager::MakeKey(name, group));
  if (it == m_animations.end()) {
    a_log("aAdvAnimManager. Cannot find animation: %s", name.c_str());
    return nullptr;
  }
  return it->second;
}

bool aAdvAnimManager::HasAnimation(const std::string& name, const std::string& group) const {
  return m_animations.count(aImageManager::MakeKey(name, group)) != 0;
}

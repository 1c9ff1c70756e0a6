/*
 * Builds frame animations from ini sections and stores them under caseless keys. LoadFile walks
 * the sections of the parsed file from ReadFile, which reuses the last parse when the same file
 * name is asked again. For each new key it calls BuildAnimation, which reads the section's keys
 * and cuts the frames out of one image. UnloadFile walks the same sections to erase their keys.
 */
#include "game/resources/AnimManager.h"

#include <cstdio>

#include "ox2k/core/a_log.h"
#include "ox2k/gfx/a_imageManager.h"

std::string CAnimManager::MakeKey(const std::string& name, const std::string& prefix) {
  // Example: "walk" with prefix "room1" gives "walk:room1".
  return prefix.empty() ? name : name + ":" + prefix;
}

void CAnimManager::AddFileToQueue(const std::string& file, const std::string& prefix) {
  m_queue.emplace_back(file, prefix);
}

void CAnimManager::LoadQueuedFiles() {
  for (const auto& [file, prefix] : m_queue) LoadFile(file, prefix);
  m_queue.clear();
}

aOptionsFile& CAnimManager::ReadFile(const std::string& file) {
  // Only the name is compared, so the same name returns the kept parse without reading the disk
  // again.
  if (!m_hasLastFile || m_lastFileName != file) {
    // The object is replaced before Load, so no section of the previous file remains.
    m_lastFile = aOptionsFile();
    m_lastFile.Load(file);
    m_lastFileName = file;
    m_hasLastFile = true;
  }
  return m_lastFile;
}

bool CAnimManager::BuildAnimation(const aOptionsFile& ini, const std::string& prefix, aAnim& anim) {
  const aImage* image = m_images->GetImage(ini.GetValue("TextureName"), prefix);
  if (!image) return false;
  aRect first;
  const std::string rectText = ini.GetValue("RectFirstSprite");
  // All four numbers must parse, or the section is skipped.
  if (std::sscanf(rectText.c_str(), "%hi %hi %hi %hi", &first.x, &first.y, reinterpret_cast<int16_t*>(&first.width),
                  reinterpret_cast<int16_t*>(&first.height)) != 4) {
    a_log("AnimManager. Animation \"%s\" has no RectFirstSprite of four numbers!", ini.GetSectionName().c_str());
    return false;
  }
  const uint16_t count = uint16_t(ini.GetValueInt("FramesCount"));
  const float speed = ini.GetFloat("AnimSpeed", 0.025f);
  const uint16_t mode = uint16_t(ini.GetInt("AnimMode", 1));
  const uint16_t step = uint16_t(ini.GetInt("PixelsStep", 0));

  anim.clearFrames();
  aRect frame = first;
  for (uint16_t i = 0; i < count; ++i) {
    anim.addFrame(1, image, frame);
    frame.x = int16_t(frame.x + frame.width + step);
    // Example: a 256-pixel-wide image, first frame at x 0, width 64, step 0: frames sit at x 0,
    // 64, 128 and 192; then x becomes 256, 256 + 64 > 256, and the next frame starts one row down
    // at x 0.
    if (int(frame.x) + frame.width > int(image->getWidth())) {
      frame.y = int16_t(frame.y + frame.height + step);
      frame.x = first.x;
    }
  }
  anim.setFirstFrame();
  anim.setFrameTimeUnchecked(speed);
  anim.setDefaultFlags(mode);
  anim.play();
  return true;
}

void CAnimManager::LoadFile(const std::string& file, const std::string& prefix) {
  if (!m_images) {
    a_log("CAnimManager. Class Not Initialized!");
    return;
  }
  aOptionsFile& ini = ReadFile(file);
  for (ini.First(); !ini.IsEnd(); ini.Next()) {
    const std::string key = MakeKey(ini.GetSectionName(), prefix);
    // A duplicate key keeps the animation loaded first and skips the section without building it.
    if (m_animations.count(key)) {
      a_log("AnimManager. Animation with name \"%s\" already exist!", key.c_str());
      continue;
    }
    aAnim anim;
    // A section that fails to build leaves no entry, and the next section is still read.
    if (BuildAnimation(ini, prefix, anim)) m_animations.emplace(key, anim);
  }
}

void CAnimManager::UnloadFile(const std::string& file, const std::string& prefix) {
  aOptionsFile& ini = ReadFile(file);
  // Erasing an absent key does nothing, so unloading a file that was only partly loaded is
  // harmless.
  for (ini.First(); !ini.IsEnd(); ini.Next()) m_animations.erase(MakeKey(ini.GetSectionName(), prefix));
}

aAnim* CAnimManager::GetAnimation(const std::string& name, const std::string& prefix) {
  const auto it = m_animations.find(MakeKey(name, prefix));
  if (it == m_animations.end()) {
    if (prefix.empty()) a_log("AnimManager. Cannot find animation: %s", name.c_str());
    else a_log("AnimManager. Cannot find animation: %s : %s", name.c_str(), prefix.c_str());
    return nullptr;
  }
  return &it->second;
}

bool CAnimManager::IsAnimationLoaded(const std::string& name, const std::string& prefix) const {
  return m_animations.count(MakeKey(name, prefix)) != 0;
}

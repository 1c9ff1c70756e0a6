/*
 * Keeps particle systems in a caseless map keyed by name and group. LoadFile builds each system
 * from a list line and the image manager given to Init, and reports the script's file name through
 * the base's load callback. Unload and the look-ups derive the same key from their arguments, so a
 * list line unloads the system it loaded.
 */
#include "game/resources/ParticleManager.h"

#include "ox2k/core/a_log.h"

CParticleManager::~CParticleManager() { m_particles.clear(); }

void CParticleManager::Init(aImageManager* images, const std::string& textureGroup) {
  m_images = images;
  m_textureGroup = textureGroup;
}

std::string CParticleManager::MakeKey(const std::string& name, const std::string& group) {
  // Example: ("Smoke", "fx") gives "Smoke:fx" and ("Smoke", "") gives "Smoke"; because the map is
  // caseless, "smoke:FX" is the same key.
  return group.empty() ? name : name + ":" + group;
}

std::string CParticleManager::GetFileName(const std::string& line) {
  // Names hold neither blanks nor commas; auto-particle lines ("Smoke, 100, 200") end the name at a comma.
  return line.substr(0, line.find_first_of(" \t,"));
}

void CParticleManager::LoadFile(const std::string& folder, const std::string& line, const std::string& group) {
  if (!m_images) {
    a_log("CParticleManager. Class Not Initialized!");
    return;
  }
  const std::string name = GetFileName(line);
  const std::string file = name + ".psys";
  const std::string key = MakeKey(name, group);
  // The check comes before the system is made, so a duplicate reads no script and the first system
  // stays.
  if (m_particles.count(key)) {
    a_log("CParticleManager. Particle with name \"%s\" already loaded!", file.c_str());
    return;
  }
  // The group argument only shapes the key; textures always come from the texture group given to
  // Init.
  auto system = std::make_shared<aParticleSystem>(folder + file, m_images, m_textureGroup);
  system->reset();
  m_particles.emplace(key, std::move(system));
  CallLoadCallback(file.c_str());
}

bool CParticleManager::Unload(const std::string& line, const std::string& group) {
  return m_particles.erase(MakeKey(GetFileName(line), group)) != 0;
}

aParticleSystem* CParticleManager::GetParticle(const std::string& name, const std::string& group) {
  const auto it = m_particles.find(MakeKey(name, group));
  if (it == m_particles.end()) {
    if (group.empty()) a_log("CParticleManager. Cannot find particle: %s", name.c_str());
    else a_log("CParticleManager. Cannot find particle: %s : %s", name.c_str(), group.c_str());
    return nullptr;
  }
  return it->second.get();
}

bool CParticleManager::IsParticleLoaded(const std::string& name, const std::string& group) const {
  return m_particles.count(MakeKey(name, group)) != 0;
}

// The particle manager: named particle systems read from ".psys" scripts, on the resource-manager base.
//
// Model
// - A map from a caseless key to a shared aParticleSystem. The key is the particle name, plus ":" and
//   the group when the group is not empty. A system stays alive while a shared pointer elsewhere holds it.
// - A particle list line names one system: the name runs up to the first blank or comma (the rest of the
//   line is not used, so "name, x, y" lines of auto-particle lists load too); its script is the list's
//   folder + name + ".psys".
// - Textures are images of the image manager under the texture group given to Init; the manager is not
//   owned and outlives this one.
// - Queueing, step loading and list unloading are the base's.
// Failure: logged and skipped, nothing thrown; a duplicate key keeps the system loaded first. Main thread
// only.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "ox2k/core/a_baseManager.h"
#include "ox2k/gfx/a_particleSystem.h"
#include "ox2k/util/a_caseless.h"

class aImageManager;

class CParticleManager : public aBaseManager {
 public:
  using ParticleMap = std::map<std::string, std::shared_ptr<aParticleSystem>, ox2k::CaselessLess>;

  CParticleManager() = default;
  ~CParticleManager() override;

  // The image manager and group that particle textures come from; cannot fail.
  void Init(aImageManager* images, const std::string& textureGroup);

  // Reads folder + name + ".psys", resets the system and stores it. Without Init logs "CParticleManager.
  // Class Not Initialized!"; a key already there logs "... already loaded!" and loads nothing.
  void LoadFile(const std::string& folder, const std::string& line, const std::string& group) override;
  // Erases the line's system; false when there is none.
  bool Unload(const std::string& line, const std::string& group) override;
  // The line up to its first blank or comma; the whole line when it holds neither.
  std::string GetFileName(const std::string& line) override;
  // Erases every system; cannot fail.
  void UnloadAll() { m_particles.clear(); }

  // The stored system; null after "CParticleManager. Cannot find particle: ..." when absent.
  aParticleSystem* GetParticle(const std::string& name, const std::string& group);
  // Whether the system is stored; no log line.
  bool IsParticleLoaded(const std::string& name, const std::string& group) const;

  const ParticleMap& GetParticles() const { return m_particles; }

 private:
  static std::string MakeKey(const std::string& name, const std::string& group);

  ParticleMap m_particles;
  aImageManager* m_images = nullptr;
  std::string m_textureGroup;
};

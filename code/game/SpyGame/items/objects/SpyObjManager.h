// The scene objects of one room.
//
// Model
// - An ordered list (creation order) of shared objects; the order of lookups (first match by name), of
//   saving and loading. Objects are never removed before the manager goes.
// - CreateObjects merges three room files into one in-memory definition, one section per object in
//   final order: layouts.list (one placed picture or "@" click area per line), objects.ini (refines or
//   adds objects; PrevObject places an object right after a layout object) and
//   Particles/AutoObjects/_auto_particles.list (particle objects that never take clicks); then makes one
//   object per section by its Class through SpyObjClassRegistry and loads it.
// - Saved as one named child unit per object (its name, flag 0) holding a version byte 0 and the
//   object's block; the owner opens the manager's own unit with the entity name
//   "<SpyObjManager: " + group + ">".
// Owned by the room's item manager; filled once by CreateObjects, grown by CreateEmptyObject and
// CloneObject. Failure: bad lines and unknown classes are logged and skipped; archive errors are thrown by
// the archive. Main thread only.
#pragma once
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "game/SpyGame/items/objects/SpyObject.h"

class CSpyObjManager : public aSerialize::aSerializeEntity {
 public:
  using ObjectList = std::deque<std::shared_ptr<CSpyObject>>;

  CSpyObjManager() = default;
  ~CSpyObjManager() = default;
  CSpyObjManager(const CSpyObjManager&) = delete;
  CSpyObjManager& operator=(const CSpyObjManager&) = delete;

  // Builds every object from the files (either may be missing: nothing is read from it). Logs
  // "CSpyObjManager::CreateObjects(). Not find class '%s' for object '%s'" for an unknown class and the
  // auto-particle lines' errors, and goes on.
  void CreateObjects(const std::string& objectsFile, const std::string& layoutFile, const std::string& group,
                     const std::string& folder);
  // The first object of that name; null after "CSpyObjManager::GetObject(). Cannot find object: %s".
  std::shared_ptr<CSpyObject> GetObject(const std::string& name) const;
  // The same test without log line.
  bool HasObject(const std::string& name) const;
  // A new object of the class; null when the class is not registered.
  std::shared_ptr<CSpyObject> CreateObjectOfClass(const std::string& className) const;
  // A new "object" set up with InitEmpty and appended; the name is not checked.
  std::shared_ptr<CSpyObject> CreateEmptyObject(const std::string& name, const std::string& group,
                                                const plat::Vec2& pos, uint32_t width, uint32_t height);
  // A new object of the source's class set up with CloneFrom and appended; null when the source is
  // missing (logged by GetObject) or the new name is taken.
  std::shared_ptr<CSpyObject> CloneObject(const std::string& sourceName, const std::string& newName,
                                          const std::optional<plat::Vec2>& startPos = std::nullopt,
                                          const std::optional<plat::Vec2>& startZoom = std::nullopt,
                                          const std::optional<uint32_t>& startColor = std::nullopt);
  // Every object in list order; when loading, an object without saved unit keeps its state.
  void Serialize(aSerialize::aSerializeUnit& unit);
  // One object's named unit: version byte 0, then the object's block.
  void SerializeObject(aSerialize::aSerializeUnit& unit, CSpyObject& object);

  const ObjectList& GetObjects() const { return m_objects; }

 private:
  ObjectList m_objects;
};

/*
 * Builds a room's objects from a layout list, an objects options file and an optional list of auto
 * particles, merged into one options set whose sections become objects in order. Layout lines
 * define sections first. Objects-file sections tied to a layout line by PrevObject are placed
 * right after it, and then every objects-file key is written over the merged set. Objects are made
 * by class name through the class registry and looked up by name with linear searches. They can
 * also be cloned or created empty, and each is saved as its own child entity.
 */
#include "game/SpyGame/items/objects/SpyObjManager.h"

#include "game/SpyGame/items/objects/SpyObjAdvAnim.h"
#include "game/SpyGame/items/objects/SpyObjAnimation.h"
#include "game/SpyGame/items/objects/SpyObjImage.h"
#include "game/SpyGame/items/objects/SpyObjParticles.h"
#include "game/SpyGame/items/objects/SpyObjText.h"
#include "game/SpyGame/items/objects/SpyObjVideo.h"
#include "ox2k/core/a_file.h"
#include "ox2k/core/a_log.h"
#include "ox2k/core/a_optionsFile.h"
#include "ox2k/core/a_stringList.h"
#include "ox2k/util/a_string.h"

namespace {

// Strips spaces, tabs and line breaks from both ends; "  a b \t" gives "a b", and a string of only
// blanks gives "".
std::string Trim(const std::string& text) {
  const char* kSpace = " \t\r\n";
  const size_t first = text.find_first_not_of(kSpace);
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// One parsed layout line.
struct LayoutLine {
  std::string name;
  bool picture = true;
  std::vector<std::pair<std::string, std::string>> keys;
};

// False for a line that declares nothing (no braces, empty name).
bool ParseLayoutLine(const std::string& line, LayoutLine& out) {
  const size_t open = line.find('{');
  if (open == std::string::npos) return false;
  const size_t close = line.find('}', open);
  if (close == std::string::npos) return false;
  // The name is the text before the last blank in front of the brace. For example, "lamp {X=10,
  // Y=20}" gives name "lamp" with keys X=10 and Y=20, and "@door {X=5}" gives "door" with picture
  // false.
  const size_t blank = line.find_last_of(" \t", open);
  out.name = blank == std::string::npos ? line : line.substr(0, blank);
  out.picture = true;
  if (!out.name.empty() && out.name[0] == '@') {
    out.name.erase(0, 1);
    out.picture = false;
  }
  if (out.name.empty()) return false;
  out.keys.clear();
  for (const std::string& piece : string_split(line.substr(open + 1, close - open - 1), ",")) {
    const size_t eq = piece.find('=');
    // Pieces without '=' are dropped silently.
    if (eq == std::string::npos) continue;
    out.keys.emplace_back(Trim(piece.substr(0, eq)), Trim(piece.substr(eq + 1)));
  }
  return true;
}

// Writes into the first section of that name (a name the layout repeats keeps its later sections empty).
void SetFirst(aOptionsFile& merged, const std::string& section, const std::string& key, const std::string& value) {
  if (merged.SetSection(section)) merged.SetValue(key, value);
}

}  // namespace

void CSpyObjManager::CreateObjects(const std::string& objectsFile, const std::string& layoutFile,
                                   const std::string& group, const std::string& folder) {
  // The manager's own entity name includes the group, so each room's manager is told apart.
  setEntityName("<SpyObjManager: " + group + ">");
  setEntityFlag(0);

  aStringList layout;
  // A missing layout or objects file leaves that source empty, and the room is built from what
  // remains.
  if (file_exists(layoutFile)) layout.Load(layoutFile);
  aOptionsFile objects;
  if (file_exists(objectsFile)) objects.Load(objectsFile);
  aOptionsFile merged;

  LayoutLine parsed;
  for (layout.First(); !layout.IsEnd(); layout.Next()) {
    if (!ParseLayoutLine(layout.GetLine(), parsed)) continue;
    merged.AddSection(parsed.name);
    // Picture lines default to the image kind and take their own name as Image; '@' lines default
    // to the plain object kind. The keys set after this can override both.
    SetFirst(merged, parsed.name, "Class", parsed.picture ? CSpyObjImage::GetClassStaticName()
                                                          : CSpyObject::GetClassStaticName());
    if (parsed.picture) SetFirst(merged, parsed.name, "Image", parsed.name);
    for (const auto& [key, value] : parsed.keys) SetFirst(merged, parsed.name, key, value);
    // Each objects-file section whose PrevObject names this line gets an empty section added right
    // after it, which fixes its place in creation order; its keys are filled in by the next loop.
    for (objects.First(); !objects.IsEnd(); objects.Next())
      if (objects.HasKey("PrevObject") && objects.GetValue("PrevObject") == parsed.name)
        merged.AddSection(objects.GetSectionName());
  }

  for (objects.First(); !objects.IsEnd(); objects.Next()) {
    const std::string name = objects.GetSectionName();
    // A section already present, from the layout or a PrevObject, has its keys overwritten. A new
    // name is appended at the end.
    if (!merged.SetSection(name)) {
      merged.AddSection(name);
      merged.SetSection(name);
    }
    for (objects.FirstKey(); !objects.IsKeysEnd(); objects.NextKey())
      merged.SetValue(objects.GetKeyName(), objects.GetKeyValue());
  }

  const std::string autoList = folder + "Particles/AutoObjects/" + "_auto_particles.list";
  if (file_exists(autoList)) {
    aStringList lines(autoList);
    for (lines.First(); !lines.IsEnd(); lines.Next()) {
      const std::string& line = lines.GetLine();
      // A line of nothing but blanks declares nothing.
      if (Trim(line).empty()) continue;
      // Each line must split into exactly three pieces: the name, then X and Y. Any other count is
      // logged and the line skipped.
      const std::vector<std::string> pieces = string_split(line, ", \t\r");
      if (pieces.size() != 3) {
        a_log("%s. Error in list file '%s'!", "CSpyObjManager::CreateObjects", autoList.c_str());
        continue;
      }
      // A name already taken by a layout or objects-file section is logged and skipped, so auto
      // particles never replace a declared object.
      if (merged.SetSection(pieces[0])) {
        a_log("%s. Error, auto particle '%s' not created, object with same name already exist!",
              "CSpyObjManager::CreateObjects", pieces[0].c_str());
        continue;
      }
      merged.AddSection(pieces[0]);
      merged.SetSection(pieces[0]);
      merged.SetValue("Class", CSpyObjParticles::GetClassStaticName());
      merged.SetValue("X", pieces[1]);
      merged.SetValue("Y", pieces[2]);
      // Each auto particle is written as a particles-class section at the given position with
      // AlphaClick 255.
      merged.SetInt("AlphaClick", 255);
    }
  }

  for (merged.First(); !merged.IsEnd(); merged.Next()) {
    const std::string name = merged.GetSectionName();
    // A section without a Class key makes a plain object. An unknown class is logged, and that
    // section makes no object.
    const std::string className = merged.GetString("Class", CSpyObject::GetClassStaticName());
    std::shared_ptr<CSpyObject> object = CreateObjectOfClass(className);
    if (!object) {
      a_log("CSpyObjManager::CreateObjects(). Not find class '%s' for object '%s'", className.c_str(), name.c_str());
      continue;
    }
    // The object reads its own section from the merged set, so keys from all three sources reach
    // it.
    object->Load(name, group, merged, folder);
    m_objects.push_back(object);
    // The registry name and the object's own name must agree, since CloneObject and CopyFrom look
    // objects up again by GetClassName.
    if (className != object->GetClassName())
      a_log("Warning, class '%s' return difference names in methods GetClassStaticName() and GetClassName().",
            className.c_str());
  }
}

bool CSpyObjManager::HasObject(const std::string& name) const {
  // Linear search by name; with duplicate names, the first object in creation order wins.
  for (const auto& object : m_objects)
    if (object->GetName() == name) return true;
  return false;
}

std::shared_ptr<CSpyObject> CSpyObjManager::GetObject(const std::string& name) const {
  for (const auto& object : m_objects)
    if (object->GetName() == name) return object;
  a_log("CSpyObjManager::GetObject(). Cannot find object: %s", name.c_str());
  return nullptr;
}

std::shared_ptr<CSpyObject> CSpyObjManager::CreateObjectOfClass(const std::string& className) const {
  // The kinds register themselves during static initialisation; reading their flags here links their
  // code into every program that makes objects. The flag is volatile so that an optimising build keeps
  // the reads (and with them the kinds).
  static const volatile bool kindsLinked = CSpyObjImage::ms_registered && CSpyObjText::ms_registered &&
                                           CSpyObjAnimation::ms_registered && CSpyObjAdvAnim::ms_registered &&
                                           CSpyObjParticles::ms_registered && CSpyObjVideo::ms_registered;
  (void)kindsLinked;
  // Callers treat a null result as an unknown class.
  return SpyObjClassRegistry::Get().Create(className);
}

std::shared_ptr<CSpyObject> CSpyObjManager::CreateEmptyObject(const std::string& name, const std::string& group,
                                                              const plat::Vec2& pos, uint32_t width,
                                                              uint32_t height) {
  // Always the plain object kind, sized and placed by InitEmpty rather than by an options section.
  std::shared_ptr<CSpyObject> object = CreateObjectOfClass(CSpyObject::GetClassStaticName());
  if (!object) return nullptr;
  object->InitEmpty(name, group, pos, width, height);
  m_objects.push_back(object);
  return object;
}

std::shared_ptr<CSpyObject> CSpyObjManager::CloneObject(const std::string& sourceName, const std::string& newName,
                                                        const std::optional<plat::Vec2>& startPos,
                                                        const std::optional<plat::Vec2>& startZoom,
                                                        const std::optional<uint32_t>& startColor) {
  std::shared_ptr<CSpyObject> source = GetObject(sourceName);
  // Fails when the source is missing (GetObject logs it) or when the new name is already taken, so
  // names stay unique through cloning.
  if (!source || HasObject(newName)) return nullptr;
  // Made with the source's own class, so CloneFrom can copy the kind's state as well as the base
  // part.
  std::shared_ptr<CSpyObject> object = CreateObjectOfClass(source->GetClassName());
  if (!object) return nullptr;
  object->CloneFrom(*source, newName, startPos, startZoom, startColor);
  m_objects.push_back(object);
  return object;
}

void CSpyObjManager::SerializeObject(aSerialize::aSerializeUnit& unit, CSpyObject& object) {
  // Each object gets its own child unit, named by its entity name and marked with version 0. When
  // no child is given, the object is skipped.
  aSerialize::aSerializeUnitPtr child = unit.beginObject(object.getEntityName(), 0);
  if (!child) return;
  aSerialize::serializeVersion(*child, 0);
  object.Serialize(*child);
  child->endOperation();
}

void CSpyObjManager::Serialize(aSerialize::aSerializeUnit& unit) {
  const bool loading = unit.getMode() == aSerialize::aSerializeUnit::Loading;
  for (const auto& object : m_objects) {
    // When loading, objects with no saved entity keep their current state, so an object missing
    // from a save still loads.
    if (loading && !unit.hasEntity(object->getEntityName())) continue;
    SerializeObject(unit, *object);
  }
}

// The item definitions of a room: items.ini merged with items_ext.ini, laid out in the objects' order.
#include <vector>

#include "game/SpyGame/items/SpyItemManager.h"
#include "ox2k/util/a_string.h"

namespace {

std::string KeyOr(const aOptionsFile::Section& section, const std::string& key) {
  const std::string* value = aOptionsFile::findKey(section, key);
  return value ? *value : std::string();
}

std::vector<std::string> ObjectList(const aOptionsFile::Section& section) {
  std::vector<std::string> names;
  aOptionsFile::SplitList(KeyOr(section, "Object"), names);
  return names;
}

}  // namespace

aOptionsFile CSpyItemManager::BuildItemDefinitions(aOptionsFile items, const aOptionsFile& ext,
                                                   const CSpyObjManager& objects) {
  // Every items.ini section is a hidden object unless its items_ext.ini twin makes it a quest item.
  for (items.First(); !items.IsEnd(); items.Next())
    if (!ext.HasSectionKey(items.GetSectionName(), "IsQuestItem")) items.SetValue("IsISpyItem", "1");

  // items_ext.ini adds and replaces keys; a section it alone defines takes the object named like it.
  for (const aOptionsFile::Section& extSection : ext.sections()) {
    for (const auto& [key, value] : extSection.pairs) {
      if (!items.SetSection(extSection.name)) {
        items.AddSection(extSection.name);
        items.SetSection(extSection.name);
        const std::string lower = string_toLower(extSection.name);
        if (objects.HasObject(lower)) items.SetValue("Object", lower);
      }
      items.SetValue(key, value);
    }
  }

  // Which section claims each object (the later claim wins), by section index.
  const std::vector<aOptionsFile::Section>& sections = items.sections();
  std::map<std::string, size_t> claims;
  for (size_t i = 0; i < sections.size(); ++i) {
    for (const std::string& name : ObjectList(sections[i])) claims[name] = i;
    for (const char* key : {"ObjectOnMouseHover", "ObjectOnItemLocked"}) {
      const std::string name = KeyOr(sections[i], key);
      if (!name.empty()) claims[name] = i;
    }
  }

  aOptionsFile definitions;
  for (const auto& object : objects.GetObjects()) {
    const std::string& name = object->GetName();
    const auto claim = claims.find(name);
    if (claim == claims.end()) {
      aOptionsFile::Section plain;
      plain.name = string_toUpper(name);
      plain.pairs.emplace_back("Object", name);
      definitions.AddSection(plain);
      continue;
    }
    const aOptionsFile::Section& owner = sections[claim->second];
    if (KeyOr(owner, "ObjectOnMouseHover") == name || KeyOr(owner, "ObjectOnItemLocked") == name) continue;
    if (ObjectList(owner).size() <= 1) {
      definitions.AddSection(owner);
      continue;
    }
    // One item per object of a multi-object section, grouped under the section's name.
    aOptionsFile::Section copy = owner;
    copy.name = string_toUpper(name);
    aOptionsFile::setIn(copy, "Object", name);
    aOptionsFile::setIn(copy, "ISpyGroup", owner.name);
    definitions.AddSection(copy);
  }

  for (const aOptionsFile::Section& section : sections)
    if (KeyOr(section, "Object").empty()) definitions.AddSection(section);
  return definitions;
}

/*
 * Maps keys, case-insensitively, to Property slots that live in the owning object; the set only
 * points at them. The owner registers its slots once with AddProperty. Each fill then runs
 * BeginFillProperties, one Set per script key, and finally EndFillProperties.
 */
#include "ox2k/gui/a_propertySet.h"

#include "ox2k/core/a_log.h"

namespace GUI {

PropertySet::~PropertySet() = default;

void PropertySet::BeginFillProperties() {
  for (auto& [key, slot] : m_properties) slot->set = false;
}

void PropertySet::AddProperty(const std::string& key, Property* slot) {
  if (!slot) return;
  // emplace keeps an existing entry, and keys differing only in case count as the same key.
  if (!m_properties.emplace(key, slot).second)
    a_log("PropertySet::AddProperty - property '%s' already exists", key.c_str());
}

void PropertySet::Set(const std::string& key, const std::string& value) {
  const auto it = m_properties.find(key);
  if (it == m_properties.end()) {
    a_log("PropertySet::Set - property '%s' not found", key.c_str());
    return;
  }
  it->second->value = value;
  it->second->set = true;
}

std::string PropertySet::Get(const std::string& key) const {
  const auto it = m_properties.find(key);
  if (it == m_properties.end()) {
    a_log("PropertySet::Get - property '%s' not found", key.c_str());
    return std::string();
  }
  return it->second->value;
}

}  // namespace GUI

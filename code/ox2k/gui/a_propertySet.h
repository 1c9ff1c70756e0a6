// Property sets: named string slots that a script fills and that their owner parses itself.
//
// Model
// - A slot (Property) is a member of the owning object: a value text and a flag that says whether the
//   script set it since the last BeginFillProperties. The owner registers each slot under a key; the set
//   keeps non-owning pointers to them, keys compared without regard to case.
// - Filling: BeginFillProperties clears every set flag (values keep their old text), Set stores values,
//   EndFillProperties (overridden by the owner) parses the slots whose flag is set.
// Failure: a missing or doubled key is logged and the operation is skipped; nothing throws.
#pragma once
#include <map>
#include <string>

#include "ox2k/util/a_caseless.h"

namespace GUI {

struct Property {
  std::string value;
  bool set = false;
};

class PropertySet {
 public:
  PropertySet() = default;
  virtual ~PropertySet();
  PropertySet(const PropertySet&) = delete;
  PropertySet& operator=(const PropertySet&) = delete;

  // Clears the set flag of every registered slot.
  virtual void BeginFillProperties();
  // Parses the slots the script set; nothing here.
  virtual void EndFillProperties() {}

  // Registers the slot under the key. A null slot is ignored; a key already registered logs
  // "PropertySet::AddProperty - property '%s' already exists" and keeps the first slot.
  void AddProperty(const std::string& key, Property* slot);
  // Copies the value into the slot and sets its flag; an unknown key logs
  // "PropertySet::Set - property '%s' not found" and changes nothing.
  void Set(const std::string& key, const std::string& value);
  // The slot's value, set or not; an unknown key logs "PropertySet::Get - property '%s' not found" and
  // gives an empty text.
  std::string Get(const std::string& key) const;

 private:
  std::map<std::string, Property*, ox2k::CaselessLess> m_properties;
};

}  // namespace GUI

/*
 * Keeps one process-wide table from an exact class name to a factory function, created on first
 * call to Get. Each item kind's static flag is set by registering that kind during static
 * initialisation. Create and IsRegistered first read every kind's flag through KindsLinked, so a
 * lookup never runs before the four kinds are in the table. Register keeps the first factory for a
 * name.
 */
#include "game/SpyGame/items/SpyItemClassRegistry.h"

#include "game/SpyGame/items/SpyItem.h"
#include "game/SpyGame/items/SpyItemContainer.h"
#include "game/SpyGame/items/SpyItemDoor.h"
#include "game/SpyGame/items/SpyItemZoomRoom.h"

namespace {
// The kinds register themselves during static initialisation; reading their flags here links their code
// into every program that looks classes up.
bool KindsLinked() {
  // The static local is evaluated once, on the first lookup; later calls only return the stored
  // result.
  static const bool linked = CSpyItem::ms_registered && CSpyItemContainer::ms_registered &&
                             CSpyItemDoor::ms_registered && CSpyItemZoomRoom::ms_registered;
  return linked;
}
}  // namespace

SpyItemClassRegistry& SpyItemClassRegistry::Get() {
  static SpyItemClassRegistry registry;
  return registry;
}

bool SpyItemClassRegistry::Register(const std::string& name, Factory factory) {
  // emplace leaves an existing entry untouched, so a second registration of a name returns false
  // and the first factory stays.
  return m_factories.emplace(name, factory).second;
}

std::unique_ptr<CSpyItem> SpyItemClassRegistry::Create(const std::string& name) const {
  (void)KindsLinked();
  auto it = m_factories.find(name);
  // The factory builds a fresh item on each call; ownership passes to the caller.
  return it == m_factories.end() ? nullptr : it->second();
}

bool SpyItemClassRegistry::IsRegistered(const std::string& name) const {
  (void)KindsLinked();
  return m_factories.count(name) != 0;
}

bool IsSpyItemClassRegistered(const std::string& name) { return SpyItemClassRegistry::Get().IsRegistered(name); }

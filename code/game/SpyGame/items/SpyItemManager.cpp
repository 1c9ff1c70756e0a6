/*
 * Owns and runs every item of one room. CreateItems builds the scene objects, merges the
 * definitions, creates one item per definition through the class registry, then binds objects and
 * fills the group tables. m_items (creation order) and m_names (lookup) always hold the same owned
 * pointers; m_drawOrder and the group tables hold only borrowed pointers into them, which Clear
 * empties before deleting. CloneItem and CreateEmptyItem add items after creation. Serialize
 * writes each item's state, the draw order as names and the object manager.
 */
#include "game/SpyGame/items/SpyItemManager.h"

#include <algorithm>

#include "game/SpyGame/items/SpyItem.h"
#include "game/SpyGame/items/SpyItemClassRegistry.h"
#include "ox2k/core/a_file.h"
#include "ox2k/core/a_log.h"
#include "ox2k/util/a_string.h"

CSpyItemManager::CSpyItemManager() = default;

CSpyItemManager::~CSpyItemManager() { Clear(); }

void CSpyItemManager::CreateItems(CRoomsManager* roomsManager, const std::string& roomName,
                                  const std::string& itemFolder, const std::string& extFolder,
                                  const std::string& objectsFile, const std::string& layoutsList) {
  // This entity name is the unit name a save stores the manager under.
  setEntityName("<SpyItemManager: " + roomName + ">");
  setEntityFlag(0);
  m_roomsManager = roomsManager;
  // The objects must exist before BuildItemDefinitions, which gives unclaimed objects plain items
  // and follows the objects' order.
  m_objects.CreateObjects(objectsFile, layoutsList, roomName, itemFolder);

  aOptionsFile items;
  aOptionsFile ext;
  // A missing file leaves its options empty; every object still gets a plain definition.
  if (file_exists(itemFolder + "items.ini")) items.Load(itemFolder + "items.ini");
  if (file_exists(extFolder + "items_ext.ini")) ext.Load(extFolder + "items_ext.ini");
  aOptionsFile definitions = BuildItemDefinitions(std::move(items), ext, m_objects);

  for (definitions.First(); !definitions.IsEnd(); definitions.Next()) {
    const std::string name = definitions.GetSectionName();
    // Without a Class key the item is of the plain "Item" class.
    const std::string className = definitions.GetString("Class", CSpyItem::GetClassStaticName());
    CSpyItem* item = CreateItemOfClass(className);
    if (!item) {
      a_log("CSpyObjManager::CreateItems(). Not find class '%s' for item '%s'", className.c_str(),
            (roomName + ":" + name).c_str());
      continue;
    }
    item->Init(ItemIdent::ItemIdentFromNames(roomName, name), roomsManager, this, &m_objects);
    // OneTimeInit reads the section the loop is positioned on, so it must run before Next.
    item->OneTimeInit(definitions);
    if (item->GetClassName() != className)
      a_log("Warning, class '%s' return difference names in methods GetClassStaticName() and GetClassName().",
            className.c_str());
    // A refused duplicate stays owned by this loop, so it is deleted here.
    if (!AddItem(item)) delete item;
  }

  // Binding waits until every item exists, so items of any section can be found by name.
  for (CSpyItem* item : m_items) item->BindObjects();
  BuildGroupLists();
  auto background = m_names.find("BACKGROUND");
  m_background = background == m_names.end() ? nullptr : background->second;
}

CSpyItem* CSpyItemManager::CreateItemOfClass(const std::string& className) {
  // release hands ownership to the caller; an unknown class yields null.
  return SpyItemClassRegistry::Get().Create(className).release();
}

bool CSpyItemManager::AddItem(CSpyItem* item) {
  if (!item) return false;
  const std::string& name = item->getEntityName();
  if (m_names.count(name)) {
    a_log("CSpyItemManager::AddItem(). Error, item '%s' already exist!", name.c_str());
    return false;
  }
  m_items.push_back(item);
  m_names.emplace(name, item);
  return true;
}

CSpyItem* CSpyItemManager::CreateEmptyItem(const ItemIdent& ident, const plat::Vec2& pos, uint32_t width,
                                           uint32_t height, bool visible) {
  if (m_names.count(ident.item)) {
    a_log("CSpyItemManager::CreateEmptyItem(). Error, item '%s' already exist!", ident.item.c_str());
    return nullptr;
  }
  // The object is named with the lower-cased item name, e.g. item "KEY" gets object "key".
  std::shared_ptr<CSpyObject> object =
      m_objects.CreateEmptyObject(string_toLower(ident.item), ident.room, pos, width, height);
  // A plain item made directly: puzzle rooms need it whatever the registry holds.
  auto* item = new CSpyItem;
  item->Init(ident, m_roomsManager, this, &m_objects);
  item->SetMainObject(object.get());
  item->SetVisible(visible);
  if (!AddItem(item)) {
    delete item;
    return nullptr;
  }
  return item;
}

CSpyItem* CSpyItemManager::CloneItem(const std::string& sourceName, const std::string& newName,
                                     const std::optional<plat::Vec2>& startPos,
                                     const std::optional<plat::Vec2>& startZoom,
                                     const std::optional<uint32_t>& startColor) {
  if (m_names.count(newName)) {
    a_log("CSpyItemManager::CloneItem(). Error, item '%s' already exist!", newName.c_str());
    return nullptr;
  }
  CSpyItem* source = GetItem(sourceName);
  if (!source) return nullptr;
  // A script adapter marks a source already reset; the clone still goes ahead after the log line.
  if (source->GetScriptAdapter()) a_log("CSpyItemManager::CloneItem(). Error, clone item after Reset().");
  // The clone is built through the registry with the source's class, so kind-specific data can be
  // copied.
  CSpyItem* clone = CreateItemOfClass(source->GetClassName());
  if (!clone) return nullptr;
  clone->Clone(*source, newName, startPos, startZoom, startColor);
  if (!AddItem(clone)) {
    delete clone;
    return nullptr;
  }
  // BuildGroupLists is not rerun, so the clone is added to its groups here.
  AddToGroup(m_groups, clone->GetGroup(), clone);
  AddToGroup(m_iSpyGroups, clone->GetISpyGroup(), clone);
  return clone;
}

bool CSpyItemManager::HasItem(const std::string& name) const { return m_names.count(name) != 0; }

CSpyItem* CSpyItemManager::FindItem(const std::string& name) const {
  auto it = m_names.find(name);
  return it == m_names.end() ? nullptr : it->second;
}

CSpyItem* CSpyItemManager::GetItem(const std::string& name) const {
  auto it = m_names.find(name);
  if (it == m_names.end()) {
    a_log("CSpyItemManager::GetItem(). Cannot find item: %s", name.c_str());
    return nullptr;
  }
  return it->second;
}

const CSpyItem* CSpyItemManager::GetItemConst(const std::string& name) const {
  auto it = m_names.find(name);
  if (it == m_names.end()) {
    a_log("CSpyItemManager::GetItemConst(). Cannot find item: %s", name.c_str());
    return nullptr;
  }
  return it->second;
}

const CSpyItemManager::ItemList* CSpyItemManager::GetGroupItems(const std::string& group) const {
  auto it = m_groups.find(group);
  return it == m_groups.end() ? nullptr : &it->second;
}

const CSpyItemManager::ItemList* CSpyItemManager::GetISpyGroupItems(const std::string& group) const {
  auto it = m_iSpyGroups.find(group);
  return it == m_iSpyGroups.end() ? nullptr : &it->second;
}

void CSpyItemManager::AddToGroup(std::map<std::string, ItemList>& groups, const std::string& name,
                                 CSpyItem* item) {
  // An empty group name puts the item in no group.
  if (!name.empty()) groups[name].push_back(item);
}

void CSpyItemManager::BuildGroupLists() {
  // Clearing first keeps a rebuild from listing items twice.
  m_groups.clear();
  m_iSpyGroups.clear();
  for (CSpyItem* item : m_items) {
    AddToGroup(m_groups, item->GetGroup(), item);
    AddToGroup(m_iSpyGroups, item->GetISpyGroup(), item);
  }
}

void CSpyItemManager::RemoveFromDrawOrder(CSpyItem* item) {
  // The item must be in the draw order; both callers check with find before calling.
  m_drawOrder.erase(std::find(m_drawOrder.begin(), m_drawOrder.end(), item));
}

bool CSpyItemManager::BringToFront(CSpyItem* item, bool withFirstChild) {
  if (!item) return false;
  // The child goes to the back first, so the item pushed after it is drawn above it.
  if (withFirstChild && !item->GetChildren().empty()) BringToFront(item->GetChildren().front(), false);
  if (std::find(m_drawOrder.begin(), m_drawOrder.end(), item) == m_drawOrder.end()) return false;
  RemoveFromDrawOrder(item);
  m_drawOrder.push_back(item);
  return true;
}

bool CSpyItemManager::BringToFrontByName(const std::string& name, bool withFirstChild) {
  CSpyItem* item = GetItem(name);
  return item && BringToFront(item, withFirstChild);
}

bool CSpyItemManager::MoveItemAfter(CSpyItem* item, CSpyItem* other, bool withFirstChild) {
  if (!item || !other) return false;
  if (withFirstChild && !item->GetChildren().empty()) MoveItemAfter(item->GetChildren().front(), other, false);
  const auto end = m_drawOrder.end();
  if (std::find(m_drawOrder.begin(), end, item) == end || std::find(m_drawOrder.begin(), end, other) == end)
    return false;
  // Moving an item after itself would search for a position it no longer holds, so this returns
  // true with no change.
  if (item == other) return true;  // already right after itself, as far as it can be
  RemoveFromDrawOrder(item);
  // other is searched again because the erase invalidated earlier iterators; inserting at its
  // position plus one puts the item directly after it.
  m_drawOrder.insert(std::find(m_drawOrder.begin(), m_drawOrder.end(), other) + 1, item);
  return true;
}

void CSpyItemManager::FrameMoveAll(float dt) {
  for (CSpyItem* item : m_items) item->FrameMove(dt);
}

void CSpyItemManager::RenderItems(float alphaFactor) {
  // A factor of exactly one draws at stored alpha and skips the save and restore.
  if (alphaFactor == 1.0f) {
    for (CSpyItem* item : m_drawOrder) item->Render();
    return;
  }
  for (CSpyItem* item : m_drawOrder) {
    const float alpha = item->GetAlpha();
    // Alpha 0.8 with factor 0.5 draws at 0.4, then 0.8 is restored, so the scaling never persists.
    item->SetAlpha(alphaFactor * alpha, false);
    item->Render();
    item->SetAlpha(alpha, false);
  }
}

void CSpyItemManager::ResetAll() {
  for (CSpyItem* item : m_items) item->Reset();
  // Unlocking runs only after every item is reset, so each unlock check sees reset items.
  for (CSpyItem* item : m_items) item->TryUnlock();
  // Any BringToFront or MoveItemAfter changes are dropped at each reset.
  m_drawOrder = m_items;
}

void CSpyItemManager::Clear() {
  // Every borrowed table is emptied before the owned items are deleted.
  m_background = nullptr;
  m_drawOrder.clear();
  m_groups.clear();
  m_iSpyGroups.clear();
  m_names.clear();
  for (CSpyItem* item : m_items) delete item;
  m_items.clear();
}

void CSpyItemManager::Serialize(aSerialize::aSerializeUnit& unit, uint8_t /*version*/) {
  using aSerialize::aSerializeUnit;
  const bool loading = unit.getMode() == aSerializeUnit::Loading;
  for (CSpyItem* item : m_items) {
    // On load, items without a unit in the save keep their current state.
    if (loading && !unit.hasEntity(item->getEntityName())) continue;
    aSerialize::aSerializeUnitPtr child = item->beginEntityObject(unit);
    if (!child) continue;
    // The item's own version number is read or written before its data.
    const uint8_t itemVersion = aSerialize::serializeVersion(*child, 0);
    item->Serialize(*child, itemVersion);
    child->endOperation();
  }

  uint32_t length = static_cast<uint32_t>(m_drawOrder.size());
  unit.serializeCount(length, 2);  // every saved name takes at least its two-byte length
  // Placeholders that SerializeItemRef fills from the saved names.
  if (loading) m_drawOrder.assign(length, nullptr);
  for (CSpyItem*& item : m_drawOrder) SerializeItemRef(unit, item, false);
  // Names that no longer match an item load as null and are removed; five saved names with one
  // vanished item leave four entries.
  if (loading) m_drawOrder.erase(std::remove(m_drawOrder.begin(), m_drawOrder.end(), nullptr), m_drawOrder.end());

  // The object manager's unit follows the items and draw order.
  aSerialize::aSerializeUnitPtr objects = m_objects.beginEntityObject(unit);
  if (!objects) return;
  aSerialize::serializeVersion(*objects, 0);
  m_objects.Serialize(*objects);
  objects->endOperation();
}

void CSpyItemManager::SerializeItemRef(aSerialize::aSerializeUnit& unit, CSpyItem*& item, bool required) const {
  // A null reference is saved as an empty name.
  std::string name = item ? item->GetName() : std::string();
  unit.serializeString(name);
  if (unit.getMode() != aSerialize::aSerializeUnit::Loading) return;
  // An empty name is never looked up and always loads as null.
  auto it = name.empty() ? m_names.end() : m_names.find(name);
  item = it == m_names.end() ? nullptr : it->second;
  // Only a required reference with a non-empty unknown name throws; every other miss leaves null.
  if (!item && required && !name.empty()) throw aSerialize::aSerializeException(aSerialize::ErrNoObject, name);
}

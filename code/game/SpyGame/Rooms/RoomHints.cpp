// The hint button's candidates, running hints with their stars, and Solve.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

#include "game/SpyGame/Personage.h"
#include "game/SpyGame/Rooms/HintStars.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/items/SpyItem.h"
#include "game/resources/ResManager.h"
#include "ox2k/core/a_log.h"
#include "ox2k/gfx/a_image.h"
#include "ox2k/gfx/a_imageManager.h"
#include "ox2k/sound/a_sound.h"
#include "ox2k/util/a_random.h"

namespace {

// An entry of OneClickItems or ExcludeItems ("[personage:]item") that applies to the personage: its
// item name, else empty.
std::string itemForPersonage(const std::string& entry, const CPersonage* personage) {
  const ItemIdent ident = ItemIdent::ItemIdentFromText(entry);
  // An unqualified entry applies to any personage. A qualified one applies only when a personage
  // exists and its name matches; for example, "P:key" checked against personage Q gives "".
  if (!ident.room.empty() && (!personage || ident.room != personage->GetName())) return std::string();
  return ident.item;
}

}  // namespace

float HintStarRing::Opacity(float t) {
  // Opacity ramps linearly up over Ramp, holds at 1, then ramps down to 0 at Duration. Past
  // Duration the value goes negative, which For clamps to 0.
  if (t < Ramp) return t / Ramp;
  if (t < Duration - Ramp) return 1.0f;
  return (Duration - t) / Ramp;
}

HintStarRing HintStarRing::For(const plat::Vec2& halfSize, float width, float height, float t) {
  HintStarRing ring;
  // Each distance is the smaller of the centre's gap to the near edge and to the far edge. The
  // radius is their diagonal, but never less than MinRadius.
  const float dx = std::min(halfSize.x, width - halfSize.x);
  const float dy = std::min(halfSize.y, height - halfSize.y);
  ring.radius = std::max(std::sqrt(dx * dx + dy * dy), MinRadius);
  // The ring has 9 stars at MinRadius, plus one for every 10 units beyond it. For example, a
  // radius of MinRadius + 25 gives int(2.5 + 9) = 11 stars.
  ring.count = int((ring.radius - MinRadius) * 0.1f + 9.0f);
  const float a = Opacity(t);
  // Alpha is rounded and clamped to 0..255, then put in the top byte of a white colour. For
  // example, a = 0.5 gives 128, which is 0x80FFFFFF.
  const uint32_t alpha = a >= 1.0f ? 255u : a <= 0.0f ? 0u : uint32_t(255.0f * a + 0.5f);
  ring.color = (alpha << 24) | 0x00FFFFFFu;
  return ring;
}

// The lists are rebuilt from scratch. Without a personage all lists stay empty.
void CRoomBase::RebuildHintList() {
  m_hintLists.Clear();
  auto& quest = m_hintLists.lists[HintCandidateLists::Quest];
  auto& use = m_hintLists.lists[HintCandidateLists::Use];
  auto& exits = m_hintLists.lists[HintCandidateLists::Exits];
  const RoomHintSwitches& on = m_hintSwitches;

  if (m_personage) {
    const auto& rooms = m_personage->GetRoomInfos();
    const auto room = rooms.find(m_personage->GetCurrentRoomName());
    if (room != rooms.end())
      CollectHintItems(room->second.taskList, on.roomTaskQuestItems, on.roomTaskUseItems, on.roomTaskClickItems);
    CollectHintItems(m_personage->GetInvTasks(), on.invTaskQuestItems, on.invTaskUseItems, on.invTaskClickItems);

    for (CSpyItem* item : m_itemManager.GetItems()) {
      // An item is skipped when it is hidden or its width at the current zoom rounds to zero. For
      // example, width 1 at zoom 3 gives int(0.33 + 0.5) = 0.
      if (!item->IsVisible() || int(item->GetWidth() / m_zoom.x + 0.5f) == 0) continue;
      const ItemIdent ident = ItemIdent::ItemIdentFromNames(m_roomName, item->GetName());
      if (!item->IsLocked()) {
        // When questItems is off, a takable item falls through to the use and exit checks.
        if (on.questItems && m_personage->CanTakeItem(ident)) {
          quest.push_back(item->GetName());
        } else if (!IsExitItem(*item)) {
          if (on.clickUseItems && m_personage->GetUseCount(ident) == 0 && m_personage->IsUseToOneself(ident))
            use.push_back(item->GetName());
        } else if (on.magicStarsDoors && item->HasMagicStars() && m_personage->IsUseToOneself(ident)) {
          exits.push_back(item->GetName());
        }
      } else {
        // A locked item is a candidate when its needed item is in the inventory and the personage
        // may apply it here.
        const std::string used = item->GetUsedItem();
        if (!used.empty() && m_personage->GetInventory().HasItem(used) && m_personage->CanApplyItemTo(used, ident))
          use.push_back(item->GetName());
      }
    }

    for (const std::string& entry : m_oneClickItems) {
      const std::string name = itemForPersonage(entry, m_personage);
      if (name.empty() || !m_itemManager.HasItem(name)) continue;
      const ItemIdent ident = ItemIdent::ItemIdentFromNames(m_roomName, name);
      // A one-click item stays a candidate while the personage has a record of it and no reaction
      // to it yet.
      if (m_personage->GetItemInfos().count(ident) && m_personage->GetReactionCount(ident) == 0) use.push_back(name);
    }
  }

  // std::unique removes only adjacent repeats. A name pushed twice at different places stays
  // twice, which doubles its chance in UseHint's random pick.
  for (auto& list : m_hintLists.lists) list.erase(std::unique(list.begin(), list.end()), list.end());

  // Exclusions run last, so no earlier step can bring an excluded name back.
  for (const std::string& entry : m_excludeItems) {
    const std::string name = itemForPersonage(entry, m_personage);
    if (name.empty()) continue;
    for (auto& list : m_hintLists.lists) std::erase(list, name);
  }
}

void CRoomBase::CollectHintItems(const RoomTaskList& tasks, bool pick, bool use, bool click) {
  if (!pick && !use && !click) return;
  for (const RoomTask& task : tasks) {
    // Only tasks that are open, visible and not empty count. The first item's kind picks the list
    // for the whole task.
    if (task.GetOpenCount() == 0 || !task.IsVisible() || task.GetItems().empty()) continue;
    const int32_t kind = task.GetItems().front().kind;
    std::vector<std::string>* list = nullptr;
    if (kind == TaskPick && pick) list = &m_hintLists.lists[HintCandidateLists::Quest];
    else if ((kind == TaskClick && click) || (kind == TaskUse && use)) list = &m_hintLists.lists[HintCandidateLists::Use];
    if (!list) continue;
    for (const RoomTaskItem& entry : task.GetItems()) {
      if (!m_itemManager.HasItem(entry.name)) continue;
      const CSpyItem* item = m_itemManager.GetItem(entry.name);
      if (!entry.IsDone() && item->IsVisible() && !item->IsAnimLocked()) list->push_back(entry.name);
    }
  }
}

void CRoomBase::UseHint(const std::string& itemName) {
  if (!itemName.empty()) {
    ShowHintForItem(itemName);
    return;
  }
  // A given name skips both the candidate lists and m_hintedNames.
  if (m_hintLists.IsEmpty()) return;
  for (;;) {
    // The lists are tried in order, and the first list with a name not yet hinted wins. Once
    // m_hintedNames is cleared, any name left in a list is a candidate again, so the loop can end.
    for (const auto& list : m_hintLists.lists) {
      std::vector<std::string> candidates;
      for (const std::string& name : list)
        if (!m_hintedNames.count(name)) candidates.push_back(name);
      if (candidates.empty()) continue;
      ShowHintForItem(candidates[size_t(a_rand()) % candidates.size()]);
      return;
    }
    // Every candidate has had its hint: the hints go round again.
    m_hintedNames.clear();
  }
}

// Only one hint may run at a time.
bool CRoomBase::CanShowHint() { return m_runningHints.empty() && !m_hintLists.IsEmpty(); }

void CRoomBase::ShowHintForItem(const std::string& itemName) {
  if (m_state != RoomPlaying) return;
  CSpyItem* item = m_itemManager.GetItem(itemName);
  if (!item) return;
  m_hintedNames.insert(itemName);
  // Showing a hint that is already running restarts its time at 0.
  m_runningHints[item] = 0.0f;
  item->SetFlashType(1);
  if (aSound* sound = GetSound("show_hint")) sound->Play(false, false);
}

void CRoomBase::StopHintForItem(CSpyItem* item) {
  if (!item) {
    a_log("%s: %s %s", "CRoomBase::StopHintForItem", "item", a_sourcePos(__FILE__, __LINE__));
    return;
  }
  const auto hint = m_runningHints.find(item);
  if (hint == m_runningHints.end()) return;
  item->SetFlashType(0);
  m_runningHints.erase(hint);
}

void CRoomBase::RenderHintStars() {
  if (m_runningHints.empty() || !m_resManager) return;
  const aImage* star = m_resManager->GetImageManager()->GetImage("star");
  if (!star) return;
  // The width is halved in integers before conversion to float. For example, a star 33 wide gives
  // 16.
  const float halfStarW = float(star->getWidth() / 2);
  const float halfStarH = float(star->getHeight() / 2);
  constexpr float fullTurn = 2.0f * std::numbers::pi_v<float>;
  // t serves both as the fade time and as the ring's rotation in radians.
  for (const auto& [item, t] : m_runningHints) {
    const plat::Vec2 pos = item->GetPos();
    const plat::Vec2 half = item->GetHalfSize();
    const HintStarRing ring =
        HintStarRing::For(half, float(item->GetWidthRounded()), float(item->GetHeightRounded()), t);
    // The star's top-left corner is offset by half its size, so each star's centre sits on the
    // ring around the item's centre.
    const float cx = pos.x + half.x - halfStarW;
    const float cy = pos.y + half.y - halfStarH;
    for (int i = 0; i < ring.count; ++i) {
      const float angle = t + fullTurn * float(i) / float(ring.count);
      star->drawWhole(cx + std::cos(angle) * ring.radius, cy + std::sin(angle) * ring.radius, ring.color, nullptr,
                      std::numbers::pi_v<float> - angle);
    }
  }
}

void CRoomBase::Solve() {
  if (m_state != RoomPlaying) return;
  // Items still flying are landed first, so their inventory step is finished before solving.
  FlushCollectedItems();
  std::set<CSpyItem*> clicked;
  constexpr int maxPasses = 16;
  // A pick does not end a pass, but a click or an apply does. The next pass then starts again from
  // the first item, because each action can change what is allowed. Sixteen passes cap it at
  // sixteen clicks or applies per call.
  for (int pass = 0; pass < maxPasses; ++pass) {
    bool acted = false;
    for (CSpyItem* item : m_itemManager.GetItems()) {
      if (item->IsDisableCheat()) continue;
      item->FrameMove(0.0f);
      if (!m_personage) continue;
      m_personage->SetFocusedItem(item->GetName());
      if (!item->IsVisible()) continue;
      const ItemIdent ident = item->GetIdent();

      if (!item->IsLocked() && m_personage->CanTakeItem(ident)) {
        CollectItem(item, false);
        m_personage->OnPickItem();
        PutPickedItemToInventory();
      }
      // The clicked set keeps an item from being clicked again in a later pass.
      if (!clicked.count(item) && !IsExitItem(*item) && m_personage->IsUseToOneself(ident) && item->OnClickUse()) {
        clicked.insert(item);
        m_personage->OnClickAtFocusedItem(ident);
        acted = true;
        break;
      }
      const std::string used = item->GetUsedItem();
      CInventory& inventory = m_personage->GetInventory();
      if (item->IsLocked() && !used.empty() && inventory.HasItem(used) && m_personage->CanApplyItemTo(used, ident)) {
        // The removed item returns to the inventory only when it does not vanish on apply.
        CSpyItem* usedItem = inventory.RemoveItem(used);
        item->ApplyItem(used);
        m_personage->OnApplyItemToFocusedItem(used);
        if (usedItem && usedItem->IsNotVanishOnApply()) inventory.AddItem(usedItem);
        acted = true;
        break;
      }
    }
    if (!acted) break;
  }
  UpdateForPersonage();
  // A solved puzzle earns no score from here on.
  if (m_flags.isPuzzle) ++m_skipCounter;
}

// Helpers for playing the demo data as a player does: what a player sees of a room, where a click hits an
// item, which items a player has to click, and reading a comic to its end.
#pragma once
#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/SpyGame/Dialogs/ScenePlayer.h"
#include "game/SpyGame/Personage.h"
#include "game/SpyGame/PersonagesManager.h"
#include "game/SpyGame/Rooms/Puzzles/CakeDecorating.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/items/SpyItem.h"
#include "ox2k/util/a_rect.h"

namespace demo_play {

// What a player sees of a room: its viewport inside the play area right of the game panel.
inline aRect VisibleArea(const CRoomBase& room, const aRect& playArea) { return room.GetViewport().Intersect(playArea); }

// The topmost visible item that takes a click at the screen point, as the room searches its items (the
// item on the cursor is skipped); none when no item takes it.
inline CSpyItem* TopItemAt(CRoomBase& room, int x, int y) {
  const CSpyItemManager::ItemList& order = room.GetItemManager().GetDrawOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it)
    if (*it != room.GetPickedItem() && (*it)->IsVisible() && (*it)->HitTest(x, y)) return *it;
  return nullptr;
}

// The screen point nearest the item's centre, inside the area, where the item is the topmost visible item
// that takes the click (the room's own search); none when there is no such point.
inline std::optional<std::pair<int, int>> HitPoint(CRoomBase& room, CSpyItem& item, const aRect& area) {
  const aRect rect = item.GetRect().Intersect(area);
  std::vector<std::pair<int, int>> points;
  for (int y = rect.top(); y < rect.bottom(); ++y)
    for (int x = rect.left(); x < rect.right(); ++x) points.emplace_back(x, y);
  const int cx = rect.left() + rect.width / 2, cy = rect.top() + rect.height / 2;
  std::stable_sort(points.begin(), points.end(), [cx, cy](const auto& a, const auto& b) {
    const int da = (a.first - cx) * (a.first - cx) + (a.second - cy) * (a.second - cy);
    const int db = (b.first - cx) * (b.first - cx) + (b.second - cy) * (b.second - cy);
    return da < db;
  });
  for (const auto& [x, y] : points)
    if (TopItemAt(room, x, y) == &item) return std::make_pair(x, y);
  return std::nullopt;
}

// The items of a room a player has to click: the hidden objects, the quest items, the exits and every
// item some personage's script speaks of.
inline std::vector<CSpyItem*> ClickableItems(CRoomBase& room, const CPersonagesManager& personages) {
  std::set<std::string> scripted;
  for (const std::string& name : personages.GetPersonageNames()) {
    const CPersonage* personage = personages.GetPersonage(name);
    if (!personage) continue;
    for (const auto& [ident, info] : personage->GetItemInfos())
      if (ident.room == room.GetName()) scripted.insert(ident.item);
  }
  std::vector<CSpyItem*> items;
  for (CSpyItem* item : room.GetItemManager().GetItems()) {
    if (item->IsISpyItem() || item->IsInventoryItem() || CRoomBase::IsExitItem(*item) ||
        scripted.count(item->GetName()))
      items.push_back(item);
  }
  return items;
}

// The items of the open entries of a personage's tasks in a room.
inline std::vector<std::string> OpenTaskItems(const CPersonage& personage, const std::string& room) {
  std::vector<std::string> names;
  const PersonageRoomInfo* info = personage.GetRoomInfoConst(room);
  if (!info) return names;
  for (const RoomTask& task : info->taskList)
    for (const RoomTaskItem& entry : task.GetItems())
      if (!entry.IsDone()) names.push_back(entry.name);
  return names;
}

// The hidden objects among the open entries of a personage's tasks in the room.
inline std::vector<std::string> OpenHiddenObjects(const CPersonage& personage, const CRoomBase& room) {
  std::vector<std::string> names;
  for (const std::string& name : OpenTaskItems(personage, room.GetName()))
    if (const CSpyItem* item = room.GetItemConst(name); item && item->IsISpyItem()) names.push_back(name);
  return names;
}

// The items a player clicks to decorate the cake as its sample shows it, tool by tool in the order of
// play: for each true decoration of the tool, the swatch first where it names one, then the decoration on
// the tool's tray, then the tier.
inline std::vector<std::vector<std::string>> CakeClicks(CakeDecorating::CCakeDecorating& cake) {
  std::vector<std::vector<std::string>> clicks;
  for (CakeDecorating::CTool& tool : cake.GetTools().GetTools()) {
    std::vector<std::string>& names = clicks.emplace_back();
    for (CakeDecorating::CCakeTier& tier : cake.GetCake().GetTiers()) {
      const CakeDecorating::CTrueDecoration* truth = tier.FindTrueDecoration(tool.GetName());
      if (!truth) continue;
      if (!truth->colorName.empty()) names.push_back(truth->colorName);
      names.push_back(truth->variantName.substr(tier.GetItem()->GetName().size() + 1));
      names.push_back(tier.GetItem()->GetName());
    }
  }
  return clicks;
}

// Reads the comic that is playing to its end as a player does: "next" on each page once it is fully
// shown, then "finish" on the last page (the clicks go to the player's handlers, as its window's buttons
// send them). run(seconds) plays frames. The number of pages read when finish ended the comic; -1 when
// the comic did not end so within 100 steps.
template <class Run>
int FinishComic(ScenePlayer& comic, Run run) {
  for (int i = 0; i < 100 && comic.IsPlaying(); ++i) {
    run(0.5f);
    if (comic.GetPictureAlpha() < 1.0f) continue;
    if (comic.IsButtonVisible(ScenePlayer::Finish)) {
      const int read = comic.GetShownPage() + 1;
      comic.OnSkip();
      return comic.IsPlaying() ? -1 : read;
    }
    if (comic.IsButtonVisible(ScenePlayer::Next)) comic.OnPageButton(1);
  }
  return -1;
}

}  // namespace demo_play

// The room's life cycle: Init, AfterLoadInit, Reset, Enter, Leave, FrameMove, Render and Unload.
#include "game/SpyGame/Rooms/RoomBase.h"

#include <cmath>

#include "game/SpyGame/Personage.h"
#include "game/SpyGame/PersonagesManager.h"
#include "game/SpyGame/Rooms/ScrAdapter.h"
#include "game/SpyGame/items/SpyItem.h"
#include "game/SpyGame/items/SpyItemDoor.h"
#include "game/SpyGame/items/SpyItemZoomRoom.h"
#include "game/resources/ResManager.h"
#include "game/player/Profile.h"
#include "ox2k/core/a_application.h"
#include "ox2k/core/a_file.h"
#include "ox2k/core/a_inputServer.h"
#include "ox2k/core/a_log.h"
#include "ox2k/gfx/a_graphServer.h"
#include "ox2k/gfx/a_image.h"
#include "ox2k/gfx/a_imageManager.h"
#include "ox2k/sound/a_musicManager.h"
#include "ox2k/sound/a_sound.h"
#include "ox2k/sound/a_soundManager.h"
#include "ox2k/util/a_random.h"

namespace {

aInputServer* inputServer() {
  aApplication* app = aApplication::get();
  return app ? app->inputServer() : nullptr;
}

aGraphServer* graphServer() {
  aApplication* app = aApplication::get();
  return app ? app->graphServer() : nullptr;
}

// The zoom factor of a flying item by its time: up to 1.25, back to 0.75, then up to 2.0.
float flyingZoomFactor(float t) {
  // The three pieces meet where they change: at t = 1.25 both give 1.25, and at t = 1.75 2.5 -
  // 1.75 = 0.75 = 1.75 - 1.0, so the zoom never jumps. Flying time starts at 1.0, so the first
  // frame draws at the item's own size, and landing at 3.0 ends at 2.0.
  if (t <= 1.25f) return t;
  if (t <= 1.75f) return 2.5f - t;
  return t - 1.0f;
}

}  // namespace

// The events manager exists from construction on, so Unload, Reset and GetEventsManager can
// dereference it without a check.
CRoomBase::CRoomBase() : m_eventsManager(std::make_unique<CSpyEventsManager>()) {}

// Unload does nothing in states 0 and 1, so a room that was never loaded releases nothing here.
CRoomBase::~CRoomBase() { CRoomBase::Unload(); }

void CRoomBase::Init(CRoomsManager* roomsManager, CPersonagesManager* personagesManager, CInGameDialogs* dialogs) {
  // A repeated call keeps the first managers. The resource manager taken here is what
  // AfterLoadInit, Enter and GetSound test before use.
  if (m_state != RoomConstructed) return;
  m_roomsManager = roomsManager;
  m_personagesManager = personagesManager;
  m_dialogs = dialogs;
  m_resManager = CResManager::getSingleton();
  m_state = RoomInitialised;
}

void CRoomBase::AfterLoadInit(CInvDockets* evidenceBox, CInvCards* cardsRoom) {
  // Called too early, the room stays in state 2 and a later call can still build it.
  if (m_state != RoomQueued || !m_resManager || !m_resManager->IsLoadingFinished()) return;
  m_evidenceBox = evidenceBox;
  m_cardsRoom = cardsRoom;
  m_badUsePicture = m_resManager->GetImageManager()->GetImage("bad_use_item");
  // Needs the rooms manager from Init and the folders and file paths built by Load.
  m_itemManager.CreateItems(m_roomsManager, m_roomName, m_paths.roomFolder, m_paths.extFolder, m_paths.objectsFile,
                            m_paths.layoutsFile);
  // The exit list is cleared before the scan, so a second build does not list an exit twice.
  m_exits.clear();
  for (CSpyItem* item : m_itemManager.GetItems())
    if (IsExitItem(*item)) m_exits.push_back(item);

  // These fixed sounds come from the common group (empty group name), not from the room's own
  // group.
  aSoundManager* sounds = m_resManager->GetSoundManager();
  m_soundClickGood = sounds->GetSound("object_click_good", "");
  m_soundPickQuestItem = sounds->GetSound("pick_quest_item", "");
  m_soundPickItemOnCursor = sounds->GetSound("pick_item_on_cursor", "");
  m_soundFoundClue = sounds->GetSound("found_clue", "");
  m_soundFoundInvCard = sounds->GetSound("found_inv_card", "");
  m_soundBadClick = sounds->GetSound("object_click_bad", "");
  m_soundMessageAppear = sounds->GetSound("message_appear", "");
  m_ambient.CreateSounds();

  const std::string events = m_paths.extFolder + "_events.ini";
  if (file_exists(events)) m_eventsManager->AddEvents(events);

  // The size check below runs after the room settings are read, so a size they give is kept; the
  // ext settings are read last, once the size is settled.
  ReadRoomSettings();
  m_backgroundItem = m_itemManager.GetBackgroundItem();
  // The fallback runs only when both axes are zero. Example: a 1200x900 background gives a room of
  // 1200x900; a background with a zero axis, or none, gives 845x768.
  if (m_roomSize.x == 0.0f && m_roomSize.y == 0.0f) {
    if (m_backgroundItem)
      m_roomSize = {float(m_backgroundItem->GetWidthRounded()), float(m_backgroundItem->GetHeightRounded())};
    if (m_roomSize.x == 0.0f || m_roomSize.y == 0.0f) {
      // A room of no size draws nothing and takes no click: without its picture it fills the play area.
      m_roomSize = {float(PlayAreaWidth), float(PlayAreaHeight)};
      LogRoom("CRoomBase::AfterLoadInit", "no RoomSize and no background picture, the play area's size is used");
    }
  }
  ReadExtSettings();
  m_state = RoomBuilt;
}

void CRoomBase::Unload() {
  // The item manager is cleared first, then every pointer into its items is set to none, since
  // those items are gone.
  if (m_state == RoomConstructed || m_state == RoomInitialised) return;
  m_musicName.clear();
  m_itemManager.Clear();
  m_pickedItem = nullptr;
  m_cursorItem = nullptr;
  m_focusedItem = nullptr;
  m_entryItem = nullptr;
  m_collectedSpecialItem = nullptr;
  m_exits.clear();
  m_runningHints.clear();
  m_shuffleGroups.clear();
  m_autoPickItems.clear();
  m_hintedNames.clear();
  m_flyingItems.clear();
  m_hintLists.Clear();
  ReleaseResources();
  // The investigation is read before the old manager is destroyed by the assignment, then handed
  // to the new one.
  CInvestigation* owner = m_eventsManager->GetInvestigation();
  m_eventsManager = std::make_unique<CSpyEventsManager>();
  m_eventsManager->SetInvestigation(owner);
  m_backgroundItem = nullptr;
  // State 1, so Load can run again without a new Init.
  m_state = RoomInitialised;
}

void CRoomBase::Reset() {
  if (m_state < RoomBuilt) return;
  StopSounds();
  m_itemManager.ResetAll();

  m_pos = {0.0f, 0.0f};
  // The float size is truncated, e.g. 845.7 gives 845. The zoom is set back to 1,1 first, so
  // SetZoom applies the start zoom from scale 1 and not from a zoom left by earlier play.
  m_viewport.width = uint16_t(int32_t(m_roomSize.x));
  m_viewport.height = uint16_t(int32_t(m_roomSize.y));
  m_zoom = {1.0f, 1.0f};
  SetZoom(m_startZoom, false);
  SetItemsAlpha(1.0f);

  m_focusedItem = m_cursorItem = m_pickedItem = nullptr;
  m_personage = nullptr;
  m_collectedSpecialItem = m_entryItem = nullptr;
  m_cursorInside = m_cursorOutside = true;
  m_skipCounter = 0;

  // Items no personage may take must not be named as needed by any personage's script.
  if (m_personagesManager) {
    for (CSpyItem* item : m_itemManager.GetItems()) {
      if (item->IsInventoryItem() || item->IsCursorItem() || item->IsISpyItem()) continue;
      for (const std::string& name : m_personagesManager->GetPersonageNames()) {
        const CPersonage* personage = m_personagesManager->GetPersonage(name);
        if (personage && personage->CanTakeItem(item->GetIdent()))
          LogRoom("CRoomBase::Reset", "error in " + name + ".ai, item '" + item->GetName() + "' is not quest!");
      }
    }
  }

  // Each position i trades places with a random j in 0..n-1; when j equals i the swap changes
  // nothing. Only positions move, not the group's list order.
  for (const std::string& group : m_shuffleGroups) {
    const CSpyItemManager::ItemList* items = m_itemManager.GetGroupItems(group);
    if (!items || items->empty()) continue;
    const size_t n = items->size();
    for (size_t i = 0; i < n; ++i) {
      const size_t j = size_t(a_rand()) % n;
      CSpyItem* a = (*items)[i];
      CSpyItem* b = (*items)[j];
      const plat::Vec2 posA = a->GetPos();
      const plat::Vec2 posB = b->GetPos();
      a->SetPos(posB, true);
      b->SetPos(posA, true);
    }
  }

  // An unknown personage is logged and its list skipped; item names GetItem does not find are
  // skipped.
  for (const auto& [personageName, itemNames] : m_autoPickItems) {
    CPersonage* personage = m_personagesManager ? m_personagesManager->GetPersonage(personageName) : nullptr;
    if (!personage) {
      a_log("CRoomBase::Reset(). AutoPickItems - personage '%s' not exist!", personageName.c_str());
      continue;
    }
    for (const std::string& itemName : itemNames)
      if (CSpyItem* item = GetItem(itemName)) personage->GetInventory().AddItem(item);
  }

  m_hintedNames.clear();
  m_runningHints.clear();
  m_flyingItems.clear();
  m_eventsManager->Reset(m_roomName);
  m_state = RoomReady;
}

void CRoomBase::Enter(CSpyItem* entryItem) {
  // Entering again while entered restarts the music and ambience and sets state 9 from any entered
  // state.
  if (!IsEntered() && m_state != RoomReady) return;
  if (!m_musicName.empty() && m_resManager)
    m_resManager->GetMusicManager()->PlayMusic(m_musicName, Profile::Current().musicVolume, true, true, "");
  m_ambient.Start();
  m_entryItem = entryItem;
  m_badClicks.clear();
  // The personage is brought up to date first, so the entry text and the inventory switch go to
  // the current personage.
  UpdateForPersonage();
  if (m_personage) {
    ShowComment(m_personage->GetRoomEnterEvent());
    m_personage->GetInventory().SetActive(m_flags.hasInventory);
  }
  // A still-playing entry sound is not restarted.
  if (m_soundOnEntry && !m_soundOnEntry->IsPlaying()) m_soundOnEntry->Play(false, false);
  for (CSpyItem* item : m_itemManager.GetItems()) item->OnRoomEnter();
  m_state = RoomPlaying;
}

void CRoomBase::Leave() {
  if (!IsEntered()) return;
  StopSounds();
  // The hinted items are copied out first, so the loop does not walk the map while StopHintForItem
  // ends its entries.
  std::vector<CSpyItem*> hinted;
  for (const auto& hint : m_runningHints) hinted.push_back(hint.first);
  for (CSpyItem* item : hinted) StopHintForItem(item);
  // The system cursor is shown again if it was hidden.
  if (aInputServer* input = inputServer(); input && !input->isMouseShared()) input->createMouse(true, false);
  FlushCollectedItems();
  for (CSpyItem* item : m_itemManager.GetItems()) item->StopSounds();
  // A picked cursor item leaves inventory display and goes back to its start position through its
  // script adapter; another inventory item goes back to the personage's inventory. Any other
  // picked item is just dropped by the call below.
  if (m_pickedItem && m_pickedItem->IsInventoryItem()) {
    if (m_pickedItem->IsCursorItem()) {
      m_pickedItem->SetInInventory(false);
      if (CScrAdapter* adapter = m_pickedItem->GetScriptAdapter()) adapter->SetPos(m_pickedItem->GetStartPos());
    } else if (m_personage) {
      m_personage->GetInventory().AddItem(m_pickedItem);
    }
  }
  SetPickedItem(nullptr, nullptr, nullptr);
  if (m_personage) m_personage->ClearCurrentRoom();
  m_state = RoomReady;
}

RoomState CRoomBase::FrameMove(float dt, bool skipInput) {
  if (!IsEntered()) return m_state;
  int mouseX = 0, mouseY = 0;
  if (aInputServer* input = inputServer()) input->getMousePos(mouseX, mouseY);
  m_ambient.Update(dt);

  // Time drops by 2 per second, so a picture starting at 1.0 is gone after 0.5 s.
  for (BadClickPicture& picture : m_badClicks) picture.time -= 2.0f * dt;
  std::erase_if(m_badClicks, [](const BadClickPicture& picture) { return picture.time <= 0.0f; });

  if (m_personagesManager && m_personagesManager->GetCurrentPersonage() != m_personage) UpdateForPersonage();

  // The auto-activating exit is chosen before the items move this frame and clicked after.
  CSpyItem* autoExit = nullptr;
  for (CSpyItem* exit : m_exits) {
    if (exit->IsLocked() && exit->IsAutoActivateOnUnlock() && exit->CanUnlock()) {
      autoExit = exit;
      break;
    }
  }

  m_itemManager.FrameMoveAll(dt);
  if (m_pickedItem) MovePickedItem(dt);

  // The exit is clicked only when the personage would use it on itself; a successful click ends
  // the frame.
  if (autoExit && m_personage) {
    m_personage->SetFocusedItem(autoExit->GetName());
    if (m_personage->IsUseToOneself(autoExit->GetIdent())) {
      m_focusedItem = autoExit;
      if (ClickFocusedItem()) return m_state;
    }
  }
  // With skipInput, items still move, but flying items, hints and input wait.
  if (skipInput) return m_state;

  for (auto it = m_flyingItems.begin(); it != m_flyingItems.end();) {
    // Flying time grows 1.3 per second, so 1.0 to 3.0 takes about 1.54 s. Past 2.0 the alpha fades
    // linearly: a start alpha of 255 at t = 2.5 gives lround(127.5) = 128; only the top byte of
    // the colour changes.
    it->time += 1.3f * dt;
    CSpyItem* item = it->item;
    if (it->time > 3.0f) {
      LandFlyingItem(item);
      it = m_flyingItems.erase(it);
      continue;
    }
    if (it->time > 2.0f) {
      const float startAlpha = float(item->GetStartColor() >> 24);
      const uint32_t alpha = uint32_t(std::lround(startAlpha * (3.0f - it->time)));
      item->SetColor((item->GetColor() & 0x00FFFFFFu) | (alpha << 24), false);
    }
    ++it;
  }

  std::vector<CSpyItem*> ended;
  // Each hint runs 4 s; ended items are stopped after the loop.
  for (auto& [item, time] : m_runningHints) {
    time += dt;
    if (time >= 4.0f) ended.push_back(item);
  }
  for (CSpyItem* item : ended) StopHintForItem(item);

  // The state is read again because AutoCollectItems may leave state 9. Input is skipped over the
  // panel or a shown message.
  if (m_state == RoomPlaying) AutoCollectItems();
  if (m_state == RoomPlaying && !IsPointOverPanel(mouseX, mouseY) && !IsPointInShownMessage(mouseX, mouseY)) {
    m_focusedItem = GetItemUnderCursor();
    if (m_pickedItem)
      HandleInputWithPickedItem(dt);
    else
      HandleInput(dt);
  }
  return m_state;
}

bool CRoomBase::LandFlyingItem(CSpyItem* item) {
  // The item becomes the personage's focused item before OnPickItem is called. A non-inventory
  // item leaves the state as it is and returns false.
  if (m_personage) {
    m_personage->SetFocusedItem(item->GetName());
    m_personage->OnPickItem();
  }
  if (!item->IsInventoryItem()) {
    item->SetInInventory(true);
    return false;
  }
  m_state = RoomQuestCollected;
  m_collectedSpecialItem = item;
  item->SetColor(item->GetStartColor(), false);
  SetPanelBlocked(false);
  return true;
}

void CRoomBase::Render() {
  // Drawing also works in state 4, before the room is entered.
  if (!IsEntered() && m_state != RoomReady) return;
  aInputServer* input = inputServer();
  aGraphServer* graph = graphServer();

  if (input) {
    int x = 0, y = 0;
    input->getMousePos(x, y);
    const int screenW = graph ? graph->screenWidth() : 0;
    const int screenH = graph ? graph->screenHeight() : 0;
    bool visible = true;
    // Only an on-screen mouse chooses between the inside and outside setting; off screen the
    // cursor counts as visible. The cursor is re-created only when the wanted visibility differs
    // from isMouseShared, then put back at the same point.
    if (x >= 0 && y >= 0 && x < screenW && y < screenH) {
      const bool inRoom = m_viewport.Contains(int16_t(x), int16_t(y)) && !IsPointOverPanel(x, y);
      visible = inRoom ? m_cursorInside : m_cursorOutside;
    }
    if (IsPanelHintTargeting()) visible = false;
    if (visible != input->isMouseShared()) {
      input->createMouse(visible, false);
      input->setMousePos(x, y);
    }
  }

  // Drawing is clipped to the room's viewport within the current one; the saved viewport is
  // restored at the end.
  const aRect saved = graph ? graph->viewport() : aRect();
  if (graph) graph->setViewport(saved.Intersect(m_viewport));

  // Flying items are hidden during the normal pass, then drawn on top at the scaled zoom; zoom and
  // position are put back afterwards, since the zoomed draw may move the item.
  for (const CollectedFlyingItem& flying : m_flyingItems) flying.item->SetVisible(false);
  RenderItems();
  for (const CollectedFlyingItem& flying : m_flyingItems) {
    CSpyItem* item = flying.item;
    item->SetVisible(true);
    const plat::Vec2 zoom = item->GetZoom();
    const plat::Vec2 pos = item->GetPos();
    const float factor = flyingZoomFactor(flying.time);
    item->SetZoom({zoom.x * factor, zoom.y * factor}, true, false);
    item->Render();
    item->SetZoom(zoom, false, false);
    item->SetPos(pos, false);
  }

  RenderHintStars();

  if (m_badUsePicture) {
    for (const BadClickPicture& picture : m_badClicks) {
      // Alpha follows the remaining time: time 0.5 gives 128.
      const uint32_t alpha = uint32_t(std::lround(255.0f * picture.time));
      m_badUsePicture->drawWhole(picture.x, picture.y, (alpha << 24) | 0x00FFFFFFu);
    }
  }

  if (graph) graph->setViewport(saved);
}

CSpyItem* CRoomBase::GetItem(const std::string& name) { return m_itemManager.GetItem(name); }

const CSpyItem* CRoomBase::GetItemConst(const std::string& name) const { return m_itemManager.GetItemConst(name); }

CSpyItem* CRoomBase::GetCollectedSpecialItem() const {
  return m_state == RoomQuestCollected ? m_collectedSpecialItem : nullptr;
}

void CRoomBase::UpdateForPersonage() {
  // Without a personages manager or current personage, the panel tasks and exit locks are left as
  // they are, but the hint lists are still rebuilt.
  m_personage = m_personagesManager ? m_personagesManager->GetCurrentPersonage() : nullptr;
  if (m_personage) {
    // The personage enters only when its current room differs, so repeated calls do not enter
    // twice.
    if (m_personage->GetCurrentRoomName() != m_roomName) m_personage->EnterToRoom(m_roomName);
    const auto& rooms = m_personage->GetRoomInfos();
    const auto info = rooms.find(m_personage->GetCurrentRoomName());
    // The room has a search (its clock runs, its search caption shows) when it drew hidden objects to find;
    // a list of quest steps alone is no search.
    if (info != rooms.end())
      SetPanelRoomTasks(info->second.curRoomTaskEvent, info->second.taskList, !info->second.iSpyTasks.empty());
    else
      SetPanelRoomTasks(std::string(), RoomTaskList(), false);
    // Every item becomes the personage's focused item in turn; each exit is anim-locked unless the
    // personage would use it on itself.
    for (CSpyItem* item : m_itemManager.GetItems()) {
      m_personage->SetFocusedItem(item->GetName());
      if (IsExitItem(*item)) item->SetAnimLock(!m_personage->IsUseToOneself(item->GetIdent()));
    }
  }
  RebuildHintList();
}

void CRoomBase::RenderItems() { m_itemManager.RenderItems(m_itemsAlpha); }

void CRoomBase::StopSounds() {
  m_ambient.Stop();
  if (m_soundOnEntry && m_soundOnEntry->IsPlaying()) m_soundOnEntry->Stop();
}

aSound* CRoomBase::GetSound(const std::string& name) const {
  if (!m_resManager) return nullptr;
  aSoundManager* sounds = m_resManager->GetSoundManager();
  // Only sounds already loaded are returned; the room's group wins over the common one.
  if (sounds->IsSoundLoaded(name, m_roomName)) return sounds->GetSound(name, m_roomName);
  if (sounds->IsSoundLoaded(name, "")) return sounds->GetSound(name, "");
  return nullptr;
}

aSound* CRoomBase::GetSoundFromKey(const aOptionsFile& options, const std::string& key) const {
  if (!m_resManager || !options.HasKey(key)) return nullptr;
  const std::string name = options.GetValue(key);
  aSoundManager* sounds = m_resManager->GetSoundManager();
  if (sounds->IsSoundLoaded(name, m_roomName)) return sounds->GetSound(name, m_roomName);
  // Unlike GetSound, the common group is asked without a loaded check.
  return sounds->GetSound(name, "");
}

void CRoomBase::LogRoom(const char* function, const std::string& message) const {
  a_log("%s(). Room '%s', %s", function, m_roomName.c_str(), message.c_str());
}

bool CRoomBase::IsExitItem(const CSpyItem& item) {
  // An item is an exit when its class name is one of the two door-like classes; any other class is
  // not.
  const std::string cls = item.GetClassName();
  return cls == CSpyItemDoor::GetClassStaticName() || cls == CSpyItemZoomRoom::GetClassStaticName();
}

// The base of every playable screen of an investigation: rooms, close-ups, puzzles, the evidence box,
// the map and cards screens and the mini-games.
//
// Model
// - A room is a folder of data named after the room (see RoomPathSet). It owns its items (through its
//   item manager, which owns their scene objects), its ambient sounds and the short-lived effects of
//   play: items flying away after collection, hint stars, bad-click pictures. Everything it loads is
//   filed under the room's name as resource group.
// - Rooms are made by class name through the room class registry and owned by the rooms manager
//   through a shared pointer. Managers, dialogs and sounds are not owned.
// - Life cycle (RoomState): constructed 0 → Init 1 → Load 2 (lists queued) → AfterLoadInit 3 (once
//   the resource manager has finished loading) → Reset 4 → Enter 9, then play: a door click 5, a
//   close-up click 6, a quest item collected 7 or 8 → back to 9 once it is put away; Leave → 4;
//   Unload → 1. States 5 to 9 count as entered. Load from any state but 0 unloads first.
// - The investigation drives a visit: Enter, every frame FrameMove (which returns the state it reads)
//   and Render, RenderPickedItem after the in-game dialogs, then Leave.
// Failure: an operation called in the wrong state does nothing. Missing sounds and pictures leave
// their pointer empty and their effect is skipped. Bad settings are logged as
// "%s(). Room '%s', %s" (function, room name, message) and skipped. Main thread only.
#pragma once
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/SpyGame/RoomTask.h"
#include "game/SpyGame/SpyEvents/SpyEventsManager.h"
#include "game/SpyGame/items/SpyItemManager.h"
#include "ox2k/core/a_optionsFile.h"
#include "ox2k/core/a_serialize.h"
#include "ox2k/sound/a_ambientSoundSystem.h"
#include "ox2k/util/a_rect.h"
#include "platform/render_types.h"

class aImage;
class aSound;
class CDialogSpyGamePanel;
class CInGameDialogs;
class CInvCards;
class CInvDockets;
class CPersonage;
class CPersonagesManager;
class CResManager;
class CRoomsManager;
class CSpyItem;

enum RoomState : int32_t {
  RoomConstructed = 0,     // constructor
  RoomInitialised = 1,     // Init, Unload
  RoomQueued = 2,          // Load: resource lists queued
  RoomBuilt = 3,           // AfterLoadInit: items, objects, sounds and settings built
  RoomReady = 4,           // Reset, Leave: ready, not entered
  RoomDoorClicked = 5,     // a Door was clicked; the target room name is set
  RoomCloseUpClicked = 6,  // a ZoomRoom item was clicked; the target room name is set
  RoomQuestFlying = 7,     // a quest item flies away and the panel is blocked
  RoomQuestCollected = 8,  // a collected quest item waits to be put away
  RoomPlaying = 9,         // entered and playing
};

// A bad-click picture: top-left corner and its remaining time (1.0 at the start, 0.5 s to fade).
struct BadClickPicture {
  float x = 0.0f;
  float y = 0.0f;
  float time = 1.0f;
};

// An item flying away after its collection; time starts at 1.0 and the item lands after 3.0.
struct CollectedFlyingItem {
  CSpyItem* item = nullptr;
  float time = 1.0f;
};

// The room's 18 paths, built by Load in this order (F room folder, X extension folder, L language
// folder, T text folder: F + "Locale/" when the room speaks the game's language itself, else L).
struct RoomPathSet {
  std::string extFolder;          // 0: X, the investigation's files of the room
  std::string roomFolder;         // 1: F
  std::string textFolder;         // 2: T
  std::string objectsFile;        // 3: T-side "objects.ini"
  std::string layoutsFile;        // 4: T-side "layouts.list"
  std::string roomTexts;          // 5: T + "room.txt"
  std::string itemTexts;          // 6: T + "items.txt"
  std::string images;             // 7: F + "Images/_images.list"
  std::string textImages;         // 8: T + "Images/_images.list"
  std::string imagesExt;          // 9: F + "ImagesExt/_images.list"
  std::string textImagesExt;      // 10: T + "ImagesExt/_images.list"
  std::string particles;          // 11: F + "Particles/_particles.list"
  std::string autoParticles;      // 12: F + "Particles/AutoObjects/_auto_particles.list"
  std::string animations;         // 13: F + "animations.ini"
  std::string advAnims;           // 14: F + "AdvAnims/_animations.list"
  std::string sounds;             // 15: F + "Sounds/_sounds.list"
  std::string voices;             // 16: T + "Voices/_sounds.list"
  std::string ambient;            // 17: F + "Sounds/ambient.ini"
};

// The [Hints] switches of room_ext.ini, in their order there; all on by default.
struct RoomHintSwitches {
  bool roomTaskQuestItems = true;  // HintsForRoomTaskQuestItems
  bool roomTaskClickItems = true;  // HintsForRoomTaskClickItems
  bool roomTaskUseItems = true;    // HintsForRoomTaskUseItems
  bool invTaskQuestItems = true;   // HintsForInvTaskQuestItems
  bool invTaskClickItems = true;   // HintsForInvTaskClickItems
  bool invTaskUseItems = true;     // HintsForInvTaskUseItems
  bool questItems = true;          // HintsForQuestItems
  bool clickUseItems = true;       // HintsForClickUseItems
  bool lockedItems = true;         // HintsForLockedItems (stored; no hint rule reads it)
  bool magicStarsDoors = true;     // HintsForMagicStarsDoors
};

// Hint candidates by item name, searched list by list: 0 quest items, 1 use items, 2 exits.
struct HintCandidateLists {
  enum Index : size_t { Quest = 0, Use = 1, Exits = 2, Count = 3 };
  std::vector<std::string> lists[Count];

  void Clear() {
    for (auto& list : lists) list.clear();
  }
  bool IsEmpty() const { return lists[Quest].empty() && lists[Use].empty() && lists[Exits].empty(); }
};

// The four flag bytes, saved together and handed out through IsEnabled.
struct RoomFlags {
  bool enabled = true;           // only the constructor writes it
  bool hasInventory = true;      // the evidence box clears it
  bool isPuzzle = false;         // set by puzzle rooms
  bool badClickPictures = true;  // bad clicks leave a picture
};

class CRoomBase : public aSerialize::aSerializeEntity {
 public:
  // The play area right of the game panel, pixels; also the size of a room that has no size of its own
  // and no background picture to take one from.
  static constexpr int32_t PlayAreaWidth = 845;
  static constexpr int32_t PlayAreaHeight = 768;

  // Every name and path empty, state 0, position 0,0, zoom and start zoom 1,1, size 0,0, no pointers.
  CRoomBase();
  // Unload, then the members are released.
  virtual ~CRoomBase();
  CRoomBase(const CRoomBase&) = delete;
  CRoomBase& operator=(const CRoomBase&) = delete;

  // ---- Life cycle (RoomBase.cpp, RoomFiles.cpp) ----

  // "RoomBase"; every room class returns its registry name.
  virtual std::string GetClassName() const { return GetClassStaticName(); }
  // Only in state 0: keeps the managers and the resource manager; state 1.
  virtual void Init(CRoomsManager* roomsManager, CPersonagesManager* personagesManager, CInGameDialogs* dialogs);
  // Only in state 2 once the resource manager has finished loading: builds items, exits, sounds,
  // events and settings (bad settings are logged and skipped); state 3. A room of size 0 0 takes its
  // background's size; without a background picture (missing or damaged) it takes the play area's,
  // logged, so its items still draw and take clicks.
  virtual void AfterLoadInit(CInvDockets* evidenceBox, CInvCards* cardsRoom);
  // Nothing in state 0. Otherwise Unload, names and paths, room_ext.ini, the resource lists queued
  // with the room name as group; state 2. Missing optional files are skipped.
  virtual void Load(const std::string& roomName, const std::string& investigationName, const std::string& roomFolder,
                    const std::string& extFolder, const std::string& languageFolder, const aOptionsFile& roomOptions);
  // Nothing in states 0 and 1. Releases the items, effects, settings and resource lists; state 1.
  virtual void Unload();
  // Nothing in states 0 to 2. Items, view, effects, events back to their start; state 4.
  virtual void Reset();
  // Only when entered or in state 4: music, ambience, personage, entry text and sound; state 9.
  virtual void Enter(CSpyItem* entryItem);
  // Only when entered: sounds, hints and flying items ended, the picked item put back; state 4.
  virtual void Leave();
  // One frame of play; returns the state (at once when not entered).
  virtual RoomState FrameMove(float dt, bool skipInput);
  // What the next room's Enter gets from this one: always 0.
  virtual int32_t GetEnterParam() { return 0; }
  // Only when entered or in state 4: the room inside its viewport with its effects.
  virtual void Render();
  // Draws the item on the cursor, after the in-game dialogs.
  virtual void RenderPickedItem();

  virtual std::string GetName() const { return m_roomName; }
  virtual bool IsName(const std::string& name) const { return m_roomName == name; }
  virtual RoomState GetState() const { return m_state; }
  // The four flag bytes; the investigation reads the has-inventory byte through it.
  virtual RoomFlags& IsEnabled() { return m_flags; }

  // ---- View (RoomView.cpp) ----

  // Moves the room and every item not in the inventory; the viewport is the given one, or the
  // room's scaled size at the new position.
  virtual void SetPos(const plat::Vec2& pos, const aRect* viewport = nullptr);
  virtual plat::Vec2 GetPos() const { return m_pos; }
  virtual plat::Vec2& GetPosRef() { return m_pos; }
  // Room size × zoom + 0.5, truncated.
  virtual uint16_t GetScaledWidth() const;
  virtual uint16_t GetScaledHeight() const;
  // Zoom (each axis at least 0.01) applied to the room and its items, optionally about the centre.
  virtual void SetZoom(const plat::Vec2& zoom, bool aboutCentre);
  virtual plat::Vec2 GetZoom() const { return m_zoom; }
  virtual plat::Vec2& GetZoomRef() { return m_zoom; }
  // RoomZoom of room.ini, applied by Reset.
  virtual plat::Vec2 GetStartZoom() const { return m_startZoom; }
  // Stores the factor RenderItems gives every item.
  virtual void SetItemsAlpha(float alpha) { m_itemsAlpha = alpha; }

  // ---- Items and input (RoomInput.cpp) ----

  // The topmost visible item hit at the mouse, skipping the picked item; none outside state 9 or
  // outside the viewport.
  virtual CSpyItem* GetItemUnderCursor();
  virtual CSpyItemManager& GetItemManager() { return m_itemManager; }
  const CSpyItemManager& GetItemManager() const { return m_itemManager; }
  // The item manager's item; logs when absent.
  virtual CSpyItem* GetItem(const std::string& name);
  virtual const CSpyItem* GetItemConst(const std::string& name) const;
  // Item on the cursor (or none), the item drawn as the cursor instead (or none) and the hot spot
  // (none: the item's own CursorHotSpot).
  virtual void SetPickedItem(CSpyItem* item, CSpyItem* cursorItem, const plat::Vec2* hotSpot);
  virtual CSpyItem* GetPickedItem() const { return m_pickedItem; }
  // In state 5 / 6: Leave and the target room name; "" in any other state.
  virtual std::string TakeDoorTarget();
  virtual std::string TakeCloseUpTarget();
  // The collected special item in state 8, else none.
  virtual CSpyItem* GetCollectedSpecialItem() const;
  // Only in state 8: the collected special item goes to the evidence box, a card or the inventory;
  // state 9.
  virtual void PutPickedItemToInventory();
  // The personages manager's current personage enters the room; tasks, exit locks and hints follow it.
  virtual void UpdateForPersonage();

  // ---- Hints and Solve (RoomHints.cpp) ----

  // Only in state 9: does the room's remaining work (at most 16 passes).
  virtual void Solve();
  // A named item, or (empty name) a candidate not hinted yet; nothing without candidates.
  virtual void UseHint(const std::string& itemName);
  // No hint running and some candidate list not empty.
  virtual bool CanShowHint();

  // ---- Save (RoomSave.cpp) ----

  // The room's save block (version unused); throws aSerializeException on a structural mismatch.
  virtual void Serialize(aSerialize::aSerializeUnit& unit, uint8_t version);

  // ---- Input (RoomInput.cpp) ----

  // Every item of the group at its start position plus the room position; false (logged) for an
  // unknown group.
  virtual bool CheckItemsFoundInOrigPlace(const std::string& group);
  // States 5 to 9.
  virtual bool IsEntered() const { return m_state >= RoomDoorClicked && m_state <= RoomPlaying; }
  // A click with an item on the cursor.
  virtual void HandleInputWithPickedItem(float dt);
  // Applies the picked item to the focused item; false when the item refuses it.
  virtual bool ApplyPickedItem();
  // A click with an empty cursor.
  virtual void HandleInput(float dt);
  // Uses the focused item by a click; false when the item refuses it.
  virtual bool ClickFocusedItem();
  // Collects a hidden object or quest item; false outside state 9 or for any other item.
  virtual bool CollectItem(CSpyItem* item, bool flyEvenIfQuest);
  // Takes a cursor item onto the cursor; false outside state 9 or for any other item.
  virtual bool PickItemToCursor(CSpyItem* item);

  // ---- Hints (RoomHints.cpp) ----

  // Only in state 9: the item flashes inside a ring of stars for 4 s; an unknown name is logged.
  virtual void ShowHintForItem(const std::string& itemName);
  // Ends the item's running hint; none is logged and ignored.
  virtual void StopHintForItem(CSpyItem* item);
  // Recomputes the three candidate lists.
  virtual void RebuildHintList();
  // Adds the open entries of the visible tasks by their kind.
  virtual void CollectHintItems(const RoomTaskList& tasks, bool pick, bool use, bool click);

  // ---- Input (RoomInput.cpp) ----

  // Keeps the picked item (or the cursor item) under the mouse.
  virtual void MovePickedItem(float dt);
  // The personage's text in the message dialog; an empty id shows nothing.
  virtual void ShowComment(const std::string& textId);
  // Collects the first auto-pick item the personage needs; false outside state 9 or without one.
  virtual bool AutoCollectItems();

  // ---- Drawing and sounds (RoomBase.cpp) ----

  // The items through the item manager, with the items alpha factor.
  virtual void RenderItems();
  // Stops the ambient sounds and, while it plays, the entry sound.
  virtual void StopSounds();

  // ---- Input (RoomInput.cpp) ----

  // A bad-click picture centred at the point.
  virtual void AddBadClickEffect(float x, float y);
  // Every flying item lands at once.
  virtual void FlushCollectedItems();

  // ---- Non-virtual ----

  // The loaded sound of that name in the room's group, else in the common group, else none; no log.
  aSound* GetSound(const std::string& name) const;
  // None when the options' current section lacks the key; else the sound the value names, from the
  // room's group when loaded there, else from the common group (which logs when missing).
  aSound* GetSoundFromKey(const aOptionsFile& options, const std::string& key) const;
  // The clicked flag; the call clears it.
  bool TakeClickedFlag() {
    const bool clicked = m_clicked;
    m_clicked = false;
    return clicked;
  }
  static const char* GetClassStaticName() { return "RoomBase"; }
  // Registers "RoomBase" with the room class registry; false when the name is already registered.
  static bool RegisterClass();
  // True for the room's exits: items of class "Door" or "ZoomRoom".
  static bool IsExitItem(const CSpyItem& item);

  // Set from room.ini: the room's hidden-object pool is rebuilt at every reset of the personages.
  bool IsEveryFullReset() const { return m_everyFullReset; }
  const std::string& GetMusicName() const { return m_musicName; }
  const std::string& GetInvestigationName() const { return m_investigationName; }
  const RoomPathSet& GetPaths() const { return m_paths; }
  const aOptionsFile& GetRoomOptions() const { return m_roomOptions; }
  const aOptionsFile& GetExtOptions() const { return m_extOptions; }
  const plat::Vec2& GetRoomSize() const { return m_roomSize; }
  const aRect& GetViewport() const { return m_viewport; }
  float GetItemsAlpha() const { return m_itemsAlpha; }
  int32_t GetSkipCounter() const { return m_skipCounter; }
  aSound* GetSoundOnEntry() const { return m_soundOnEntry; }
  aSound* GetSoundOnBack() const { return m_soundOnBack; }
  CSpyItem* GetFocusedItem() const { return m_focusedItem; }
  CSpyItem* GetEntryItem() const { return m_entryItem; }
  CSpyItem* GetBackgroundItem() const { return m_backgroundItem; }
  CPersonage* GetPersonage() const { return m_personage; }
  const std::vector<CSpyItem*>& GetExits() const { return m_exits; }
  const std::vector<std::string>& GetShuffleGroups() const { return m_shuffleGroups; }
  const std::map<std::string, std::vector<std::string>>& GetAutoPickItems() const { return m_autoPickItems; }
  const RoomHintSwitches& GetHintSwitches() const { return m_hintSwitches; }
  const std::vector<std::string>& GetOneClickItems() const { return m_oneClickItems; }
  const std::vector<std::string>& GetExcludeItems() const { return m_excludeItems; }
  const HintCandidateLists& GetHintLists() const { return m_hintLists; }
  const std::map<CSpyItem*, float>& GetRunningHints() const { return m_runningHints; }
  const std::set<std::string>& GetHintedNames() const { return m_hintedNames; }
  const std::deque<BadClickPicture>& GetBadClickPictures() const { return m_badClicks; }
  const std::list<CollectedFlyingItem>& GetFlyingItems() const { return m_flyingItems; }
  CInvDockets* GetEvidenceBox() const { return m_evidenceBox; }
  CInvCards* GetCardsRoom() const { return m_cardsRoom; }
  CSpyEventsManager& GetEventsManager() { return *m_eventsManager; }

 protected:
  // The base block as an anonymous child (flag 0): version byte 0, then CRoomBase::Serialize; the
  // first thing a derived room's Serialize writes.
  void SerializeBase(aSerialize::aSerializeUnit& unit, uint8_t version);
  // The four flag bytes as an anonymous child: version byte 0, then one byte each.
  void SerializeFlags(aSerialize::aSerializeUnit& unit);
  // The item manager's named child: version byte 0, then the item manager's block.
  void SerializeItemManager(aSerialize::aSerializeUnit& unit);
  // The hinted names: their count (size value), then each name.
  void SerializeHintedNames(aSerialize::aSerializeUnit& unit);

  // Logs "%s(). Room '%s', %s" with the function, the room name and the message.
  void LogRoom(const char* function, const std::string& message) const;
  // The game panel of the in-game dialog set, or none.
  CDialogSpyGamePanel* GetPanel() const;
  // What the room asks of the game panel and the message dialog (RoomPanel.cpp); without them: not
  // over the panel, no message window, not hint-targeting, nothing set.
  bool IsPointOverPanel(int x, int y) const;
  bool IsPointInShownMessage(int x, int y) const;
  bool IsPanelHintTargeting() const;
  // Shows the panel's block widget and sets its block pause, or hides and releases both.
  void SetPanelBlocked(bool blocked);
  // The panel's room task list under the room's name: the RoomTask text, the tasks, whether there are any.
  void SetPanelRoomTasks(const std::string& roomTaskText, const RoomTaskList& tasks, bool hasTasks);
  // The ring of stars around each running hint (RoomHints.cpp).
  void RenderHintStars();

  // A flying item lands: the personage picks it; an item that is no inventory item goes into
  // in-inventory display, an inventory item becomes the collected special item (state 8, start colour
  // back) and the panel is unblocked. True for an inventory item.
  bool LandFlyingItem(CSpyItem* item);

  // Room files (RoomFiles.cpp).
  void BuildPaths(const std::string& roomFolder, const std::string& extFolder, const std::string& languageFolder);
  void QueueResources();
  void ReleaseResources();
  void ReadRoomSettings();
  void ReadExtSettings();

  std::string m_roomName;
  aOptionsFile m_roomOptions;
  aOptionsFile m_extOptions;
  RoomPathSet m_paths;
  CResManager* m_resManager = nullptr;
  CRoomsManager* m_roomsManager = nullptr;
  CPersonagesManager* m_personagesManager = nullptr;
  CInGameDialogs* m_dialogs = nullptr;
  std::string m_musicName;
  bool m_everyFullReset = false;
  std::vector<std::string> m_shuffleGroups;
  std::map<std::string, std::vector<std::string>> m_autoPickItems;  // personage → item names
  RoomHintSwitches m_hintSwitches;
  std::vector<std::string> m_oneClickItems;  // [personage:]item as written
  std::vector<std::string> m_excludeItems;   // [personage:]item as written
  CSpyItem* m_backgroundItem = nullptr;
  plat::Vec2 m_roomSize{0.0f, 0.0f};   // pixels at zoom 1; 0,0 until known
  plat::Vec2 m_startZoom{1.0f, 1.0f};  // RoomZoom
  aImage* m_badUsePicture = nullptr;   // "bad_use_item"
  std::string m_investigationName;
  CInvDockets* m_evidenceBox = nullptr;
  CInvCards* m_cardsRoom = nullptr;
  CSpyItem* m_collectedSpecialItem = nullptr;  // the quest item waiting to be put away in state 8
  CSpyItem* m_focusedItem = nullptr;           // under the mouse this frame
  std::string m_targetRoom;                    // set by a Door or ZoomRoom click
  std::vector<CSpyItem*> m_exits;              // the Door and ZoomRoom items in creation order
  aAmbientSoundSystem m_ambient;
  aSound* m_soundOnEntry = nullptr;            // SoundOnEntry
  aSound* m_soundOnBack = nullptr;             // SoundOnBack
  aSound* m_soundBadClick = nullptr;           // "object_click_bad" or SoundOnBadClick
  aSound* m_soundClickGood = nullptr;          // "object_click_good"
  aSound* m_soundPickQuestItem = nullptr;      // "pick_quest_item"
  aSound* m_soundPickItemOnCursor = nullptr;   // "pick_item_on_cursor"
  aSound* m_soundFoundClue = nullptr;          // "found_clue"
  aSound* m_soundFoundInvCard = nullptr;       // "found_inv_card"
  aSound* m_soundMessageAppear = nullptr;      // "message_appear"
  CPersonage* m_personage = nullptr;           // the current personage; none after Reset
  HintCandidateLists m_hintLists;
  std::deque<BadClickPicture> m_badClicks;
  RoomState m_state = RoomConstructed;
  RoomFlags m_flags;
  CSpyItemManager m_itemManager;
  plat::Vec2 m_pos{0.0f, 0.0f};   // screen pixels of the room's top-left corner
  plat::Vec2 m_zoom{1.0f, 1.0f};
  float m_itemsAlpha = 1.0f;      // the factor given to SetItemsAlpha
  aRect m_viewport;               // where the room draws and takes clicks
  bool m_cursorInside = true;     // system cursor shown inside the room
  bool m_cursorOutside = true;    // system cursor shown outside the room
  CSpyItem* m_pickedItem = nullptr;           // the item on the cursor
  CSpyItem* m_cursorItem = nullptr;           // drawn as the cursor instead of the picked item
  std::shared_ptr<plat::Vec2> m_hotSpot;      // empty: the item's own CursorHotSpot
  CSpyItem* m_entryItem = nullptr;            // given to Enter
  std::map<CSpyItem*, float> m_runningHints;  // item → seconds since its hint started
  std::set<std::string> m_hintedNames;        // hinted since the history was last cleared
  bool m_clicked = false;                     // a click took effect this frame
  std::list<CollectedFlyingItem> m_flyingItems;
  int32_t m_skipCounter = 0;                  // non-zero: no score in this room
  // The room's own scripted events; made anew by Unload (keeping its investigation) so that a new
  // Load does not add the file's events twice.
  std::unique_ptr<CSpyEventsManager> m_eventsManager;
};

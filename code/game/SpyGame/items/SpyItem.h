// An item of a room: a named, interactive thing drawn and hit-tested through the room's scene objects.
//
// Model
// - Identity: the ident (item name, room name; the entity name is the item name) and three non-owning
//   owners: the rooms manager, the room's item manager (which owns the item) and the room's object
//   manager (which owns every scene object the item binds).
// - Definition: the keys of the item's section (OneTimeInit), never saved, copied by CopyFrom. Sounds
//   are the sound manager's own (not owned): every user of a sound name shares one aSound.
// - Relations (BindObjects): the main object named by Object, the hover object (ObjectOnMouseHover), the
//   locked object (ObjectOnItemLocked) and the child items "#S_" + name, "#S0_" + name .. "#S9_" + name.
//   A child item follows its parent's visibility and, on request, its transforms; it is never hit.
// - Runtime state (Reset, saved by Serialize): visible, locked, animation-locked, in the inventory, won,
//   highlight and flash, sparkles, hover, restart delay, the sounds' started flags, user data.
// - The sparkle effect (a copy of the common "MagicStars" particle set) and the script adapter are
//   shared with the item's clones; both are made on demand and kept.
// Life cycle: factory (item class registry) -> Init -> OneTimeInit -> the manager's AddItem ->
// BindObjects once all items exist -> Reset and TryUnlock at each room reset -> FrameMove, HitTest and
// Render every frame -> Serialize -> destroyed by the manager.
// Failure: missing objects, items, groups, sounds and particle sets are logged by their managers (or
// by Reset for a dependence group) and the item goes on without them; nothing is thrown except the
// archive's errors from Serialize. Main thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/SpyGame/ItemIdent.h"
#include "ox2k/core/a_serialize.h"
#include "ox2k/util/a_rect.h"
#include "platform/render_types.h"

class aOptionsFile;
class aParticleSystem;
class aSound;
class CRoomsManager;
class CScrAdapter;
class CSpyItemManager;
class CSpyObjManager;
class CSpyObject;

class CSpyItem : public aSerialize::aSerializeEntity {
 public:
  // Quest kinds (key IsQuestItem).
  enum QuestKind : int32_t { QuestNone = 0, QuestInventory = 1, QuestCursor = 2, QuestOnlyCursor = 3 };
  // Flash kinds (key Flash).
  enum FlashKind : int32_t { FlashNone = 0, FlashRapid = 1, FlashSmooth = 2 };
  using ChildList = std::vector<CSpyItem*>;

  CSpyItem();
  // Releases the item's share of the sparkle effect and the script adapter; objects and children stay.
  virtual ~CSpyItem();
  CSpyItem(const CSpyItem&) = delete;
  CSpyItem& operator=(const CSpyItem&) = delete;

  static const char* GetClassStaticName() { return "Item"; }
  static std::unique_ptr<CSpyItem> Create();
  // Registers "Item" (done during static initialisation); false when the name was taken.
  static bool RegisterClass();
  static const bool ms_registered;

  virtual std::string GetClassName() const { return GetClassStaticName(); }
  // Identity and owners; the definition gets its defaults. The entity name is the item name.
  virtual void Init(const ItemIdent& ident, CRoomsManager* roomsManager, CSpyItemManager* itemManager,
                    CSpyObjManager* objManager);
  // Reads the item's keys from the options file's current section; absent keys keep their defaults. Both
  // IsISpyItem and IsQuestItem log an error line and both stay set; a sound missing from the room's
  // group and from the common group is the sound manager's log line and no sound.
  virtual void OneTimeInit(const aOptionsFile& options);
  // Finds the main, hover and locked objects (a missing name is the object manager's log line, and no
  // object) and the child items.
  virtual void BindObjects();
  // Runtime state from the definition; a dependence group the item manager lacks is logged and its key
  // cleared; the script adapter is made on the first call.
  virtual void Reset();
  // Unlock without sound when CanUnlock holds; nothing otherwise.
  virtual void TryUnlock();
  // The per-frame update: objects, automatic actions, effects, sounds, the lock step; clears hovered.
  virtual void FrameMove(float dt);
  // FrameMove of the main object only; nothing without one.
  virtual void FrameMoveObject(float dt);
  // Called for every item when its room is entered; nothing here.
  virtual void OnRoomEnter() {}
  // Pauses the visible and play-animation sounds when they play; clears hovered.
  virtual void StopSounds();
  // Draws the shown object, the highlight pass, its text and the sparkles; nothing when hidden or
  // without a main object.
  virtual void Render();
  // False without a main object.
  virtual bool HasIcon() const;
  // Draws the main object's icon; nothing for a non-quest item or without a main object.
  virtual void RenderIcon();
  virtual bool IsVisible() const { return m_state.visible; }
  // Puts the item into the inventory (icon mode, hidden in the room) or takes it out; returns the won
  // flag, which an item with IsWinItem "InInventory" holds while it is inside.
  virtual bool SetInInventory(bool in);
  virtual bool IsInInventory() const { return m_state.inInventory; }
  // The main object's test, also while locked; false for a child item or without a main object. The
  // result is kept as hovered until the next FrameMove ends.
  virtual bool HitTest(int x, int y);
  // False (and nothing happens) while locked; else the click sound, the CLICKUSE win and the relock.
  virtual bool OnClickUse();
  // Nothing when unchanged; else sounds, children and the Examine win follow.
  virtual void SetVisible(bool shown);
  // None before the first Reset.
  virtual CScrAdapter* GetScriptAdapter() const { return m_adapter.get(); }

  // Geometry of the main object; zeros without one.
  virtual plat::Vec2 GetPos() const;
  // (GetWidthRounded / 2, GetHeightRounded / 2), integer halves.
  virtual plat::Vec2 GetHalfSize() const;
  virtual plat::Vec2 GetStartPos() const;
  virtual void SetPosXY(int16_t x, int16_t y, bool withChildren);
  // Moves the main object to pos; children keep their offset (when asked), the hover and locked objects
  // move by the same offset, the sparkles go to the main object's centre.
  virtual void SetPos(const plat::Vec2& pos, bool withChildren);
  virtual float GetAngle() const;
  virtual void SetAngle(float angle, bool withChildren);
  virtual plat::Vec2 GetCenter() const;
  virtual void SetCenter(float x, float y, bool withChildren);
  virtual plat::Vec2 GetZoom() const;
  virtual plat::Vec2 GetStartZoom() const;
  // The zoom for the main, children (when asked), hover and locked objects; the sparkle emitter takes
  // half the main object's size and a rate of (half width × half height) / 400, at least 12.
  virtual void SetZoom(const plat::Vec2& zoom, bool keepCenter, bool withChildren);

  // Quest kind 1 or 2.
  virtual bool IsInventoryItem() const {
    return m_def.questKind == QuestInventory || m_def.questKind == QuestCursor;
  }
  // Quest kind 2 or 3.
  virtual bool IsCursorItem() const { return m_def.questKind == QuestCursor || m_def.questKind == QuestOnlyCursor; }
  virtual std::string GetUsedItem() const { return m_def.usedItem; }
  // False, nothing changed, when animation-locked, already applied or the name is not UsedItem; else the
  // apply sound plays and the item unlocks at a later FrameMove.
  virtual bool ApplyItem(const std::string& name);
  virtual bool IsNotVanishOnApply() const { return m_def.notVanishOnApply; }
  virtual void SetAnimLock(bool locked) { m_state.animLocked = locked; }
  // Nothing when not locked.
  virtual void Unlock(bool withSound);
  // Nothing when locked.
  virtual void Lock();
  virtual bool CanUnlock() const;
  virtual bool IsAutoActivateOnUnlock() const { return m_def.autoActivateOnUnlock; }
  // Locked or animation-locked.
  virtual bool IsLocked() const { return m_state.locked || m_state.animLocked; }
  virtual bool IsAnimLocked() const { return m_state.animLocked; }
  virtual void SetHighlight(bool on) { m_state.highlighted = on; }
  virtual bool IsHighlighted() const { return m_state.highlighted; }
  virtual void SetHighlightOnHover(bool on) { m_state.hoverHighlight = on; }
  virtual void SetFlashType(int32_t kind) { m_state.flashKind = kind; }
  // Switching on without an effect and with a main object makes the effect ("MagicStars" of the
  // common group; a missing set is the particle manager's log line and no effect); off keeps it.
  virtual void SetMagicStars(bool on);
  virtual bool HasMagicStars() const { return m_state.sparklesOn; }
  virtual void SetHighlightForLocked(bool on) { m_state.highlightForLocked = on; }
  virtual bool IsHighlightForLocked() const { return m_state.highlightForLocked; }
  virtual float GetWidth() const;
  virtual uint16_t GetWidthRounded() const;
  virtual float GetHeight() const;
  virtual uint16_t GetHeightRounded() const;
  // Colour of the shown object (locked, hover or main); 0 without a main object.
  virtual uint32_t GetColor() const;
  virtual uint32_t GetStartColor() const;
  virtual void SetColor(uint32_t color, bool withChildren);
  virtual bool IsWon() const { return m_state.won; }
  virtual const std::string& GetGroup() const { return m_def.group; }
  virtual void SetText(const std::wstring& text);
  virtual std::wstring GetText() const;
  // Starts the play-animation sound, then plays the main, children (when asked), hover and locked objects.
  virtual void PlayAnim(bool withChildren);
  virtual bool IsAnimPlaying() const;
  virtual void SetPaused(bool paused, bool withChildren);
  // AutoPickItem, not in the inventory, visible, an inventory item, not locked.
  virtual bool CanAutoPick() const;
  // The item's save block directly in unit; archive errors are thrown. version is not used.
  virtual void Serialize(aSerialize::aSerializeUnit& unit, uint8_t version);

  // Alpha of the shown object; 0 without a main object.
  float GetAlpha() const;
  // Main, children (when asked), hover and locked objects and the sparkle effect.
  void SetAlpha(float alpha, bool withChildren);
  // Sets children follow and SetVisible(visible) on every child.
  void SetChildrenVisible(bool visible);
  // Copies every member of other, sharing its objects, children, sparkle effect and script adapter; a
  // kind's own members come along when other is of the same kind.
  void CopyFrom(const CSpyItem& other);
  // CopyFrom, the new name, and a main object cloned by the object manager from the source's Object
  // under the lower-case new name with the given start values (none, Object empty, when it gives none).
  void Clone(const CSpyItem& source, const std::string& newName, const std::optional<plat::Vec2>& startPos = {},
             const std::optional<plat::Vec2>& startZoom = {}, const std::optional<uint32_t>& startColor = {});
  // An item reference: "room:item" through the rooms manager, a bare name through the item manager; an
  // empty reference gives false / none. GetItemRef logs through the manager asked when absent.
  bool HasItemRef(const std::string& ref) const;
  CSpyItem* GetItemRef(const std::string& ref) const;
  // The main object's on-screen rectangle; all zeros without one.
  aRect GetRect() const;
  // The highlight pass's alpha factor for this frame: 0 when there is none (see Render).
  float GetHighlightFactor() const;

  ItemIdent GetIdent() const { return m_ident; }
  const std::string& GetName() const { return m_ident.item; }
  bool IsChildItem() const { return m_childItem; }
  const ChildList& GetChildren() const { return m_children; }
  CSpyObject* GetMainObject() const { return m_mainObject; }
  CSpyObject* GetHoverObject() const { return m_hoverObject; }
  CSpyObject* GetLockedObject() const { return m_lockedObject; }
  // Sets the main object and Object to its name (empty for none); the object manager keeps owning it.
  void SetMainObject(CSpyObject* object);
  const std::string& GetObjectName() const { return m_def.object; }
  CRoomsManager* GetRoomsManager() const { return m_roomsManager; }
  CSpyItemManager* GetItemManager() const { return m_itemManager; }
  CSpyObjManager* GetObjManager() const { return m_objManager; }
  aParticleSystem* GetSparkles() const { return m_sparkles.get(); }

  // Definition data read by the room, the personages and the hidden-object lists.
  bool IsISpyItem() const { return m_def.isISpyItem; }
  uint8_t GetDiffLevel() const { return m_def.diffLevel; }
  const std::string& GetISpyGroup() const { return m_def.iSpyGroup; }
  int32_t GetQuestKind() const { return m_def.questKind; }
  const std::string& GetIsWinItem() const { return m_def.isWinItem; }
  bool IsAutoPickItem() const { return m_def.autoPickItem; }
  bool IsDisableCheat() const { return m_def.disableCheat; }
  plat::Vec2 GetCursorHotSpot() const { return m_def.cursorHotSpot; }
  float GetRestartMin() const { return m_def.restartMin; }
  float GetRestartMax() const { return m_def.restartMax; }
  float GetRestartDelayLeft() const { return m_state.restartDelayLeft; }
  int32_t GetFlashType() const { return m_state.flashKind; }
  float GetFlashPhase() const { return m_state.flashPhase; }
  bool IsHovered() const { return m_state.hovered; }
  bool IsUsedItemApplied() const { return m_state.usedItemApplied; }
  bool AreChildrenFollowing() const { return m_state.childrenFollow; }
  const std::string& GetUserData() const { return m_state.userData; }
  void SetUserData(const std::string& data) { m_state.userData = data; }
  // The sounds the room plays itself; null when the key is absent or the sound was not found.
  aSound* GetSoundOnBadClickUse() const { return m_def.soundOnBadClickUse; }
  aSound* GetSoundOnBadApplyItem() const { return m_def.soundOnBadApplyItem; }
  aSound* GetSoundOnPick() const { return m_def.soundOnPick; }
  aSound* GetSoundOnVisible() const { return m_def.soundOnVisible; }
  aSound* GetSoundOnPlayAnim() const { return m_def.soundOnPlayAnim; }

 protected:
  // The keys of the item's section.
  struct Definition {
    std::string object, objectOnMouseHover, objectOnItemLocked, usedItem, isWinItem, group, iSpyGroup;
    std::string depFromAccessItem, depFromAccessGroup, depFromVisibleItem, depFromVisibleGroup;
    std::string depFromInvisibleItem, depFromInvisibleGroup, userData;
    aSound* soundOnClickUse = nullptr;
    aSound* soundOnBadClickUse = nullptr;
    aSound* soundOnApplyItem = nullptr;
    aSound* soundOnBadApplyItem = nullptr;
    aSound* soundOnUnlock = nullptr;
    aSound* soundOnPick = nullptr;
    aSound* soundOnPlayAnim = nullptr;
    aSound* soundOnVisible = nullptr;
    bool loopAnimSound = false;
    bool loopSoundOnVisible = false;
    float restartMin = 0.0f;
    float restartMax = 0.0f;
    bool startAnimOnUnlock = false;
    int32_t questKind = QuestNone;
    bool visible = true;
    bool highlightOnMouseHover = false;
    bool magicStars = false;
    bool highlightForLocked = false;
    bool notVanishOnApply = false;
    bool autoActivateOnUnlock = false;
    bool autoActivateOnAnimFinish = false;
    bool autoLockAfterOneUse = false;
    bool autoPickItem = false;
    bool isISpyItem = false;
    bool disableCheat = false;
    uint8_t diffLevel = 1;
    bool lockOnPlayAnim = false;
    bool lockOnPlaySndOnVisible = false;
    int32_t flashKind = FlashNone;
    plat::Vec2 cursorHotSpot;
  };
  // What Reset restores and Serialize saves.
  struct State {
    bool inInventory = false;
    bool visible = true;
    bool usedItemApplied = true;
    bool highlighted = false;
    bool won = false;
    bool hoverHighlight = false;
    int32_t flashKind = FlashNone;
    float flashPhase = 0.0f;
    bool flashRising = true;
    bool sparklesOn = false;
    bool highlightForLocked = false;
    bool hovered = false;
    bool animLocked = false;
    bool locked = true;
    bool childrenFollow = true;
    bool animWasPlaying = false;
    float restartDelayLeft = 0.0f;
    bool playAnimSoundStarted = false;
    bool visibleSoundStarted = true;
    std::string userData;
  };
  enum DepKind { DepAccess, DepVisible, DepInvisible };

  // Copies the kind's own definition members from other when it is of the same kind; nothing here.
  virtual void CopyKindFrom(const CSpyItem& /*other*/) {}
  // onObject on the main object, onChild on every child (when asked), onObject on the hover and locked
  // objects: the set every transform and playback operation acts on.
  void ForEachPart(bool withChildren, const std::function<void(CSpyObject&)>& onObject,
                   const std::function<void(CSpyItem&)>& onChild);
  // The locked object when locked and present, else the hover object when hovered and present, else the
  // main object.
  CSpyObject* ShownObject() const;
  // One dependency kind's check (item reference, then the items whose Group is group).
  bool DependencyHolds(DepKind kind, const std::string& itemRef, const std::string& group) const;
  // A new restart delay in [min, max] from the engine's generator.
  float DrawRestartDelay() const;
  // A sound of the item's room group, else of the common group; null for an empty name.
  aSound* FindSound(const std::string& name) const;

  ItemIdent m_ident;
  bool m_childItem = false;
  CRoomsManager* m_roomsManager = nullptr;
  CSpyItemManager* m_itemManager = nullptr;
  CSpyObjManager* m_objManager = nullptr;
  Definition m_def;
  CSpyObject* m_mainObject = nullptr;  // not owned
  ChildList m_children;                // not owned
  CSpyObject* m_hoverObject = nullptr;
  CSpyObject* m_lockedObject = nullptr;
  std::shared_ptr<aParticleSystem> m_sparkles;
  std::shared_ptr<CScrAdapter> m_adapter;
  State m_state;
};

/*
 * Models one clickable item of a room: Init names it and stores its managers, OneTimeInit reads
 * its definition from an options section, and BindObjects links its display objects (main, hover,
 * locked) and its "#S" child items. Reset rebuilds the play state from that definition. Reset
 * needs the objects bound, since the sparkles are made only when a main object exists. Each frame,
 * HitTest marks hovering and FrameMove runs the animations, sounds, flashing and the lock rule.
 * Render then draws the object chosen by lock and hover state. Transforms go to the main object
 * and, on request, to the children, and the hover and locked objects follow. Serialize writes the
 * state block.
 */
#include "game/SpyGame/items/SpyItem.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "game/SpyGame/Rooms/ScrAdapter.h"
#include "game/SpyGame/SoundState.h"
#include "game/SpyGame/items/SpyItemClassRegistry.h"
#include "game/SpyGame/items/SpyItemManager.h"
#include "game/SpyGame/items/objects/SpyObjManager.h"
#include "game/SpyGame/items/objects/SpyObject.h"
#include "game/resources/ResManager.h"
#include "ox2k/core/a_log.h"
#include "ox2k/core/a_optionsFile.h"
#include "ox2k/gfx/a_graphServer.h"
#include "ox2k/gfx/a_particleSystem.h"
#include "ox2k/sound/a_sound.h"
#include "ox2k/sound/a_soundManager.h"
#include "ox2k/util/a_random.h"

namespace {

// Particle set copied for the sparkles, looked up with an empty room name.
constexpr const char* kSparkleSet = "MagicStars";
// Sparkle emission: particles per second per pixel² of the half extents, and the least rate.
constexpr float kSparklePixelsPerParticle = 400.0f;
// Rate is max(12, hw*hh/400) from the half extents. A 80x60 item gives 40*30/400 = 3 per second,
// so 12 is used; a 400x200 item gives 200*100/400 = 50.
constexpr float kSparkleMinRate = 12.0f;
// Alpha factor of the highlight pass while the item is highlighted or hovered.
constexpr float kHighlight = 0.5f;

// Lowers only the bytes A to Z, leaving every other byte as it is; used for the object names of
// clones.
std::string AsciiLower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return text;
}

plat::Vec2 Offset(const plat::Vec2& p, float dx, float dy) { return {p.x + dx, p.y + dy}; }

}  // namespace

// Registers the class factory during static initialisation; the flag keeps the result of Register.
const bool CSpyItem::ms_registered = CSpyItem::RegisterClass();

CSpyItem::CSpyItem() = default;

CSpyItem::~CSpyItem() = default;

std::unique_ptr<CSpyItem> CSpyItem::Create() { return std::make_unique<CSpyItem>(); }

bool CSpyItem::RegisterClass() { return SpyItemClassRegistry::Get().Register(GetClassStaticName(), &Create); }

// --- Set-up ---------------------------------------------------------------------------------------------

void CSpyItem::Init(const ItemIdent& ident, CRoomsManager* roomsManager, CSpyItemManager* itemManager,
                    CSpyObjManager* objManager) {
  // Must come before OneTimeInit, whose sound lookup uses the room in m_ident; the definition is
  // cleared here.
  m_ident = ident;
  setEntityName(ident.item);
  setEntityFlag(0);
  m_roomsManager = roomsManager;
  m_itemManager = itemManager;
  m_objManager = objManager;
  m_def = Definition();
  // Names starting with "#S" and longer than two characters are child items. "#S_Vase" is one;
  // "#S" alone is not. Children never hit-test and gather no children of their own.
  m_childItem = ident.item.size() > 2 && ident.item.compare(0, 2, "#S") == 0;
}

// Tries the sound loaded for this item's room first, then the one under the empty room name. An
// empty name or a missing sound manager gives nullptr, which every user reads as "no sound".
aSound* CSpyItem::FindSound(const std::string& name) const {
  if (name.empty()) return nullptr;
  CResManager* res = CResManager::getSingleton();
  aSoundManager* sounds = res ? res->GetSoundManager() : nullptr;
  if (!sounds) return nullptr;
  if (sounds->IsSoundLoaded(name, m_ident.room)) return sounds->GetSound(name, m_ident.room);
  return sounds->GetSound(name, std::string());
}

void CSpyItem::OneTimeInit(const aOptionsFile& options) {
  const std::string none;
  // Any nonzero integer counts as true; the default is written as 1 or 0.
  const auto flag = [&options](const char* key, bool def) { return options.GetInt(key, def ? 1 : 0) != 0; };
  Definition& d = m_def;
  d.object = options.GetString("Object", none);
  d.diffLevel = static_cast<uint8_t>(options.GetInt("DiffLevel", 1));
  d.isISpyItem = flag("IsISpyItem", false);
  d.iSpyGroup = options.GetString("ISpyGroup", none);
  d.group = options.GetString("Group", none);
  d.visible = flag("Visible", true);
  // The clash is only logged; both values are still read and kept below.
  if (d.isISpyItem && options.HasKey("IsQuestItem"))
    a_log("CSpyItem::OneTimeInit(). Error, item '%s' have two mutually exclusive flags - IsISpyItem and "
          "IsQuestItem!",
          m_ident.ToString().c_str());
  const std::string quest = options.GetString("IsQuestItem", none);
  // Any other text, including an absent key, gives QuestNone; the same holds for Flash below.
  d.questKind = quest == "Inventory" ? QuestInventory
                : quest == "Cursor"  ? QuestCursor
                : quest == "OnlyCursor" ? QuestOnlyCursor
                                        : QuestNone;
  d.notVanishOnApply = flag("NotVanishOnApply", false);
  d.highlightOnMouseHover = flag("HighlightOnMouseHover", false);
  const std::string flash = options.GetString("Flash", none);
  d.flashKind = flash == "Rapid" ? FlashRapid : flash == "Smooth" ? FlashSmooth : FlashNone;
  d.magicStars = flag("MagicStars", false);
  d.highlightForLocked = flag("HighlightForLocked", false);
  d.autoLockAfterOneUse = flag("AutoLockAfterOneUse", false);
  d.autoActivateOnUnlock = flag("AutoActivateOnUnlock", false);
  d.autoActivateOnAnimFinish = flag("AutoActivateOnAnimFinish", false);
  d.autoPickItem = flag("AutoPickItem", false);
  d.objectOnMouseHover = options.GetString("ObjectOnMouseHover", none);
  d.objectOnItemLocked = options.GetString("ObjectOnItemLocked", none);
  d.usedItem = options.GetString("UsedItem", none);
  d.isWinItem = options.GetString("IsWinItem", none);
  d.lockOnPlayAnim = flag("LockOnPlayAnim", false);
  d.lockOnPlaySndOnVisible = flag("LockOnPlaySndOnVisible", false);
  d.depFromAccessItem = options.GetString("DepFromAccessItem", none);
  d.depFromAccessGroup = options.GetString("DepFromAccessGroup", none);
  d.depFromVisibleItem = options.GetString("DepFromVisibleItem", none);
  d.depFromVisibleGroup = options.GetString("DepFromVisibleGroup", none);
  d.depFromInvisibleItem = options.GetString("DepFromInvisibleItem", none);
  d.depFromInvisibleGroup = options.GetString("DepFromInvisibleGroup", none);
  float lo = 0.0f, hi = 0.0f;
  const std::string restart = options.GetString("AutoRestartAnim", "0/0");
  // "min/max" in seconds. "2/5" gives 2 and 5. "3" gives one value, so max = min = 3. An
  // unparsable text leaves both at 0, and a max of 0 turns restarting off in FrameMove.
  if (std::sscanf(restart.c_str(), "%f/%f", &lo, &hi) < 2) hi = lo;
  d.restartMin = lo;
  d.restartMax = hi;
  d.startAnimOnUnlock = flag("StartAnimOnUnlock", false);
  std::vector<int32_t> hotSpot;
  if (options.HasKey("CursorHotSpot")) options.GetIntList("CursorHotSpot", hotSpot);  // absent: 0 0, silently
  // Takes the first and last numbers of the list: "4 9" gives (4,9), and a single "4" gives (4,4).
  d.cursorHotSpot = hotSpot.empty() ? plat::Vec2{} : plat::Vec2{float(hotSpot.front()), float(hotSpot.back())};
  d.disableCheat = flag("DisableCheat", false);
  d.userData = options.GetString("UserData", none);
  d.soundOnClickUse = FindSound(options.GetString("SoundOnClickUse", none));
  d.soundOnBadClickUse = FindSound(options.GetString("SoundOnBadClickUse", none));
  d.soundOnApplyItem = FindSound(options.GetString("SoundOnApplyItem", none));
  d.soundOnBadApplyItem = FindSound(options.GetString("SoundOnBadApplyItem", none));
  d.soundOnUnlock = FindSound(options.GetString("SoundOnUnlock", none));
  d.soundOnPick = FindSound(options.GetString("SoundOnPick", none));
  d.soundOnPlayAnim = FindSound(options.GetString("SoundOnPlayAnim", none));
  d.loopAnimSound = flag("LoopAnimSound", false);
  d.soundOnVisible = FindSound(options.GetString("SoundOnVisible", none));
  d.loopSoundOnVisible = flag("LoopSoundOnVisible", false);
  m_state.visible = d.visible;
}

// Needs every item of the manager already made, because children are found by name. There are
// eleven candidates, "#S_" + name and then "#S0_" to "#S9_", kept in that order.
void CSpyItem::BindObjects() {
  const auto find = [this](const std::string& name) -> CSpyObject* {
    if (name.empty() || !m_objManager) return nullptr;
    return m_objManager->GetObject(name).get();
  };
  m_mainObject = find(m_def.object);
  m_children.clear();
  if (!m_childItem && m_itemManager) {
    std::vector<std::string> names{"#S_" + m_ident.item};
    for (char digit = '0'; digit <= '9'; ++digit) names.push_back(std::string("#S") + digit + "_" + m_ident.item);
    for (const std::string& name : names)
      if (m_itemManager->HasItem(name)) m_children.push_back(m_itemManager->GetItem(name));
  }
  // Both state and definition are overwritten, so a child's own Reset keeps the parent's
  // visibility.
  for (CSpyItem* child : m_children) {
    child->m_state.visible = m_def.visible;
    child->m_def.visible = m_def.visible;
  }
  m_hoverObject = find(m_def.objectOnMouseHover);
  m_lockedObject = find(m_def.objectOnItemLocked);
}

// Keeps the definition's object name in step with the pointer; a null object empties it.
void CSpyItem::SetMainObject(CSpyObject* object) {
  m_mainObject = object;
  m_def.object = object ? object->GetName() : std::string();
}

// A fresh delay between the restart bounds of the definition, drawn with a_randomFloat.
float CSpyItem::DrawRestartDelay() const { return a_randomFloat(m_def.restartMin, m_def.restartMax); }

// Every reset starts locked, so the first FrameMove decides whether the item unlocks, with the
// unlock sound.
void CSpyItem::Reset() {
  for (CSpyObject* object : {m_mainObject, m_hoverObject, m_lockedObject})
    if (object) object->Reset();
  State& s = m_state;
  s.hoverHighlight = m_def.highlightOnMouseHover;
  s.visible = m_def.visible;
  s.flashPhase = 0.0f;
  s.flashKind = m_def.flashKind;
  s.inInventory = false;
  s.highlighted = false;
  s.won = false;
  s.animLocked = false;
  s.flashRising = true;
  SetMagicStars(m_def.magicStars);
  // With no used item required, the item counts as already supplied.
  s.usedItemApplied = m_def.usedItem.empty();
  s.highlightForLocked = m_def.highlightForLocked;
  s.locked = true;
  s.childrenFollow = true;
  // Sampled now, so that the finish check in FrameMove compares with the real state and not a
  // stale one.
  s.animWasPlaying = IsAnimPlaying();
  s.userData = m_def.userData;
  s.restartDelayLeft = DrawRestartDelay();
  s.playAnimSoundStarted = false;
  // Marked as already started when there is no sound, so FrameMove never tries to play one.
  s.visibleSoundStarted = m_def.soundOnVisible == nullptr;
  // A dependency group the item manager does not know is logged and cleared in the definition.
  // Later resets and all unlock checks then skip it for good.
  for (std::string* group : {&m_def.depFromAccessGroup, &m_def.depFromVisibleGroup, &m_def.depFromInvisibleGroup}) {
    if (group->empty() || (m_itemManager && m_itemManager->GetGroupItems(*group))) continue;
    a_log("Item '%s' - not exist dependence group with name '%s'", m_ident.ToString().c_str(), group->c_str());
    group->clear();
  }
  // Made on the first reset only and kept after that; without a room both pointers are null.
  if (!m_adapter) {
    CRoomBase* room = m_roomsManager ? m_roomsManager->GetRoom(m_ident.room) : nullptr;
    m_adapter = std::make_shared<CScrAdapter>(room ? &room->GetPosRef() : nullptr,
                                              room ? &room->GetZoomRef().x : nullptr, this);
  }
}

// --- Locks ----------------------------------------------------------------------------------------------

bool CSpyItem::DependencyHolds(DepKind kind, const std::string& itemRef, const std::string& group) const {
  // What makes a referenced item block the dependency: locked for access, hidden for visible,
  // shown for invisible.
  const auto blocks = [kind](const CSpyItem& item) {
    switch (kind) {
      case DepAccess: return item.IsLocked();
      case DepVisible: return !item.IsVisible();
      case DepInvisible: return item.IsVisible();
    }
    return false;
  };
  // A reference that names no existing item blocks nothing.
  if (!itemRef.empty() && HasItemRef(itemRef)) {
    const CSpyItem* item = GetItemRef(itemRef);
    if (item && blocks(*item)) return false;
  }
  const CSpyItemManager::ItemList* members =
      group.empty() || !m_itemManager ? nullptr : m_itemManager->GetGroupItems(group);
  // Members are filtered again by their own group name. An empty or unknown group holds.
  if (members)
    for (const CSpyItem* item : *members)
      if (item->GetGroup() == group && blocks(*item)) return false;
  return true;
}

// Checked in order: animation lock, the used item, a playing animation or visible-sound when those
// flags ask, then the three dependency kinds.
bool CSpyItem::CanUnlock() const {
  if (m_state.animLocked || !m_state.usedItemApplied) return false;
  if (m_def.lockOnPlayAnim && IsAnimPlaying()) return false;
  if (m_def.lockOnPlaySndOnVisible && m_def.soundOnVisible && m_def.soundOnVisible->IsPlaying()) return false;
  return DependencyHolds(DepAccess, m_def.depFromAccessItem, m_def.depFromAccessGroup) &&
         DependencyHolds(DepVisible, m_def.depFromVisibleItem, m_def.depFromVisibleGroup) &&
         DependencyHolds(DepInvisible, m_def.depFromInvisibleItem, m_def.depFromInvisibleGroup);
}

// Does nothing when already unlocked, so the sound and the win are raised once per unlock.
void CSpyItem::Unlock(bool withSound) {
  if (!m_state.locked) return;
  m_state.locked = false;
  if (withSound && m_def.soundOnUnlock) m_def.soundOnUnlock->Play(false, false);
  if (m_def.isWinItem == "Unlocked") m_state.won = true;
}

void CSpyItem::Lock() {
  if (m_state.locked) return;
  m_state.locked = true;
  // Locking again requires the used item again before the next unlock.
  if (!m_def.usedItem.empty()) m_state.usedItemApplied = false;
  if (m_def.isWinItem == "Unlocked") m_state.won = false;
}

void CSpyItem::TryUnlock() {
  if (CanUnlock()) Unlock(false);
}

// Accepted once, and only for the exact name. When no item is required, Reset already set the item
// as applied, so this always returns false.
bool CSpyItem::ApplyItem(const std::string& name) {
  if (m_state.animLocked || m_state.usedItemApplied || name != m_def.usedItem) return false;
  if (m_def.soundOnApplyItem) m_def.soundOnApplyItem->Play(false, false);
  m_state.usedItemApplied = true;
  return true;
}

// --- Use, visibility, inventory ---------------------------------------------------------------------------

bool CSpyItem::OnClickUse() {
  if (IsLocked()) return false;
  if (m_def.soundOnClickUse) m_def.soundOnClickUse->Play(false, false);
  if (m_def.isWinItem == "CLICKUSE") m_state.won = true;
  // With AutoLockAfterOneUse the item locks itself. FrameMove unlocks it again as soon as
  // CanUnlock holds, because the used item, if any, is required again.
  if (m_def.autoLockAfterOneUse) Lock();
  return true;
}

void CSpyItem::SetVisible(bool shown) {
  // An unchanged value returns here, so children and sounds are left untouched.
  if (shown == m_state.visible) return;
  m_state.visible = shown;
  if (aSound* sound = m_def.soundOnVisible) {
    // The visible-sound plays once per reset; hiding stops it, and showing again does not replay
    // it here.
    if (shown && !m_state.visibleSoundStarted) {
      sound->Play(m_def.loopSoundOnVisible, false);
      m_state.visibleSoundStarted = true;
    } else if (!shown && sound->IsPlaying()) {
      sound->Stop();
    }
  }
  // Children are shown only while childrenFollow is set; hiding always hides them.
  for (CSpyItem* child : m_children) child->SetVisible(m_state.childrenFollow && shown);
  if (aSound* sound = m_def.soundOnPlayAnim)
    if (sound->IsPlaying()) sound->SetPaused(!shown);
  if (shown && m_def.isWinItem == "Examine") m_state.won = true;
}

void CSpyItem::SetChildrenVisible(bool visible) {
  // Stored so that later SetVisible calls keep the children as set here.
  m_state.childrenFollow = visible;
  for (CSpyItem* child : m_children) child->SetVisible(visible);
}

bool CSpyItem::SetInInventory(bool in) {
  m_state.inInventory = in;
  if (m_mainObject) m_mainObject->SetIconMode(in);
  SetVisible(!in);
  // Reassigned, not only set: taking the item out of the inventory clears a win gained by any
  // rule.
  m_state.won = in && m_def.isWinItem == "InInventory";
  return m_state.won;
}

bool CSpyItem::CanAutoPick() const {
  return m_def.autoPickItem && !m_state.inInventory && m_state.visible && IsInventoryItem() && !IsLocked();
}

// --- Frame ----------------------------------------------------------------------------------------------

void CSpyItem::FrameMoveObject(float dt) {
  // Steps only the main object; FrameMove steps all three.
  if (m_mainObject) m_mainObject->FrameMove(dt);
}

void CSpyItem::FrameMove(float dt) {
  State& s = m_state;
  if (m_mainObject && s.visible) {
    for (CSpyObject* object : {m_mainObject, m_hoverObject, m_lockedObject})
      if (object) object->FrameMove(dt);
    // Fires on the frame the main animation goes from playing to stopped.
    if (m_def.autoActivateOnAnimFinish && s.animWasPlaying && !m_mainObject->IsPlaying()) OnClickUse();
    s.animWasPlaying = m_mainObject->IsPlaying();
    // While idle, a countdown runs out and replays the animation with a fresh delay. With "2/4"
    // and 3 drawn, the animation restarts after 3 idle seconds.
    if (!m_mainObject->IsPlaying() && m_def.restartMax != 0.0f) {
      s.restartDelayLeft -= dt;
      if (s.restartDelayLeft <= 0.0f) {
        s.restartDelayLeft = DrawRestartDelay();
        PlayAnim(true);
      }
    }
    // The animation sound follows the animation. It pauses when the animation stops and resumes
    // when it plays. It is started here only once per reset, and PlayAnim can start it again.
    if (aSound* sound = m_def.soundOnPlayAnim) {
      if (m_mainObject->IsPlaying()) {
        if (sound->IsPaused()) {
          sound->SetPaused(false);
        } else if (!sound->IsPlaying() && !s.playAnimSoundStarted) {
          sound->Play(m_def.loopAnimSound, false);
          s.playAnimSoundStarted = true;
        }
      } else if (sound->IsPlaying() && !sound->IsPaused()) {
        sound->SetPaused(true);
      }
    }
    // Sparkles and flashing advance only for unlocked items, or locked ones marked
    // HighlightForLocked.
    if (!IsLocked() || s.highlightForLocked) {
      if (m_sparkles && s.sparklesOn) m_sparkles->update(dt);
      if (s.flashKind != FlashNone) {
        // A steady highlight restarts the flash cycle from its dark end.
        if (s.highlighted || (s.hovered && s.hoverHighlight)) {
          s.flashPhase = 0.0f;
          s.flashRising = true;
        } else if (s.flashKind == FlashRapid) {
          s.flashPhase += dt;
          if (s.flashPhase >= 1.0f) s.flashPhase -= 1.0f;
        } else if (s.flashKind == FlashSmooth) {
          if (s.flashRising) {
            s.flashPhase += dt;
            if (s.flashPhase >= 1.0f) {
              s.flashPhase = 1.0f;
              s.flashRising = false;
            }
          } else {
            s.flashPhase -= dt;
            if (s.flashPhase <= 0.0f) {
              s.flashPhase = 0.0f;
              s.flashRising = true;
            }
          }
        }
      }
    }
  }
  if (s.visible)
    if (aSound* sound = m_def.soundOnVisible) {
      // Resumes a visible-sound paused by StopSounds or by SetPaused.
      if (sound->IsPaused()) {
        sound->SetPaused(false);
      } else if (!s.visibleSoundStarted) {
        sound->Play(m_def.loopSoundOnVisible, false);
        s.visibleSoundStarted = true;
      }
    }
  // A locked item unlocks only while visible. Any other item locks as soon as CanUnlock fails, but
  // Lock does nothing to one already locked.
  if (s.locked && s.visible) {
    if (CanUnlock()) {
      Unlock(true);
      if (m_def.startAnimOnUnlock) PlayAnim(true);
      if (m_def.autoActivateOnUnlock) OnClickUse();
    }
  } else if (!CanUnlock()) {
    Lock();
  }
  // Cleared every frame, so HitTest must run each frame before FrameMove and Render for hover
  // effects to show.
  s.hovered = false;
}

void CSpyItem::StopSounds() {
  // Paused rather than stopped, so FrameMove resumes them instead of replaying them.
  for (aSound* sound : {m_def.soundOnVisible, m_def.soundOnPlayAnim})
    if (sound && sound->IsPlaying()) sound->SetPaused(true);
  m_state.hovered = false;
}

bool CSpyItem::HitTest(int x, int y) {
  // Child items and items without a main object never report a hover.
  m_state.hovered = !m_childItem && m_mainObject && m_mainObject->HitTest(x, y);
  return m_state.hovered;
}

// --- Drawing --------------------------------------------------------------------------------------------

CSpyObject* CSpyItem::ShownObject() const {
  // The locked look wins over the hover look.
  if (IsLocked() && m_lockedObject) return m_lockedObject;
  if (m_state.hovered && m_hoverObject) return m_hoverObject;
  return m_mainObject;
}

// For example, a smooth flash at phase 0.6 gives 0.3, and a rapid flash at 0.6 gives 0.5.
float CSpyItem::GetHighlightFactor() const {
  const State& s = m_state;
  if (IsLocked() && !s.highlightForLocked) return 0.0f;
  if (s.highlighted || (s.hovered && s.hoverHighlight)) return kHighlight;
  if (s.flashKind == FlashRapid) return s.flashPhase > 0.5f ? kHighlight : 0.0f;
  if (s.flashKind == FlashSmooth) return s.flashPhase * kHighlight;
  return 0.0f;
}

void CSpyItem::Render() {
  if (!m_state.visible || !m_mainObject) return;
  CSpyObject* shown = ShownObject();
  shown->Render();
  const float factor = GetHighlightFactor();
  // A second pass with the same object at a scaled alpha, under blend mode 1. Full alpha 255 with
  // factor 0.5 gives 127. The colour is restored afterwards. The hover object never gets this
  // pass.
  if (factor > 0.0f && shown != m_hoverObject) {
    aGraphServer* graph = aGraphServer::current();
    if (graph) graph->setBlendMode(1);
    const uint32_t color = shown->GetColor();
    const uint32_t alpha = uint32_t(float(color >> 24) * factor);
    shown->SetColor((color & 0x00FFFFFFu) | (alpha << 24));
    shown->Render();
    shown->SetColor(color);
    if (graph) graph->setBlendMode(0);
  }
  shown->RenderText();
  // Sparkles are drawn last, on top of the object and its text.
  if (m_sparkles && m_state.sparklesOn && (!IsLocked() || m_state.highlightForLocked)) m_sparkles->render();
}

bool CSpyItem::HasIcon() const { return m_mainObject && m_mainObject->HasIcon(); }

void CSpyItem::RenderIcon() {
  // Only quest items draw an inventory icon.
  if (m_def.questKind != QuestNone && m_mainObject) m_mainObject->RenderIcon();
}

void CSpyItem::SetMagicStars(bool on) {
  m_state.sparklesOn = on;
  // The particle system is copied once; switching off only stops updating and drawing it.
  if (!on || m_sparkles || !m_mainObject) return;
  CResManager* res = CResManager::getSingleton();
  aParticleSystem* source = res ? res->GetParticle(kSparkleSet, std::string()) : nullptr;
  if (!source) return;
  m_sparkles = std::make_shared<aParticleSystem>(*source);
  m_sparkles->reset();
  // Places and sizes the new emitter through the usual transform paths.
  SetPos(GetPos(), false);
  SetZoom(GetZoom(), false, false);
  m_sparkles->start();
}

// --- Transforms -----------------------------------------------------------------------------------------

plat::Vec2 CSpyItem::GetPos() const { return m_mainObject ? m_mainObject->GetPos() : plat::Vec2{}; }
plat::Vec2 CSpyItem::GetStartPos() const { return m_mainObject ? m_mainObject->GetStartPos() : plat::Vec2{}; }
float CSpyItem::GetAngle() const { return m_mainObject ? m_mainObject->GetAngle() : 0.0f; }
plat::Vec2 CSpyItem::GetCenter() const { return m_mainObject ? m_mainObject->GetCenter() : plat::Vec2{}; }
plat::Vec2 CSpyItem::GetZoom() const { return m_mainObject ? m_mainObject->GetZoom() : plat::Vec2{}; }
plat::Vec2 CSpyItem::GetStartZoom() const { return m_mainObject ? m_mainObject->GetStartZoom() : plat::Vec2{}; }
float CSpyItem::GetWidth() const { return m_mainObject ? m_mainObject->GetWidth() : 0.0f; }
float CSpyItem::GetHeight() const { return m_mainObject ? m_mainObject->GetHeight() : 0.0f; }
// Rounds half up for non-negative sizes: 12.5 gives 13.
uint16_t CSpyItem::GetWidthRounded() const { return static_cast<uint16_t>(GetWidth() + 0.5f); }
uint16_t CSpyItem::GetHeightRounded() const { return static_cast<uint16_t>(GetHeight() + 0.5f); }

plat::Vec2 CSpyItem::GetHalfSize() const {
  // Integer halving of the rounded size: a width of 13 gives 6.
  return {float(GetWidthRounded() / 2), float(GetHeightRounded() / 2)};
}

aRect CSpyItem::GetRect() const { return m_mainObject ? m_mainObject->GetRect() : aRect(); }

void CSpyItem::SetPosXY(int16_t x, int16_t y, bool withChildren) { SetPos({float(x), float(y)}, withChildren); }

// The delta is taken before the main object moves, and the hover and locked objects are shifted by
// it rather than placed at pos.
void CSpyItem::SetPos(const plat::Vec2& pos, bool withChildren) {
  const plat::Vec2 old = GetPos();
  const float dx = pos.x - old.x, dy = pos.y - old.y;
  if (m_mainObject) m_mainObject->SetPos(pos);
  if (withChildren)
    for (CSpyItem* child : m_children) {
      const plat::Vec2 at = child->GetPos();
      // Children keep their offset. If the parent moves from (100,50) to (120,60), a child at
      // (110,70) goes to (130,80).
      child->SetPos({pos.x + (at.x - old.x), pos.y + (at.y - old.y)}, false);
    }
  if (m_sparkles && m_mainObject)
    m_sparkles->moveAllTo(pos.x + GetWidth() * 0.5f, pos.y + GetHeight() * 0.5f);
  for (CSpyObject* object : {m_hoverObject, m_lockedObject})
    if (object) object->SetPos(Offset(object->GetPos(), dx, dy));
}

// Visits the main object, then the children if asked, then the hover and locked objects.
void CSpyItem::ForEachPart(bool withChildren, const std::function<void(CSpyObject&)>& onObject,
                           const std::function<void(CSpyItem&)>& onChild) {
  if (m_mainObject) onObject(*m_mainObject);
  if (withChildren)
    for (CSpyItem* child : m_children) onChild(*child);
  for (CSpyObject* object : {m_hoverObject, m_lockedObject})
    if (object) onObject(*object);
}

void CSpyItem::SetAngle(float angle, bool withChildren) {
  ForEachPart(withChildren, [angle](CSpyObject& o) { o.SetAngle(angle); },
              [angle](CSpyItem& c) { c.SetAngle(angle, false); });
}

void CSpyItem::SetCenter(float x, float y, bool withChildren) {
  const plat::Vec2 pos = GetPos();
  if (m_mainObject) m_mainObject->SetCenter(x, y);
  if (withChildren)
    for (CSpyItem* child : m_children) {
      const plat::Vec2 at = child->GetPos();
      // With the parent at (100,50) and the child at (110,70), a centre of (20,20) becomes (10,0)
      // for the child.
      child->SetCenter(x + (pos.x - at.x), y + (pos.y - at.y), false);
    }
  for (CSpyObject* object : {m_hoverObject, m_lockedObject})
    if (object) object->SetCenter(x, y);
}

void CSpyItem::SetZoom(const plat::Vec2& zoom, bool keepCenter, bool withChildren) {
  ForEachPart(withChildren, [&](CSpyObject& o) { o.SetZoom(zoom, keepCenter); },
              [&](CSpyItem& c) { c.SetZoom(zoom, keepCenter, false); });
  // The emitter matches the new half extents, and the emission rate is derived from them (see
  // kSparkleMinRate).
  if (m_sparkles && m_mainObject) {
    const float hw = GetWidth() * 0.5f, hh = GetHeight() * 0.5f;
    m_sparkles->setEmitterSize(hw, hh);
    m_sparkles->setEmissionRate(std::max(kSparkleMinRate, hw * hh / kSparklePixelsPerParticle));
  }
}

uint32_t CSpyItem::GetColor() const {
  // Reads the object currently shown, so the result changes with lock and hover state.
  const CSpyObject* shown = m_mainObject ? ShownObject() : nullptr;
  return shown ? shown->GetColor() : 0;
}

uint32_t CSpyItem::GetStartColor() const {
  const CSpyObject* shown = m_mainObject ? ShownObject() : nullptr;
  return shown ? shown->GetStartColor() : 0;
}

void CSpyItem::SetColor(uint32_t color, bool withChildren) {
  ForEachPart(withChildren, [color](CSpyObject& o) { o.SetColor(color); },
              [color](CSpyItem& c) { c.SetColor(color, false); });
}

float CSpyItem::GetAlpha() const {
  const CSpyObject* shown = m_mainObject ? ShownObject() : nullptr;
  return shown ? shown->GetAlpha() : 0.0f;
}

void CSpyItem::SetAlpha(float alpha, bool withChildren) {
  ForEachPart(withChildren, [alpha](CSpyObject& o) { o.SetAlpha(alpha); },
              [alpha](CSpyItem& c) { c.SetAlpha(alpha, false); });
  // Sparkles fade with the item.
  if (m_sparkles) m_sparkles->setAlphaFactor(alpha);
}

void CSpyItem::SetText(const std::wstring& text) {
  // The same text goes to all three objects, so the looks stay alike.
  for (CSpyObject* object : {m_mainObject, m_hoverObject, m_lockedObject})
    if (object) object->SetText(text, true);
}

std::wstring CSpyItem::GetText() const { return m_mainObject ? m_mainObject->GetText() : std::wstring(); }

// --- Animation ------------------------------------------------------------------------------------------

void CSpyItem::PlayAnim(bool withChildren) {
  if (m_def.soundOnPlayAnim) {
    // Marked as started so that FrameMove does not start it a second time.
    m_def.soundOnPlayAnim->Play(m_def.loopAnimSound, false);
    m_state.playAnimSoundStarted = true;
  }
  ForEachPart(withChildren, [](CSpyObject& o) { o.Play(); }, [](CSpyItem& c) { c.PlayAnim(false); });
}

bool CSpyItem::IsAnimPlaying() const { return m_mainObject && m_mainObject->IsPlaying(); }

void CSpyItem::SetPaused(bool paused, bool withChildren) {
  ForEachPart(withChildren, [paused](CSpyObject& o) { o.SetPaused(paused); },
              [paused](CSpyItem& c) { c.SetPaused(paused, false); });
  // The animation sound is paused or resumed together with the animation.
  if (m_def.soundOnPlayAnim) m_def.soundOnPlayAnim->SetPaused(paused);
}

// --- References, copies ---------------------------------------------------------------------------------

bool CSpyItem::HasItemRef(const std::string& ref) const {
  if (ref.empty()) return false;
  const ItemIdent ident = ItemIdent::ItemIdentFromText(ref);
  // A reference without a room is looked up in this item's manager; one with a room goes through
  // the rooms manager.
  if (ident.room.empty()) return m_itemManager && m_itemManager->HasItem(ident.item);
  return m_roomsManager && m_roomsManager->HasItem(ident.room, ident.item);
}

CSpyItem* CSpyItem::GetItemRef(const std::string& ref) const {
  if (ref.empty()) return nullptr;
  const ItemIdent ident = ItemIdent::ItemIdentFromText(ref);
  if (ident.room.empty()) return m_itemManager ? m_itemManager->GetItem(ident.item) : nullptr;
  return m_roomsManager ? m_roomsManager->GetItem(ident.room, ident.item) : nullptr;
}

// Copies pointers, not objects: the copy shares the source's objects, children, sparkles and
// adapter until Clone swaps the main object.
void CSpyItem::CopyFrom(const CSpyItem& other) {
  if (&other == this) return;
  aSerializeEntity::operator=(other);
  m_ident = other.m_ident;
  m_childItem = other.m_childItem;
  m_roomsManager = other.m_roomsManager;
  m_itemManager = other.m_itemManager;
  m_objManager = other.m_objManager;
  m_def = other.m_def;
  m_mainObject = other.m_mainObject;
  m_children = other.m_children;
  m_hoverObject = other.m_hoverObject;
  m_lockedObject = other.m_lockedObject;
  m_sparkles = other.m_sparkles;
  m_adapter = other.m_adapter;
  m_state = other.m_state;
  CopyKindFrom(other);
}

void CSpyItem::Clone(const CSpyItem& source, const std::string& newName, const std::optional<plat::Vec2>& startPos,
                     const std::optional<plat::Vec2>& startZoom, const std::optional<uint32_t>& startColor) {
  CopyFrom(source);
  setEntityName(newName);
  m_ident.item = newName;
  // Without a source object or a new name, the clone keeps sharing the source's main object.
  if (source.m_def.object.empty() || newName.empty()) return;
  std::shared_ptr<CSpyObject> object;
  if (m_objManager)
    object = m_objManager->CloneObject(source.m_def.object, AsciiLower(newName), startPos, startZoom, startColor);
  // A failed clone leaves no main object and an empty object name; the hover and locked objects
  // stay shared with the source.
  SetMainObject(object.get());
}

// --- Save block -----------------------------------------------------------------------------------------

void CSpyItem::Serialize(aSerialize::aSerializeUnit& unit, uint8_t /*version*/) {
  using aSerialize::serializeValue;
  // The field order here is the save layout, and the version argument is not read.
  State& s = m_state;
  for (bool* b : {&s.inInventory, &s.visible, &s.usedItemApplied, &s.highlighted, &s.won, &s.hoverHighlight})
    serializeValue(unit, *b);
  serializeValue(unit, s.flashKind);
  serializeValue(unit, s.flashPhase);
  // The animation-locked byte stands twice in the block.
  for (bool* b : {&s.flashRising, &s.sparklesOn, &s.highlightForLocked, &s.hovered, &s.animLocked, &s.animLocked,
                  &s.locked, &s.childrenFollow, &s.animWasPlaying})
    serializeValue(unit, *b);
  serializeValue(unit, s.restartDelayLeft);
  unit.serializeString(s.userData);
  SerializeOptionalSound(m_def.soundOnPlayAnim, unit);
  serializeValue(unit, s.playAnimSoundStarted);
  SerializeOptionalSound(m_def.soundOnVisible, unit);
  serializeValue(unit, s.visibleSoundStarted);
  // After loading, missing sparkles are made. Otherwise the current position and zoom are applied
  // again to all parts.
  if (unit.getMode() != aSerialize::aSerializeUnit::Loading) return;
  if (s.sparklesOn) {
    if (!m_sparkles) SetMagicStars(true);
  } else {
    SetPos(GetPos(), false);
    SetZoom(GetZoom(), false, false);
  }
}

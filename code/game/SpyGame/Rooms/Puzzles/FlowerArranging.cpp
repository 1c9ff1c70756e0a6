// The flower arranging room: load, reset, dragging, the win, Solve and the save block.
#include "game/SpyGame/Rooms/Puzzles/FlowerArranging.h"

#include <algorithm>

#include "game/SpyGame/PlayMouse.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "game/SpyGame/SoundState.h"
#include "game/SpyGame/items/SpyItem.h"
#include "game/resources/ParticleManager.h"
#include "game/resources/ResManager.h"
#include "ox2k/core/a_log.h"
#include "ox2k/gfx/a_particleSystem.h"
#include "ox2k/sound/a_sound.h"
#include "ox2k/sound/a_soundManager.h"
#include "ox2k/util/a_random.h"

using aSerialize::aSerializeException;
using aSerialize::aSerializeUnit;
using aSerialize::aSerializeUnitPtr;

namespace {

// A missing sound is skipped, so rooms without these sound resources still play silently.
void play(aSound* sound) {
  if (sound) sound->Play(false, false);
}

// A count the room decides: a save with more than the room can hold belongs to other data.
uint32_t serializeCount(aSerializeUnit& unit, size_t count, size_t most, const char* what) {
  // When saving, the count is written as given. When loading, the stored value replaces it and is
  // checked against `most` before any caller loops over it. For example, with 3 distractors a
  // saved 5 throws "other flowers 5" instead of reading five piece blocks. The returned value is
  // what was written or read.
  uint32_t value = uint32_t(count);
  unit.serializeSize(value);
  if (unit.getMode() == aSerializeUnit::Loading && value > most)
    throw aSerializeException(aSerialize::ErrBadData, std::string(what) + " " + std::to_string(value));
  return value;
}

}  // namespace

// Initialising this static runs RegisterClass during static initialisation, so the registry can
// build the room by its class name "FlowerArranging" through Create.
const bool CFlowerArranging::ms_registered = CFlowerArranging::RegisterClass();

CFlowerArranging::CFlowerArranging() {
  // The room is flagged as a puzzle without an inventory; Reset sets isPuzzle again after the base
  // reset, and EndPuzzle receives these flags.
  m_flags.hasInventory = false;
  m_flags.isPuzzle = true;
}

CFlowerArranging::~CFlowerArranging() = default;

std::shared_ptr<CRoomBase> CFlowerArranging::Create() { return std::make_shared<CFlowerArranging>(); }

bool CFlowerArranging::RegisterClass() { return RoomClassRegistry::Get().Register(GetClassStaticName(), &Create); }

void CFlowerArranging::AfterLoadInit(CInvDockets* evidenceBox, CInvCards* cardsRoom) {
  CRoomBase::AfterLoadInit(evidenceBox, cardsRoom);
  // Everything below runs only for a room in the RoomBuilt state; otherwise only the base step
  // happens.
  if (m_state != RoomBuilt) return;
  m_bouquet.Load(this);
  m_garden.Load(this);
  m_gardenStems.clear();
  // Garden stems are taken as N_STEBEL_1, N_STEBEL_2, … up to the first missing number. With
  // N_STEBEL_1..3 and N_STEBEL_5 present, only three are loaded.
  for (int k = 1; m_itemManager.HasItem("N_STEBEL_" + std::to_string(k)); ++k)
    m_gardenStems.emplace_back(m_itemManager.GetItem("N_STEBEL_" + std::to_string(k)));
  m_others.clear();
  for (int k = 1; m_itemManager.HasItem("N_FLOWER_" + std::to_string(k)); ++k)
    m_others.emplace_back(this, m_itemManager.GetItem("N_FLOWER_" + std::to_string(k)), nullptr);

  // Bursts are reset and kept in order; the scan stops at the first name that is not loaded or
  // that yields no system. Without a particle manager the list stays empty.
  m_bursts.clear();
  if (CParticleManager* particles = m_resManager ? m_resManager->GetParticleManager() : nullptr) {
    for (int k = 1; particles->IsParticleLoaded("Flower_right_put_" + std::to_string(k), ""); ++k) {
      aParticleSystem* burst = particles->GetParticle("Flower_right_put_" + std::to_string(k), "");
      if (!burst) break;
      burst->reset();
      m_bursts.push_back(burst);
    }
  }
  // Without a sound manager the four sounds stay null, which play() tolerates.
  if (aSoundManager* sounds = m_resManager ? m_resManager->GetSoundManager() : nullptr) {
    m_soundCorrect = sounds->GetSound("flower_put_correct", "");
    m_soundTaken = sounds->GetSound("flower_taken", "");
    m_soundBack = sounds->GetSound("flower_back", "");
    m_soundPut = sounds->GetSound("flower_put", "");
  }
  m_winSound = GetSound("puzzle_win");
  m_puzzleWin = PuzzleEnding::MarkerItem(m_itemManager, m_roomName, "PUZZLE_WIN");
  m_humanCompleted = PuzzleEnding::MarkerItem(m_itemManager, m_roomName, "HUMAN_COMPLETED");
  m_winEffect = m_itemManager.FindItem("FLOWER_WIN_EFFECT");

  // Reset gives every flower its own garden stem, drawn without repetition, so it needs at least
  // one stem per flower. For example, 6 stems with 2 distractors and 4 right flowers is playable;
  // 5 stems is not. In the unplayable case the pool would run empty and a_rand() % 0 would be
  // reached.
  m_playable = m_gardenStems.size() >= m_others.size() + m_bouquet.GetRightPieces().size();
  if (!m_playable)
    LogRoom("CFlowerArranging::AfterLoadInit", "Fewer garden stems than flowers; only Solve ends the puzzle.");
}

void CFlowerArranging::Reset() {
  CRoomBase::Reset();
  // Below runs only in the RoomReady state.
  if (m_state != RoomReady) return;
  m_flags.isPuzzle = true;
  m_won = false;
  // All stems are hidden and both the garden and the bouquet lists are emptied before the handout,
  // so no piece keeps a stem or place from the previous round.
  for (CStebel& stem : m_gardenStems) stem.GetItem()->SetVisible(false);
  m_garden.GetPieces().clear();
  m_bouquet.GetPlaced().clear();
  for (CStebel& stem : m_bouquet.GetStems()) stem.GetItem()->SetVisible(false);
  m_dragged = nullptr;
  m_puzzleWin->SetVisible(false);
  m_humanCompleted->SetVisible(false);
  if (m_winEffect) m_winEffect->SetVisible(false);
  // An unplayable room stays with an empty garden; only Solve can finish it.
  if (!m_playable) return;

  // The pool holds the indices of the stems not yet given out. Each handout picks one and erases
  // it, so no two pieces share a home. For example, with pool {0,1,2} and a_rand() = 7, index 7 %
  // 3 = 1 is taken and the pool becomes {0,2}.
  std::vector<size_t> pool(m_gardenStems.size());
  for (size_t i = 0; i < pool.size(); ++i) pool[i] = i;
  const auto handOut = [&](CPiece& piece) {
    const size_t at = size_t(a_rand()) % pool.size();
    CStebel* stem = &m_gardenStems[pool[at]];
    pool.erase(pool.begin() + std::ptrdiff_t(at));
    piece.SetHomeStem(stem);
    piece.SetCurrentStem(stem);
    stem->GetItem()->SetVisible(true);
    // The flower is moved onto the stem; the stem keeps its place in the garden.
    piece.MoveFlowerToStem();
    m_garden.Put(&piece);
  };
  // Right flowers are handed out before distractors; this is also their order in the garden list,
  // which PieceAt searches first to last.
  for (CPiece& piece : m_bouquet.GetRightPieces()) handOut(piece);
  for (CPiece& piece : m_others) handOut(piece);
}

void CFlowerArranging::HandleInput(float dt) { HandleInputWithPickedItem(dt); }

void CFlowerArranging::HandleInputWithPickedItem(float) {
  // Once the win marker is visible, clicks are no longer handled.
  if (m_puzzleWin && m_puzzleWin->IsVisible()) return;
  const PlayMouse mouse = PlayMouse::Read();
  CPiece* before = m_dragged;
  // The garden is asked first. If it changed the dragged piece (a piece taken, a swap, or a drop
  // into the garden), the bouquet is not asked this frame. A new piece on the cursor plays
  // "taken"; an emptied cursor plays "back".
  CPiece* after = m_garden.OnClick(before, mouse.x, mouse.y, mouse.clicked);
  if (after != before) {
    SetDragged(after);
    play(after ? m_soundTaken : m_soundBack);
    return;
  }
  // The bouquet either hands out a wrong piece (no piece was dragged before) or takes the dragged
  // one (the cursor is empty after). IsOnRightStem is checked after the bouquet has mounted the
  // piece, so it tells whether the chosen place was right.
  after = m_bouquet.OnClick(before, mouse.x, mouse.y, mouse.clicked);
  if (after == before) return;
  if (!before) {
    play(m_soundTaken);
  } else if (before->IsOnRightStem()) {
    play(m_soundCorrect);
    const plat::Vec2 pos = before->GetFlower()->GetPos();
    const plat::Vec2 half = before->GetFlower()->GetHalfSize();
    // Every burst starts at the centre of the placed flower, its position plus half its size.
    for (aParticleSystem* burst : m_bursts) burst->startAt(pos.x + half.x, pos.y + half.y);
  } else {
    play(m_soundPut);
  }
  SetDragged(after);
}

// The hot spot is minus half the unzoomed size, so the cursor holds the flower by its centre. For
// example, a width of 80 at zoom 2 gives −80/2·0.5 = −20. SetInInventory(true) hides the piece's
// own flower and stem while it is on the cursor.
void CFlowerArranging::SetDragged(CPiece* piece) {
  m_dragged = piece;
  if (!piece) {
    SetPickedItem(nullptr, nullptr, nullptr);
    return;
  }
  piece->SetInInventory(true);
  CSpyItem* flower = piece->GetFlower();
  const plat::Vec2 zoom = flower->GetZoom();
  const plat::Vec2 hotSpot{-flower->GetWidth() / zoom.x * 0.5f, -flower->GetHeight() / zoom.y * 0.5f};
  SetPickedItem(flower, flower, &hotSpot);
}

void CFlowerArranging::MovePickedItem(float dt) {
  CRoomBase::MovePickedItem(dt);
  // After the base step, the piece is placed at its flower's position so its stem follows the
  // cursor too.
  if (m_dragged) m_dragged->SetPos(m_dragged->GetFlower()->GetPos());
}

void CFlowerArranging::RenderPickedItem() {
  if (!IsEntered() || !m_dragged) return;
  const PlayMouse mouse = PlayMouse::Read();
  // Outside the viewport only the picked item's icon is drawn.
  if (!m_viewport.Contains(int16_t(mouse.x), int16_t(mouse.y))) {
    if (m_pickedItem) m_pickedItem->RenderIcon();
    return;
  }
  CStebel* stem = m_dragged->GetCurrentStem();
  // The stem is drawn before the flower so the flower lies on top. Each item is shown just for its
  // own draw, without children, then hidden again because the piece is in the inventory state.
  for (CSpyItem* item : {stem ? stem->GetItem() : nullptr, m_dragged->GetFlower()}) {
    if (!item) continue;
    item->SetVisible(true);
    item->SetChildrenVisible(false);
    item->Render();
    item->SetVisible(false);
    item->SetChildrenVisible(true);
  }
}

void CFlowerArranging::Render() {
  CRoomBase::Render();
  for (aParticleSystem* burst : m_bursts) burst->render();
}

// Win detection and burst updates run only while the room is entered.
RoomState CFlowerArranging::FrameMove(float dt, bool skipInput) {
  if (IsEntered()) {
    if (m_won) {
      // After a win, the marker is shown only once PuzzleEnding decides the ending is leaving.
      // That marker then blocks input and stops this branch from firing again.
      if (PuzzleEnding::IsLeaving(m_winSound, m_viewport)) {
        PuzzleEnding::Leave(m_winSound, m_resManager, m_savedMusic);
        m_puzzleWin->SetVisible(true);
      }
    } else if (!m_puzzleWin->IsVisible() && m_bouquet.IsComplete()) {
      Win();
      m_humanCompleted->SetVisible(true);
      PuzzleEnding::AddHint(GetPanel());
      PuzzleEnding::EndPuzzle(m_flags, GetPanel());
    }
    for (aParticleSystem* burst : m_bursts) burst->update(dt);
  }
  return CRoomBase::FrameMove(dt, skipInput);
}

void CFlowerArranging::Win() {
  PuzzleEnding::PlayWinSound(m_winSound, m_resManager, m_savedMusic);
  if (m_winEffect) {
    m_winEffect->PlayAnim(true);
    m_winEffect->SetVisible(true);
  }
  m_won = true;
}

// Win sets m_won first, so FrameMove later takes the leaving path and shows the win marker.
void CFlowerArranging::Solve() {
  Win();
  // The flowers not in their places go back to the garden first, the one on the cursor too.
  if (m_dragged) {
    CPiece* dragged = m_dragged;
    SetDragged(nullptr);
    dragged->SetInInventory(false);
    m_garden.Put(dragged);
  }
  // Only the garden changes inside this loop, so iterating m_placed stays valid; ShowSolution
  // rebuilds it afterwards.
  for (CPiece* piece : m_bouquet.GetPlaced()) {
    if (piece->IsOnRightStem()) continue;
    piece->RestoreStem();
    m_garden.Put(piece);
  }
  // Right flowers leave the garden because ShowSolution mounts every one of them in the bouquet.
  for (CPiece& piece : m_bouquet.GetRightPieces()) m_garden.Remove(&piece);
  m_bouquet.ShowSolution();
  PuzzleEnding::EndPuzzle(m_flags, GetPanel());
}

// A stem is saved by its item name, and an empty name means none. On load, garden stems are
// searched before bouquet stems and the first match wins. An unknown name is logged and gives
// null.
void CFlowerArranging::SerializeStemRef(aSerializeUnit& unit, CStebel*& stem) {
  std::string name = stem ? stem->GetItem()->GetName() : std::string();
  unit.serializeString(name);
  if (unit.getMode() != aSerializeUnit::Loading) return;
  stem = nullptr;
  if (name.empty()) return;
  for (std::vector<CStebel>* stems : {&m_gardenStems, &m_bouquet.GetStems()})
    for (CStebel& candidate : *stems)
      if (!stem && candidate.GetItem()->GetName() == name) stem = &candidate;
  if (!stem) a_log("Not found saved stebel with name '%s'.", name.c_str());
}

// Pieces work like stems: distractors are searched before right flowers, and an unknown name is
// logged and gives null.
void CFlowerArranging::SerializePieceRef(aSerializeUnit& unit, CPiece*& piece) {
  std::string name = piece ? piece->GetFlower()->GetName() : std::string();
  unit.serializeString(name);
  if (unit.getMode() != aSerializeUnit::Loading) return;
  piece = nullptr;
  if (name.empty()) return;
  for (std::vector<CPiece>* pieces : {&m_others, &m_bouquet.GetRightPieces()})
    for (CPiece& candidate : *pieces)
      if (!piece && candidate.GetFlower()->GetName() == name) piece = &candidate;
  if (!piece) a_log("Not found saved flower with name '%s'.", name.c_str());
}

// Each piece has its own block holding version 0, then its current stem, then its home stem. If no
// block is given, nothing is read or written.
void CFlowerArranging::CPiece::Serialize(aSerializeUnit& unit) {
  aSerializeUnitPtr block = unit.beginObject(std::string(), 0);
  if (!block) return;
  aSerialize::serializeVersion(*block, 0);
  m_room->SerializeStemRef(*block, m_current);
  m_room->SerializeStemRef(*block, m_home);
  block->endOperation();
}

// Save and load walk the same order: the base, the distractor pieces, the won flag and the win
// sound, the saved music, the garden block, the bouquet block, and last the dragged piece.
void CFlowerArranging::Serialize(aSerializeUnit& unit, uint8_t version) {
  SerializeBase(unit, version);
  const bool loading = unit.getMode() == aSerializeUnit::Loading;
  // No list can hold more pieces than there are flowers in total; this bounds the saved garden
  // list.
  const size_t pieces = m_others.size() + m_bouquet.GetRightPieces().size();

  const uint32_t others = serializeCount(unit, m_others.size(), m_others.size(), "other flowers");
  // serializeCount already refuses a larger count; this also refuses a smaller one, because the
  // pieces below are read one per existing distractor.
  if (loading && others != m_others.size())
    throw aSerializeException(aSerialize::ErrBadData, "other flowers " + std::to_string(others));
  for (CPiece& piece : m_others) piece.Serialize(unit);

  aSerialize::serializeValue(unit, m_won);
  SerializeOptionalSound(m_winSound, unit);
  unit.serializeString(m_savedMusic.name);
  unit.serializeString(m_savedMusic.group);

  // A list of piece references; references that resolve to none are left out.
  const auto pieceList = [&](aSerializeUnit& block, auto& list, size_t most, const char* what) {
    const uint32_t count = serializeCount(block, list.size(), most, what);
    if (!loading) {
      for (CPiece* piece : list) SerializePieceRef(block, piece);
      return;
    }
    list.clear();
    for (uint32_t i = 0; i < count; ++i) {
      CPiece* piece = nullptr;
      SerializePieceRef(block, piece);
      if (piece && std::find(list.begin(), list.end(), piece) == list.end()) list.push_back(piece);
    }
  };

  // If a block cannot be opened, its contents are skipped on both save and load.
  if (aSerializeUnitPtr garden = unit.beginObject(std::string(), 0)) {
    aSerialize::serializeVersion(*garden, 0);
    pieceList(*garden, m_garden.GetPieces(), pieces, "garden flowers");
    garden->endOperation();
  }
  if (aSerializeUnitPtr bouquet = unit.beginObject(std::string(), 0)) {
    aSerialize::serializeVersion(*bouquet, 0);
    std::vector<CPiece>& right = m_bouquet.GetRightPieces();
    const uint32_t count = serializeCount(*bouquet, right.size(), right.size(), "right flowers");
    if (loading && count != right.size())
      throw aSerializeException(aSerialize::ErrBadData, "right flowers " + std::to_string(count));
    for (CPiece& piece : right) piece.Serialize(*bouquet);
    // No more flowers can be placed than the bouquet has stems.
    pieceList(*bouquet, m_bouquet.GetPlaced(), m_bouquet.GetStems().size(), "placed flowers");
    bouquet->endOperation();
  }
  // The dragged piece is saved outside both blocks, after them.
  SerializePieceRef(unit, m_dragged);
}

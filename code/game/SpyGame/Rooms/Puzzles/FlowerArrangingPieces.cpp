// The stems, flowers, garden and bouquet of the flower arranging room.
#include <algorithm>

#include "game/SpyGame/Rooms/Puzzles/FlowerArranging.h"
#include "game/SpyGame/items/SpyItem.h"
#include "game/SpyGame/items/objects/SpyObjImage.h"
#include "ox2k/core/a_log.h"
#include "ox2k/gfx/a_image.h"

namespace {

// Local vector sum and difference, used only for the stem offsets in this file.
plat::Vec2 operator+(const plat::Vec2& a, const plat::Vec2& b) { return {a.x + b.x, a.y + b.y}; }
plat::Vec2 operator-(const plat::Vec2& a, const plat::Vec2& b) { return {a.x - b.x, a.y - b.y}; }

// The alphas of the top row of the item's picture; empty without a picture.
std::vector<uint8_t> topRowAlphas(const CSpyItem* item) {
  // Only items whose main object is an image have a row to scan. The alpha is taken as the top 8
  // bits of each 32-bit colour in row 0 of the locked rectangle. A zero-sized rectangle or a
  // failed lock gives an empty row.
  const auto* image = item ? dynamic_cast<const CSpyObjImage*>(item->GetMainObject()) : nullptr;
  aRect rect;
  aImage* picture = image ? image->GetImage(&rect) : nullptr;
  std::vector<uint8_t> alphas;
  aImage::LockInfo info;
  if (!picture || rect.width == 0 || rect.height == 0 || !picture->lock(info, &rect, true)) return alphas;
  for (uint32_t x = 0; x < rect.width; ++x) alphas.push_back(uint8_t(info.GetColorAt(x, 0) >> 24));
  picture->unlock();
  return alphas;
}

}  // namespace

// ---- Stem ----

int32_t CFlowerArranging::CStebel::AttachColumn(const std::vector<uint8_t>& alphas) {
  // For example, alphas 0 0 255 255 255 0 give start 2 and stop 5. The result is 2 + 3·0.5 + 0.5 =
  // 4, which rounds the midpoint half up. The row 0 0 255 255 gives 2, and an empty or fully
  // transparent row gives 0.
  const auto first = std::find_if(alphas.begin(), alphas.end(), [](uint8_t a) { return a != 0; });
  if (first == alphas.end()) return 0;
  const int32_t start = int32_t(first - alphas.begin());
  const auto end = std::find(first, alphas.end(), uint8_t(0));
  if (end == alphas.end()) return start;
  const int32_t stop = int32_t(end - alphas.begin());
  return int32_t(float(start) + float(stop - start) * 0.5f + 0.5f);
}

CFlowerArranging::CStebel::CStebel(CSpyItem* item) : m_item(item) {
  // A result of 0 is logged as a stem without a centre.
  m_attachX = AttachColumn(topRowAlphas(item));
  if (m_attachX == 0)
    a_log("%s. Not found center in stebel '%s'!", "CFlowerArranging::CStebel::CStebel",
                      item ? item->GetName().c_str() : "");
}

// ---- Piece ----

CFlowerArranging::CPiece::CPiece(CFlowerArranging* room, CSpyItem* flower, CStebel* rightStem)
    : m_room(room), m_rightStem(rightStem), m_flower(flower) {
  CSpyItemManager& items = room->GetItemManager();
  // The landing point is optional; without it the flower's centre is used in GetStemOffset.
  if (items.HasItem(flower->GetName() + "_LP")) m_landingPoint = items.GetItem(flower->GetName() + "_LP");
}

// On its right stem, the offset is the difference of the start positions, so the artist's
// arrangement is kept. Otherwise the landing centre, relative to the flower, is moved left by the
// attach column so that column sits under it. For example, a landing point of (30,50) with attach
// column 12 gives (18,50).
plat::Vec2 CFlowerArranging::CPiece::GetStemOffset() const {
  if (IsOnRightStem()) return m_rightStem->GetItem()->GetStartPos() - m_flower->GetStartPos();
  plat::Vec2 landing = m_flower->GetHalfSize();
  if (m_landingPoint)
    landing = m_landingPoint->GetStartPos() - m_flower->GetStartPos() + m_landingPoint->GetHalfSize();
  if (m_current) landing.x -= float(m_current->GetAttachX());
  return landing;
}

void CFlowerArranging::CPiece::SetPos(const plat::Vec2& p) {
  m_flower->SetPos(p, false);
  // The stem follows the flower by the current offset; a piece without a stem moves only its
  // flower.
  if (m_current) m_current->GetItem()->SetPos(p + GetStemOffset(), false);
}

// The old stem is hidden first, so a stem left behind does not stay visible. A null stem leaves
// the piece stemless.
void CFlowerArranging::CPiece::AttachStem(CStebel* stem, bool moveFlower) {
  if (m_current) m_current->GetItem()->SetVisible(false);
  m_current = stem;
  if (!stem) return;
  stem->GetItem()->SetVisible(true);
  if (moveFlower)
    MoveFlowerToStem();
  else
    SetPos(m_flower->GetPos());
}

void CFlowerArranging::CPiece::MoveFlowerToStem() {
  // This is the inverse of SetPos. Because the offset depends on m_current through IsOnRightStem,
  // the current stem must be set before calling it.
  if (m_current) m_flower->SetPos(m_current->GetItem()->GetPos() - GetStemOffset(), false);
}

// The flower stays where it is and its home stem is brought under it.
void CFlowerArranging::CPiece::RestoreStem() {
  if (m_current) m_current->GetItem()->SetVisible(false);
  m_current = m_home;
  if (m_current) m_current->GetItem()->SetVisible(true);
  SetPos(m_flower->GetPos());
}

void CFlowerArranging::CPiece::SetInInventory(bool in) {
  m_flower->SetInInventory(in);
  if (m_current) m_current->GetItem()->SetInInventory(in);
  // Entering the inventory hides flower and stem; leaving it shows them.
  SetVisible(!in);
}

void CFlowerArranging::CPiece::SetVisible(bool shown) {
  m_flower->SetVisible(shown);
  if (m_current) m_current->GetItem()->SetVisible(shown);
}

bool CFlowerArranging::CPiece::HitTest(int x, int y) const {
  return m_flower->HitTest(x, y) || (m_current && m_current->GetItem()->HitTest(x, y));
}

// The slot is the flower's start position shifted by the room position, and its size is the
// unzoomed size rounded to the nearest integer. For example, a width of 81 at zoom 2 gives 41.
aRect CFlowerArranging::CPiece::GetSlotRect() const {
  const plat::Vec2 start = m_flower->GetStartPos();
  const plat::Vec2 roomPos = m_room->GetPos();
  const plat::Vec2 zoom = m_room->GetZoom();
  return aRect(int16_t(int(start.x) + int(roomPos.x)), int16_t(int(start.y) + int(roomPos.y)),
               uint16_t(m_flower->GetWidth() / zoom.x + 0.5f), uint16_t(m_flower->GetHeight() / zoom.y + 0.5f));
}

// ---- Garden ----

void CFlowerArranging::CGarden::Load(CFlowerArranging* room) {
  m_room = room;
  m_item = room->GetItem("SAD");
  m_pieces.clear();
}

void CFlowerArranging::CGarden::Put(CPiece* piece) {
  // Null and repeated pieces are ignored; new pieces are added at the end.
  if (piece && std::find(m_pieces.begin(), m_pieces.end(), piece) == m_pieces.end()) m_pieces.push_back(piece);
}

void CFlowerArranging::CGarden::Remove(CPiece* piece) { std::erase(m_pieces, piece); }

// The first hit in list order wins, so the earliest piece in the list is taken when pieces
// overlap.
CFlowerArranging::CPiece* CFlowerArranging::CGarden::PieceAt(int x, int y) {
  for (CPiece* piece : m_pieces)
    if (piece->HitTest(x, y)) return piece;
  return nullptr;
}

CFlowerArranging::CPiece* CFlowerArranging::CGarden::OnClick(CPiece* dragged, int x, int y, bool clicked) {
  // Without a click the dragged piece is returned unchanged, so the caller sees no change.
  if (!clicked) return dragged;
  // Taking a garden piece while dragging swaps them: the dragged piece is shown in the garden
  // where it is.
  if (CPiece* taken = PieceAt(x, y)) {
    Remove(taken);
    if (dragged) {
      Put(dragged);
      dragged->SetInInventory(false);
    }
    return taken;
  }
  if (!dragged) return nullptr;
  CStebel* stem = dragged->GetCurrentStem();
  // A click one stem height above the garden area also counts, so a flower with its stem hanging
  // below the cursor can be dropped.
  const int below = stem ? int(stem->GetItem()->GetRect().height) : 0;
  if (m_item && (m_item->HitTest(x, y) || m_item->HitTest(x, y + below))) {
    Put(dragged);
    dragged->SetInInventory(false);
    return nullptr;
  }
  // A click outside the garden keeps the piece dragged, and the caller then asks the bouquet.
  return dragged;
}

// ---- Bouquet ----

void CFlowerArranging::CBouquet::Load(CFlowerArranging* room) {
  m_room = room;
  CSpyItemManager& items = room->GetItemManager();
  m_area = items.GetItem("BUKET_AREA");
  m_stems.clear();
  m_right.clear();
  m_placed.clear();
  // Stems are loaded before flowers and m_stems is not changed afterwards, so the pointers to
  // right stems stay valid.
  for (int k = 1; items.HasItem("STEBEL_" + std::to_string(k)); ++k)
    m_stems.emplace_back(items.GetItem("STEBEL_" + std::to_string(k)));
  for (int k = 1; items.HasItem("FLOWER_" + std::to_string(k)); ++k) {
    const std::string name = "FLOWER_" + std::to_string(k);
    // The suffix from the last '_' is kept, so FLOWER_3 gets STEBEL_3. A missing stem leaves the
    // right stem null. Because both lists count from 1, m_right[j] has m_stems[j] as its right
    // stem whenever that stem exists.
    const std::string stemName = "STEBEL" + name.substr(name.rfind('_'));
    CStebel* right = nullptr;
    for (CStebel& stem : m_stems)
      if (stem.GetItem()->GetName() == stemName) right = &stem;
    m_right.emplace_back(room, items.GetItem(name), right);
  }
}

bool CFlowerArranging::CBouquet::IsStemUsed(const CStebel* stem) const {
  return stem && std::any_of(m_placed.begin(), m_placed.end(),
                             [stem](const CPiece* piece) { return piece->GetCurrentStem() == stem; });
}

bool CFlowerArranging::CBouquet::IsComplete() const {
  // A bouquet without places is no puzzle to win by play.
  if (m_stems.empty() || m_placed.size() < m_stems.size()) return false;
  return std::all_of(m_placed.begin(), m_placed.end(), [](const CPiece* piece) { return piece->IsOnRightStem(); });
}

CFlowerArranging::CPiece* CFlowerArranging::CBouquet::OnClick(CPiece* dragged, int x, int y, bool clicked) {
  // Clicks outside the area's rectangle leave the dragged piece unchanged.
  if (!clicked || !m_area || !m_area->GetRect().Contains(int16_t(x), int16_t(y))) return dragged;
  if (!dragged) {
    for (auto it = m_placed.begin(); it != m_placed.end(); ++it) {
      CPiece* piece = *it;
      // Right flowers stay fixed. The first wrong piece under the cursor comes out back on its
      // home stem, and returning at once avoids using the erased iterator.
      if (piece->IsOnRightStem() || !piece->HitTest(x, y)) continue;
      m_placed.erase(it);
      piece->RestoreStem();
      return piece;
    }
    return nullptr;
  }
  const aRect flower = dragged->GetFlower()->GetRect();
  // Each free place is scored by its overlap with the flower divided by the place's area. For
  // example, a 40×40 place overlapped 20×40 scores 800/1600 = 0.5. The highest score wins, and a
  // tie keeps the earlier place. Place j uses stem j, which is also that place's right stem.
  size_t best = 0;
  float bestScore = 0.0f;
  for (size_t j = 0; j < m_right.size() && j < m_stems.size(); ++j) {
    if (IsStemUsed(m_right[j].GetRightStem())) continue;
    const aRect slot = m_right[j].GetSlotRect();
    const aRect common = slot.Intersect(flower);
    const float area = float(slot.width) * float(slot.height);
    const float score = area > 0.0f ? float(common.width) * float(common.height) / area : 0.0f;
    if (score > bestScore) {
      bestScore = score;
      best = j;
    }
  }
  // A flower that overlaps no free place stays on the cursor.
  if (bestScore <= 0.0f) return dragged;
  dragged->AttachStem(&m_stems[best], true);
  dragged->SetInInventory(false);
  m_placed.push_back(dragged);
  return nullptr;
}

void CFlowerArranging::CBouquet::ShowSolution() {
  // Each right flower j is mounted on stem j. The current stem is set before MoveFlowerToStem so
  // the artist's offset applies. If the old stem was stem j itself, the hide is undone by
  // SetInInventory(false), which shows the current stem.
  m_placed.clear();
  for (size_t j = 0; j < m_right.size() && j < m_stems.size(); ++j) {
    CPiece& piece = m_right[j];
    m_stems[j].GetItem()->SetVisible(true);
    if (piece.GetCurrentStem()) piece.GetCurrentStem()->GetItem()->SetVisible(false);
    piece.SetCurrentStem(&m_stems[j]);
    piece.MoveFlowerToStem();
    piece.SetInInventory(false);
    m_placed.push_back(&piece);
  }
}

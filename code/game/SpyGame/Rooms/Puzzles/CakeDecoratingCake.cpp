// The cake of the decorating puzzle: its tiers, their variants, the true decorations and the sample.
#include <algorithm>
#include <cmath>
#include <utility>

#include "game/SpyGame/Rooms/Puzzles/CakeDecorating.h"
#include "game/SpyGame/items/SpyItem.h"
#include "game/SpyGame/items/objects/SpyObjImage.h"
#include "ox2k/gfx/a_image.h"
#include "ox2k/sound/a_sound.h"

namespace CakeDecorating {

namespace {

// Models the cake. Load builds one CCakeTier for each item from CAKE0 up to the first missing
// number, with one CTierDecorations list per ToolsList tool. It then reads each tier's true
// decorations from room_ext.ini and clones the tiers and true variants into the scaled sample.
// Placing and removing go through GetTierAt, and each list shows at most one variant.
// IsListCorrect is the single rule on which IsToolCorrect and IsComplete build. ShowSolution and
// Reset set the cake and the sample straight from the true decorations.
void play(aSound* sound) {
  if (sound) sound->Play(false, false);
}

// The item's start position with its rounded size, as 16-bit values.
aRect startRect(const CSpyItem& item) {
  // Fractional start positions are truncated toward zero, so 12.7 becomes 12.
  const plat::Vec2 pos = item.GetStartPos();
  return aRect(int16_t(pos.x), int16_t(pos.y), item.GetWidthRounded(), item.GetHeightRounded());
}

}  // namespace

uint32_t CenterPixel(const CSpyItem* item) {
  // Only an item whose main object is an image gives a pixel; a null item or any other object
  // gives 0.
  const auto* image = item ? dynamic_cast<const CSpyObjImage*>(item->GetMainObject()) : nullptr;
  aRect rect;
  const aImage* picture = image ? image->GetImage(&rect) : nullptr;
  if (!picture) return 0;
  // Samples the centre of the picture's sub-rectangle: rect (64,0,32,20) reads pixel (80,10).
  return picture->getPixel(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

std::string CTrueDecoration::ToolOfKey(const std::string& key) {
  // Drops the last "_" part. With no underscore, rfind gives npos, and min keeps the whole key.
  std::string tool = key.substr(0, std::min(key.size(), key.rfind('_')));
  const size_t first = tool.find('_');
  // Then drops everything up to the first "_": CAKE1_X_T2 becomes CAKE1_X, then X.
  return first == std::string::npos ? tool : tool.substr(first + 1);
}

// ---- Tier ----

CCakeTier::CCakeTier(CRoomBase* room, CSpyItemManager* items, CSpyItem* tierItem)
    : m_room(room), m_items(items), m_item(tierItem) {}

void CCakeTier::HideAll() {
  for (CTierDecorations& list : m_decorations) {
    for (CSpyItem* variant : list.variants) variant->SetVisible(false);
    list.shown = nullptr;
  }
}

bool CCakeTier::HitTest(int x, int y) const {
  // A shown variant that sticks out past the tier item still counts as a hit on the tier.
  if (m_item && m_item->HitTest(x, y)) return true;
  for (const CTierDecorations& list : m_decorations)
    if (list.shown && list.shown->HitTest(x, y)) return true;
  return false;
}

const CTierDecorations* CCakeTier::FindDecorations(const std::string& toolName) const {
  for (const CTierDecorations& list : m_decorations)
    if (list.toolName == toolName) return &list;
  return nullptr;
}

CTierDecorations* CCakeTier::FindDecorations(const std::string& toolName) {
  // The non-const overload reuses the const search and casts the result back.
  return const_cast<CTierDecorations*>(std::as_const(*this).FindDecorations(toolName));
}

CTierDecorations* CCakeTier::FindDecorationsForItem(const CSpyItem* decoration) {
  if (!decoration) return nullptr;
  const std::string& name = decoration->GetName();
  // The tool is the name up to the first underscore, so X_T3 looks up X; a name with no underscore
  // is used whole.
  return FindDecorations(name.substr(0, name.find('_')));
}

const CTrueDecoration* CCakeTier::FindTrueDecoration(const std::string& toolName) const {
  for (const CTrueDecoration& decoration : m_trueDecorations)
    if (decoration.toolName == toolName) return &decoration;
  return nullptr;
}

bool CCakeTier::PlaceDecoration(CSpyItem* decoration) {
  CTierDecorations* list = FindDecorationsForItem(decoration);
  if (!list || !m_item) return false;
  // Decoration X_T3 on tier CAKE1 wants CAKE1_X_T3, which matches the CAKE1_X_T prefix that Load
  // used to collect the list.
  const std::string wanted = m_item->GetName() + "_" + decoration->GetName();
  const auto found = std::find_if(list->variants.begin(), list->variants.end(),
                                  [&](const CSpyItem* variant) { return variant->GetName() == wanted; });
  if (found == list->variants.end()) return false;
  CSpyItem* variant = *found;
  // A tool shows one variant per tier, so its previous variant is hidden.
  if (list->shown) list->shown->SetVisible(false);
  list->shown = variant;
  variant->SetVisible(true);
  variant->SetColor(decoration->GetColor(), false);
  // The user data carries the swatch name that IsListCorrect compares with the true decoration's
  // colour.
  variant->SetUserData(decoration->GetUserData());
  // Later tools' decorations lie over earlier ones.
  CSpyItem* after = m_item;
  // after ends as the shown variant of the nearest earlier list, or as the tier item when no
  // earlier list shows one.
  for (CTierDecorations& earlier : m_decorations) {
    if (&earlier == list) break;
    if (earlier.shown) after = earlier.shown;
  }
  m_items->MoveItemAfter(variant, after, true);
  return true;
}

bool CCakeTier::IsListCorrect(const CTierDecorations& list) const {
  const CTrueDecoration* truth = FindTrueDecoration(list.toolName);
  // A tool with no true decoration on this tier is right only while it shows nothing.
  if (!truth) return list.shown == nullptr;
  if (!list.shown || list.shown->GetName() != truth->variantName) return false;
  // Colour counts only when the truth names a swatch; the variant's user data must then equal that
  // name.
  return truth->colorName.empty() || list.shown->GetUserData() == truth->colorName;
}

// ---- Cake ----

float CCake::FitScale(const aRect& sample, const aRect& box) {
  // An empty box would divide by zero, so it keeps scale 1.
  if (box.width == 0 || box.height == 0) return 1.0f;
  // The smaller ratio keeps the aspect: a 100×100 sample and a 400×200 box give min(0.25, 0.5) =
  // 0.25.
  return std::min(float(sample.width) / float(box.width), float(sample.height) / float(box.height));
}

plat::Vec2 CCake::FitOffset(const aRect& sample, const aRect& box, float scale) {
  // Centres the scaled box; with the same example the offset is (0, 25).
  return {(float(sample.width) - float(box.width) * scale) * 0.5f,
          (float(sample.height) - float(box.height) * scale) * 0.5f};
}

void CCake::Load(CRoomBase& room) {
  m_items = &room.GetItemManager();
  m_itemSetSound = room.GetSound("cake_item_set");
  m_badSound = room.GetSound("object_click_bad");
  std::vector<std::string> tools;
  room.GetRoomOptions().GetSectionList("Game", "ToolsList", tools);

  m_tiers.clear();
  // A gap in the numbering ends the cake, so CAKE3 is never read without CAKE2.
  for (int n = 0; m_items->HasItem("CAKE" + std::to_string(n)); ++n) {
    const std::string tierName = "CAKE" + std::to_string(n);
    CCakeTier& tier = m_tiers.emplace_back(&room, m_items, m_items->GetItem(tierName));
    for (const std::string& tool : tools) {
      CTierDecorations list;
      list.toolName = tool;
      const std::string prefix = tierName + "_" + tool + "_T";
      // Each item longer than the prefix that starts with it becomes a variant, kept in the item
      // manager's order.
      for (CSpyItem* item : m_items->GetItems())
        if (item->GetName().size() > prefix.size() && item->GetName().compare(0, prefix.size(), prefix) == 0)
          list.variants.push_back(item);
      tier.GetDecorations().push_back(std::move(list));
    }
  }

  aOptionsFile ext = room.GetExtOptions();
  for (CCakeTier& tier : m_tiers) {
    // A tier without its own section has no true decorations.
    if (!ext.SetSection("TrueDecorations_" + tier.GetItem()->GetName())) continue;
    for (ext.FirstKey(); !ext.IsKeysEnd(); ext.NextKey()) {
      const std::string& key = ext.GetKeyName();
      // Only keys that name an existing item are kept, so later GetItem calls on variantName find
      // one.
      if (!m_items->GetItem(key)) continue;  // logged by the item manager
      tier.GetTrueDecorations().push_back({CTrueDecoration::ToolOfKey(key), key, ext.GetKeyValue(), nullptr});
    }
  }

  aRect sample(0, 0, 100, 100);
  // Without SAMPLE_AREA the sample is 100×100 at the origin.
  if (const CSpyItem* area = m_items->GetItem("SAMPLE_AREA")) sample = startRect(*area);
  aRect box;
  bool first = true;
  const auto unite = [&](const CSpyItem& item) {
    // The box becomes the union of the start rectangles of every tier and true variant.
    box = first ? startRect(item) : box.Union(startRect(item));
    first = false;
  };
  for (CCakeTier& tier : m_tiers) {
    unite(*tier.GetItem());
    for (const CTrueDecoration& truth : tier.GetTrueDecorations()) unite(*m_items->GetItem(truth.variantName));
  }
  const float scale = FitScale(sample, box);
  m_scale = {scale, scale};
  m_offset = FitOffset(sample, box, scale);

  const auto cloneAt = [&](const std::string& name) {
    const plat::Vec2 start = m_items->GetItem(name)->GetStartPos();
    // Each clone keeps its place relative to the box: with box.x 300, scale 0.25, sample.x 20 and
    // offset 0, a start x of 340 lands at 30.
    const plat::Vec2 pos{(start.x - box.x) * scale + sample.x + m_offset.x,
                         (start.y - box.y) * scale + sample.y + m_offset.y};
    return m_items->CloneItem(name, name + "_cl", pos, m_scale);
  };
  for (CCakeTier& tier : m_tiers) {
    tier.SetSampleClone(cloneAt(tier.GetItem()->GetName()));
    for (CTrueDecoration& truth : tier.GetTrueDecorations()) truth.sampleClone = cloneAt(truth.variantName);
  }
}

void CCake::Reset() {
  for (CCakeTier& tier : m_tiers) tier.HideAll();
  // Clones are chained after SAMPLE_AREA in tier order, each tier's true clones after its own
  // clone. Without SAMPLE_AREA the first clone stays where it is and the rest follow it.
  CSpyItem* previous = m_items ? m_items->FindItem("SAMPLE_AREA") : nullptr;
  const auto follow = [&](CSpyItem* clone) {
    if (!clone) return;
    if (previous) m_items->MoveItemAfter(clone, previous, true);
    previous = clone;
  };
  for (CCakeTier& tier : m_tiers) {
    follow(tier.GetSampleClone());
    for (CTrueDecoration& truth : tier.GetTrueDecorations()) follow(truth.sampleClone);
  }
  // Only clones whose truth names an existing swatch are recoloured, to that swatch's centre
  // pixel.
  for (CCakeTier& tier : m_tiers)
    for (CTrueDecoration& truth : tier.GetTrueDecorations())
      if (!truth.colorName.empty() && truth.sampleClone)
        if (CSpyItem* swatch = m_items->GetItem(truth.colorName))
          truth.sampleClone->SetColor(CenterPixel(swatch), false);
}

CCakeTier* CCake::GetTierAt(int x, int y) {
  // Searching from the last tier means the last tier wins where tiers overlap.
  for (auto tier = m_tiers.rbegin(); tier != m_tiers.rend(); ++tier)
    if (tier->HitTest(x, y)) return &*tier;
  return nullptr;
}

void CCake::PlaceDecorationAt(CSpyItem* decoration, int x, int y, bool clicked) {
  if (!clicked || !decoration) return;
  CCakeTier* tier = GetTierAt(x, y);
  // A miss, or a tier with no matching variant, stays silent.
  if (tier && tier->PlaceDecoration(decoration)) play(m_itemSetSound);
}

void CCake::RemoveDecoration(const std::string& toolName, int x, int y, bool clicked) {
  if (!clicked) return;
  CCakeTier* tier = GetTierAt(x, y);
  CTierDecorations* list = tier ? tier->FindDecorations(toolName) : nullptr;
  // The bad sound plays both when no tier is hit and when the tier shows nothing of this tool.
  if (list && list->shown) {
    list->shown->SetVisible(false);
    list->shown = nullptr;
    play(m_itemSetSound);
  } else {
    play(m_badSound);
  }
}

bool CCake::HasTrueDecorations() const {
  return std::any_of(m_tiers.begin(), m_tiers.end(),
                     [](const CCakeTier& tier) { return !tier.GetTrueDecorations().empty(); });
}

bool CCake::IsToolCorrect(const CSpyItem* decoration, const std::string& toolName) {
  for (CCakeTier& tier : m_tiers) {
    // The decoration finds the list by its name prefix, while toolName chooses the truth it must
    // match.
    const CTierDecorations* list = tier.FindDecorationsForItem(decoration);
    if (!list) {
      // A tier without a list of this tool can hold none of its decorations; only a true one fails.
      if (tier.FindTrueDecoration(toolName)) return false;
      continue;
    }
    // The list is copied and judged under toolName, so the visible tool's truth applies even if
    // the name prefix differs.
    CTierDecorations judged = *list;
    judged.toolName = toolName;
    if (!tier.IsListCorrect(judged)) return false;
  }
  // Without any true decoration, no tool ever counts as done.
  return HasTrueDecorations();
}

bool CCake::IsComplete() const {
  for (const CCakeTier& tier : m_tiers) {
    for (const CTierDecorations& list : tier.GetDecorations())
      if (!tier.IsListCorrect(list)) return false;
    // A true decoration of a tool that is not in play can never be put on the cake.
    for (const CTrueDecoration& truth : tier.GetTrueDecorations())
      if (!tier.FindDecorations(truth.toolName)) return false;
  }
  return HasTrueDecorations();
}

void CCake::ShowSolution() {
  for (CCakeTier& tier : m_tiers) {
    tier.HideAll();
    for (const CTierDecorations& list : tier.GetDecorations()) {
      const CTrueDecoration* truth = tier.FindTrueDecoration(list.toolName);
      CSpyItem* variant = truth ? m_items->GetItem(truth->variantName) : nullptr;
      if (!variant) continue;
      // The variant is white unless its truth names an existing swatch, in which case it takes
      // that swatch's centre pixel.
      uint32_t color = 0xffffffff;
      if (!truth->colorName.empty() && m_items->HasItem(truth->colorName))
        color = CenterPixel(m_items->GetItem(truth->colorName));
      variant->SetColor(color, false);
      variant->SetVisible(true);
    }
  }
}

}  // namespace CakeDecorating

// The decorating tools and the palette: panels, current decoration, selection frame, colours.
#include <algorithm>

#include "game/SpyGame/Dialogs/TipManager.h"
#include "game/SpyGame/Rooms/Puzzles/CakeDecorating.h"
#include "game/SpyGame/TipNames.h"
#include "game/SpyGame/items/SpyItem.h"
#include "game/SpyGame/items/objects/SpyObject.h"
#include "ox2k/gfx/a_gdi.h"

namespace CakeDecorating {

namespace {

// Highlight colour that CToolSet::Reset gives every tool.
constexpr uint32_t kGreen = 0xff00ff00;

// Optional parts are looked up with FindItem and may be null, so this setter does nothing for a
// null item.
void setVisible(CSpyItem* item, bool shown) {
  if (item) item->SetVisible(shown);
}

// Clicks never hit the item.
void makeUnclickable(CSpyItem* item) {
  // A null item, or one without a main object, is left unchanged.
  if (item && item->GetMainObject()) item->GetMainObject()->SetAlphaClick(255);
}

}  // namespace

// ---- Tool ----

void CTool::Init(const std::string& name, CSpyItemManager* items, bool colorsEnabled) {
  m_name = name;
  m_items = items;
  m_colorsEnabled = colorsEnabled;
  // The icon, window, frame and disable cover are optional and tested for null later. The panel
  // and title are fetched with GetItem.
  m_icon = items->FindItem(name);
  m_panel = items->GetItem(name + "_PANEL");
  m_title = items->GetItem(name + "_TITTLE");
  m_win = items->FindItem(name + "_WIN");
  m_selection = items->FindItem(name + "_SEL");
  m_disable = items->FindItem(name + "_DISABLE");
  m_decorations.clear();
  // Decorations are named name_T0, name_T1 and so on, and collection stops at the first missing
  // index. For example, _T0, _T1 and _T3 give two decorations.
  for (int k = 0; items->HasItem(name + "_T" + std::to_string(k)); ++k)
    m_decorations.push_back(items->GetItem(name + "_T" + std::to_string(k)));
}

void CTool::Reset() {
  // With no decorations nothing is current, and SetVisible then keeps the selection frame hidden.
  m_current = m_decorations.empty() ? nullptr : m_decorations.front();
  m_highlight = 0xff000000;
  m_done = false;
  setVisible(m_win, false);
  makeUnclickable(m_win);
  makeUnclickable(m_panel);
  // The offset between the first decoration and the frame, as laid out in the room, lets
  // SelectItem move the frame to any decoration. For example, a decoration at (100,50) and a frame
  // at (90,40) give (10,10), so selecting one at (200,50) puts the frame at (190,40).
  m_selectionOffset = {0.0f, 0.0f};
  if (m_current && m_selection) {
    const plat::Vec2 first = m_current->GetPos();
    const plat::Vec2 frame = m_selection->GetPos();
    m_selectionOffset = {first.x - frame.x, first.y - frame.y};
  }
  m_active = true;
  setVisible(m_disable, true);
  // Every tool starts hidden; CToolSet::Reset then shows the first one.
  SetVisible(false);
}

void CTool::SetVisible(bool shown) {
  setVisible(m_panel, shown);
  setVisible(m_title, shown);
  for (CSpyItem* item : m_decorations) item->SetVisible(shown);
  setVisible(m_selection, shown && m_current);
}

// A tool without a panel counts as hidden, so GetVisibleTool never returns it.
bool CTool::IsVisible() const { return m_panel && m_panel->IsVisible(); }

bool CTool::IsDecoration(const CSpyItem* item) const {
  return item && std::find(m_decorations.begin(), m_decorations.end(), item) != m_decorations.end();
}

bool CTool::SelectItem(CSpyItem* item) {
  // CToolSet hands every click to every tool, and this guard makes each tool ignore items that are
  // not its own.
  if (!IsVisible() || !m_active || !IsDecoration(item)) return false;
  m_current = item;
  // The item is already current at this point; false only means no frame was moved.
  if (!m_selection) return false;
  m_selection->SetVisible(true);
  const plat::Vec2 pos = item->GetPos();
  m_selection->SetPos({pos.x - m_selectionOffset.x, pos.y - m_selectionOffset.y}, true);
  return true;
}

void CTool::ApplyColor(uint32_t color, const std::string& swatchName) {
  // Tools not named in EnableColorsInTools ignore swatches. Each decoration is tinted and keeps
  // the swatch name as its user data.
  if (!m_colorsEnabled) return;
  for (CSpyItem* item : m_decorations) {
    item->SetColor(color, false);
    item->SetUserData(swatchName);
  }
}

void CTool::RenderHighlight(aGDI& gdi) const {
  if (!IsVisible() || !m_current) return;
  // The double outline, drawn 4 and 3 pixels outside the item, is used only by tools that have no
  // frame item.
  if (!m_selection) {
    const aRect r = m_current->GetRect();
    gdi.color = m_highlight;
    gdi.drawRectXYWH(float(r.x) - 4.0f, float(r.y) - 4.0f, float(r.width) + 8.0f, float(r.height) + 8.0f, false);
    gdi.drawRectXYWH(float(r.x) - 3.0f, float(r.y) - 3.0f, float(r.width) + 6.0f, float(r.height) + 6.0f, false);
  }
  // An inactive tool with no disable cover item gets a translucent dark rectangle over its panel
  // instead.
  if (!m_active && !m_disable) {
    gdi.color = 0xa0000000;
    gdi.drawRect(m_panel->GetRect(), true);
  }
}

void CTool::Serialize(aSerialize::aSerializeUnit& unit) {
  // One unnamed object at version 0 holds the current decoration as an item reference, followed by
  // the active and done flags.
  aSerialize::aSerializeUnitPtr block = unit.beginObject(std::string(), 0);
  if (!block) return;
  aSerialize::serializeVersion(*block, 0);
  m_items->SerializeItemRef(*block, m_current, true);
  aSerialize::serializeValue(*block, m_active);
  aSerialize::serializeValue(*block, m_done);
  block->endOperation();
}

// ---- Tool set ----

void CToolSet::Load(const aOptionsFile& roomOptions, CSpyItemManager* items) {
  std::vector<std::string> names, colored;
  // A tool gets colours only when its name also appears in EnableColorsInTools.
  roomOptions.GetSectionList("Game", "ToolsList", names);
  roomOptions.GetSectionList("Game", "EnableColorsInTools", colored);
  m_tools.clear();
  for (const std::string& name : names) {
    CTool& tool = m_tools.emplace_back();
    tool.Init(name, items, std::find(colored.begin(), colored.end(), name) != colored.end());
  }
}

void CToolSet::Reset() {
  for (CTool& tool : m_tools) {
    tool.Reset();
    tool.SetHighlightColor(kGreen);
  }
  // The first tool of ToolsList starts shown, and its first decoration is made current again.
  if (!m_tools.empty()) m_tools.front().SetVisible(true);
  if (CTool* visible = GetVisibleTool()) {
    visible->SetCurrent(visible->GetDecorations().empty() ? nullptr : visible->GetDecorations().front());
  }
}

CTool* CToolSet::GetVisibleTool() {
  for (CTool& tool : m_tools)
    if (tool.IsVisible()) return &tool;
  return nullptr;
}

void CToolSet::OnItemClick(CSpyItem* item, CTipManager* tips) {
  CTool* visible = GetVisibleTool();
  // The tip goes to the visible tool's icon position plus its half size. With no visible tool or
  // no icon, it goes to (0,0).
  int32_t tipX = 0, tipY = 0;
  if (visible && visible->GetIcon()) {
    const plat::Vec2 pos = visible->GetIcon()->GetPos();
    const plat::Vec2 half = visible->GetIcon()->GetHalfSize();
    tipX = int32_t(pos.x + half.x);
    tipY = int32_t(pos.y + half.y);
  }
  // Each tool sees the click. When a tool other than the last one taken as visible turns out
  // visible after SelectItem, the earlier one is hidden and this one becomes the visible tool.
  for (CTool& tool : m_tools) {
    if (item && item == tool.GetIcon() && tips) tips->ShowTip(TipNames::CakeIcon, tipX, tipY, std::wstring());
    tool.SelectItem(item);
    if (&tool != visible && tool.IsVisible()) {
      if (visible) visible->SetVisible(false);
      visible = &tool;
    }
  }
}

void CToolSet::ApplyColor(CSpyItem* swatch) {
  if (!swatch) return;
  // The colour is read from the swatch's centre pixel and offered to every tool.
  const uint32_t color = CenterPixel(swatch);
  for (CTool& tool : m_tools) tool.ApplyColor(color, swatch->GetName());
}

void CToolSet::ShowNextTool() {
  CTool* visible = GetVisibleTool();
  if (!visible) return;
  // The search starts just after the visible tool's index, found by pointer difference, and skips
  // tools that are done. It does not wrap, so from the last tool, or when all later tools are
  // done, the visible tool stays.
  for (auto tool = m_tools.begin() + (visible - m_tools.data()) + 1; tool != m_tools.end(); ++tool) {
    if (tool->IsDone()) continue;
    visible->SetVisible(false);
    tool->SetVisible(true);
    return;
  }
}

}  // namespace CakeDecorating

/*
 * Keeps a list of caller-owned items in display order and maps the vertical scroll position onto
 * them. Every change of the list goes through ContentsChanged, which sums the slot heights into
 * the content size, clamps the scroll position and recomputes the first visible item and its
 * offset; OnPositionChanged repeats that recomputation on scrolling. ItemAt, ScrollIntoView and
 * DrawSelf walk from that first visible item, so they rely on it being current. Selection lives in
 * each item's flag, with a current and an anchor index steering clicks.
 */
#include "ox2k/gui/a_listbox.h"

#include <algorithm>

#include "ox2k/core/a_application.h"
#include "ox2k/core/a_log.h"
#include "ox2k/gfx/a_gdi.h"
#include "ox2k/gfx/a_graphServer.h"
#include "ox2k/gui/a_buttonBase.h"
#include "ox2k/gui/a_guiDrawer.h"
#include "ox2k/gui/a_scrollbar.h"
#include "ox2k/util/a_caseless.h"

namespace GUI {

Listbox::Listbox(const std::string& name) : ScrollContainer(name) {
  AddProperty("Sorting", &m_Sorting);
  AddProperty("Multiselect", &m_Multiselect);
  AddProperty("Bounds", &m_Bounds);
  AddProperty("SelectionColor", &m_SelectionColor);
  AddEvent("ListContentsChanged");
  AddEvent("SelectionChanged");
  AddEvent("SortingModeChanged");
  AddEvent("MultiselectModeChanged");
}

Listbox::~Listbox() = default;

void Listbox::EndFillProperties() {
  ScrollContainer::EndFillProperties();
  if (m_Sorting.set) {
    // Any word but ascend or descend, compared without case, means Unsorted.
    const std::string& w = m_Sorting.value;
    SetSortingMode(ox2k::caselessEqual(w, "ascend") ? Ascending : ox2k::caselessEqual(w, "descend") ? Descending
                                                                                                      : Unsorted);
  }
  if (m_Multiselect.set) SetMultiselect(GetBool(m_Multiselect));
  if (m_Bounds.set) {
    // Bounds is read as the left, right, top and bottom insets.
    const auto b = GetHex4(m_Bounds);
    m_left = int32_t(b[0]);
    m_right = int32_t(b[1]);
    m_top = int32_t(b[2]);
    m_bottom = int32_t(b[3]);
  }
  if (m_SelectionColor.set) SplitColor(GetColor(m_SelectionColor), m_selectionColor);
}

void Listbox::Initialize() {
  ScrollContainer::Initialize();
  if (GetHorzScrollbar()) GetHorzScrollbar()->SetPageSize(GetAreaRect().width);
  if (GetVertScrollbar()) GetVertScrollbar()->SetPageSize(GetAreaRect().height);
}

// Calls through a member pointer so that a subclass's override of the handler runs, with this list
// box as the sender.
void Listbox::FireEvent(void (Listbox::*handler)(WidgetEventArgs&)) {
  WidgetEventArgs w(this);
  (this->*handler)(w);
}

void Listbox::OnListContentsChanged(WidgetEventArgs& args) { LaunchEvent("ListContentsChanged", args); }
void Listbox::OnSelectionChanged(WidgetEventArgs& args) { LaunchEvent("SelectionChanged", args); }
void Listbox::OnSortingModeChanged(WidgetEventArgs& args) { LaunchEvent("SortingModeChanged", args); }
void Listbox::OnMultiselectModeChanged(WidgetEventArgs& args) { LaunchEvent("MultiselectModeChanged", args); }

int32_t Listbox::SlotHeight(const ListboxItem* item) const {
  // Example: an item 18.7 high with top 2 and bottom 3 takes a slot of 18 + 5 = 23.
  return int32_t(item->GetSize().y) + m_top + m_bottom;
}

ListboxItem* Listbox::GetItem(int32_t index) const {
  return index >= 0 && index < GetItemCount() ? m_items[size_t(index)] : nullptr;
}

void Listbox::AddItem(ListboxItem* item) {
  if (!item) return;
  // No sorting and no check for duplicates: the same pointer added twice is listed twice.
  m_items.push_back(item);
  ContentsChanged();
}

bool Listbox::RemoveItem(int32_t index) {
  if (index < 0 || index >= GetItemCount()) {
    a_log("Listbox::RemoveItem - item index %i is out of range", index);
    return false;
  }
  m_items.erase(m_items.begin() + index);
  // Indices after the removed one shift down by one, and one pointing at it becomes −1; e.g.
  // removing 2 moves a current 5 to 4.
  for (int32_t* i : {&m_current, &m_anchor}) {
    if (*i == index)
      *i = -1;
    else if (*i > index)
      --*i;
  }
  if (m_firstVisible > index) --m_firstVisible;
  ContentsChanged();
  return true;
}

void Listbox::ClearItems() {
  m_items.clear();
  m_current = m_anchor = -1;
  ContentsChanged();
}

void Listbox::ContentsChanged() {
  float height = 0.0f;
  for (const ListboxItem* item : m_items) height += float(SlotHeight(item));
  SetContentSize(GetContentWidth(), height);
  // FindFirstVisible leaves both values when no item reaches the position, as on an empty list, so
  // an index past the end is reset here first.
  if (m_firstVisible >= GetItemCount()) {
    m_firstVisible = 0;
    m_firstOffset = 0;
  }
  const float before = GetVertScrollPosition();
  SetScrollPosition(GetHorzScrollPosition(), before);  // clamps to the new content
  FindFirstVisible();
  FireEvent(&Listbox::OnListContentsChanged);
}

bool Listbox::IsItemSelected(int32_t index) const {
  if (index < 0 || index >= GetItemCount()) {
    a_log("Listbox::IsItemSelected - item index %i is out of range", index);
    return false;
  }
  return m_items[size_t(index)]->selected;
}

void Listbox::SetItemSelected(int32_t index, bool selected) {
  if (index < 0 || index >= GetItemCount()) {
    a_log("Listbox::SetItemSelected - item index %i is out of range", index);
    return;
  }
  ListboxItem* item = m_items[size_t(index)];
  if (item->selected == selected) return;
  item->selected = selected;
  FireEvent(&Listbox::OnSelectionChanged);
}

void Listbox::ClearSelection(bool notify) {
  bool any = false;
  for (ListboxItem* item : m_items) {
    any = any || item->selected;
    item->selected = false;
  }
  m_current = -1;
  // The anchor stays, so a later shift-click still ranges from it.
  if (any && notify) FireEvent(&Listbox::OnSelectionChanged);
}

int32_t Listbox::GetSelectedCount() const {
  return int32_t(std::count_if(m_items.begin(), m_items.end(), [](const ListboxItem* i) { return i->selected; }));
}

void Listbox::SetMultiselect(bool on) {
  if (on == m_multiselect) return;
  m_multiselect = on;
  FireEvent(&Listbox::OnMultiselectModeChanged);
}

void Listbox::SetSortingMode(int32_t mode) {
  // Unsorted keeps the present order, and a mode outside the enum is stored without sorting.
  if (mode == m_sorting) return;
  if (mode == Ascending)
    std::sort(m_items.begin(), m_items.end(), [](const ListboxItem* a, const ListboxItem* b) { return a->IsLess(*b); });
  else if (mode == Descending)
    std::sort(m_items.begin(), m_items.end(),
              [](const ListboxItem* a, const ListboxItem* b) { return a->IsGreater(*b); });
  m_sorting = mode;
  FireEvent(&Listbox::OnSortingModeChanged);
}

int32_t Listbox::ItemAt(int x, int y) const {
  const aRect& area = GetAreaRect();
  if (x < 0 || y < 0 || x >= int(area.width) || y >= int(area.height)) return -1;
  // Coordinates are widget-local; the walk starts at the first visible item's top, m_firstOffset
  // (zero or negative) from the widget's top. Example: offset −5 and 20-pixel slots put the first
  // visible item at y < 15 and the next at y < 35.
  int32_t bottom = m_firstOffset;
  for (int32_t i = std::max(0, m_firstVisible); i < GetItemCount(); ++i) {
    bottom += SlotHeight(m_items[size_t(i)]);
    if (y < bottom) return i;
  }
  return -1;
}

void Listbox::FindFirstVisible() {
  // Finds the first item whose bottom lies below the position. Example: three 20-pixel slots at
  // position 30 give item 1 with offset 20 − 30 = −10.
  const float position = GetVertScrollPosition();
  int32_t top = 0;
  for (int32_t i = 0; i < GetItemCount(); ++i) {
    const int32_t bottom = top + SlotHeight(m_items[size_t(i)]);
    if (float(bottom) > position) {
      m_firstVisible = i;
      m_firstOffset = top - int32_t(position);
      return;
    }
    top = bottom;
  }
}

void Listbox::OnPositionChanged(WidgetEventArgs& args) {
  FindFirstVisible();
  ScrollContainer::OnPositionChanged(args);
}

void Listbox::ScrollIntoView(int32_t index) {
  // The first visible item is partly hidden above; scrolling by its negative offset brings its top
  // to the widget's top.
  if (index == m_firstVisible && m_firstOffset != 0) {
    SetScrollPosition(GetHorzScrollPosition(), GetVertScrollPosition() + float(m_firstOffset));
    return;
  }
  int32_t b = m_firstOffset;
  // Sums heights from the first visible item through index; an index before the first visible one
  // leaves the sum at the offset, so nothing scrolls. Example: offset −4, three 20-pixel items,
  // index 2 and a 50-pixel area give 56, so it scrolls down 6.
  for (int32_t i = m_firstVisible; i <= index && i < GetItemCount(); ++i) b += int32_t(m_items[size_t(i)]->GetSize().y);
  const int32_t height = GetAreaRect().height;
  if (b > height) SetScrollPosition(GetHorzScrollPosition(), GetVertScrollPosition() + float(b - height));
}

bool Listbox::OnMouseDown(MouseEventArgs& args) {
  // Only a left click on an item changes the selection; the widget's own handling runs in every
  // case.
  if (args.button != 0) return ScrollContainer::OnMouseDown(args);
  const int32_t index = ItemAt(args.x, args.y);
  if (index < 0) return ScrollContainer::OnMouseDown(args);
  const bool ctrl = (args.modifiers & ModCtrl) != 0;
  const bool shift = (args.modifiers & ModShift) != 0;
  // Ctrl toggles the item but will not deselect the last selected one.
  if (m_multiselect && ctrl) {
    if (!m_items[size_t(index)]->selected) {
      m_current = m_anchor = index;
      SetItemSelected(index, true);
    } else if (GetSelectedCount() > 1) {
      m_current = m_anchor = -1;
      SetItemSelected(index, false);
    }
  } else if (m_multiselect && shift) {
    // Shift selects from the anchor (the clicked item when there is none) through the clicked item
    // and clears the rest; the anchor stays, and the event fires even when nothing changed.
    if (m_anchor < 0) m_anchor = index;
    const int32_t lo = std::min(m_anchor, index), hi = std::max(m_anchor, index);
    for (int32_t i = 0; i < GetItemCount(); ++i) m_items[size_t(i)]->selected = i >= lo && i <= hi;
    m_current = index;
    FireEvent(&Listbox::OnSelectionChanged);
  } else if (!m_items[size_t(index)]->selected || GetSelectedCount() > 1) {
    ClearSelection(false);
    m_current = m_anchor = index;
    SetItemSelected(index, true);
  }
  ScrollIntoView(index);
  return ScrollContainer::OnMouseDown(args);
}

bool Listbox::OnKeyDown(KeybEventArgs& args) {
  // No keyboard navigation: the key only reaches script handlers, and the result is whatever they
  // set in handled.
  LaunchEvent("KeyDown", args);
  return args.handled;
}

void Listbox::UpdateSelf(float dt) {
  for (ListboxItem* item : m_items) item->Update(dt);
}

void Listbox::DrawSelectionRect(const aRect& rect) {
  aGDI* gdi = GetSharedGDI();
  // Packs the RGBA floats as ARGB, with alpha in the top byte.
  gdi->color = uint32_t(ColorByte(m_selectionColor[3])) << 24 | uint32_t(ColorByte(m_selectionColor[0])) << 16 |
               uint32_t(ColorByte(m_selectionColor[1])) << 8 | ColorByte(m_selectionColor[2]);
  gdi->drawRect(rect, true);
}

void Listbox::DrawSelf() {
  aApplication* app = aApplication::get();
  aGraphServer* graph = app ? app->graphServer() : nullptr;
  const aRect screen = GetScreenRect();
  const aRect saved = graph ? graph->viewport() : aRect();
  // Clips to the part of the widget inside the current viewport, which is restored at the end;
  // without a graph server nothing is clipped.
  if (graph) graph->setViewport(saved.Intersect(screen));
  // Horizontal scrolling shifts every row left.
  const int x = screen.x - int(GetHorzScrollPosition());
  int y = screen.y + m_firstOffset;
  const int bottom = screen.y + int(screen.height);
  const int width = screen.width;
  // Stops once a slot would start at or below the widget's bottom.
  for (int32_t i = std::max(0, m_firstVisible); i < GetItemCount() && y < bottom; ++i) {
    ListboxItem* item = m_items[size_t(i)];
    const int slot = SlotHeight(item);
    if (item->selected) DrawSelectionRect(aRect(int16_t(x), int16_t(y), uint16_t(width), uint16_t(slot)));
    // The insets come off the slot, and a slot smaller than its insets gets zero size; e.g. width
    // 100 with left and right insets of 4 draws the item 92 wide.
    item->Draw(aRect(int16_t(x + m_left), int16_t(y + m_top), uint16_t(std::max(0, width - m_left - m_right)),
                     uint16_t(std::max(0, slot - m_top - m_bottom))));
    y += slot;
  }
  if (graph) graph->setViewport(saved);
}

}  // namespace GUI

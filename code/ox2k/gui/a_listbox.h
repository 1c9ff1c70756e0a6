// List boxes: a vertical list of items of varying height, scrolled by the container's vertical bar,
// with single or multiple selection, sorting by the items' own order and click-to-select that scrolls
// the clicked item into view.
//
// Model
// - Items are ListboxItem objects owned by the caller; the list box keeps pointers in display order
//   and never deletes them. Each item carries its selected flag, which sorting keeps.
// - Each item takes a slot: its height (truncated) plus the top and bottom insets of Bounds; the item
//   itself is drawn inside the slot less all four insets, over the selection colour when selected.
// - The content height and the vertical bar's document size are kept at the sum of the slot heights
//   by AddItem, RemoveItem and ClearItems, which fire "ListContentsChanged".
// - Scrolling keeps the first visible item and how far it starts above the top.
// - Events: "PositionChanged", "ListContentsChanged", "SelectionChanged", "SortingModeChanged",
//   "MultiselectModeChanged".
// Failure: indices outside the list are logged and ignored; without bars the list never scrolls.
#pragma once
#include <cstdint>
#include <vector>

#include "ox2k/gui/a_guiParsers.h"
#include "ox2k/gui/a_scrollContainer.h"

namespace GUI {

// An entry of a list box, defined by the caller.
class ListboxItem {
 public:
  virtual ~ListboxItem() = default;
  // Width and height in pixels; the list box uses the height.
  virtual Point GetSize() const = 0;
  // Draws the item into the rectangle (absolute pixels).
  virtual void Draw(const aRect& rect) = 0;
  virtual void Update(float dt) {}
  virtual bool IsGreater(const ListboxItem& other) const = 0;
  virtual bool IsLess(const ListboxItem& other) const = 0;

  bool selected = false;
};

class Listbox : public ScrollContainer {
 public:
  enum Sorting : int32_t { Ascending = 0, Descending = 1, Unsorted = 2 };

  explicit Listbox(const std::string& name);
  ~Listbox() override;

  // The widget's properties, then Sorting, Multiselect, Bounds, SelectionColor.
  void EndFillProperties() override;
  const char* GetType() const override { return "Listbox"; }
  bool IsKindOf(const std::string& className) const override {
    return className == "Listbox" || ScrollContainer::IsKindOf(className);
  }
  // The container's, then the bars' page sizes.
  void Initialize() override;
  // The visible items from the first visible one, clipped to the widget.
  void DrawSelf() override;
  // Every item's Update.
  void UpdateSelf(float dt) override;
  bool CanFocus() const override { return true; }
  // Left button: click selection and scrolling into view; then the widget's handling.
  bool OnMouseDown(MouseEventArgs& args) override;
  // Fires "KeyDown" only.
  bool OnKeyDown(KeybEventArgs& args) override;
  // Finds the first visible item for the vertical position; then "PositionChanged".
  void OnPositionChanged(WidgetEventArgs& args) override;

  // A filled rectangle in the selection colour.
  virtual void DrawSelectionRect(const aRect& rect);
  virtual void OnListContentsChanged(WidgetEventArgs& args);
  virtual void OnSelectionChanged(WidgetEventArgs& args);
  virtual void OnSortingModeChanged(WidgetEventArgs& args);
  virtual void OnMultiselectModeChanged(WidgetEventArgs& args);

  // Appends an item (null ignored) without sorting; "ListContentsChanged".
  void AddItem(ListboxItem* item);
  // Takes the item out of the list (the caller still owns it); false for an index outside the list
  // (logged). Current and anchor indices follow; "ListContentsChanged".
  bool RemoveItem(int32_t index);
  // Empties the list; "ListContentsChanged".
  void ClearItems();
  int32_t GetItemCount() const { return int32_t(m_items.size()); }
  // Null outside the list.
  ListboxItem* GetItem(int32_t index) const;

  // The item's flag; false with a log line outside the list.
  bool IsItemSelected(int32_t index) const;
  // Sets the flag, "SelectionChanged" when it changed; a log line outside the list.
  void SetItemSelected(int32_t index, bool selected);
  // Clears every flag and the current index; "SelectionChanged" when something was selected and notify.
  void ClearSelection(bool notify);
  int32_t GetSelectedCount() const;
  // On a change stores it and fires "MultiselectModeChanged".
  void SetMultiselect(bool on);
  bool IsMultiselect() const { return m_multiselect; }
  // On a change sorts (ascending by IsLess, descending by IsGreater, none), stores it and fires
  // "SortingModeChanged".
  void SetSortingMode(int32_t mode);
  int32_t GetSortingMode() const { return m_sorting; }
  // The item at the widget point, or −1 outside the widget or below the last item.
  int32_t ItemAt(int x, int y) const;
  // Slot height of an item: its height truncated plus the top and bottom insets.
  int32_t SlotHeight(const ListboxItem* item) const;

  int32_t GetCurrentIndex() const { return m_current; }
  int32_t GetAnchorIndex() const { return m_anchor; }
  int32_t GetFirstVisible() const { return m_firstVisible; }
  int32_t GetFirstItemOffset() const { return m_firstOffset; }
  int32_t GetLeftInset() const { return m_left; }
  int32_t GetRightInset() const { return m_right; }
  int32_t GetTopInset() const { return m_top; }
  int32_t GetBottomInset() const { return m_bottom; }

 private:
  void FireEvent(void (Listbox::*handler)(WidgetEventArgs&));
  // First visible item and its offset for the vertical position; both stay when no item reaches it.
  void FindFirstVisible();
  // Content height from the slots; scroll position and first visible item made valid again.
  void ContentsChanged();
  void ScrollIntoView(int32_t index);

  std::vector<ListboxItem*> m_items;
  int32_t m_sorting = Unsorted;
  bool m_multiselect = false;
  int32_t m_right = 0, m_left = 0, m_bottom = 0, m_top = 0;
  int32_t m_current = -1;
  int32_t m_anchor = -1;
  int32_t m_firstVisible = 0;
  int32_t m_firstOffset = 0;
  float m_selectionColor[4] = {1, 1, 1, 1};  // R, G, B, A
  Property m_Sorting, m_Multiselect, m_Bounds, m_SelectionColor;
};

}  // namespace GUI

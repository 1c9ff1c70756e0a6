/*
 * Tests the listbox widget, loaded from an agui description with a vertical scrollbar and filled
 * with ten items whose key and height the test chooses. Clicks go through step() as press and
 * release frames, so selection, anchoring and scrolling are checked the way a user would trigger
 * them. Other tests cover insets read from the Bounds property, sorting, content height kept in
 * step with the scrollbar's document and page sizes, logging of bad indices, and drawing of the
 * selection colour.
 */
#include <gtest/gtest.h>

#include "ox2k/gui/a_listbox.h"
#include "ox2k/gui/a_scrollbar.h"
#include "widget_fixture.h"

namespace gui_test {
namespace {

using V = std::vector<std::string>;
// Scan codes held during a click so that it acts as a Shift-click or a Ctrl-click.
constexpr uint8_t kShift = 0x2A, kCtrl = 0x1D;

// An item of a given height that records where it was drawn.
class Item : public GUI::ListboxItem {
 public:
  // drawn may be null, and then Draw records nothing.
  Item(int key, float height, std::vector<aRect>* drawn = nullptr) : key(key), height(height), drawn(drawn) {}
  GUI::Point GetSize() const override { return {50.0f, height}; }
  void Draw(const aRect& rect) override {
    if (drawn) drawn->push_back(rect);
  }
  // Update adds up dt, so tests can check that the list forwards its update time to items.
  void Update(float dt) override { updated += dt; }
  // Every item in these tests is an Item, so the static_cast in both comparisons holds; sorting
  // orders items by key.
  bool IsGreater(const GUI::ListboxItem& o) const override { return key > static_cast<const Item&>(o).key; }
  bool IsLess(const GUI::ListboxItem& o) const override { return key < static_cast<const Item&>(o).key; }
  int key;
  float height;
  std::vector<aRect>* drawn;
  float updated = 0.0f;
};

// A list 100 × 50 at (0, 0) with a vertical bar at its right, and ten items 20 high keyed 0..9.
class ListboxTest : public WidgetTest {
 protected:
  // keys is extra property text spliced into the list block, such as " Multiselect 1". The
  // scrollbar is named after the list plus _auto_vscroll, and the tests below expect it to track
  // the list.
  void build(const std::string& keys = "") {
    loadAgui("listbox list\n{\n AreaRect 0 0 100 50\n" + keys +
             "\n scrollbar list_auto_vscroll\n {\n  AreaRect 100 0 10 50\n  Vertical 1\n"
             "  widget list_auto_vscroll_auto_thumb\n  {\n   AreaRect 0 0 10 10\n  }\n }\n}\n");
    list = find<GUI::Listbox>("list");
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < 10; ++i) {
      items.push_back(std::make_unique<Item>(i, 20.0f, &drawn));
      // The items vector owns the items; the list is given raw pointers only.
      list->AddItem(items.back().get());
    }
  }
  // A click takes three frames (released, pressed, released) with the same keys held throughout,
  // so the widget sees a full press and release.
  void click(int x, int y, std::vector<uint8_t> keys = {}) {
    step(x, y, false, false, keys);
    step(x, y, true, false, keys);
    step(x, y, false, false, keys);
  }
  // Collects the indices whose selected flag is set, in list order.
  std::vector<int> selected() const {
    std::vector<int> out;
    for (int i = 0; i < list->GetItemCount(); ++i)
      if (list->GetItem(i)->selected) out.push_back(i);
    return out;
  }
  GUI::Listbox* list = nullptr;
  std::vector<std::unique_ptr<Item>> items;
  std::vector<aRect> drawn;
};

TEST_F(ListboxTest, SingleSelectionMovesWithOneEvent) {
  build();
  list->SetItemSelected(1, true);
  rec.watch(list, {"SelectionChanged"});
  // With 20-pixel rows, y 45 falls in item 2 (rows 40..60).
  click(10, 45);  // item 2
  EXPECT_EQ(selected(), (std::vector<int>{2}));
  EXPECT_EQ(rec.take(), (V{"list:SelectionChanged"}));
  click(10, 45);  // the only selected item: nothing changes
  EXPECT_EQ(rec.take(), V{});
  // The current index stays on the clicked item.
  EXPECT_EQ(list->GetCurrentIndex(), 2);
}

TEST_F(ListboxTest, ShiftAndCtrlClicksInMultiselect) {
  build(" Multiselect 1");
  EXPECT_TRUE(list->IsMultiselect());
  click(10, 5);          // item 0
  click(10, 45, {kShift});  // item 2: range 0..2
  EXPECT_EQ(selected(), (std::vector<int>{0, 1, 2}));
  click(10, 25, {kCtrl});  // item 1 off
  EXPECT_EQ(selected(), (std::vector<int>{0, 2}));
  click(10, 5, {kCtrl});
  click(10, 45, {kCtrl});  // the last selected one stays
  EXPECT_EQ(selected(), (std::vector<int>{2}));
  click(10, 25, {kCtrl});  // item 1 on, anchor 1
  // Shift-click ranges from the anchor, which the last Ctrl-click set to 1. So 0..1 is selected
  // and the anchor does not move.
  click(10, 5, {kShift});
  EXPECT_EQ(selected(), (std::vector<int>{0, 1}));
  EXPECT_EQ(list->GetAnchorIndex(), 1);
}

TEST_F(ListboxTest, BoundsAreHexInsetsAddedToEverySlot) {
  // Bounds are read as hex, so 10 becomes a left inset of 16, followed by 0 right, 2 top and 2
  // bottom.
  build(" Bounds 10 0 2 2");
  EXPECT_EQ(list->GetLeftInset(), 16);
  EXPECT_EQ(list->GetRightInset(), 0);
  EXPECT_EQ(list->GetTopInset(), 2);
  EXPECT_EQ(list->GetBottomInset(), 2);
  // Each slot is 20 + 2 + 2 = 24 high, so ten items give 240, and y 24 is the first row of item 1.
  EXPECT_EQ(list->SlotHeight(items[0].get()), 24);
  EXPECT_FLOAT_EQ(list->GetContentHeight(), 240.0f);
  EXPECT_EQ(list->ItemAt(5, 23), 0);
  EXPECT_EQ(list->ItemAt(5, 24), 1);
  frame([&] { server->Render(); });
  // Slots start at 0, 24 and 48 inside the 50-pixel list; the slot starting at 72 lies outside it.
  ASSERT_GE(drawn.size(), 3u);
  // Item rects start at the left inset with width 100 − 16 = 84, and at the top inset 2 within
  // each slot, so the second item is drawn at 24 + 2 = 26.
  EXPECT_EQ(drawn[0], aRect(16, 2, 84, 20));
  EXPECT_EQ(drawn[1], aRect(16, 26, 84, 20));
  EXPECT_EQ(drawn.size(), 3u);  // the fourth slot starts below the list
}

TEST_F(ListboxTest, SortingOnlyWhenTheModeChanges) {
  build();
  list->GetItem(3)->selected = true;
  rec.watch(list, {"SortingModeChanged"});
  // The list starts unsorted, so this call raises no event; only the next two mode changes are
  // counted.
  list->SetSortingMode(GUI::Listbox::Unsorted);
  list->SetSortingMode(GUI::Listbox::Descending);
  EXPECT_EQ(static_cast<Item*>(list->GetItem(0))->key, 9);
  // Descending puts keys 9..0 at indices 0..9, so key 3 lands at index 6 with its selected flag.
  EXPECT_TRUE(list->GetItem(6)->selected);  // item 3 keeps its flag
  list->SetSortingMode(GUI::Listbox::Ascending);
  EXPECT_EQ(static_cast<Item*>(list->GetItem(0))->key, 0);
  EXPECT_EQ(rec.take(), (V{"list:SortingModeChanged", "list:SortingModeChanged"}));
}

TEST_F(ListboxTest, ContentsKeepContentHeightAndBarDocument) {
  build();
  auto* bar = find<GUI::Scrollbar>("list_auto_vscroll");
  // Ten 20-pixel items give a 200-pixel document, and the page is the list's 50-pixel height.
  EXPECT_FLOAT_EQ(bar->GetDocumentSize(), 200.0f);
  EXPECT_FLOAT_EQ(bar->GetPageSize(), 50.0f);
  rec.watch(list, {"ListContentsChanged"});
  list->SetScrollPosition(0, 150);
  // 150 / 20 = 7.5, so item 7 is the first visible one.
  EXPECT_EQ(list->GetFirstVisible(), 7);
  EXPECT_EQ(list->RemoveItem(9), true);
  // Removing one item shrinks the content to 180. The largest scroll position becomes 180 − 50 =
  // 130, and the first visible item becomes 130 / 20 = 6.5, that is item 6.
  EXPECT_FLOAT_EQ(bar->GetDocumentSize(), 180.0f);
  EXPECT_FLOAT_EQ(list->GetVertScrollPosition(), 130.0f);  // clamped to the shorter content
  EXPECT_EQ(list->GetFirstVisible(), 6);
  // Index 9 no longer exists after the removal, so the call fails and is logged.
  EXPECT_FALSE(list->RemoveItem(9));
  EXPECT_TRUE(log->hasLine("Listbox::RemoveItem - item index 9 is out of range"));
  list->ClearItems();
  EXPECT_FLOAT_EQ(list->GetContentHeight(), 0.0f);
  EXPECT_FLOAT_EQ(list->GetVertScrollPosition(), 0.0f);
  // RemoveItem and ClearItems each raise ListContentsChanged once; the failed removal raises none.
  EXPECT_EQ(rec.take(), (V{"list:ListContentsChanged", "list:ListContentsChanged"}));
}

TEST_F(ListboxTest, BarScrollsTheFirstVisibleItem) {
  build();
  auto* bar = find<GUI::Scrollbar>("list_auto_vscroll");
  rec.watch(list, {"PositionChanged"});
  // At position 45 the first visible item is 2 (rows 40..60), shown 5 pixels above the top. View y
  // 14 is content 59, still item 2, and view y 15 is content 60, item 3.
  bar->SetScrollPosition(45);
  EXPECT_EQ(list->GetFirstVisible(), 2);
  EXPECT_EQ(list->GetFirstItemOffset(), -5);
  EXPECT_EQ(list->ItemAt(5, 14), 2);
  EXPECT_EQ(list->ItemAt(5, 15), 3);
  // x −1 is left of the list, so no item is hit.
  EXPECT_EQ(list->ItemAt(-1, 15), -1);
  EXPECT_EQ(rec.take(), (V{"list:PositionChanged"}));
  // Clicking the partly hidden first item brings its top to the top.
  click(10, 5);
  // Clicking view y 5 hits item 2, whose top is at 40.
  EXPECT_FLOAT_EQ(list->GetVertScrollPosition(), 40.0f);
  EXPECT_FLOAT_EQ(bar->GetScrollPosition(), 40.0f);
  EXPECT_EQ(list->GetFirstItemOffset(), 0);
  // Clicking the partly hidden last row scrolls its bottom into view.
  click(10, 45);  // item 4, rows 40..60
  // After scrolling to 40, view y 45 is content 85 in item 4 (80..100). Bringing its bottom to the
  // list's bottom gives 100 − 50 = 50.
  EXPECT_FLOAT_EQ(list->GetVertScrollPosition(), 50.0f);
}

TEST_F(ListboxTest, OutOfRangeIndicesAreLogged) {
  build();
  EXPECT_FALSE(list->IsItemSelected(10));
  list->SetItemSelected(-1, true);
  EXPECT_TRUE(log->hasLine("Listbox::IsItemSelected - item index 10 is out of range"));
  EXPECT_TRUE(log->hasLine("Listbox::SetItemSelected - item index -1 is out of range"));
  // The list reports itself as a kind of ScrollContainer and can take focus.
  EXPECT_TRUE(list->IsKindOf("ScrollContainer"));
  EXPECT_TRUE(list->CanFocus());
}

TEST_F(ListboxTest, SelectedItemsDrawOverTheSelectionColour) {
  build(" SelectionColor ff00ff00");
  list->SetItemSelected(1, true);
  frame([&] { server->Render(); });
  // Item 1 covers y 20..40, so (50, 30) shows the selection colour, while (50, 10) in unselected
  // item 0 stays black.
  EXPECT_EQ(pixel(50, 30), 0xFF00FF00u);
  EXPECT_EQ(pixel(50, 10), 0xFF000000u);
  // A server update reaches each item's Update with the same dt.
  server->Update(0.25f);
  EXPECT_FLOAT_EQ(items[0]->updated, 0.25f);
}

}  // namespace
}  // namespace gui_test

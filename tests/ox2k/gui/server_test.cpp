/*
 * Tests the GUI server's input routing, focus, hover, timing and widget-tree rules through the
 * GuiTest fixture. Each test builds widgets under root with add, or creates them and attaches them
 * with AddChild. It then feeds frames through step, which takes the cursor position, two button
 * states, the held keys and an optional frame time. Finally it compares the events rec recorded
 * (drained in order by take) or the server's hover, focus and press widgets with the expected
 * values.
 */
#include <gtest/gtest.h>

#include "gui_fixture.h"
#include "ox2k/core/a_localeServer.h"
#include "ox2k/gui/a_region.h"
#include "ox2k/gui/a_staticImage.h"
#include "ox2k/gui/a_window.h"

namespace gui_test {
namespace {

using V = std::vector<std::string>;
// Every mouse event that click tests watch at once, so a missing or extra Click beside a
// DoubleClick shows up in the recorded order.
const V kMouse = {"MouseDown", "MouseUp", "Click", "DoubleClick", "TripleClick"};

// An edit-box-like widget that takes the focus.
class Focusable : public GUI::Widget {
 public:
  using Widget::Widget;
  // Lets a widget take the focus; widgets made by the factory in these tests do not, which is what
  // the focus tests set against it.
  bool CanFocus() const override { return true; }
};

TEST_F(GuiTest, RootCoversTheScreen) {
  EXPECT_EQ(root->GetName(), "__root__");
  // The root spans the whole 256 × 192 screen, so any point on screen is inside it.
  EXPECT_EQ(root->GetAreaRect(), aRect(0, 0, 256, 192));
  EXPECT_TRUE(log->hasLine("Created new Widget '__root__'"));
}

// Pressing inside b and releasing at (100, 100) still sends MouseUp to b, because b keeps the
// capture. No Click follows because the release is outside, and MouseLeave comes only after the
// button is up.
TEST_F(GuiTest, PressMoveOutReleaseKeepsCaptureAndGivesNoClick) {
  GUI::Widget* b = add(root, "widget", "b", aRect(10, 10, 20, 20));
  rec.watch(b, {"MouseDown", "MouseUp", "Click", "MouseMove", "MouseLeave"});
  step(15, 15);
  step(15, 15, true);
  step(100, 100, true);
  step(100, 100, false);
  EXPECT_EQ(rec.take(), (V{"b:MouseMove", "b:MouseDown", "b:MouseMove", "b:MouseUp", "b:MouseLeave"}));
}

// The subscriber encodes each event as button + 10 for a press and -(button + 10) for a release.
// So 10 and -10 are the first button going down and up, and 11 is the second button going down.
TEST_F(GuiTest, SecondButtonWaitsForTheFirstRelease) {
  GUI::Widget* b = add(root, "widget", "b", aRect(10, 10, 20, 20));
  step(15, 15);
  std::vector<int> buttons;
  struct Sub : GUI::SubscriberInterface {
    std::vector<int>* out;
    std::string tag;
    bool operator()(GUI::EventArgs& a) override {
      out->push_back(static_cast<GUI::MouseEventArgs&>(a).button * (tag == "up" ? -1 : 1) + (tag == "up" ? -10 : 10));
      return false;
    }
  };
  auto* down = new Sub;
  down->out = &buttons;
  down->tag = "down";
  auto* up = new Sub;
  up->out = &buttons;
  up->tag = "up";
  b->SubscribeEvent("MouseDown", down);
  b->SubscribeEvent("MouseUp", up);
  // The first frame presses button 0 (10). The next presses button 1 while 0 is still held, and
  // nothing is sent. The third releases button 0 (-10), and button 1's press is still held back.
  step(15, 15, true, false);
  step(15, 15, true, true);
  step(15, 15, false, true);
  EXPECT_EQ(buttons, (std::vector<int>{10, -10}));
  // Only on the frame after the first button is released does the second button's press arrive
  // (11).
  step(15, 15, false, true);
  EXPECT_EQ(buttons, (std::vector<int>{10, -10, 11}));
}

TEST_F(GuiTest, DoubleClickWithoutSecondClick) {
  GUI::Widget* b = add(root, "widget", "b", aRect(10, 10, 20, 20));
  b->SetMultiClick(true);
  b->SetMultiClickTime(0.5f);
  rec.watch(b, kMouse);
  step(15, 15);
  step(15, 15, true, false, {}, 0.05f);
  step(15, 15, false, false, {}, 0.05f);
  step(15, 15, false, false, {}, 0.1f);
  // The second press comes 0.05 + 0.1 + 0.05 = 0.2 s after the first, inside the 0.5 s window. It
  // sends DoubleClick right after MouseDown, and its release gives MouseUp with no Click.
  step(15, 15, true, false, {}, 0.05f);
  step(15, 15, false, false, {}, 0.05f);
  EXPECT_EQ(rec.take(), (V{"b:MouseDown", "b:MouseUp", "b:Click", "b:MouseDown", "b:DoubleClick", "b:MouseUp"}));
}

TEST_F(GuiTest, WithoutMultiClickEveryPressClicks) {
  GUI::Widget* b = add(root, "widget", "b", aRect(10, 10, 20, 20));
  rec.watch(b, {"Click", "DoubleClick"});
  step(15, 15);
  // Without SetMultiClick, the same quick presses never combine, so each release within the widget
  // is a plain Click.
  for (int i = 0; i < 3; ++i) {
    step(15, 15, true);
    step(15, 15, false);
  }
  EXPECT_EQ(rec.take(), (V{"b:Click", "b:Click", "b:Click"}));
}

TEST_F(GuiTest, HoverChainsLeaveAndEnterFromWhereTheyPart) {
  GUI::Widget* a = add(root, "window", "A", aRect(0, 0, 50, 50));
  GUI::Widget* a1 = add(a, "widget", "A1", aRect(5, 5, 10, 10));
  GUI::Widget* b = add(root, "window", "B", aRect(100, 0, 50, 50));
  GUI::Widget* b1 = add(b, "widget", "B1", aRect(5, 5, 10, 10));
  for (GUI::Widget* w : {a, a1, b, b1}) rec.watch(w, {"MouseEnter", "MouseLeave"});
  // Hover goes to the deepest widget under the cursor, A1 inside A.
  step(8, 8);
  EXPECT_EQ(server->GetHoverWidget(), a1);
  rec.take();
  // Moving straight from A1 to B1, the leave events run from A down to A1, then the enter events
  // from B down to B1.
  step(108, 8);
  EXPECT_EQ(rec.take(), (V{"A:MouseLeave", "A1:MouseLeave", "B:MouseEnter", "B1:MouseEnter"}));
  step(120, 30);  // inside B only: the common ancestor B gets nothing
  EXPECT_EQ(rec.take(), (V{"B1:MouseLeave"}));
}

TEST_F(GuiTest, FocusStaysWhenAPlainWidgetIsClicked) {
  auto* edit = new Focusable("edit");
  root->AddChild(edit);
  edit->SetAreaRect(aRect(0, 0, 20, 20));
  GUI::Widget* plain = add(root, "widget", "plain", aRect(50, 0, 20, 20));
  // Pressing on a focusable widget focuses it; the second step at the same spot releases the
  // button.
  step(5, 5);
  step(5, 5, true);
  step(5, 5);
  EXPECT_EQ(server->GetFocusWidget(), edit);
  // Clicking a widget whose CanFocus is false leaves the focus where it was instead of clearing
  // it.
  step(55, 5);
  step(55, 5, true);
  step(55, 5);
  EXPECT_EQ(server->GetFocusWidget(), edit);
  (void)plain;
}

TEST_F(GuiTest, HidingAnAncestorDropsTheFocusButANamesakeDoesNot) {
  GUI::Widget* win = add(root, "window", "win", aRect(0, 0, 100, 100));
  auto* edit = new Focusable("edit");
  win->AddChild(edit);
  GUI::Widget* other = add(root, "window", "other", aRect(0, 0, 10, 10));
  auto* namesake = new Focusable("edit");
  other->AddChild(namesake);
  // Focus is tied to the widget object, not its name: hiding the other window with a widget also
  // named "edit" leaves it. Hiding edit's own ancestor clears both the server's focus and edit's
  // HasFocus.
  server->SetFocus(edit);
  other->SetVisible(false);
  EXPECT_EQ(server->GetFocusWidget(), edit);
  win->SetVisible(false);
  EXPECT_EQ(server->GetFocusWidget(), nullptr);
  EXPECT_FALSE(edit->HasFocus());
}

TEST_F(GuiTest, KeyHeldDuringAPressArrivesAtTheRelease) {
  auto* edit = new Focusable("edit");
  root->AddChild(edit);
  edit->SetAreaRect(aRect(0, 0, 20, 20));
  server->SetFocus(edit);
  rec.watch(edit, {"KeyDown", "KeyUp"});
  step(100, 100);
  // With a mouse button held, the newly held key sends no KeyDown yet. It arrives on the frame the
  // button is released while the key is still held, and KeyUp follows when the key list empties.
  step(100, 100, true);
  step(100, 100, true, false, {0x1E});
  EXPECT_TRUE(rec.take().empty());
  step(100, 100, false, false, {0x1E});
  EXPECT_EQ(rec.take(), (V{"edit:KeyDown"}));
  EXPECT_EQ(rec.chars, (std::vector<char>{'a'}));
  step(100, 100, false, false, {});
  EXPECT_EQ(rec.take(), (V{"edit:KeyUp"}));
}

TEST_F(GuiTest, KeyRepeatsAfterTheDelayAtTheRateOncePerFrame) {
  auto* edit = new Focusable("edit");
  root->AddChild(edit);
  server->SetFocus(edit);
  edit->SetAutoRepeat(0.25f, 0.0625f);  // binary fractions: exact sums
  int downs = 0;
  struct Count : GUI::SubscriberInterface {
    int* n;
    bool operator()(GUI::EventArgs&) override { return ++*n, false; }
  };
  auto* c = new Count;
  c->n = &downs;
  edit->SubscribeEvent("KeyDown", c);
  // A 0.25 s delay then a 0.0625 s rate; the counter subscriber returns false after each KeyDown.
  step(200, 180, false, false, {0x1E}, 0.5f);
  EXPECT_EQ(downs, 1);  // the press: the long frame before it is not time it was held
  step(200, 180, false, false, {0x1E}, 0.125f);
  EXPECT_EQ(downs, 1);  // timer 0.125
  step(200, 180, false, false, {0x1E}, 0.125f);
  EXPECT_EQ(downs, 2);  // timer reaches the delay: first repeat, timer restarts
  step(200, 180, false, false, {0x1E}, 0.25f);
  EXPECT_EQ(downs, 3);  // one repeat per frame although 0.25 covers four
  step(200, 180, false, false, {0x1E}, 0.0f);
  EXPECT_EQ(downs, 4);  // the rest of the timer
  // Releasing the key stops the repeat and sets the repeat key back to -1.
  step(200, 180, false, false, {}, 0.5f);
  EXPECT_EQ(downs, 4);
  EXPECT_EQ(server->GetRepeatKey(), -1);
}

TEST_F(GuiTest, HotkeysClickTheTopmostMatchingWidget) {
  GUI::Widget* a = add(root, "widget", "a", aRect(0, 0, 1, 1));
  GUI::Widget* b = add(root, "widget", "b", aRect(0, 0, 1, 1));
  // a requires ctrl with the key, b takes it alone, and b was added after a so it is the topmost
  // of the two.
  a->Set("Hotkey", "ctrl f5");
  a->EndFillProperties();
  b->Set("Hotkey", "f5");
  b->EndFillProperties();
  rec.watch(a, {"Click"});
  rec.watch(b, {"Click"});
  // With no modifier held, only b's hotkey matches, so b is clicked.
  step(200, 180, false, false, {0x3F});
  EXPECT_EQ(rec.take(), (V{"b:Click"}));
  // An empty frame releases the key, so the next frame is a fresh press with the control key down,
  // and now a's hotkey matches.
  step(200, 180);
  step(200, 180, false, false, {plat::DIK_LCONTROL, 0x3F});
  EXPECT_EQ(rec.take(), (V{"a:Click"}));
  EXPECT_EQ(server->GetModifierFlags() & 7, 2u);
}

TEST_F(GuiTest, AlignmentAndAbsolutePositions) {
  GUI::Widget* p = add(root, "widget", "p", aRect(10, 0, 300, 100));
  GUI::Widget* c = add(p, "widget", "c", aRect(0, 0, 10, 10));
  // The align words are read without regard to case, as "CENTER" and "bottom" both take effect
  // after EndFillProperties.
  c->Set("HorizontalAlign", "CENTER");
  c->Set("VerticalAlign", "bottom");
  c->EndFillProperties();
  EXPECT_EQ(c->GetAlignedX() + p->GetAlignedX(), 160);
  EXPECT_EQ(c->GetAbsoluteY(), 100);
}

TEST_F(GuiTest, ClipByParentLimitsHits) {
  GUI::Widget* p = add(root, "widget", "p", aRect(0, 0, 50, 50));
  // c reaches from 40 to 70 but p ends at 50, so by default the part of c outside p takes no hits.
  GUI::Widget* c = add(p, "widget", "c", aRect(40, 40, 30, 30));
  EXPECT_EQ(root->GetWidgetAt(45, 45), c);
  EXPECT_EQ(root->GetWidgetAt(60, 60), nullptr);
  c->SetClipByParent(false);
  EXPECT_EQ(root->GetWidgetAt(60, 60), c);
}

TEST_F(GuiTest, AlwaysOnTopStaysAbove) {
  GUI::Widget* top = GUI::WidgetFactory::Instance().NewWidget("widget", "top");
  top->SetAlwaysOnTop(true);
  root->AddChild(top);
  GUI::Widget* normal = add(root, "widget", "normal", aRect(0, 0, 1, 1));
  // top was added before normal yet is drawn after it, and MoveToFront on normal does not lift it
  // past an always-on-top sibling.
  EXPECT_EQ(root->GetDrawOrder(), (std::vector<GUI::Widget*>{normal, top}));
  normal->MoveToFront();
  EXPECT_EQ(root->GetDrawOrder(), (std::vector<GUI::Widget*>{normal, top}));
}

TEST_F(GuiTest, SetVisibleWithTheSameValueFiresNothing) {
  GUI::Widget* w = add(root, "widget", "w", aRect(0, 0, 1, 1));
  rec.watch(w, {"Show", "Hide"});
  // The widget is already visible, so SetVisible(true) sends nothing, and the repeated false sends
  // only one Hide.
  w->SetVisible(true);
  w->SetVisible(false);
  w->SetVisible(false);
  EXPECT_EQ(rec.take(), (V{"w:Hide"}));
}

TEST_F(GuiTest, FormattedTextHasNoLengthLimit) {
  GUI::Widget* w = add(root, "widget", "w", aRect(0, 0, 1, 1));
  const std::wstring long_(5000, L'x');
  w->SetTextFormat(L"%ls-%d", long_.c_str(), 7);
  // 5000 characters from the argument plus "-" and "7" give 5002, so the formatted result is not
  // cut to a fixed buffer.
  EXPECT_EQ(w->GetText().size(), 5002u);
  EXPECT_EQ(w->GetText().substr(5000), L"-7");
}

TEST_F(GuiTest, RegionOfAZeroSizedWidgetHitsNothing) {
  GUI::Region region;
  GUI::Widget* w = add(root, "widget", "w", aRect(0, 0, 0, 0));
  w->SetRegion(&region);
  // With a width and height of 0 the region has nothing to hit, even at the origin.
  EXPECT_FALSE(w->HitTestLocal(0, 0));
}

TEST_F(GuiTest, FactoryNamesAreCaseless) {
  // The type name is matched without regard to case, but GetType gives the registered spelling,
  // and IsKindOf does not report the Widget base.
  GUI::Widget* w = GUI::WidgetFactory::Instance().NewWidget("StAtIcImAgE", "pic");
  ASSERT_NE(w, nullptr);
  EXPECT_STREQ(w->GetType(), "StaticImage");
  EXPECT_TRUE(w->IsKindOf("StaticImage"));
  EXPECT_FALSE(w->IsKindOf("Widget"));
  delete w;
  // An unregistered type gives null and a log line naming both the widget and the type.
  EXPECT_EQ(GUI::WidgetFactory::Instance().NewWidget("button", "b"), nullptr);
  EXPECT_TRUE(log->hasLine("Created new StaticImage 'pic'"));
  EXPECT_TRUE(log->hasLine("WidgetFactory::NewWidget - cannot create widget 'b' of unregistered class 'button'"));
}

TEST_F(GuiTest, WindowDragFollowsTheLeftButtonOnly) {
  auto* w = add<GUI::Window>(root, "window", "w", aRect(20, 20, 50, 50));
  w->SetDrag(true);
  rec.watch(w, {"DragStarted", "Dragging", "DragFinished"});
  step(30, 30);
  // Pressing inside the draggable window starts the drag; moving 10 to the right while held moves
  // its x from 20 to 30.
  step(30, 30, true);
  step(40, 30, true);
  EXPECT_EQ(w->GetAreaRect().x, 30);
  // Pressing and then releasing the second button neither ends the drag nor adds events; only
  // releasing the left button sends DragFinished.
  step(40, 30, true, true);
  step(40, 30, true, false);
  EXPECT_TRUE(w->IsDragging());
  step(40, 30, false);
  EXPECT_FALSE(w->IsDragging());
  EXPECT_EQ(rec.take(), (V{"w:DragStarted", "w:Dragging", "w:DragFinished"}));
}

TEST_F(GuiTest, WindowWithoutDragStaysPut) {
  auto* w = add<GUI::Window>(root, "window", "w", aRect(20, 20, 50, 50));
  rec.watch(w, {"DragStarted", "Dragging"});
  step(30, 30);
  step(30, 30, true);
  // Without SetDrag, the same press and move leave x at 20 and send no drag events.
  step(40, 35, true);
  EXPECT_EQ(w->GetAreaRect().x, 20);
  EXPECT_TRUE(rec.take().empty());
}

TEST_F(GuiTest, InitializeRunsOncePerWidget) {
  struct Counting : GUI::Widget {
    using Widget::Widget;
    int n = 0;
    void Initialize() override {
      Widget::Initialize();
      ++n;
    }
  };
  auto* w = new Counting("c");
  root->AddChild(w);
  // A second InitializeWidgets skips widgets already initialized, so Initialize runs once per
  // widget.
  server->InitializeWidgets();
  server->InitializeWidgets();
  EXPECT_EQ(w->n, 1);
}

TEST_F(GuiTest, DestroyedWidgetClearsFocusAndHover) {
  auto* edit = new Focusable("edit");
  root->AddChild(edit);
  edit->SetAreaRect(aRect(0, 0, 20, 20));
  // The cursor is moved over edit first so it becomes the hover widget, and focus is then set
  // directly.
  step(5, 5);
  server->SetFocus(edit);
  ASSERT_EQ(server->GetHoverWidget(), edit);
  root->RemoveChild(edit);
  // Deleting a widget after removing it clears both the hover and focus pointers the server held
  // to it.
  delete edit;
  EXPECT_EQ(server->GetHoverWidget(), nullptr);
  EXPECT_EQ(server->GetFocusWidget(), nullptr);
}

}  // namespace
}  // namespace gui_test

namespace gui_test {
namespace {

TEST_F(GuiTest, TextIsATextIdElseUtf8) {
  aLocaleServer texts;
  const std::string table = "greeting \"Ahoy\"\n";
  // The table maps the id greeting to the text Ahoy.
  texts.loadText(table.data(), table.size(), "t.txt", "");
  GUI::Widget* w = add(root, "widget", "w", aRect(0, 0, 1, 1));
  rec.watch(w, {"TextChanged"});
  // A Text value that is a known id takes the table's text.
  w->Set("Text", "greeting");
  w->EndFillProperties();
  EXPECT_EQ(w->GetText(), L"Ahoy");
  w->BeginFillProperties();
  // A value that is not an id is decoded as UTF-8, so the two bytes of the last letter become one
  // wide character. Each change sends TextChanged.
  w->Set("Text", "Caf\xC3\xA9");
  w->EndFillProperties();
  EXPECT_EQ(w->GetText(), L"Caf\u00E9");
  EXPECT_EQ(rec.take(), (V{"w:TextChanged", "w:TextChanged"}));
}

TEST_F(GuiTest, ModalChildStopsTheSearchBelowIt) {
  GUI::Widget* below = add(root, "widget", "below", aRect(0, 0, 100, 100));
  GUI::Widget* modal = add(root, "widget", "modal", aRect(50, 50, 10, 10));
  modal->SetModal(true);
  // A modal child ends the hit search at itself. (5, 5) lies inside below but outside modal, so
  // nothing is found rather than below.
  EXPECT_EQ(root->GetWidgetAt(5, 5), nullptr);
  EXPECT_EQ(root->GetWidgetAt(55, 55), modal);
  modal->SetStatic(true);
  EXPECT_EQ(root->GetWidgetAt(55, 55), below);  // a static widget is skipped, modal or not
  // With these extra arguments the search returns the static modal widget again.
  EXPECT_EQ(root->GetWidgetAt(55, 55, true, false), modal);
}

}  // namespace
}  // namespace gui_test

namespace gui_test {
namespace {

TEST_F(GuiTest, HeldButtonRepeatsMouseDownOnlyInsideAnAutoRepeatWidget) {
  GUI::Widget* b = add(root, "widget", "b", aRect(0, 0, 20, 20));
  b->SetMouseAutoRepeat(true);
  b->SetAutoRepeat(0.25f, 0.125f);
  rec.watch(b, {"MouseDown"});
  step(5, 5);
  // Press at 0: first MouseDown. 0.25: the delay is reached, second. 0.375: one rate later, third.
  // 0.5: the cursor is outside, so nothing is sent. 0.625: back inside, fourth. That is four in
  // all.
  step(5, 5, true, false, {}, 0.5f);      // the press; the timer starts at 0 whatever the frame took
  step(5, 5, true, false, {}, 0.125f);
  step(5, 5, true, false, {}, 0.125f);    // delay reached: repeat
  step(5, 5, true, false, {}, 0.125f);    // rate reached: repeat
  step(50, 50, true, false, {}, 0.125f);  // outside: the repeat is due but not sent
  step(5, 5, true, false, {}, 0.125f);
  EXPECT_EQ(rec.take().size(), 4u);
  // Turning mouse auto-repeat off stops further MouseDown while the button stays held.
  b->SetMouseAutoRepeat(false);
  step(5, 5, true, false, {}, 0.125f);
  EXPECT_TRUE(rec.take().empty());
}

TEST_F(GuiTest, ThirdPressIsATripleClick) {
  GUI::Widget* b = add(root, "widget", "b", aRect(0, 0, 20, 20));
  b->SetMultiClick(true);
  b->SetMultiClickTime(0.5f);
  rec.watch(b, {"Click", "DoubleClick", "TripleClick"});
  step(5, 5);
  // Four quick presses give Click, DoubleClick, TripleClick, then a plain Click, since the count
  // starts over after a triple.
  for (int i = 0; i < 4; ++i) {
    step(5, 5, true, false, {}, 0.05f);
    step(5, 5, false, false, {}, 0.05f);
  }
  EXPECT_EQ(rec.take(), (V{"b:Click", "b:DoubleClick", "b:TripleClick", "b:Click"}));
}

TEST_F(GuiTest, HoverFadeFollowsTheFadeTimes) {
  GUI::Widget* b = add(root, "widget", "b", aRect(0, 0, 20, 20));
  // Fading in takes 0.5 s and fading out 0.25 s; the first step at 0 s only puts the cursor over
  // b.
  b->SetFadeTimes(0.5f, 0.25f);
  step(5, 5, false, false, {}, 0.0f);
  // 0.25 s of hover over a 0.5 s fade-in gives 0.5. The next 1.0 s is capped at 1.0. Then 0.125 s
  // away over a 0.25 s fade-out brings it back down by 0.5.
  step(5, 5, false, false, {}, 0.25f);
  EXPECT_FLOAT_EQ(b->GetHoverFade(), 0.5f);
  step(5, 5, false, false, {}, 1.0f);
  EXPECT_FLOAT_EQ(b->GetHoverFade(), 1.0f);
  step(50, 50, false, false, {}, 0.125f);
  EXPECT_FLOAT_EQ(b->GetHoverFade(), 0.5f);
  // With fade times of 0 the value jumps straight to its end instead of dividing by a zero time.
  b->SetFadeTimes(0.0f, 0.0f);
  step(50, 50, false, false, {}, 0.0f);
  EXPECT_FLOAT_EQ(b->GetHoverFade(), 0.0f);
}

// A window over the whole screen that only holds a smaller one: hit-through, a press on what it holds
// is the held widget's and one beside it goes to the widget beneath, as if the holder were not there.
TEST_F(GuiTest, AHitThroughHolderLetsPressesBesideWhatItHoldsThrough) {
  GUI::Widget* below = add(root, "widget", "below", aRect(0, 0, 100, 100));
  GUI::Widget* holder = add(root, "window", "holder", aRect(0, 0, 256, 192));
  GUI::Widget* held = add(holder, "widget", "held", aRect(50, 50, 10, 10));
  // Without hit-through, the full-screen holder takes the point over below.
  EXPECT_EQ(root->GetWidgetAt(5, 5), holder);
  holder->SetHitThrough(true);
  const struct {
    int x, y;
    GUI::Widget* pressed;
  } cases[] = {{5, 5, below}, {55, 55, held}, {200, 150, nullptr}};
  for (const auto& c : cases) {
    EXPECT_EQ(root->GetWidgetAt(c.x, c.y), c.pressed) << c.x << "," << c.y;
    step(c.x, c.y);
    step(c.x, c.y, true);
    EXPECT_EQ(server->GetPressWidget(), c.pressed) << c.x << "," << c.y;
    step(c.x, c.y);
  }
}

TEST_F(GuiTest, RisingOnClickMovesTheChainToTheFront) {
  GUI::Widget* a = add(root, "widget", "a", aRect(0, 0, 50, 50));
  GUI::Widget* child = add(a, "widget", "child", aRect(0, 0, 10, 10));
  GUI::Widget* b = add(root, "widget", "b", aRect(100, 0, 50, 50));
  a->SetRiseOnClick(true);
  step(5, 5);
  // The press lands on child, yet its ancestor a, which rises on click, moves in front of b in
  // root's draw order.
  step(5, 5, true);
  EXPECT_EQ(root->GetDrawOrder(), (std::vector<GUI::Widget*>{b, a}));
  (void)child;
}

TEST_F(GuiTest, TreeSearchAndGeometryEvents) {
  GUI::Widget* a = add(root, "widget", "a", aRect(0, 0, 50, 50));
  GUI::Widget* deep = add(a, "widget", "X", aRect(0, 0, 1, 1));
  GUI::Widget* x = add(root, "widget", "x", aRect(0, 0, 1, 1));
  EXPECT_EQ(root->GetChild("x"), x);
  // The names are compared without regard to case. The non-recursive search finds the direct child
  // x, while the recursive one walks a's subtree before a's later siblings and finds deep, named
  // X.
  EXPECT_EQ(root->GetChild("x", true), deep);  // a's subtree comes right after a
  rec.watch(a, {"Moved", "Sized"});
  // Changing x and height sends Moved and Sized. SetPosition with the same point sends nothing,
  // and SetWidth sends another Sized.
  a->SetAreaRect(aRect(1, 0, 50, 51));
  a->SetPosition(1, 0);
  a->SetWidth(60);
  EXPECT_EQ(rec.take(), (V{"a:Moved", "a:Sized", "a:Sized"}));
  a->SetAlpha(0.5f);
  deep->SetAlpha(0.5f);
  // Alpha multiplies down the chain, 0.5 × 0.5 = 0.25, until SetInheritsAlpha(false) leaves deep's
  // own 0.5.
  EXPECT_FLOAT_EQ(deep->GetAlpha(), 0.25f);
  deep->SetInheritsAlpha(false);
  EXPECT_FLOAT_EQ(deep->GetAlpha(), 0.5f);
  // A font size of 0 on both a and deep is passed over up to the root's 1.0, and GetFontSize(true)
  // gives deep's own value.
  a->SetFontSize(0.0f);
  deep->SetFontSize(0.0f);
  EXPECT_FLOAT_EQ(deep->GetFontSize(), 1.0f);  // the root's
  EXPECT_FLOAT_EQ(deep->GetFontSize(true), 0.0f);
  a->SetEnabled(false);
  EXPECT_FALSE(deep->IsEnabled());
  // Disabling a disables deep through its ancestor, while IsEnabled(true) reports only deep's own
  // flag.
  EXPECT_TRUE(deep->IsEnabled(true));
  root->RemoveChild(x);
  EXPECT_EQ(x->GetParent(), nullptr);
  root->RemoveChild(x);  // not a child: nothing
  // SetParent appends deep as the last of root's children; x, removed from the tree, is deleted by
  // the test.
  deep->SetParent(root);
  EXPECT_EQ(root->GetChildren().back(), deep);
  delete x;
}

TEST_F(GuiTest, HotkeysOfHiddenOrDisabledWidgetsAndBelowModalsAreNotOffered) {
  GUI::Widget* low = add(root, "widget", "low", aRect(0, 0, 1, 1));
  GUI::Widget* modal = add(root, "widget", "modal", aRect(0, 0, 1, 1));
  low->Set("Hotkey", "f5");
  low->EndFillProperties();
  modal->SetModal(true);
  rec.watch(low, {"Click"});
  // A visible modal widget above low hides low's hotkey, so nothing is clicked.
  EXPECT_FALSE(root->ProcessHotkey(0x3F, 0));
  modal->SetVisible(false);
  EXPECT_TRUE(root->ProcessHotkey(0x3F, 0));
  // The second argument carries the modifier bits, and a hotkey fires only when they are exactly
  // its own.
  EXPECT_FALSE(root->ProcessHotkey(0x3F, 1));  // shift held: the bits must match
  low->SetEnabled(false);
  EXPECT_FALSE(root->ProcessHotkey(0x3F, 0));
  EXPECT_EQ(rec.take(), (V{"low:Click"}));
}

}  // namespace
}  // namespace gui_test

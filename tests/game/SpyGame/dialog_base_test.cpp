/*
 * Exercises the dialog base by driving a small scripted window through the fixture's mouse steps,
 * clicks and renders. QuestionDialog binds the window "Question" and subscribes its three buttons:
 * two with result ids, one with its own handler. FlagDialog binds no window. The tests read the
 * dialog's state: 0 before Init, 1 when hidden, 2 when shown, and a result id after a click until
 * the window is next drawn. Show, Hide and SetResult have no effect before Init.
 */
#include <gtest/gtest.h>

#include <memory>

#include "dialog_window_fixture.h"
#include "game/SpyGame/Dialogs/DialogBase.h"
#include "ox2k/gui/a_eventSet.h"
#include "ox2k/gui/a_widgetFactory.h"

namespace {

// A question over the window "Question": "Yes" 3 and "No" 4 report through the base, "Other" through
// the dialog's own handler (7).
class QuestionDialog : public CDialogBase {
 public:
  // The ids stay clear of 0, 1 and 2, the base's uninitialised, hidden and shown states, so a test
  // can tell a reported result from them.
  enum Result : int32_t { Yes = 3, No = 4, Other = 7 };
  // The window name is a parameter so a test can point the dialog at a window the script lacks, as
  // "Nowhere" does.
  explicit QuestionDialog(std::string window = "Question") : m_windowName(std::move(window)) {}

  void Init() override {
    // Once the state has left 0 a second call returns at once, so the buttons are not subscribed
    // twice.
    if (GetState() != 0) return;
    // When no window is found, BindWindow logs the name and returns false, so no button is
    // subscribed, yet the base Init below still moves the state to 1.
    if (BindWindow("QuestionDialog", m_windowName)) {
      SubscribeWidget(FindControl("Yes"), "Click", Yes);
      SubscribeWidget(FindControl("No"), "Click", No);
      // This handler entry carries no id, so a later SubscribeWidget with an id for "Other" is
      // accepted.
      SubscribeWidgetHandler(FindControl("Other"), "Click", GUI::MemberBinder(this, &QuestionDialog::OnOther));
    }
    // Runs after the subscriptions; it hides the bound window and sets the state to 1 even when no
    // window was bound.
    CDialogBase::Init();
  }
  // Sets the result itself, since this subscription gives the base no id to report.
  bool OnOther(GUI::EventArgs&) {
    ++otherClicks;
    SetResult(Other);
    return true;
  }
  // Exposes the protected lookup so tests can check its logging and its case-insensitive names.
  GUI::Widget* Control(const std::string& name) const { return FindControl(name); }

  int otherClicks = 0;

 private:
  std::string m_windowName;
};

// A dialog that never asks for a window: the plain flag and the given area.
class FlagDialog : public CDialogBase {};

// On screen the window starts at (20, 30). "Yes" covers x 30 to 60 and y 40 to 60, "No" covers x
// 70 to 100 and y 40 to 60, and "Other" covers x 30 to 60 and y 70 to 90. Hence the clicks at (35,
// 45), (75, 45) and (35, 75). "Cover" is declared after the window.
const char* const kScript =
    "widget Screen\n{\n AreaRect 0 0 256 192\n"
    " window Question\n {\n  AreaRect 20 30 120 80\n"
    "  widget Yes\n  {\n   AreaRect 10 10 30 20\n  }\n"
    "  widget No\n  {\n   AreaRect 50 10 30 20\n  }\n"
    "  widget Other\n  {\n   AreaRect 10 40 30 20\n  }\n"
    " }\n"
    " widget Cover\n {\n  AreaRect 0 0 10 10\n }\n"
    "}\n";

class DialogBaseTest : public dialog_test::DialogWindowTest {
 protected:
  void SetUp() override {
    DialogWindowTest::SetUp();
    loadScript(kScript);
  }
  // The question, initialised and shown.
  QuestionDialog& shownQuestion() {
    QuestionDialog& dialog = own<QuestionDialog>();
    dialog.Init();
    dialog.Show();
    return dialog;
  }
  // Counts the handlers on a widget's "Click" event, to see whether a subscription was made or
  // removed.
  static size_t clickSubscribers(GUI::Widget* w) { return w->GetEvent("Click")->GetSubscriberCount(); }
};

}  // namespace

TEST_F(DialogBaseTest, InitBindsAndHidesTheWindowAndShowBringsItToTheFront) {
  QuestionDialog& dialog = own<QuestionDialog>();
  GUI::Widget* window = find("Question");
  EXPECT_TRUE(window->IsVisible(true));
  dialog.Init();
  EXPECT_EQ(dialog.GetWindow(), window);
  EXPECT_EQ(dialog.GetState(), 1);
  EXPECT_FALSE(window->IsVisible(true));
  EXPECT_TRUE(window->GetNotifyRender());
  EXPECT_EQ(dialog.GetPosition(), aRect(20, 30, 120, 80));

  dialog.Show();
  step(35, 45);  // the mouse over "Yes": the hover widget
  EXPECT_EQ(gui->GetHoverWidget(), find("Yes"));
  dialog.Hide();
  dialog.Show();
  EXPECT_EQ(dialog.GetState(), 2);
  EXPECT_TRUE(dialog.IsVisible());
  // Showing again clears the hover widget recorded while the window was last shown.
  EXPECT_EQ(gui->GetHoverWidget(), nullptr);
  EXPECT_EQ(find("Screen")->GetDrawOrder().back(), window);  // above "Cover", added after it

  dialog.Hide();
  EXPECT_EQ(dialog.GetState(), 1);
  EXPECT_FALSE(dialog.IsVisible());
  dialog.Init();  // once only
  EXPECT_EQ(dialog.GetState(), 1);
}

TEST_F(DialogBaseTest, AClickReportsItsIdUntilTheWindowIsDrawn) {
  QuestionDialog& dialog = shownQuestion();
  click(35, 45);
  EXPECT_EQ(dialog.GetState(), QuestionDialog::Yes);  // read after the GUI update, before drawing
  // Drawing the window puts a reported result back to the shown state 2.
  render();
  EXPECT_EQ(dialog.GetState(), 2);

  // The press and the drawing in one frame: an owner that reads after drawing sees 2.
  step(75, 45);
  step(75, 45, true);
  step(75, 45);
  render();
  EXPECT_EQ(dialog.GetState(), 2);

  // A hidden window is not drawn: the result set just before hiding stays.
  click(75, 45);
  EXPECT_EQ(dialog.GetState(), QuestionDialog::No);
  // Hidden on the widget itself, not through Hide, so the state is not set to 1.
  find("Question")->SetVisible(false);
  render();
  EXPECT_EQ(dialog.GetState(), QuestionDialog::No);
}

TEST_F(DialogBaseTest, OwnHandlersSetTheStateThemselves) {
  QuestionDialog& dialog = shownQuestion();
  click(35, 75);
  EXPECT_EQ(dialog.otherClicks, 1);
  EXPECT_EQ(dialog.GetState(), QuestionDialog::Other);
  // The handler's entry carries no id: a later id for that name is taken.
  EXPECT_TRUE(dialog.SubscribeWidget(find("Other"), "MouseDown", 9));
  step(35, 75, true);
  EXPECT_EQ(dialog.GetState(), 9);
  step(35, 75);
  EXPECT_EQ(dialog.otherClicks, 2);
  EXPECT_EQ(dialog.GetState(), QuestionDialog::Other);
}

TEST_F(DialogBaseTest, TheFirstIdForAWidgetNameWins) {
  QuestionDialog& dialog = shownQuestion();
  GUI::Widget* yes = find("Yes");
  // A second widget of the same name elsewhere in the window.
  GUI::Widget* twin = GUI::WidgetFactory::Instance().NewWidget("Widget", "Yes");
  find("Question")->AddChild(twin);
  // Window offset (80, 40) is screen (100, 70) to (130, 90), so the click at (105, 75) lands on
  // the twin, not on the real "Yes".
  twin->SetAreaRect(aRect(80, 40, 30, 20));
  // Refused because the name "Yes" already has id 3, so the twin gets no subscriber at all.
  EXPECT_FALSE(dialog.SubscribeWidget(twin, "Click", 5));
  // The same widget asking for a second id is refused too and keeps its one subscriber.
  EXPECT_FALSE(dialog.SubscribeWidget(yes, "Click", 6));
  EXPECT_EQ(clickSubscribers(twin), 0u);
  EXPECT_EQ(clickSubscribers(yes), 1u);

  click(105, 75);  // the twin: nothing
  EXPECT_EQ(dialog.GetState(), 2);
  click(35, 45);
  EXPECT_EQ(dialog.GetState(), QuestionDialog::Yes);
  EXPECT_FALSE(dialog.SubscribeWidget(nullptr, "Click", 8));
}

TEST_F(DialogBaseTest, AnEventOfAnUnknownWidgetIsNotHandled) {
  QuestionDialog& dialog = shownQuestion();
  // "Cover" was never subscribed, so its event is not handled and the state stays 2.
  GUI::WidgetEventArgs stranger(find("Cover"));
  EXPECT_FALSE(dialog.OnWidgetEvent(stranger));
  GUI::WidgetEventArgs none;
  EXPECT_FALSE(dialog.OnWidgetEvent(none));
  EXPECT_EQ(dialog.GetState(), 2);
  GUI::WidgetEventArgs known(find("No"));
  EXPECT_TRUE(dialog.OnWidgetEvent(known));
  EXPECT_EQ(dialog.GetState(), QuestionDialog::No);
}

TEST_F(DialogBaseTest, ShowAndHideBeforeInitDoNothing) {
  QuestionDialog& dialog = own<QuestionDialog>();
  dialog.Hide();
  EXPECT_EQ(dialog.GetState(), 0);
  dialog.Show();
  EXPECT_EQ(dialog.GetState(), 0);
  // A result before Init is ignored as well.
  dialog.SetResult(3);
  EXPECT_EQ(dialog.GetState(), 0);
  EXPECT_TRUE(find("Question")->IsVisible(true));  // as the script left it
}

TEST_F(DialogBaseTest, AWindowInsideAHiddenParentCountsAsVisible) {
  QuestionDialog& dialog = shownQuestion();
  find("Screen")->SetVisible(false);
  EXPECT_TRUE(dialog.IsVisible());
  EXPECT_FALSE(find("Question")->IsVisible());
}

TEST_F(DialogBaseTest, DestroyingADialogUnsubscribesEverything) {
  GUI::Widget* window = find("Question");
  GUI::Widget* yes = find("Yes");
  GUI::Widget* other = find("Other");
  // Taken before any dialog exists, as other subscribers may already be on BeginRender; the dialog
  // adds exactly one.
  const size_t renderBefore = window->GetEvent("BeginRender")->GetSubscriberCount();
  {
    QuestionDialog dialog;
    dialog.Init();
    // An unknown event still returns true, and the failure shows only in the log checked at the
    // end; this entry is among those the destructor releases.
    EXPECT_TRUE(dialog.SubscribeWidget(find("Cover"), "NoSuchEvent", 12));  // a connection without an event
    dialog.Show();
    EXPECT_EQ(clickSubscribers(yes), 1u);
    EXPECT_EQ(clickSubscribers(other), 1u);
    EXPECT_EQ(window->GetEvent("BeginRender")->GetSubscriberCount(), renderBefore + 1);
  }
  EXPECT_EQ(clickSubscribers(yes), 0u);
  EXPECT_EQ(clickSubscribers(other), 0u);
  EXPECT_EQ(window->GetEvent("BeginRender")->GetSubscriberCount(), renderBefore);
  // Events fired later reach no dialog (the sanitizer would catch a dangling one).
  window->SetVisible(true);
  click(35, 45);
  click(35, 75);
  render();
  EXPECT_TRUE(log->hasLine("EventSet::SubscribeEvent - event NoSuchEvent not found"));
}

TEST_F(DialogBaseTest, AMissingWindowIsLoggedAndTheDialogStaysInert) {
  QuestionDialog& dialog = own<QuestionDialog>("Nowhere");
  dialog.Init();
  EXPECT_TRUE(log->hasLine("QuestionDialog: window 'Nowhere' not found"));
  EXPECT_EQ(dialog.GetWindow(), nullptr);
  EXPECT_EQ(dialog.GetState(), 1);
  dialog.Show();
  EXPECT_EQ(dialog.GetState(), 1);
  EXPECT_FALSE(dialog.IsVisible());
  // Without a window a result still takes, and Hide leaves it at 4 instead of setting 1 as it does
  // for a bound window.
  dialog.SetResult(4);
  dialog.Hide();
  EXPECT_EQ(dialog.GetState(), 4);
  // With no window, the control lookup logs nothing.
  EXPECT_EQ(dialog.Control("Yes"), nullptr);
  EXPECT_FALSE(log->contains("control 'Yes'"));
}

TEST_F(DialogBaseTest, AMissingControlIsLoggedOnce) {
  QuestionDialog& dialog = shownQuestion();
  // The first miss logs the name; the repeat below adds no line.
  EXPECT_EQ(dialog.Control("Maybe"), nullptr);
  EXPECT_EQ(dialog.Control("Maybe"), nullptr);
  EXPECT_EQ(log->countLines("QuestionDialog: control 'Maybe' not found"), 1u);
  EXPECT_EQ(dialog.Control("no"), find("No"));  // names without regard to case
}

TEST_F(DialogBaseTest, ADialogWithoutAWindowKeepsItsFlagAndArea) {
  FlagDialog& dialog = own<FlagDialog>();
  // Set before Init; GetPosition returns it unchanged at the end.
  dialog.SetWindowArea(aRect(1, 2, 3, 4));
  dialog.Init();
  EXPECT_FALSE(dialog.IsVisible());
  dialog.Show();
  // Without a window, Show and Hide only toggle the dialog's own flag and state.
  EXPECT_TRUE(dialog.IsVisible());
  EXPECT_EQ(dialog.GetState(), 2);
  dialog.SetResult(5);
  EXPECT_EQ(dialog.GetState(), 5);
  dialog.Hide();
  EXPECT_FALSE(dialog.IsVisible());
  EXPECT_EQ(dialog.GetPosition(), aRect(1, 2, 3, 4));
  EXPECT_EQ(dialog.GetWindow(), nullptr);
}

TEST_F(DialogBaseTest, TheRootIsTheGuiServersRoot) {
  own<FlagDialog>();
  // GetGuiRoot is static and answers with the fixture's root widget.
  EXPECT_EQ(CDialogBase::GetGuiRoot(), root);
}

TEST(DialogBaseWithoutGui, ConstructionLogsTheMissingServerAndFindsNoWindow) {
  testing_support::LogCapture log;
  // No fixture, so no GUI server exists: constructing a dialog reaches the server's singleton,
  // which logs its absence, and Init then finds no window.
  QuestionDialog dialog;
  EXPECT_TRUE(log.contains("aSingleton<class GUI::Server>::getSingleton: ms_Singleton"));
  EXPECT_EQ(CDialogBase::GetGuiRoot(), nullptr);
  dialog.Init();
  EXPECT_TRUE(log.hasLine("QuestionDialog: window 'Question' not found"));
  dialog.Show();
  EXPECT_FALSE(dialog.IsVisible());
}

/*
 * Tests GUI::Spinner built from a small .agui script, with an edit box and increment and decrement
 * buttons found by their "spin_auto_" names. The cases cover three input modes: 0 shows truncated
 * decimals, 1 shows hexadecimal, and 2 shows six significant digits. A step starts from the number
 * read back out of the edit box's text, not from the stored value. The cases also check clamping
 * to the minimum and maximum, the order of change events, auto-repeat on a held button, and
 * logging when the children are missing.
 */
#include <gtest/gtest.h>

#include "ox2k/gui/a_spinner.h"
#include "widget_fixture.h"

namespace gui_test {
namespace {

using V = std::vector<std::string>;

// A spinner whose edit box is any widget with a text; the buttons sit at (0, 20) and (20, 20).
class SpinnerTest : public WidgetTest {
 protected:
  // The keys are pasted into the spinner block before its children, so each test sets only the
  // properties it needs.
  void build(const std::string& keys) {
    loadAgui("spinner spin\n{\n AreaRect 0 0 60 40\n" + keys +
             "\n widget spin_auto_editbox\n {\n  AreaRect 0 0 60 20\n }\n"
             " widget spin_auto_incbtn\n {\n  AreaRect 0 20 20 20\n }\n"
             " widget spin_auto_decbtn\n {\n  AreaRect 20 20 20 20\n }\n}\n");
    spin = find<GUI::Spinner>("spin");
    ASSERT_NE(spin, nullptr);
    edit = find("spin_auto_editbox");
  }
  // A full click: move onto the point, press, then release there.
  void press(int x, int y) {
    step(x, y);
    step(x, y, true);
    step(x, y);
  }
  GUI::Spinner* spin = nullptr;
  GUI::Widget* edit = nullptr;
};

// Value 255 shows as "FF"; the increment reads "FF" back as 255, giving 256, which shows as "100".
TEST_F(SpinnerTest, HexadecimalStepsFromTheText) {
  build(" InputMode 1\n Maximum 1000\n Value 255");
  EXPECT_EQ(edit->GetText(), L"FF");
  press(5, 25);
  EXPECT_FLOAT_EQ(spin->GetValue(), 256.0f);
  EXPECT_EQ(edit->GetText(), L"100");
}

// The stored 2.5 shows as "2", and the increment starts from that text, so it gives 3 rather than
// 3.5. The events are one for SetValue, one for the increment and one for the decrement.
TEST_F(SpinnerTest, DecimalShowsTheTruncatedValueAndStepsFromIt) {
  build("");
  rec.watch(spin, {"ValueChanged"});
  spin->SetValue(2.5f);
  EXPECT_EQ(edit->GetText(), L"2");
  press(5, 25);
  EXPECT_FLOAT_EQ(spin->GetValue(), 3.0f);
  press(25, 25);
  EXPECT_FLOAT_EQ(spin->GetValue(), 2.0f);
  EXPECT_EQ(rec.take(), (V{"spin:ValueChanged", "spin:ValueChanged", "spin:ValueChanged"}));
}

// In every mode "zz" reads as 0, so the increment gives 0 + 4 = 4. Decrementing from "?" gives 0 -
// 4 = -4, which is raised to the minimum of 1. The spinner is destroyed before the next mode
// builds a new one under the same names.
TEST_F(SpinnerTest, TextThatIsNotANumberReadsAsZeroInEveryMode) {
  for (int mode : {0, 1, 2}) {
    build(" InputMode " + std::to_string(mode) + "\n Minimum 1\n Step 4\n Value 50");
    edit->SetText(L"zz");
    press(5, 25);
    EXPECT_FLOAT_EQ(spin->GetValue(), 4.0f) << mode;
    edit->SetText(L"?");
    press(25, 25);
    EXPECT_FLOAT_EQ(spin->GetValue(), 1.0f) << mode;  // clamped to the minimum
    root->DestroyChildren();
  }
}

// 3.14159274 shows as "3.14159", and adding the step of 0.25 to that text gives 3.39159, not
// 3.39159274.
TEST_F(SpinnerTest, FloatingPointShowsSixSignificantDigits) {
  build(" InputMode 2\n Step 0.25");
  spin->SetValue(3.14159274f);
  EXPECT_EQ(edit->GetText(), L"3.14159");
  press(5, 25);
  EXPECT_FLOAT_EQ(spin->GetValue(), 3.39159f);
}

// The text is overwritten with "x" so the rewrite is visible. 150 is cut down to the maximum of
// 100, which equals the current value, yet the text is still rewritten and one ValueChanged fires.
TEST_F(SpinnerTest, ValueAboveTheMaximumStillRewritesAndFires) {
  build(" Value 100");
  rec.watch(spin, {"ValueChanged"});
  edit->SetText(L"x");
  spin->SetValue(150.0f);
  EXPECT_FLOAT_EQ(spin->GetValue(), 100.0f);
  EXPECT_EQ(edit->GetText(), L"100");
  spin->SetValue(100.0f);  // equal: nothing
  EXPECT_EQ(rec.take(), (V{"spin:ValueChanged"}));
}

// Only real changes fire events. Lowering the maximum to 30 pulls the value 40 down to 30 and
// fires ValueChanged after MaximumValueChanged. Switching to mode 1 rewrites 30 as "1E".
TEST_F(SpinnerTest, SettersFireTheirEventsOnChange) {
  build(" Value 40");
  rec.watch(spin, {"MinimumValueChanged", "MaximumValueChanged", "StepChanged", "InputModeChanged", "ValueChanged"});
  spin->SetStep(1.0f);  // unchanged
  spin->SetStep(5.0f);
  spin->SetMaximum(30.0f);  // the value follows into the range
  EXPECT_FLOAT_EQ(spin->GetValue(), 30.0f);
  spin->SetMinimum(0.0f);  // unchanged
  spin->SetMinimum(-5.0f);
  spin->SetInputMode(1);
  EXPECT_EQ(edit->GetText(), L"1E");
  EXPECT_EQ(rec.take(), (V{"spin:StepChanged", "spin:MaximumValueChanged", "spin:ValueChanged",
                           "spin:MinimumValueChanged", "spin:InputModeChanged"}));
}

// The press registers after 0.02 s and steps once to 1. Another 0.2 s held is still inside the
// repeat delay, and the five further 0.1 s frames reach the repeats.
TEST_F(SpinnerTest, HeldButtonRepeatsAfterTheDelay) {
  build("");
  EXPECT_TRUE(find("spin_auto_incbtn")->GetMouseAutoRepeat());
  step(5, 25);
  step(5, 25, true, false, {}, 0.02f);
  EXPECT_FLOAT_EQ(spin->GetValue(), 1.0f);
  step(5, 25, true, false, {}, 0.2f);
  EXPECT_FLOAT_EQ(spin->GetValue(), 1.0f);  // still within the delay
  for (int i = 0; i < 5; ++i) step(5, 25, true, false, {}, 0.1f);
  EXPECT_GT(spin->GetValue(), 2.0f);
}

// A spinner without children logs each missing child and keeps its loaded value. With no edit box
// to read, the increment starts from 0, giving 1 instead of 8.
TEST_F(SpinnerTest, MissingChildrenAreLoggedAndItStepsFromZero) {
  loadAgui("spinner lone\n{\n Value 7\n}\n");
  auto* s = find<GUI::Spinner>("lone");
  EXPECT_TRUE(log->hasLine("Spinner::Initialize - Editbox for spinner 'lone' not found"));
  EXPECT_TRUE(log->hasLine("Spinner::Initialize - Increment button for spinner 'lone' not found"));
  EXPECT_TRUE(log->hasLine("Spinner::Initialize - Decrement button for spinner 'lone' not found"));
  EXPECT_FLOAT_EQ(s->GetValue(), 7.0f);
  GUI::EventArgs args;
  s->OnIncrementClick(args);
  EXPECT_FLOAT_EQ(s->GetValue(), 1.0f);
}

}  // namespace
}  // namespace gui_test

// Spinners: a number field made of three children found in Initialize by the spinner's name +
// "_auto_editbox" (any widget with a text: the edit box), "_auto_incbtn" and "_auto_decbtn" (not
// owned). The value stays within minimum..maximum and is shown in decimal, upper-case hexadecimal or
// floating-point form; the arrow buttons step from the number in the text, repeating while held.
// The keys Minimum, Maximum, Step, InputMode and Value are applied after the widget's, in this order.
// Events: "MinimumValueChanged", "MaximumValueChanged", "ValueChanged", "StepChanged",
// "InputModeChanged".
// Failure: a missing child is logged by Initialize; without the edit box the value is neither shown
// nor read (the buttons step from 0). A text that is not a number reads as 0.
#pragma once
#include <cstdint>
#include <string>

#include "ox2k/gui/a_widget.h"

namespace GUI {

class Spinner : public Widget {
 public:
  enum InputMode : int32_t { Decimal = 0, Hexadecimal = 1, FloatingPoint = 2 };

  explicit Spinner(const std::string& name);
  ~Spinner() override;

  // The widget's properties, then Minimum, Maximum, Step, InputMode, Value through the setters.
  void EndFillProperties() override;
  const char* GetType() const override { return "Spinner"; }
  bool IsKindOf(const std::string& className) const override { return className == "Spinner"; }
  // Finds the children and subscribes to them; the buttons repeat while held. Shows a scripted Value.
  void Initialize() override;
  void DrawSelf() override {}

  // The edit box's text as a number of the mode ("%d", "%x" unsigned, "%f"); 0 when it does not parse,
  // for another mode or without edit box.
  virtual float ParseTextValue() const;
  // The value as text of the mode; empty for another mode.
  virtual std::wstring FormatValue() const;
  // Any button: SetValue(text's number ± step).
  virtual bool OnIncrementClick(EventArgs& args);
  virtual bool OnDecrementClick(EventArgs& args);
  // Typing does not change the value until a button is pressed.
  virtual bool OnEditboxTextChanged(EventArgs& args) { return true; }
  virtual void OnMinimumValueChanged(WidgetEventArgs& args);
  virtual void OnMaximumValueChanged(WidgetEventArgs& args);
  virtual void OnValueChanged(WidgetEventArgs& args);
  virtual void OnStepChanged(WidgetEventArgs& args);
  virtual void OnInputModeChanged(WidgetEventArgs& args);

  // When v differs from the value (before clamping): clamps to minimum..maximum, stores, rewrites the
  // edit box's text and fires "ValueChanged".
  void SetValue(float v);
  // On a change store and fire their event; a value left outside the new range is clamped (with
  // "ValueChanged").
  void SetMinimum(float v);
  void SetMaximum(float v);
  // On a change stores and fires "StepChanged".
  void SetStep(float v);
  // On a change stores, shows the value in the new form and fires "InputModeChanged".
  void SetInputMode(int32_t mode);

  float GetValue() const { return m_value; }
  float GetMinimum() const { return m_minimum; }
  float GetMaximum() const { return m_maximum; }
  float GetStep() const { return m_step; }
  int32_t GetInputMode() const { return m_inputMode; }
  Widget* GetEditbox() const { return m_editbox; }

 private:
  void StoreValue(float v);
  void Fire(void (Spinner::*handler)(WidgetEventArgs&));

  Widget* m_incButton = nullptr;
  Widget* m_decButton = nullptr;
  Widget* m_editbox = nullptr;
  float m_minimum = 0.0f;
  float m_maximum = 100.0f;
  float m_value = 0.0f;
  float m_step = 1.0f;
  int32_t m_inputMode = Decimal;
  bool m_showOnInitialize = false;
  Property m_Minimum, m_Maximum, m_Value, m_Step, m_InputMode;
};

}  // namespace GUI

/*
 * Implements the spinner. Initialize finds the edit box and the two buttons by part name,
 * subscribes to the buttons' repeating MouseDown, and shows a value scripted earlier in
 * EndFillProperties. Each button press reads the number now in the edit box, adds or subtracts the
 * step and passes the result to SetValue. StoreValue clamps the value, rewrites the text and fires
 * ValueChanged. The range, step and mode setters fire their own event only on a change, and a
 * changed range re-clamps the value.
 */
#include "ox2k/gui/a_spinner.h"

#include <cwchar>
#include <sstream>

#include "ox2k/core/a_log.h"
#include "ox2k/gui/a_guiParsers.h"
#include "ox2k/gui/a_thumbTrack.h"

namespace GUI {

namespace {
// The value truncated towards 0, saturated to 32 bits (NaN gives 0).
int32_t Truncate(float v) {
  // v == v is false only for NaN.
  if (!(v == v)) return 0;
  // 2147483647 is not representable as a float and rounds up to 2^31, so this test catches every
  // value the cast below would overflow.
  if (v >= 2147483647.0f) return INT32_MAX;
  if (v <= -2147483648.0f) return INT32_MIN;
  return int32_t(v);
}
}  // namespace

Spinner::Spinner(const std::string& name) : Widget(name) {
  AddProperty("Minimum", &m_Minimum);
  AddProperty("Maximum", &m_Maximum);
  AddProperty("Value", &m_Value);
  AddProperty("Step", &m_Step);
  AddProperty("InputMode", &m_InputMode);
  AddEvent("MinimumValueChanged");
  AddEvent("MaximumValueChanged");
  AddEvent("ValueChanged");
  AddEvent("StepChanged");
  AddEvent("InputModeChanged");
}

Spinner::~Spinner() = default;

void Spinner::EndFillProperties() {
  Widget::EndFillProperties();
  // The minimum and maximum go through their setters first, so the Value applied last is clamped
  // into the scripted range.
  if (m_Minimum.set) SetMinimum(GetFloat(m_Minimum));
  if (m_Maximum.set) SetMaximum(GetFloat(m_Maximum));
  if (m_Step.set) SetStep(GetFloat(m_Step));
  if (m_InputMode.set) SetInputMode(GetInt(m_InputMode));
  if (m_Value.set) {
    SetValue(GetFloat(m_Value));
    m_showOnInitialize = true;  // the edit box is found later
  }
}

void Spinner::Initialize() {
  Widget::Initialize();
  m_editbox = FindPart(this, "_auto_editbox");
  m_incButton = FindPart(this, "_auto_incbtn");
  m_decButton = FindPart(this, "_auto_decbtn");
  if (m_editbox)
    m_editbox->SubscribeEvent("TextChanged", MemberBinder(this, &Spinner::OnEditboxTextChanged));
  else
    a_log("Spinner::Initialize - Editbox for spinner '%s' not found", GetName().c_str());
  if (m_incButton) {
    m_incButton->SetMouseAutoRepeat(true);
    m_incButton->SubscribeEvent("MouseDown", MemberBinder(this, &Spinner::OnIncrementClick));
  } else {
    a_log("Spinner::Initialize - Increment button for spinner '%s' not found", GetName().c_str());
  }
  if (m_decButton) {
    m_decButton->SetMouseAutoRepeat(true);
    m_decButton->SubscribeEvent("MouseDown", MemberBinder(this, &Spinner::OnDecrementClick));
  } else {
    a_log("Spinner::Initialize - Decrement button for spinner '%s' not found", GetName().c_str());
  }
  // A value is written here only when it was scripted; otherwise the edit box keeps the text it
  // already has.
  if (m_editbox && m_showOnInitialize) m_editbox->SetText(FormatValue());
  m_showOnInitialize = false;
}

float Spinner::ParseTextValue() const {
  if (!m_editbox) return 0.0f;
  const wchar_t* text = m_editbox->GetText().c_str();
  switch (m_inputMode) {
    case Decimal: {
      int v = 0;
      // Leading spaces are skipped and parsing stops at the first non-digit, so "12ab" reads as 12
      // and "ab" as 0.
      return std::swscanf(text, L"%d", &v) == 1 ? float(v) : 0.0f;
    }
    case Hexadecimal: {
      unsigned v = 0;
      // %x accepts the digits with or without a 0x prefix; "FF" gives 255.
      return std::swscanf(text, L"%x", &v) == 1 ? float(v) : 0.0f;
    }
    case FloatingPoint: {
      float v = 0.0f;
      return std::swscanf(text, L"%f", &v) == 1 ? v : 0.0f;
    }
    default:
      return 0.0f;
  }
}

std::wstring Spinner::FormatValue() const {
  std::wostringstream out;
  switch (m_inputMode) {
    case Decimal:
      // Decimal and hexadecimal show the truncated integer, so 3.7 shows as "3".
      out << Truncate(m_value);
      break;
    case Hexadecimal:
      out << std::uppercase << std::hex << Truncate(m_value);
      break;
    case FloatingPoint:
      out << m_value;
      break;
    default:
      break;
  }
  return out.str();
}

bool Spinner::OnIncrementClick(EventArgs&) {
  // The step starts from the text rather than from m_value, so a typed number is picked up on the
  // next press. With value 5, text "40" and step 1, an increment gives 41.
  SetValue(ParseTextValue() + m_step);
  return true;
}

bool Spinner::OnDecrementClick(EventArgs&) {
  SetValue(ParseTextValue() - m_step);
  return true;
}

void Spinner::OnMinimumValueChanged(WidgetEventArgs& args) { LaunchEvent("MinimumValueChanged", args); }
void Spinner::OnMaximumValueChanged(WidgetEventArgs& args) { LaunchEvent("MaximumValueChanged", args); }
void Spinner::OnValueChanged(WidgetEventArgs& args) { LaunchEvent("ValueChanged", args); }
void Spinner::OnStepChanged(WidgetEventArgs& args) { LaunchEvent("StepChanged", args); }
void Spinner::OnInputModeChanged(WidgetEventArgs& args) { LaunchEvent("InputModeChanged", args); }

// Wraps the spinner in event arguments and calls the given virtual On handler, so overrides in
// derived classes still run.
void Spinner::Fire(void (Spinner::*handler)(WidgetEventArgs&)) {
  WidgetEventArgs w(this);
  (this->*handler)(w);
}

void Spinner::SetValue(float v) {
  // The comparison is made before clamping. With a maximum of 100, SetValue(150) stores 100 and
  // fires. A second SetValue(150) compares 150 with 100, so it clamps and fires again.
  if (v != m_value) StoreValue(v);
}

// The minimum is tested first. When the minimum exceeds the maximum, values below the minimum
// become the minimum and all others become the maximum.
void Spinner::StoreValue(float v) {
  if (!(v == v) || v < m_minimum)  // NaN too
    v = m_minimum;
  else if (v > m_maximum)
    v = m_maximum;
  m_value = v;
  if (m_editbox) m_editbox->SetText(FormatValue());
  Fire(&Spinner::OnValueChanged);
}

void Spinner::SetMinimum(float v) {
  if (v == m_minimum) return;
  m_minimum = v;
  Fire(&Spinner::OnMinimumValueChanged);
  // The bound's event fires before the re-clamp, so its handlers can still see the old value
  // outside the range.
  if (m_value < m_minimum) StoreValue(m_value);
}

void Spinner::SetMaximum(float v) {
  if (v == m_maximum) return;
  m_maximum = v;
  Fire(&Spinner::OnMaximumValueChanged);
  if (m_value > m_maximum) StoreValue(m_value);
}

void Spinner::SetStep(float v) {
  if (v == m_step) return;
  m_step = v;
  Fire(&Spinner::OnStepChanged);
}

void Spinner::SetInputMode(int32_t mode) {
  if (mode == m_inputMode) return;
  m_inputMode = mode;
  // The text is rewritten before the event, so handlers see it in the new form.
  if (m_editbox) m_editbox->SetText(FormatValue());
  Fire(&Spinner::OnInputModeChanged);
}

}  // namespace GUI

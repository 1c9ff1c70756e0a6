/*
 * Implements the base widget: a named node in a tree that deletes its children, keeps a separate
 * draw order with an always-on-top layer, reads its settings from script properties, and turns
 * mouse, key, focus and visibility changes into named events. Children are placed by alignment
 * offsets summed up the parent chain, so screen positions, hit tests and clipping all walk parent
 * links. Render and Update recurse through the tree; hit tests and hotkeys search children from
 * the topmost drawn down and stop at a modal child. Regions, fonts and sounds come from the GUI
 * server, which is told when a widget is destroyed.
 */
#include "ox2k/gui/a_widget.h"

#include <algorithm>
#include <cwchar>

#include "ox2k/core/a_application.h"
#include "ox2k/core/a_localeServer.h"
#include "ox2k/gfx/a_graphServer.h"
#include "ox2k/gui/a_guiKeys.h"
#include "ox2k/gui/a_guiParsers.h"
#include "ox2k/gui/a_guiServer.h"
#include "ox2k/gui/a_region.h"
#include "ox2k/sound/a_sound.h"
#include "ox2k/util/a_caseless.h"
#include "ox2k/util/a_codepage.h"
#include "platform/keyboard.h"

namespace GUI {

namespace {

Server* server() { return Server::getSingleton(); }

// Maps the first word to 0, "center" to 1 and the last word to 2, caselessly; any other word also
// gives 0.
int32_t alignOf(const std::string& word, const char* first, const char* last) {
  if (ox2k::caselessEqual(word, first)) return 0;
  if (ox2k::caselessEqual(word, "center")) return 1;
  if (ox2k::caselessEqual(word, last)) return 2;
  return 0;
}

}  // namespace

// The platform's double-click time is divided by 1000: 500 becomes 0.5.
Widget::Widget(const std::string& name) : m_name(name), m_multiClickTime(float(plat::doubleClickTime()) / 1000.0f) {
  AddProperty("AreaRect", &m_AreaRect);
  AddProperty("Region", &m_Region);
  AddProperty("Visible", &m_Visible);
  AddProperty("Enabled", &m_Enabled);
  AddProperty("Static", &m_Static);
  AddProperty("MouseAutoRepeat", &m_MouseAutoRepeat);
  AddProperty("AutoRepeatRate", &m_AutoRepeatRate);
  AddProperty("AutoRepeatDelay", &m_AutoRepeatDelay);
  AddProperty("FadeInTime", &m_FadeInTime);
  AddProperty("FadeOutTime", &m_FadeOutTime);
  AddProperty("SoundMove", &m_SoundMove);
  AddProperty("SoundClick", &m_SoundClick);
  AddProperty("Parent", &m_Parent);
  AddProperty("Font", &m_Font);
  AddProperty("FontSize", &m_FontSize);
  AddProperty("Text", &m_Text);
  AddProperty("Alpha", &m_Alpha);
  AddProperty("InheritsAlpha", &m_InheritsAlpha);
  AddProperty("AlwaysOnTop", &m_AlwaysOnTop);
  AddProperty("RiseOnClick", &m_RiseOnClick);
  AddProperty("NotifyRender", &m_NotifyRender);
  AddProperty("MultiClick", &m_MultiClick);
  AddProperty("MultiClickTime", &m_MultiClickTime);
  AddProperty("HorizontalAlign", &m_HorizontalAlign);
  AddProperty("VerticalAlign", &m_VerticalAlign);
  AddProperty("Modal", &m_Modal);
  AddProperty("Cursor", &m_Cursor);
  AddProperty("ClipByParent", &m_ClipByParent);
  AddProperty("Tag", &m_Tag);
  AddProperty("Hotkey", &m_Hotkey);

  // Each name registered here is raised by LaunchEvent in the handlers below.
  for (const char* event :
       {"FocusGain", "FocusLost", "Hide",        "Show",        "Enabled", "Disabled",    "MouseEnter",  "MouseLeave",
        "MouseDown", "MouseUp",   "MouseMove",   "MouseWheel",  "Click",   "DoubleClick", "TripleClick", "KeyDown",
        "KeyUp",     "KeyPress",  "TextChanged", "FontChanged", "Moved",   "Sized",       "BeginRender", "EndRender"})
    AddEvent(event);
}

Widget::~Widget() {
  // Children are deleted first; sounds go back through the server when one exists, else are
  // deleted directly, and the server is told last.
  DestroyChildren();
  Server* s = Server::getSingleton();
  if (s) {
    s->DeleteSound(m_moveSound);
    s->DeleteSound(m_clickSound);
  } else {
    delete m_moveSound;
    delete m_clickSound;
  }
  m_moveSound = m_clickSound = nullptr;
  if (s) s->OnWidgetDestroyed(this);
}

void Widget::BeginFillProperties() { PropertySet::BeginFillProperties(); }

// Only properties set in this block are applied, so a later block changes just what it names;
// Enabled and Visible go through their setters and so fire their events.
void Widget::EndFillProperties() {
  Server* s = server();
  if (m_AreaRect.set) m_area = GetRect(m_AreaRect);
  if (m_Region.set) m_region = s ? s->GetRegion(m_Region.value) : nullptr;
  // A sound property replaces the earlier sound only when a server exists.
  if (m_SoundMove.set && s) {
    s->DeleteSound(m_moveSound);
    m_moveSound = s->NewSound(m_SoundMove.value);
  }
  if (m_SoundClick.set && s) {
    s->DeleteSound(m_clickSound);
    m_clickSound = s->NewSound(m_SoundClick.value);
  }
  // The font is looked up by name in the server; without a server it is cleared.
  if (m_Font.set) SetFont(s ? s->GetFont(m_Font.value) : nullptr);
  if (m_FontSize.set) SetFontSize(GetFloat(m_FontSize));
  if (m_Text.set) {
    const aLocaleServer* locale = aLocaleServer::get();
    // The Text value is first tried as a key into the locale server's strings; when no string is
    // found it is shown as UTF-8 text.
    const std::wstring* found = locale ? locale->findString(m_Text.value, "") : nullptr;
    SetText(found ? *found : string_utf8ToWide(m_Text.value));
  }
  if (m_Enabled.set) SetEnabled(GetBool(m_Enabled));
  if (m_Visible.set) SetVisible(GetBool(m_Visible));
  if (m_Static.set) m_static = GetBool(m_Static);
  if (m_MouseAutoRepeat.set) m_mouseAutoRepeat = GetBool(m_MouseAutoRepeat);
  if (m_AutoRepeatDelay.set) m_autoRepeatDelay = GetFloat(m_AutoRepeatDelay);
  if (m_AutoRepeatRate.set) m_autoRepeatRate = GetFloat(m_AutoRepeatRate);
  if (m_FadeInTime.set) m_fadeInTime = GetFloat(m_FadeInTime);
  if (m_FadeOutTime.set) m_fadeOutTime = GetFloat(m_FadeOutTime);
  if (m_HorizontalAlign.set) m_hAlign = alignOf(m_HorizontalAlign.value, "left", "right");
  if (m_VerticalAlign.set) m_vAlign = alignOf(m_VerticalAlign.value, "top", "bottom");
  if (m_AlwaysOnTop.set) m_alwaysOnTop = GetBool(m_AlwaysOnTop);
  if (m_RiseOnClick.set) m_riseOnClick = GetBool(m_RiseOnClick);
  if (m_NotifyRender.set) m_notifyRender = GetBool(m_NotifyRender);
  if (m_MultiClick.set) m_multiClick = GetBool(m_MultiClick);
  if (m_MultiClickTime.set) m_multiClickTime = GetFloat(m_MultiClickTime);
  if (m_Modal.set) m_modal = GetBool(m_Modal);
  if (m_Cursor.set) m_cursorName = m_Cursor.value;
  if (m_ClipByParent.set) m_clipByParent = GetBool(m_ClipByParent);
  if (m_Tag.set) m_tag = GetInt(m_Tag);
  if (m_Alpha.set) m_alpha = GetFloat(m_Alpha);
  if (m_InheritsAlpha.set) m_inheritsAlpha = GetBool(m_InheritsAlpha);
  if (m_Hotkey.set) ParseHotkey(m_Hotkey.value, m_hotkeyCode, m_hotkeyModifiers);
}

void Widget::Initialize() {
  m_clickCount = 0;
  m_hasFocus = false;
}

// Initialize runs at most once through here, however often this is called.
void Widget::InitializeOnce() {
  if (m_initialized) return;
  m_initialized = true;
  Initialize();
}

void Widget::Update(float dt) {
  UpdateSelf(dt);
  // A child's update may change the tree; walk a copy.
  const std::vector<Widget*> children = m_children;
  for (Widget* child : children)
    if (std::find(m_children.begin(), m_children.end(), child) != m_children.end()) child->Update(dt);
}

void Widget::UpdateSelf(float dt) {
  if (m_hovered) {
    // The fade moves linearly: fade-in time 0.5 and dt 0.1 add 0.2 per update, reaching 1 after
    // five; a zero time jumps straight to the end.
    m_hoverFade = m_fadeInTime == 0.0f ? 1.0f : std::min(1.0f, m_hoverFade + dt / m_fadeInTime);
  } else {
    m_hoverFade = m_fadeOutTime == 0.0f ? 0.0f : std::max(0.0f, m_hoverFade - dt / m_fadeOutTime);
  }
  m_timeSinceClick += dt;
}

void Widget::Render() {
  // The parent's IsVisible covers the whole chain above it.
  if (!m_visible || (m_parent && !m_parent->IsVisible())) return;
  aApplication* app = aApplication::get();
  aGraphServer* graph = app ? app->graphServer() : nullptr;
  const aRect saved = graph ? graph->viewport() : aRect();
  WidgetEventArgs args(this);
  OnBeginRender(args);
  DrawSelf();
  bool clipping = false;
  // Copying the draw order keeps the loop valid if a render handler reorders the children.
  const std::vector<Widget*> order = m_drawOrder;
  for (Widget* child : order) {
    // The viewport changes only when the clip flag differs from the previous child's, so a run of
    // clipped children shares one setting; it is restored after the loop if the last child
    // clipped.
    if (child->m_clipByParent != clipping) {
      clipping = child->m_clipByParent;
      if (graph) graph->setViewport(clipping ? saved.Intersect(GetScreenRect()) : saved);
    }
    child->Render();
  }
  if (clipping && graph) graph->setViewport(saved);
  WidgetEventArgs end(this);
  OnEndRender(end);
}

// --- handlers ---

void Widget::PlaySound(aSound* sound) {
  if (sound) sound->Play(false, false);
}

MouseEventArgs Widget::MakeMouseArgs(int32_t button, bool handled) {
  MouseEventArgs args;
  args.widget = this;
  args.button = button;
  args.handled = handled;
  return args;
}

bool Widget::OnMouseEnter(MouseEventArgs& args) {
  PlaySound(m_moveSound);
  m_hovered = true;
  LaunchEvent("MouseEnter", args);
  return args.handled;
}

bool Widget::OnMouseLeave(MouseEventArgs& args) {
  m_hovered = false;
  LaunchEvent("MouseLeave", args);
  return args.handled;
}

bool Widget::OnMouseMove(MouseEventArgs& args) {
  if (Server* s = server()) s->SetMouseCursor(m_cursorName);
  LaunchEvent("MouseMove", args);
  // Pushing the time past the window makes any move between presses start a new click count.
  m_timeSinceClick = m_multiClickTime + 1.0f;
  return args.handled;
}

bool Widget::OnMouseDown(MouseEventArgs& args) {
  LaunchEvent("MouseDown", args);
  if (args.button == 0) {
    // The count restarts after a triple, when multi-click is off, or when the window has passed:
    // three left presses inside the window give counts 1, 2, 3 and a fourth gives 1 again.
    if (!m_multiClick || m_clickCount > 2 || m_multiClickTime < m_timeSinceClick) m_clickCount = 0;
    ++m_clickCount;
    if (m_clickCount == 2) {
      MouseEventArgs a = args;
      a.handled = false;
      OnDoubleClick(a);
    } else if (m_clickCount == 3) {
      MouseEventArgs a = args;
      a.handled = false;
      OnTripleClick(a);
    }
    m_timeSinceClick = 0.0f;
  }
  // Any button press gives this widget the focus, after its handlers ran.
  if (Server* s = server()) s->SetFocus(this);
  return args.handled;
}

bool Widget::OnMouseUp(MouseEventArgs& args) {
  LaunchEvent("MouseUp", args);
  // Click fires on release of the first left press only, and only inside the widget as
  // HitTestLocal judges the event's coordinates; a second quick press gives DoubleClick instead of
  // a second Click.
  if (args.button == 0 && m_clickCount == 1 && HitTestLocal(args.x, args.y)) {
    MouseEventArgs a = args;
    a.handled = false;
    OnClick(a);
  }
  return args.handled;
}

bool Widget::OnMouseWheel(MouseEventArgs& args) {
  LaunchEvent("MouseWheel", args);
  return args.handled;
}

bool Widget::OnClick(MouseEventArgs& args) {
  PlaySound(m_clickSound);
  LaunchEvent("Click", args);
  return args.handled;
}

bool Widget::OnDoubleClick(MouseEventArgs& args) {
  PlaySound(m_clickSound);
  LaunchEvent("DoubleClick", args);
  return args.handled;
}

bool Widget::OnTripleClick(MouseEventArgs& args) {
  LaunchEvent("TripleClick", args);
  return args.handled;
}

bool Widget::OnFocusGain(WidgetEventArgs& args) {
  m_hasFocus = true;
  LaunchEvent("FocusGain", args);
  return args.handled;
}

bool Widget::OnFocusLost(WidgetEventArgs& args) {
  m_hasFocus = false;
  LaunchEvent("FocusLost", args);
  return args.handled;
}

bool Widget::OnKeyDown(KeybEventArgs& args) {
  LaunchEvent("KeyDown", args);
  return args.handled;
}

bool Widget::OnKeyUp(KeybEventArgs& args) {
  LaunchEvent("KeyUp", args);
  return args.handled;
}

bool Widget::OnKeyPress(KeybEventArgs& args) {
  LaunchEvent("KeyPress", args);
  return args.handled;
}

bool Widget::OnEnabled(WidgetEventArgs& args) {
  LaunchEvent("Enabled", args);
  return args.handled;
}

bool Widget::OnDisabled(WidgetEventArgs& args) {
  LaunchEvent("Disabled", args);
  return args.handled;
}

bool Widget::OnShow(WidgetEventArgs& args) {
  LaunchEvent("Show", args);
  return args.handled;
}

bool Widget::OnHide(WidgetEventArgs& args) {
  // The focus goes when it lies on this widget or inside it (the very widget, not a namesake).
  if (Server* s = server()) {
    Widget* focus = s->GetFocusWidget();
    if (focus && (focus == this || IsAncestorOf(focus))) s->SetFocus(nullptr);
  }
  LaunchEvent("Hide", args);
  return args.handled;
}

bool Widget::OnTextChanged(WidgetEventArgs& args) {
  LaunchEvent("TextChanged", args);
  return args.handled;
}

bool Widget::OnFontChanged(WidgetEventArgs& args) {
  LaunchEvent("FontChanged", args);
  return args.handled;
}

bool Widget::OnMoved(WidgetEventArgs& args) {
  LaunchEvent("Moved", args);
  return args.handled;
}

bool Widget::OnSized(WidgetEventArgs& args) {
  LaunchEvent("Sized", args);
  return args.handled;
}

bool Widget::OnBeginRender(WidgetEventArgs& args) {
  if (m_notifyRender) LaunchEvent("BeginRender", args);
  return args.handled;
}

bool Widget::OnEndRender(WidgetEventArgs& args) {
  if (m_notifyRender) LaunchEvent("EndRender", args);
  return args.handled;
}

// --- state ---

void Widget::SetVisible(bool visible) {
  // Setting the same value again fires no event.
  if (m_visible == visible) return;
  m_visible = visible;
  WidgetEventArgs args(this);
  if (visible)
    OnShow(args);
  else
    OnHide(args);
}

void Widget::SetEnabled(bool enabled) {
  if (m_enabled == enabled) return;
  m_enabled = enabled;
  WidgetEventArgs args(this);
  if (enabled)
    OnEnabled(args);
  else
    OnDisabled(args);
}

bool Widget::IsVisible(bool localOnly) const {
  if (localOnly) return m_visible;
  // Hidden anywhere up the chain means hidden.
  for (const Widget* w = this; w; w = w->m_parent)
    if (!w->m_visible) return false;
  return true;
}

bool Widget::IsEnabled(bool localOnly) const {
  if (localOnly) return m_enabled;
  for (const Widget* w = this; w; w = w->m_parent)
    if (!w->m_enabled) return false;
  return true;
}

float Widget::GetAlpha(bool localOnly) const {
  // Alpha multiplies up the chain while each widget inherits: 0.5 under a parent at 0.8 gives 0.4.
  if (localOnly || !m_inheritsAlpha || !m_parent) return m_alpha;
  return m_alpha * m_parent->GetAlpha();
}

aFont* Widget::GetFont(bool localOnly) const {
  if (localOnly) return m_font;
  for (const Widget* w = this; w; w = w->m_parent)
    if (w->m_font) return w->m_font;
  return nullptr;
}

float Widget::GetFontSize(bool localOnly) const {
  if (localOnly) return m_fontSize;
  // A size of 0 means unset, so the nearest ancestor with a size wins; 0 when none has one.
  for (const Widget* w = this; w; w = w->m_parent)
    if (w->m_fontSize != 0.0f) return w->m_fontSize;
  return 0.0f;
}

void Widget::SetFont(aFont* font) {
  // The event fires even when the font is the same.
  m_font = font;
  WidgetEventArgs args(this);
  OnFontChanged(args);
}

void Widget::SetFontSize(float size) {
  if (m_fontSize == size) return;
  m_fontSize = size;
  WidgetEventArgs args(this);
  OnFontChanged(args);
}

void Widget::SetText(const std::wstring& text) {
  m_text = text;
  WidgetEventArgs args(this);
  OnTextChanged(args);
}

void Widget::SetTextFormat(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  SetTextFormatV(format, args);
  va_end(args);
}

void Widget::SetTextFormatV(const wchar_t* format, va_list args) {
  // Grow the buffer until the whole text fits (vswprintf reports only failure, not the length).
  std::wstring text;
  if (format) {
    std::vector<wchar_t> buffer(256);
    for (;;) {
      // Each attempt formats from a fresh copy, because vswprintf consumes the list it is given.
      va_list copy;
      va_copy(copy, args);
      const int n = vswprintf(buffer.data(), buffer.size(), format, copy);
      va_end(copy);
      if (n >= 0 && size_t(n) < buffer.size()) {
        text.assign(buffer.data(), size_t(n));
        break;
      }
      if (buffer.size() >= (size_t(1) << 24)) break;  // a format the library cannot convert
      buffer.resize(buffer.size() * 2);
    }
  }
  // A null format, or one that never fits in 16,777,216 characters, sets empty text.
  SetText(text);
}

// --- geometry ---

void Widget::SetAreaRect(const aRect& rect) {
  // Moved and Sized are judged separately, so a change of both fires both, Moved first.
  const bool moved = rect.x != m_area.x || rect.y != m_area.y;
  const bool sized = rect.width != m_area.width || rect.height != m_area.height;
  m_area = rect;
  if (moved) {
    WidgetEventArgs args(this);
    OnMoved(args);
  }
  if (sized) {
    WidgetEventArgs args(this);
    OnSized(args);
  }
}

// Coordinates are converted to the rectangle's signed 16-bit position fields; widths and heights
// below go to unsigned 16-bit fields.
void Widget::SetPosition(int x, int y) { SetAreaRect(aRect(int16_t(x), int16_t(y), m_area.width, m_area.height)); }
void Widget::SetSize(int width, int height) {
  SetAreaRect(aRect(m_area.x, m_area.y, uint16_t(width), uint16_t(height)));
}
void Widget::SetWidth(int width) { SetSize(width, m_area.height); }
void Widget::SetHeight(int height) { SetSize(m_area.width, height); }

int Widget::GetAlignedX() const {
  int x = m_area.x;
  // Alignment shifts the offset by the parent's size: centred under a parent 300 wide, x -50 gives
  // 100; a widget without parent has no shift.
  if (m_parent) {
    if (m_hAlign == AlignCenter)
      x += m_parent->m_area.width / 2;
    else if (m_hAlign == AlignRight)
      x += m_parent->m_area.width;
  }
  return x;
}

int Widget::GetAlignedY() const {
  int y = m_area.y;
  if (m_parent) {
    if (m_vAlign == AlignCenter)
      y += m_parent->m_area.height / 2;
    else if (m_vAlign == AlignRight)
      y += m_parent->m_area.height;
  }
  return y;
}

int Widget::GetAbsoluteX() const {
  int x = 0;
  // Sums each level's aligned offset up to the root, giving screen coordinates.
  for (const Widget* w = this; w; w = w->m_parent) x += w->GetAlignedX();
  return x;
}

int Widget::GetAbsoluteY() const {
  int y = 0;
  for (const Widget* w = this; w; w = w->m_parent) y += w->GetAlignedY();
  return y;
}

aRect Widget::GetScreenRect() const {
  return aRect(int16_t(GetAbsoluteX()), int16_t(GetAbsoluteY()), m_area.width, m_area.height);
}

// --- tree ---

Widget* Widget::GetChild(const std::string& name, bool recursive) const {
  // Depth-first in child order, a child before its own descendants; names compare caselessly and
  // the first match wins.
  for (Widget* child : m_children) {
    if (ox2k::caselessEqual(child->m_name, name)) return child;
    if (recursive)
      if (Widget* found = child->GetChild(name, true)) return found;
  }
  return nullptr;
}

void Widget::AddChild(Widget* widget) {
  // A widget is moved, not shared: it leaves its old parent's lists first and goes on top of its
  // own layer.
  if (!widget || widget == this) return;
  if (widget->m_parent) widget->m_parent->RemoveChild(widget);
  widget->m_parent = this;
  m_children.push_back(widget);
  InsertIntoDrawOrder(widget, false);
}

void Widget::SetParent(Widget* parent) {
  // The equality check keeps the removal below from running when there is no parent.
  if (parent == m_parent) return;
  if (parent)
    parent->AddChild(this);
  else
    m_parent->RemoveChild(this);
}

void Widget::RemoveChild(Widget* widget) {
  const auto it = std::find(m_children.begin(), m_children.end(), widget);
  if (it == m_children.end()) return;
  RemoveFromDrawOrder(widget);
  m_children.erase(it);
  widget->m_parent = nullptr;
}

void Widget::DestroyChildren() {
  while (!m_children.empty()) {
    Widget* child = m_children.front();
    // RemoveChild comes before delete so the child is out of both lists and has no parent when its
    // destructor runs.
    RemoveChild(child);
    delete child;
  }
}

void Widget::InsertIntoDrawOrder(Widget* widget, bool atBottom) {
  // The first always-on-top widget starts the upper layer.
  const auto upper = std::find_if(m_drawOrder.begin(), m_drawOrder.end(), [](Widget* w) { return w->m_alwaysOnTop; });
  if (widget->m_alwaysOnTop)
    m_drawOrder.insert(atBottom ? upper : m_drawOrder.end(), widget);
  else
    m_drawOrder.insert(atBottom ? m_drawOrder.begin() : upper, widget);
}

void Widget::RemoveFromDrawOrder(Widget* widget) {
  const auto it = std::find(m_drawOrder.begin(), m_drawOrder.end(), widget);
  if (it != m_drawOrder.end()) m_drawOrder.erase(it);
}

void Widget::MoveToFront() {
  if (!m_parent) return;
  Server* s = Server::getSingleton();
  // The widget under the mouse gets a MouseDown with button 3, which skips the left-button click
  // counting but still fires its event and moves the focus to it.
  if (s && s->GetHoverWidget()) {
    Widget* hover = s->GetHoverWidget();
    MouseEventArgs args = hover->MakeMouseArgs(3);
    hover->OnMouseDown(args);
  }
  if (!m_parent) return;  // a handler may have detached it
  m_parent->RemoveFromDrawOrder(this);
  // Reinserting puts it at the top of its own layer.
  m_parent->InsertIntoDrawOrder(this, false);
}

void Widget::RiseWithParents() {
  // Each widget from here up that rises on click is moved to the front of its parent.
  for (Widget* w = this; w; w = w->m_parent)
    if (w->m_riseOnClick) w->MoveToFront();
}

bool Widget::IsAncestorOf(const Widget* widget) const {
  // Starts at the widget's parent, so a widget is not its own ancestor.
  for (const Widget* w = widget ? widget->m_parent : nullptr; w; w = w->m_parent)
    if (w == this) return true;
  return false;
}

// --- hit tests and hotkeys ---

bool Widget::HitTestLocal(int x, int y) const {
  if (m_region) {
    if (m_area.width == 0 || m_area.height == 0) return false;
    // The point is scaled from the widget's size to the region's: width 100, region width 50 and x
    // 60 test column 30; a zero width or height hits nothing.
    return m_region->Test(x * m_region->GetWidth() / int(m_area.width), y * m_region->GetHeight() / int(m_area.height));
  }
  return x >= 0 && x < int(m_area.width) && y >= 0 && y < int(m_area.height);
}

Widget* Widget::GetWidgetAt(int x, int y, bool recursive, bool skipStatic) const {
  if (!IsVisible()) return nullptr;
  // Children are searched topmost first, and descendants before the child itself, so the deepest
  // widget in the top child wins.
  for (auto it = m_drawOrder.rbegin(); it != m_drawOrder.rend(); ++it) {
    Widget* child = *it;
    if (!child->m_visible || (skipStatic && child->m_static)) continue;
    const int cx = child->GetAlignedX(), cy = child->GetAlignedY();
    if (recursive)
      if (Widget* found = child->GetWidgetAt(x - cx, y - cy, true, skipStatic)) return found;
    aRect rect(int16_t(cx), int16_t(cy), child->m_area.width, child->m_area.height);
    // A clipping child is hit only within the parent's area.
    if (child->m_clipByParent) rect = rect.Intersect(aRect(0, 0, m_area.width, m_area.height));
    if (!child->m_hitThrough && rect.Contains(int16_t(x), int16_t(y))) {
      // Without a region the child's IsTransparentAt decides.
      const bool hit = child->m_region ? child->HitTestLocal(x - cx, y - cy) : !child->IsTransparentAt(x - cx, y - cy);
      if (hit) return child;
    }
    // A modal child hides the children below it from hit tests, whether it was hit or not.
    if (child->m_modal) break;
  }
  return nullptr;
}

bool Widget::ProcessHotkey(int32_t scanCode, uint32_t modifiers) {
  // A copy, since a click handler may change the draw order.
  const std::vector<Widget*> order = m_drawOrder;
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Widget* child = *it;
    if (!child->m_visible) continue;
    // Disabled children and their subtrees get no hotkeys, but a modal one still stops the search.
    if (child->m_enabled && child->ProcessHotkey(scanCode, modifiers)) return true;
    if (child->m_modal) break;
  }
  // Children have first claim; here only the low three modifier bits are compared, and a match
  // acts as a click with button 3 marked handled.
  if (m_hotkeyCode != 0 && m_hotkeyCode == scanCode && (modifiers & 7) == m_hotkeyModifiers) {
    MouseEventArgs args = MakeMouseArgs(3, true);
    args.modifiers = modifiers;
    OnClick(args);
    return true;
  }
  return false;
}

void Widget::ParseHotkey(const std::string& text, int32_t& scanCode, uint32_t& modifiers) {
  auto isSeparator = [](char c) { return c == '|' || c == ' ' || c == '\t'; };
  uint32_t bits = 0;
  std::string keyName;
  size_t p = 0;
  // Words are split on '|', space and tab; each word before the last is a modifier name and the
  // last is the key: "Ctrl|Shift F5" gives the Ctrl and Shift bits with key F5, and a trailing
  // separator leaves an empty key name.
  for (;;) {
    while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
    size_t end = p;
    while (end < text.size() && !isSeparator(text[end])) ++end;
    const std::string word = text.substr(p, end - p);
    if (end >= text.size()) {
      keyName = word;
      break;
    }
    // A word matching none of shift, alt or ctrl adds no bit.
    if (ox2k::caselessStartsWith("shift", word))
      bits |= ModShift;
    else if (ox2k::caselessStartsWith("alt", word))
      bits |= ModAlt;
    else if (ox2k::caselessStartsWith("ctrl", word))
      bits |= ModCtrl;
    p = end + 1;
  }
  scanCode = HotkeyKeyCode(keyName);
  // No modifiers are kept when the key name gives code 0.
  modifiers = scanCode ? bits : 0;
}

}  // namespace GUI

// Widgets: the base of every on-screen control, itself a usable invisible container (type "Widget").
//
// Model
// - A widget holds its area (x, y relative to the parent's aligned position, width, height), the tree
//   links (parent, children in the order they were added, and the same children in draw order from
//   bottom to top with the always-on-top ones in the upper part), the common script properties and the
//   input state (hovered, focus, click counting, hover fade).
// - It is a property set (thirty properties) and an event set (twenty-four events). A script fills it
//   between BeginFillProperties and EndFillProperties; the GUI server places it with AddChild and
//   initializes it with InitializeWidgets.
// - Ownership: the tree owns its widgets. Destroying a widget destroys its children first, then its own
//   sounds, then tells the GUI server (which drops focus and hover), then its events and properties. It
//   does not detach itself from its parent: only detached widgets and the root are deleted directly.
// - Effective values (visible, enabled, alpha, font, font size) combine the widget's own value with its
//   ancestors' unless the local value alone is asked for.
// Failure: unusable property values take the parser's result; missing names of fonts, regions, sounds
// and cursors are logged by the server's look-ups and leave nothing.
#pragma once
#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

#include "ox2k/gui/a_eventSet.h"
#include "ox2k/gui/a_propertySet.h"
#include "ox2k/util/a_rect.h"

class aFont;
class aSound;

namespace GUI {

class Region;

class Widget : public PropertySet, public EventSet {
 public:
  enum Align : int32_t { AlignLeft = 0, AlignCenter = 1, AlignRight = 2 };
  enum Modifier : uint32_t { ModShift = 1, ModCtrl = 2, ModAlt = 4 };

  explicit Widget(const std::string& name);
  ~Widget() override;

  // --- the virtual operations, in slot order ---
  void BeginFillProperties() override;
  // Applies the properties the script set (base class first in derived classes).
  void EndFillProperties() override;
  virtual const char* GetType() const { return "Widget"; }
  // True for the class's own type name and its bases' (exact compare), never for "Widget".
  virtual bool IsKindOf(const std::string& className) const { return false; }
  // Click count 0, no focus; composite widgets find their parts here. Runs once per widget however
  // often the server initializes the tree.
  virtual void Initialize();
  // Initialize the first time only; the server's tree walk calls this, so a second script does not
  // make composite widgets subscribe to their parts again.
  void InitializeOnce();
  bool IsInitialized() const { return m_initialized; }
  // UpdateSelf, then every child in child order, visible or not.
  virtual void Update(float dt);
  // Draws the widget and its visible children in draw order with their clipping.
  virtual void Render();
  virtual void DrawSelf() {}
  // Hover fade and click timer.
  virtual void UpdateSelf(float dt);
  virtual bool CanFocus() const { return false; }
  virtual bool IsTransparentAt(int x, int y) const { return false; }
  virtual bool OnMouseEnter(MouseEventArgs& args);
  virtual bool OnMouseLeave(MouseEventArgs& args);
  virtual bool OnMouseMove(MouseEventArgs& args);
  virtual bool OnMouseDown(MouseEventArgs& args);
  virtual bool OnMouseUp(MouseEventArgs& args);
  virtual bool OnMouseWheel(MouseEventArgs& args);
  virtual bool OnClick(MouseEventArgs& args);
  virtual bool OnDoubleClick(MouseEventArgs& args);
  virtual bool OnTripleClick(MouseEventArgs& args);
  virtual bool OnFocusGain(WidgetEventArgs& args);
  virtual bool OnFocusLost(WidgetEventArgs& args);
  virtual bool OnKeyDown(KeybEventArgs& args);
  virtual bool OnKeyUp(KeybEventArgs& args);
  virtual bool OnKeyPress(KeybEventArgs& args);
  virtual bool OnEnabled(WidgetEventArgs& args);
  virtual bool OnDisabled(WidgetEventArgs& args);
  virtual bool OnShow(WidgetEventArgs& args);
  virtual bool OnHide(WidgetEventArgs& args);
  virtual bool OnTextChanged(WidgetEventArgs& args);
  virtual bool OnFontChanged(WidgetEventArgs& args);
  virtual bool OnMoved(WidgetEventArgs& args);
  virtual bool OnSized(WidgetEventArgs& args);
  virtual bool OnBeginRender(WidgetEventArgs& args);
  virtual bool OnEndRender(WidgetEventArgs& args);

  // --- state ---
  // Store the flag; on a change call OnShow/OnHide or OnEnabled/OnDisabled.
  void SetVisible(bool visible);
  void SetEnabled(bool enabled);
  bool IsVisible(bool localOnly = false) const;
  bool IsEnabled(bool localOnly = false) const;
  float GetAlpha(bool localOnly = false) const;
  void SetAlpha(float alpha) { m_alpha = alpha; }
  aFont* GetFont(bool localOnly = false) const;
  float GetFontSize(bool localOnly = false) const;
  // Stores the font (null allowed) and calls OnFontChanged every time.
  void SetFont(aFont* font);
  // Stores the size and calls OnFontChanged when it changed.
  void SetFontSize(float size);

  // Assigns the text, then OnTextChanged.
  void SetText(const std::wstring& text);
  // Formats printf-style (any length), assigns the result, then OnTextChanged. A format the C library
  // cannot convert leaves an empty text.
  void SetTextFormat(const wchar_t* format, ...);
  void SetTextFormatV(const wchar_t* format, va_list args);
  const std::wstring& GetText() const { return m_text; }

  // --- geometry ---
  // Stores the area; OnMoved when x or y changed, then OnSized when width or height changed.
  void SetAreaRect(const aRect& rect);
  void SetPosition(int x, int y);
  void SetSize(int width, int height);
  void SetWidth(int width);
  void SetHeight(int height);
  const aRect& GetAreaRect() const { return m_area; }
  int GetAlignedX() const;
  int GetAlignedY() const;
  int GetAbsoluteX() const;
  int GetAbsoluteY() const;
  // The area at the absolute position.
  aRect GetScreenRect() const;

  // --- tree ---
  const std::string& GetName() const { return m_name; }
  Widget* GetParent() const { return m_parent; }
  const std::vector<Widget*>& GetChildren() const { return m_children; }
  const std::vector<Widget*>& GetDrawOrder() const { return m_drawOrder; }
  // The first child of that name (case-insensitive) in child order; recursive searches each child's
  // subtree right after the child. Null when none.
  Widget* GetChild(const std::string& name, bool recursive = false) const;
  // Detaches the widget from its old parent, appends it and puts it on top of its layer.
  void AddChild(Widget* widget);
  // Nothing when unchanged; otherwise the new parent adopts the widget, or null detaches it.
  void SetParent(Widget* parent);
  // Removes the widget from the draw order and the children and clears its parent; nothing for a
  // widget that is not a child.
  void RemoveChild(Widget* widget);
  // Detaches and deletes every child, in child order.
  void DestroyChildren();
  void InsertIntoDrawOrder(Widget* widget, bool atBottom);
  void RemoveFromDrawOrder(Widget* widget);
  // The hover widget first receives a mouse-down with button 3; then the widget goes to the top of its
  // layer in its parent's draw order. Nothing without a parent.
  void MoveToFront();
  // MoveToFront for the widget and each ancestor, from the widget upward, whose rise on click is set.
  void RiseWithParents();

  // --- hit tests and hotkeys ---
  // With a region its mask scaled to the widget (nothing for a widget of width or height 0); else
  // inside the area's size.
  bool HitTestLocal(int x, int y) const;
  // The topmost descendant at the local point (never this widget), or null. A hit-through widget is
  // never the result: its children are, and beside them the search goes on below it.
  Widget* GetWidgetAt(int x, int y, bool recursive = true, bool skipStatic = true) const;
  // Offers the key to the visible enabled children from the top down, then to the own hotkey, which
  // calls OnClick. True when a widget took it.
  bool ProcessHotkey(int32_t scanCode, uint32_t modifiers);
  // Parses a hotkey text ("ctrl|shift f5"): the scan code (0 for an unknown key name) and the bits.
  static void ParseHotkey(const std::string& text, int32_t& scanCode, uint32_t& modifiers);

  // --- plain fields ---
  bool IsStatic() const { return m_static; }
  void SetStatic(bool on) { m_static = on; }
  bool IsModal() const { return m_modal; }
  void SetModal(bool on) { m_modal = on; }
  // A holder of other widgets that takes no press where it draws nothing of its own (a window over the
  // whole screen that only places a child). Set by program code; off for every widget a script makes.
  bool IsHitThrough() const { return m_hitThrough; }
  void SetHitThrough(bool on) { m_hitThrough = on; }
  bool IsAlwaysOnTop() const { return m_alwaysOnTop; }
  void SetAlwaysOnTop(bool on) { m_alwaysOnTop = on; }
  bool GetRiseOnClick() const { return m_riseOnClick; }
  void SetRiseOnClick(bool on) { m_riseOnClick = on; }
  bool GetClipByParent() const { return m_clipByParent; }
  void SetClipByParent(bool on) { m_clipByParent = on; }
  bool GetMouseAutoRepeat() const { return m_mouseAutoRepeat; }
  void SetMouseAutoRepeat(bool on) { m_mouseAutoRepeat = on; }
  float GetAutoRepeatRate() const { return m_autoRepeatRate; }
  float GetAutoRepeatDelay() const { return m_autoRepeatDelay; }
  void SetAutoRepeat(float delay, float rate) {
    m_autoRepeatDelay = delay;
    m_autoRepeatRate = rate;
  }
  float GetFadeInTime() const { return m_fadeInTime; }
  float GetFadeOutTime() const { return m_fadeOutTime; }
  void SetFadeTimes(float in, float out) {
    m_fadeInTime = in;
    m_fadeOutTime = out;
  }
  float GetHoverFade() const { return m_hoverFade; }
  bool IsHovered() const { return m_hovered; }
  bool HasFocus() const { return m_hasFocus; }
  bool GetNotifyRender() const { return m_notifyRender; }
  void SetNotifyRender(bool on) { m_notifyRender = on; }
  bool GetInheritsAlpha() const { return m_inheritsAlpha; }
  void SetInheritsAlpha(bool on) { m_inheritsAlpha = on; }
  bool GetMultiClick() const { return m_multiClick; }
  void SetMultiClick(bool on) { m_multiClick = on; }
  float GetMultiClickTime() const { return m_multiClickTime; }
  void SetMultiClickTime(float t) { m_multiClickTime = t; }
  int32_t GetClickCount() const { return m_clickCount; }
  const std::string& GetCursorName() const { return m_cursorName; }
  void SetCursorName(const std::string& name) { m_cursorName = name; }
  int32_t GetTag() const { return m_tag; }
  void SetTag(int32_t tag) { m_tag = tag; }
  Region* GetRegion() const { return m_region; }
  void SetRegion(Region* region) { m_region = region; }
  int32_t GetHorizontalAlign() const { return m_hAlign; }
  int32_t GetVerticalAlign() const { return m_vAlign; }
  void SetAlignment(int32_t horizontal, int32_t vertical) {
    m_hAlign = horizontal;
    m_vAlign = vertical;
  }
  int32_t GetHotkeyCode() const { return m_hotkeyCode; }
  uint32_t GetHotkeyModifiers() const { return m_hotkeyModifiers; }
  aSound* GetMoveSound() const { return m_moveSound; }
  aSound* GetClickSound() const { return m_clickSound; }

 protected:
  // Plays a sound of the widget from its start; nothing for null.
  static void PlaySound(aSound* sound);
  // Mouse-event arguments for this widget with only the handled flag and button set.
  MouseEventArgs MakeMouseArgs(int32_t button = 3, bool handled = false);
  // Replaces the text without OnTextChanged, for text editors that fire their events themselves.
  void AssignText(const std::wstring& text) { m_text = text; }

 private:
  bool IsAncestorOf(const Widget* widget) const;

  std::string m_name;
  bool m_enabled = true;
  bool m_visible = true;
  Widget* m_parent = nullptr;
  bool m_static = false;
  bool m_mouseAutoRepeat = false;
  float m_autoRepeatRate = 0.05f;
  float m_autoRepeatDelay = 0.3f;
  bool m_alwaysOnTop = false;
  float m_fadeInTime = 0.0f;
  float m_fadeOutTime = 0.0f;
  float m_hoverFade = 0.0f;
  float m_alpha = 1.0f;
  bool m_inheritsAlpha = true;
  bool m_notifyRender = false;
  bool m_hasFocus = false;
  bool m_riseOnClick = false;
  int32_t m_clickCount = 0;
  float m_timeSinceClick = 0.0f;
  float m_multiClickTime;
  bool m_multiClick = false;
  bool m_modal = false;
  bool m_hitThrough = false;
  bool m_clipByParent = true;
  std::string m_cursorName = "default";
  aFont* m_font = nullptr;
  float m_fontSize = 1.0f;
  aSound* m_moveSound = nullptr;
  aSound* m_clickSound = nullptr;
  aRect m_area{0, 0, 1, 1};
  int32_t m_tag = 0;
  bool m_hovered = false;
  Region* m_region = nullptr;
  std::vector<Widget*> m_children;
  std::vector<Widget*> m_drawOrder;
  int32_t m_vAlign = 0;
  int32_t m_hAlign = 0;
  std::wstring m_text;
  int32_t m_hotkeyCode = 0;
  uint32_t m_hotkeyModifiers = 0;
  bool m_initialized = false;

  Property m_AreaRect, m_Region, m_Visible, m_Enabled, m_Static, m_MouseAutoRepeat, m_AutoRepeatRate, m_AutoRepeatDelay,
      m_FadeInTime, m_FadeOutTime, m_SoundMove, m_SoundClick, m_Parent, m_Font, m_FontSize, m_Text, m_Alpha,
      m_InheritsAlpha, m_AlwaysOnTop, m_RiseOnClick, m_NotifyRender, m_MultiClick, m_MultiClickTime, m_HorizontalAlign,
      m_VerticalAlign, m_Modal, m_Cursor, m_ClipByParent, m_Tag, m_Hotkey;
};

}  // namespace GUI

/*
 * Runs the GUI: builds widgets, fonts, regions, styles, cursors and templates from script block
 * callbacks, then each frame turns input-server state into mouse and keyboard events for the
 * hovered and focused widgets and updates and renders the tree under one root. The block callbacks
 * keep a current parent and a parent stack so that nested widget blocks become children, and
 * OnBlockBegin returns a block id that OnBlockLine and OnBlockEnd dispatch on. InitializeWidgets
 * runs once loading is done, initialising each widget and resetting input state. Update then
 * handles mouse, buttons, keys, auto-repeat, hover, movement and the tree, in that order.
 */
#include "ox2k/gui/a_guiServer.h"

#include <algorithm>
#include <cstring>

#include "ox2k/core/a_application.h"
#include "ox2k/core/a_inputServer.h"
#include "ox2k/core/a_log.h"
#include "ox2k/gfx/a_font.h"
#include "ox2k/gfx/a_graphServer.h"
#include "ox2k/gfx/a_imageManager.h"
#include "ox2k/gui/a_guiKeys.h"
#include "ox2k/gui/a_mouseCursor.h"
#include "ox2k/gui/a_region.h"
#include "ox2k/gui/a_style.h"
#include "ox2k/gui/a_widgetFactory.h"
#include "ox2k/sound/a_sound.h"
#include "ox2k/sound/a_soundManager.h"
#include "platform/keyboard.h"

namespace GUI {

namespace {
// Pressed and Held both count as down, so a key that went down this frame reads the same as one
// still held.
bool isDown(uint8_t state) { return state == aInputServer::Pressed || state == aInputServer::Held; }

// Whether a resource block's header names a resource not defined yet; otherwise logs why not.
template <class Map>
bool freeName(const aScriptLoader::Tokens& header, const Map& map, const char* noName, const char* taken) {
  // A header needs a name after its keyword; a bare "style" has none.
  if (header.size() < 2) {
    a_log("%s", noName);
    return false;
  }
  if (map.count(header[1])) {
    // The taken message is a format that receives the name.
    a_log(taken, header[1].c_str());
    return false;
  }
  return true;
}
}  // namespace

// Without an application, m_input stays null, which makes Update skip all input handling; without
// a graph server, the root's area is not set here.
Server::Server(aImageManager* images, aSoundManager* sounds) : m_images(images), m_sounds(sounds) {
  aApplication* app = aApplication::get();
  m_input = app ? app->inputServer() : nullptr;
  m_root = WidgetFactory::Instance().NewWidget("Widget", "__root__");
  aGraphServer* graph = app ? app->graphServer() : nullptr;
  if (m_root && graph) m_root->SetAreaRect(aRect(0, 0, graph->screenWidth(), graph->screenHeight()));
  m_currentParent = m_root;
}

Server::~Server() {
  // The active cursor is switched off before the map that owns the cursors is cleared.
  if (m_activeCursor) m_activeCursor->SetActive(false);
  m_activeCursor = nullptr;
  delete m_root;
  m_root = nullptr;
  m_fonts.clear();
  m_templates.clear();
  m_styles.clear();
  m_regions.clear();
  m_cursors.clear();
}

// --- scripts ---

void Server::OnScriptBegin(const std::string& path) {
  a_log("GUI script '%s' parsing started", path.c_str());
  // Each script starts its top-level widgets under the root, even if an earlier script left a
  // block open.
  m_currentParent = m_root;
}

void Server::OnScriptEnd(const std::string& path) {
  // The list of scripts read feeds DescribeMissingWindow.
  m_scripts.push_back(path);
  a_log("GUI script '%s' parsing finished", path.c_str());
}

// Inside a widget block, every header opens a child widget; under any other block id, headers are
// ignored; the resource keywords are recognised only when parentId is BlockIgnored.
int32_t Server::OnBlockBegin(int32_t parentId, const Tokens& header) {
  if (header.empty()) return BlockIgnored;
  if (parentId == BlockWidget) return BeginWidgetBlock(header);
  if (parentId != BlockIgnored) return BlockIgnored;
  const std::string& word = header[0];
  if (ox2k::caselessEqual(word, "fontlist")) return BlockFontList;
  if (ox2k::caselessEqual(word, "regionlist")) return BlockRegionList;
  if (ox2k::caselessEqual(word, "style")) {
    if (!freeName(header, m_styles, "Server - style name not specified in section header",
                  "Server - style '%s' already exists"))
      return BlockIgnored;
    // emplace cannot collide, because freeName has already checked the name; the style gathers
    // properties until OnBlockEnd calls EndFillProperties.
    m_currentStyle = m_styles.emplace(header[1], std::make_unique<Style>()).first->second.get();
    m_currentStyle->BeginFillProperties();
    return BlockStyle;
  }
  if (ox2k::caselessEqual(word, "cursor")) {
    if (!freeName(header, m_cursors, "Server - mouse cursor name not specified in section header",
                  "Server - mouse cursor '%s' already exists"))
      return BlockIgnored;
    m_currentCursor = m_cursors.emplace(header[1], std::make_unique<MouseCursor>()).first->second.get();
    m_currentCursor->BeginFillProperties();
    return BlockCursor;
  }
  if (ox2k::caselessEqual(word, "template")) {
    if (!freeName(header, m_templates, "Server. Template name not specified section header",
                  "Server - template '%s' already exists"))
      return BlockIgnored;
    // operator[] creates an empty property list that the block's lines append to.
    m_currentTemplate = &m_templates[header[1]];
    return BlockTemplate;
  }
  // Any other word is taken as a widget class name.
  return BeginWidgetBlock(header);
}

int32_t Server::BeginWidgetBlock(const Tokens& header) {
  std::string name;
  size_t firstTemplate = 2;
  // The second token counts as a name only when it has at least two characters and does not start
  // with '<'; otherwise a generated name is used and templates start at token 1. For example, with
  // the counter at 7, "Button <big>" gives auto0007 with template big, and "Button x" also gets an
  // auto name, with x logged as invalid template parameter 1.
  if (header.size() == 1 || header[1].size() < 2 || header[1][0] == '<') {
    char buffer[32];
    snprintf(buffer, sizeof(buffer), "auto%04u", m_nameCounter++);
    name = buffer;
    firstTemplate = 1;
  } else {
    name = header[1];
  }
  Widget* widget = WidgetFactory::Instance().NewWidget(header[0], name);
  // An unknown class returns BlockIgnored without touching the parent stack, so its lines are
  // dropped, and OnBlockEnd with that id has nothing to pop.
  if (!widget) return BlockIgnored;
  // Pushed before the switch so that OnBlockEnd or OnBlockAbandoned can restore the outer parent;
  // the push happens even when the parent is null, so pushes and pops stay paired.
  m_parentStack.push_back(m_currentParent);
  if (m_currentParent) m_currentParent->AddChild(widget);
  m_currentParent = widget;
  // Templates are applied after BeginFillProperties and before the block's own lines, so the
  // block's lines are set after the template's.
  widget->BeginFillProperties();
  for (size_t i = firstTemplate; i < header.size(); ++i) {
    const std::string& t = header[i];
    // A template token is "<name>" with at least one character inside; "<>" is logged as invalid,
    // and the logged number counts from 1 among the template tokens.
    if (t.size() >= 3 && t.front() == '<' && t.back() == '>')
      ApplyTemplate(t.substr(1, t.size() - 2), widget);
    else
      a_log("Server - invalid template parameter %d", int(i - firstTemplate + 1));
  }
  return BlockWidget;
}

void Server::OnBlockLine(int32_t id, const Tokens& tokens) {
  if (tokens.empty()) return;
  switch (id) {
    case BlockFontList:
      // Lines with fewer than two tokens are skipped without a log line; tokens after the second
      // are ignored.
      if (tokens.size() < 2) return;
      if (m_fonts.count(tokens[0])) {
        a_log("Server - font with name '%s' already exists", tokens[0].c_str());
        return;
      }
      m_fonts.emplace(tokens[0], std::make_unique<aFont>(tokens[1]));
      return;
    case BlockRegionList: {
      if (tokens.size() < 2) return;
      if (m_regions.count(tokens[0])) {
        a_log("Server - region with name '%s' already exists", tokens[0].c_str());
        return;
      }
      auto region = std::make_unique<Region>();
      // The region is stored whatever LoadFromBitmap does; only a name clash keeps it out.
      region->LoadFromBitmap(tokens[1]);
      m_regions.emplace(tokens[0], std::move(region));
      return;
    }
    case BlockStyle:
      if (m_currentStyle) m_currentStyle->Set(tokens[0], JoinValueTokens(tokens));
      return;
    case BlockCursor:
      if (m_currentCursor) m_currentCursor->Set(tokens[0], JoinValueTokens(tokens));
      return;
    case BlockWidget:
      // Lines of a widget block set properties on the widget being built, which is m_currentParent
      // until its block ends.
      if (m_currentParent) m_currentParent->Set(tokens[0], JoinValueTokens(tokens));
      return;
    case BlockTemplate:
      // Template lines are kept in order, duplicates included, and ApplyTemplate replays them in
      // that order.
      if (m_currentTemplate) m_currentTemplate->emplace_back(tokens[0], JoinValueTokens(tokens));
      return;
    default:
      return;
  }
}

void Server::OnBlockEnd(int32_t id) {
  switch (id) {
    case BlockStyle:
      if (m_currentStyle) m_currentStyle->EndFillProperties();
      m_currentStyle = nullptr;
      return;
    case BlockCursor:
      if (m_currentCursor) m_currentCursor->EndFillProperties();
      m_currentCursor = nullptr;
      return;
    case BlockWidget:
      if (m_currentParent) m_currentParent->EndFillProperties();
      // Restores the enclosing parent; the guard keeps an unmatched end from popping an empty
      // stack.
      if (!m_parentStack.empty()) {
        m_currentParent = m_parentStack.back();
        m_parentStack.pop_back();
      }
      return;
    case BlockTemplate:
      m_currentTemplate = nullptr;
      return;
    default:
      return;
  }
}

void Server::OnBlockAbandoned(int32_t id) {
  if (id != BlockWidget) return;
  // A widget whose block never closed lacks its properties and its later children: rather than a
  // window that looks whole but is not, there is none, and whoever needs it says so.
  Widget* widget = m_currentParent;
  // The parent stack is restored before the delete so that later blocks attach to the enclosing
  // widget.
  if (!m_parentStack.empty()) {
    m_currentParent = m_parentStack.back();
    m_parentStack.pop_back();
  }
  // The root is never removed.
  if (!widget || widget == m_root) return;
  a_log("Server - widget '%s' left out: its block is not closed", widget->GetName().c_str());
  // Detached from its parent first, so the parent keeps no pointer to the deleted child.
  if (Widget* parent = widget->GetParent()) parent->RemoveChild(widget);
  delete widget;
}

void Server::NoteMissingWindow(const std::string& window, const std::string& owner) {
  m_missingWindows.push_back({window, owner});
}

std::string Server::DescribeMissingWindow(const MissingWindow& missing) const {
  std::string text = "window '" + missing.window + "'";
  if (!missing.owner.empty()) text += " of " + missing.owner;
  text += " is missing from the GUI scripts";
  for (size_t i = 0; i < m_scripts.size(); ++i) text += (i == 0 ? " " : ", ") + ("'" + m_scripts[i] + "'");
  // The first damaged place of each file: a window after it was not read.
  std::vector<std::string> files;
  // Only the first error of each path is reported, in the order GetErrors lists them.
  for (const ScriptError& error : GetErrors()) {
    if (std::find(files.begin(), files.end(), error.path) != files.end()) continue;
    files.push_back(error.path);
    text += (files.size() == 1 ? "; damaged: '" : ", '") + error.path + "' at line " + std::to_string(error.line);
    if (!error.what.empty()) text += " (" + error.what + ")";
  }
  return text;
}

void Server::ApplyTemplate(const std::string& name, PropertySet* properties) const {
  // A missing template is logged even when properties is null; a template that is found does
  // nothing with null properties.
  const auto it = m_templates.find(name);
  if (it == m_templates.end()) {
    a_log("Server::ApplyTemplate - template '%s' not found", name.c_str());
    return;
  }
  if (!properties) return;
  for (const auto& [key, value] : it->second) properties->Set(key, value);
}

// --- look-ups ---

namespace {
// The named resource of a map, or null after the look-up's message (once per name when reported is
// given).
template <class Map>
auto findNamed(const Map& map, const std::string& name, const char* missing, aLogOncePerName* reported = nullptr)
    -> decltype(map.begin()->second.get()) {
  const auto it = map.find(name);
  if (it != map.end()) return it->second.get();
  if (!reported || reported->first(name)) a_log(missing, name.c_str());
  return nullptr;
}
}  // namespace

aFont* Server::GetFont(const std::string& name) const {
  // Fonts, images and sounds share m_reportedMissing; the "image:" and "sound:" prefixes keep one
  // kind's first report from silencing another kind with the same name.
  return findNamed(m_fonts, name, "Server::GetFont - font '%s' not found!", &m_reportedMissing);
}

Style* Server::GetStyle(const std::string& name) const {
  // Styles, regions and cursors pass no tracker, so every miss is logged.
  return findNamed(m_styles, name, "Server::GetStyle - style '%s' not found!");
}

Region* Server::GetRegion(const std::string& name) const {
  return findNamed(m_regions, name, "Server::GetRegion - region '%s' not found!");
}

MouseCursor* Server::GetMouseCursor(const std::string& name) const {
  return findNamed(m_cursors, name, "Server::GetMouseCursor - mouse cursor '%s' not found!");
}

aImage* Server::GetImage(const std::string& name) const {
  aImage* image = m_images ? m_images->GetImage(name, "") : nullptr;
  if (!image && m_reportedMissing.first("image:" + name))
    a_log("GUI::Server::GetImage - image \"%s\" not found!", name.c_str());
  return image;
}

aSound* Server::NewSound(const std::string& name) const {
  aSound* sound = m_sounds ? m_sounds->GetSound(name, "") : nullptr;
  if (!sound) {
    if (m_reportedMissing.first("sound:" + name)) a_log("Server::NewSound - sound '%s' not found!", name.c_str());
    return nullptr;
  }
  // The caller gets a new copy of the manager's sound to own, and releases it with DeleteSound.
  return new aSound(*sound);
}

void Server::DeleteSound(aSound* sound) const { delete sound; }

char Server::ScanCodeToChar(int32_t scanCode, uint32_t modifiers) { return GUI::ScanCodeToChar(scanCode, modifiers); }

// --- widgets ---

void Server::InitializeWidgets() {
  // Depth-first walk with an explicit stack instead of recursion; children are pushed in order, so
  // the last child is initialised first.
  std::vector<Widget*> stack;
  if (m_root) stack.push_back(m_root);
  while (!stack.empty()) {
    Widget* w = stack.back();
    stack.pop_back();
    w->InitializeOnce();
    for (Widget* child : w->GetChildren()) stack.push_back(child);
  }
  // Drops any focus, hover, press and key repeat left from before initialisation; no cursor is
  // active afterwards until SetMouseCursor picks one.
  m_focus = nullptr;
  m_hover = nullptr;
  m_pressedButton = ButtonNone;
  m_pressWidget = nullptr;
  m_lastX = m_lastY = 0;
  m_activeCursor = nullptr;
  m_cursorsEnabled = true;
  m_repeatKey = -1;
}

// Focus and hover are dropped whichever widget went; only the press widget is compared. When no
// button is held, Update's hover step finds a new hover on the next frame.
void Server::OnWidgetDestroyed(Widget* widget) {
  m_focus = nullptr;
  m_hover = nullptr;
  if (widget == m_pressWidget) m_pressWidget = nullptr;
}

void Server::SetFocus(Widget* widget) {
  // A widget that cannot take focus leaves the current focus as it is; null always clears focus.
  if (widget && !widget->CanFocus()) return;
  if (m_focus) {
    WidgetEventArgs args(m_focus);
    m_focus->OnFocusLost(args);
  }
  m_focus = widget;
  m_repeatKey = -1;
  // With m_keyDown cleared, keys still held count as new presses for the new focus on the next
  // Update, and the old focus gets no OnKeyUp for them.
  std::memset(m_keyDown, 0, sizeof(m_keyDown));
  if (m_focus) {
    WidgetEventArgs args(m_focus);
    m_focus->OnFocusGain(args);
  }
}

void Server::SetHoverWidget(Widget* widget) {
  if (widget == m_hover) return;
  // The widget and its ancestors, root first.
  auto chain = [](Widget* w) {
    std::vector<Widget*> c;
    for (; w; w = w->GetParent()) c.insert(c.begin(), w);
    return c;
  };
  const std::vector<Widget*> oldChain = chain(m_hover), newChain = chain(widget);
  size_t level = 0;
  while (level < oldChain.size() && level < newChain.size() && oldChain[level] == newChain[level]) ++level;
  for (size_t i = level; i < oldChain.size(); ++i) {
    MouseEventArgs args;
    args.widget = oldChain[i];
    oldChain[i]->OnMouseLeave(args);
  }
  for (size_t i = level; i < newChain.size(); ++i) {
    MouseEventArgs args;
    args.widget = newChain[i];
    newChain[i]->OnMouseEnter(args);
  }
  m_hover = widget;
}

void Server::SetMouseCursor(const std::string& name) {
  if (name.empty()) return;
  MouseCursor* cursor = GetMouseCursor(name);
  // An unknown name or the same cursor changes nothing.
  if (!cursor || cursor == m_activeCursor) return;
  // While cursors are disabled, the choice is only remembered and no active flag changes.
  if (m_cursorsEnabled) {
    if (m_activeCursor) m_activeCursor->SetActive(false);
    cursor->SetActive(true);
  }
  m_activeCursor = cursor;
}

void Server::Render() {
  if (m_root) m_root->Render();
}

// --- input ---

uint32_t Server::ReadModifiers() const {
  uint32_t flags = 0;
  if (m_input) {
    // The left or right key of a pair is enough to set its bit.
    auto down = [&](uint8_t key) { return isDown(m_input->getKeyState(key)); };
    if (down(plat::DIK_LSHIFT) || down(plat::DIK_RSHIFT)) flags |= ModShift;
    if (down(plat::DIK_LCONTROL) || down(plat::DIK_RCONTROL)) flags |= ModCtrl;
    if (down(plat::DIK_LMENU) || down(plat::DIK_RMENU)) flags |= ModAlt;
  }
  // The lock bits come from the platform's toggle state and are read even without an input server.
  if (plat::isKeyToggled(plat::DIK_CAPITAL)) flags |= ModCaps;
  if (plat::isKeyToggled(plat::DIK_SCROLL)) flags |= ModScroll;
  if (plat::isKeyToggled(plat::DIK_NUMLOCK)) flags |= ModNum;
  return flags;
}

MouseEventArgs Server::MouseArgs(Widget* widget, int x, int y, int dx, int dy, float wheel) const {
  MouseEventArgs args;
  args.widget = widget;
  args.modifiers = m_modifiers;
  args.button = m_pressedButton;
  args.wheel = wheel;
  // Coordinates become relative to the widget's absolute position; dx and dy stay screen deltas.
  args.x = x - widget->GetAbsoluteX();
  args.y = y - widget->GetAbsoluteY();
  args.dx = dx;
  args.dy = dy;
  return args;
}

KeybEventArgs Server::KeyArgs(Widget* widget, int32_t key) const {
  KeybEventArgs args;
  args.widget = widget;
  args.modifiers = m_modifiers;
  args.key = key;
  args.character = ScanCodeToChar(key, m_modifiers);
  return args;
}

// Without an input server, only step 7 runs.
void Server::Update(float dt) {
  if (m_input) {
    // 1. Mouse position, modifiers, wheel.
    int x = 0, y = 0;
    m_input->getMousePos(x, y);
    // After InitializeWidgets resets m_lastX and m_lastY to 0, the first frame's delta is the
    // whole position.
    const int dx = x - m_lastX, dy = y - m_lastY;
    m_lastX = x;
    m_lastY = y;
    m_modifiers = ReadModifiers();
    // The raw delta is divided by 120, so 240 gives 2.0 and -120 gives -1.0.
    const float wheel = float(m_input->getWheelDelta()) / 120.0f;

    // 2. Buttons.
    // A press seen in this frame starts the repeat timer here: the frame time before it is not time
    // the key or button was held.
    bool pressedNow = false;
    // One button is tracked at a time, and other buttons are not looked at while it is held. Its
    // release goes to m_hover, which step 5 freezes while a button is held.
    if (m_pressedButton != ButtonNone) {
      if (!isDown(m_input->getButtonState(m_pressedButton))) {
        if (Usable(m_hover)) {
          MouseEventArgs args = MouseArgs(m_hover, x, y, dx, dy, wheel);
          m_hover->OnMouseUp(args);
        }
        m_pressedButton = ButtonNone;
        m_pressWidget = nullptr;
      }
    } else {
      // Left, right, then middle; the first one found down wins.
      for (int32_t b = ButtonLeft; b <= ButtonMiddle; ++b) {
        if (!isDown(m_input->getButtonState(b))) continue;
        m_pressedButton = b;
        m_repeatTimer = 0.0f;
        m_repeatKey = -1;
        m_repeating = false;
        pressedNow = true;
        m_pressWidget = Usable(m_hover) ? m_hover : nullptr;
        if (Usable(m_hover)) {
          // Usable is tested again after RiseWithParents, because the raise runs widget code
          // between the two tests.
          m_hover->RiseWithParents();
          if (Usable(m_hover)) {
            MouseEventArgs args = MouseArgs(m_hover, x, y, dx, dy, wheel);
            m_hover->OnMouseDown(args);
          }
        }
        break;
      }
    }

    // 3. Keys: releases, then the keys that went down, in the order they were pressed (the last one
    // pressed is the one that repeats).
    uint8_t presses[256];
    int pressCount = 0;
    for (int key = 0; key < 256; ++key) {
      const bool down = isDown(m_input->getKeyState(uint8_t(key)));
      // New key presses are skipped while a button is held; their m_keyDown stays 0, so a key
      // still down counts as a press in the first frame after the release.
      if (down && !m_keyDown[key] && m_pressedButton == ButtonNone) {
        presses[pressCount++] = uint8_t(key);
      } else if (!down && m_keyDown[key]) {
        m_keyDown[key] = 0;
        // Releasing the repeating key stops the repeat; releasing an older key does not.
        if (m_repeatKey == key) m_repeatKey = -1;
        if (Usable(m_focus)) {
          KeybEventArgs args = KeyArgs(m_focus, key);
          m_focus->OnKeyUp(args);
        }
      }
    }
    // Sorting by the input server's press order, stably, leaves the last-pressed key in
    // m_repeatKey once the loop ends.
    std::stable_sort(presses, presses + pressCount,
                     [&](uint8_t a, uint8_t b) { return m_input->getPressOrder(a) < m_input->getPressOrder(b); });
    for (int i = 0; i < pressCount; ++i) {
      const int32_t key = presses[i];
      m_keyDown[key] = 1;
      m_repeatTimer = 0.0f;
      m_repeatKey = key;
      m_repeating = false;
      pressedNow = true;
      // The root's hotkey handling goes first; a key it takes skips the focused widget's
      // OnKeyDown, yet still becomes the repeat key, and its repeats go to the focus.
      const bool taken = m_root && m_root->ProcessHotkey(key, m_modifiers);
      if (!taken && Usable(m_focus)) {
        KeybEventArgs args = KeyArgs(m_focus, key);
        m_focus->OnKeyDown(args);
      }
    }

    // 4. Auto-repeat.
    if (m_pressedButton != ButtonNone || m_repeatKey != -1) {
      // The timer skips the frame of the press, so the delay counts from the next frame.
      if (!pressedNow) m_repeatTimer += dt;
      // Button repeat targets the hover and key repeat the focus; a held button outranks a held
      // key.
      Widget* target = m_pressedButton != ButtonNone ? m_hover : m_focus;
      if (Usable(target)) {
        bool fire = false;
        if (!m_repeating) {
          // The first fire comes after the delay, and the timer restarts from 0; later fires
          // subtract the rate, so leftover time carries over, with at most one fire per frame.
          // With delay 0.5, rate 0.1 and 0.04 s frames, the first repeat comes when the timer
          // reaches about 0.52 (13th frame), the next at about 0.12, leaving 0.02.
          if (target->GetAutoRepeatDelay() <= m_repeatTimer) {
            m_repeating = true;
            m_repeatTimer = 0.0f;
            fire = true;
          }
        } else if (target->GetAutoRepeatRate() <= m_repeatTimer) {
          m_repeatTimer -= target->GetAutoRepeatRate();
          fire = true;
        }
        if (fire) {
          if (m_pressedButton != ButtonNone) {
            MouseEventArgs args = MouseArgs(target, x, y, dx, dy, wheel);
            // A mouse repeat fires only on widgets that allow it and while the pointer is still
            // inside them; the timer keeps running when it does not fire.
            if (target->GetMouseAutoRepeat() && target->HitTestLocal(args.x, args.y)) target->OnMouseDown(args);
          } else {
            KeybEventArgs args = KeyArgs(target, m_repeatKey);
            target->OnKeyDown(args);
          }
        }
      }
    }

    // 5. Hover.
    if (m_pressedButton == ButtonNone && m_root) {
      // The position is made relative to the root's aligned origin; a disabled widget under the
      // pointer means no hover at all, not its parent.
      Widget* found = m_root->GetWidgetAt(x - m_root->GetAlignedX(), y - m_root->GetAlignedY(), true, true);
      if (found && !found->IsEnabled()) found = nullptr;
      SetHoverWidget(found);
    }

    // 6. Movement and wheel.
    if (Usable(m_hover)) {
      // Movement and wheel go to the hover, which is frozen while a button is held; each is sent
      // only when it is non-zero.
      if (dx != 0 || dy != 0) {
        MouseEventArgs args = MouseArgs(m_hover, x, y, dx, dy, wheel);
        m_hover->OnMouseMove(args);
      }
      if (wheel != 0.0f && Usable(m_hover)) {
        MouseEventArgs args = MouseArgs(m_hover, x, y, dx, dy, wheel);
        m_hover->OnMouseWheel(args);
      }
    }
  }
  // 7. The tree.
  if (m_root) m_root->Update(dt);
}

}  // namespace GUI

// The GUI server: the one object of the widget toolkit.
//
// Model
// - It owns the widget tree (a root widget "__root__" covering the screen) and every named resource that
//   GUI scripts define: fonts, regions, styles, templates (ordered key/value lists) and mouse cursors,
//   each in a map whose names compare without regard to case.
// - It is the .agui script loader: loading a script builds resources and widgets through the loader's
//   hooks (block ids 1 fontlist, 2 regionlist, 3 style, 4 template, 5 widget, 6 cursor; 0 ignored).
// - Once per frame Update turns the input server's states into widget events: mouse buttons with
//   implicit capture (the hover widget keeps every mouse event while a button is held), hover chains,
//   hotkeys, keyboard focus and auto-repeat; Render draws the tree. Keys that went down in the same
//   frame reach the focus in the order they were pressed. The repeat timer of a key or button counts
//   from the frame its press is seen, so only a press held past the widget's repeat delay repeats.
// - The image and sound managers and the input server are not owned. One instance
//   (aSingleton<GUI::Server>), made by the application shell after those, deleted before them.
// Failure: named look-ups log and give null (a missing font, image or sound once per name); script errors
// log and parsing goes on, and a widget whose block is still open when its script ends is left out. A
// window that its user needs and does not find is noted here (NoteMissingWindow); the application shell
// reads the notes and stops the program, naming the window, the scripts read and where they are damaged.
// Main thread only.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ox2k/core/a_logOnce.h"
#include "ox2k/gui/a_scriptLoader.h"
#include "ox2k/gui/a_widget.h"
#include "ox2k/util/a_caseless.h"
#include "ox2k/util/a_singleton.h"

class aFont;
class aImage;
class aImageManager;
class aInputServer;
class aSound;
class aSoundManager;

namespace GUI {

class MouseCursor;
class Region;
class Style;

class Server : public aScriptLoader, public aSingleton<Server> {
 public:
  using Template = std::vector<std::pair<std::string, std::string>>;
  enum BlockId : int32_t {
    BlockIgnored = 0,
    BlockFontList,
    BlockRegionList,
    BlockStyle,
    BlockTemplate,
    BlockWidget,
    BlockCursor
  };
  enum Button : int32_t { ButtonLeft = 0, ButtonRight = 1, ButtonMiddle = 2, ButtonNone = 3 };
  enum ModifierFlag : uint32_t { ModShift = 1, ModCtrl = 2, ModAlt = 4, ModCaps = 8, ModScroll = 0x10, ModNum = 0x20 };

  // Registers the instance, takes the input server from the application and makes the root, sized to
  // the graph server's screen (1 × 1 without one).
  Server(aImageManager* images, aSoundManager* sounds);
  // Deletes the tree, then every font, template, style, region and cursor.
  ~Server() override;

  // Walks the tree from the root, each widget after its parent and the children of a widget from the
  // last to the first; each widget's Initialize runs once in its life. Then resets focus, hover, the
  // press, the last mouse position, the active cursor and the repeat key, and enables cursors.
  void InitializeWidgets();
  // Input dispatch and widget update for one frame of dt seconds. Nothing without an input server
  // but the widget update.
  void Update(float dt);
  void Render();

  Widget* GetRootWidget() const { return m_root; }
  Widget* GetFocusWidget() const { return m_focus; }
  Widget* GetHoverWidget() const { return m_hover; }
  // The widget that took the press of the button held now (the enabled hover widget when the press was
  // seen); null while no button is held, when the press went to no widget, or once that widget is
  // destroyed. The play code asks it to keep a press on a window from the things beneath.
  Widget* GetPressWidget() const { return m_pressWidget; }
  // A widget that cannot take the focus is refused; otherwise FocusLost to the old one, the key states
  // are forgotten, FocusGain to the new one.
  void SetFocus(Widget* widget);
  // Sends MouseLeave down the old hover chain and MouseEnter down the new one from where they part.
  void SetHoverWidget(Widget* widget);
  // Called by every widget's destructor: focus and hover become null.
  void OnWidgetDestroyed(Widget* widget);
  // Activates the named cursor (a missing one logs and changes nothing).
  void SetMouseCursor(const std::string& name);
  MouseCursor* GetActiveCursor() const { return m_activeCursor; }

  // Look-ups; null after "Server::GetFont - font '%s' not found!" and the like.
  aFont* GetFont(const std::string& name) const;
  Style* GetStyle(const std::string& name) const;
  Region* GetRegion(const std::string& name) const;
  MouseCursor* GetMouseCursor(const std::string& name) const;
  // The image manager's image of that name (empty group); null after
  // "GUI::Server::GetImage - image \"%s\" not found!".
  aImage* GetImage(const std::string& name) const;
  // A new copy of the sound manager's sound, owned by the caller; null after
  // "Server::NewSound - sound '%s' not found!".
  aSound* NewSound(const std::string& name) const;
  void DeleteSound(aSound* sound) const;
  // Replays a template's pairs with Set; a missing one logs "Server::ApplyTemplate - template '%s' not
  // found".
  void ApplyTemplate(const std::string& name, PropertySet* properties) const;

  // A window some part of the program needs and did not find under the root: its name and its user (the
  // dialog's class). Kept, in order, for the shell; nothing else happens here.
  struct MissingWindow {
    std::string window;
    std::string owner;
  };
  void NoteMissingWindow(const std::string& window, const std::string& owner);
  const std::vector<MissingWindow>& GetMissingWindows() const { return m_missingWindows; }
  // "window 'W' of Owner is missing from the GUI scripts 'a', 'b'; damaged: 'file' at line N (what)",
  // the damaged part naming the first error of each script file that had one.
  std::string DescribeMissingWindow(const MissingWindow& missing) const;
  // The top-level scripts loaded, in order.
  const std::vector<std::string>& GetLoadedScripts() const { return m_scripts; }

  uint32_t GetModifierFlags() const { return m_modifiers; }
  static char ScanCodeToChar(int32_t scanCode, uint32_t modifiers);
  int32_t GetPressedButton() const { return m_pressedButton; }
  int32_t GetRepeatKey() const { return m_repeatKey; }

 protected:
  void OnScriptBegin(const std::string& path) override;
  void OnScriptEnd(const std::string& path) override;
  int32_t OnBlockBegin(int32_t parentId, const Tokens& header) override;
  void OnBlockEnd(int32_t id) override;
  void OnBlockLine(int32_t id, const Tokens& tokens) override;
  // An unclosed widget block: the widget is taken out of the tree and deleted, with its children.
  void OnBlockAbandoned(int32_t id) override;

 private:
  int32_t BeginWidgetBlock(const Tokens& header);
  uint32_t ReadModifiers() const;
  MouseEventArgs MouseArgs(Widget* widget, int x, int y, int dx, int dy, float wheel) const;
  KeybEventArgs KeyArgs(Widget* widget, int32_t key) const;
  bool Usable(Widget* widget) const { return widget && widget->IsEnabled(); }

  aImageManager* m_images;
  aSoundManager* m_sounds;
  aInputServer* m_input;
  uint32_t m_nameCounter = 0;
  Widget* m_root = nullptr;
  Widget* m_currentParent = nullptr;
  Style* m_currentStyle = nullptr;
  Template* m_currentTemplate = nullptr;
  MouseCursor* m_currentCursor = nullptr;
  uint32_t m_modifiers = 0;
  int32_t m_repeatKey = -1;
  float m_repeatTimer = 0.0f;
  bool m_repeating = false;
  uint8_t m_keyDown[256] = {};
  int32_t m_pressedButton = ButtonNone;
  bool m_cursorsEnabled = false;
  MouseCursor* m_activeCursor = nullptr;
  int m_lastX = 0, m_lastY = 0;
  Widget* m_hover = nullptr;
  Widget* m_focus = nullptr;
  Widget* m_pressWidget = nullptr;
  std::map<std::string, Template, ox2k::CaselessLess> m_templates;
  std::map<std::string, std::unique_ptr<Style>, ox2k::CaselessLess> m_styles;
  std::map<std::string, std::unique_ptr<Region>, ox2k::CaselessLess> m_regions;
  std::map<std::string, std::unique_ptr<aFont>, ox2k::CaselessLess> m_fonts;
  std::map<std::string, std::unique_ptr<MouseCursor>, ox2k::CaselessLess> m_cursors;
  std::vector<Widget*> m_parentStack;
  std::vector<std::string> m_scripts;
  std::vector<MissingWindow> m_missingWindows;
  // Fonts, images and sounds reported missing: drawing asks again every frame.
  mutable aLogOncePerName m_reportedMissing;
};

}  // namespace GUI

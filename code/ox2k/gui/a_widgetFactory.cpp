/*
 * Turns the type word of a script's widget block into a new widget of the matching class. The
 * single factory registers each library class in its constructor, and Register adds more.
 * NewWidget looks the word up, runs its creator and logs the outcome. Every widget it returns was
 * allocated with new and belongs to the caller.
 */
#include "ox2k/gui/a_widgetFactory.h"

#include "ox2k/core/a_log.h"
#include "ox2k/gui/a_checkbox.h"
#include "ox2k/gui/a_editbox.h"
#include "ox2k/gui/a_imageButton.h"
#include "ox2k/gui/a_listbox.h"
#include "ox2k/gui/a_memo.h"
#include "ox2k/gui/a_menuBase.h"
#include "ox2k/gui/a_optionButton.h"
#include "ox2k/gui/a_radioButton.h"
#include "ox2k/gui/a_scrollbar.h"
#include "ox2k/gui/a_shape.h"
#include "ox2k/gui/a_slider.h"
#include "ox2k/gui/a_spinner.h"
#include "ox2k/gui/a_staticAnim.h"
#include "ox2k/gui/a_staticImage.h"
#include "ox2k/gui/a_staticText.h"
#include "ox2k/gui/a_styleButton.h"
#include "ox2k/gui/a_tooltip.h"
#include "ox2k/gui/a_widget.h"
#include "ox2k/gui/a_window.h"

namespace GUI {

namespace {
// One instantiation per class gives a plain function that fits Creator; it upcasts the new object
// to Widget* and passes ownership to NewWidget's caller.
template <class T>
Widget* create(const std::string& name) {
  return new T(name);
}
}  // namespace

WidgetFactory& WidgetFactory::Instance() {
  // A function-local static is built on the first call with thread-safe initialization and is
  // destroyed at program exit.
  static WidgetFactory factory;
  return factory;
}

WidgetFactory::WidgetFactory() {
  // Every type name a script can use.
  Register("checkbox", create<Checkbox>);
  Register("editbox", create<Editbox>);
  Register("imagebutton", create<ImageButton>);
  Register("listbox", create<Listbox>);
  Register("mainmenu", create<MainMenu>);
  Register("memo", create<Memo>);
  Register("menuitem", create<MenuItem>);
  Register("optionbutton", create<OptionButton>);
  Register("popupmenu", create<PopupMenu>);
  Register("radiobutton", create<RadioButton>);
  Register("scrollbar", create<Scrollbar>);
  Register("shape", create<Shape>);
  Register("slider", create<Slider>);
  Register("spinner", create<Spinner>);
  Register("staticanim", create<StaticAnim>);
  Register("staticimage", create<StaticImage>);
  Register("statictext", create<StaticText>);
  Register("stylebutton", create<StyleButton>);
  Register("tooltip", create<Tooltip>);
  Register("widget", create<Widget>);
  Register("window", create<Window>);
}

WidgetFactory::~WidgetFactory() = default;

bool WidgetFactory::Register(const std::string& typeName, Creator creator) {
  // An empty creator is refused, and so is a name the map already holds under its comparator, so
  // the first registration of a word wins.
  if (!creator || m_creators.count(typeName)) return false;
  m_creators.emplace(typeName, std::move(creator));
  return true;
}

Widget* WidgetFactory::NewWidget(const std::string& typeName, const std::string& widgetName) const {
  const auto it = m_creators.find(typeName);
  if (it == m_creators.end()) {
    a_log("WidgetFactory::NewWidget - cannot create widget '%s' of unregistered class '%s'", widgetName.c_str(),
          typeName.c_str());
    return nullptr;
  }
  Widget* widget = it->second(widgetName);
  // The message is logged only for a non-null result; a creator that gives null passes null on
  // silently.
  if (widget) a_log("Created new %s '%s'", widget->GetType(), widget->GetName().c_str());
  return widget;
}

}  // namespace GUI

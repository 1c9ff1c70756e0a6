// The widget factory: turns the type word of a widget block into a new widget of its class. One
// factory per process, made on first use (Instance) and destroyed at exit; type names compare without
// regard to case. Each widget class registers its type name here; the factory's constructor registers
// the classes of this library.
#pragma once
#include <functional>
#include <map>
#include <string>

#include "ox2k/util/a_caseless.h"

namespace GUI {

class Widget;

class WidgetFactory {
 public:
  using Creator = std::function<Widget*(const std::string& name)>;

  static WidgetFactory& Instance();
  virtual ~WidgetFactory();

  // Stores the creator; false, and no change, when the type name is registered already.
  bool Register(const std::string& typeName, Creator creator);
  // A new widget owned by the caller, logged "Created new %s '%s'" with its class and name; an
  // unregistered type logs "WidgetFactory::NewWidget - cannot create widget '%s' of unregistered class
  // '%s'" and gives null.
  Widget* NewWidget(const std::string& typeName, const std::string& widgetName) const;
  bool IsRegistered(const std::string& typeName) const { return m_creators.count(typeName) != 0; }

 private:
  WidgetFactory();
  std::map<std::string, Creator, ox2k::CaselessLess> m_creators;
};

}  // namespace GUI

// A process-wide map from class name (exact text) to a factory of objects of that class, for classes
// made by the name a data file gives. Each registry is made on first use, so classes may register
// themselves during static initialisation in any order. Main thread only after start-up.
#pragma once
#include <map>
#include <memory>
#include <string>

template <class Base>
class aClassRegistry {
 public:
  using Factory = std::shared_ptr<Base> (*)();

  static aClassRegistry& Get() {
    static aClassRegistry registry;
    return registry;
  }
  // False, nothing changed, when the name is present.
  bool Register(const std::string& name, Factory factory) { return m_factories.emplace(name, factory).second; }
  // Null when the name is not registered.
  std::shared_ptr<Base> Create(const std::string& name) const {
    auto it = m_factories.find(name);
    return it == m_factories.end() ? nullptr : it->second();
  }
  bool IsRegistered(const std::string& name) const { return m_factories.count(name) != 0; }

 private:
  std::map<std::string, Factory> m_factories;
};

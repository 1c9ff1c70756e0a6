// The process-wide map from item class name (exact) to a factory of new items of that class, made on
// first use. Every kind registers itself during static initialisation under its static class name:
// "Item", "Container", "Door", "ZoomRoom". Main thread only.
#pragma once
#include <map>
#include <memory>
#include <string>

class CSpyItem;

class SpyItemClassRegistry {
 public:
  using Factory = std::unique_ptr<CSpyItem> (*)();
  static SpyItemClassRegistry& Get();
  // False, nothing changed, when the name is present.
  bool Register(const std::string& name, Factory factory);
  // A new, constructed item; null when the name is not registered.
  std::unique_ptr<CSpyItem> Create(const std::string& name) const;
  bool IsRegistered(const std::string& name) const;

 private:
  std::map<std::string, Factory> m_factories;
};

bool IsSpyItemClassRegistered(const std::string& name);

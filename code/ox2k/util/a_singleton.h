// The process-wide objects: one registered instance per class, set while an object of the class lives.
//
//   class CResManager : public aSingleton<CResManager> { ... };
//   CResManager* rm = CResManager::getSingleton();
//
// The look-up and the destructor check log the assertion line "%s: %s %s" when the instance is
// missing, without throwing; the line goes through the line sink that the engine log installs.
#pragma once
#include <string>
#include <typeinfo>

#include "ox2k/util/a_logSink.h"

namespace ox2k {
// The readable name of a type ("CResManager", "GUI::Server").
std::string typeName(const std::type_info& type);
}  // namespace ox2k

template <class T>
class aSingleton {
 public:
  aSingleton() { ms_Singleton = self(); }
  ~aSingleton() {
    if (!ms_Singleton) logMissing("~aSingleton", a_sourcePos(__FILE__, __LINE__));
    ms_Singleton = nullptr;
  }
  aSingleton(const aSingleton&) = delete;
  aSingleton& operator=(const aSingleton&) = delete;

  // The instance; null, after a log line, when none exists.
  static T* getSingleton() {
    if (!ms_Singleton) logMissing("getSingleton", a_sourcePos(__FILE__, __LINE__));
    return ms_Singleton;
  }

 protected:
  static inline T* ms_Singleton = nullptr;

 private:
  // The derived object that this base belongs to. It is only being built here, so the address is
  // adjusted without a checked cast.
  __attribute__((no_sanitize("vptr"))) T* self() { return static_cast<T*>(this); }

  static void logMissing(const char* function, const char* position) {
    const std::string name = "aSingleton<class " + ox2k::typeName(typeid(T)) + ">::" + function;
    ox2k::writeLine((name + ": ms_Singleton " + position).c_str());
  }
};

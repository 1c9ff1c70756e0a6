// Names already reported by a look-up whose miss would otherwise be logged again every frame (a missing
// font, picture or sound): each owner keeps one and logs a miss only when first() is true, so the line is
// written once per name for the owner's life. Thread-safe.
#pragma once
#include <mutex>
#include <set>
#include <string>

class aLogOncePerName {
 public:
  // True the first time name is asked, false every later time.
  bool first(const std::string& name);

 private:
  std::mutex m_lock;
  std::set<std::string> m_names;
};

// Base class for objects whose work a worker thread and the main thread serialise. The thread that
// holds the section may enter it again.
#pragma once
#include <mutex>

class aCriticalSection {
 public:
  aCriticalSection() = default;
  virtual ~aCriticalSection() = default;
  // A copy gets a section of its own: copying an object never copies or shares its lock state.
  aCriticalSection(const aCriticalSection&) {}
  aCriticalSection& operator=(const aCriticalSection&) { return *this; }

  void enter() { m_section.lock(); }
  void leave() { m_section.unlock(); }
  // Enters when no other thread holds the section; returns whether it entered.
  bool tryEnter() { return m_section.try_lock(); }

  // Holds the section for its lifetime and leaves it on every exit path, exceptions included.
  class Guard {
   public:
    explicit Guard(aCriticalSection& section) : m_section(section) { m_section.enter(); }
    ~Guard() { m_section.leave(); }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

   private:
    aCriticalSection& m_section;
  };

 private:
  std::recursive_mutex m_section;
};

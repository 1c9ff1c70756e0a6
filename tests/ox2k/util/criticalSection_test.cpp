/*
 * Checks aCriticalSection, a lock with enter, tryEnter, leave and a scoped Guard, that the holding
 * thread may enter again. otherThreadCanEnter probes it from a new thread with tryEnter and leaves
 * at once if that succeeds, so a probe never changes what the calling thread holds.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "ox2k/util/a_criticalSection.h"

namespace {
class Guarded : public aCriticalSection {};

// Whether another thread can enter the section right now.
bool otherThreadCanEnter(aCriticalSection& cs) {
  bool entered = false;
  std::thread t([&] {
    entered = cs.tryEnter();
    if (entered) cs.leave();
  });
  // Joining before reading entered makes sure the thread's write has finished.
  t.join();
  return entered;
}
}  // namespace

TEST(CriticalSection, ExcludesOtherThreadsAndAllowsReentry) {
  Guarded cs;
  EXPECT_TRUE(otherThreadCanEnter(cs));
  cs.enter();
  cs.enter();  // the holder may enter again
  EXPECT_FALSE(otherThreadCanEnter(cs));
  cs.leave();
  // Two enters need two leaves before another thread gets in.
  EXPECT_FALSE(otherThreadCanEnter(cs));  // still held once
  cs.leave();
  EXPECT_TRUE(otherThreadCanEnter(cs));
}

TEST(CriticalSection, GuardLeavesOnEveryExit) {
  Guarded cs;
  {
    aCriticalSection::Guard g(cs);
    aCriticalSection::Guard nested(cs);
    EXPECT_FALSE(otherThreadCanEnter(cs));
  }
  EXPECT_TRUE(otherThreadCanEnter(cs));
  try {
    aCriticalSection::Guard g(cs);
    throw std::runtime_error("x");
  } catch (const std::runtime_error&) {
  }
  EXPECT_TRUE(otherThreadCanEnter(cs));
}

TEST(CriticalSection, CopiesHaveTheirOwnSection) {
  Guarded a;
  a.enter();
  // Copying a held section gives b a section of its own that nobody holds.
  Guarded b(a);
  EXPECT_TRUE(otherThreadCanEnter(b));
  EXPECT_FALSE(otherThreadCanEnter(a));
  a.leave();
}

TEST(CriticalSection, SerialisesWork) {
  Guarded cs;
  long counter = 0;
  auto work = [&] {
    for (int i = 0; i < 20000; ++i) {
      aCriticalSection::Guard g(cs);
      // The read and the separate write would lose counts if both threads ran them at the same
      // time; 2 × 20000 = 40000 holds only if every step is serialised.
      counter = counter + 1;
    }
  };
  std::thread t1(work), t2(work);
  t1.join();
  t2.join();
  EXPECT_EQ(counter, 40000);
}

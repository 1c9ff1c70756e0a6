#include <gtest/gtest.h>

#include "ox2k/util/a_singleton.h"
#include "support/test_support.h"

using testing_support::LogCapture;

namespace singletonTest {
class Plain : public aSingleton<Plain> {
 public:
  int value = 5;
};

// A polymorphic class whose singleton base is not its first base: the instance pointer must be the
// derived object's address, not the base's.
struct Other {
  virtual ~Other() = default;
  int pad = 1;
};
class Derived : public Other, public aSingleton<Derived> {
 public:
  virtual int id() const { return 9; }
};
}  // namespace singletonTest
using singletonTest::Derived;
using singletonTest::Plain;

namespace uiTest {
class Server : public aSingleton<Server> {};
}  // namespace uiTest

TEST(Singleton, RegistersWhileTheObjectLives) {
  LogCapture log;
  {
    Plain p;
    EXPECT_EQ(Plain::getSingleton(), &p);
    EXPECT_EQ(Plain::getSingleton()->value, 5);
    Derived d;
    EXPECT_EQ(Derived::getSingleton(), &d);
    EXPECT_EQ(Derived::getSingleton()->id(), 9);
  }
  EXPECT_EQ(log.text(), "");
}

TEST(Singleton, MissingInstanceLogsWithoutThrowing) {
  LogCapture log;
  Plain* missing = nullptr;
  EXPECT_NO_THROW(missing = Plain::getSingleton());
  EXPECT_EQ(missing, nullptr);
  EXPECT_TRUE(log.contains("\taSingleton<class singletonTest::Plain>::getSingleton: ms_Singleton (a_singleton.h, line "))
      << log.text();
  EXPECT_EQ(uiTest::Server::getSingleton(), nullptr);
  EXPECT_TRUE(log.contains("\taSingleton<class uiTest::Server>::getSingleton: ms_Singleton (a_singleton.h, line "))
      << log.text();
}

TEST(Singleton, DestructorChecksTheInstance) {
  LogCapture log;
  {
    // A second object takes the slot; the first one's destructor then clears it, and the second
    // finds it empty.
    Plain a;
    Plain b;
    EXPECT_EQ(Plain::getSingleton(), &b);
  }
  EXPECT_TRUE(log.contains("\taSingleton<class singletonTest::Plain>::~aSingleton: ms_Singleton (a_singleton.h, line "))
      << log.text();
  EXPECT_EQ(Plain::getSingleton(), nullptr);
}

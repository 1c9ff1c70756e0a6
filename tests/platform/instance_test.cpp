#include <gtest/gtest.h>

#include "platform/instance.h"

TEST(InstanceLock, OneHolderPerTitleAndRaiseRequests) {
  auto first = plat::InstanceLock::acquire("Lock Test/1");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(plat::InstanceLock::acquire("Lock Test/1"), nullptr);
  // Unsafe characters never leave the runtime folder.
  EXPECT_EQ(plat::InstanceLock::lockPath("Lock Test/1").find("/1.lock"), std::string::npos);

  EXPECT_FALSE(first->pollRaiseRequest());
  EXPECT_TRUE(plat::InstanceLock::requestRaise("Lock Test/1"));
  EXPECT_TRUE(first->pollRaiseRequest());
  EXPECT_FALSE(first->pollRaiseRequest());

  // Another title is independent; nobody answers for a title that is not running.
  EXPECT_NE(plat::InstanceLock::acquire("Lock Test/2"), nullptr);
  EXPECT_FALSE(plat::InstanceLock::requestRaise("Lock Test/3"));

  first.reset();
  EXPECT_NE(plat::InstanceLock::acquire("Lock Test/1"), nullptr);
}

// Test entry: points the user folders at a private temporary tree before any test runs. Death tests run
// the program again; such a child keeps its parent's tree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/allocator.h"

// The leak checker's record of dynamic TLS blocks can hold a bogus entry once the OpenGL driver's
// libraries are loaded, and scanning it at exit crashes the checker; leaks are still found without it.
// The engine gives its threads crash stacks of its own: the sanitizer's per-thread stacks would hide a
// thread that has none, so the tests run without them.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0:use_sigaltstack=0"; }

int main(int argc, char** argv) {
  plat::configureAllocator();
  std::string root;
  const bool owner = std::getenv("OX2K_TEST_HOME") == nullptr;
  if (owner) {
    root = (std::filesystem::temp_directory_path() / "ox2k-home-XXXXXX").string();
    if (!mkdtemp(root.data())) return 2;
    for (const char* sub : {"data", "config", "runtime"}) std::filesystem::create_directories(root + "/" + sub);
    setenv("OX2K_TEST_HOME", root.c_str(), 1);
    setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (root + "/runtime").c_str(), 1);
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  ::testing::InitGoogleTest(&argc, argv);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const int rc = RUN_ALL_TESTS();
  if (owner) {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  return rc;
}

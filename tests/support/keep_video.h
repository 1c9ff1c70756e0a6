// Keeps SDL's video subsystem and the OpenGL driver loaded for the whole test program. Device tests
// start and stop video; without this the driver would be unloaded and loaded again each time, and the
// allocations it keeps for its own lifetime would show up as leaks of unloaded code. Including this
// header registers the environment once per test program.
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/gl_device.h"

namespace testing_support {

class KeepVideo : public ::testing::Environment {
 public:
  void SetUp() override {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    plat::setGlAttributes();
    // An OpenGL window holds a reference on the loaded driver; it is never destroyed.
    m_window = SDL_CreateWindow("", 0, 0, 8, 8, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  }

 private:
  SDL_Window* m_window = nullptr;
};

inline ::testing::Environment* const g_keepVideo = ::testing::AddGlobalTestEnvironment(new KeepVideo);

}  // namespace testing_support

/*
 * Connects the application's animated cursor to the input and graph servers: install gives the
 * input server lambdas that clone, assign, play and delete aAnim objects, and gives the graph
 * server three static callbacks. Each callback fetches the cursor through aApplication on every
 * call, so no pointer to a cursor is kept between frames.
 */
#include "ox2k/gfx/a_animatedCursor.h"

#include "ox2k/core/a_application.h"
#include "ox2k/core/a_inputServer.h"
#include "ox2k/gfx/a_anim.h"
#include "ox2k/gfx/a_graphServer.h"

namespace {
aAnim* cursor() {
  aApplication* app = aApplication::get();
  return app ? app->animatedCursor() : nullptr;
}
}  // namespace

void aAnimatedCursor::install(aGraphServer& graph) {
  aInputServer::CursorAnimOps ops;
  ops.clone = [](const aAnim& from) { return new aAnim(from); };
  ops.assign = [](aAnim& to, const aAnim& from) { to = from; };
  ops.play = [](aAnim& anim) { anim.play(); };
  ops.destroy = [](aAnim* anim) { delete anim; };
  aInputServer::setCursorAnimOps(std::move(ops));

  aGraphServer::CursorHook hook;
  hook.shown = &aAnimatedCursor::shown;
  hook.draw = &aAnimatedCursor::draw;
  hook.advance = &aAnimatedCursor::advance;
  graph.setCursorHook(std::move(hook));
}

bool aAnimatedCursor::shown() {
  aApplication* app = aApplication::get();
  return app && app->animatedCursor() && app->inputServer() && app->inputServer()->isMouseShared();
}

void aAnimatedCursor::draw() {
  aAnim* anim = cursor();
  aApplication* app = aApplication::get();
  // A missing application yields a null cursor, so the first test returns before app is used.
  if (!anim || !app->inputServer()) return;
  int x = 0, y = 0;
  int16_t hotX = 0, hotY = 0;
  app->inputServer()->getMousePos(x, y);
  app->inputServer()->getCursorHotSpot(hotX, hotY);
  // Subtracting the hot spot puts that pixel of the image on the mouse position; the result is
  // narrowed to int16_t for drawInt.
  anim->drawInt(int16_t(x - hotX), int16_t(y - hotY));
}

void aAnimatedCursor::advance(float seconds) {
  if (aAnim* anim = cursor()) anim->update(seconds);
}

/*
 * Keeps one drawer in function statics and builds a new one whenever the application's graph
 * server pointer differs from the one the current drawer was made with.
 */
#include "ox2k/gui/a_guiDrawer.h"

#include <memory>

#include "ox2k/core/a_application.h"
#include "ox2k/gfx/a_gdi.h"

namespace GUI {

aGDI* GetSharedGDI() {
  static std::unique_ptr<aGDI> gdi;
  static aGraphServer* madeWith = nullptr;
  aApplication* app = aApplication::get();
  aGraphServer* graph = app ? app->graphServer() : nullptr;
  if (!gdi || madeWith != graph) {
    gdi = std::make_unique<aGDI>();
    madeWith = graph;
  }
  return gdi.get();
}

}  // namespace GUI

#include "ox2k/gui/a_scrollLink.h"

#include <memory>

#include "ox2k/gui/a_guiServer.h"
#include "ox2k/gui/a_scrollbar.h"

namespace GUI {

// Reparents a scroll bar found anywhere in the GUI tree under owner and hands it the subscriber.
// The unique_ptr owns the subscriber until the bar takes it, so every early return deletes it.
Scrollbar* AdoptAutoScrollbar(Widget* owner, const std::string& suffix, SubscriberInterface* subscriber, float page) {
  std::unique_ptr<SubscriberInterface> owned(subscriber);
  Server* server = Server::getSingleton();
  Widget* root = server ? server->GetRootWidget() : nullptr;
  auto* bar = root ? dynamic_cast<Scrollbar*>(root->GetChild(owner->GetName() + suffix, true)) : nullptr;
  if (!bar) return nullptr;
  bar->SetParent(owner);
  // release() runs only here, once a bar exists to take ownership.
  bar->SubscribeEvent("PositionChanged", owned.release());
  bar->SetPageSize(page);
  return bar;
}

}  // namespace GUI

/*
 * Keeps named events, each holding its subscribers and deleting them when they are unsubscribed or
 * the event is destroyed. EventSet creates events by name, hands subscribers to the matching event
 * and fires events by name; unknown names are logged.
 */
#include "ox2k/gui/a_eventSet.h"

#include <vector>

#include "ox2k/core/a_log.h"

namespace GUI {

namespace {
bool answerFalse(EventArgs&) { return false; }
}  // namespace

Event::~Event() {
  for (auto& [subscriber, connection] : m_subscribers) delete subscriber;
}

Connection Event::Subscribe(SubscriberInterface* subscriber) {
  // A null subscriber is not stored; the returned connection carries no subscriber.
  if (!subscriber) return Connection{this, nullptr};
  const Connection connection{this, subscriber};
  m_subscribers[subscriber] = connection;
  return connection;
}

void Event::Unsubscribe(SubscriberInterface* subscriber) {
  const auto it = m_subscribers.find(subscriber);
  if (it == m_subscribers.end()) return;
  m_subscribers.erase(it);
  delete subscriber;
}

void Event::Fire(EventArgs& args) {
  // Calls go over a copy of the subscribers, so handlers may unsubscribe during the call. One
  // removed meanwhile is skipped, and one added meanwhile is not called this time.
  std::vector<SubscriberInterface*> snapshot;
  snapshot.reserve(m_subscribers.size());
  for (const auto& [subscriber, connection] : m_subscribers) snapshot.push_back(subscriber);
  for (SubscriberInterface* subscriber : snapshot) {
    if (!m_subscribers.count(subscriber)) continue;
    // handled is set when any subscriber returns true and is never cleared here.
    if ((*subscriber)(args)) args.handled = true;
  }
}

EventSet::~EventSet() = default;

void EventSet::AddEvent(const std::string& name) {
  if (m_events.count(name)) {
    a_log("EventSet::AddEvent - event %s already exists", name.c_str());
    return;
  }
  m_events.emplace(name, std::make_unique<Event>(name));
}

Connection EventSet::SubscribeEvent(const std::string& name, SubscriberInterface* subscriber) {
  const auto it = m_events.find(name);
  if (it == m_events.end()) {
    a_log("EventSet::SubscribeEvent - event %s not found", name.c_str());
    // The subscriber is deleted here too, so the call takes ownership in either case. The
    // connection points to a static binder that answers false, with no event.
    delete subscriber;
    static _freeBinder never(answerFalse);
    return Connection{nullptr, &never};
  }
  return it->second->Subscribe(subscriber);
}

void EventSet::LaunchEvent(const std::string& name, EventArgs& args) {
  const auto it = m_events.find(name);
  if (it == m_events.end()) {
    a_log("EventSet::LaunchEvent - event '%s' not found", name.c_str());
    return;
  }
  it->second->Fire(args);
}

Event* EventSet::GetEvent(const std::string& name) const {
  const auto it = m_events.find(name);
  return it == m_events.end() ? nullptr : it->second.get();
}

}  // namespace GUI

// Events: named lists of subscribers that a widget fires with an argument record.
//
// Model
// - An EventSet owns its events by name (names compared without regard to case). An Event owns its
//   subscribers, each kept with its connection record {event, subscriber}, the handle that subscribing
//   gives and that unsubscribing takes back.
// - A subscriber is a callable taking the event arguments and answering bool: a member binder (an object
//   and one of its member functions) or a free binder (a function). Firing calls every subscriber and ORs
//   the answers into the arguments' handled flag.
// - Argument records: EventArgs (handled), WidgetEventArgs (+ the widget), MouseEventArgs and
//   KeybEventArgs (+ modifiers and the mouse or key data).
// Failure: a missing or doubled event name is logged and the operation is skipped; nothing throws.
// Connections die with their event (when the widget is destroyed).
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "ox2k/util/a_caseless.h"

namespace GUI {

class Widget;
class Event;

struct EventArgs {
  virtual ~EventArgs() = default;
  bool handled = false;
};

struct WidgetEventArgs : EventArgs {
  WidgetEventArgs() = default;
  explicit WidgetEventArgs(Widget* w) : widget(w) {}
  Widget* widget = nullptr;
};

// Modifier bits: 1 shift, 2 ctrl, 4 alt, 8 caps lock on, 0x10 scroll lock on, 0x20 num lock on.
// Buttons: 0 left, 1 right, 2 middle, 3 none.
struct MouseEventArgs : WidgetEventArgs {
  uint32_t modifiers = 0;
  int32_t button = 3;
  float wheel = 0.0f;      // notches of this frame
  int32_t x = 0, y = 0;    // relative to the widget's absolute position
  int32_t dx = 0, dy = 0;  // movement since the last frame
};

struct KeybEventArgs : WidgetEventArgs {
  uint32_t modifiers = 0;
  int32_t key = 0;     // DirectInput scan code
  char character = 0;  // ASCII, 0 when the key has none
};

class SubscriberInterface {
 public:
  virtual bool operator()(EventArgs& args) = 0;
  virtual ~SubscriberInterface() = default;
};

// A member function of an object.
template <class T>
class _memberBinder : public SubscriberInterface {
 public:
  using Function = bool (T::*)(EventArgs&);
  _memberBinder(T* object, Function function) : m_object(object), m_function(function) {}
  bool operator()(EventArgs& args) override { return (m_object->*m_function)(args); }

 private:
  T* m_object;
  Function m_function;
};

// A free function.
class _freeBinder : public SubscriberInterface {
 public:
  using Function = bool (*)(EventArgs&);
  explicit _freeBinder(Function function) : m_function(function) {}
  bool operator()(EventArgs& args) override { return m_function ? m_function(args) : false; }

 private:
  Function m_function;
};

// A new member binder, for SubscribeEvent.
template <class T>
SubscriberInterface* MemberBinder(T* object, bool (T::*function)(EventArgs&)) {
  return new _memberBinder<T>(object, function);
}

// What a subscription gives back; the event is null when the event did not exist. Also known as the
// event connection.
struct Connection {
  Event* event = nullptr;
  SubscriberInterface* subscriber = nullptr;
};
using EventConnection = Connection;

class Event {
 public:
  explicit Event(const std::string& name) : m_name(name) {}
  // Destroys every subscriber and its connection record.
  virtual ~Event();
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  const std::string& GetName() const { return m_name; }
  // Takes ownership of the subscriber (null gives a connection without subscriber) and records it.
  Connection Subscribe(SubscriberInterface* subscriber);
  // Removes and destroys a subscriber of this event; nothing for one it does not hold.
  void Unsubscribe(SubscriberInterface* subscriber);
  // Calls every subscriber (also after one answered true) and ORs the answers into args.handled.
  // A subscriber removed by another during the call is not called.
  void Fire(EventArgs& args);
  size_t GetSubscriberCount() const { return m_subscribers.size(); }

 private:
  std::string m_name;
  std::map<SubscriberInterface*, Connection> m_subscribers;
};

class EventSet {
 public:
  EventSet() = default;
  virtual ~EventSet();
  EventSet(const EventSet&) = delete;
  EventSet& operator=(const EventSet&) = delete;

  // A new event of that name; a name already present logs "EventSet::AddEvent - event %s already
  // exists" and keeps the old one.
  void AddEvent(const std::string& name);
  // Subscribes (taking ownership of the subscriber). A missing event logs
  // "EventSet::SubscribeEvent - event %s not found", destroys the subscriber and gives a connection
  // whose event is null and whose subscriber always answers false.
  Connection SubscribeEvent(const std::string& name, SubscriberInterface* subscriber);
  // Fires the event; a missing one logs "EventSet::LaunchEvent - event '%s' not found".
  void LaunchEvent(const std::string& name, EventArgs& args);
  // The event of that name, or null (no log line).
  Event* GetEvent(const std::string& name) const;

 private:
  std::map<std::string, std::unique_ptr<Event>, ox2k::CaselessLess> m_events;
};

}  // namespace GUI

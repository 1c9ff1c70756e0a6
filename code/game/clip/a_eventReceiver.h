// Clip events: a sender (a clip) keeps a list of connections and calls each one for every event it
// sends; a connection holds an event filter and its receiver and hands matching events to the
// receiver's handler.
//
// Model
// - A connection is held by shared pointers in two places: the sender's connection list and the
//   receiver's own list (aEventReceiver). A receiver that is destroyed drops its references; the
//   sender then finds the connection held by its list alone and removes it at its next event, before it
//   would call it (the connection's receiver pointer is never used after that).
// - The filter is an event id, or −1 for every event.
// Main thread only.
#pragma once
#include <cstdint>
#include <list>
#include <memory>

class aEventConnectionBase;
using aEventConnectionPtr = std::shared_ptr<aEventConnectionBase>;
using aEventConnectionList = std::list<aEventConnectionPtr>;

// The receiving side: the connections made to it.
class aEventReceiver {
 public:
  aEventReceiver() = default;
  virtual ~aEventReceiver() = default;
  aEventReceiver(const aEventReceiver&) = delete;
  aEventReceiver& operator=(const aEventReceiver&) = delete;

  // Appends the connection.
  virtual void AddConnection(const aEventConnectionPtr& connection) { m_connections.push_back(connection); }
  // Removes the connection; nothing when it is not there.
  virtual void RemoveConnection(const aEventConnectionPtr& connection) { m_connections.remove(connection); }

  const aEventConnectionList& GetConnections() const { return m_connections; }

 private:
  aEventConnectionList m_connections;
};

class aEventConnectionBase {
 public:
  explicit aEventConnectionBase(int32_t filter) : m_filter(filter) {}
  virtual ~aEventConnectionBase() = default;

  // Hands the event to the receiver's handler and gives true when the filter lets it through (−1 or
  // equal to the event); false otherwise.
  virtual bool Invoke(void* sender, int32_t event, int32_t a, int32_t b) = 0;
  // The receiver this connection delivers to.
  virtual aEventReceiver* GetReceiver() const = 0;

  int32_t GetFilter() const { return m_filter; }
  bool Accepts(int32_t event) const { return m_filter == -1 || m_filter == event; }

  // Hands a new connection to its receiver's list (aEventReceiver::AddConnection).
  static void AttachToReceiver(const aEventConnectionPtr& connection) {
    if (aEventReceiver* receiver = connection->GetReceiver()) receiver->AddConnection(connection);
  }

 private:
  int32_t m_filter;
};

// The connection of a receiver class whose OnClipEvent (sender, event, a, b) handles the events of a
// sender class.
template <class Receiver, class Sender>
class aEventConnection : public aEventConnectionBase {
 public:
  aEventConnection(int32_t filter, Receiver* receiver) : aEventConnectionBase(filter), m_receiver(receiver) {}

  bool Invoke(void* sender, int32_t event, int32_t a, int32_t b) override {
    if (!Accepts(event)) return false;
    m_receiver->OnClipEvent(static_cast<Sender*>(sender), event, a, b);
    return true;
  }
  aEventReceiver* GetReceiver() const override { return m_receiver; }

  // Makes a connection held by a shared pointer and attaches it to the receiver; the caller appends
  // the same pointer to the sender's list.
  static aEventConnectionPtr Create(int32_t filter, Receiver* receiver) {
    aEventConnectionPtr made = std::make_shared<aEventConnection>(filter, receiver);
    AttachToReceiver(made);
    return made;
  }

 private:
  Receiver* m_receiver;
};

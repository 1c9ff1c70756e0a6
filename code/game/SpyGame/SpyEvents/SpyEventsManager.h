// The scripted events of one or more _events.ini files, in file order, handed out one at a time. The
// investigation has one for its own file and every room one for the room's file; the owner sets the
// investigation, fills the manager after loading, resets it with itself and saves it with itself.
//
// Model
// - Events are shared, never removed; AddEvents appends. The names map keeps the first event of each
//   non-empty name (AfterEvents and BeforeEvents see that one only).
// - The current event is the one GetNextEvent handed out last. The manager never sets an event done:
//   the investigation does so as soon as it takes the event.
// - Saved done flags are matched to the events by position, not by name: a file that gained or lost
//   events before a saved one shifts the flags.
// Failure: bad sections and save-count mismatches are logged (lines at each operation) and the rest is
// read; archive errors are thrown. Main thread only.
#pragma once
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "ox2k/core/a_serialize.h"

class CInvestigation;
class CSpyEventBase;

class CSpyEventsManager : public aSerialize::aSerializeEntity {
 public:
  using EventList = std::deque<std::shared_ptr<CSpyEventBase>>;

  // Empty name, no owner, no events, no current event.
  CSpyEventsManager();
  ~CSpyEventsManager();
  CSpyEventsManager(const CSpyEventsManager&) = delete;
  CSpyEventsManager& operator=(const CSpyEventsManager&) = delete;

  void SetInvestigation(CInvestigation* owner) { m_owner = owner; }
  CInvestigation* GetInvestigation() const { return m_owner; }

  // One event per section of the file, created by the section's class name, initialised and read.
  // Nothing without owner. Logs "CSpyEventsManager::AddEvents(). Investigation '%s', not find class for
  // event '%s'" for an unknown class (no event), "CSpyEventsManager::AddEvents(). Warning, event with
  // name '%s' already exist!" for a repeated name (the event is kept, the name keeps its first event),
  // and "Warning, class '%s' return difference names in methods GetClassStaticName() and
  // GetClassName()." when the event calls its class otherwise than the section does.
  void AddEvents(const std::string& path);
  // The first event in file order that is not done and whose conditions hold, which becomes the
  // current event; none (current event unchanged) when no event qualifies.
  CSpyEventBase* GetNextEvent();
  // The first event of that name, or none.
  CSpyEventBase* FindEvent(const std::string& name) const;
  // Entity name "<CSpyEventsManager: " + name + ">", every event not done, no current event.
  void Reset(const std::string& name);
  // Drops every event and the name index; no current event. The name and the owner stay.
  void Clear();

  // In the manager's unit: the event count (4 bytes), each event's block, the current event's index
  // (4 bytes, -1 for none). Loading a save with another count logs "%s. Warning, saved events is
  // difference!" with "CSpyEventsManager::Serialize" and restores the flags both sides have; a stored
  // index outside the list gives no current event.
  void Serialize(aSerialize::aSerializeUnit& unit);
  // The event's block as an anonymous child of unit: version byte 0, then the event's own block.
  void SerializeEvent(aSerialize::aSerializeUnit& unit, CSpyEventBase& event);

  const EventList& GetEvents() const { return m_events; }
  CSpyEventBase* GetCurrentEvent() const { return m_current; }

 private:
  CInvestigation* m_owner = nullptr;
  EventList m_events;
  CSpyEventBase* m_current = nullptr;
  std::map<std::string, CSpyEventBase*> m_names;
};

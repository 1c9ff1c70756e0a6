/*
 * Builds events from options files through the class registry, hands them out in file order,
 * resets them, and saves their done flags. AddEvents creates, initialises and reads each section's
 * event and indexes it by name; events use FindEvent for their ordering conditions while
 * GetNextEvent scans the list. Serialize writes the count, one child block per event and the
 * current event's index, and on load matches the blocks back to the events by position.
 */
#include "game/SpyGame/SpyEvents/SpyEventsManager.h"

#include <cstdint>

#include "game/SpyGame/Investigation.h"
#include "game/SpyGame/SpyEvents/EventKinds.h"
#include "game/SpyGame/SpyEvents/SpyEventBase.h"
#include "ox2k/core/a_log.h"
#include "ox2k/core/a_optionsFile.h"

namespace {

// The event classes register themselves during static initialisation; reading every class's flag here
// links their code into each program that reads event files.
// The volatile store keeps an optimised build from dropping the reads.
bool eventClassesLinked() {
  volatile bool linked = CSpyEventBase::ms_registered;
  // The base class's flag is read first and then combined with the kinds' answer, so both are
  // always read.
  linked = SpyEvents::EventKindsRegistered() && linked;
  return linked;
}

}  // namespace

CSpyEventsManager::CSpyEventsManager() = default;
CSpyEventsManager::~CSpyEventsManager() = default;

void CSpyEventsManager::AddEvents(const std::string& path) {
  // The function-local static runs the link check once, on the first call, however many managers
  // or files there are.
  static const bool linked = eventClassesLinked();
  (void)linked;
  // Checked before the file is opened, so without an owner nothing is read or created.
  if (!m_owner) return;
  aOptionsFile ini(path);
  for (ini.First(); !ini.IsEnd(); ini.Next()) {
    const std::string className = ini.GetSectionName();
    std::shared_ptr<CSpyEventBase> event = EventClassRegistry::Get().Create(className);
    if (!event) {
      a_log("CSpyEventsManager::AddEvents(). Investigation '%s', not find class for event '%s'",
            m_owner->GetName().c_str(), className.c_str());
      continue;
    }
    // Init must run before the read, because kinds set key modes in Init that ReadFromIniFile
    // applies.
    event->Init(m_owner, this);
    event->ReadFromIniFile(ini);
    const std::string name = event->GetName();
    // Unnamed events are kept but FindEvent cannot reach them. For a repeated name, emplace leaves
    // the first event in the map.
    if (!name.empty() && !m_names.emplace(name, event.get()).second)
      a_log("CSpyEventsManager::AddEvents(). Warning, event with name '%s' already exist!", name.c_str());
    m_events.push_back(event);
    if (className != event->GetClassName())
      a_log("Warning, class '%s' return difference names in methods GetClassStaticName() and GetClassName().",
            className.c_str());
  }
}

CSpyEventBase* CSpyEventsManager::GetNextEvent() {
  for (const auto& event : m_events) {
    // Done events are skipped before their conditions run, so CheckConditions never marks them or
    // logs for them again.
    if (!event->IsDone() && event->CheckConditions()) {
      m_current = event.get();
      return m_current;
    }
  }
  return nullptr;
}

CSpyEventBase* CSpyEventsManager::FindEvent(const std::string& name) const {
  auto it = m_names.find(name);
  return it == m_names.end() ? nullptr : it->second;
}

void CSpyEventsManager::Reset(const std::string& name) {
  setEntityName("<CSpyEventsManager: " + name + ">");
  // Only the done flags change; the events, names and owner stay, so the files need not be read
  // again.
  for (const auto& event : m_events) event->ResetDone();
  m_current = nullptr;
}

void CSpyEventsManager::Clear() {
  // The current event is cleared with the list, because it points into events the deque is about
  // to release.
  m_current = nullptr;
  m_names.clear();
  m_events.clear();
}

void CSpyEventsManager::Serialize(aSerialize::aSerializeUnit& unit) {
  const bool loading = unit.getMode() == aSerialize::aSerializeUnit::Loading;
  uint32_t count = static_cast<uint32_t>(m_events.size());
  // On save the count is the list size; on load it becomes the stored count, which may differ from
  // the list size.
  aSerialize::serializeValue(unit, count);
  if (loading && count != m_events.size())
    a_log("%s. Warning, saved events is difference!", "CSpyEventsManager::Serialize");
  int32_t currentIndex = -1;
  // On load the loop runs to the stored count, so every saved block is consumed and the index that
  // follows is read from the right place. Example: 5 blocks saved and 3 events now: blocks 0 to 2
  // go to the events, blocks 3 and 4 into temporary ones.
  for (uint32_t i = 0; i < count; ++i) {
    if (i < m_events.size()) {
      SerializeEvent(unit, *m_events[i]);
      // The index is worked out only when saving; a current event that is not in the list leaves
      // -1.
      if (!loading && m_events[i].get() == m_current) currentIndex = static_cast<int32_t>(i);
    } else {
      // A flag saved for an event the file no longer has: read and dropped.
      CSpyEventBase dropped;
      // When fewer blocks were saved than there are events, the extra events keep their flags.
      SerializeEvent(unit, dropped);
    }
  }
  aSerialize::serializeValue(unit, currentIndex);
  // Example: a stored index of 4 with 3 events loaded gives no current event.
  if (loading)
    m_current = currentIndex < 0 || static_cast<size_t>(currentIndex) >= m_events.size()
                    ? nullptr
                    : m_events[static_cast<size_t>(currentIndex)].get();
}

void CSpyEventsManager::SerializeEvent(aSerialize::aSerializeUnit& unit, CSpyEventBase& event) {
  aSerialize::aSerializeUnitPtr child = unit.beginObject(std::string(), 0);
  // When beginObject gives no child, this event's block is neither written nor read.
  if (!child) return;
  aSerialize::serializeVersion(*child, 0);
  event.Serialize(*child);
  child->endOperation();
}

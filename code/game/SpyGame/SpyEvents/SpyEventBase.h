// A scripted event: one section of an _events.ini file. The section name is the event's class, the
// keys say when the event may happen (the ten base keys below) and, in the kinds (namespace SpyEvents),
// what it does. The investigation asks an events manager for the first event that is not done and
// whose conditions hold, sets it done and carries it out by its class name; events hold values only.
//
// Model
// - Done: the event has been taken (or disabled by a missing visibility item). A done event is never
//   tested again until the manager resets it. The done flag is the event's whole save block.
// - Key modes: each condition key except EventName has a mode, 0 not used, 1 optional, 2 required; all
//   1 after construction, changed by a kind's Init before reading. A key present under mode 0 is
//   reported and read, but its condition is never tested; a required key that is missing is reported
//   and takes its default.
// - Owner and manager are not owned. Without an owner an event reads no keys and its conditions never
//   hold. AfterEvents and BeforeEvents name events of the same manager only.
// - Classes are made by name through EventClassRegistry; "EventBase" is this class (base keys only).
//   A kind registers itself during static initialisation through its ms_registered flag; the events
//   manager reads every kind's flag so that a static link keeps the kinds' code.
// Failure: nothing is thrown; missing keys, items, personages and events give the log lines noted at
// each operation. Main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ox2k/util/a_classRegistry.h"

class aOptionsFile;
class CInvestigation;
class CSpyEventsManager;

namespace aSerialize {
class aSerializeUnit;
}

class CSpyEventBase {
 public:
  // Indices of the key modes, in the order of the base keys.
  enum KeyIndex : int {
    KeyLocation = 0,
    KeyNotInCloseUp,
    KeyAfterEvents,
    KeyBeforeEvents,
    KeyWinItemsList,
    KeyWaitCloseMessage,
    KeyItemInInventory,
    KeyVisibilityItems,
    KeyPersonage,
    KeyCount
  };
  // A key's mode.
  enum KeyMode : int32_t { ModeNotUsed = 0, ModeOptional = 1, ModeRequired = 2 };

  // Empty values, done off, every mode optional, no owner, no manager.
  CSpyEventBase();
  virtual ~CSpyEventBase() = default;
  CSpyEventBase(const CSpyEventBase&) = delete;
  CSpyEventBase& operator=(const CSpyEventBase&) = delete;

  static const char* GetClassStaticName() { return "EventBase"; }
  // The "EventBase" factory.
  static std::shared_ptr<CSpyEventBase> Create();
  // Registers "EventBase"; false (nothing changed) when the name was taken.
  static bool RegisterClass();
  // Set during static initialisation by RegisterClass.
  static const bool ms_registered;

  // The registry name of the event's class.
  virtual std::string GetClassName() const { return GetClassStaticName(); }
  // Stores the owner and the manager; kinds also change key modes here.
  virtual void Init(CInvestigation* owner, CSpyEventsManager* manager);
  // The base keys of the options file's current section, each under its mode; nothing without owner.
  virtual void ReadFromIniFile(const aOptionsFile& ini);
  // True when every condition whose key is in use holds (see the .cpp for the steps); false without
  // owner. May set the event done (a visibility item that does not exist).
  virtual bool CheckConditions();
  virtual void SetDone() { m_done = true; }
  virtual bool IsDone() const { return m_done; }
  virtual std::string GetName() const { return m_eventName; }
  virtual void ResetDone() { m_done = false; }
  // One byte in unit's data: done (0 or 1). Archive errors are thrown.
  virtual void Serialize(aSerialize::aSerializeUnit& unit);

  // ---- Reading keys (under a mode, see ReportKeyMode) ----

  // The key's integer (read as by aOptionsFile::GetValueInt), or def when the key is absent.
  int32_t ReadIntKey(const aOptionsFile& ini, const std::string& key, int32_t mode, int32_t def) const;
  // The key's text, or def when the key is absent.
  std::string ReadStringKey(const aOptionsFile& ini, const std::string& key, int32_t mode,
                            const std::string& def) const;
  // Clears list, then fills it from the key's value split at commas and blanks when the key is present.
  void ReadListKey(const aOptionsFile& ini, const std::string& key, int32_t mode, std::vector<std::string>& list) const;
  // Whether the current section holds the key. Logs "Event system: warning, key '%s' in event '%s' not
  // used." when it does under mode 0, and "Event system: not found required key '%s' in event '%s'!"
  // when it does not under mode 2; both name the event's class, not the event.
  bool ReportKeyMode(const aOptionsFile& ini, const std::string& key, int32_t mode) const;

  // ---- Conditions ----

  // Every win entry holds; entries are tested in order and the first failing one ends the test.
  // Entry: ["!"]["@" personage ":"] then "TASK:" room, "ISPY" [n] ":" room, or room ":" item. An item
  // that does not exist holds (the rooms manager logs the missing part); a personage that does not
  // exist leaves the entry without personage part. False without owner.
  bool CheckWinItems(const std::vector<std::string>& list) const;
  // Every entry ["!"] room ":" item holds: the item is visible (with "!": is not). An item that does
  // not exist sets the event done, logs "CSpyEventBase::CheckVisibilityItems(). Item '%s' not exist!"
  // and gives false. False without owner.
  bool CheckVisibilityItems(const std::vector<std::string>& list);

  // ---- Values (read by the investigation and the kinds) ----

  int32_t GetKeyMode(KeyIndex key) const { return m_keyModes[key]; }
  void SetKeyMode(KeyIndex key, int32_t mode) { m_keyModes[key] = mode; }
  CInvestigation* GetOwner() const { return m_owner; }
  CSpyEventsManager* GetManager() const { return m_manager; }
  const std::string& GetLocation() const { return m_location; }
  bool IsNotInCloseUp() const { return m_notInCloseUp; }
  const std::vector<std::string>& GetAfterEvents() const { return m_afterEvents; }
  const std::vector<std::string>& GetBeforeEvents() const { return m_beforeEvents; }
  const std::vector<std::string>& GetWinItems() const { return m_winItems; }
  bool IsWaitCloseMessage() const { return m_waitCloseMessage; }
  const std::string& GetItemInInventory() const { return m_itemInInventory; }
  const std::vector<std::string>& GetVisibilityItems() const { return m_visibilityItems; }
  const std::string& GetPersonage() const { return m_personage; }

 protected:
  // The key's mode is not 0.
  bool isUsed(KeyIndex key) const { return m_keyModes[key] != ModeNotUsed; }

  std::string m_eventName;
  bool m_done = false;
  std::string m_location;
  bool m_notInCloseUp = false;
  std::vector<std::string> m_afterEvents;
  std::vector<std::string> m_beforeEvents;
  std::vector<std::string> m_winItems;
  bool m_waitCloseMessage = false;
  std::string m_itemInInventory;
  std::vector<std::string> m_visibilityItems;
  std::string m_personage;
  int32_t m_keyModes[KeyCount];
  CInvestigation* m_owner = nullptr;
  CSpyEventsManager* m_manager = nullptr;
};

// The event classes by registry name.
using EventClassRegistry = aClassRegistry<CSpyEventBase>;

bool IsEventClassRegistered(const std::string& name);

// "ChangePersonages": the active personages change. With TextIdPrefix a phone call TextIdPrefix rings
// first (Ringtone) and the change is applied when it ends; without, at once. Applying: QuitPersonages
// leave, NewPersonages join and the first of them becomes current, each SendItemsList transfer moves an
// item between inventories, each SendFinishedTasks entry (task ":" personage, kept as written) is
// tested against that personage's tasks, and IsGoToMap goes to the global map (else the room is entered
// again). Values only; the investigation carries the event out.
#pragma once
#include <string>
#include <vector>

#include "game/SpyGame/SpyEvents/EventKind.h"

namespace SpyEvents {

class EChangePersonages : public EventKind<EChangePersonages> {
 public:
  // One SendItemsList entry: from ":" item ">" to.
  struct ItemTransfer {
    std::string fromPersonage;
    std::string item;
    std::string toPersonage;
  };

  static const char* GetClassStaticName() { return "ChangePersonages"; }
  static const bool ms_registered;

  // The base keys, then the kind's own in the order below; nothing without owner. The transfers are
  // rebuilt: an entry without ">" or without ":" before it logs "EChangePersonages::ReadFromIniFile().
  // Error in expression: %s" and is dropped.
  void ReadFromIniFile(const aOptionsFile& ini) override;

  const std::vector<std::string>& GetQuitPersonages() const { return m_quitPersonages; }
  const std::vector<std::string>& GetNewPersonages() const { return m_newPersonages; }
  // Empty: no call, the change is applied at once.
  const std::string& GetTextIdPrefix() const { return m_textIdPrefix; }
  const std::string& GetRingtone() const { return m_ringtone; }
  bool IsGoToMap() const { return m_isGoToMap; }
  const std::vector<ItemTransfer>& GetSendItems() const { return m_sendItems; }
  const std::vector<std::string>& GetSendFinishedTasks() const { return m_sendFinishedTasks; }

  // Splits "from:item>to" at its first ">", then the part before it at its first ":"; false (transfer
  // unchanged) when either mark is missing.
  static bool ParseTransfer(const std::string& entry, ItemTransfer& transfer);

 private:
  std::vector<std::string> m_quitPersonages;
  std::vector<std::string> m_newPersonages;
  std::string m_textIdPrefix;
  std::string m_ringtone;
  bool m_isGoToMap = true;
  std::vector<ItemTransfer> m_sendItems;
  std::vector<std::string> m_sendFinishedTasks;
};

}  // namespace SpyEvents

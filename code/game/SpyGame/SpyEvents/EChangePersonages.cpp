/*
 * Registers the ChangePersonages kind and reads its keys after the base ones. ParseTransfer turns
 * each SendItemsList entry into a from, item and to triple; malformed entries are logged and
 * skipped.
 */
#include "game/SpyGame/SpyEvents/EChangePersonages.h"

#include "ox2k/core/a_log.h"
#include "ox2k/core/a_optionsFile.h"

namespace SpyEvents {

const bool EChangePersonages::ms_registered = EChangePersonages::RegisterClass();

bool EChangePersonages::ParseTransfer(const std::string& entry, ItemTransfer& transfer) {
  const size_t arrow = entry.find('>');
  if (arrow == std::string::npos) return false;
  const size_t colon = entry.find(':');
  // For "p1:key>p2", colon is 2 and arrow is 6, giving from "p1", item substr(3, 3) "key" and to
  // "p2". In "p1>a:b" the colon lies after the arrow, so the entry is rejected.
  if (colon == std::string::npos || colon > arrow) return false;
  transfer.fromPersonage = entry.substr(0, colon);
  transfer.item = entry.substr(colon + 1, arrow - colon - 1);
  transfer.toPersonage = entry.substr(arrow + 1);
  return true;
}

void EChangePersonages::ReadFromIniFile(const aOptionsFile& ini) {
  CSpyEventBase::ReadFromIniFile(ini);
  if (!m_owner) return;
  ReadListKey(ini, "QuitPersonages", ModeOptional, m_quitPersonages);
  ReadListKey(ini, "NewPersonages", ModeOptional, m_newPersonages);
  m_textIdPrefix = ReadStringKey(ini, "TextIdPrefix", ModeOptional, "");
  m_ringtone = ReadStringKey(ini, "Ringtone", ModeOptional, "");
  m_isGoToMap = ReadIntKey(ini, "IsGoToMap", ModeOptional, 1) != 0;
  std::vector<std::string> entries;
  ReadListKey(ini, "SendItemsList", ModeOptional, entries);
  // Cleared first so that a repeated read does not append to earlier transfers.
  m_sendItems.clear();
  for (const std::string& entry : entries) {
    ItemTransfer transfer;
    if (ParseTransfer(entry, transfer))
      m_sendItems.push_back(transfer);
    else
      a_log("EChangePersonages::ReadFromIniFile(). Error in expression: %s", entry.c_str());
  }
  ReadListKey(ini, "SendFinishedTasks", ModeOptional, m_sendFinishedTasks);
}

}  // namespace SpyEvents

// "ChangePersonageInfo": a personage's script changes. Item "ROOM:" + room sets the room's event name
// TypeInfo (FirstEnter, EnterToRoom, RoomTask) to NewInfo; an item identifier sets the item's reaction
// TypeInfo (About, ClickUse, BadUse, SuccessApply, UseTo) to NewInfo. Item is kept as written: the
// investigation splits it. WaitCloseMessage is not used. Values only.
#pragma once
#include <string>

#include "game/SpyGame/SpyEvents/EventKind.h"

namespace SpyEvents {

class EChangePersonageInfo : public EventKind<EChangePersonageInfo> {
 public:
  static const char* GetClassStaticName() { return "ChangePersonageInfo"; }
  static const bool ms_registered;

  // Owner and manager, then the base keys' modes: WaitCloseMessage 0.
  void Init(CInvestigation* owner, CSpyEventsManager* manager) override;
  // The base keys, then the kind's own in the order below; nothing without owner.
  void ReadFromIniFile(const aOptionsFile& ini) override;

  // Empty: the current personage.
  const std::string& GetForPersonage() const { return m_forPersonage; }
  const std::string& GetItem() const { return m_item; }
  const std::string& GetTypeInfo() const { return m_typeInfo; }
  const std::string& GetNewInfo() const { return m_newInfo; }

 private:
  std::string m_forPersonage;
  std::string m_item;
  std::string m_typeInfo;
  std::string m_newInfo;
};

}  // namespace SpyEvents

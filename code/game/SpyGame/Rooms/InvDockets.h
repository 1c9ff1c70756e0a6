// The evidence box (room class "EvidenceBox"): a room of its own holding one item for every piece of
// evidence of the investigation, hidden at first. When the player collects an item of the same name in
// any room, the box's item becomes visible and the panel's "Evidences" button blinks until the box is
// opened. While the box is shown the inventory strip is inactive (the box has no inventory).
// It lives like every room (made by the rooms manager, reset by the investigation through
// ResetForInvestigation) and adds one saved flag: new evidence arrived since the box was last opened.
// Failure: calls before the box is reset do nothing and give false. Main thread only.
#pragma once
#include <memory>
#include <string>

#include "game/SpyGame/Rooms/RoomBase.h"

class CInvDockets : public CRoomBase {
 public:
  // A room without inventory; no new evidence.
  CInvDockets();
  ~CInvDockets() override;

  static const char* GetClassStaticName() { return "EvidenceBox"; }
  static std::shared_ptr<CRoomBase> Create();
  // Registers "EvidenceBox" (done during static initialisation); false when the name was taken.
  static bool RegisterClass();
  static const bool ms_registered;

  std::string GetClassName() const override { return GetClassStaticName(); }
  // Only when entered or in state 4: the room's entry, then the panel's evidences blink and the
  // new-evidence flag are cleared.
  void Enter(CSpyItem* entryItem) override;
  // Only when entered: the room's leaving, then the panel's "Evidences" button is enabled.
  void Leave() override;
  // The room's block as the base unit, then the new-evidence flag (1 byte).
  void Serialize(aSerialize::aSerializeUnit& unit, uint8_t version) override;
  // Reset for a new investigation (both arguments unused); no new evidence.
  virtual void ResetForInvestigation(bool flag, const std::string& investigationName);

  // When entered or in state 4 and the box holds an item of that name: the item is shown, the panel's
  // evidences blink and the new-evidence flag are set, true. Otherwise false and nothing changes.
  bool AddEvidence(const std::string& itemName);
  // The box's items not visible yet.
  int CountUnopenedItems() const;
  bool HasNewEvidence() const { return m_newEvidence; }

 private:
  bool m_newEvidence = false;
};

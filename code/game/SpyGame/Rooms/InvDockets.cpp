// The evidence box room.
#include "game/SpyGame/Rooms/InvDockets.h"

#include "game/SpyGame/Dialogs/InGameDialogs.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "game/SpyGame/items/SpyItem.h"

namespace {

// The game panel of the dialog set, or none.
CDialogSpyGamePanel* panelOf(CInGameDialogs* dialogs) { return dialogs ? &dialogs->GetPanel() : nullptr; }

}  // namespace

// Runs RegisterClass while static data is initialised.
const bool CInvDockets::ms_registered = CInvDockets::RegisterClass();

// The inventory strip is inactive while the box is shown.
CInvDockets::CInvDockets() { m_flags.hasInventory = false; }

CInvDockets::~CInvDockets() = default;

std::shared_ptr<CRoomBase> CInvDockets::Create() { return std::make_shared<CInvDockets>(); }

bool CInvDockets::RegisterClass() { return RoomClassRegistry::Get().Register(GetClassStaticName(), &Create); }

void CInvDockets::Enter(CSpyItem* entryItem) {
  // Goes ahead only when the box is already entered or ready.
  if (!IsEntered() && m_state != RoomReady) return;
  CRoomBase::Enter(entryItem);
  // Opening the box stops the blinking that AddEvidence starts.
  if (CDialogSpyGamePanel* panel = panelOf(m_dialogs)) panel->SetEvidencesBlink(false);
  m_newEvidence = false;
}

void CInvDockets::Leave() {
  if (!IsEntered()) return;
  CRoomBase::Leave();
  if (CDialogSpyGamePanel* panel = panelOf(m_dialogs))
    panel->SetControlEnabled(CDialogSpyGamePanel::Evidences, true);
}

bool CInvDockets::AddEvidence(const std::string& itemName) {
  if (!IsEntered() && m_state != RoomReady) return false;
  // An unknown name returns before anything changes, so the flag and the blinking stay as they
  // were.
  if (!m_itemManager.HasItem(itemName)) return false;
  m_itemManager.GetItem(itemName)->SetVisible(true);
  if (CDialogSpyGamePanel* panel = panelOf(m_dialogs)) panel->SetEvidencesBlink(true);
  m_newEvidence = true;
  return true;
}

// Hidden items are the evidence not yet found: a box of 5 items with 2 shown gives 3.
int CInvDockets::CountUnopenedItems() const {
  int count = 0;
  for (const CSpyItem* item : m_itemManager.GetItems())
    if (!item->IsVisible()) ++count;
  return count;
}

// Both arguments are ignored; the reset is the same for every investigation.
void CInvDockets::ResetForInvestigation(bool /*flag*/, const std::string& /*investigationName*/) {
  CRoomBase::Reset();
  m_newEvidence = false;
}

void CInvDockets::Serialize(aSerialize::aSerializeUnit& unit, uint8_t version) {
  // The base block first, then the new-evidence byte, in the order loading reads them.
  SerializeBase(unit, version);
  aSerialize::serializeValue(unit, m_newEvidence);
}

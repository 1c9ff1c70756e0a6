#include "game/SpyGame/TipEvents.h"

CTipEvents::CTipEvents() : aSerializeEntity("<TipEvents>", 0) {}

void CTipEvents::Init(CInGameDialogs* dialogs, CInvestigation* investigation) {
  m_dialogs = dialogs;
  m_investigation = investigation;
  m_bound = true;
}

void CTipEvents::Reset() {
  m_inactionTime = 0.0f;
  m_stateByte = 0;
  m_inactionTipShown = m_aboutTipShown = m_firstTipShown = m_allTipShown = false;
}

bool CTipEvents::OnEvent(float) { return false; }

void CTipEvents::Serialize(aSerialize::aSerializeUnit& unit) { aSerialize::serializeValue(unit, m_stateByte); }

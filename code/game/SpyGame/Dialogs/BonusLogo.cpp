#include "game/SpyGame/Dialogs/BonusLogo.h"

#include "ox2k/gfx/a_particleSystem.h"

void CBonusSymbol::Init(bool, bool, const std::string& name) { m_name = name; }
void CBonusSymbol::SetCollected(bool) { m_collected = true; }
void CBonusSymbol::SetUncollected() { m_collected = false; }
void CBonusSymbol::GetCentre(float& x, float& y) const { x = y = 0.0f; }
void CBonusSymbol::Serialize(aSerialize::aSerializeUnit&) {}

void CBonusLogo::Init(const std::vector<std::string>&) {}
bool CBonusLogo::CollectSymbol(const std::string&) { return false; }
bool CBonusLogo::AllCollectedOnce() { return false; }
void CBonusLogo::FlyToTarget(float, float) {}
bool CBonusLogo::Update(float) { return false; }
void CBonusLogo::Render() {}
void CBonusLogo::StartAddHintEffect(float, float) {}
uint32_t CBonusLogo::GetCollectedMask() const { return 0; }
void CBonusLogo::Reset() {}
void CBonusLogo::Serialize(aSerialize::aSerializeUnit&) {}
CBonusSymbol* CBonusLogo::FindSymbol(const std::string& name) {
  const auto it = m_symbols.find(name);
  return it == m_symbols.end() ? nullptr : &it->second;
}
void CBonusLogo::AddFlyingSymbol(float, float, float, float) {}

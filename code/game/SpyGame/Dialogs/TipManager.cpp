#include "game/SpyGame/Dialogs/TipManager.h"

#include <algorithm>

#include "game/resources/ResManager.h"
#include "game/player/Profile.h"
#include "ox2k/core/a_log.h"
#include "ox2k/sound/a_sound.h"

namespace {

// The point that splits the screen into the balloon's quadrants.
constexpr int32_t QuadrantX = 512;
constexpr int32_t QuadrantY = 384;

bool showTipsSetting() { return Profile::Current().showTips; }

}  // namespace

CTipManager::CTipManager() : aSerializeEntity("<TipManager>", 0) {}

void CTipManager::Init(const std::string& path) {
  m_path = path;
  const CResManager* rm = CResManager::getSingleton();
  m_showSound = rm ? rm->FindSound("show_tip") : nullptr;
}

TipRecord& CTipManager::AddTip(const std::string& name) {
  auto [it, created] = m_tips.try_emplace(name);
  if (created) {
    it->second.name = name;
    it->second.width = m_template.defaultWidth;
  }
  return it->second;
}

TipRecord* CTipManager::FindTip(const std::string& name) {
  const auto it = m_tips.find(name);
  if (it == m_tips.end()) {
    // The tip events ask every frame: each missing name is reported once.
    if (m_reportedMissing.insert(name).second) a_log("CTipManager::FindTip - tip '%s' not defined", name.c_str());
    return nullptr;
  }
  return &it->second;
}

bool CTipManager::ShowTip(const std::string& name, int32_t x, int32_t y, const std::wstring& text) {
  TipRecord* tip = FindTip(name);
  if (!tip) return false;
  if (tip->levelsLeft == 0 || tip->showsLeft == 0) return false;
  --tip->showsLeft;
  if (!tip->enabled || !showTipsSetting()) return false;
  ShowBalloon(*tip, x, y, true, text);
  return true;
}

void CTipManager::ShowBalloon(TipRecord& tip, int32_t x, int32_t y, bool withButtons, const std::wstring& text) {
  m_current = &tip;
  TipBalloon& b = m_balloon;
  b.quadrant = tip.quarter != -1 ? tip.quarter : (x >= QuadrantX ? 1 : 0) | (y > QuadrantY ? 2 : 0);
  const int32_t width = tip.width;
  if (!text.empty()) {
    b.text = text;
  } else {
    const CResManager* rm = CResManager::getSingleton();
    b.text = rm ? rm->GetString("tip." + tip.name) : std::wstring();
  }
  // The text's laid-out height, rounded: the tip window's font lays it out; none until it exists.
  const int32_t textHeight = 0;
  const Template& t = m_template;
  const int32_t extra = withButtons ? t.boxHeight + t.boxGap : t.boxGap / 2;
  const int32_t height = std::max(t.minHeight, textHeight + 2 * t.textMargin + t.topOffset + extra);
  const int32_t anchorX = x == -1 ? tip.x : x;
  const int32_t anchorY = y == -1 ? tip.y : y;
  const int32_t left = (b.quadrant & 1) ? anchorX + t.anchorOffset - width : anchorX - t.anchorOffset;
  const int32_t top = (b.quadrant & 2) ? anchorY - height : anchorY;
  b.area = aRect(static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<uint16_t>(width),
                 static_cast<uint16_t>(height));
  b.textY = (b.quadrant & 2) ? t.textMargin : t.textMargin + t.topOffset;
  b.boxY = b.textY + t.boxGap + textHeight;
  b.tickShown = false;
  b.withButtons = withButtons;
  b.alpha = 0.0f;
  if (m_showSound) m_showSound->Play(false, false);
  m_time = 0.0f;
}

void CTipManager::Update(float dt) {
  if (!m_current) return;
  if (m_time < 0.0f) {
    m_time += dt;
    if (m_time >= 0.0f) {
      HideBalloon();
    } else {
      m_balloon.alpha = m_fadeTime > 0.0f ? -m_time / m_fadeTime : 0.0f;
    }
    return;
  }
  m_balloon.alpha = m_time < m_fadeTime ? m_time / m_fadeTime : 1.0f;
  if (m_time < m_fadeTime + m_closeAnywhereTime) m_time += dt;
}

void CTipManager::HideBalloon() {
  if (!m_current) return;
  m_current = nullptr;
  m_balloon.alpha = 0.0f;
}

void CTipManager::Hide() {
  HideBalloon();
  for (auto& [name, tip] : m_tips) {
    if (tip.showsLeft == tip.timesPerLevel) continue;
    tip.showsLeft = tip.timesPerLevel;
    --tip.levelsLeft;
  }
}

void CTipManager::ResetLevelCounters(bool newGame) {
  for (auto& [name, tip] : m_tips) {
    tip.showsLeft = tip.timesPerLevel;
    if (newGame) {
      tip.levelsLeft = tip.levelsCount;
      tip.enabled = 1;
    }
  }
}

void CTipManager::StartFadeOut() { m_time = m_time >= m_fadeTime ? -m_fadeTime : -m_time; }

void CTipManager::OnClick(bool closeButton) {
  if (!m_current) return;
  if (closeButton && m_time > 0.0f) {
    StartFadeOut();
    return;
  }
  const float closeAt = m_fadeTime + (m_balloon.withButtons ? m_closeAnywhereTime : 0.0f);
  if (m_time >= closeAt) StartFadeOut();
}

void CTipManager::OnDontShowClicked() {
  if (!m_current || m_time <= 0.0f) return;
  bool& setting = Profile::Current().showTips;
  setting = !setting;
  m_balloon.tickShown = !setting;
}

void CTipManager::SerializeTip(aSerialize::aSerializeUnit& parent, TipRecord& tip) {
  auto unit = parent.beginObject(tip.name, tip.enabled);
  if (!unit) return;
  aSerialize::serializeVersion(*unit, 0);
  aSerialize::serializeValue(*unit, tip.enabled);
  aSerialize::serializeValue(*unit, tip.showsLeft);
  aSerialize::serializeValue(*unit, tip.levelsLeft);
  unit->endOperation();
}

void CTipManager::Serialize(aSerialize::aSerializeUnit& unit, uint8_t) {
  uint32_t count = static_cast<uint32_t>(m_tips.size());
  // Each saved tip holds at least its name's size value.
  unit.serializeCount(count, 2);
  if (unit.getMode() != aSerialize::aSerializeUnit::Loading) {
    for (auto& [name, tip] : m_tips) {
      std::string key = name;
      aSerialize::serializeStdString(unit, key);
      SerializeTip(unit, tip);
    }
    return;
  }
  for (uint32_t i = 0; i < count; ++i) {
    std::string name;
    aSerialize::serializeStdString(unit, name);
    const auto it = m_tips.find(name);
    if (it != m_tips.end()) {
      SerializeTip(unit, it->second);
    } else {
      // A tip the current data no longer defines: read and dropped.
      TipRecord scratch;
      scratch.name = name;
      SerializeTip(unit, scratch);
    }
  }
}

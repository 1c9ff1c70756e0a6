/*
 * Runs a cascade of Position items at one anchor. A timer counts up only while some items have not
 * started, and item i starts once timer ÷ Pause reaches i; each started item then runs its own
 * fade. The element with index i takes item i's colour. The block's flags stay Running until the
 * last item has started, and after that they are the last item's flags.
 */
#include "game/credits/TrCascadePos.h"

#include <cstdlib>

#include "ox2k/core/a_optionsFile.h"

namespace UC {

void TrCascadePos::Resize(int32_t count) {
  if (count < 0) count = 0;
  if (count > kMaxItems) count = kMaxItems;
  // New items copy the first, so they share its times; with no items a default item is copied.
  const TrPos first = m_items.empty() ? TrPos() : m_items.front();
  m_items.resize(size_t(count), first);
}

void TrCascadePos::Load(const aOptionsFile& script) {
  m_position = TrPos::ParsePosition(script.GetValue("Position"));
  const int32_t count = script.GetInt("ItemsCount", 1);
  m_pause = static_cast<float>(std::atof(script.GetValue("Pause").c_str()));
  m_items.clear();
  Resize(count);
  for (TrPos& item : m_items) item.Load(script);
}

void TrCascadePos::SetParam(const std::string& key, const std::string& value) {
  for (TrPos& item : m_items) item.SetParam(key, value);
  if (key == "Position") m_position = TrPos::ParsePosition(value);
  else if (key == "ItemsCount") Resize(std::atoi(value.c_str()));
  else if (key == "Pause") m_pause = static_cast<float>(std::atof(value.c_str()));
}

void TrCascadePos::Reset() {
  m_timer = 0;
  for (TrPos& item : m_items) item.Reset();
}

int32_t TrCascadePos::StartedItems() const {
  const int32_t last = int32_t(m_items.size()) - 1;
  if (!(m_pause > 0.0f)) return last;
  const float n = m_timer / m_pause;
  // Example: with Pause 0.5, a timer of 1.2 and four items, the index is 2; a timer of 5 stops at
  // the last index, 3.
  return n >= float(last) ? last : int32_t(n);
}

int32_t TrCascadePos::Update(float dt) {
  if (m_items.empty()) return NextAndDone;
  const int32_t last = int32_t(m_items.size()) - 1;
  const int32_t n = StartedItems();
  if (n < last) m_timer += dt;
  int32_t flags = Running;
  for (int32_t i = 0; i <= n; ++i) flags = m_items[size_t(i)].Update(dt);
  return n == last ? flags : int32_t(Running);
}

uint32_t TrCascadePos::TransformColor(uint32_t argb) const {
  if (m_index < 0 || size_t(m_index) >= m_items.size()) return 0;
  if (m_pause > 0.0f && float(m_index) > m_timer / m_pause) return 0;
  return m_items[size_t(m_index)].TransformColor(argb);
}

}  // namespace UC

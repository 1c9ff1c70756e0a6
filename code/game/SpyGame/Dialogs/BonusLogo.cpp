/*
 * Keeps a logo made of symbols. Each symbol has an empty picture and an optional lit "_F" twin.
 * Init builds the symbols from child names, and optionally binds their widgets. CollectSymbol
 * marks a symbol lit and starts that symbol's own copy of the shared show effect. FlyToTarget
 * launches one flight per symbol, each a copy of the fly effect moved along a two-point
 * trajectory. Update advances every effect each frame, erases finished flights and reports the
 * first arrival once. Serialize saves each symbol's state by name, so loading tolerates symbols
 * added or removed since the save.
 */
#include "game/SpyGame/Dialogs/BonusLogo.h"

#include "game/resources/ParticleManager.h"
#include "game/resources/ResManager.h"
#include "ox2k/gfx/a_particleSystem.h"
#include "ox2k/gui/a_widget.h"

namespace {

// The loaded particle system of that name (no group); none, without a log line, when absent.
aParticleSystem* loadedParticles(const std::string& name) {
  CResManager* rm = CResManager::getSingleton();
  CParticleManager* particles = rm ? rm->GetParticleManager() : nullptr;
  // IsParticleLoaded is asked first, so GetParticle is reached only for a name that is loaded.
  if (!particles || !particles->IsParticleLoaded(name, "")) return nullptr;
  return particles->GetParticle(name, "");
}

// An effect counts as active while it emits or while any particle still lives. A stopped effect is
// therefore still updated and drawn until its last particle dies.
bool isActive(const aParticleSystem& particles) { return particles.isEmitting() || particles.liveCount() > 0; }

void centreOf(const aRect& area, float& x, float& y) {
  x = static_cast<float>(area.x) + static_cast<float>(area.width) / 2.0f;
  // For example, an area with x=100 and width=50 gives a centre x of 125.
  y = static_cast<float>(area.y) + static_cast<float>(area.height) / 2.0f;
}

}  // namespace

// ---- CBonusSymbol ----

void CBonusSymbol::BindWidgets(GUI::Widget* empty, GUI::Widget* filled) {
  m_emptyWidget = empty;
  m_filledWidget = filled;
  // The stored visibility is applied at once, so widgets bound after Init or after loading show
  // the current state.
  ApplyVisibility();
}

void CBonusSymbol::ApplyVisibility() {
  if (m_emptyWidget) m_emptyWidget->SetVisible(m_emptyVisible);
  if (m_filledWidget) m_filledWidget->SetVisible(m_filledVisible);
}

// Falls back to the stored area when no widget is bound.
aRect CBonusSymbol::EmptyArea() const { return m_emptyWidget ? m_emptyWidget->GetScreenRect() : m_emptyArea; }

aRect CBonusSymbol::FilledArea() const { return m_filledWidget ? m_filledWidget->GetScreenRect() : m_filledArea; }

void CBonusSymbol::Init(bool hasEmpty, bool hasFilled, const std::string& name) {
  m_hasEmpty = hasEmpty;
  m_hasFilled = hasFilled;
  m_emptyVisible = hasEmpty;
  m_filledVisible = false;
  m_name = name;
  m_collected = false;
  m_showParticles.reset();
  if (aParticleSystem* show = loadedParticles("ZEMP_show_symbol")) {
    // Each symbol gets its own copy of the loaded effect, so its startAt and updates leave the
    // other symbols' effects alone.
    m_showParticles = std::make_shared<aParticleSystem>(*show);
    m_showParticles->reset();
  }
  ApplyVisibility();
}

void CBonusSymbol::SetCollected(bool withEffect) {
  m_emptyVisible = false;
  // The empty picture is hidden even when there is no lit twin; such a symbol then shows nothing.
  m_filledVisible = m_hasFilled;
  if (withEffect && m_showParticles) {
    float x = 0.0f;
    float y = 0.0f;
    centreOf(FilledArea(), x, y);
    m_showParticles->startAt(x, y);
  }
  m_collected = true;
  ApplyVisibility();
}

void CBonusSymbol::SetUncollected() {
  m_filledVisible = false;
  m_emptyVisible = m_hasEmpty;
  m_collected = false;
  ApplyVisibility();
}

void CBonusSymbol::GetCentre(float& x, float& y) const {
  x = 0.0f;
  y = 0.0f;
  // Prefers the empty picture's centre and gives (0,0) when the symbol has neither picture.
  if (m_hasEmpty) {
    centreOf(EmptyArea(), x, y);
  } else if (m_hasFilled) {
    centreOf(FilledArea(), x, y);
  }
}

void CBonusSymbol::Serialize(aSerialize::aSerializeUnit& parent) {
  auto unit = parent.beginObject(std::string(), 0);
  // Without a child object, nothing is read or written.
  if (!unit) return;
  aSerialize::serializeVersion(*unit, 0);
  aSerialize::serializeStdString(*unit, m_name);
  aSerialize::serializeValue(*unit, m_collected);
  // The pictures' visibility; loading applies it only to a picture that exists now and existed then.
  bool hadEmpty = m_hasEmpty;
  bool emptyVisible = m_emptyVisible;
  bool hadFilled = m_hasFilled;
  bool filledVisible = m_filledVisible;
  aSerialize::serializeValue(*unit, hadEmpty);
  aSerialize::serializeValue(*unit, emptyVisible);
  aSerialize::serializeValue(*unit, hadFilled);
  aSerialize::serializeValue(*unit, filledVisible);
  // When loading, serializeValue has filled the locals from the save; when saving, it has written
  // them from the members.
  if (unit->getMode() == aSerialize::aSerializeUnit::Loading) {
    if (hadEmpty && m_hasEmpty) m_emptyVisible = emptyVisible;
    if (hadFilled && m_hasFilled) m_filledVisible = filledVisible;
    ApplyVisibility();
  }
  unit->endOperation();
}

// ---- CBonusLogo ----

void CBonusLogo::Init(const std::vector<std::string>& childNames) {
  auto isTwin = [](const std::string& name) { return name.size() >= 2 && name.compare(name.size() - 2, 2, "_F") == 0; };
  for (const std::string& child : childNames) {
    // Only names longer than four characters that start with "LOGO" and are not twins become
    // symbols. For example, "LOGO1" with "LOGO1_F" in the list gives LOGO1 with a lit picture,
    // while a bare "LOGO" is skipped.
    if (child.size() <= 4 || child.compare(0, 4, "LOGO") != 0 || isTwin(child)) continue;
    bool hasFilled = false;
    for (const std::string& other : childNames) hasFilled = hasFilled || other == child + "_F";
    m_symbols[child].Init(true, hasFilled, child);
  }
  // These are looked up on every Init. When an effect is not loaded the pointer is null, and
  // flights and hints then run without particles.
  m_flyParticles = loadedParticles("ZEMP_fly_symbol");
  m_addHintParticles = loadedParticles("ZEMP_add_hint");
  m_allCollectedOnce = false;
}

void CBonusLogo::Init(GUI::Widget* container) {
  std::vector<std::string> names;
  if (container) {
    for (const GUI::Widget* child : container->GetChildren()) {
      names.push_back(child->GetName());
      // A lit twin may lie deeper in the window.
      if (container->GetChild(child->GetName() + "_F", true)) names.push_back(child->GetName() + "_F");
    }
  }
  Init(names);
  if (!container) return;
  // The empty widget is looked up among direct children and the lit twin with the deeper search,
  // matching how the names were gathered.
  for (auto& [name, symbol] : m_symbols) symbol.BindWidgets(container->GetChild(name), container->GetChild(name + "_F", true));
}

bool CBonusLogo::CollectSymbol(const std::string& itemName) {
  if (m_symbols.empty()) return false;
  // Only one prefix length is tried: that of the first key in iteration order. For example, with
  // symbols LOGO1 and LOGO2, the item "LOGO2_coin" gives the prefix "LOGO2".
  const size_t length = m_symbols.begin()->first.size();
  if (itemName.size() < length) return false;
  CBonusSymbol* symbol = FindSymbol(itemName.substr(0, length));
  if (!symbol) return false;
  // Collecting a symbol that is already collected restarts its effect and still returns true.
  symbol->SetCollected(true);
  return true;
}

bool CBonusLogo::AllCollectedOnce() {
  // Returns true only on the first call that finds every symbol collected; with no symbols, that
  // is the first call. The flag is cleared only by Reset or by loading.
  if (m_allCollectedOnce) return false;
  for (const auto& [name, symbol] : m_symbols) {
    if (!symbol.IsCollected()) return false;
  }
  m_allCollectedOnce = true;
  return true;
}

void CBonusLogo::FlyToTarget(float x, float y) {
  for (const auto& [name, symbol] : m_symbols) {
    float fromX = 0.0f;
    float fromY = 0.0f;
    symbol.GetCentre(fromX, fromY);
    AddFlyingSymbol(fromX, fromY, x, y);
  }
  // Set so that Update reports arrival once, for the first flight that reaches the target.
  m_arrivalPending = true;
}

void CBonusLogo::AddFlyingSymbol(float fromX, float fromY, float toX, float toY) {
  FlyingSymbol& flying = m_flying.emplace_back();
  if (m_flyParticles) {
    flying.particles = std::make_shared<aParticleSystem>(*m_flyParticles);
    flying.particles->reset();
    flying.particles->startAt(fromX, fromY);
  }
  flying.trajectory.addPoint(fromX, fromY);
  flying.trajectory.addPoint(toX, toY);
  // The reset follows adding both points, so the flight starts from the first point.
  flying.trajectory.reset();
}

bool CBonusLogo::Update(float dt) {
  bool arrived = false;
  for (auto& [name, symbol] : m_symbols) {
    aParticleSystem* show = symbol.GetShowParticles();
    if (show && isActive(*show)) show->update(dt);
  }
  for (auto it = m_flying.begin(); it != m_flying.end();) {
    if (it->particles) it->particles->update(dt);
    if (!it->arrived) {
      // Each step covers FlySpeed*dt along the trajectory, and the particles are moved with it.
      if (it->trajectory.update(FlySpeed * dt) == aCurve::Moving) {
        float x = 0.0f;
        float y = 0.0f;
        it->trajectory.getPosition(x, y);
        if (it->particles) it->particles->moveTo(x, y);
      } else {
        // At the target (a trajectory of no length never moves: there already).
        it->arrived = true;
        // Stopping ends emission only. The flight stays listed until its remaining particles die,
        // and is then erased below.
        if (it->particles) it->particles->stop();
        if (m_arrivalPending) {
          arrived = true;
          m_arrivalPending = false;
        }
      }
    }
    const bool done = it->arrived && (!it->particles || !isActive(*it->particles));
    // erase returns the following element, so no flight is skipped.
    it = done ? m_flying.erase(it) : std::next(it);
  }
  // Clears a pending arrival that no flight can report any more. For example, FlyToTarget with no
  // symbols adds no flights.
  if (m_flying.empty()) m_arrivalPending = false;
  if (m_addHintActive && m_addHintParticles) {
    m_addHintParticles->update(dt);
    // The hint switches itself off once its particles have died out.
    if (!isActive(*m_addHintParticles)) m_addHintActive = false;
  } else {
    m_addHintActive = false;
  }
  return arrived;
}

void CBonusLogo::Render() {
  for (auto& [name, symbol] : m_symbols) {
    aParticleSystem* show = symbol.GetShowParticles();
    if (show && isActive(*show)) show->render();
  }
  for (FlyingSymbol& flying : m_flying) {
    if (flying.particles) flying.particles->render();
  }
  // Drawn in order: show effects, then flights, then the hint on top.
  if (m_addHintActive && m_addHintParticles) m_addHintParticles->render();
}

void CBonusLogo::StartAddHintEffect(float x, float y) {
  if (!m_addHintParticles) return;
  // Resetting first makes a restart while the hint is still active begin afresh.
  m_addHintParticles->reset();
  m_addHintParticles->startAt(x, y);
  m_addHintActive = true;
}

uint32_t CBonusLogo::GetCollectedMask() const {
  uint32_t mask = 0;
  uint32_t bit = 0;
  for (const auto& [name, symbol] : m_symbols) {
    // Bit i belongs to the i-th symbol in iteration order. Symbols after the 32nd are counted but
    // set no bit.
    if (symbol.IsCollected() && bit < 32) mask |= 1u << bit;
    ++bit;
  }
  return mask;
}

void CBonusLogo::Reset() {
  for (auto& [name, symbol] : m_symbols) symbol.SetUncollected();
  m_flying.clear();
  m_arrivalPending = false;
  if (m_addHintParticles) m_addHintParticles->stop();
  m_addHintActive = false;
  m_allCollectedOnce = false;
}

void CBonusLogo::Serialize(aSerialize::aSerializeUnit& unit) {
  uint32_t count = static_cast<uint32_t>(m_symbols.size());
  // Each saved symbol holds at least its name's size value and its child object.
  unit.serializeCount(count, 2);
  if (unit.getMode() != aSerialize::aSerializeUnit::Loading) {
    for (auto& [name, symbol] : m_symbols) {
      std::string key = name;
      aSerialize::serializeStdString(unit, key);
      symbol.Serialize(unit);
    }
  } else {
    for (uint32_t i = 0; i < count; ++i) {
      std::string name;
      aSerialize::serializeStdString(unit, name);
      // Saved symbols are matched by name, so file order need not match. A symbol absent from the
      // save keeps its current state.
      if (CBonusSymbol* symbol = FindSymbol(name)) {
        symbol->Serialize(unit);
      } else {
        // A symbol the current panel no longer has: read and dropped.
        CBonusSymbol scratch;
        scratch.Serialize(unit);
      }
    }
  }
  // Written after all symbols, so loading restores the once-flag and AllCollectedOnce does not
  // report again.
  aSerialize::serializeValue(unit, m_allCollectedOnce);
}

CBonusSymbol* CBonusLogo::FindSymbol(const std::string& name) {
  const auto it = m_symbols.find(name);
  return it == m_symbols.end() ? nullptr : &it->second;
}

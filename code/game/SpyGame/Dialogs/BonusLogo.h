// The strip of bonus symbols on the game panel. Hidden in the rooms are bonus objects that belong to a
// set of symbols (the panel pictures whose names begin with "LOGO"); each one the player collects
// lights its symbol; when the whole set is lit for the first time every symbol flies to the hints
// counter and the player gains a hint.
//
// Model
// - The game panel holds one strip (by value), feeds it the collected objects, asks it whether the set
//   is complete, steps it and saves it. The lit symbols are read as a bit mask (bit i: the i-th symbol
//   in name order) by the game object and the tip events.
// - Symbols: an ordered map from name to CBonusSymbol (its unlit and lit pictures as plain visible
//   flags, whether each picture exists, collected, its own copy of the show particles).
// - Symbols are made by Init from the names of the panel window's direct children: a name longer than
//   4 characters that begins with "LOGO" and does not end with "_F" is a symbol; the child named after
//   it plus "_F" is its lit picture.
// - Flying symbols (after FlyToTarget): own particles and a two-point trajectory followed at 250 units
//   per second; the first arrival is reported once.
// Failure: missing lit pictures and particle systems are skipped; with no symbols CollectSymbol does
// nothing and AllCollectedOnce reports the empty set once. Main thread only.
#pragma once
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ox2k/core/a_serialize.h"
#include "ox2k/gfx/a_curve.h"
#include "ox2k/util/a_rect.h"

class aParticleSystem;
namespace GUI {
class Widget;
}

class CBonusSymbol {
 public:
  // Unlit picture shown (when it exists), lit picture hidden, collected false; its own reset copy of
  // the particle system "ZEMP_show_symbol" when that is loaded.
  void Init(bool hasEmpty, bool hasFilled, const std::string& name);
  // Lit: unlit picture hidden, lit picture shown, show particles started at the centre; collected.
  // Without effect only the pictures and the flag change.
  void SetCollected(bool withEffect);
  // Unlit picture shown, lit picture hidden, collected false.
  void SetUncollected();
  // The centre of the unlit picture, else of the lit one, else (0, 0).
  void GetCentre(float& x, float& y) const;
  // The symbol's save block (anonymous child object, version byte 0). Throws aSerializeException on a
  // damaged archive.
  void Serialize(aSerialize::aSerializeUnit& unit);

  const std::string& GetName() const { return m_name; }
  bool IsCollected() const { return m_collected; }
  bool HasEmpty() const { return m_hasEmpty; }
  bool HasFilled() const { return m_hasFilled; }
  bool IsEmptyVisible() const { return m_emptyVisible; }
  bool IsFilledVisible() const { return m_filledVisible; }
  // The pictures' screen areas (as the panel's window script places them).
  void SetAreas(const aRect& empty, const aRect& filled) {
    m_emptyArea = empty;
    m_filledArea = filled;
  }
  // The pictures' widgets (either may be null): from now on they show the pictures' visibility and
  // give their screen areas.
  void BindWidgets(GUI::Widget* empty, GUI::Widget* filled);
  aParticleSystem* GetShowParticles() const { return m_showParticles.get(); }

 private:
  // The widgets take the pictures' visible flags.
  void ApplyVisibility();
  aRect EmptyArea() const;
  aRect FilledArea() const;

  std::string m_name;
  GUI::Widget* m_emptyWidget = nullptr;
  GUI::Widget* m_filledWidget = nullptr;
  bool m_hasEmpty = false;
  bool m_hasFilled = false;
  bool m_emptyVisible = false;
  bool m_filledVisible = false;
  aRect m_emptyArea;
  aRect m_filledArea;
  bool m_collected = false;
  std::shared_ptr<aParticleSystem> m_showParticles;
};

class CBonusLogo {
 public:
  // Trajectory units per second of a flying symbol.
  static constexpr float FlySpeed = 250.0f;

  struct FlyingSymbol {
    std::shared_ptr<aParticleSystem> particles;
    aCurve trajectory;
    bool arrived = false;
  };

  CBonusLogo() = default;
  CBonusLogo(const CBonusLogo&) = delete;
  CBonusLogo& operator=(const CBonusLogo&) = delete;

  // The symbols from the names of the panel window's direct children, in child order (see the model);
  // the particle systems "ZEMP_fly_symbol" and "ZEMP_add_hint"; all collected once false.
  void Init(const std::vector<std::string>& childNames);
  // The same over the panel's window: symbols from its direct children, each lit picture the widget of
  // the symbol's name plus "_F" anywhere in the window; the pictures' widgets show the symbols' state.
  // Without a window there are no symbols.
  void Init(GUI::Widget* container);
  // Lights the symbol named by the first L characters of the item name (L: the first symbol's name
  // length); true when a symbol was lit. Nothing (false) for a shorter name or no such symbol.
  bool CollectSymbol(const std::string& itemName);
  // The name the panel uses: CollectSymbol.
  bool Collect(const std::string& itemName) { return CollectSymbol(itemName); }
  // False when the complete set was already reported; otherwise true, and remembered, when every
  // symbol is collected.
  bool AllCollectedOnce();
  // Every symbol, in name order, starts flying from its centre to (x, y); arrival pending.
  void FlyToTarget(float x, float y);
  // Advances the effects; true exactly once per FlyToTarget, on the frame the first symbol arrives.
  bool Update(float dt);
  // Draws the particle effects.
  void Render();
  // The add-hint particles restart at the point.
  void StartAddHintEffect(float x, float y);
  // Bit i set when the i-th symbol in name order is collected.
  uint32_t GetCollectedMask() const;
  // Every symbol unlit; flying symbols dropped; add-hint particles stopped; all collected once false.
  void Reset();
  // The save block (the panel writes it as an anonymous child object). Loading merges by name: saved
  // names without a symbol are read and dropped; symbols not in the save keep their state. Throws
  // aSerializeException on a damaged archive.
  void Serialize(aSerialize::aSerializeUnit& unit);

  const std::map<std::string, CBonusSymbol>& GetSymbols() const { return m_symbols; }
  CBonusSymbol* FindSymbol(const std::string& name);
  const std::list<FlyingSymbol>& GetFlyingSymbols() const { return m_flying; }
  bool IsArrivalPending() const { return m_arrivalPending; }
  bool IsAddHintActive() const { return m_addHintActive; }
  bool IsAllCollectedOnce() const { return m_allCollectedOnce; }

 private:
  void AddFlyingSymbol(float fromX, float fromY, float toX, float toY);

  std::map<std::string, CBonusSymbol> m_symbols;
  std::list<FlyingSymbol> m_flying;
  aParticleSystem* m_flyParticles = nullptr;      // "ZEMP_fly_symbol": the template of the flying ones
  aParticleSystem* m_addHintParticles = nullptr;  // "ZEMP_add_hint"
  bool m_arrivalPending = false;
  bool m_addHintActive = false;
  bool m_allCollectedOnce = false;
};

// Decides once per frame of play whether a situation of the game calls for a context tip and asks the
// tip manager to show it: the once-only tips of the bonus symbols and of inaction, the tip of a press
// on the disabled hint button, the tips of the photo, cake and flower rooms and of the Solve button.
// The investigation embeds one, binds it in its Init, resets it with its resets that do not keep the
// state, and steps it at the end of its play update; when a tip was shown it waits in its tip state
// until the balloon closes.
// Model: the once-only flags of "30_sec_inaction", "about_zemp", "first_zemp" and "all_zemp", the
// inaction time (seconds of play in a hidden-object room with hints allowed), whether the player has
// acted since the last tip, and a state byte, the only thing saved. Main thread only.
#pragma once
#include <cstdint>

#include "ox2k/core/a_serialize.h"

class CInGameDialogs;
class CInvestigation;

class CTipEvents : public aSerialize::aSerializeEntity {
 public:
  // Inaction shows its tip past this many seconds.
  static constexpr float InactionSeconds = 10.0f;

  // Tag "<TipEvents>", object byte 0, not bound.
  CTipEvents();

  // Remembers both; bound.
  void Init(CInGameDialogs* dialogs, CInvestigation* investigation);
  // Inaction time 0, the state byte and the four once-only flags cleared.
  void Reset();
  // One frame: the checks in their order, true as soon as the tip manager shows one. Nothing (false),
  // and no inaction time, when not bound, the current profile's tips are off or a message or a dialog
  // is up (DialogUp); without a current room only the bonus-symbol tips can show.
  bool OnEvent(float dt);
  // Tells the tip manager where balloons may open (the play area) and what they keep clear of: the
  // current room's visible items (its background aside), the game panel's visible parts and the photo
  // room's panels when open. Done by every OnEvent in which a tip can open (tips on, no dialog up), so
  // that tips raised elsewhere in play are placed alike.
  void UpdateKeepClear();
  // The investigation's play update: a useful click or an item on the cursor.
  void ResetInactionTime() {
    m_inactionTime = 0.0f;
    m_playerActed = true;
  }
  // The balloon up is the idle player's tip and the player has acted (ResetInactionTime) since a tip was
  // last shown: the tip has nothing left to say.
  bool IsTipMoot() const;
  // The state byte (one byte); loading it also sets the inaction time back to 0.
  void Serialize(aSerialize::aSerializeUnit& unit);
  // A message, a conversation, a call, a question, an item's or a card's dialog, a menu, a film, a clip
  // or a scene is up (the photo room's own panels are not counted).
  bool DialogUp() const;

  bool IsBound() const { return m_bound; }
  float GetInactionTime() const { return m_inactionTime; }
  uint8_t GetStateByte() const { return m_stateByte; }
  bool IsInactionTipShown() const { return m_inactionTipShown; }
  bool IsAboutTipShown() const { return m_aboutTipShown; }
  bool IsFirstTipShown() const { return m_firstTipShown; }
  bool IsAllTipShown() const { return m_allTipShown; }

 private:
  bool m_bound = false;
  CInGameDialogs* m_dialogs = nullptr;
  CInvestigation* m_investigation = nullptr;
  uint8_t m_stateByte = 0;
  float m_inactionTime = 0.0f;
  bool m_inactionTipShown = false;
  bool m_aboutTipShown = false;
  bool m_firstTipShown = false;
  bool m_allTipShown = false;
  bool m_playerActed = false;  // since the last tip shown
};

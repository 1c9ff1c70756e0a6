// The investigation cards room (room class "InvCards"): the album in which the player collects the
// investigation cards. A card is a thumbnail item named "ICO_" + card name; its current user data is
// empty while the card is closed and names the investigation that opened it once opened. A card's big
// picture is a file of its own, n + ".jng" / ".jpg" / ".png" in "BigImages/" under the folder of the
// room's image list, else under the folder of its localised image list (extension order first, then
// folder order), n being the card name without a leading "ICO_".
// Three saved flag bytes: reset (set by a full forgetting, cleared on leaving), a card opened since the
// last full reset, a card opened since the room was last entered. The inventory is not shown here.
// Opening a card (from the room where it was put away) shows its thumbnail at once while its page is
// open (the page's item group + "_OPENED" visible); a click on a page item shows that page's opened
// cards, or hides the whole page for an item named "CLOSE...". While the album is entered the panel's
// "Clues" button is off. Life cycle as any room; the rooms manager owns it. Main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "game/SpyGame/Rooms/RoomBase.h"

class aImage;

class CInvCards : public CRoomBase {
 public:
  // A room without inventory; every flag cleared.
  CInvCards();
  ~CInvCards() override;

  static const char* GetClassStaticName() { return "InvCards"; }
  static std::shared_ptr<CRoomBase> Create();
  // Registers "InvCards" (done during static initialisation); false when the name was taken.
  static bool RegisterClass();
  static const bool ms_registered;

  std::string GetClassName() const override { return GetClassStaticName(); }
  // Only when entered or ready: the base Enter; the panel's "Clues" off, "BackBtnPanel" shown, the
  // clues' blinking off; opened-since-entering cleared.
  void Enter(CSpyItem* entryItem) override;
  // Only when entered: the base Leave; "Clues" on again; the reset flag cleared.
  void Leave() override;
  // The album has no inventory: state 8 becomes 9, nothing else.
  void PutPickedItemToInventory() override;
  // A left press on an unlocked item: an inventory item is collected; otherwise an item whose click
  // succeeds shows its page (its user data names the group), or hides it for "CLOSE..." items. Every
  // other input goes to the base.
  void HandleInput(float dt) override;
  // Only when entered or ready: the card's thumbnail gets the investigation's name (the card is open)
  // and shows at once when its page is open; the panel's clues blink. False, logged "CInvCards::
  // OpenNewCard(). Not find thumbnail for card with name '<card>'." without a thumbnail.
  bool OpenNewCard(const std::string& cardName, const std::string& investigationName);
  // Every item of the group: shown when show and its card is open (user data not empty), else
  // hidden. Nothing for an empty group.
  void ShowCardGroup(const std::string& group, bool show);
  // The room's block as the base unit, then the opened-since-entering, reset and opened-since-reset
  // bytes; throws aSerializeException on a structural mismatch.
  void Serialize(aSerialize::aSerializeUnit& unit, uint8_t version) override;

  // Nothing in states 0 to 2. The opened-since-entering flag is cleared; with keep the cards that
  // investigation opened (inventory items whose user data is its name) are closed again and the
  // others stay; without it the room is reset whole (every card closed), the reset flag is set and
  // opened-since-reset cleared. ResetCards is the name the investigation uses.
  void ForgetCards(bool keep, const std::string& investigationName);
  void ResetCards(bool keep, const std::string& investigationName) { ForgetCards(keep, investigationName); }

  // The thumbnail item "ICO_" + card name, or none (no message).
  CSpyItem* FindThumbnail(const std::string& cardName) const;
  // The big picture's file of the card: the first that exists of the candidates above; empty when
  // there is none.
  std::string FindBigImageFile(const std::string& cardName) const;
  // Only when the room is entered or in state 4: the card's big picture loaded anew, owned by the
  // caller; none in any other state or without a file (no message; a file that does not decode gives
  // an image without texture, logged by the image).
  std::shared_ptr<aImage> GetBigImage(const std::string& cardName) const;
  // GetBigImage kept by the room for a caller that holds a plain pointer: valid until the next call or
  // until the room is destroyed; none as GetBigImage.
  aImage* GetCardImage(const std::string& cardName);

  bool IsResetFlag() const { return m_reset; }
  bool IsCardOpenedSinceReset() const { return m_openedSinceReset; }
  bool IsCardOpenedSinceEntering() const { return m_openedSinceEntering; }

 protected:
  bool m_reset = false;
  bool m_openedSinceReset = false;
  bool m_openedSinceEntering = false;

 private:
  std::shared_ptr<aImage> m_cardImage;  // the last picture GetCardImage handed out
};

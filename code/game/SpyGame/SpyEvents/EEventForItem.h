// "EventForItem": with NPC_Image a dialog shows TextId and the picture, and when it closes HideItem is
// hidden, ShowItem shown and the score grows by AddScore; without NPC_Image these happen at once.
// Values only; the investigation carries the event out.
#pragma once
#include <cstdint>
#include <string>

#include "game/SpyGame/SpyEvents/EventKind.h"

namespace SpyEvents {

class EEventForItem : public EventKind<EEventForItem> {
 public:
  static const char* GetClassStaticName() { return "EventForItem"; }
  static const bool ms_registered;

  // The base keys, then the kind's own in the order below; nothing without owner.
  void ReadFromIniFile(const aOptionsFile& ini) override;

  // Empty: no dialog.
  const std::string& GetNpcImage() const { return m_npcImage; }
  const std::string& GetTextId() const { return m_textId; }
  const std::string& GetHideItem() const { return m_hideItem; }
  const std::string& GetShowItem() const { return m_showItem; }
  int32_t GetAddScore() const { return m_addScore; }

 private:
  std::string m_npcImage;
  std::string m_textId;
  std::string m_hideItem;
  std::string m_showItem;
  int32_t m_addScore = 0;
};

}  // namespace SpyEvents

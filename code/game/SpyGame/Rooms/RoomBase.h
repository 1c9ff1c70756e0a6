// The base of every playable screen of an investigation: rooms, close-ups, puzzles, the map and cards
// screens and the mini-games. A room owns its items through its item manager.
//
// Only what the personages and the items read of a room is here: its name, its items, its
// EveryFullReset flag and its screen position and zoom (which the items' script adapters point into).
// The life cycle that sets them (Load, AfterLoadInit), input, drawing, hints and the save block are
// the room framework's own; rooms set these members from there.
#pragma once
#include <string>

#include "game/SpyGame/items/SpyItemManager.h"
#include "ox2k/core/a_serialize.h"
#include "platform/render_types.h"

class CRoomBase : public aSerialize::aSerializeEntity {
 public:
  CRoomBase() = default;
  virtual ~CRoomBase() = default;
  CRoomBase(const CRoomBase&) = delete;
  CRoomBase& operator=(const CRoomBase&) = delete;

  static const char* GetClassStaticName() { return "RoomBase"; }
  virtual std::string GetClassName() const { return GetClassStaticName(); }
  virtual std::string GetName() const { return m_roomName; }
  virtual CSpyItemManager& GetItemManager() { return m_itemManager; }
  const CSpyItemManager& GetItemManager() const { return m_itemManager; }

  // Set from the room's settings: the room's hidden-object pool is rebuilt at every reset of the
  // personages.
  bool IsEveryFullReset() const { return m_everyFullReset; }

  // Screen position of the room's top left corner and its zoom; the references stay valid for the
  // room's life.
  plat::Vec2 GetPos() const { return m_pos; }
  const plat::Vec2& GetPosRef() const { return m_pos; }
  plat::Vec2 GetZoom() const { return m_zoom; }
  const plat::Vec2& GetZoomRef() const { return m_zoom; }

 protected:
  std::string m_roomName;
  bool m_everyFullReset = false;
  plat::Vec2 m_pos;
  plat::Vec2 m_zoom{1.0f, 1.0f};
  CSpyItemManager m_itemManager;
};

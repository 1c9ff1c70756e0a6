// The snowy walk room (room class "SnowyWalk"): a photographing room whose secret, the item
// "*DV_BETWEEN_THE", shows once exactly six entries of the current personage's task "BIRDS" are done.
//
// Model: everything of CMirt1Room, plus the reveal item (not owned) and the birds task of the current
// personage (not owned, not saved), looked up again every frame since the personage's task lists may be
// rebuilt by a reset, a load or a change of personage.
// Failure: without the reveal item or the task nothing is revealed; more or fewer than six done entries
// reveal nothing, so the secret follows the sixth bird and no later one. Main thread only.
#pragma once
#include <memory>
#include <string>

#include "game/SpyGame/Rooms/Puzzles/Mirt1Room.h"

class RoomTask;

class CSnowyWalk : public CMirt1Room {
 public:
  CSnowyWalk();
  ~CSnowyWalk() override;

  static const char* GetClassStaticName() { return "SnowyWalk"; }
  static std::shared_ptr<CRoomBase> Create();
  // Registers "SnowyWalk" unless the name is taken.
  static bool RegisterClass();
  static const bool ms_registered;

  std::string GetClassName() const override { return GetClassStaticName(); }
  // The photographing room's, then the reveal item looked up.
  void AfterLoadInit(CInvDockets* evidenceBox, CInvCards* cardsRoom) override;
  // The photographing room's; the birds task is forgotten.
  void Reset() override;
  // The photographing room's step, then the reveal after the sixth bird.
  RoomState FrameMove(float dt, bool skipInput) override;

  CSpyItem* GetRevealItem() const { return m_revealItem; }
  const RoomTask* GetBirdsTask() const { return m_birdsTask; }

 private:
  CSpyItem* m_revealItem = nullptr;
  const RoomTask* m_birdsTask = nullptr;
};

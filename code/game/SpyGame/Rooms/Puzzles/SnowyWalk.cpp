// The snowy walk room: the secret shown after the sixth bird.
#include "game/SpyGame/Rooms/Puzzles/SnowyWalk.h"

#include "game/SpyGame/Personage.h"
#include "game/SpyGame/PersonagesManager.h"
#include "game/SpyGame/RoomTask.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "game/SpyGame/items/SpyItem.h"

namespace {

constexpr const char* kRevealItem = "*DV_BETWEEN_THE";
constexpr const char* kBirdsTask = "BIRDS";
constexpr size_t kBirds = 6;

}  // namespace

const bool CSnowyWalk::ms_registered = CSnowyWalk::RegisterClass();

CSnowyWalk::CSnowyWalk() = default;

CSnowyWalk::~CSnowyWalk() = default;

std::shared_ptr<CRoomBase> CSnowyWalk::Create() { return std::make_shared<CSnowyWalk>(); }

bool CSnowyWalk::RegisterClass() { return RoomClassRegistry::Get().Register(GetClassStaticName(), &Create); }

void CSnowyWalk::AfterLoadInit(CInvDockets* evidenceBox, CInvCards* cardsRoom) {
  if (m_state != RoomQueued) return;
  CMirt1Room::AfterLoadInit(evidenceBox, cardsRoom);
  if (m_state != RoomBuilt) return;
  m_revealItem = GetItem(kRevealItem);
}

void CSnowyWalk::Reset() {
  CMirt1Room::Reset();
  m_birdsTask = nullptr;
}

RoomState CSnowyWalk::FrameMove(float dt, bool skipInput) {
  CMirt1Room::FrameMove(dt, skipInput);
  // The task lives in the personage's record of this room, which a load, a reset or a change of
  // personage may rebuild: it is looked up every frame rather than kept.
  m_birdsTask = nullptr;
  const CPersonage* personage = m_personagesManager ? m_personagesManager->GetCurrentPersonage() : nullptr;
  if (personage) {
    const auto& infos = personage->GetRoomInfos();
    if (const auto info = infos.find(m_roomName); info != infos.end()) {
      for (const RoomTask& task : info->second.taskList) {
        if (!task.GetRawName().empty() && task.GetName() == kBirdsTask) {
          m_birdsTask = &task;
          break;
        }
      }
    }
  }
  if (m_revealItem && !m_revealItem->IsVisible() && m_birdsTask &&
      m_birdsTask->GetItems().size() - m_birdsTask->GetOpenCount() == kBirds)
    m_revealItem->SetVisible(true);
  return m_state;
}

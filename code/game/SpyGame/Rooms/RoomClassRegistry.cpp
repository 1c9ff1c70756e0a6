// Room classes made by name.
#include "game/SpyGame/Rooms/RoomClassRegistry.h"

#include "game/SpyGame/Rooms/GlobalMap.h"
#include "game/SpyGame/Rooms/InvCards.h"
#include "game/SpyGame/Rooms/InvDockets.h"
#include "game/SpyGame/Rooms/Puzzles/CakeDecorating.h"
#include "game/SpyGame/Rooms/Puzzles/DrevikOrganizer.h"
#include "game/SpyGame/Rooms/Puzzles/FlowerArranging.h"
#include "game/SpyGame/Rooms/Puzzles/Mirt1Room.h"
#include "game/SpyGame/Rooms/Puzzles/PhotoCropping.h"
#include "game/SpyGame/Rooms/Puzzles/SnowyWalk.h"
#include "game/SpyGame/Rooms/RoomBase.h"

namespace {

// Factory registered for the plain room class. Each call returns a newly made room.
std::shared_ptr<CRoomBase> CreateRoomBase() { return std::make_shared<CRoomBase>(); }

// Registration runs during static initialisation, and the flag keeps whatever Register returned.
const bool kRoomBaseRegistered = CRoomBase::RegisterClass();

// The room classes register themselves during static initialisation; reading their flags here links
// their code into every program that makes rooms by name.
bool RoomClassesLinked() {
  // This static is evaluated once, on the first lookup, and later calls return the stored result.
  // Reading each class's flag is what keeps that class's registration code referenced.
  static const bool linked = kRoomBaseRegistered && CInvDockets::ms_registered && CGlobalMap::ms_registered &&
                             CInvCards::ms_registered &&
                             CakeDecorating::CCakeDecorating::ms_registered && CFlowerArranging::ms_registered &&
                             CMirt1Room::ms_registered && CSnowyWalk::ms_registered &&
                             PhotoCropping::CPhotoCropping::ms_registered && CDrevikOrganizer::ms_registered;
  return linked;
}

}  // namespace

// Registers CreateRoomBase under GetClassStaticName(). The result is the registry's own answer to
// Register.
bool CRoomBase::RegisterClass() { return RoomClassRegistry::Get().Register(GetClassStaticName(), &CreateRoomBase); }

// The result of RoomClassesLinked is discarded; the call only makes sure the room classes are
// linked before the registry is asked.
bool IsRoomClassRegistered(const std::string& className) {
  (void)RoomClassesLinked();
  return RoomClassRegistry::Get().IsRegistered(className);
}

// The class name must match a registered static class name exactly.
std::shared_ptr<CRoomBase> CreateRoomOfClass(const std::string& className) {
  (void)RoomClassesLinked();
  return RoomClassRegistry::Get().Create(className);
}

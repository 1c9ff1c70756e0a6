// The troublemakers of the banquet organizer: units that patrol routes of numbered route points,
// waiting 1 to 3 seconds at each and choosing the next among its successors at random.
//
// Model
// - A route is read from room.ini [<prefix>Route<n>]: WayPoints, WP<i> (column row), WS<i> (successor
//   numbers). Successor lists are shuffled when read and on every reset; each choice takes the first
//   number and rotates the list left 1 to 4 places.
// - Patrol sub-state: 0 walking or arriving, 1 waiting, 2 choosing. Each choice starts a no-catch time
//   (time_after_rotate); each return after a kiss, and the end of the man away's escort, one of
//   time_after_kiss. While no-catch holds the unit catches nobody.
// - cBadGuyUnit modes: 0 patrol, 1 caught (a chase starts), 2 running to the guest, 3 arrived (the
//   kiss starts), 4 kissing, 5 inactive until a task wakes him.
// - cManAwayUnit modes: 0 patrol, 1 caught, 2 running to the guest, 3 leading her back to where she
//   waited. He watches only for his target guest.
// Failure: a missing route section leaves an empty route (the unit stands forever); successor numbers
// that name no route point are skipped for that update; a chase without a route is given up (bad guy)
// or retried every frame (man away). A save that names a guest the room does not have is refused
// (ErrBadData). Main thread only.
#pragma once
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "game/SpyGame/Rooms/Puzzles/OrganizerUnits.h"

struct RouteWayPoint {
  int32_t number = 0;  // position in its route section, from 0
  int32_t col = 0;
  int32_t row = 0;
  std::vector<int32_t> successors;  // in shuffled order
};

class cManMoveUnit : public cMoveUnit {
 public:
  enum SubState : int32_t { Arriving = 0, Waiting = 1, Choosing = 2 };

  // [section] of room.ini: Zoom, RenderDelta, Speed; the bad guys' step sound, stopped; 8 directions.
  void Init(float cellSize, CDrevikOrganizer* organizer, const std::string& section);
  // The route of room.ini [prefix + "Route" + (n + 1)], successor lists shuffled; empty without it.
  // False (the route empty) when WayPoints asks for more than CDrevikOrganizer::MaxCount points.
  bool LoadRoute(const std::string& prefix, int32_t n);
  // The route point of that number, or none.
  RouteWayPoint* FindWayPoint(int32_t number);
  // Successor lists shuffled again; no route point; standing, arriving.
  void ResetRoute();
  // One patrol step (stand, wait, choose, walk).
  void Patrol(float dt);
  // No catch for seconds.
  void StartNoCatch(float seconds);
  void Serialize(aSerialize::aSerializeUnit& unit, uint8_t version) override;

  int32_t subState = Arriving;
  float waitTimer = 0.0f;
  bool noCatch = false;
  float noCatchTimer = 0.0f;
  std::list<RouteWayPoint> route;
  int32_t routePoint = -1;
};

class cBadGuyUnit : public cManMoveUnit {
 public:
  enum Mode : int32_t { Patrolling = 0, Caught = 1, Running = 2, Arrived = 3, Kissing = 4, Inactive = 5 };

  // Back on his start route point with his own items, hidden until he first stops; inactive when
  // notvisible is set.
  void Place();
  void Update(float dt);
  // After the penalty: back to his route point, no catch for time_after_kiss.
  void ReturnToWayPoint();
  // Woken by a task: patrolling, catching again; still hidden until his first stop.
  void Activate();
  void Serialize(aSerialize::aSerializeUnit& unit, uint8_t version) override;

  int32_t mode = Patrolling;
  int32_t index = 0;
};

class cManAwayUnit : public cManMoveUnit {
 public:
  enum Mode : int32_t { Patrolling = 0, Caught = 1, Running = 2, LeadingBack = 3 };

  // [ManAway] of room.ini: configuration, items (item 4 shown) and StartPos; no led guest.
  void Init(float cellSize, CDrevikOrganizer* organizer);
  // On his start route point, watching for his guest of room_ext.ini; hidden until he first stops.
  void Place();
  void Update(float dt);
  // His own and the guest's pause.
  void SetPaused(bool paused) override;
  void Serialize(aSerialize::aSerializeUnit& unit, uint8_t version) override;

  int32_t mode = Patrolling;
  cGuestUnit* ledGuest = nullptr;
  bool leading = false;
  int32_t targetGuest = 0;

 private:
  // The escort ends: the guest goes back to the player's lead, patrolling on.
  void GiveBack();
};

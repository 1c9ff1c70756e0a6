// The banquet organizer's tasks: each names a guest and the place where she must be brought; they run
// one after the other.
//
// Model
// - Tasks come from room_ext.ini [Task1], [Task2], ... to the first gap, read again at every reset.
// - current: −1 after loading, 0 once Begin ran, the task count when every task is done.
// - Within a task: waiting (guest and start marker shown) → led (Drevik touched the marker; her
//   place and the "P_END" effect shown) → done (her centre, or the centre of Drevik leading her, inside
//   the place, in play, not while a troublemaker holds her; she sits or stays, a bad guy may wake, the
//   next task begins). The last task done finishes the organizer.
// Failure: a task whose place item does not exist can never be done. The organizer checks the guest and
// bad guy indices at load; a saved current task outside −1..count is refused (ErrBadData). Main thread
// only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ox2k/core/a_serialize.h"

class aParticleSystem;
class CDrevikOrganizer;
class CSpyItem;

struct OrganizerTask {
  int32_t guest = 0;           // IndexGuest
  CSpyItem* place = nullptr;   // NamePlace
  CSpyItem* sit = nullptr;     // Sit
  bool done = false;
  int32_t badGuy = -2;         // AfterDoneAddBadGuy − 1; −2 without the key; negative: none
  std::string message;         // msg
  int32_t penaltyCol = 17;     // penalty
  int32_t penaltyRow = 18;
};

class cTaskManager {
 public:
  virtual ~cTaskManager() = default;

  // Reads the tasks of the organizer's room_ext.ini; current −1.
  void Load(CDrevikOrganizer* organizer);
  // The first task: her guest led, shown with the start marker; "MSG1" with the Begin button.
  // Nothing without a task.
  void Begin();
  // The per-frame step: placing the led guest, fetching her.
  void Update(float dt);
  // The current place item shown with the end effect.
  void ShowPlace();
  // The end effect while the current place is visible.
  void RenderPlace();
  // The current task's place item; none when current is not a task.
  CSpyItem* GetCurrentPlace() const;
  // The current task; none when current is not a task.
  const OrganizerTask* GetCurrentTask() const;
  virtual void Serialize(aSerialize::aSerializeUnit& unit, uint8_t version);

  const std::vector<OrganizerTask>& GetTasks() const { return m_tasks; }
  int32_t GetCurrent() const { return m_current; }
  aParticleSystem* GetEndEffect() const { return m_endEffect; }

 private:
  // The guest of the new current task waits for Drevik; the task's message is shown.
  void BeginNext();
  void Finish();

  std::vector<OrganizerTask> m_tasks;
  int32_t m_current = -1;
  CDrevikOrganizer* m_organizer = nullptr;
  aParticleSystem* m_endEffect = nullptr;  // "P_END", not owned
  float m_endOffsetX = 30.0f, m_endOffsetY = 30.0f;
};

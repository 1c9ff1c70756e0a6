/*
 * Runs the banquet tasks in order. Load reads them from room_ext.ini. Begin hands the first task's
 * guest to the player and marks where she waits. Each Update does two checks: whether the led
 * guest, or the player leading her, has reached the current place, and whether the player has
 * touched the start marker and so starts leading. A finished task seats or stops the guest, may
 * wake a bad guy, and moves m_current on to BeginNext or Finish. Serialize keeps only m_current,
 * so Load must have filled the task list before a save is read.
 */
#include "game/SpyGame/Rooms/Puzzles/OrganizerTasks.h"

#include "game/SpyGame/Rooms/Puzzles/DrevikOrganizer.h"
#include "game/SpyGame/items/SpyItem.h"
#include "ox2k/gfx/a_particleSystem.h"

using aSerialize::aSerializeException;
using aSerialize::aSerializeUnit;

namespace {

// The rectangles share some area (touching edges do not count).
bool overlap(const aRect& a, const aRect& b) {
  // The comparisons are strict: when a.right() equals b.left(), the result is false.
  return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() && b.top() < a.bottom();
}

void restart(aParticleSystem* effect, float x, float y) {
  if (!effect) return;
  // Reset before startAt makes the effect start again from nothing at the new point, not carry on
  // from where it was.
  effect->reset();
  effect->startAt(x, y);
}

}  // namespace

void cTaskManager::Load(CDrevikOrganizer* organizer) {
  m_organizer = organizer;
  m_tasks.clear();
  m_endEffect = organizer->GetParticle("P_END");
  // Reset on every Load, so a reload goes back to the default offsets.
  m_endOffsetX = m_endOffsetY = 30.0f;
  aOptionsFile& ext = organizer->ExtIni();
  CSpyItemManager& items = organizer->GetItemManager();
  // The loop ends at the first section that is missing: with Task1, Task2 and Task4, only two
  // tasks are read.
  for (int n = 1; ext.SetSection("Task" + std::to_string(n)); ++n) {
    OrganizerTask task;
    task.guest = ext.GetValueInt("IndexGuest");
    task.place = organizer->GetItem(ext.GetString("NamePlace", ""));
    if (ext.HasKey("Sit")) {
      const std::string sit = ext.GetString("Sit", "");
      // Sit stays null when the key is missing or names no item; at completion the guest's own
      // sitItem is then used.
      if (items.HasItem(sit)) task.sit = items.GetItem(sit);
    }
    // The key counts from 1: AfterDoneAddBadGuy=2 gives bad guy index 1. Without the key the
    // default -1 gives -2, and 0 gives -1; both are negative, which means no bad guy.
    task.badGuy = ext.GetInt("AfterDoneAddBadGuy", -1) - 1;
    task.message = ext.GetString("msg", "");
    const auto penalty = ext.GetVector2("penalty", {17.0f, 18.0f});
    task.penaltyCol = int32_t(penalty.first);
    task.penaltyRow = int32_t(penalty.second);
    m_tasks.push_back(std::move(task));
  }
  // Stays -1 until Begin, so GetCurrentTask and GetCurrentPlace return null before the game
  // starts.
  m_current = -1;
}

const OrganizerTask* cTaskManager::GetCurrentTask() const {
  // The range check gives null both for -1 and for m_current equal to the task count, which is the
  // state after the last task.
  return m_current >= 0 && size_t(m_current) < m_tasks.size() ? &m_tasks[size_t(m_current)] : nullptr;
}

CSpyItem* cTaskManager::GetCurrentPlace() const {
  const OrganizerTask* task = GetCurrentTask();
  return task ? task->place : nullptr;
}

void cTaskManager::Begin() {
  m_current = 0;
  // With no tasks, or a first guest index outside the guest list, Begin returns here, before the
  // MSG1 task and instructions are set.
  if (m_tasks.empty()) return;
  std::vector<cGuestUnit>& guests = m_organizer->GetGuests();
  const int32_t index = m_tasks.front().guest;
  if (index < 0 || size_t(index) >= guests.size()) return;
  cGuestUnit& guest = guests[size_t(index)];
  m_organizer->GetPlayer().ledGuest = &guest;
  guest.SetAnimation(guest.GetStandAnimation());
  if (guest.currentItem) {
    guest.currentItem->SetVisible(true);
    const plat::Vec2 pos = guest.currentItem->GetPos();
    // The start effect sits at the guest's item plus the organizer's start offsets, and the marker
    // sits 10 units right and down from her item.
    m_organizer->RestartStartEffect(pos.x + m_organizer->StartOffsetX(), pos.y + m_organizer->StartOffsetY());
    if (CSpyItem* marker = m_organizer->GetStartMarker()) {
      marker->SetPos({pos.x + 10.0f, pos.y + 10.0f}, true);
      marker->SetVisible(true);
    }
  }
  m_organizer->SetRoomTask("MSG1");
  m_organizer->ShowInstructions("MSG1", true);
}

void cTaskManager::ShowPlace() {
  CSpyItem* place = GetCurrentPlace();
  if (!place) return;
  place->SetVisible(true);
  const plat::Vec2 pos = place->GetPos();
  restart(m_endEffect, pos.x + m_endOffsetX, pos.y + m_endOffsetY);
}

void cTaskManager::RenderPlace() {
  CSpyItem* place = GetCurrentPlace();
  if (m_endEffect && place && place->IsVisible()) m_endEffect->render();
}

void cTaskManager::Update(float dt) {
  CSpyItem* place = GetCurrentPlace();
  // The end effect runs only after ShowPlace has made the place visible.
  if (m_endEffect && place && place->IsVisible()) m_endEffect->update(dt);
  cDrevikUnit& player = m_organizer->GetPlayer();
  bool doneNow = false;

  cGuestUnit* guest = player.ledGuest;
  // A guest caught by a troublemaker is not seated until the catch is over: she goes back with Drevik.
  const bool free = m_organizer->GetBanquetPhase() == CDrevikOrganizer::Play;
  if (!m_organizer->IsStartPending() && guest && guest->currentItem && place && !m_organizer->IsFinished() && free) {
    const aRect placeRect = place->GetRect();
    const auto centreInside = [&placeRect](const cMoveUnit& unit) {
      // The centre is truncated through uint16_t: x 100.0 with width 41 gives 120.5, which becomes
      // 120.
      const int cx = uint16_t(unit.x + unit.currentItem->GetWidth() * 0.5f);
      const int cy = uint16_t(unit.y + unit.currentItem->GetHeight() * 0.5f);
      // The test is half-open: a centre exactly on right() or bottom() counts as outside.
      return placeRect.left() <= cx && cx < placeRect.right() && placeRect.top() <= cy && cy < placeRect.bottom();
    };
    // She walks one cell beside Drevik: when he stands on her place with her, she is there as well.
    const bool hers = overlap(guest->currentItem->GetRect(), placeRect) && centreInside(*guest);
    // The second way to finish counts only while the player is leading, and takes his centre
    // instead of hers.
    const bool his = player.leading && player.currentItem && centreInside(player);
    if (hers || his) {
      // A non-null place means m_current names a real task, so this index is in range.
      OrganizerTask& task = m_tasks[size_t(m_current)];
      task.done = true;
      doneNow = true;
      place->SetVisible(false);
      if (m_endEffect) m_endEffect->stop();
      std::vector<cBadGuyUnit>& badGuys = m_organizer->GetBadGuys();
      if (task.badGuy >= 0 && size_t(task.badGuy) < badGuys.size()) badGuys[size_t(task.badGuy)].Activate();
      // A guest with a sit item vanishes into a seat: the task's Sit item is shown if there is
      // one, otherwise her own. A guest without one just stands stopped where she is.
      if (guest->sitItem) {
        guest->currentItem->SetVisible(false);
        (task.sit ? task.sit : guest->sitItem)->SetVisible(true);
        guest->seated = true;
      } else {
        guest->SetAnimation(guest->GetStandAnimation());
        guest->subState = 0;
        guest->state = cMoveUnit::Stopped;
      }
      // After the last task, m_current equals the task count; GetCurrentPlace then returns null,
      // so this block never runs again.
      ++m_current;
      if (size_t(m_current) >= m_tasks.size())
        Finish();
      else
        BeginNext();
    }
  }

  // Read again because BeginNext may have handed over a new guest earlier in this same frame.
  guest = player.ledGuest;
  CSpyItem* marker = m_organizer->GetStartMarker();
  if (player.currentItem && guest && guest->currentItem && !player.leading && marker &&
      overlap(player.currentItem->GetRect(), marker->GetRect())) {
    player.leading = true;
    // Touching the marker gets a seated guest up: her walking item is shown and her sit item
    // hidden.
    if (guest->seated) guest->currentItem->SetVisible(true);
    if (guest->sitItem) guest->sitItem->SetVisible(false);
    marker->SetVisible(false);
    if (aParticleSystem* start = m_organizer->GetStartEffect()) start->stop();
    ShowPlace();
    // If a task was finished this frame, BeginNext has already played the new-guest sound, so the
    // meet sound is left out.
    if (!doneNow) m_organizer->PlaySound(m_organizer->SoundMeetGuest());
  }
}

void cTaskManager::Finish() {
  m_organizer->FinishBanquet();
}

void cTaskManager::BeginNext() {
  const OrganizerTask& task = m_tasks[size_t(m_current)];
  cDrevikUnit& player = m_organizer->GetPlayer();
  std::vector<cGuestUnit>& guests = m_organizer->GetGuests();
  // A guest index outside the list leaves the player with no led guest, and the marker is shown
  // where it last was.
  cGuestUnit* guest = task.guest >= 0 && size_t(task.guest) < guests.size() ? &guests[size_t(task.guest)] : nullptr;
  player.ledGuest = guest;
  CSpyItem* marker = m_organizer->GetStartMarker();
  if (guest) {
    guest->SetAnimation(guest->GetStandAnimation());
    guest->subState = 0;
    guest->state = cMoveUnit::Stopped;
    // A seated guest is marked at her sit item, using the seated offsets and a 20-unit marker
    // shift. A standing guest is marked at her current item, using the start offsets and a 10-unit
    // shift.
    CSpyItem* anchor = guest->seated ? guest->sitItem : guest->currentItem;
    if (guest->currentItem) guest->currentItem->SetVisible(!guest->seated);
    if (anchor) {
      const plat::Vec2 pos = anchor->GetPos();
      const float ex = guest->seated ? m_organizer->SeatedOffsetX() : m_organizer->StartOffsetX();
      const float ey = guest->seated ? m_organizer->SeatedOffsetY() : m_organizer->StartOffsetY();
      const float mark = guest->seated ? 20.0f : 10.0f;
      m_organizer->RestartStartEffect(pos.x + ex, pos.y + ey);
      if (marker) marker->SetPos({pos.x + mark, pos.y + mark}, true);
    }
  }
  if (marker) marker->SetVisible(true);
  // Cleared so that the player has to touch the marker again before the new guest follows him.
  player.leading = false;
  m_organizer->SetRoomTask(task.message);
  // An empty message still sets the room task, but no instructions are shown.
  if (!task.message.empty()) m_organizer->ShowInstructions(task.message, false);
  m_organizer->PlaySound(m_organizer->SoundNewGuest());
}

void cTaskManager::Serialize(aSerializeUnit& unit, uint8_t) {
  int32_t current = m_current;
  aSerialize::serializeValue(unit, current);
  // Saving ends here. On loading, -1 to the task count are accepted, where the count means every
  // task is done.
  if (unit.getMode() != aSerializeUnit::Loading) return;
  if (current < -1 || current > int32_t(m_tasks.size()))
    throw aSerializeException(aSerialize::ErrBadData, "current task " + std::to_string(current));
  m_current = current;
  // This reads the player's leading flag, so the player has to be restored before this point for
  // the place to reappear.
  if (m_organizer && m_organizer->GetPlayer().leading) ShowPlace();
}

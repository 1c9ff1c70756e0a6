// The banquet organizer (room class "DrevikOrganizer"): a room seen from above on a grid of square
// cells, in which the player steers Drevik by clicks and escorts the guests, one after the other, from
// where they wait to their places, while troublemakers patrol and kiss the escorted guest.
//
// Model
// - A photographing room: its phases keep running under the game (its FrameMove runs last each frame).
// - Owns the grid map ("dormhallway.map" in the room folder, sized by room.ini [Path]), its path
//   finder, the tasks, an items fader and the units (OrganizerUnits.h, OrganizerPatrols.h). The
//   instructions dialog "DrevikOrganInstr" of the in-game dialogs shows MSG1, MSG2, MSG3 and the tasks'
//   messages.
// - Phase: 0 play, 1 a bad guy runs to the led guest, 2 kiss (2 s), 3 penalty walk, 4 the man away runs
//   to her, 5 he leads her back. Clicks count in phases 0 and 5, after the opening walk and before the
//   end. Life: Reset (units placed, tasks read) → Enter (MSG1) → the opening walk to the first guest →
//   MSG2 → clicks → each placed guest brings the next → the last: finished, "PUZZLE_WIN", no Solve
//   button any more.
// - Every message closed gives a fair start: no catch until a click sets Drevik walking again.
// - Split by concern: DrevikOrganizer.cpp (life cycle, input, drawing, save), OrganizerUnits.cpp,
//   OrganizerTasks.cpp, OrganizerPatrols.cpp (routes, catching, the kiss, the penalty walk).
// Failure: unknown Ani names, a missing "TABLE"n, sound or particle system are skipped. A room whose
// data cannot be played (no guest, no task, a task naming a guest or bad guy the room does not have, a
// cell size that is not positive) is logged at reset and stays inert; Solve still wins it. A save whose
// indices the room cannot hold is refused (ErrBadData). The unit counts are not saved: the room's files
// must give the same counts when a game is loaded. Main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/SpyGame/Rooms/Puzzles/ItemsFader.h"
#include "game/SpyGame/Rooms/Puzzles/Mirt1Room.h"
#include "game/SpyGame/Rooms/Puzzles/OrganizerPatrols.h"
#include "game/SpyGame/Rooms/Puzzles/OrganizerTasks.h"
#include "game/SpyGame/Rooms/Puzzles/OrganizerUnits.h"
#include "ox2k/core/a_PathFinder.h"
#include "ox2k/core/a_PathfindMap.h"

class aParticleSystem;
class aSound;
class CDialogDrevikOrganInst;

class CDrevikOrganizer : public CMirt1Room {
 public:
  enum Phase : int32_t { Play = 0, Chase = 1, Kiss = 2, Penalty = 3, AwayChase = 4, AwayLeading = 5 };

  CDrevikOrganizer();
  ~CDrevikOrganizer() override;

  static const char* GetClassStaticName() { return "DrevikOrganizer"; }
  static std::shared_ptr<CRoomBase> Create();
  static bool RegisterClass();
  static const bool ms_registered;

  std::string GetClassName() const override { return GetClassStaticName(); }
  void AfterLoadInit(CInvDockets* evidenceBox, CInvCards* cardsRoom) override;
  void Reset() override;
  void Enter(CSpyItem* entryItem) override;
  void Leave() override;
  RoomState FrameMove(float dt, bool skipInput) override;
  void SetPos(const plat::Vec2& pos, const aRect* viewport = nullptr) override;
  void SetPickedItem(CSpyItem* item, CSpyItem* cursorItem, const plat::Vec2* hotSpot) override;
  void Solve() override;
  void UseHint(const std::string& itemName) override;
  bool CanShowHint() override { return m_finished; }
  void Serialize(aSerialize::aSerializeUnit& unit, uint8_t version) override;
  void HandleInputWithPickedItem(float dt) override;
  void HandleInput(float dt) override;
  void RenderItems() override;
  void RenderPickedItem() override;
  void StopSounds() override;

  // ---- Steps of the game ----

  // The most units of a kind and points of a route a room may ask for: more come from a damaged file.
  static constexpr int32_t MaxCount = 4096;
  // The most cells a map may have (two megabytes at four bits a cell).
  static constexpr int32_t MaxMapCells = 1 << 22;

  // The map of [Path] with the map file, presearched, the finder bound; nothing without [Path]. A map
  // larger than the room can show (or with cells that are no positive size) is not built: refused.
  void BuildPathMap();
  // Every unit initialised and placed, every route read (one of more than MaxCount points refused and
  // left empty), guest 0 led and shown, the tasks read.
  void StartUnits();
  void PlaceUnits();
  // Drevik walks to the cell left of and above the led guest's.
  void WalkToFirstGuest();
  // Drevik and the led guest pushed back by the current task's penalty offset.
  void PenaltyWalk();
  // Every kissing bad guy back to his route.
  void SendKissersBack();
  void UpdateBadGuys(float dt);
  // Some troublemaker sees the led guest (see OrganizerPatrols.h).
  bool CheckCatch();
  // The cells a unit with that animation index at that cell watches; empty for other indices.
  aRect GetCatchArea(int32_t animIndex, int32_t col, int32_t row) const;

  // ---- What the units and the tasks use ----

  // A route for a unit at from to target: the waypoints from the unit toward the target, the unit's own
  // cell left out. False (cells empty) when the finder finds none. copyCosts: the finder's costs are
  // copied from the map first. The walks search from the target back to the unit; only the opening walk
  // to the first guest searches from the unit (fromUnit), and on a map with walls and costs the two can
  // give different routes.
  bool FindWalk(OrganizerCell from, OrganizerCell target, bool copyCosts, std::vector<OrganizerCell>& cells,
                bool fromUnit = false);
  // The map's size in cells (0 × 0 without a map).
  int32_t MapWidth() const;
  int32_t MapHeight() const;
  bool IsInsideMap(int32_t col, int32_t row) const;
  bool IsWall(int32_t col, int32_t row) const;
  uint8_t GetWallValue() const;
  // The room's particle system of that name, or none.
  aParticleSystem* GetParticle(const std::string& name) const;
  // The instructions dialog shows the text of the room's group with the Begin or the Continue button.
  void ShowInstructions(const std::string& textId, bool beginMode);
  // The current personage's "RoomTask" of this room becomes the text id; the room follows.
  void SetRoomTask(const std::string& textId);
  // The start effect restarted at (x, y), when it exists.
  void RestartStartEffect(float x, float y);
  void PlaySound(aSound* sound) const;
  // The room's ini files, read section by section.
  aOptionsFile& RoomIni() { return m_roomOptions; }
  aOptionsFile& ExtIni() { return m_extOptions; }
  CDialogDrevikOrganInst* GetInstructions() const;
  // Every unit turns to its standing animation.
  void StandAll();
  // The units whose positions follow their paths (called when drawing).
  void RefreshWalkers();
  // The win of the last task: finished, the markers, one hint more, the puzzle over (no Solve button).
  void FinishBanquet();
  // The room's data can be played (see Failure).
  bool IsPlayable() const { return m_playable; }

  aPathfindMap& GetMap() { return m_map; }
  aPathFinder& GetFinder() { return m_finder; }
  cTaskManager& GetTasks() { return m_tasks; }
  chp::CItemsFader& GetFader() { return m_fader; }
  cDrevikUnit& GetPlayer() { return m_player; }
  cManAwayUnit& GetManAway() { return m_manAway; }
  bool IsManAwayOn() const { return m_manAwayOn; }
  std::vector<cGuestUnit>& GetGuests() { return m_guests; }
  std::vector<cBadGuyUnit>& GetBadGuys() { return m_badGuys; }
  int32_t GetBanquetPhase() const { return m_banquetPhase; }
  void SetBanquetPhase(int32_t phase) { m_banquetPhase = phase; }
  float& KissTimer() { return m_kissTimer; }
  bool IsCaught() const { return m_caught; }
  bool IsFinished() const { return m_finished; }
  bool IsStartPending() const { return m_startPending; }
  bool IsMsg3Shown() const { return m_msg3Shown; }
  // A message was closed and Drevik has not been sent walking since: nobody is caught.
  bool CatchWaitsForStep() const { return m_catchWaitsForStep; }
  float GetCellSize() const { return m_cellSize; }
  float GetTimeAfterKiss() const { return m_timeAfterKiss; }
  float GetTimeAfterRotate() const { return m_timeAfterRotate; }
  void SetCatchArea(uint16_t length, uint16_t breadth) {
    m_catchArea[2] = length;
    m_catchArea[3] = breadth;
  }
  aParticleSystem* GetKissEffect() const { return m_kissEffect.get(); }
  aParticleSystem* GetStartEffect() const { return m_startEffect; }
  CSpyItem* GetStartMarker() const { return m_startMarker; }
  const std::vector<CSpyItem*>& GetTables() const { return m_tables; }
  aSound* GetDrevikSound() const { return m_soundDrevik; }
  aSound* GetBadGuySound() const { return m_soundBadGuy; }
  aSound* SoundPercepted() const { return m_soundPercepted; }
  aSound* SoundKissed() const { return m_soundKissed; }
  aSound* SoundFinished() const { return m_soundFinished; }
  aSound* SoundMeetGuest() const { return m_soundMeetGuest; }
  aSound* SoundNewGuest() const { return m_soundNewGuest; }
  float StartOffsetX() const { return m_startOffset[0]; }
  float StartOffsetY() const { return m_startOffset[1]; }
  float SeatedOffsetX() const { return m_seatedOffset[0]; }
  float SeatedOffsetY() const { return m_seatedOffset[1]; }

 private:
  // Logs each reason the room's data cannot be played; false when there is one.
  bool CheckPlayable();
  // The target of a click at the mouse, or false.
  bool ClickTarget(int mouseX, int mouseY, OrganizerCell& target);
  // Pauses or resumes every moving unit.
  void PauseUnits(bool paused);
  void SerializeState(aSerialize::aSerializeUnit& unit);

  aPathfindMap m_map;
  aPathFinder m_finder;
  cTaskManager m_tasks;
  chp::CItemsFader m_fader;
  cDrevikUnit m_player;
  cManAwayUnit m_manAway;
  bool m_manAwayOn = false;
  std::vector<cGuestUnit> m_guests;
  std::vector<cBadGuyUnit> m_badGuys;
  int32_t m_badGuyCount = 2;
  int32_t m_guestCount = 2;
  int32_t m_banquetPhase = Play;
  bool m_mapReady = false;
  bool m_caught = false;
  bool m_reserved = false;
  bool m_finished = false;
  bool m_startPending = false;
  float m_kissTimer = 0.0f;
  bool m_resetMarker = false;
  bool m_randomTableAngles = false;
  bool m_msg3Shown = false;
  bool m_catchWaitsForStep = false;  // not saved: a game loaded goes on as it stood
  float m_cellSize = 0.0f;
  uint16_t m_catchArea[4] = {0, 0, 0, 0};  // [2] length (width), [3] breadth (hight)
  float m_timeAfterKiss = 5.0f;
  float m_timeAfterRotate = 0.5f;
  std::shared_ptr<aParticleSystem> m_kissEffect;  // the room's own copy of "kiss"
  std::vector<CSpyItem*> m_tables;
  CSpyItem* m_tableMarker = nullptr;  // "TABLE"
  CSpyItem* m_startMarker = nullptr;  // "START"
  aParticleSystem* m_startEffect = nullptr;  // "P_START", not owned
  float m_startOffset[2] = {32.0f, 30.0f};
  float m_seatedOffset[2] = {40.0f, 40.0f};
  aSound* m_soundDrevik = nullptr;
  aSound* m_soundBadGuy = nullptr;
  aSound* m_soundPercepted = nullptr;  // "banquet_char_percepted"
  aSound* m_soundKissed = nullptr;     // "banquet_char_kissed"
  aSound* m_soundFinished = nullptr;   // "banquet_finished"
  aSound* m_soundMeetGuest = nullptr;  // "banquet_meet_guest"
  aSound* m_soundNewGuest = nullptr;   // "banquet_new_guest"
  bool m_playable = false;
  // Why the data was refused before anything was made of it: unit counts (read once, after loading),
  // the map and the routes (at every reset). Logged and making the room inert by CheckPlayable.
  std::vector<std::string> m_countRefusals;
  std::vector<std::string> m_resetRefusals;
};

// The photographing room (room class "Mirt1Room"): a hidden-object room whose search ends with the
// heroine taking a photograph of the scene.
//
// Model
// - The player searches as in any room. When the start condition holds (the start item is visible, or
//   with PhotoAfterTaskFinished the current personage's I-spy list of the room is complete) and no
//   collected item is still flying, the room takes the input away and blocks the panel; the camera
//   (main finder) zooms in, flies to its place, swings to focus over a grey veil and, once the
//   photo-now item (if any) is visible, shoots. The captured picture is shown as a paper photo with a
//   handwritten note; after 1.5 s or a click the room shows "ROOM_WIN", which ends it as won.
// - Phases (Phase): 0 play → 1 aiming → 2 shot (flash) → 3 photo shown, until the next Reset.
// - A second finder frames a hinted item with a small frame over a grey veil instead of the base's
//   ring of stars; collecting the item fades the frame out at once.
// - Settings come from [Photographing] of room_ext.ini (the room's keys and the main finder's); they
//   and the pictures ("photo_back", "photo_galley", "viewfinder_for_hints") are read again by
//   AfterLoadInit, not saved. Items and pictures are not owned.
// Failure: without [Photographing] the room plays as a plain hidden-object room that never ends by
// itself; unknown item names are logged by the look-up and left empty (an unknown start item never
// starts the photo, an unknown photo-now item means no wait); missing pictures drop their part of the
// drawing (no back picture: no photo at all). A room without "ROOM_WIN" gets an empty one. A saved phase
// outside 0..3 is refused. Main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "game/SpyGame/Rooms/Puzzles/ViewFinder.h"
#include "game/SpyGame/Rooms/RoomBase.h"

class CMirt1Room : public CRoomBase {
 public:
  enum Phase : int32_t { PhasePlay = 0, PhaseAiming = 1, PhaseShot = 2, PhasePhotoShown = 3 };

  // The base room; no photo after the task, no items, no note; both finders with their defaults.
  CMirt1Room();
  ~CMirt1Room() override;

  static const char* GetClassStaticName() { return "Mirt1Room"; }
  static std::shared_ptr<CRoomBase> Create();
  // Registers "Mirt1Room" unless the name is taken.
  static bool RegisterClass();
  static const bool ms_registered;

  std::string GetClassName() const override { return GetClassStaticName(); }
  // Only when the base builds the room: the hint finder's tuning, [Photographing], the pictures and
  // the "ROOM_WIN" marker.
  void AfterLoadInit(CInvDockets* evidenceBox, CInvCards* cardsRoom) override;
  // Nothing before the room is built. Phase 0, both finders reset, "ROOM_WIN" hidden, photo timer 1.5,
  // no hint.
  void Reset() override;
  // In phase 3 the photo is dropped; then the base.
  void Leave() override;
  // The base, then the phase's step (see the model); the room state.
  RoomState FrameMove(float dt, bool skipInput) override;
  // Phase 0: the room and the hint frame; 1: the room and the camera; 2: the photo and the flash;
  // 3: the photo.
  void Render() override;
  // The base, then both finders work inside the viewport.
  void SetPos(const plat::Vec2& pos, const aRect* viewport = nullptr) override;
  // No hint frame shown, the base agrees and the camera is idle.
  bool CanShowHint() override;
  // The base block, phase, main finder, photo timer, hint finder, hint item, hint timer.
  void Serialize(aSerialize::aSerializeUnit& unit, uint8_t version) override;
  // Clicks count only in phase 0.
  void HandleInput(float dt) override;
  // Collecting the hinted item fades its frame out; then the base.
  bool CollectItem(CSpyItem* item, bool flyEvenIfQuest) override;
  // In states 8 and 9: the item flashes inside the hint frame, which zooms onto it; an unknown name is
  // logged and shows nothing.
  void ShowHintForItem(const std::string& itemName) override;
  // The paper photo on the tiled back picture, with its note and corners.
  virtual void RenderPhoto();

  int32_t GetPhase() const { return m_phase; }
  CViewFinder& GetMainFinder() { return m_mainFinder; }
  CViewFinder& GetHintFinder() { return m_hintFinder; }
  CSpyItem* GetHintItem() const { return m_hintItem; }
  float GetPhotoTimer() const { return m_photoTimer; }
  float GetHintTimer() const { return m_hintTimer; }
  bool IsPhotoAfterTask() const { return m_photoAfterTask; }
  CSpyItem* GetStartItem() const { return m_startItem; }
  CSpyItem* GetPhotoNowItem() const { return m_photoNowItem; }
  const std::string& GetNoteId() const { return m_noteId; }
  // Where the paper of the photo lies in phases 2 and 3 (empty without a photo).
  aRect GetPaperRect() const;

 protected:
  // The room's item of that name without a log line; null when absent.
  CSpyItem* FindItem(const std::string& name) const;
  // Blocks the game panel again when a closed menu or a continued game unblocked it mid-photo.
  void KeepPanelBlocked();

  bool m_photoAfterTask = false;
  CSpyItem* m_startItem = nullptr;     // Item_StartFocusing
  CSpyItem* m_photoNowItem = nullptr;  // Item_PhotoNow
  std::string m_noteId;                // FinishPhotoNoteId
  aImage* m_backImage = nullptr;       // "photo_back"
  aImage* m_cornerImage = nullptr;     // "photo_galley"
  aImage* m_hintFrameImage = nullptr;  // "viewfinder_for_hints"
  int32_t m_phase = PhasePlay;
  CViewFinder m_mainFinder;
  float m_photoTimer = 1.5f;
  CViewFinder m_hintFinder;
  CSpyItem* m_hintItem = nullptr;
  float m_hintTimer = 0.0f;
};

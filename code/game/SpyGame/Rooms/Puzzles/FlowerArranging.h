// The flower arranging puzzle (room class "FlowerArranging"): flowers stand on stems in a garden and
// the player builds a bouquet by dragging them into it.
//
// Model
// - Items of the room: the bouquet area "BUKET_AREA"; the bouquet stems "STEBEL_k", hidden until a
//   flower is mounted on them; the right flowers "FLOWER_k", whose start position is their place in
//   the bouquet and whose right stem is "STEBEL_k"; the garden stems "N_STEBEL_k" and the distractors
//   "N_FLOWER_k"; a flower's optional landing point flower + "_LP" (its centre is the point that sits
//   on a stem); the garden area "SAD". k counts from 1 to the first gap.
// - A piece is a flower with the stem it stands on. At reset every flower gets a random garden stem
//   (its home). A flower dropped on a free place of the bouquet is mounted on that place's stem; a
//   right flower on its place stays fixed where the artist put it, a wrong one can be taken out again.
// - The puzzle is won in the frame after every place holds its right flower; the bursts
//   "Flower_right_put_k" of the common group mark each right placing.
// Failure: a room with fewer garden stems than flowers cannot hand them out (logged at load); it
// stays unplayable and only Solve ends it. Saved stem or flower names the room no longer has are
// logged and give none; saved counts the room cannot hold are refused. Main thread only.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "game/SpyGame/Rooms/Puzzles/PuzzleEnding.h"
#include "game/SpyGame/Rooms/RoomBase.h"

class aParticleSystem;

class CFlowerArranging : public CRoomBase {
 public:
  // A stem and the column of its picture's top row at which a flower sits.
  class CStebel {
   public:
    // Scans the top row of the stem's picture for its first opaque run.
    explicit CStebel(CSpyItem* item);
    CSpyItem* GetItem() const { return m_item; }
    int32_t GetAttachX() const { return m_attachX; }
    // The middle of the first opaque run of a row of alphas; its first column when it reaches the
    // edge; 0 without one.
    static int32_t AttachColumn(const std::vector<uint8_t>& alphas);

   private:
    CSpyItem* m_item;
    int32_t m_attachX = 0;
  };

  // A flower with the stem it stands on.
  class CPiece {
   public:
    CPiece(CFlowerArranging* room, CSpyItem* flower, CStebel* rightStem);

    // From the flower's position to its stem's.
    plat::Vec2 GetStemOffset() const;
    // The flower to p, its stem along.
    void SetPos(const plat::Vec2& p);
    // The flower stands on the stem: moved onto it, or the stem brought to the flower.
    void AttachStem(CStebel* stem, bool moveFlower);
    // The flower onto its current stem.
    void MoveFlowerToStem();
    // Back on the home stem, brought to the flower.
    void RestoreStem();
    bool HitTest(int x, int y) const;
    // Flower and stem into the inventory state (hidden) or out of it (shown).
    void SetInInventory(bool in);
    void SetVisible(bool shown);
    // The piece's place in the bouquet on the screen.
    aRect GetSlotRect() const;
    bool IsOnRightStem() const { return m_rightStem && m_current == m_rightStem; }

    CSpyItem* GetFlower() const { return m_flower; }
    CStebel* GetRightStem() const { return m_rightStem; }
    CStebel* GetHomeStem() const { return m_home; }
    CStebel* GetCurrentStem() const { return m_current; }
    void SetHomeStem(CStebel* stem) { m_home = stem; }
    void SetCurrentStem(CStebel* stem) { m_current = stem; }
    void Serialize(aSerialize::aSerializeUnit& unit);

   private:
    CFlowerArranging* m_room;
    CStebel* m_rightStem;
    CSpyItem* m_flower;
    CSpyItem* m_landingPoint = nullptr;
    CStebel* m_home = nullptr;
    CStebel* m_current = nullptr;
  };

  class CGarden {
   public:
    void Load(CFlowerArranging* room);
    // A click in this frame: a garden piece is taken (the dragged one left in its place), or the
    // dragged piece is put into the garden; returns the dragged piece afterwards.
    CPiece* OnClick(CPiece* dragged, int x, int y, bool clicked);
    CPiece* PieceAt(int x, int y);
    std::deque<CPiece*>& GetPieces() { return m_pieces; }
    void Put(CPiece* piece);
    void Remove(CPiece* piece);

   private:
    CFlowerArranging* m_room = nullptr;
    CSpyItem* m_item = nullptr;  // "SAD"
    std::deque<CPiece*> m_pieces;
  };

  class CBouquet {
   public:
    void Load(CFlowerArranging* room);
    // A click in this frame inside the bouquet area: the dragged piece goes to the place it covers
    // best, or a wrong piece comes out; returns the dragged piece afterwards.
    CPiece* OnClick(CPiece* dragged, int x, int y, bool clicked);
    bool IsStemUsed(const CStebel* stem) const;
    // Every place holds its right flower.
    bool IsComplete() const;
    // Every right flower on its place.
    void ShowSolution();
    std::vector<CStebel>& GetStems() { return m_stems; }
    std::vector<CPiece>& GetRightPieces() { return m_right; }
    std::vector<CPiece*>& GetPlaced() { return m_placed; }

   private:
    CFlowerArranging* m_room = nullptr;
    CSpyItem* m_area = nullptr;  // "BUKET_AREA"
    std::vector<CStebel> m_stems;
    std::vector<CPiece> m_right;
    std::vector<CPiece*> m_placed;
  };

  CFlowerArranging();
  ~CFlowerArranging() override;

  static const char* GetClassStaticName() { return "FlowerArranging"; }
  static std::shared_ptr<CRoomBase> Create();
  static bool RegisterClass();
  static const bool ms_registered;

  std::string GetClassName() const override { return GetClassStaticName(); }
  void AfterLoadInit(CInvDockets* evidenceBox, CInvCards* cardsRoom) override;
  void Reset() override;
  RoomState FrameMove(float dt, bool skipInput) override;
  void Render() override;
  void RenderPickedItem() override;
  void Solve() override;
  void Serialize(aSerialize::aSerializeUnit& unit, uint8_t version) override;
  void HandleInputWithPickedItem(float dt) override;
  void HandleInput(float dt) override;
  void MovePickedItem(float dt) override;

  // The piece on the cursor, held by its flower's centre; none empties the cursor.
  void SetDragged(CPiece* piece);
  void Win();

  bool IsWon() const { return m_won; }
  bool IsPlayable() const { return m_playable; }
  CPiece* GetDragged() const { return m_dragged; }
  CGarden& GetGarden() { return m_garden; }
  CBouquet& GetBouquet() { return m_bouquet; }
  std::vector<CStebel>& GetGardenStems() { return m_gardenStems; }
  std::vector<CPiece>& GetOtherPieces() { return m_others; }

 private:
  void SerializeStemRef(aSerialize::aSerializeUnit& unit, CStebel*& stem);
  void SerializePieceRef(aSerialize::aSerializeUnit& unit, CPiece*& piece);

  CSpyItem* m_puzzleWin = nullptr;
  CSpyItem* m_humanCompleted = nullptr;
  CSpyItem* m_winEffect = nullptr;
  std::vector<CStebel> m_gardenStems;
  std::vector<aParticleSystem*> m_bursts;
  aSound* m_soundCorrect = nullptr;  // "flower_put_correct"
  aSound* m_soundTaken = nullptr;    // "flower_taken"
  aSound* m_soundBack = nullptr;     // "flower_back"
  aSound* m_soundPut = nullptr;      // "flower_put"
  bool m_won = false;
  aSound* m_winSound = nullptr;  // "puzzle_win"
  PuzzleEnding::SavedMusic m_savedMusic;
  std::vector<CPiece> m_others;
  CPiece* m_dragged = nullptr;
  CGarden m_garden;
  CBouquet m_bouquet;
  bool m_playable = true;  // enough garden stems for every flower
};

// The cake decorating puzzle (room class "CakeDecorating"): the player decorates a cake of several
// tiers so that it matches a small finished sample drawn beside it.
//
// Model
// - Everything is an item of the room found by name: the tiers "CAKE" + n (n from 0 to the first gap),
//   the decoration variants "CAKE" + n + "_" + T + "_T" + k of tool T on tier n, and per tool T its
//   icon T, panel T_PANEL, title T_TITTLE, win T_WIN, selection frame T_SEL, disable T_DISABLE and
//   decoration items T_T0, T_T1, … The palette is a tool named "COLOR" whose decorations are swatches.
//   Tool names hold no underscore: a decoration item's tool is its name up to the first underscore.
// - [Game] ToolsList of room.ini is the order of play; EnableColorsInTools names the tools whose
//   decorations take the palette's colour. room_ext.ini [TrueDecorations_CAKEn] lists the tier's true
//   decorations: key the variant's name, value the swatch whose colour it must have (empty: any).
// - The sample is a clone of every tier and true decoration ("_cl"), scaled uniformly and centred in
//   SAMPLE_AREA; the clones are made once at load.
// - Play: the visible tool's current decoration is put on the clicked tier (one per tool and tier);
//   the spatula CLEANER_TOOL removes the visible tool's decoration from a tier and goes back on
//   CLEANER_ZONE. A tool whose work matches the true decorations is done and the next one is shown;
//   when every tool's work is right the puzzle is won.
// Failure: missing panel, title or true-decoration items are logged by the item manager and skipped.
// A room without tools or without any true decoration cannot be won by play (logged at load); only
// Solve ends it. Main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/SpyGame/Rooms/Puzzles/PuzzleEnding.h"
#include "game/SpyGame/Rooms/RoomBase.h"

class aGDI;
class CTipManager;

namespace CakeDecorating {

// One key of a TrueDecorations section.
struct CTrueDecoration {
  std::string toolName;     // the key without its last "_…" and up to its first underscore
  std::string variantName;  // the key
  std::string colorName;    // the swatch the variant's colour comes from; empty: any colour
  CSpyItem* sampleClone = nullptr;

  // The tool named in a key: CAKE1_X_T2 names X.
  static std::string ToolOfKey(const std::string& key);
};

// The variants of one tool on one tier.
struct CTierDecorations {
  std::string toolName;
  std::vector<CSpyItem*> variants;  // in creation order
  CSpyItem* shown = nullptr;        // the variant on the tier
};

class CCakeTier {
 public:
  CCakeTier(CRoomBase* room, CSpyItemManager* items, CSpyItem* tierItem);

  // Every variant hidden, none shown.
  void HideAll();
  // The tier item or any shown variant is hit.
  bool HitTest(int x, int y) const;
  // Puts the decoration's variant on the tier (replacing the tool's previous one) with the
  // decoration's colour and user data; false when the tier has no such variant.
  bool PlaceDecoration(CSpyItem* decoration);
  // The list of the tool of the decoration item, or none.
  CTierDecorations* FindDecorationsForItem(const CSpyItem* decoration);
  CTierDecorations* FindDecorations(const std::string& toolName);
  const CTierDecorations* FindDecorations(const std::string& toolName) const;
  const CTrueDecoration* FindTrueDecoration(const std::string& toolName) const;
  // The list shows exactly the true decoration of its tool (or nothing when there is none).
  bool IsListCorrect(const CTierDecorations& list) const;

  CSpyItem* GetItem() const { return m_item; }
  CSpyItem* GetSampleClone() const { return m_sampleClone; }
  std::vector<CTrueDecoration>& GetTrueDecorations() { return m_trueDecorations; }
  const std::vector<CTrueDecoration>& GetTrueDecorations() const { return m_trueDecorations; }
  std::vector<CTierDecorations>& GetDecorations() { return m_decorations; }
  const std::vector<CTierDecorations>& GetDecorations() const { return m_decorations; }
  void SetSampleClone(CSpyItem* clone) { m_sampleClone = clone; }

 private:
  CRoomBase* m_room;
  CSpyItemManager* m_items;
  CSpyItem* m_item;
  CSpyItem* m_sampleClone = nullptr;
  std::vector<CTrueDecoration> m_trueDecorations;
  std::vector<CTierDecorations> m_decorations;  // one per tool in ToolsList order
};

class CCake {
 public:
  // Tiers, their variants and true decorations, and the sample's clones.
  void Load(CRoomBase& room);
  // The cake empty; the sample's draw order and colours restored.
  void Reset();
  // Only for a click in this frame: the tier under the point takes the decoration (item-set sound).
  void PlaceDecorationAt(CSpyItem* decoration, int x, int y, bool clicked);
  // Only for a click in this frame: takes the tool's decoration off the tier under the point
  // (item-set sound), or plays the bad sound.
  void RemoveDecoration(const std::string& toolName, int x, int y, bool clicked);
  // The last tier (from the top) whose item or shown variant is hit, or none.
  CCakeTier* GetTierAt(int x, int y);
  // Every tier's list of the decoration's tool is right, and the cake has a true decoration.
  bool IsToolCorrect(const CSpyItem* decoration, const std::string& toolName);
  // Every list of every tier is right, and the cake has a true decoration.
  bool IsComplete() const;
  bool HasTrueDecorations() const;
  // Exactly the true decorations shown, coloured from their swatches.
  void ShowSolution();

  std::vector<CCakeTier>& GetTiers() { return m_tiers; }
  const std::vector<CCakeTier>& GetTiers() const { return m_tiers; }
  plat::Vec2 GetSampleScale() const { return m_scale; }
  plat::Vec2 GetSampleOffset() const { return m_offset; }

  // The scale and centring offsets that fit a box into the sample rectangle; scale 1 for an empty box.
  static float FitScale(const aRect& sample, const aRect& box);
  static plat::Vec2 FitOffset(const aRect& sample, const aRect& box, float scale);

 private:
  aSound* m_itemSetSound = nullptr;  // "cake_item_set"
  aSound* m_badSound = nullptr;      // "object_click_bad"
  CSpyItemManager* m_items = nullptr;
  plat::Vec2 m_scale{1.0f, 1.0f};
  plat::Vec2 m_offset{0.0f, 0.0f};
  std::vector<CCakeTier> m_tiers;
};

class CTool {
 public:
  void Init(const std::string& name, CSpyItemManager* items, bool colorsEnabled);
  void Reset();
  // Panel, title and decorations; the selection only when shown and a decoration is current.
  void SetVisible(bool shown);
  bool IsVisible() const;
  // Only while the panel is visible and the tool active, for one of its decorations: it becomes
  // current; true when the selection frame moved to it.
  bool SelectItem(CSpyItem* item);
  // A colour-enabled tool gives every decoration the colour and the swatch's name.
  void ApplyColor(uint32_t color, const std::string& swatchName);
  // The outlines around the current decoration (without selection item) and the dimmed panel of an
  // inactive tool without disable item.
  void RenderHighlight(aGDI& gdi) const;
  bool IsDecoration(const CSpyItem* item) const;
  void Serialize(aSerialize::aSerializeUnit& unit);

  const std::string& GetName() const { return m_name; }
  CSpyItem* GetIcon() const { return m_icon; }
  CSpyItem* GetPanel() const { return m_panel; }
  CSpyItem* GetTitle() const { return m_title; }
  CSpyItem* GetWinItem() const { return m_win; }
  CSpyItem* GetSelection() const { return m_selection; }
  CSpyItem* GetDisable() const { return m_disable; }
  const std::vector<CSpyItem*>& GetDecorations() const { return m_decorations; }
  CSpyItem* GetCurrent() const { return m_current; }
  void SetCurrent(CSpyItem* item) { m_current = item; }
  uint32_t GetHighlightColor() const { return m_highlight; }
  void SetHighlightColor(uint32_t color) { m_highlight = color; }
  bool IsColorsEnabled() const { return m_colorsEnabled; }
  bool IsActive() const { return m_active; }
  void SetActive(bool active) { m_active = active; }
  bool IsDone() const { return m_done; }
  void SetDone(bool done) { m_done = done; }

 private:
  std::string m_name;
  CSpyItemManager* m_items = nullptr;
  CSpyItem* m_icon = nullptr;
  CSpyItem* m_panel = nullptr;
  CSpyItem* m_title = nullptr;
  CSpyItem* m_win = nullptr;
  CSpyItem* m_selection = nullptr;
  CSpyItem* m_disable = nullptr;
  plat::Vec2 m_selectionOffset{0.0f, 0.0f};
  std::vector<CSpyItem*> m_decorations;
  uint32_t m_highlight = 0xff000000;
  bool m_colorsEnabled = false;
  CSpyItem* m_current = nullptr;
  bool m_active = true;
  bool m_done = false;
};

class CToolSet {
 public:
  // ToolsList and EnableColorsInTools of room.ini.
  void Load(const aOptionsFile& roomOptions, CSpyItemManager* items);
  // Every tool reset with a green highlight; the first one shown.
  void Reset();
  CTool* GetVisibleTool();
  // An icon click shows the tip "cake_click_icon"; the item selects a decoration of its tool; a
  // tool whose panel shows besides the visible one takes its place.
  void OnItemClick(CSpyItem* item, CTipManager* tips);
  // The swatch's centre pixel and name go to every colour-enabled tool.
  void ApplyColor(CSpyItem* swatch);
  // The first tool after the visible one that is not done is shown instead of it.
  void ShowNextTool();
  std::vector<CTool>& GetTools() { return m_tools; }

 private:
  std::vector<CTool> m_tools;
};

class CCakeDecorating : public CRoomBase {
 public:
  CCakeDecorating();
  ~CCakeDecorating() override;

  static const char* GetClassStaticName() { return "CakeDecorating"; }
  static std::shared_ptr<CRoomBase> Create();
  static bool RegisterClass();
  static const bool ms_registered;

  std::string GetClassName() const override { return GetClassStaticName(); }
  void AfterLoadInit(CInvDockets* evidenceBox, CInvCards* cardsRoom) override;
  void Reset() override;
  RoomState FrameMove(float dt, bool skipInput) override;
  void Solve() override;
  void Serialize(aSerialize::aSerializeUnit& unit, uint8_t version) override;
  void HandleInputWithPickedItem(float dt) override;
  void HandleInput(float dt) override;
  void RenderItems() override;

  // The palette follows whether the visible tool takes colours.
  void OnToolChanged();
  // The visible tool's work is right: it is done and the next tool shows.
  bool CheckToolDone();
  // The whole cake is right: spatula back, puzzle over, HUMAN_COMPLETED, one more hint.
  bool CheckWin();
  // Win effect, the music paused for the win sound; won.
  void Win();
  // The spatula leaves the cursor and goes back to its place.
  void ReturnCleaner();

  bool IsWon() const { return m_won; }
  CCake& GetCake() { return m_cake; }
  CToolSet& GetTools() { return m_tools; }
  CTool& GetColorTool() { return m_colorTool; }

 private:
  aSound* m_sublevelSound = nullptr;  // "cake_sublevel_finished"
  CSpyItem* m_puzzleWin = nullptr;
  CSpyItem* m_humanCompleted = nullptr;
  CSpyItem* m_winEffect = nullptr;
  CSpyItem* m_cleanerZone = nullptr;
  CSpyItem* m_cleanerTool = nullptr;
  bool m_won = false;
  aSound* m_winSound = nullptr;  // "puzzle_win"
  PuzzleEnding::SavedMusic m_savedMusic;
  CCake m_cake;
  CToolSet m_tools;
  CTool m_colorTool;
};

// The ARGB pixel at the centre of the item's picture rectangle; 0 without a picture.
uint32_t CenterPixel(const CSpyItem* item);

}  // namespace CakeDecorating

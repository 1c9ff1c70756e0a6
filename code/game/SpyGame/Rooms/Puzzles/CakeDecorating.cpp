// The cake decorating room: load, reset, play, win, Solve and the save block.
#include "game/SpyGame/Rooms/Puzzles/CakeDecorating.h"

#include "game/SpyGame/Dialogs/InGameDialogs.h"
#include "game/SpyGame/PlayMouse.h"
#include "game/SpyGame/Rooms/Puzzles/PuzzleEnding.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "game/SpyGame/SoundState.h"
#include "game/SpyGame/items/SpyItem.h"
#include "game/resources/ResManager.h"
#include "ox2k/sound/a_sound.h"

namespace CakeDecorating {

namespace {

// Runs the room side of the cake puzzle, with a local play helper that ignores missing sounds.
// AfterLoadInit wires up the cake, tool set, palette, sounds and ending items, and Reset empties
// the cake and shows the first tool. HandleInput and HandleInputWithPickedItem turn clicks into
// placed or removed decorations, then call CheckToolDone and CheckWin. OnToolChanged keeps the
// palette in step with the visible tool. Win sets m_won, after which FrameMove waits for the way
// out and shows PUZZLE_WIN. Serialize stores the won flag, the saved music, each tier's shown
// variants and every tool's state.
void play(aSound* sound) {
  if (sound) sound->Play(false, false);
}

}  // namespace

// Runs RegisterClass during static initialisation, so the registry can build this room from its
// class name through Create.
const bool CCakeDecorating::ms_registered = CCakeDecorating::RegisterClass();

CCakeDecorating::CCakeDecorating() { m_flags.isPuzzle = true; }

CCakeDecorating::~CCakeDecorating() = default;

std::shared_ptr<CRoomBase> CCakeDecorating::Create() { return std::make_shared<CCakeDecorating>(); }

bool CCakeDecorating::RegisterClass() { return RoomClassRegistry::Get().Register(GetClassStaticName(), &Create); }

void CCakeDecorating::AfterLoadInit(CInvDockets* evidenceBox, CInvCards* cardsRoom) {
  CRoomBase::AfterLoadInit(evidenceBox, cardsRoom);
  // The lookups below run only for a freshly built room; in any other state the members keep their
  // previous values.
  if (m_state != RoomBuilt) return;
  m_cake.Load(*this);
  m_tools.Load(m_roomOptions, &m_itemManager);
  m_colorTool.Init("COLOR", &m_itemManager, false);
  m_sublevelSound = GetSound("cake_sublevel_finished");
  m_winSound = GetSound("puzzle_win");
  m_cleanerTool = m_itemManager.GetItem("CLEANER_TOOL");
  m_cleanerZone = m_itemManager.GetItem("CLEANER_ZONE");
  m_puzzleWin = PuzzleEnding::MarkerItem(m_itemManager, m_roomName, "PUZZLE_WIN");
  m_humanCompleted = PuzzleEnding::MarkerItem(m_itemManager, m_roomName, "HUMAN_COMPLETED");
  m_winEffect = m_itemManager.FindItem("CAKE_WIN_EFFECT");
  const char* const function = "CakeDecorating::CCakeDecorating::AfterLoadInit";
  if (m_tools.GetTools().empty()) LogRoom(function, "No tools in [Game] ToolsList; only Solve ends the puzzle.");
  if (!m_cake.HasTrueDecorations()) LogRoom(function, "No true decorations; only Solve ends the puzzle.");
}

void CCakeDecorating::Reset() {
  CRoomBase::Reset();
  // As in AfterLoadInit, the puzzle state is rebuilt only when the base leaves the room RoomReady.
  if (m_state != RoomReady) return;
  m_flags.isPuzzle = true;
  m_won = false;
  m_puzzleWin->SetVisible(false);
  m_humanCompleted->SetVisible(false);
  if (m_winEffect) m_winEffect->SetVisible(true);
  m_cake.Reset();
  m_colorTool.Reset();
  m_colorTool.SetVisible(true);
  // Opaque green in the ARGB layout that CenterPixel also returns.
  m_colorTool.SetHighlightColor(0xff00ff00);
  // The first swatch becomes current, or none for an empty palette, so OnToolChanged below can
  // hand it to a colour-enabled tool.
  m_colorTool.SetCurrent(m_colorTool.GetDecorations().empty() ? nullptr : m_colorTool.GetDecorations().front());
  m_tools.Reset();
  // Called after m_tools.Reset so that the palette's active state follows the tool that is now
  // shown.
  OnToolChanged();
}

void CCakeDecorating::OnToolChanged() {
  CTool* visible = m_tools.GetVisibleTool();
  // With no visible tool the palette keeps whatever state it had.
  if (!visible) return;
  const bool colors = visible->IsColorsEnabled();
  m_colorTool.SetActive(colors);
  if (m_colorTool.GetDisable()) m_colorTool.GetDisable()->SetVisible(colors);
  // Recolours the newly visible tool's decorations with the current swatch, so they match what the
  // palette shows.
  if (colors && m_colorTool.GetCurrent()) m_tools.ApplyColor(m_colorTool.GetCurrent());
}

void CCakeDecorating::HandleInput(float dt) {
  // Once the puzzle is won, or PUZZLE_WIN is shown, this skips all input, including the base
  // handling.
  if (m_won || (m_puzzleWin && m_puzzleWin->IsVisible())) return;
  if (CSpyItem* item = m_focusedItem) {
    const PlayMouse mouse = PlayMouse::Read();
    // Kept so the code can tell whether the click switched tools.
    CTool* before = m_tools.GetVisibleTool();
    if (mouse.clicked) {
      if (item == m_cleanerTool) {
        // Picking the spatula clears both cursor flags; ReturnCleaner sets them back to true.
        if (PickItemToCursor(item)) m_cursorInside = m_cursorOutside = false;
        return;
      }
      m_tools.OnItemClick(item, m_dialogs ? &m_dialogs->GetTipManager() : nullptr);
      if (m_tools.GetVisibleTool() != before) OnToolChanged();
      // A swatch click makes that swatch current and recolours every colour-enabled tool.
      if (m_colorTool.SelectItem(item)) m_tools.ApplyColor(m_colorTool.GetCurrent());
    }
    CTool* visible = m_tools.GetVisibleTool();
    // Called every focused frame, but the cake acts only on a click, using the decoration that is
    // current after the selection above.
    m_cake.PlaceDecorationAt(visible ? visible->GetCurrent() : nullptr, mouse.x, mouse.y, mouse.clicked);
    CheckToolDone();
    // CheckWin has already ended the puzzle; Win adds the effect and sound and sets m_won, which
    // stops this input path.
    if (CheckWin()) Win();
  }
  CRoomBase::HandleInput(dt);
}

void CCakeDecorating::HandleInputWithPickedItem(float dt) {
  // Any picked item other than the spatula goes to the base handling.
  if (!m_pickedItem || m_pickedItem != m_cleanerTool) {
    CRoomBase::HandleInputWithPickedItem(dt);
    return;
  }
  const PlayMouse mouse = PlayMouse::Read();
  // Clicking the spatula's zone puts it back and plays the bad-click sound.
  if (m_focusedItem && m_focusedItem == m_cleanerZone && mouse.clicked) {
    ReturnCleaner();
    play(m_soundBadClick);
    return;
  }
  // The removal point is the mouse shifted by the spatula's hot spot: a mouse at (300,200) with a
  // hot spot of (-10,25) tests the tier at (290,225).
  const plat::Vec2 hotSpot = m_cleanerTool->GetCursorHotSpot();
  CTool* visible = m_tools.GetVisibleTool();
  m_cake.RemoveDecoration(visible ? visible->GetName() : std::string(), mouse.x + int(hotSpot.x),
                          mouse.y + int(hotSpot.y), mouse.clicked);
  CheckToolDone();
  if (CheckWin()) Win();
}

bool CCakeDecorating::CheckToolDone() {
  CTool* visible = m_tools.GetVisibleTool();
  // There is nothing to judge without a visible tool, once that tool is done, or before one of its
  // decorations is current.
  if (!visible || visible->IsDone() || !visible->GetCurrent()) return false;
  if (!m_cake.IsToolCorrect(visible->GetCurrent(), visible->GetName())) return false;
  play(m_sublevelSound);
  if (visible->GetWinItem()) visible->GetWinItem()->SetVisible(true);
  visible->SetDone(true);
  // ShowNextTool brings in the next unfinished tool, and OnToolChanged then sets the palette for
  // it.
  m_tools.ShowNextTool();
  OnToolChanged();
  return true;
}

bool CCakeDecorating::CheckWin() {
  if (!m_cake.IsComplete()) return false;
  // The spatula is dropped before the ending, so it does not stay on the cursor.
  ReturnCleaner();
  PuzzleEnding::EndPuzzle(m_flags, GetPanel());
  m_humanCompleted->SetVisible(true);
  PuzzleEnding::AddHint(GetPanel());
  return true;
}

void CCakeDecorating::Win() {
  if (m_winEffect) {
    m_winEffect->PlayAnim(true);
    m_winEffect->SetVisible(true);
  }
  PuzzleEnding::PlayWinSound(m_winSound, m_resManager, m_savedMusic);
  m_won = true;
}

void CCakeDecorating::ReturnCleaner() {
  // This acts only while the spatula is the picked item.
  if (!m_cleanerTool || m_pickedItem != m_cleanerTool) return;
  SetPickedItem(nullptr, nullptr, nullptr);
  const plat::Vec2 start = m_cleanerTool->GetStartPos();
  // The start position is in room units and is mapped through the room's zoom and position: start
  // (40,60), zoom (2,2) and room at (100,0) give (180,120).
  m_cleanerTool->SetPos({start.x * m_zoom.x + m_pos.x, start.y * m_zoom.y + m_pos.y}, true);
  m_cleanerTool->SetInInventory(false);
  m_cleanerTool->SetVisible(true);
  m_cursorInside = m_cursorOutside = true;
}

RoomState CCakeDecorating::FrameMove(float dt, bool skipInput) {
  // Behind another screen (input skipped) the won cake waits: neither a click nor the jingle's end leaves it.
  if (IsEntered() && !skipInput && m_won && PuzzleEnding::IsLeaving(m_winSound, m_viewport)) {
    // Restores the saved music and shows PUZZLE_WIN, which HandleInput then treats as the end of
    // play.
    PuzzleEnding::Leave(m_winSound, m_resManager, m_savedMusic);
    m_puzzleWin->SetVisible(true);
  }
  return CRoomBase::FrameMove(dt, skipInput);
}

void CCakeDecorating::Solve() {
  CRoomBase::Solve();
  // The solution is shown before Win. Unlike CheckWin, this path neither shows HUMAN_COMPLETED nor
  // adds a hint.
  m_cake.ShowSolution();
  Win();
  ReturnCleaner();
  PuzzleEnding::EndPuzzle(m_flags, GetPanel());
}

void CCakeDecorating::RenderItems() {
  CRoomBase::RenderItems();
  // Highlights are drawn only while the room is entered and has a resource manager.
  if (!IsEntered() || !m_resManager) return;
  aGDI& gdi = m_resManager->GetGDI();
  if (CTool* visible = m_tools.GetVisibleTool()) visible->RenderHighlight(gdi);
  m_colorTool.RenderHighlight(gdi);
}

void CCakeDecorating::Serialize(aSerialize::aSerializeUnit& unit, uint8_t version) {
  using aSerialize::aSerializeUnitPtr;
  SerializeBase(unit, version);
  aSerialize::serializeValue(unit, m_won);
  SerializeOptionalSound(m_winSound, unit);
  unit.serializeString(m_savedMusic.name);
  unit.serializeString(m_savedMusic.group);

  // The same code both reads and writes; the mode matters only for the tier-count check.
  const bool loading = unit.getMode() == aSerialize::aSerializeUnit::Loading;
  if (aSerializeUnitPtr cake = unit.beginObject(std::string(), 0)) {
    aSerialize::serializeVersion(*cake, 0);
    // On save this is the live count. On load, serializeSize replaces it with the saved count,
    // which is then compared with the live one.
    uint32_t tiers = uint32_t(m_cake.GetTiers().size());
    cake->serializeSize(tiers);
    // The tiers are the room's items: a save with another count belongs to other data.
    if (loading && tiers != m_cake.GetTiers().size())
      throw aSerialize::aSerializeException(aSerialize::ErrBadData, "cake tiers " + std::to_string(tiers));
    for (CCakeTier& tier : m_cake.GetTiers()) {
      aSerializeUnitPtr block = cake->beginObject(std::string(), 0);
      aSerialize::serializeVersion(*block, 0);
      // No list count is stored, so the number of references per tier comes from the current
      // ToolsList, in that order.
      for (CTierDecorations& list : tier.GetDecorations()) m_itemManager.SerializeItemRef(*block, list.shown, true);
      block->endOperation();
    }
    cake->endOperation();
  }
  if (aSerializeUnitPtr tools = unit.beginObject(std::string(), 0)) {
    aSerialize::serializeVersion(*tools, 0);
    // Each tool serializes itself in ToolsList order, also without a stored count.
    for (CTool& tool : m_tools.GetTools()) tool.Serialize(*tools);
    tools->endOperation();
  }
  // The palette is stored after the two object blocks, directly in the room's unit.
  m_colorTool.Serialize(unit);
}

}  // namespace CakeDecorating

// Photo conditions and photo tasks: loading, judging, voice lines, icons and the save block.
#include "game/SpyGame/Rooms/Puzzles/PhotoTask.h"

#include "game/SpyGame/ItemIdent.h"
#include "game/SpyGame/Personage.h"
#include "game/SpyGame/PersonagesManager.h"
#include "game/SpyGame/Rooms/Puzzles/PuzzleEnding.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/SoundState.h"
#include "game/SpyGame/items/SpyItem.h"
#include "game/resources/ResManager.h"
#include "ox2k/core/a_optionsFile.h"
#include "ox2k/core/a_serialize.h"
#include "ox2k/sound/a_sound.h"

namespace PhotoCropping {

namespace {

// The integer percent of a share, in single precision (0.9 gives 90).
int percent(float share) { return int(share * 100.0f); }

// Maps the Condition key's text by exact, case-sensitive match; any other text, including an empty
// value when the key is missing, gives Unknown, which Check lets pass.
CPhotoCondition::Kind kindOf(const std::string& name) {
  if (name == "Presence") return CPhotoCondition::Presence;
  if (name == "Exclude") return CPhotoCondition::Exclude;
  if (name == "Centered") return CPhotoCondition::Centered;
  if (name == "CloseUp") return CPhotoCondition::CloseUp;
  return CPhotoCondition::Unknown;
}

}  // namespace

// ---- CPhotoCondition ----

void CPhotoCondition::Load(const aOptionsFile& options, const std::string& textGroup) {
  m_kind = kindOf(options.GetValue("Condition"));
  m_required = options.GetInt("IsRequired", 0) != 0;
  // Each percentage is kept in 8 bits; the defaults are 10 (Presence and Exclude), 90 (Centered)
  // and 100 (CloseUp).
  m_admissiblePruning = uint8_t(options.GetUInt("AdmissiblePruning", 10));
  m_centeringAberration = uint8_t(options.GetUInt("CenteringAberration", 90));
  m_minAreaOccupied = uint8_t(options.GetUInt("MinAreaOccupied", 100));
  // Cleared first, so that loading the condition again replaces its items instead of appending to
  // them.
  m_items.clear();
  options.GetList("Items", m_items);
  m_textId = options.GetValue("TextId");
  m_textGroup = textGroup;
}

bool CPhotoCondition::Check(const CPhoto& photo) const {
  CRoomBase* room = photo.GetRoom();
  // An item the room lacks, or a photo without a room, counts as 0 visible: it fails Presence and
  // passes Exclude.
  const auto fraction = [&](const std::string& name) {
    CSpyItem* item = room ? room->GetItem(name) : nullptr;
    return item ? photo.GetVisibleFraction(*item) : 0.0f;
  };
  switch (m_kind) {
    case Presence:
      // Each item must be at least 100 minus the pruning percent visible, truncated to whole
      // percents: with pruning 10, an item 89.9% inside gives 89 and fails, while 90% passes.
      for (const std::string& name : m_items)
        if (percent(fraction(name)) < 100 - int(m_admissiblePruning)) return false;
      return true;
    case Exclude:
      // Each item must stay below the pruning percent visible: with pruning 10, 9.9% (9) passes
      // and 10% fails.
      for (const std::string& name : m_items)
        if (percent(fraction(name)) >= int(m_admissiblePruning)) return false;
      return true;
    case Centered: {
      // A negative score fails outright; with aberration 90 the score needs at least 10 percent,
      // so 0.25 passes and 0.05 fails.
      const float score = photo.GetCenteringScore(m_items);
      return score >= 0.0f && percent(score) >= 100 - int(m_centeringAberration);
    }
    case CloseUp:
      // Compared without truncation: with 40, a fraction of 0.395 gives 39.5 and fails; the
      // default 100 requires the items' bounds to cover the whole photo.
      return photo.GetAreaFraction(m_items) * 100.0f >= float(m_minAreaOccupied);
    case Unknown:
      break;
  }
  return true;
}

std::wstring CPhotoCondition::GetText() const {
  const CResManager* res = CResManager::getSingleton();
  // The text group is the room's name given at Load.
  return res ? res->GetString(m_textId, m_textGroup) : std::wstring();
}

// ---- CPhotoTask ----

void CPhotoTask::Load(const std::string& name, CRoomBase* room, CPersonagesManager* personages, aOptionsFile& options,
                      CSpyItem* icon) {
  m_name = name;
  m_room = room;
  m_icon = icon;
  m_personages = personages;
  m_taskId = options.GetSectionValue(name, "TaskID");
  m_photo.SetRoom(room);
  m_conditions.clear();
  m_sceneItems.clear();
  m_soundLine.clear();
  // The lists are cleared before this return, so a task loaded without a room has no conditions,
  // scene items or voice line, and its photo has no room.
  if (!room) return;

  // The entry's item exists so that picking it and the task list always have a name to act on.
  if (!m_taskId.empty()) PuzzleEnding::MarkerItem(room->GetItemManager(), room->GetName(), m_taskId);

  // Sections are read from _Check_1 upward until the first one missing, so a gap ends the list
  // (with _Check_1 and _Check_3, only one condition loads). SetSection makes the found section
  // current, which the condition's Load reads.
  for (int k = 1; k <= MaxConditions; ++k) {
    if (!options.SetSection(name + "_Check_" + std::to_string(k))) break;
    auto condition = std::make_shared<CPhotoCondition>();
    condition->Load(options, room->GetName());
    m_conditions.push_back(std::move(condition));
  }

  std::vector<std::string> names;
  options.GetSectionList(name, "SceneItems", names);
  // Names the room lacks are dropped, so the list can be shorter than configured.
  for (const std::string& itemName : names)
    if (CSpyItem* item = room->GetItem(itemName)) m_sceneItems.push_back(item);

  if (options.HasSectionKey(name, "SoundLine")) {
    // The names vector is reused, so it is emptied before the voice line's names are read.
    names.clear();
    options.GetSectionList(name, "SoundLine", names);
    for (const std::string& soundName : names)
      if (aSound* sound = room->GetSound(soundName)) m_soundLine.push_back(sound);
  }
}

CPersonage* CPhotoTask::Personage() const { return m_personages ? m_personages->GetCurrentPersonage() : nullptr; }

void CPhotoTask::ShowTaskEntry(bool visible) {
  CPersonage* personage = Personage();
  // Nothing happens without both a current personage and a room.
  if (personage && m_room) personage->ShowISpyTask(m_room->GetName(), m_taskId, visible, false);
}

void CPhotoTask::Reset() {
  m_completed = false;
  m_skipped = false;
  StopSoundLine();
  m_photo.Clear();
  ShowTaskEntry(false);
  SetSceneItemsVisible(false);
  if (m_icon) m_icon->SetVisible(false);
}

// m_currentSound becomes 0 so that PauseSoundLine, UpdateSoundLine and StopSoundLine act on the
// first line; it is started, then paused at once.
void CPhotoTask::Activate() {
  ShowTaskEntry(true);
  SetSceneItemsVisible(true);
  if (m_soundLine.empty()) return;
  m_currentSound = 0;
  m_soundLine[0]->Play(false, false);
  m_soundLine[0]->SetPaused(true);
}

void CPhotoTask::PauseSoundLine(bool paused) {
  if (m_currentSound >= 0 && size_t(m_currentSound) < m_soundLine.size())
    m_soundLine[size_t(m_currentSound)]->SetPaused(paused);
}

void CPhotoTask::StopSoundLine() {
  if (m_currentSound >= 0 && size_t(m_currentSound) < m_soundLine.size()) m_soundLine[size_t(m_currentSound)]->Stop();
  m_currentSound = -1;
}

void CPhotoTask::UpdateSoundLine() {
  if (m_currentSound < 0 || size_t(m_currentSound) >= m_soundLine.size()) return;
  if (m_soundLine[size_t(m_currentSound)]->IsPlaying()) return;
  // Advances by one line per call, only after the current line stops: with three sounds the index
  // goes 0, 1, 2, then -1.
  ++m_currentSound;
  if (size_t(m_currentSound) < m_soundLine.size())
    m_soundLine[size_t(m_currentSound)]->Play(false, false);
  else
    m_currentSound = -1;
}

bool CPhotoTask::IsConditionMet(size_t index) const {
  return index < m_conditions.size() && m_conditions[index]->Check(m_photo);
}

const CPhotoCondition* CPhotoTask::GetCondition(size_t index) const {
  return index < m_conditions.size() ? m_conditions[index].get() : nullptr;
}

bool CPhotoTask::IsCompleted() {
  // The flag latches, so OnCompleted runs once until Reset; conditions that are not required are
  // never checked, and a task without conditions passes as soon as the photo is taken.
  if (m_completed) return true;
  if (!m_photo.IsTaken()) return false;
  for (const auto& condition : m_conditions)
    if (condition->IsRequired() && !condition->Check(m_photo)) return false;
  m_completed = true;
  OnCompleted();
  return true;
}

void CPhotoTask::OnCompleted() {
  CPersonage* personage = Personage();
  if (personage && m_room) personage->SetItemPicked(ItemIdent::ItemIdentFromNames(m_room->GetName(), m_taskId));
}

void CPhotoTask::SetSceneItemsVisible(bool visible) {
  for (CSpyItem* item : m_sceneItems) item->SetVisible(visible);
}

void CPhotoTask::RenderIcon() {
  if (!m_icon) return;
  // Visible only for the duration of its own draw.
  m_icon->SetVisible(true);
  m_icon->Render();
  m_icon->SetVisible(false);
  if (!m_completed && !m_skipped) return;
  const aRect r = m_icon->GetRect();
  // The photo is inset 6 pixels on each side: a 100x40 icon at (x, y) gives 88x28 at (x+6, y+6);
  // sides of 12 or less give 0.
  const aRect inner(int16_t(r.x + 6), int16_t(r.y + 6), uint16_t(r.width > 12 ? r.width - 12 : 0),
                    uint16_t(r.height > 12 ? r.height - 12 : 0));
  m_photo.RenderFitted(inner, m_skipped);
}

void CPhotoTask::Serialize(aSerialize::aSerializeUnit& unit) {
  // The photo goes into its own versioned object, written only when the archive opens a block.
  if (aSerialize::aSerializeUnitPtr block = unit.beginObject(std::string(), 0)) {
    aSerialize::serializeVersion(*block, 0);
    m_photo.Serialize(*block);
    block->endOperation();
  }
  aSerialize::serializeValue(unit, m_completed);
  aSerialize::serializeValue(unit, m_skipped);
  int32_t current = m_currentSound;
  aSerialize::serializeValue(unit, current);
  if (unit.getMode() == aSerialize::aSerializeUnit::Loading) {
    // A line this task does not have belongs to other data.
    if (current < -1 || current >= int32_t(m_soundLine.size()))
      throw aSerialize::aSerializeException(aSerialize::ErrBadData, "voice line " + std::to_string(current));
    m_currentSound = current;
  }
  // The sound's state is in the archive only when a line is current, so on loading it follows the
  // index just read.
  if (m_currentSound != -1) SerializeOptionalSound(m_soundLine[size_t(m_currentSound)], unit);
}

}  // namespace PhotoCropping

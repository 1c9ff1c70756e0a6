// The photographs the photo cropping room asks for, and how a shot is judged.
//
// Model
// - CPhoto is a shot of the live room: the room's position and zoom at the moment of the shot, the
//   viewfinder's rectangle (screen pixels) and a zoom factor (scale, 1.0 after the shot, 1.0 to about
//   2.5 in the framing panel, with an offset that keeps the shot's centre in place). From these it draws
//   the scene live into any rectangle and measures item rectangles in photo coordinates: the photo's
//   frame is (0, 0, shot width, shot height). At Snap it captures the framed picture as an image, which
//   copies of the photo share.
// - CPhotoCondition is one check of a photo (section [<task>_Check_<k>] of room_ext.ini): Presence
//   (every item inside), Exclude (every item outside), Centered (the items centred horizontally),
//   CloseUp (the items fill enough of the photo); any other kind always holds.
// - CPhotoTask is one photograph to take (section [<task>] of room_ext.ini): the personage's task entry
//   it ticks off (TaskID, also the name of an item of the room, created empty when missing), the scene
//   items shown while it is active, a line of voice sounds played one after another, its conditions
//   and its photo. It passes when the photo is taken and every required condition holds; a skipped
//   task ticks its entry but does not pass, and its icon shows the photo crossed out.
// - The room, its items, sounds and the personages manager are the room's; the task keeps pointers.
//   The configuration comes from Load and is not saved; the photo, the two flags and the voice line's
//   place and sound are.
// Failure: names the room does not know are skipped after the lookups' log lines; a shot without a
// room is a program error (the engine assertion). Main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ox2k/util/a_rect.h"
#include "platform/render_types.h"

class aImage;
class aOptionsFile;
class aSound;
class CPersonage;
class CPersonagesManager;
class CRoomBase;
class CSpyItem;

namespace aSerialize {
class aSerializeUnit;
}

namespace PhotoCropping {

class CPhoto {
 public:
  // The photo of the room (set when the task loads); the room is not owned and not saved.
  void SetRoom(CRoomBase* room) { m_room = room; }
  CRoomBase* GetRoom() const { return m_room; }

  // The shot: the rectangle (screen pixels), the room's position and zoom now, scale 1, offset 0,
  // taken. Without a room the engine assertion fails (logged, aException thrown).
  void Shot(const aRect& rect);
  // The zoom factor; the offset moves so that the shot's centre stays at the same place.
  void SetScale(float scale);
  // The image released, scale 1, offset 0, not taken; the shot's values stay.
  void Clear();

  // Draws the photographed scene live into the target rectangle: the room moved, clipped to the target
  // and zoomed for the photo, drawn by the base room, and put back. Nothing without a room.
  void Render(const aRect& target) const;
  // The image becomes what has been drawn at that screen rectangle.
  void CaptureImage(const aRect& screenRect);
  // The image drawn as large as fits into the rectangle, centred, with its proportions; crossed: a
  // grey X over it. Nothing without an image.
  void RenderFitted(const aRect& rect, bool crossed) const;

  // The item's rectangle in photo coordinates at the photo's zoom and scale.
  aRect GetItemRect(CSpyItem& item) const;
  // The share of the item's rectangle inside the photo's frame (0 without a room or for an empty item).
  float GetVisibleFraction(CSpyItem& item) const;
  // The union of the rectangles of the named items the room has; all zeros when it has none.
  aRect GetItemsBounds(const std::vector<std::string>& names) const;
  // How well the items sit in the horizontal middle: 1 centred, 0 at 50 pixels or more off (and when
  // the bounds' left edge is 0).
  float GetCenteringScore(const std::vector<std::string>& names) const;
  // The share of the photo covered by the items' bounds.
  float GetAreaFraction(const std::vector<std::string>& names) const;

  // Position, zoom, shot rectangle, offset, scale, taken, then the image when there is one. The room
  // is not saved. Archive errors are thrown; a saved image too large for the archive is refused.
  void Serialize(aSerialize::aSerializeUnit& unit);

  bool IsTaken() const { return m_taken; }
  float GetScale() const { return m_scale; }
  const aRect& GetShotRect() const { return m_shot; }
  const plat::Vec2& GetPosition() const { return m_position; }
  const plat::Vec2& GetZoom() const { return m_zoom; }
  const plat::Vec2& GetOffset() const { return m_offset; }
  // The captured image; null before Snap.
  const std::shared_ptr<aImage>& GetImage() const { return m_image; }

 private:
  // The room's item of that name, or null (the room's lookup logs).
  CSpyItem* FindItem(const std::string& name) const;

  CRoomBase* m_room = nullptr;
  plat::Vec2 m_position{0.0f, 0.0f};
  plat::Vec2 m_zoom{1.0f, 1.0f};
  aRect m_shot;
  plat::Vec2 m_offset{0.0f, 0.0f};
  float m_scale = 1.0f;
  bool m_taken = false;
  std::shared_ptr<aImage> m_image;
};

class CPhotoCondition {
 public:
  enum Kind : int32_t { Unknown = -1, Presence = 0, Exclude = 1, Centered = 2, CloseUp = 3 };

  // The keys of the options file's current section (Condition, Items and TextId are logged when
  // missing); the text group is the room's name.
  void Load(const aOptionsFile& options, const std::string& textGroup);
  // Whether the photo meets the condition; an unknown kind always holds.
  bool Check(const CPhoto& photo) const;
  // The line shown in the check dialog (empty when the text tables lack it).
  std::wstring GetText() const;

  Kind GetKind() const { return m_kind; }
  bool IsRequired() const { return m_required; }
  uint8_t GetAdmissiblePruning() const { return m_admissiblePruning; }
  uint8_t GetCenteringAberration() const { return m_centeringAberration; }
  uint8_t GetMinAreaOccupied() const { return m_minAreaOccupied; }
  const std::vector<std::string>& GetItems() const { return m_items; }
  const std::string& GetTextId() const { return m_textId; }

 private:
  Kind m_kind = Unknown;
  bool m_required = false;
  uint8_t m_admissiblePruning = 10;     // percent
  uint8_t m_centeringAberration = 90;   // percent
  uint8_t m_minAreaOccupied = 100;      // percent
  std::vector<std::string> m_items;
  std::string m_textId;
  std::string m_textGroup;
};

class CPhotoTask {
 public:
  // The most condition sections a task reads.
  static constexpr int MaxConditions = 99;

  // The task from its section [name] and its condition sections of options (whose current section
  // changes); the icon item may be null.
  void Load(const std::string& name, CRoomBase* room, CPersonagesManager* personages, aOptionsFile& options,
            CSpyItem* icon);
  // Not completed nor skipped, no voice line (a playing one stops), no photo; the task entry, scene
  // items and icon hidden.
  void Reset();
  // The task entry listed, the scene items shown, the first voice line started paused.
  void Activate();

  // The current voice line paused or resumed; nothing without one.
  void PauseSoundLine(bool paused);
  // The current voice line stopped; no current line.
  void StopSoundLine();
  // When the current line has ended, the next one plays; after the last there is no current line.
  void UpdateSoundLine();

  // Condition i's Check of the photo; false outside the conditions.
  bool IsConditionMet(size_t index) const;
  // Condition i, or null outside.
  const CPhotoCondition* GetCondition(size_t index) const;
  // Completed already, or the photo is taken and every required condition holds: then it becomes
  // completed and its entry is ticked off (once).
  bool IsCompleted();
  // The current personage picks the task's item, which ticks the entry off its task lists.
  void OnCompleted();
  void SetSceneItemsVisible(bool visible);
  // The icon drawn (it shows only through this call); a completed or skipped task's photo fitted into
  // it, crossed when skipped.
  void RenderIcon();
  // The photo, completed, skipped, the voice line's index and, when there is one, its sound's state.
  // A saved index outside the voice line is refused (ErrBadData).
  void Serialize(aSerialize::aSerializeUnit& unit);

  const std::string& GetName() const { return m_name; }
  const std::string& GetTaskId() const { return m_taskId; }
  CRoomBase* GetRoom() const { return m_room; }
  CSpyItem* GetIcon() const { return m_icon; }
  const std::vector<CSpyItem*>& GetSceneItems() const { return m_sceneItems; }
  const std::vector<std::shared_ptr<CPhotoCondition>>& GetConditions() const { return m_conditions; }
  const std::vector<aSound*>& GetSoundLine() const { return m_soundLine; }
  int32_t GetCurrentSound() const { return m_currentSound; }
  CPhoto& GetPhoto() { return m_photo; }
  const CPhoto& GetPhoto() const { return m_photo; }
  bool IsCompletedFlag() const { return m_completed; }
  bool IsSkipped() const { return m_skipped; }
  void SetSkipped(bool skipped) { m_skipped = skipped; }

 private:
  // The personages manager's current personage; null without one.
  CPersonage* Personage() const;
  // Shows or hides the personage's task of the room named by the task id.
  void ShowTaskEntry(bool visible);

  std::string m_name;
  CRoomBase* m_room = nullptr;
  CSpyItem* m_icon = nullptr;
  CPersonagesManager* m_personages = nullptr;
  std::vector<CSpyItem*> m_sceneItems;
  std::string m_taskId;
  std::vector<std::shared_ptr<CPhotoCondition>> m_conditions;
  std::vector<aSound*> m_soundLine;
  CPhoto m_photo;
  int32_t m_currentSound = -1;
  bool m_completed = false;
  bool m_skipped = false;
};

}  // namespace PhotoCropping

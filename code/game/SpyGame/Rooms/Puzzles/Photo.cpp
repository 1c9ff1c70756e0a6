// A shot of the live room: drawing it, capturing it, measuring items in it, saving it.
#include <cmath>

#include "game/SpyGame/Rooms/Puzzles/PhotoTask.h"
#include "game/SpyGame/Rooms/Puzzles/ViewFinder.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/items/SpyItem.h"
#include "game/resources/ResManager.h"
#include "ox2k/core/a_application.h"
#include "ox2k/core/a_exception.h"
#include "ox2k/core/a_serialize.h"
#include "ox2k/gfx/a_graphServer.h"
#include "ox2k/gfx/a_image.h"

namespace PhotoCropping {

namespace {

// Returns null when there is no application, so callers must check it before grabbing the screen.
aGraphServer* graphServer() {
  aApplication* app = aApplication::get();
  return app ? app->graphServer() : nullptr;
}

// Width times height as a float; it is zero for an empty rect, which the ratio methods below test
// before dividing.
float area(const aRect& r) { return float(r.width) * float(r.height); }

}  // namespace

// Records the frame in screen coordinates, together with the room's position and zoom at that
// moment, so later methods can rebuild the same view. The zoom is reset to 1 with no offset, and
// the photo counts as taken.
void CPhoto::Shot(const aRect& rect) {
  if (!m_room) ox2k::assertionFailed("mRoom", __PRETTY_FUNCTION__, __FILE__, __LINE__);
  m_shot = rect;
  m_position = m_room->GetPos();
  m_zoom = m_room->GetZoom();
  m_scale = 1.0f;
  m_offset = {0.0f, 0.0f};
  m_taken = true;
}

// Keeps the centre of the shot fixed while zooming, by moving the offset by half the shot size
// times the change in scale. For example, with a 200 px wide shot going from scale 1 to 1.25,
// offset.x changes by 100 × (1 − 1.25) = −25.
void CPhoto::SetScale(float scale) {
  m_offset.x += float(m_shot.width) * 0.5f * (m_scale - scale);
  m_offset.y += float(m_shot.height) * 0.5f * (m_scale - scale);
  m_scale = scale;
}

void CPhoto::Clear() {
  m_image.reset();
  m_scale = 1.0f;
  m_offset = {0.0f, 0.0f};
  m_taken = false;
}

// Draws the room into target as it stood at the shot, scaled by m_scale. The room's current
// position, zoom and viewport are restored afterwards. Each shot pixel's distance from the room
// origin is scaled and then shifted by the zoom offset.
void CPhoto::Render(const aRect& target) const {
  if (!m_room) return;
  const plat::Vec2 savedPos = m_room->GetPos();
  const plat::Vec2 savedZoom = m_room->GetZoom();
  const aRect savedViewport = m_room->GetViewport();
  const plat::Vec2 pos{float(target.x) - (float(m_shot.x) - m_position.x) * m_scale + m_offset.x,
                       float(target.y) - (float(m_shot.y) - m_position.y) * m_scale + m_offset.y};
  // The base room's operations: a room's own overrides would move its overlays with the photo.
  m_room->CRoomBase::SetPos(pos, &target);
  m_room->CRoomBase::SetZoom({m_zoom.x * m_scale, m_zoom.y * m_scale}, false);
  m_room->CRoomBase::Render();
  // Restores in the reverse order of the changes: the zoom first, then the position with the saved
  // viewport.
  m_room->CRoomBase::SetZoom(savedZoom, false);
  m_room->CRoomBase::SetPos(savedPos, &savedViewport);
}

// Grabs the screen region into a new image. Without a graph server, a blank image of that size
// still replaces the old one.
void CPhoto::CaptureImage(const aRect& screenRect) {
  auto image = std::make_shared<aImage>();
  image->create(screenRect.width, screenRect.height);
  if (aGraphServer* graph = graphServer()) graph->grabBackBuffer(*image, &screenRect);
  m_image = std::move(image);
}

// Draws the captured image at one uniform scale, as large as fits in rect, and centred. For
// example, a 400×200 image in a 200×200 rect gets s = min(0.5, 1) = 0.5 and is drawn 200×100 at y
// + 50.
void CPhoto::RenderFitted(const aRect& rect, bool crossed) const {
  if (!m_image || m_image->getWidth() == 0 || m_image->getHeight() == 0) return;
  const float iw = m_image->getWidth();
  const float ih = m_image->getHeight();
  const float s = std::fmin(float(rect.width) / iw, float(rect.height) / ih);
  const float x = float(rect.x) + (float(rect.width) - iw * s) * 0.5f;
  const float y = float(rect.y) + (float(rect.height) - ih * s) * 0.5f;
  const plat::Vec2 scale{s, s};
  m_image->draw(x, y, nullptr, 0xFFFFFFFF, &scale);
  if (!crossed) return;
  CResManager* res = CResManager::getSingleton();
  if (!res) return;
  // An X from corner to corner: each bar is turned about the middle of its starting end, the first from
  // the top-left corner down to the bottom-right one, the second from the bottom-left corner up to the
  // top-right one (positive angles turn clockwise).
  const float w = iw * s;
  const float h = ih * s;
  // Each bar is as long as the drawn diagonal, rounded to whole pixels. Its thickness is 12 px at
  // scale 1, scaled and rounded.
  const float length = float(int(std::sqrt(w * w + h * h) + 0.5f));
  const float thickness = float(int(0.5f + 12.0f * s));
  const float angle = std::atan2(h, w);
  const plat::Vec2 axis{0.0f, thickness * 0.5f};
  // The axis is half the thickness down from the bar's corner, so each bar turns about the middle
  // of its starting end, which lies on the image corner.
  res->DrawColorRect({x, y - thickness * 0.5f}, length, thickness, 0xFF808080, nullptr, angle, &axis);
  res->DrawColorRect({x, y + h - thickness * 0.5f}, length, thickness, 0xFF808080, nullptr, -angle, &axis);
}

CSpyItem* CPhoto::FindItem(const std::string& name) const { return m_room ? m_room->GetItem(name) : nullptr; }

// Gives the item's rect in photo coordinates. The item is measured at the shot's zoom (its own
// zoom is restored after), its start point is mapped into the frame, and the point is then scaled
// about the frame centre. For example, with a 200 px wide frame, rx 40 and scale 1.5, rx becomes
// 40 − 0.5 × (100 − 40) = 10.
aRect CPhoto::GetItemRect(CSpyItem& item) const {
  const plat::Vec2 savedZoom = item.GetZoom();
  item.SetZoom(m_zoom, false, false);
  const plat::Vec2 p = item.GetStartPos();
  float rx = m_zoom.x * p.x + m_position.x - float(m_shot.x);
  float ry = m_zoom.y * p.y + m_position.y - float(m_shot.y);
  const float w = float(item.GetWidthRounded()) * m_scale;
  const float h = float(item.GetHeightRounded()) * m_scale;
  const float k = m_scale - 1.0f;
  rx -= k * (float(m_shot.width) * 0.5f - rx);
  ry -= k * (float(m_shot.height) * 0.5f - ry);
  item.SetZoom(savedZoom, false, false);
  // The position is truncated to int16 and the size rounded to the nearest pixel.
  return aRect(int16_t(rx), int16_t(ry), uint16_t(int(w + 0.5f)), uint16_t(int(h + 0.5f)));
}

// Returns the share of the item's area that lies inside the frame. It is 0 without a room or for
// an item of no size.
float CPhoto::GetVisibleFraction(CSpyItem& item) const {
  if (!m_room) return 0.0f;
  const aRect r = GetItemRect(item);
  if (area(r) == 0.0f) return 0.0f;
  return area(r.Intersect(aRect(0, 0, m_shot.width, m_shot.height))) / area(r);
}

// Returns the union of the rects of the named items the room has; names it lacks are skipped. With
// none found, a default aRect is returned.
aRect CPhoto::GetItemsBounds(const std::vector<std::string>& names) const {
  aRect bounds;
  bool any = false;
  for (const std::string& name : names) {
    CSpyItem* item = FindItem(name);
    if (!item) continue;
    const aRect r = GetItemRect(*item);
    bounds = any ? bounds.Union(r) : r;
    any = true;
  }
  return bounds;
}

// Scores only the horizontal centring. c is the left edge that would centre the bounds, and the
// score drops with the relative distance from it; more than 50 px off gives 0. For example, a 300
// px frame with 100 px bounds gives c = 100, and a left edge of 90 scores 1 − 10/90 ≈ 0.89.
float CPhoto::GetCenteringScore(const std::vector<std::string>& names) const {
  if (!m_room) return 0.0f;
  const aRect b = GetItemsBounds(names);
  const float c = (float(m_shot.width) - float(b.width)) * 0.5f;
  const float d = b.x;
  if (d >= c + 50.0f || d <= c - 50.0f) return 0.0f;
  if (d == 0.0f) return 0.0f;
  return 1.0f - std::fabs((d - c) / d);
}

// Returns the part of the items' bounds inside the frame, as a fraction of the whole frame's area.
float CPhoto::GetAreaFraction(const std::vector<std::string>& names) const {
  if (!m_room || area(m_shot) == 0.0f) return 0.0f;
  const aRect frame(0, 0, m_shot.width, m_shot.height);
  return area(frame.Intersect(GetItemsBounds(names))) / area(m_shot);
}

// Saving and loading walk the same field order. The hasImage flag decides whether image data
// follows.
void CPhoto::Serialize(aSerialize::aSerializeUnit& unit) {
  using aSerialize::serializeValue;
  serializeValue(unit, m_position.x);
  serializeValue(unit, m_position.y);
  serializeValue(unit, m_zoom.x);
  serializeValue(unit, m_zoom.y);
  serializeValue(unit, m_shot.x);
  serializeValue(unit, m_shot.y);
  serializeValue(unit, m_shot.width);
  serializeValue(unit, m_shot.height);
  serializeValue(unit, m_offset.x);
  serializeValue(unit, m_offset.y);
  serializeValue(unit, m_scale);
  serializeValue(unit, m_taken);
  bool hasImage = m_image != nullptr;
  serializeValue(unit, hasImage);
  if (unit.getMode() == aSerialize::aSerializeUnit::Loading) {
    if (!hasImage) {
      m_image.reset();
      return;
    }
    // A fresh image: copies of the photo keep the one they share.
    m_image = std::make_shared<aImage>();
  }
  if (hasImage) SerializeImage(*m_image, unit);
}

}  // namespace PhotoCropping

/*
 * Provides the base scene object. It reads start values from an options section, keeps start and
 * current state apart, and brings the current state back to the start in Reset through the virtual
 * setters, so that subclasses follow each change. Hit tests map the point into the object's
 * unrotated frame around its zoomed centre, then check a half-open rectangle or sample a picture's
 * alpha. Saving writes the current state in a fixed field order, and SerializeObjectBase wraps it
 * in a versioned child unit for subclasses. The class registry maps class names to factories for
 * building objects by class.
 */
#include "game/SpyGame/items/objects/SpyObject.h"

#include <algorithm>
#include <cmath>

#include "ox2k/core/a_log.h"
#include "ox2k/core/a_optionsFile.h"
#include "ox2k/util/a_parsers.h"

namespace {

// Registered at static initialisation, under the base class name.
[[maybe_unused]] const bool kObjectRegistered = CSpyObject::RegisterClass();

// A zoom value: the whole text must be one number; otherwise its leading number (1.0 when none) and a
// log line.
float ReadZoom(const aOptionsFile& options, const char* key, const std::string& name) {
  // An absent key gives 1 and no log line.
  if (!options.HasKey(key)) return 1.0f;
  const std::string value = options.GetValue(key);
  const char* p = value.c_str();
  float zoom = 1.0f;
  const bool number = a_scanFloat(p, zoom);
  while (*p == ' ' || *p == '\t') ++p;
  // A value with trailing text keeps its leading number and logs it. For example, "1.5x" gives 1.5
  // and "abc" gives 1.0, both logged, while "2 " gives 2 without a log line.
  if (!number || *p != '\0') {
    if (!number) zoom = 1.0f;
    a_log("CSpyObject::Load(). Object '%s', %s value '%s' is not a number, %g used", name.c_str(), key,
          value.c_str(), double(zoom));
  }
  return zoom;
}

}  // namespace

std::shared_ptr<CSpyObject> CSpyObject::Create() { return std::make_shared<CSpyObject>(); }

bool CSpyObject::RegisterClass() { return SpyObjClassRegistry::Get().Register(GetClassStaticName(), &Create); }

void CSpyObject::SetName(const std::string& name) {
  m_name = name;
  // The entity name is what the saved child unit is matched by, so renaming changes which saved
  // unit the object reads.
  setEntityName(name);
  setEntityFlag(0);
}

CSpyObject& CSpyObject::CopyFrom(const CSpyObject& other) {
  if (&other == this) return *this;
  // The entity name and object name come from the source too. CloneFrom renames afterwards.
  setEntityName(other.getEntityName());
  setEntityFlag(other.getEntityFlag());
  m_name = other.m_name;
  m_group = other.m_group;
  m_startPos = other.m_startPos;
  m_width = other.m_width;
  m_height = other.m_height;
  m_startZoom = other.m_startZoom;
  m_startColor = other.m_startColor;
  m_startClickAlpha = other.m_startClickAlpha;
  m_blendMode = other.m_blendMode;
  m_pos = other.m_pos;
  m_zoom = other.m_zoom;
  m_color = other.m_color;
  m_alpha = other.m_alpha;
  m_angle = other.m_angle;
  m_center = other.m_center;
  m_clickAlpha = other.m_clickAlpha;
  m_iconMode = other.m_iconMode;
  return *this;
}

void CSpyObject::Load(const std::string& name, const std::string& group, aOptionsFile& options,
                      const std::string& folder) {
  SetName(name);
  m_group = group;
  m_folder = folder;
  m_startPos.x = float(options.GetValueInt("X"));
  m_startPos.y = float(options.GetValueInt("Y"));
  m_width = uint32_t(options.GetInt("Width", 0));
  m_height = uint32_t(options.GetInt("Height", 0));
  // AlphaClick defaults to 1 and keeps only its low byte. For example, 256 becomes 0, which makes
  // every point inside the object a hit.
  m_startClickAlpha = uint8_t(options.GetInt("AlphaClick", 1) & 0xFF);
  m_startZoom.x = ReadZoom(options, "ZoomX", name);
  m_startZoom.y = ReadZoom(options, "ZoomY", name);
  m_startColor = 0xFFFFFFFF;
  if (options.HasKey("Color")) {
    const std::string value = options.GetValue("Color");
    const char* p = value.c_str();
    uint32_t color = 0;
    if (scan_hex(p, color)) m_startColor = color;
  }
  m_blendMode = options.GetInt("BlendMode", 0);
  // Safe values until the first Reset.
  m_pos = m_startPos;
  m_color = m_startColor;
  m_clickAlpha = m_startClickAlpha;
  m_zoom = m_startZoom;
}

void CSpyObject::InitEmpty(const std::string& name, const std::string& group, const plat::Vec2& startPos,
                           uint32_t width, uint32_t height) {
  SetName(name);
  m_group = group;
  // Zoom, colour and click alpha keep their previous values. Only the name, group, position and
  // size are set.
  m_startPos = startPos;
  m_pos = startPos;
  m_width = width;
  m_height = height;
}

void CSpyObject::CloneFrom(const CSpyObject& source, const std::string& newName,
                           const std::optional<plat::Vec2>& startPos, const std::optional<plat::Vec2>& startZoom,
                           const std::optional<uint32_t>& startColor) {
  // CopyFrom is virtual, so a subclass also copies its own state. The optional start values only
  // take effect at the next Reset, while the current state stays as copied.
  CopyFrom(source);
  SetName(newName);
  if (startPos) m_startPos = *startPos;
  if (startZoom) m_startZoom = *startZoom;
  if (startColor) m_startColor = *startColor;
}

aRect CSpyObject::GetRect() const {
  // Rounds with a 0.55 offset. For example, 10.45 gives 11 and 10.44 gives 10.
  auto cut = [](float v) { return static_cast<int32_t>(v + 0.55f); };
  return aRect(int16_t(cut(m_pos.x)), int16_t(cut(m_pos.y)), uint16_t(cut(GetWidth())), uint16_t(cut(GetHeight())));
}

void CSpyObject::RotatePointToLocal(const aRect& rect, int px, int py, int& outX, int& outY) const {
  if (m_angle == 0.0f) {
    outX = px;
    outY = py;
    return;
  }
  // The pivot is the centre scaled by the zoom and placed from the rectangle's corner. The point
  // is rotated around it by the object's angle.
  const float cx = m_center.x * m_zoom.x + float(rect.x);
  const float cy = m_center.y * m_zoom.y + float(rect.y);
  const float c = std::cos(m_angle), s = std::sin(m_angle);
  const float dx = float(px) - cx, dy = float(py) - cy;
  outX = static_cast<int>(cx + c * dx - s * dy);
  outY = static_cast<int>(cy + s * dx + c * dy);
}

bool CSpyObject::HitTest(int x, int y) {
  // A click alpha of 255 means the object is never hit.
  if (GetAlphaClick() == 255) return false;
  const aRect rect = GetRect();
  int lx = 0, ly = 0;
  RotatePointToLocal(rect, x, y, lx, ly);
  // Right and bottom edges are excluded.
  return lx >= rect.x && lx < int(rect.x) + int(rect.width) && ly >= rect.y && ly < int(rect.y) + int(rect.height);
}

bool CSpyObject::ClickAlphaHit(int dx, int dy, const plat::Vec2& zoom, bool weighted,
                               const std::function<uint32_t(int, int)>& pixel) const {
  const uint8_t clickAlpha = GetAlphaClick();
  // Every point inside counts for 0, and none for 255, before any pixel is read.
  if (clickAlpha == 0) return true;
  if (clickAlpha == 255) return false;
  // A zoom of 0 leaves nothing on screen to hit.
  if (zoom.x <= 0.0f || zoom.y <= 0.0f) return false;
  // Screen offsets become picture pixels. For example, 30 at a zoom of 2 is pixel 15.
  const int ix = static_cast<int>(float(dx) / zoom.x);
  const int iy = static_cast<int>(float(dy) / zoom.y);
  uint32_t a = pixel(ix, iy) >> 24;
  // Weighted by the object's colour alpha. For example, a colour alpha of 128 turns a pixel alpha
  // of 255 into 128.
  if (weighted) a = static_cast<uint32_t>(float(m_color >> 24) / 255.0f * float(a));
  return a >= clickAlpha;
}

bool CSpyObject::SampleHit(const aRect& rect, int x, int y, bool icon,
                           const std::function<uint32_t(int, int)>& pixel) const {
  int lx = 0, ly = 0;
  RotatePointToLocal(rect, x, y, lx, ly);
  if (lx < rect.x || lx >= int(rect.x) + int(rect.width) || ly < rect.y || ly >= int(rect.y) + int(rect.height))
    return false;
  // Icons are drawn unzoomed and are tested unweighted.
  return ClickAlphaHit(lx - rect.x, ly - rect.y, icon ? plat::Vec2{1.0f, 1.0f} : m_zoom, !icon, pixel);
}

uint32_t CSpyObject::GetDrawColor() const {
  // For example, a colour alpha of 200 with an alpha of 0.5 gives 100. The min keeps the result
  // within one byte.
  const uint32_t a = static_cast<uint32_t>(float(m_color >> 24) * m_alpha);
  return (m_color & 0x00FFFFFFu) | (std::min<uint32_t>(a, 255) << 24);
}

void CSpyObject::SetZoom(const plat::Vec2& zoom, bool keepCenter) {
  const plat::Vec2 old = m_zoom;
  // Negative zooms are stored as 0.
  m_zoom = {std::max(zoom.x, 0.0f), std::max(zoom.y, 0.0f)};
  if (!keepCenter) return;
  plat::Vec2 pos = GetPos();
  // Size before the change, seen through the new zoom: width / new zoom is the unzoomed size.
  if (m_zoom.x > 0.0f) pos.x -= (GetWidth() / m_zoom.x) * 0.5f * (m_zoom.x - old.x);
  if (m_zoom.y > 0.0f) pos.y -= (GetHeight() / m_zoom.y) * 0.5f * (m_zoom.y - old.y);
  SetPos(pos);
}

void CSpyObject::SetAlpha(float alpha) {
  if (!(alpha >= 0.0f && alpha <= 1.0f)) {
    // Logged as the engine's assertion; the value is clamped instead of ending the program.
    a_log("%s: %s %s", "CSpyObject::SetAlpha", "newAlpha >= 0 && newAlpha <= 1.f", a_sourcePos(__FILE__, __LINE__));
    // NaN becomes 1, and other values are clamped. For example, 1.5 becomes 1.
    alpha = std::isnan(alpha) ? 1.0f : std::clamp(alpha, 0.0f, 1.0f);
  }
  m_alpha = alpha;
}

void CSpyObject::Reset() {
  // The order matters here. The zoom is set before the centre, so the centre uses the zoomed size.
  // Play runs before unpausing, and the click alpha is restored last.
  SetPos(m_startPos);
  SetColor(m_startColor);
  SetAlpha(1.0f);
  SetZoom(m_startZoom, false);
  SetIconMode(false);
  SetAngle(0.0f);
  SetCenter(GetWidth() * 0.5f, GetHeight() * 0.5f);
  Play();
  SetPaused(false);
  SetAlphaClick(m_startClickAlpha);
}

void CSpyObject::Serialize(aSerialize::aSerializeUnit& unit) {
  using aSerialize::serializeValue;
  // The field order is the saved format. Reordering the fields breaks existing saves.
  serializeValue(unit, m_pos.x);
  serializeValue(unit, m_pos.y);
  serializeValue(unit, m_zoom.x);
  serializeValue(unit, m_zoom.y);
  serializeValue(unit, m_color);
  serializeValue(unit, m_alpha);
  serializeValue(unit, m_angle);
  serializeValue(unit, m_center.x);
  serializeValue(unit, m_center.y);
  serializeValue(unit, m_clickAlpha);
  serializeValue(unit, m_iconMode);
  serializeValue(unit, m_paused);
}

void SerializeObjectBase(aSerialize::aSerializeUnit& unit, CSpyObject& object) {
  // This is an unnamed child with flag 0; without a child unit nothing is read or written. The
  // qualified call saves only the base fields, even when a subclass calls this from its own
  // Serialize.
  aSerialize::aSerializeUnitPtr child = unit.beginObject(std::string(), 0);
  if (!child) return;
  aSerialize::serializeVersion(*child, 0);
  object.CSpyObject::Serialize(*child);
  child->endOperation();
}

SpyObjClassRegistry& SpyObjClassRegistry::Get() {
  // A function-local static is built on first use, so registrations made from other files' static
  // initialisers find it ready.
  static SpyObjClassRegistry registry;
  return registry;
}

bool SpyObjClassRegistry::Register(const std::string& name, Factory factory) {
  // emplace keeps the first factory for a name, and a duplicate name returns false.
  return m_factories.emplace(name, factory).second;
}

std::shared_ptr<CSpyObject> SpyObjClassRegistry::Create(const std::string& name) const {
  auto it = m_factories.find(name);
  // An unknown class name gives null.
  return it == m_factories.end() ? nullptr : it->second();
}

bool IsSpyObjClassRegistered(const std::string& name) { return SpyObjClassRegistry::Get().IsRegistered(name); }

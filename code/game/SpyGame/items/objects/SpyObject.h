// A scene object: one placed visual of a room (picture, frame or advanced animation, particle system, text
// box, video) or an invisible click rectangle.
//
// Model
// - The start values (position, size, zoom, colour, click alpha, blend mode) come only from the object's
//   definition section (Load), from InitEmpty or from CloneFrom; the current values are what the game
//   changes at run time and what the save block holds. Reset puts the start values back through the
//   virtual setters so that the kinds take part.
// - The base class is "object": it draws nothing and is hit in its whole on-screen rectangle (rotated
//   about its centre). The kinds (SpyObjImage.h ... SpyObjVideo.h) add a resource behind the placement.
// - Objects are made by class name through SpyObjClassRegistry, owned by CSpyObjManager (shared
//   pointers), bound by name by the room's items.
// - Life cycle: factory, then Load / InitEmpty / CloneFrom, then Reset before the first draw, hit test
//   or save; FrameMove and Render each frame, RenderText in a later pass.
// Failure: nothing is thrown by the object itself; a missing X or Y is the options file's log line and 0;
// SetAlpha outside [0, 1] logs the engine's assertion line and clamps. Main thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "ox2k/core/a_serialize.h"
#include "ox2k/util/a_rect.h"
#include "platform/render_types.h"

class aOptionsFile;

class CSpyObject : public aSerialize::aSerializeEntity {
 public:
  CSpyObject() = default;
  virtual ~CSpyObject() = default;
  CSpyObject(const CSpyObject&) = delete;
  CSpyObject& operator=(const CSpyObject&) = delete;

  static const char* GetClassStaticName() { return "object"; }
  static std::shared_ptr<CSpyObject> Create();
  // Registers "object" (done during static initialisation); false when the name was taken.
  static bool RegisterClass();

  // Copies the definition and the current values of other (not the folder, not paused); nothing when
  // other is this object.
  virtual CSpyObject& CopyFrom(const CSpyObject& other);
  virtual std::string GetClassName() const { return GetClassStaticName(); }
  // Name, group and folder, then the definition keys of the options file's current section. A missing
  // X or Y logs the options file's line and is 0; a ZoomX/ZoomY that is not wholly a number logs a line
  // and keeps its leading number (1.0 when none); a Color that is not hexadecimal keeps 0xFFFFFFFF.
  virtual void Load(const std::string& name, const std::string& group, aOptionsFile& options,
                    const std::string& folder);
  virtual void Render() {}
  virtual void RenderText() {}
  virtual bool HasIcon() const { return false; }
  virtual void RenderIcon() {}
  virtual void FrameMove(float /*dt*/) {}
  // The rotated-rectangle test; never a hit at click alpha 255.
  virtual bool HitTest(int x, int y);
  // The ten steps back to the start state (see the .cpp).
  virtual void Reset();
  virtual plat::Vec2 GetPos() const { return m_pos; }
  virtual plat::Vec2 GetStartPos() const { return m_startPos; }
  virtual void SetPos(const plat::Vec2& pos) { m_pos = pos; }
  virtual float GetAngle() const { return m_angle; }
  virtual void SetAngle(float angle) { m_angle = angle; }
  virtual plat::Vec2 GetCenter() const { return m_center; }
  virtual void SetCenter(float x, float y) { m_center = {x, y}; }
  virtual plat::Vec2 GetZoom() const { return m_zoom; }
  virtual plat::Vec2 GetStartZoom() const { return m_startZoom; }
  // Negative components become 0; with keepCenter the position moves so that the visual centre stays.
  virtual void SetZoom(const plat::Vec2& zoom, bool keepCenter);
  virtual uint32_t GetColor() const { return m_color; }
  virtual uint32_t GetStartColor() const { return m_startColor; }
  virtual void SetColor(uint32_t color) { m_color = color; }
  // A value outside [0, 1] logs the assertion line "CSpyObject::SetAlpha: newAlpha >= 0 && newAlpha <=
  // 1.f (...)" and is clamped.
  virtual void SetAlpha(float alpha);
  virtual float GetAlpha() const { return m_alpha; }
  virtual float GetWidth() const { return float(m_width) * m_zoom.x; }
  virtual float GetHeight() const { return float(m_height) * m_zoom.y; }
  // x, y, w, h: each float + 0.55 truncated.
  virtual aRect GetRect() const;
  virtual void SetIconMode(bool on) { m_iconMode = on; }
  virtual bool IsIconMode() const { return m_iconMode; }
  virtual void SetText(const std::wstring& /*text*/, bool /*warn*/) {}
  virtual std::wstring GetText() const { return std::wstring(); }
  virtual void Play() {}
  virtual void SetPaused(bool paused) { m_paused = paused; }
  virtual bool IsPaused() const { return m_paused; }
  virtual bool IsPlaying() const { return false; }
  virtual uint8_t GetAlphaClick() const { return m_clickAlpha; }
  virtual void SetAlphaClick(uint8_t alpha) { m_clickAlpha = alpha; }
  // Saves or loads the 39-byte base block directly in unit; archive errors are thrown.
  virtual void Serialize(aSerialize::aSerializeUnit& unit);

  // Set-up without definition: name, group, start position and size; everything else as constructed.
  void InitEmpty(const std::string& name, const std::string& group, const plat::Vec2& startPos, uint32_t width,
                 uint32_t height);
  // CopyFrom, then the new name and each given start value.
  void CloneFrom(const CSpyObject& source, const std::string& newName, const std::optional<plat::Vec2>& startPos,
                 const std::optional<plat::Vec2>& startZoom, const std::optional<uint32_t>& startColor);
  // The point (room pixels) turned into the object's frame about its centre, given the rectangle of GetRect.
  void RotatePointToLocal(const aRect& rect, int px, int py, int& outX, int& outY) const;
  // The current colour with its alpha byte × alpha (truncated).
  uint32_t GetDrawColor() const;

  const std::string& GetName() const { return m_name; }
  const std::string& GetGroup() const { return m_group; }
  const std::string& GetFolder() const { return m_folder; }
  uint32_t GetDefWidth() const { return m_width; }
  uint32_t GetDefHeight() const { return m_height; }
  uint8_t GetStartAlphaClick() const { return m_startClickAlpha; }
  int32_t GetBlendMode() const { return m_blendMode; }

 protected:
  void SetName(const std::string& name);
  // The click-alpha rule for a point inside rect: local offset (dx, dy) from the rectangle's corner;
  // pixel(x, y) reads the picture at the unzoomed offset; weighted: the main picture (colour alpha counts).
  bool ClickAlphaHit(int dx, int dy, const plat::Vec2& zoom, bool weighted,
                     const std::function<uint32_t(int, int)>& pixel) const;
  // One sample: the point (room pixels) mapped into rect, then the click-alpha rule on the picture read by
  // pixel (the icon's unscaled and unweighted); false outside the rectangle.
  bool SampleHit(const aRect& rect, int x, int y, bool icon, const std::function<uint32_t(int, int)>& pixel) const;
  // A resource's size as measured: unscaled in icon mode, else × the zoom of that axis.
  float Measure(float size, bool horizontal) const {
    return IsIconMode() ? size : size * (horizontal ? m_zoom.x : m_zoom.y);
  }

  std::string m_name;
  std::string m_group;
  std::string m_folder;
  plat::Vec2 m_startPos;
  uint32_t m_width = 0;
  uint32_t m_height = 0;
  plat::Vec2 m_startZoom{1.0f, 1.0f};
  uint32_t m_startColor = 0xFFFFFFFF;
  uint8_t m_startClickAlpha = 1;
  int32_t m_blendMode = 0;
  plat::Vec2 m_pos;
  plat::Vec2 m_zoom{1.0f, 1.0f};
  uint32_t m_color = 0xFFFFFFFF;
  float m_alpha = 1.0f;
  float m_angle = 0.0f;
  plat::Vec2 m_center;
  uint8_t m_clickAlpha = 1;
  bool m_iconMode = false;
  bool m_paused = false;
};

// The base block wrapped in an anonymous child unit of unit (flag 0, version byte 0); archive errors are
// thrown.
void SerializeObjectBase(aSerialize::aSerializeUnit& unit, CSpyObject& object);

// The process-wide map from class name (exact) to factory, made on first use.
class SpyObjClassRegistry {
 public:
  using Factory = std::shared_ptr<CSpyObject> (*)();
  static SpyObjClassRegistry& Get();
  // False, nothing changed, when the name is present.
  bool Register(const std::string& name, Factory factory);
  // Null when the name is not registered.
  std::shared_ptr<CSpyObject> Create(const std::string& name) const;
  bool IsRegistered(const std::string& name) const { return m_factories.count(name) != 0; }

 private:
  std::map<std::string, Factory> m_factories;
};

bool IsSpyObjClassRegistered(const std::string& name);

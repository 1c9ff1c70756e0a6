/*
 * Implements the four clip object classes and the name-to-factory registry they are created
 * through. Each InitFromIniSection calls its parent's first, so keys are read Sound, then Empty,
 * then Image, then Text, and a later class may overwrite a value its parent set. Time moves only
 * through Start, Update, SetTime and Stop on the base. The drawn classes derive position, zoom,
 * rotation and colour from m_time as straight lines over m_lifeTime. Render wraps the virtual Draw
 * in a viewport and blend-mode save and restore, and aClipText recomputes its text colour after
 * every time change because its text box keeps a colour of its own.
 */
#include "game/clip/a_clip_baseobj.h"

#include <cstdlib>

#include "game/clip/a_clip.h"
#include "game/resources/ResManager.h"
#include "ox2k/core/a_exception.h"
#include "ox2k/core/a_log.h"
#include "ox2k/core/a_optionsFile.h"
#include "ox2k/gfx/a_graphServer.h"
#include "ox2k/gfx/a_image.h"
#include "ox2k/gui/a_guiServer.h"
#include "ox2k/util/a_string.h"

namespace {

// Every class registers itself while the program starts.
[[maybe_unused]] const bool registered[] = {aClipBaseObj::RegisterClass(), aClipEmptyObj::RegisterClass(),
                           aClipImage::RegisterClass(), aClipText::RegisterClass()};

// Converts between the pairs the options file returns and plat::Vec2.
plat::Vec2 toVec(const std::pair<float, float>& p) { return {p.first, p.second}; }
std::pair<float, float> toPair(const plat::Vec2& v) { return {v.x, v.y}; }

// Exact per-component comparison, used to skip interpolation when a start value equals its end
// value.
bool operator!=(const plat::Vec2& a, const plat::Vec2& b) { return a.x != b.x || a.y != b.y; }

}  // namespace

// All three registry operations forward to the one aClassRegistry instance for aClipBaseObj.
std::shared_ptr<aClipBaseObj> aClipObjectRegistry::Create(const std::string& className) {
  return aClassRegistry<aClipBaseObj>::Get().Create(className);
}

bool aClipObjectRegistry::IsRegistered(const std::string& className) {
  return aClassRegistry<aClipBaseObj>::Get().IsRegistered(className);
}

bool aClipObjectRegistry::Register(const std::string& className, aClassRegistry<aClipBaseObj>::Factory factory) {
  return aClassRegistry<aClipBaseObj>::Get().Register(className, factory);
}

// ---- aClipBaseObj: the sound -------------------------------------------------------------------------

std::shared_ptr<aClipBaseObj> aClipBaseObj::Create() { return std::make_shared<aClipBaseObj>(); }
bool aClipBaseObj::RegisterClass() { return aClipObjectRegistry::Register(GetClassStaticName(), &Create); }

// A Sound name the resource holder does not know leaves m_sound as it was.
void aClipBaseObj::InitFromIniSection(aOptionsFile& ini, aClipResManager& resources) {
  if (ini.HasKey("Sound")) {
    // The object stores its own copy of the resource's sound, so pausing, seeking and setting the
    // volume act on that copy.
    if (const aSound* sound = resources.GetSound(ini.GetValue("Sound"))) m_sound = *sound;
  }
  m_soundLoop = ini.GetBool("SoundLoop", false);
  m_soundVolume = ini.GetFloat("SoundVolume", 1.0f);
  m_startSoundFade = ini.GetFloat("StartSoundFade", 0.0f);
  m_endSoundFade = ini.GetFloat("EndSoundFade", 0.0f);
  // LifeTime defaults to the sound's length in milliseconds divided by 1000; a 2500 ms sound gives
  // 2.5 s. Without a loaded sound this key is not read here and the member default of 5 s stays.
  if (m_sound.IsLoaded()) m_lifeTime = ini.GetFloat("LifeTime", float(m_sound.GetLength()) / 1000.0f);
}

// Stop leaves the sound not playing, so SetTime starts it again. Unpausing before SetTime keeps
// the fresh sound from being paused again inside SetTime.
void aClipBaseObj::Start(float t) {
  Stop();
  SetPaused(false);
  SetTime(t);
}

void aClipBaseObj::SetPaused(bool paused) {
  m_paused = paused;
  if (m_sound.IsLoaded()) m_sound.SetPaused(paused);
}

void aClipBaseObj::Stop() {
  m_sound.Stop();
  m_time = -1.0f;
}

// The volume is taken at the time before this step is added. It is pushed to the sound only when
// it differs from the sound's current volume. Reaching LifeTime calls Stop, so m_time is back at
// −1 and IsActive is false.
bool aClipBaseObj::Update(float elapsedTime) {
  A_ASSERT(elapsedTime >= 0);
  if (!IsActive()) return false;
  if (m_paused) return true;
  const float volume = GetSoundVolume();
  if (m_sound.IsLoaded() && volume != m_sound.GetVolume()) m_sound.SetVolume(volume);
  m_time += elapsedTime;
  if (m_time >= m_lifeTime) {
    Stop();
    return false;
  }
  return true;
}

// The object's time is updated even when there is no sound or the sound is past its end. For
// example, t = 3.2 s gives position 3200 ms. A looped 1000 ms sound seeks to 200, while an
// unlooped one is stopped and the object stays active.
void aClipBaseObj::SetTime(float t) {
  if (t >= m_lifeTime) {
    Stop();
    return;
  }
  m_time = t;
  if (!m_sound.IsLoaded()) return;
  const uint32_t length = m_sound.GetLength();
  uint32_t position = uint32_t(t * 1000.0f);
  if (m_soundLoop) {
    // A looped sound without length has no position to seek to.
    if (length == 0) {
      m_sound.Stop();
      return;
    }
    position %= length;
  }
  if (position >= length) {
    m_sound.Stop();
    return;
  }
  // Playback starts only when the sound is not already playing. A paused object pauses the newly
  // started sound at once, so seeking while paused stays silent.
  if (!m_sound.IsPlaying()) {
    m_sound.Play(m_soundLoop, false);
    if (m_paused) m_sound.SetPaused(true);
  }
  m_sound.SetPosition(position);
}

float aClipBaseObj::FadeFactor(float value, float startFade, float endFade) const {
  if (startFade != 0.0f && m_time < startFade) value -= value * (startFade - m_time) / startFade;
  if (endFade != 0.0f && m_time >= m_lifeTime - endFade) value = value * (m_lifeTime - m_time) / endFade;
  return value;
}

float aClipBaseObj::GetSoundVolume() const { return FadeFactor(m_soundVolume, m_startSoundFade, m_endSoundFade); }

// ---- aClipEmptyObj: the coloured rectangle -----------------------------------------------------------

std::shared_ptr<aClipBaseObj> aClipEmptyObj::Create() { return std::make_shared<aClipEmptyObj>(); }
bool aClipEmptyObj::RegisterClass() { return aClipObjectRegistry::Register(GetClassStaticName(), &Create); }

void aClipEmptyObj::InitFromIniSection(aOptionsFile& ini, aClipResManager& resources) {
  aClipBaseObj::InitFromIniSection(ini, resources);
  // Re-reads LifeTime with atof, with no default, which replaces any length the base derived from
  // the sound.
  m_lifeTime = float(std::atof(ini.GetValue("LifeTime").c_str()));
  m_clipRect = ini.GetRect("ClipRect", aRect());
  m_startPos = toVec(ini.GetVector2("StartPos", {0.0f, 0.0f}));
  // Each end value defaults to its start value. That leaves the property constant, and the !=
  // checks in GetZoom and GetPosition then skip interpolation.
  m_endPos = toVec(ini.GetVector2("EndPos", toPair(m_startPos)));
  m_startZoom = toVec(ini.GetVector2("StartZoom", {1.0f, 1.0f}));
  m_endZoom = toVec(ini.GetVector2("EndZoom", toPair(m_startZoom)));
  m_zoomCentering = ini.GetBool("ZoomCentering", false);
  m_startRotate = ini.GetFloat("StartRotate", 0.0f);
  m_endRotate = ini.GetFloat("EndRotate", m_startRotate);
  const char* const fn = "aClipEmptyObj::InitFromIniSection";
  m_startFadeTime = ini.GetFloat("StartFadeTime", 0.0f);
  // A fade longer than the life is dropped. Overlapping fades are only warned about, and
  // FadeFactor then multiplies them.
  if (m_startFadeTime > m_lifeTime) {
    a_log("%s. Error, Parameter 'StartFadeTime' greater then 'LifeTime'!", fn);
    m_startFadeTime = 0.0f;
  }
  m_endFadeTime = ini.GetFloat("EndFadeTime", 0.0f);
  if (m_endFadeTime > m_lifeTime) {
    a_log("%s. Error, Parameter 'EndFadeTime' greater then 'LifeTime'!", fn);
    m_endFadeTime = 0.0f;
  }
  if (m_startFadeTime + m_endFadeTime > m_lifeTime) {
    a_log("%s. Warning, 'StartFadeTime' + 'EndFadeTime' greater then 'LifeTime'!", fn);
  }
  // Color is a hex string and defaults to opaque white.
  m_color = ini.HasKey("Color") ? string_hexToInt(ini.GetValue("Color")) : 0xFFFFFFFF;
  m_blendMode = ini.GetUInt("BlendMode", 0);
  // Width and Height are truncated to 16 bits. A 0 is later filled in by aClipImage from
  // RectInImage or by aClipText from its text.
  m_width = uint16_t(ini.GetInt("Width", 0));
  m_height = uint16_t(ini.GetInt("Height", 0));
}

// Interpolates with f = time / life. Start 1, end 2, time 1 of a 4 s life gives 1.25. The clip
// scale is applied after interpolation.
plat::Vec2 aClipEmptyObj::GetZoom(const plat::Vec2* scale) const {
  plat::Vec2 zoom = m_startZoom;
  if (m_endZoom != m_startZoom) {
    const float f = m_time * (1.0f / m_lifeTime);
    zoom = {m_startZoom.x + (m_endZoom.x - m_startZoom.x) * f, m_startZoom.y + (m_endZoom.y - m_startZoom.y) * f};
  }
  if (scale) zoom = {zoom.x * scale->x, zoom.y * scale->y};
  return zoom;
}

float aClipEmptyObj::GetRotation() const {
  if (m_endRotate == m_startRotate) return m_startRotate;
  // Rotation is linear in time just like zoom and position.
  return m_startRotate + (m_endRotate - m_startRotate) / m_lifeTime * m_time;
}

plat::Vec2 aClipEmptyObj::GetPosition(const plat::Vec2& origin, const plat::Vec2* scale) const {
  plat::Vec2 p = m_startPos;
  if (m_endPos != m_startPos) {
    const float f = m_time * (1.0f / m_lifeTime);
    p = {m_startPos.x + (m_endPos.x - m_startPos.x) * f, m_startPos.y + (m_endPos.y - m_startPos.y) * f};
  }
  // Shifts the point by half the size lost or gained to zoom so the centre stays put. A width of
  // 100 at zoom 0.5 moves x by +25. It uses the unscaled zoom, before the clip scale multiplies
  // the position.
  if (m_zoomCentering) {
    const plat::Vec2 z = GetZoom(nullptr);
    p.x += (1.0f - z.x) * float(m_width) * 0.5f;
    p.y += (1.0f - z.y) * float(m_height) * 0.5f;
  }
  if (scale) p = {p.x * scale->x, p.y * scale->y};
  // The clip scale multiplies the local position, and the origin is then added unscaled.
  return {p.x + origin.x, p.y + origin.y};
}

// Only the top byte, the alpha, is faded and RGB is kept. For 0x80FFFFFF at half fade, alpha 128
// becomes 64, giving 0x40FFFFFF.
uint32_t aClipEmptyObj::FadeColor(uint32_t color) const {
  const float alpha = FadeFactor(float(color >> 24), m_startFadeTime, m_endFadeTime);
  return (uint32_t(int32_t(alpha)) << 24) | (color & 0x00FFFFFF);
}

uint32_t aClipEmptyObj::GetColor() const { return FadeColor(m_color); }

// Without a scale the rectangle is returned as stored and the origin is ignored. With one, each
// value is rounded by adding 0.5 and truncating: x 10, scale 2, origin 5 gives 25.5, which becomes
// 25.
aRect aClipEmptyObj::GetClipRect(const plat::Vec2& origin, const plat::Vec2* scale) const {
  if (!scale) return m_clipRect;
  return aRect(int16_t(int32_t(float(m_clipRect.x) * scale->x + origin.x + 0.5f)),
               int16_t(int32_t(float(m_clipRect.y) * scale->y + origin.y + 0.5f)),
               uint16_t(int32_t(scale->x * float(m_clipRect.width) + 0.5f)),
               uint16_t(int32_t(scale->y * float(m_clipRect.height) + 0.5f)));
}

void aClipEmptyObj::Render(const plat::Vec2& origin, const plat::Vec2* scale) {
  if (!IsActive()) return;
  aGraphServer* graph = aGraphServer::current();
  // Clipping needs a graph server and both clip sizes nonzero. The clip is intersected with the
  // current viewport, so an outer clip still applies.
  const bool clipped = graph && m_clipRect.width != 0 && m_clipRect.height != 0;
  aRect savedViewport;
  if (clipped) {
    savedViewport = graph->viewport();
    graph->setViewport(savedViewport.Intersect(GetClipRect(origin, scale)));
  }
  // The blend mode is restored after drawing so later draws are unaffected. Draw still runs when
  // there is no graph server.
  const int32_t savedBlend = graph ? graph->blendMode() : 0;
  if (graph) graph->setBlendMode(int32_t(m_blendMode));
  Draw(GetPosition(origin, scale), GetColor(), GetZoom(scale), GetRotation());
  if (graph) graph->setBlendMode(savedBlend);
  if (clipped) graph->setViewport(savedViewport);
}

void aClipEmptyObj::Draw(const plat::Vec2& position, uint32_t color, const plat::Vec2& zoom, float rotation) {
  // Only an all-zero colour is skipped. A faded alpha of 0 with nonzero RGB still reaches
  // DrawColorRect.
  if (color == 0) return;
  if (CResManager* res = CResManager::getSingleton()) {
    res->DrawColorRect(position, float(m_width), float(m_height), color, &zoom, rotation, nullptr);
  }
}

// ---- aClipImage: a part of an image ------------------------------------------------------------------

std::shared_ptr<aClipBaseObj> aClipImage::Create() { return std::make_shared<aClipImage>(); }
bool aClipImage::RegisterClass() { return aClipObjectRegistry::Register(GetClassStaticName(), &Create); }

void aClipImage::InitFromIniSection(aOptionsFile& ini, aClipResManager& resources) {
  InitImage(ini, resources, true);
}

void aClipImage::InitImage(aOptionsFile& ini, aClipResManager& resources, bool imageRequired) {
  aClipEmptyObj::InitFromIniSection(ini, resources);
  // An optional image that is absent leaves a plain Empty object. When the Image key names an
  // unknown resource, m_image is null and RectInImage and the sizes are not read.
  if (!imageRequired && !ini.HasKey("Image")) {
    m_image = nullptr;
    return;
  }
  m_image = resources.GetImage(ini.GetValue("Image"));
  if (!m_image) return;
  // RectInImage defaults to the whole image.
  m_rectInImage = ini.GetRect("RectInImage", aRect(0, 0, m_image->getWidth(), m_image->getHeight()));
  if (m_width == 0) m_width = m_rectInImage.width;
  if (m_height == 0) m_height = m_rectInImage.height;
}

void aClipImage::Draw(const plat::Vec2& position, uint32_t color, const plat::Vec2& zoom, float rotation) {
  // Without an image the object draws as a coloured rectangle.
  if (!m_image) {
    aClipEmptyObj::Draw(position, color, zoom, rotation);
    return;
  }
  // An empty source rectangle is not drawn, which keeps the scale division below from using 0.
  if (m_rectInImage.width == 0 || m_rectInImage.height == 0) return;
  // Stretch from the source rectangle to Width × Height, times zoom. A width of 200 over a
  // 100-pixel rectangle at zoom 1.5 gives 3.
  const plat::Vec2 scale{float(m_width) / float(m_rectInImage.width) * zoom.x,
                         float(m_height) / float(m_rectInImage.height) * zoom.y};
  m_image->draw(position.x, position.y, &m_rectInImage, color, &scale, rotation, nullptr, 0);
}

// ---- aClipText: a localised text ---------------------------------------------------------------------

std::shared_ptr<aClipBaseObj> aClipText::Create() { return std::make_shared<aClipText>(); }
bool aClipText::RegisterClass() { return aClipObjectRegistry::Register(GetClassStaticName(), &Create); }

void aClipText::InitFromIniSection(aOptionsFile& ini, aClipResManager& resources) {
  InitImage(ini, resources, false);
  const std::string font = ini.GetValue("Font");
  GUI::Server* gui = GUI::Server::getSingleton();
  // The font is null when no GUI server exists.
  m_textBox.font = gui ? gui->GetFont(font) : nullptr;
  m_textBox.size = ini.GetFloat("FontSize", 1.0f);
  m_textColor = ini.HasKey("TextColor") ? string_hexToInt(ini.GetValue("TextColor")) : 0xFFFFFFFF;
  m_textBox.wordWrap = ini.GetBool("WordWrap", false);
  m_textBox.wholePixels = ini.GetBool("ForceIntXY", false);
  m_textBox.lineSpacing = ini.GetFloat("LineSpacing", 0.0f);
  m_textBox.charSpacing = ini.GetFloat("CharSpacing", 0.0f);
  m_textBox.horzAlign = aTextBox::horzAlignFromString(ini.GetString("HAlign", "left"));
  m_textBox.vertAlign = aTextBox::vertAlignFromString(ini.GetString("VAlign", "top"));
  m_textBox.setBorders(uint16_t(ini.GetUInt("HPadding", 0)), uint16_t(ini.GetUInt("VPadding", 0)));
  // The box is sized before the text is set, and update must lay the text out before its measured
  // width and height are read below.
  m_textBox.setSize(m_width, m_height);
  m_textID = ini.GetValue("TextID");
  m_textBox.setText(resources.GetText(m_textID));
  m_textBox.update();
  // Measured sizes are rounded by adding 0.5 and truncating.
  if (m_width == 0) m_width = uint16_t(int32_t(m_textBox.getTextWidth() + 0.5f));
  if (m_height == 0) m_height = uint16_t(int32_t(m_textBox.getTextHeight() + 0.5f));
  if (!m_textBox.isTextFit()) a_log("aClip. Warning, text with id '%s' not fit in the clip object.", m_textID.c_str());
  UpdateTextColor();
}

// The text fades with the same StartFadeTime and EndFadeTime as the image colour.
void aClipText::UpdateTextColor() { m_textBox.color = FadeColor(m_textColor); }

bool aClipText::Update(float elapsedTime) {
  // The base runs first so the text colour reflects the advanced time.
  const bool active = aClipImage::Update(elapsedTime);
  UpdateTextColor();
  return active;
}

void aClipText::SetTime(float t) {
  aClipImage::SetTime(t);
  UpdateTextColor();
}

void aClipText::Draw(const plat::Vec2& position, uint32_t color, const plat::Vec2& zoom, float rotation) {
  // The image or rectangle is drawn under the text. The text box uses the same position, zoom and
  // rotation, but its own faded colour.
  aClipImage::Draw(position, color, zoom, rotation);
  m_textBox.draw(position, &zoom, rotation, nullptr);
}

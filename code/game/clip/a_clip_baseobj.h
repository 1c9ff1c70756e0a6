// Clip objects: the things a clip shows and plays, each living LifeTime seconds from its start.
//
// Model
// - One chain of classes: aClipBaseObj ("Sound": a sound with volume fades) → aClipEmptyObj ("Empty": a
//   coloured rectangle moving, zooming, turning and fading) → aClipImage ("Image": a part of an image
//   doing the same) → aClipText ("Text": a localised text over an optional image). Every animated
//   property is a straight line from its start value to its end value over the object's life.
// - Time: seconds since the object's start, −1 while inactive. Start or SetTime below LifeTime makes the
//   object active; reaching LifeTime or Stop makes it inactive and stops its sound. The sound plays from
//   SetTime on, at the position matching the object's time.
// - Objects are made by class name through aClipObjectRegistry (each class registers itself at start-up;
//   the first registration of a name wins) and owned by their time line. Images and sounds belong to the
//   clip's resource holder; an object keeps its own copy of the sound and a plain pointer to the image.
// Failure: a missing LifeTime of a drawn object is logged by the options file and gives 0; fade times
// longer than the life are logged and dropped; a negative update step is an assertion (aException).
// Main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "ox2k/gfx/a_textBox.h"
#include "ox2k/sound/a_sound.h"
#include "ox2k/util/a_classRegistry.h"
#include "ox2k/util/a_rect.h"
#include "platform/render_types.h"

class aImage;
class aOptionsFile;
class aClipResManager;

class aClipBaseObj {
 public:
  aClipBaseObj() = default;
  virtual ~aClipBaseObj() = default;
  aClipBaseObj(const aClipBaseObj&) = delete;
  aClipBaseObj& operator=(const aClipBaseObj&) = delete;

  static const char* GetClassStaticName() { return "Sound"; }
  static std::shared_ptr<aClipBaseObj> Create();
  // Registers the class name with its factory; false when the name is taken.
  static bool RegisterClass();

  virtual const char* GetClassName() const { return GetClassStaticName(); }
  // Reads the object's keys from the current section of ini (templates already applied).
  virtual void InitFromIniSection(aOptionsFile& ini, aClipResManager& resources);
  // Stop, unpause, SetTime (t).
  virtual void Start(float t);
  virtual bool IsActive() const { return m_time != -1.0f; }
  // Keeps the flag and pauses or resumes the sound.
  virtual void SetPaused(bool paused);
  virtual bool IsPaused() const { return m_paused; }
  // Stops the sound; inactive.
  virtual void Stop();
  // Advances by elapsedTime (not negative): false when inactive or when the life ends now; a paused
  // object gives true and does not move. The sound's volume follows the fades.
  virtual bool Update(float elapsedTime);
  virtual float GetLifeTime() const { return m_lifeTime; }
  // Seeks: at or past LifeTime the object stops; else its time is t and its sound plays from the
  // matching position (looped sounds wrap; a looped sound of no length is stopped).
  virtual void SetTime(float t);
  virtual float GetTime() const { return m_time; }
  virtual int32_t GetWidth() const { return 0; }
  virtual int32_t GetHeight() const { return 0; }
  // Draws the object with the clip's origin and scale (null: none); the sound object draws nothing.
  virtual void Render(const plat::Vec2& origin, const plat::Vec2* scale) {}
  // SoundVolume faded in over StartSoundFade and out over the last EndSoundFade seconds.
  virtual float GetSoundVolume() const;

  aSound& GetSound() { return m_sound; }
  bool IsSoundLoop() const { return m_soundLoop; }

 protected:
  // A fade factor of the time: rises over startFade from the start, falls over the last endFade
  // seconds of the life (0 fades leave it 1).
  float FadeFactor(float value, float startFade, float endFade) const;

  float m_lifeTime = 5.0f;
  aSound m_sound;
  bool m_soundLoop = false;
  float m_soundVolume = 1.0f;
  float m_startSoundFade = 0.0f;
  float m_endSoundFade = 0.0f;
  float m_time = -1.0f;
  bool m_paused = false;
};

class aClipEmptyObj : public aClipBaseObj {
 public:
  static const char* GetClassStaticName() { return "Empty"; }
  static std::shared_ptr<aClipBaseObj> Create();
  static bool RegisterClass();

  const char* GetClassName() const override { return GetClassStaticName(); }
  void InitFromIniSection(aOptionsFile& ini, aClipResManager& resources) override;
  int32_t GetWidth() const override { return m_width; }
  int32_t GetHeight() const override { return m_height; }
  // Inactive: nothing. Clips to ClipRect (when both its sizes are set) inside the current viewport and
  // draws with BlendMode; the viewport and the blend mode are put back afterwards.
  void Render(const plat::Vec2& origin, const plat::Vec2* scale) override;

  // Fills Width × Height with the colour (nothing for a colour of 0).
  virtual void Draw(const plat::Vec2& position, uint32_t color, const plat::Vec2& zoom, float rotation);
  virtual plat::Vec2 GetPosition(const plat::Vec2& origin, const plat::Vec2* scale) const;
  virtual plat::Vec2 GetZoom(const plat::Vec2* scale) const;
  virtual float GetRotation() const;
  virtual uint32_t GetColor() const;
  virtual aRect GetClipRect(const plat::Vec2& origin, const plat::Vec2* scale) const;

  uint32_t GetBlendMode() const { return m_blendMode; }
  float GetStartFadeTime() const { return m_startFadeTime; }
  float GetEndFadeTime() const { return m_endFadeTime; }

 protected:
  // The colour with its alpha faded by StartFadeTime and EndFadeTime at the current time.
  uint32_t FadeColor(uint32_t color) const;

  aRect m_clipRect;
  plat::Vec2 m_startPos{0.0f, 0.0f};
  plat::Vec2 m_endPos{0.0f, 0.0f};
  plat::Vec2 m_startZoom{1.0f, 1.0f};
  plat::Vec2 m_endZoom{1.0f, 1.0f};
  bool m_zoomCentering = false;
  float m_startRotate = 0.0f;
  float m_endRotate = 0.0f;
  float m_startFadeTime = 0.0f;
  float m_endFadeTime = 0.0f;
  uint32_t m_color = 0xFFFFFFFF;
  uint32_t m_blendMode = 0;
  uint16_t m_width = 0;
  uint16_t m_height = 0;
};

class aClipImage : public aClipEmptyObj {
 public:
  static const char* GetClassStaticName() { return "Image"; }
  static std::shared_ptr<aClipBaseObj> Create();
  static bool RegisterClass();

  const char* GetClassName() const override { return GetClassStaticName(); }
  void InitFromIniSection(aOptionsFile& ini, aClipResManager& resources) override;
  // The Empty keys, then the image (always when required, else only when the section names one) and
  // RectInImage; a Width or Height of 0 takes the rectangle's.
  virtual void InitImage(aOptionsFile& ini, aClipResManager& resources, bool imageRequired);
  // Without an image as Empty; with one, RectInImage tinted by the colour, scaled to Width × Height
  // times the zoom.
  void Draw(const plat::Vec2& position, uint32_t color, const plat::Vec2& zoom, float rotation) override;

  const aImage* GetImage() const { return m_image; }
  const aRect& GetRectInImage() const { return m_rectInImage; }

 protected:
  aImage* m_image = nullptr;
  aRect m_rectInImage;
};

class aClipText : public aClipImage {
 public:
  static const char* GetClassStaticName() { return "Text"; }
  static std::shared_ptr<aClipBaseObj> Create();
  static bool RegisterClass();

  const char* GetClassName() const override { return GetClassStaticName(); }
  // The image keys (image optional), the text box's settings and the text of TextID; a Width or Height
  // of 0 takes the laid-out text's. A text that does not fit is logged.
  void InitFromIniSection(aOptionsFile& ini, aClipResManager& resources) override;
  bool Update(float elapsedTime) override;
  void SetTime(float t) override;
  // The image part, then the text box.
  void Draw(const plat::Vec2& position, uint32_t color, const plat::Vec2& zoom, float rotation) override;

  const aTextBox& GetTextBox() const { return m_textBox; }
  const std::string& GetTextID() const { return m_textID; }

 private:
  void UpdateTextColor();

  aTextBox m_textBox;
  std::string m_textID;
  uint32_t m_textColor = 0xFFFFFFFF;
};

// The process-wide map from class name (exact) to factory. Its operations live beside the classes, so
// that a program using the registry also links (and so registers) every class.
class aClipObjectRegistry {
 public:
  // A new object of the class; null when the name is not registered.
  static std::shared_ptr<aClipBaseObj> Create(const std::string& className);
  static bool IsRegistered(const std::string& className);
  // False, nothing changed, when the name is present.
  static bool Register(const std::string& className, aClassRegistry<aClipBaseObj>::Factory factory);
};

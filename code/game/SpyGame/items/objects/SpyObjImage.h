// A picture object (class "image"): a picture of the room's group drawn at the object's placement, with an
// optional "_icon" variant used in icon mode.
//
// The pictures belong to the image manager (CResManager); the object keeps pointers to them. A picture
// that was not found (the manager logs it) leaves the object measuring 0 × 0, drawing nothing and never
// hit; its other operations and save block work as for any object. Main thread only.
#pragma once
#include "game/SpyGame/items/objects/SpyObject.h"

class aImage;

class CSpyObjImage : public CSpyObject {
 public:
  static const char* GetClassStaticName() { return "image"; }
  static std::shared_ptr<CSpyObject> Create();
  static bool RegisterClass();
  static const bool ms_registered;

  CSpyObject& CopyFrom(const CSpyObject& other) override;
  std::string GetClassName() const override { return GetClassStaticName(); }
  // Base keys, Image (required), RectInImage, and the Image + "_icon" picture when the manager has it.
  void Load(const std::string& name, const std::string& group, aOptionsFile& options,
            const std::string& folder) override;
  void Render() override;
  bool HasIcon() const override { return m_icon != nullptr; }
  void RenderIcon() override;
  // Five samples around the point through the click-alpha rule; false without picture.
  bool HitTest(int x, int y) override;
  float GetWidth() const override;
  float GetHeight() const override;

  // The main picture (null when not found) and the rectangle drawn from it.
  virtual aImage* GetImage(aRect* rectInImage = nullptr) const;

 protected:
  // Loads Image, RectInImage and the icon picture; optional: an empty or unknown Image gives no picture
  // without log line (the text kind's rule).
  void LoadPictures(const aOptionsFile& options, bool optional);
  // The five-sample test on the picture (icon picture in icon mode when there is one).
  bool PictureHitTest(int x, int y);
  // Draws the picture (src: its part, null the whole) with the angle and centre inside the blend word
  // (blend mode OR the current word, set back afterwards); nothing without picture.
  void DrawPicture(const aRect* src, uint32_t color, const plat::Vec2* zoom);

  aImage* m_image = nullptr;  // not owned
  aRect m_rectInImage;
  aImage* m_icon = nullptr;  // not owned
};

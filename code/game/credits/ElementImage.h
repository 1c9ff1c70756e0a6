// An image element: a picture of the image manager, drawn scaled by ImageSize and turned by its angle.
// Parameters: ImageGroup (the lookup's group, empty), ImageSize ("%f %f", 1 1; the layout keeps the
// picture's own size). The picture belongs to the image manager and must stay loaded while the element
// draws. Failure: a name the manager lacks is logged by it; the element then measures 0 × 0 and draws
// nothing.
#pragma once
#include <string>

#include "game/credits/ElementBase.h"

class aImage;
class aImageManager;

namespace UC {

class ElementImage : public ElementBase {
 public:
  explicit ElementImage(aImageManager* images) : m_images(images) {}

  void Load(const std::string& value, const ElementParams& params) override;
  plat::Vec2 GetSize() const override;
  void Render() override;

  const aImage* GetImage() const { return m_image; }
  plat::Vec2 GetImageSize() const { return m_imageSize; }

 private:
  aImageManager* m_images;
  aImage* m_image = nullptr;
  plat::Vec2 m_imageSize{1.0f, 1.0f};
};

}  // namespace UC

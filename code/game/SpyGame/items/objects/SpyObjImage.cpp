/*
 * Shows a picture from the image manager, or a rectangle of it, at the object's placement, with an
 * optional "_icon" picture for icon mode. Load reads the picture name; sizes, drawing and hit
 * tests then work from the kept pointers, choosing the icon picture in icon mode when it exists.
 * Drawing ORs the object's blend mode into the current one and restores it afterwards. Hit tests
 * sample five points, so a click one pixel beside an opaque edge still counts.
 */
#include "game/SpyGame/items/objects/SpyObjImage.h"

#include "game/resources/ResManager.h"
#include "ox2k/core/a_optionsFile.h"
#include "ox2k/gfx/a_graphServer.h"
#include "ox2k/gfx/a_image.h"
#include "ox2k/gfx/a_imageManager.h"

const bool CSpyObjImage::ms_registered = CSpyObjImage::RegisterClass();

std::shared_ptr<CSpyObject> CSpyObjImage::Create() { return std::make_shared<CSpyObjImage>(); }

bool CSpyObjImage::RegisterClass() { return SpyObjClassRegistry::Get().Register(GetClassStaticName(), &Create); }

// The pictures belong to the image manager, so only the pointers and rectangle are copied, and
// only from an object of the same class.
CSpyObject& CSpyObjImage::CopyFrom(const CSpyObject& other) {
  if (&other == this) return *this;
  CSpyObject::CopyFrom(other);
  if (other.GetClassName() == GetClassName()) {
    const auto& src = static_cast<const CSpyObjImage&>(other);
    m_image = src.m_image;
    m_rectInImage = src.m_rectInImage;
    m_icon = src.m_icon;
  }
  return *this;
}

void CSpyObjImage::Load(const std::string& name, const std::string& group, aOptionsFile& options,
                        const std::string& folder) {
  CSpyObject::Load(name, group, options, folder);
  LoadPictures(options, false);
}

void CSpyObjImage::LoadPictures(const aOptionsFile& options, bool optional) {
  // Both pointers are reset first, so a later failed lookup cannot leave an earlier picture in
  // place.
  m_image = nullptr;
  m_icon = nullptr;
  CResManager* res = CResManager::getSingleton();
  aImageManager* images = res ? res->GetImageManager() : nullptr;
  // When optional, a missing Image key reads as empty and the lookup below is gated by HasImage.
  // The required form uses GetValue and GetImage directly.
  const std::string imageName = optional ? options.GetString("Image", std::string()) : options.GetValue("Image");
  if (images && !imageName.empty()) {
    if (!optional) m_image = images->GetImage(imageName, m_group);
    else if (images->HasImage(imageName, m_group)) m_image = images->GetImage(imageName, m_group);
  }
  // RectInImage defaults to the whole picture; for example, a 64 × 32 picture gives (0, 0, 64,
  // 32). Without a picture the default is 0 × 0.
  const aRect whole(0, 0, m_image ? m_image->getWidth() : 0, m_image ? m_image->getHeight() : 0);
  m_rectInImage = options.GetRect("RectInImage", whole);
  // The icon picture is looked up only by the name Image + "_icon", and only when the manager
  // already has it.
  if (images && !imageName.empty() && images->HasImage(imageName + "_icon", m_group))
    m_icon = images->GetImage(imageName + "_icon", m_group);
}

aImage* CSpyObjImage::GetImage(aRect* rectInImage) const {
  if (rectInImage) *rectInImage = m_rectInImage;
  return m_image;
}

float CSpyObjImage::GetWidth() const {
  // Icon mode uses the icon picture's size when there is one. Measure then applies the object's
  // own rules to that size.
  const aImage* img = IsIconMode() && m_icon ? m_icon : m_image;
  return img ? Measure(img->getWidth(), true) : 0.0f;
}

float CSpyObjImage::GetHeight() const {
  const aImage* img = IsIconMode() && m_icon ? m_icon : m_image;
  return img ? Measure(img->getHeight(), false) : 0.0f;
}

void CSpyObjImage::DrawPicture(const aRect* src, uint32_t color, const plat::Vec2* zoom) {
  if (!m_image) return;
  aGraphServer* graph = aGraphServer::current();
  // The current blend word is saved and restored after drawing, so this object's mode doesn't leak
  // into later draws. Without a graph server the picture is drawn without touching the blend mode.
  const int32_t previous = graph ? graph->blendMode() : 0;
  if (graph) graph->setBlendMode(m_blendMode | previous);
  m_image->draw(m_pos.x, m_pos.y, src, color, zoom, m_angle, &m_center);
  if (graph) graph->setBlendMode(previous);
}

void CSpyObjImage::Render() { DrawPicture(&m_rectInImage, GetDrawColor(), &m_zoom); }

void CSpyObjImage::RenderIcon() {
  // An icon picture is drawn plainly at the position. Without one, the whole main picture is drawn
  // in white without zoom.
  if (m_icon) m_icon->draw(m_pos.x, m_pos.y);
  else DrawPicture(nullptr, 0xFFFFFFFF, nullptr);
}

bool CSpyObjImage::PictureHitTest(int x, int y) {
  const bool useIcon = IsIconMode() && m_icon;
  const aImage* img = useIcon ? m_icon : m_image;
  if (!img) return false;
  // Click alpha 255 ends the test at the first sample inside: no sample can hit then.
  if (GetAlphaClick() == 255) return false;
  const aRect rect = GetRect();
  // Main-picture pixels are read offset by RectInImage's origin, so the test matches the part
  // actually drawn. The icon is read from its own origin.
  const aRect src = useIcon ? aRect() : m_rectInImage;
  const auto pixel = [img, &src](int px, int py) { return img->getPixel(src.x + px, src.y + py); };
  // The point itself and its four neighbours; a click at (10, 10) tests (10, 10), (10, 9), (10,
  // 11), (9, 10) and (11, 10), and any hit counts.
  static constexpr int kSamples[5][2] = {{0, 0}, {0, -1}, {0, 1}, {-1, 0}, {1, 0}};
  for (const auto& s : kSamples)
    if (SampleHit(rect, x + s[0], y + s[1], useIcon, pixel)) return true;
  return false;
}

bool CSpyObjImage::HitTest(int x, int y) { return PictureHitTest(x, y); }

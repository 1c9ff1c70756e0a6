// The camera viewfinder: configuration, the state steps, drawing and the save block.
#include "game/SpyGame/Rooms/Puzzles/ViewFinder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/resources/ResManager.h"
#include "ox2k/core/a_application.h"
#include "ox2k/core/a_inputServer.h"
#include "ox2k/core/a_optionsFile.h"
#include "ox2k/gfx/a_fixedStep.h"
#include "ox2k/gfx/a_graphServer.h"
#include "ox2k/gfx/a_image.h"
#include "ox2k/gfx/a_imageManager.h"
#include "ox2k/sound/a_sound.h"
#include "ox2k/sound/a_soundManager.h"

using aSerialize::aSerializeException;
using aSerialize::aSerializeUnit;
using aSerialize::aSerializeUnitPtr;
using aSerialize::serializeValue;

namespace {

// Added to the frame picture's angle when the finder rectangle is taller than wide, so the
// picture, drawn in its own orientation, stands across the height.
constexpr float kQuarterTurn = 1.5707964f;
constexpr float kZoomInSpeed = 1.5f;   // the zoom-in lasts 2/3 s
constexpr float kFlashSpeed = 2.5f;    // the flash lasts 0.4 s
constexpr int32_t kBlurRadius = 10;    // pixels; the blurred copy is drawn this much up and left
constexpr int kShadeWindow = 52;       // the shade picture's window in its centre

// A colour from four components in 0..1: alpha << 24 | red << 16 | green << 8 | blue.
uint32_t aColor(float alpha, float red, float green, float blue) {
  // Each component is clamped before scaling, so a fade that overshoots below 0 gives 0 rather
  // than wrapping; 0.5 gives int(127.5) = 127.
  auto c = [](float v) { return uint32_t(int(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return c(alpha) << 24 | c(red) << 16 | c(green) << 8 | c(blue);
}

// Null when there is no application, so every caller checks the pointer before touching input.
aInputServer* inputServer() {
  aApplication* app = aApplication::get();
  return app ? app->inputServer() : nullptr;
}

CResManager* resManager() { return CResManager::getSingleton(); }

// The field order x, y, width, height is the save layout; loading reads in the same order, so it
// must not change.
void serializeRect(aSerializeUnit& unit, aRect& rect) {
  serializeValue(unit, rect.x);
  serializeValue(unit, rect.y);
  serializeValue(unit, rect.width);
  serializeValue(unit, rect.height);
}

// A flag byte and, when set, the image; loading makes the image when the save has one and drops it
// when it has none.
void serializeOptionalImage(aSerializeUnit& unit, std::shared_ptr<aImage>& image) {
  // When saving, the flag says whether an image exists; when loading, the saved flag replaces it.
  bool present = image != nullptr;
  serializeValue(unit, present);
  if (unit.getMode() == aSerializeUnit::Loading) {
    if (!present) {
      image.reset();
      return;
    }
    // An existing image is reused; SerializeImage remakes it at the saved size.
    if (!image) image = std::make_shared<aImage>();
  }
  if (present) SerializeImage(*image, unit);
}

// Keeps the viewport clipped to the area while it lives, then restores the previous one.
class ClipToArea {
 public:
  // Without a current graphics server nothing is clipped and the destructor restores nothing, so
  // drawing goes on unclipped.
  explicit ClipToArea(const aRect& area) : m_graph(aGraphServer::current()) {
    if (!m_graph) return;
    m_saved = m_graph->viewport();
    m_graph->setViewport(area);
  }
  ~ClipToArea() {
    if (m_graph) m_graph->setViewport(m_saved);
  }
  // Not copyable, so the saved viewport is restored exactly once.
  ClipToArea(const ClipToArea&) = delete;
  ClipToArea& operator=(const ClipToArea&) = delete;

 private:
  aGraphServer* m_graph;
  aRect m_saved;
};

}  // namespace

CViewFinder::CViewFinder() = default;

CViewFinder::~CViewFinder() {
  m_photo.reset();
  m_blurred.reset();
}

// The configuration is untouched; the area becomes the screen only when a graphics server exists,
// else the previous area stays.
void CViewFinder::Reset() {
  if (const aGraphServer* graph = aGraphServer::current())
    m_area = aRect(0, 0, graph->screenWidth(), graph->screenHeight());
  m_blurred.reset();
  m_photo.reset();
  CResManager* res = resManager();
  m_cameraSound = res ? res->GetSoundManager()->GetSound("camera_sound", "") : nullptr;
  m_shadeImage = res ? res->GetImageManager()->GetImage("viewfinder_shadow", "") : nullptr;
  m_state = Idle;
  m_ready = true;
}

void CViewFinder::Load(aOptionsFile& options, const std::string& section) {
  // A missing section leaves everything unchanged; once it exists, the frame picture is cleared
  // first, so a section without ViewFinderImage ends with none.
  if (!options.SetSection(section)) return;
  m_frameImage = nullptr;
  if (options.HasKey("ViewFinderImage")) {
    CResManager* res = resManager();
    m_frameImage = res ? res->GetImageManager()->GetImage(options.GetValue("ViewFinderImage"), "") : nullptr;
  }
  m_finderRect = options.GetRect("ViewFinderRect", m_finderRect);
  m_renderOnShot = options.GetBool("RenderViewFinderOnShot", false);
  m_startCoord = options.GetIntPair("StartFinderCoord", m_startCoord);
  m_shadeAlpha = options.GetFloat("PhotoRamkaAlpha", m_shadeAlpha);
  m_moveTime = options.GetFloat("FinderMoveTime", m_moveTime);
  m_maxFocusingAngle = options.GetFloat("MaxFocusingAngle", m_maxFocusingAngle);
  m_focusingCycles = options.GetUInt("FocusingCycles", m_focusingCycles);
  m_focusingSpeed = options.GetFloat("FocusingSpeed", m_focusingSpeed);
  m_photographingAngle = options.GetFloat("PhotographingAngle", m_photographingAngle);
}

// Only stores the values; the current rectangle follows at the next Start, SetArea or Update step
// that recomputes it.
void CViewFinder::SetTarget(const aRect& finderRect, const Coord& startCoord, aImage* frameImage, bool renderOnShot,
                            float shadeAlpha) {
  m_finderRect = finderRect;
  m_startCoord = startCoord;
  m_frameImage = frameImage;
  m_renderOnShot = renderOnShot;
  m_shadeAlpha = shadeAlpha;
}

// The cycle count and maximum angle are copied into the running swing only by Start; a swing under
// way reads the speed and angles anew at each update.
void CViewFinder::SetFocusParams(float moveTime, float maxFocusingAngle, uint32_t focusingCycles, float focusingSpeed,
                                 float photographingAngle) {
  m_moveTime = moveTime;
  m_maxFocusingAngle = maxFocusingAngle;
  m_focusingCycles = focusingCycles;
  m_focusingSpeed = focusingSpeed;
  m_photographingAngle = photographingAngle;
}

// Needed whenever the owner's viewport moves, since the current rectangle is the finder position
// offset by the area's corner.
void CViewFinder::SetArea(const aRect& area) {
  m_area = area;
  UpdateRect();
}

// Zoom 1 doubles each side about the centre and flight time 0 places the rectangle at the start
// coordinate when there is a move time: finder 100x60, start (0,0) gives offset (-50,-30) from the
// area's corner, size 200x120.
void CViewFinder::Start(bool move, bool autoShoot, bool focusEffect, bool greyOverlay, bool takePhoto) {
  m_move = move;
  m_autoShoot = autoShoot;
  m_focusEffect = focusEffect;
  m_greyOverlay = greyOverlay;
  m_takePhoto = takePhoto;
  m_zoom = 1.0f;
  m_flightTime = 0.0f;
  UpdateRect();
  m_angle = m_maxFocusingAngle;
  // With zero cycles the first focusing update ends the swing at once and the angle stays at the
  // maximum.
  m_cyclesLeft = m_focusingCycles;
  // The last swing goes to the photographing angle, also when it is the only one.
  m_targetAngle = m_cyclesLeft == 1 ? m_photographingAngle : -m_maxFocusingAngle;
  m_flashAlpha = 1.0f;
  m_state = Started;
}

void CViewFinder::Shoot(bool takePhoto) {
  // Zoom 0 draws the shade and marks at full alpha; Update calls this itself under auto shoot.
  m_zoom = 0.0f;
  m_takePhoto = takePhoto;
  if (m_cameraSound) m_cameraSound->Play(false, false);
  if (!takePhoto) {
    m_state = Flashing;
    return;
  }
  // No system cursor may end up in the photo: it is hidden until the capture frame has passed.
  aInputServer* input = inputServer();
  // The cursor is recreated after the capture only when it was hidden here; the flag is saved, so
  // a load between shot and capture still restores it.
  m_systemCursorShown = input && input->isMouseShared();
  if (m_systemCursorShown) input->createMouse(false, false);
  m_state = Capturing;
}

void CViewFinder::Finish() { m_state = Finishing; }

// The left and top bounds are applied first and the right and bottom last, so when the area is too
// small those last bounds win: area 0..800, width 100, overhang 10, mouse at 790 gives 740, then
// min(740, 690) = 690.
void CViewFinder::FollowMouse() {
  int mx = 0, my = 0;
  if (aInputServer* input = inputServer()) input->getMousePos(mx, my);
  // The frame picture stands out of the rectangle by its overhang: it stays inside the area too.
  const plat::Vec2 overhang = FrameOverhang();
  const int ox = int(std::ceil(std::max(overhang.x, 0.0f)));
  const int oy = int(std::ceil(std::max(overhang.y, 0.0f)));
  int x = mx - m_rect.width / 2;
  int y = my - m_rect.height / 2;
  x = std::max(x, int(m_area.x) + ox);
  y = std::max(y, int(m_area.y) + oy);
  x = std::min(x, m_area.right() - int(m_rect.width) - ox);
  y = std::min(y, m_area.bottom() - int(m_rect.height) - oy);
  m_rect.x = int16_t(x);
  m_rect.y = int16_t(y);
}

// A zero-width finder rectangle gives scale 1 instead of a division by zero; at zoom 1 the scale
// is 2, so the picture grows with the rectangle.
float CViewFinder::FrameScale() const {
  return m_finderRect.width ? float(m_rect.width) / float(m_finderRect.width) : 1.0f;
}

// Picture 120x80 on a 100x60 rectangle at scale 1 stands out by (10, 10).
plat::Vec2 CViewFinder::FrameOverhang() const {
  if (!m_frameImage) return {0.0f, 0.0f};
  const float s = FrameScale();
  // A tall finder turns its picture by a quarter: the picture's width then stands across the height.
  const bool turned = m_finderRect.height > m_finderRect.width;
  const float width = s * float(turned ? m_frameImage->getHeight() : m_frameImage->getWidth());
  const float height = s * float(turned ? m_frameImage->getWidth() : m_frameImage->getHeight());
  return {(width - float(m_rect.width)) * 0.5f, (height - float(m_rect.height)) * 0.5f};
}

// The position moves linearly from the start coordinate to the finder position by flight time over
// move time: start (0,0), finder (200,100), move time 2, flight 1 gives (100,50); the zoom then
// widens each side around the same centre.
void CViewFinder::UpdateRect() {
  int x = m_finderRect.x;
  int y = m_finderRect.y;
  if (m_moveTime != 0.0f) {
    const float p = m_flightTime / m_moveTime;
    x = int(float(m_finderRect.x - m_startCoord.first) * p + float(m_startCoord.first));
    y = int(float(m_finderRect.y - m_startCoord.second) * p + float(m_startCoord.second));
  }
  int width = m_finderRect.width;
  int height = m_finderRect.height;
  if (m_zoom != 0.0f) {
    x += int(float(width) * -0.5f * m_zoom);
    y += int(float(height) * -0.5f * m_zoom);
    width += int(float(width) * m_zoom);
    height += int(float(height) * m_zoom);
  }
  // Positions and sizes are cast to 16 bits, so results hold only while they fit those ranges.
  m_rect = aRect(int16_t(x + m_area.x), int16_t(y + m_area.y), uint16_t(width), uint16_t(height));
}

int32_t CViewFinder::Update(float dt) {
  switch (m_state) {
    // Started lasts one Update, so the owner sees state 1 once before the zoom-in.
    case Started:
      m_state = ZoomingIn;
      break;
    case ZoomingIn:
      // The blurred copy is grabbed once, at the first zoom-in step, from the back buffer as it
      // stands then, and is dropped when focusing ends.
      if (m_focusEffect && !m_greyOverlay && !m_blurred) {
        m_blurred = std::make_shared<aImage>();
        m_blurred->create(m_area.width, m_area.height);
        if (aGraphServer* graph = aGraphServer::current()) graph->grabBackBuffer(*m_blurred, &m_area);
        aImage::BlurParam blur;
        blur.radius = kBlurRadius;
        m_blurred->setEffect(aImage::EffectBlur, &blur);
      }
      if (m_zoom != 0.0f) m_zoom -= dt * kZoomInSpeed;
      // A zoom that lands on 0 exactly ends the zoom-in as well; it would otherwise never move on.
      if (m_zoom <= 0.0f) {
        m_zoom = 0.0f;
        // Without a move the finder stops as placed with no swing; a zero move time skips the
        // flight.
        m_state = !m_move ? Placed : m_moveTime != 0.0f ? Flying : Focusing;
      }
      UpdateRect();
      break;
    case Finishing:
      // The zoom grows from wherever it stands while the shade and marks fade with 1 - zoom; from
      // zoom 0 the state ends after just over 1 s.
      m_zoom += dt;
      if (m_zoom > 1.0f) m_state = Ended;
      break;
    case Flying:
      m_flightTime += dt;
      // The flight time is clamped to the move time so the last rectangle lands exactly on the
      // finder position.
      if (m_moveTime <= m_flightTime) {
        m_state = Focusing;
        m_flightTime = m_moveTime;
      }
      UpdateRect();
      break;
    case Focusing:
      if (!UpdateFocusing(dt)) {
        m_blurred.reset();
        if (m_autoShoot)
          Shoot(m_takePhoto);
        else
          m_state = Focused;
      }
      break;
    case Capturing:
      // The photo is grabbed one Update after Shoot; the cursor comes back only if Shoot hid it
      // and the system cursor is still not shared.
      TakePhoto();
      if (aInputServer* input = inputServer(); m_systemCursorShown && input && !input->isMouseShared())
        input->createMouse(true, false);
      m_state = Flashing;
      break;
    case Flashing:
      m_flashAlpha -= dt * kFlashSpeed;
      if (m_flashAlpha <= 0.0f) {
        m_flashAlpha = 0.0f;
        m_state = Ended;
      }
      break;
    case Ended:
      m_state = Idle;
      break;
    default:  // idle, placed and focused wait for the owner
      break;
  }
  return m_state;
}

bool CViewFinder::UpdateFocusing(float dt) {
  // Both the step and the amplitude use the cycles left on entry: max 0.25, photographing 0, 3
  // cycles, speed 1, dt 0.016 give step 0.0048 and amplitude 0.25; targets set in a later call
  // with 2 left swing by 0.25 * 2 / 3 ≈ 0.167, and the last target, with one cycle left, is the
  // photographing angle.
  uint32_t& n = m_cyclesLeft;
  if (n == 0) return false;
  const float step = float(n) * m_focusingSpeed * 0.1f * dt;
  const float amplitude =
      m_focusingCycles ? (m_maxFocusingAngle - m_photographingAngle) * float(n) / float(m_focusingCycles) : 0.0f;
  // One update passes at most as many targets as a fixed-step clock takes steps in dt: the step grows
  // with the cycles left, and a huge cycle count must not hold the frame here. The swing goes on from the
  // target reached in the next update.
  uint32_t targets = std::max(a_fixedStepBudget(dt), 1u);
  for (;;) {
    // At or above the target the angle falls, below it rises; reaching it uses a cycle and picks a
    // target on the other side.
    if (m_targetAngle <= m_angle) {
      m_angle -= step;
      if (m_angle >= m_targetAngle) return true;
      m_angle = m_targetAngle;
      if (--n == 0) return false;
      m_targetAngle = n == 1 ? m_photographingAngle : amplitude + m_photographingAngle;
    } else {
      m_angle += step;
      if (m_angle < m_targetAngle) return true;
      m_angle = m_targetAngle;
      if (--n == 0) return false;
      m_targetAngle = n == 1 ? m_photographingAngle : -amplitude - m_photographingAngle;
    }
    if (--targets == 0) return true;
    if (step == 0.0f) return true;
  }
}

// The photo has the current rectangle's size and comes from that part of the back buffer; any
// earlier photo is replaced.
void CViewFinder::TakePhoto() {
  m_photo = std::make_shared<aImage>();
  m_photo->create(m_rect.width, m_rect.height);
  if (aGraphServer* graph = aGraphServer::current()) graph->grabBackBuffer(*m_photo, &m_rect);
}

void CViewFinder::Render() {
  switch (m_state) {
    case Started:
    case ZoomingIn:
    case Placed:
    case Finishing:
    case Flying:
    case Focusing: {
      // Without a maximum angle the tilt has no measure: the focus effect shows nothing.
      const float tilt = m_maxFocusingAngle != 0.0f ? std::fabs(m_angle) / m_maxFocusingAngle : 0.0f;
      RenderFocusFrame((1.0f - m_zoom) * tilt * 0.5f);
      RenderShade();
      RenderMarks();
      break;
    }
    case Focused:
      RenderShade();
      if (m_renderOnShot) RenderMarks();
      break;
    case Capturing:
      if (m_renderOnShot) {
        RenderShade();
        RenderMarks();
      }
      break;
    case Flashing:
      // The flash fills the whole area with white at the fading alpha.
      if (CResManager* res = resManager()) res->DrawColorRectInRect(m_area, aColor(m_flashAlpha, 1.0f, 1.0f, 1.0f));
      break;
    default:
      break;
  }
}

void CViewFinder::RenderFocusFrame(float strength) {
  if (!m_focusEffect) return;
  // With the grey overlay no blurred copy is ever made, so the grey rectangle at half the strength
  // is the only effect.
  if (m_greyOverlay) {
    if (CResManager* res = resManager()) res->DrawColorRectInRect(m_area, aColor(strength * 0.5f, 0.5f, 0.5f, 0.5f));
    return;
  }
  if (!m_blurred) return;
  ClipToArea clip(m_area);
  m_blurred->drawWholeInt(int16_t(m_area.x - kBlurRadius), int16_t(m_area.y - kBlurRadius),
                          aColor(strength, 1.0f, 1.0f, 1.0f));
}

// The shade picture's central window is scaled onto the current rectangle and the picture offset
// so the window sits on it: 152 wide on a 104-wide rectangle gives scale 2 and x = rect.x - 100;
// pictures smaller than the window fall back to plain bands.
void CViewFinder::RenderShade() {
  ClipToArea clip(m_area);
  const uint32_t color = aColor((1.0f - m_zoom) * m_shadeAlpha, 0.0f, 0.0f, 0.0f);
  if (m_shadeImage && m_shadeImage->getWidth() >= kShadeWindow && m_shadeImage->getHeight() >= kShadeWindow) {
    const plat::Vec2 scale{float(m_rect.width) / kShadeWindow, float(m_rect.height) / kShadeWindow};
    const float x = float(m_rect.x) - float(m_shadeImage->getWidth() - kShadeWindow) * 0.5f * scale.x;
    const float y = float(m_rect.y) - float(m_shadeImage->getHeight() - kShadeWindow) * 0.5f * scale.y;
    m_shadeImage->draw(x, y, nullptr, color, &scale, m_angle);
    return;
  }
  const int h4 = m_area.height / 4;
  const int w4 = m_area.width / 4;
  // The outer rectangle reaches beyond the area, where clipping cuts it, so the turned bands still
  // reach the area's edges.
  const aRect outer(int16_t(m_area.x - h4), int16_t(m_area.y - w4), uint16_t(m_area.width + 2 * h4),
                    uint16_t(m_area.height + 2 * w4));
  FillAroundRect(outer, m_rect, color, m_angle);
}

void CViewFinder::RenderMarks() {
  // Marks fade in as the zoom falls; the frame picture scales like the rectangle.
  if (!m_ready) return;
  const float alpha = 1.0f - m_zoom;
  if (m_frameImage) {
    const float s = FrameScale();
    const float angle = m_angle + (m_finderRect.height > m_finderRect.width ? kQuarterTurn : 0.0f);
    float x = float(m_rect.x) - (s * float(m_frameImage->getWidth()) - float(m_rect.width)) * 0.5f;
    float y = float(m_rect.y) - (s * float(m_frameImage->getHeight()) - float(m_rect.height)) * 0.5f;
    // Without a shade picture the frame moves by the same half pixel that the fallback bands use.
    if (!m_shadeImage) {
      x -= 0.5f;
      y -= 0.5f;
    }
    const plat::Vec2 scale{s, s};
    m_frameImage->draw(x, y, nullptr, aColor(alpha, 0.0f, 0.0f, 0.0f), &scale, angle);
    return;
  }
  // Fallback frame: a 4-pixel border at the shade alpha, plus a centre cross.
  const aRect outer(int16_t(m_rect.x - 4), int16_t(m_rect.y - 4), uint16_t(m_rect.width + 8),
                    uint16_t(m_rect.height + 8));
  FillAroundRect(outer, m_rect, aColor(alpha * m_shadeAlpha, 0.0f, 0.0f, 0.0f), m_angle);
  DrawCenterCross(m_rect, aColor(alpha, 0.0f, 0.0f, 0.0f), m_angle);
}

// The top and bottom bands span the full outer width and the sides only the inner height, so the
// four never overlap; an empty band, where inner touches outer, is skipped, and each pivot is
// given from the band's own corner so all turn about one centre.
void CViewFinder::FillAroundRect(const aRect& outer, const aRect& inner, uint32_t color, float angle) {
  CResManager* res = resManager();
  if (!res) return;
  const plat::Vec2 centre{float(inner.x) + float(inner.width) * 0.5f, float(inner.y) + float(inner.height) * 0.5f};
  const auto band = [&](int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) return;
    const plat::Vec2 pos{float(x) - 0.5f, float(y) - 0.5f};
    const plat::Vec2 pivot{centre.x - pos.x, centre.y - pos.y};
    res->DrawColorRect(pos, float(width), float(height), color, nullptr, angle, &pivot);
  };
  band(outer.x, outer.y, outer.width, inner.top() - outer.top());
  band(outer.x, inner.bottom(), outer.width, outer.bottom() - inner.bottom());
  band(outer.x, inner.y, inner.left() - outer.left(), inner.height);
  band(inner.right(), inner.y, outer.right() - inner.right(), inner.height);
}

// A 100x60 rectangle gives e = 10: a 10x1 bar from x + 45 at y + 30 and a 1x10 bar at x + 50 from
// y + 25.
void CViewFinder::DrawCenterCross(const aRect& rect, uint32_t color, float angle) {
  CResManager* res = resManager();
  if (!res) return;
  const int width = rect.width;
  const int height = rect.height;
  int e = std::max(width, height) / 10;
  if (e % 2) ++e;
  res->DrawColorRectInRect(aRect(int16_t(rect.x + (width - e) / 2), int16_t(rect.y + height / 2), uint16_t(e), 1),
                           color, nullptr, angle);
  res->DrawColorRectInRect(aRect(int16_t(rect.x + width / 2), int16_t(rect.y + (height - e) / 2), 1, uint16_t(e)),
                           color, nullptr, angle);
}

// The state is checked as soon as it is read, so a bad value fails before the rest of the block is
// read.
void CViewFinder::Serialize(aSerializeUnit& unit) {
  serializeValue(unit, m_state);
  if (unit.getMode() == aSerializeUnit::Loading && (m_state < Idle || m_state > Ended))
    throw aSerializeException(aSerialize::ErrBadData, "viewfinder state " + std::to_string(m_state));
  serializeRect(unit, m_area);
  serializeRect(unit, m_rect);
  for (float* value : {&m_zoom, &m_flightTime, &m_angle, &m_targetAngle}) serializeValue(unit, *value);
  serializeValue(unit, m_cyclesLeft);
  serializeValue(unit, m_flashAlpha);
  for (bool* flag : {&m_move, &m_autoShoot, &m_focusEffect, &m_greyOverlay, &m_takePhoto, &m_systemCursorShown,
                     &m_ready})
    serializeValue(unit, *flag);
  serializeOptionalImage(unit, m_blurred);
  // The save holds the copy's own pixels: the blur is made again from them.
  if (unit.getMode() == aSerializeUnit::Loading && m_blurred) {
    aImage::BlurParam blur;
    blur.radius = kBlurRadius;
    m_blurred->setEffect(aImage::EffectBlur, &blur);
  }
  serializeOptionalImage(unit, m_photo);
}

// Saving locks only a non-empty image, and the lock's info is used only after a successful lock;
// an idle unit does nothing.
void SerializeImage(aImage& image, aSerializeUnit& unit) {
  const aSerializeUnit::Mode mode = unit.getMode();
  if (mode == aSerializeUnit::Idle) return;
  uint32_t width = image.getWidth();
  uint32_t height = image.getHeight();
  aImage::LockInfo info;
  // A picture whose pixels cannot be read travels as an empty one, so the archive stays whole.
  if (mode == aSerializeUnit::Saving && width && height && !image.lock(info, nullptr, true)) width = height = 0;
  unit.serializeSize(width);
  unit.serializeSize(height);
  if (mode == aSerializeUnit::Loading) {
    if (width > 0xFFFF || height > 0xFFFF)
      throw aSerializeException(aSerialize::ErrBadData,
                                "image " + std::to_string(width) + " x " + std::to_string(height));
    // Checked in 64 bits so the product cannot overflow: 800x600 needs 1,920,000 bytes left before
    // the image is made.
    if (uint64_t(width) * height * 4 > unit.dataLeft()) throw aSerializeException(aSerialize::ErrNoData, "image");
    image.create(uint16_t(width), uint16_t(height));
    // A zero-sized image is still created, so loading replaces the old pixels with an empty
    // picture.
    if (!width || !height) return;
    if (!image.lock(info)) throw aSerializeException(aSerialize::ErrBadData, "image lock");
  }
  if (!width || !height) return;
  // Rows are copied one by one at the lock's pitch, since a row in memory may be longer than width
  // * 4 bytes.
  for (uint32_t y = 0; y < height; ++y) unit.serializeBytes(info.data + size_t(y) * info.pitch, size_t(width) * 4);
  image.unlock();
}

void SerializeViewFinder(aSerializeUnit& unit, CViewFinder& finder) {
  // A null child block leaves the finder untouched; endOperation closes the child after the
  // finder's data.
  aSerializeUnitPtr block = unit.beginObject(std::string(), 0);
  if (!block) return;
  aSerialize::serializeVersion(*block, 0);
  finder.Serialize(*block);
  block->endOperation();
}

// The camera viewfinder of the photo mini-games: an animated overlay that zooms in over the scene, may
// fly from a start point to its place, focuses with a damped tilt swing while the rest of the area is
// blurred or greyed, waits, and on a shot plays the camera sound, captures the screen inside its frame
// as a photo and fades a white flash.
//
// Model
// - Screen pixels. The finder works inside an area (its owner's viewport); the finder rectangle and the
//   start coordinate are relative to the area's top-left corner, the current rectangle (where the frame
//   is drawn this frame) is in screen coordinates. Angles are radians, clockwise.
// - The owner calls Update once a frame and reacts to the state it returns, and Render after drawing
//   the scene. States (State): 0 idle → Start 1 → 2 zoom-in (2/3 s) → 3 placed (no move), 5 flight, or
//   6 focusing swing → 7 focused (or the shot at once with auto shoot); Shoot → 8 capture (one frame) →
//   9 flash (0.4 s) → 10 ended (one frame) → 0; Finish → 4 fade-out (1 s) → 10.
// - Owned: the photo and the blurred copy of the area (shared image handles). Not owned: the camera
//   sound, the frame and shade pictures. The configuration (pictures, finder rectangle, start
//   coordinate, tuning values) is not saved: the owner loads it again; Serialize carries the running
//   state and both images.
// Failure: a missing sound or picture leaves its pointer empty (the managers log): the shot is silent,
// the shade becomes a plain darkening, the frame a plain border with a centre cross. The rectangle is not
// checked against the area (the shade and the focus effect are clipped to the area). Main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "ox2k/core/a_serialize.h"
#include "ox2k/util/a_rect.h"
#include "platform/render_types.h"

class aImage;
class aOptionsFile;
class aSound;

class CViewFinder {
 public:
  enum State : int32_t {
    Idle = 0,
    Started = 1,
    ZoomingIn = 2,
    Placed = 3,
    Finishing = 4,
    Flying = 5,
    Focusing = 6,
    Focused = 7,
    Capturing = 8,
    Flashing = 9,
    Ended = 10,
  };
  // Where the finder starts before it flies, relative to the area.
  using Coord = std::pair<int32_t, int32_t>;

  // Shade alpha 0.5, move time 1.5 s, maximum focusing angle 0.25, 3 focusing cycles, speed 1,
  // photographing angle 0; pictures, rectangles and coordinates zero; state 0, not ready.
  CViewFinder();
  // Releases the photo and the blurred copy.
  ~CViewFinder();
  CViewFinder(const CViewFinder&) = delete;
  CViewFinder& operator=(const CViewFinder&) = delete;

  // Area := the whole screen; photo and blurred copy released; "camera_sound" and "viewfinder_shadow"
  // looked up (empty group; a missing one is logged by its manager); state 0; ready.
  void Reset();
  // Reads the keys of the section (ViewFinderImage, ViewFinderRect, RenderViewFinderOnShot,
  // StartFinderCoord, PhotoRamkaAlpha, FinderMoveTime, MaxFocusingAngle, FocusingCycles, FocusingSpeed,
  // PhotographingAngle); an absent key keeps the current value (ViewFinderImage: no frame picture,
  // RenderViewFinderOnShot: false). Nothing when the section is absent; the current section changes.
  void Load(aOptionsFile& options, const std::string& section);
  void SetTarget(const aRect& finderRect, const Coord& startCoord, aImage* frameImage, bool renderOnShot,
                 float shadeAlpha);
  void SetFocusParams(float moveTime, float maxFocusingAngle, uint32_t focusingCycles, float focusingSpeed,
                      float photographingAngle);
  // The area, then the current rectangle recomputed.
  void SetArea(const aRect& area);
  // Starts the zoom-in at twice the size (state 1) with the five flags; the angle at the maximum
  // focusing angle.
  void Start(bool move, bool autoShoot, bool focusEffect, bool greyOverlay, bool takePhoto);
  // The camera sound plays; with takePhoto the next Update captures the frame (state 8, the system
  // cursor hidden until the capture is made), else straight to the flash (state 9, the photo kept).
  void Shoot(bool takePhoto);
  // The frame fades out (state 4).
  void Finish();
  // The current rectangle centred on the mouse, kept inside the area together with the frame picture
  // that stands out of it; the finder rectangle stays.
  void FollowMouse();
  // One step of dt seconds; the state after it.
  int32_t Update(float dt);
  // Draws by state: focus effect, shade and frame while zooming, flying and focusing; the shade (and
  // with render on shot the frame) while focused; the white flash.
  void Render();
  // The running state and both images (the configuration is not saved). Throws the archive's errors.
  void Serialize(aSerialize::aSerializeUnit& unit);

  // The photo is released.
  void ReleasePhoto() { m_photo.reset(); }
  // The frame picture is drawn only while ready (set by Reset).
  void SetReady(bool ready) { m_ready = ready; }

  int32_t GetState() const { return m_state; }
  const aRect& GetRect() const { return m_rect; }
  const aRect& GetArea() const { return m_area; }
  const aRect& GetFinderRect() const { return m_finderRect; }
  const Coord& GetStartCoord() const { return m_startCoord; }
  float GetAngle() const { return m_angle; }
  float GetTargetAngle() const { return m_targetAngle; }
  float GetZoom() const { return m_zoom; }
  float GetFlightTime() const { return m_flightTime; }
  float GetFlashAlpha() const { return m_flashAlpha; }
  uint32_t GetCyclesLeft() const { return m_cyclesLeft; }
  float GetShadeAlpha() const { return m_shadeAlpha; }
  float GetMoveTime() const { return m_moveTime; }
  float GetMaxFocusingAngle() const { return m_maxFocusingAngle; }
  uint32_t GetFocusingCycles() const { return m_focusingCycles; }
  float GetFocusingSpeed() const { return m_focusingSpeed; }
  float GetPhotographingAngle() const { return m_photographingAngle; }
  bool IsRenderOnShot() const { return m_renderOnShot; }
  bool IsReady() const { return m_ready; }
  bool IsTakePhoto() const { return m_takePhoto; }
  aImage* GetFrameImage() const { return m_frameImage; }
  aImage* GetShadeImage() const { return m_shadeImage; }
  aSound* GetCameraSound() const { return m_cameraSound; }
  // The captured photo; empty until a shot with a photo.
  const std::shared_ptr<aImage>& GetPhoto() const { return m_photo; }
  const std::shared_ptr<aImage>& GetBlurredCopy() const { return m_blurred; }

  // Fills the four bands of outer outside inner in the colour, each turned by the angle about the
  // centre of inner, so that they turn together as one frame.
  static void FillAroundRect(const aRect& outer, const aRect& inner, uint32_t color, float angle);
  // A cross of a tenth of the rectangle's longer side (made even) at its centre.
  static void DrawCenterCross(const aRect& rect, uint32_t color, float angle);

 private:
  void UpdateRect();
  // The frame picture's scale: the current rectangle's width over the finder rectangle's.
  float FrameScale() const;
  // How far the frame picture, centred on the current rectangle, stands out of it on each side
  // (negative when it is smaller); zero without a picture.
  plat::Vec2 FrameOverhang() const;
  // False when the swing has ended.
  bool UpdateFocusing(float dt);
  void TakePhoto();
  void RenderFocusFrame(float strength);
  void RenderShade();
  void RenderMarks();

  aSound* m_cameraSound = nullptr;
  aImage* m_frameImage = nullptr;
  aImage* m_shadeImage = nullptr;
  aRect m_finderRect;
  Coord m_startCoord{0, 0};
  float m_shadeAlpha = 0.5f;
  float m_moveTime = 1.5f;
  float m_maxFocusingAngle = 0.25f;
  uint32_t m_focusingCycles = 3;
  float m_focusingSpeed = 1.0f;
  float m_photographingAngle = 0.0f;
  bool m_renderOnShot = false;
  int32_t m_state = Idle;
  aRect m_area;
  aRect m_rect;
  float m_zoom = 0.0f;
  float m_flightTime = 0.0f;
  float m_angle = 0.0f;
  float m_targetAngle = 0.0f;
  uint32_t m_cyclesLeft = 0;
  float m_flashAlpha = 0.0f;
  bool m_move = false;
  bool m_autoShoot = false;
  bool m_focusEffect = false;
  bool m_greyOverlay = false;
  bool m_takePhoto = false;
  bool m_systemCursorShown = false;
  bool m_ready = false;
  std::shared_ptr<aImage> m_blurred;
  std::shared_ptr<aImage> m_photo;
};

// An image's size and pixels: width and height as size values, then the rows of A8R8G8B8 pixels. Loading
// remakes the image at the saved size; a side above 65535 is refused with ErrBadData, pixels beyond the
// bytes left with ErrNoData, both before anything is made.
void SerializeImage(aImage& image, aSerialize::aSerializeUnit& unit);
// The finder as an anonymous child: version byte 0, then its own block.
void SerializeViewFinder(aSerialize::aSerializeUnit& unit, CViewFinder& finder);

// Advanced animations: named blocks of frames run by a play list, read from an ini file.
//
// Model
// - A block is a list of frames, each a rectangle of an image with a displacement inside the animation's
//   Width × Height area. A frame holds its own aImage handle, so a copy of the animation keeps drawing
//   after the image manager has let the picture go; a frame whose texture name was missing has no image
//   and draws nothing.
// - The play list runs blocks in file order, each with its own frame rate, passes (0 = endless),
//   direction and ping-pong. The whole list runs NLoops passes (0 = endless), faster or slower by Speed,
//   backward with Reverse, and turns after each pass with PingPong. A block starting while the animation
//   runs backward runs backward too.
// - The global frame counts the frames shown over the whole play list (total frames: each entry adds
//   passes × block frames, an endless entry −1); SetFrame puts the animation on the state playing would
//   have reached at a global frame, for restoring saved positions.
// - Time spent beyond a frame carries over to the next one, across blocks, so a large step advances
//   several frames.
// - The file (sections in file order; keys and names compare exactly):
//     [_General_] Width, Height, Speed (1.0), Reverse, PingPong, NLoops (1), PixelIndent, AutoStart, ShowStoped
//     [_Play_]    block name = (Fps=30)(NLoops=1)(Reverse=0)(PingPong=0)
//     [block]     Texture = image name; AutoFrames = n; Frame = (Disp=dx dy)(Rect=x y w h)
// Life cycle: Load resets everything and reads the file; the animation is then playing when AutoStart is
// set; Play restarts it; a finite run stops by itself on its last frame, which stays drawable with
// ShowStoped; paused freezes it.
// Failure: a missing file is logged ("aAdvAnim::Load(). File '%s' not exist!") and loads nothing; a
// missing texture is logged by the image manager; a play entry naming no block section, or a block
// without frames, plays nothing and is passed over. A play list that shows no frame at all stops at the
// end of its pass instead of cycling forever. Main thread only.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ox2k/gfx/a_image.h"
#include "ox2k/util/a_rect.h"
#include "platform/render_types.h"

class aAdvAnim;
class aImageManager;

namespace advAnim {

struct aAdvAnimFrame {
  std::optional<aImage> image;  // none when the block's texture was missing
  aRect rect;                   // source rectangle in the image
  int32_t dx = 0;               // displacement inside the animation's area
  int32_t dy = 0;
};

// One block and its playback state while a play entry runs it.
class aAdvAnimBlock {
 public:
  explicit aAdvAnimBlock(aAdvAnim* owner = nullptr) : owner(owner) {}
  virtual ~aAdvAnimBlock() = default;

  // Starts a pass with the play entry's settings and the animation's speed and direction; a block
  // without frames does not start (it counts as finished at once). An fps that is not above 0 keeps
  // each frame for ever.
  void Start(int32_t fps, int32_t loops, bool reverse, bool pingPong, float speed, bool animationReversed);
  // Plays dt seconds and gives the seconds left over once the current frame ran out (0 while it goes
  // on; dt itself when not playing). stepped tells whether another frame (or the next pass) became
  // current. A speed that is not above 0 freezes the block.
  float Update(float dt, bool& stepped);
  // Reverses the direction, keeping the position inside the current frame.
  void Turn();
  // The current frame, or null.
  const aAdvAnimFrame* Current() const { return currentFrame < frames.size() ? &frames[currentFrame] : nullptr; }

  std::vector<aAdvAnimFrame> frames;
  aAdvAnim* owner;  // whose Width and Height cut the automatic frames
  int32_t fps = 30;
  int32_t loops = 1;
  bool reverse = false;
  bool pingPong = false;
  float speed = 1.0f;
  bool animationReversed = false;  // the animation's direction when the block started
  bool playing = false;
  bool backward = false;
  uint32_t currentFrame = 0;
  float time = 0.0f;  // spent on the current frame; backward: left on it
  float frameDuration = 0.0f;
  int32_t loopCount = 0;
};

}  // namespace advAnim

class aAdvAnim {
 public:
  struct PlayEntry {
    std::string block;
    int32_t fps = 30;
    int32_t loops = 1;  // 0 endless
    bool reverse = false;
    bool pingPong = false;
  };
  using BlockMap = std::map<std::string, advAnim::aAdvAnimBlock>;

  aAdvAnim() = default;
  // Copies name, settings, state, blocks and play list; the copy's blocks refer to the copy.
  aAdvAnim(const aAdvAnim& other);
  // Users make copies; assigning one animation over another is not needed.
  aAdvAnim& operator=(const aAdvAnim& other) = delete;
  virtual ~aAdvAnim() = default;

  // Called when another frame is shown, when a play entry's block starts, when the play list ends a
  // pass. Nothing here; for derived classes.
  virtual void OnFrame() {}
  virtual void OnBlock() {}
  virtual void OnLoop() {}

  // Reads the file, taking textures from images (none without a manager) by name within group. False,
  // logged, when the file does not exist (the animation is left as it was).
  bool Load(const std::string& path, aImageManager* images, const std::string& group);
  // Starts from the first play entry (the last when Reverse is set); nothing without play entries.
  void Play();
  // Plays dt seconds; nothing while not playing or paused.
  void Update(float dt);
  // Sets Reverse and the current direction; a running block turns when its direction no longer fits.
  void SetReverse(bool reverse);
  // Goes to global frame n; false (nothing changed) when n is not below the total, when not playing or
  // when an endless entry comes before frame n.
  bool SetFrame(uint32_t n);
  // Draws the current frame at pos + offset × scale; nothing when neither playing nor ShowStoped, or
  // without a frame or image. flags 2 mirrors horizontally, 1 vertically, inside the Width × Height area;
  // with an angle, every frame turns about center (default the middle of the area).
  void Draw(const plat::Vec2& pos, uint32_t color = 0xFFFFFFFF, const plat::Vec2* scale = nullptr, float angle = 0.0f,
            const plat::Vec2* center = nullptr, int32_t flags = 0) const;
  // The ARGB pixel of the current frame at (x, y) from the animation's position, mirrored like Draw; 0
  // outside the frame or without a frame or image.
  uint32_t GetPixel(int x, int y, int32_t flags = 0) const;

  const std::string& GetName() const { return m_name; }
  float GetSpeed() const { return m_speed; }
  int32_t GetLoops() const { return m_loops; }
  bool IsReverse() const { return m_reverse; }
  bool IsPixelIndent() const { return m_pixelIndent; }
  int32_t GetWidth() const { return m_width; }
  int32_t GetHeight() const { return m_height; }
  int32_t GetTotalFrames() const { return m_totalFrames; }
  int32_t GetGlobalFrame() const { return m_globalFrame; }
  uint32_t GetEntry() const { return m_entry; }
  int32_t GetLoopCount() const { return m_loopCount; }
  bool IsBackward() const { return m_backward; }
  const BlockMap& GetBlocks() const { return m_blocks; }
  const std::vector<PlayEntry>& GetPlayList() const { return m_playList; }
  // The current play entry's block, or null.
  const advAnim::aAdvAnimBlock* GetCurrentBlock() const;

  bool playing = false;
  bool paused = false;
  bool showStopped = false;  // "ShowStoped"
  bool pingPong = false;

 private:
  advAnim::aAdvAnimBlock* CurrentBlock();
  advAnim::aAdvAnimBlock* FindBlock(const std::string& name);
  void StartBlock();
  // Appends count frames of Width × Height cut from image (see the file format).
  void CutFrames(advAnim::aAdvAnimBlock& block, const std::optional<aImage>& image, int32_t count) const;
  void CountTotal();
  void FixOwners();

  std::string m_name;
  float m_speed = 1.0f;
  int32_t m_loops = 1;
  bool m_reverse = false;
  bool m_pixelIndent = false;
  int32_t m_width = 0;
  int32_t m_height = 0;
  int32_t m_totalFrames = 0;
  int32_t m_globalFrame = 0;
  uint32_t m_entry = 0;
  int32_t m_loopCount = 0;
  bool m_backward = false;
  bool m_entryChanged = false;  // the entry's block starts at the next update
  bool m_shown = false;         // a block has shown a frame in this pass of the play list
  BlockMap m_blocks;
  std::vector<PlayEntry> m_playList;
};

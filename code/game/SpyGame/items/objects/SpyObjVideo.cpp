#include "game/SpyGame/items/objects/SpyObjVideo.h"

#include "ox2k/sound/a_theoraVideo.h"

namespace {

// Decoder calls tried for the first picture when the video opens. Each call reads as many packets as it
// takes and ends on a new frame, a repeat of the frame before or the end of the data; a new decoder
// passes over empty packets by itself, so the first call normally brings the picture, and the bound
// only keeps repeats from holding the room up.
constexpr int kFirstPictureDecodes = 8;

}  // namespace

const bool CSpyObjVideo::ms_registered = CSpyObjVideo::RegisterClass();

std::shared_ptr<CSpyObject> CSpyObjVideo::Create() { return std::make_shared<CSpyObjVideo>(); }

bool CSpyObjVideo::RegisterClass() { return SpyObjClassRegistry::Get().Register(GetClassStaticName(), &Create); }

CSpyObject& CSpyObjVideo::CopyFrom(const CSpyObject& other) {
  if (&other == this) return *this;
  CSpyObject::CopyFrom(other);
  if (other.GetClassName() == GetClassName() && static_cast<const CSpyObjVideo&>(other).m_video)
    m_video = std::make_shared<aTheoraVideo>();
  return *this;
}

void CSpyObjVideo::Load(const std::string& name, const std::string& group, aOptionsFile& options,
                        const std::string& folder) {
  CSpyObject::Load(name, group, options, folder);
  m_video = std::make_shared<aTheoraVideo>();
}

void CSpyObjVideo::Play() {
  if (!m_video) return;
  if (!m_video->Play(GetVideoPath(), true, false, std::string(), std::string(), std::string(), nullptr, true, false))
    return;
  // The first picture at once: a room drawn before it has run a frame (the room behind a close-up that a
  // continued game starts in) shows the video, not an empty black frame. While the seek index is being
  // built the picture comes with the index's last step instead.
  m_firstPictureLeft = 0.0;
  for (int call = 0; call < kFirstPictureDecodes && !m_video->IsBuildingIndex() && m_video->GetCurrentFrame() < 0;
       ++call) {
    if (!m_video->DecodeNextFrame()) return;
  }
  m_video->ConvertFrame();
  // The player would show a frame at its first update; this one is shown already and keeps its own time.
  if (m_video->GetCurrentFrame() >= 0) m_firstPictureLeft = m_video->GetFrameDuration();
}

bool CSpyObjVideo::IsPlaying() const { return m_video && m_video->IsOpened(); }

void CSpyObjVideo::FrameMove(float dt) {
  if (m_paused || !m_video) return;
  if (m_firstPictureLeft > 0.0) {
    // The first picture's time runs out first; only what goes beyond it reaches the player.
    m_firstPictureLeft -= double(dt);
    if (m_firstPictureLeft >= 0.0) return;
    dt = float(-m_firstPictureLeft);
    m_firstPictureLeft = 0.0;
  }
  m_video->Update(dt);
}

float CSpyObjVideo::GetWidth() const {
  return m_video && m_video->IsOpened() ? float(m_video->GetFrameWidth()) * m_zoom.x : 0.0f;
}

float CSpyObjVideo::GetHeight() const {
  return m_video && m_video->IsOpened() ? float(m_video->GetFrameHeight()) * m_zoom.y : 0.0f;
}

void CSpyObjVideo::Render() {
  if (m_video) m_video->Draw(m_pos.x, m_pos.y, GetDrawColor(), nullptr, &m_zoom, m_angle, &m_center);
}

void CSpyObjVideo::RenderIcon() {
  const aTheoraVideo* v = m_icon ? m_icon.get() : m_video.get();
  if (v) v->Draw(m_pos.x, m_pos.y, 0xFFFFFFFF, nullptr, nullptr, m_angle, &m_center);
}

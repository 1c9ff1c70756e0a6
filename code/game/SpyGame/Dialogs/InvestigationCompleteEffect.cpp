/*
 * Runs the investigation-complete finale as a timed state machine. Init gathers the jingle, the
 * numbered particle systems and the duration, and Start silences everything and restarts the
 * clock. Update advances the time and steps the state, and Render draws the overlay, the particles
 * and the picture from the values GetDrawValues derives.
 */
#include "game/SpyGame/Dialogs/InvestigationCompleteEffect.h"

#include <algorithm>
#include <cstdio>

#include "game/resources/ParticleManager.h"
#include "game/resources/ResManager.h"
#include "ox2k/gfx/a_gdi.h"
#include "ox2k/gfx/a_graphServer.h"
#include "ox2k/gfx/a_image.h"
#include "ox2k/gfx/a_imageManager.h"
#include "ox2k/gfx/a_particleSystem.h"
#include "ox2k/sound/a_musicManager.h"
#include "ox2k/sound/a_sound.h"

namespace {

// Seconds the particles are advanced at once when the effect starts.
constexpr float ParticleLead = 0.4f;

// Width and height are zero without a graph server, so the particles then start at the origin.
void screenSize(float& width, float& height) {
  const aGraphServer* graph = aGraphServer::current();
  width = graph ? graph->screenWidth() : 0.0f;
  height = graph ? graph->screenHeight() : 0.0f;
}

}  // namespace

void CInvestigationCompleteEffect::Init() {
  if (m_state != Idle) return;
  m_resManager = CResManager::getSingleton();
  m_sound = m_resManager ? m_resManager->FindSound("game_end") : nullptr;
  m_particles.clear();
  if (CParticleManager* particles = m_resManager ? m_resManager->GetParticleManager() : nullptr) {
    // Names are probed from 1 upwards, and the first missing one ends the search: with _1 and _2
    // loaded and _3 missing, two systems are used even if _4 exists.
    for (unsigned n = 1;; ++n) {
      char name[32];
      std::snprintf(name, sizeof(name), "Inv_complete_%u", n);
      if (!particles->IsParticleLoaded(name, "")) break;
      m_particles.push_back(particles->GetParticle(name, ""));
    }
  }
  // Whole seconds of the jingle.
  m_duration = m_sound ? static_cast<float>(m_sound->GetLength() / 1000) : DefaultDuration;
  // A jingle of 6500 ms gives T = 6 s through the integer division above. Finished also means
  // ready: Start refuses only Idle, so a running effect can be restarted.
  m_state = Finished;
}

void CInvestigationCompleteEffect::Start(bool endGame) {
  if (m_state == Idle) return;
  if (aMusicManager* music = m_resManager ? m_resManager->GetMusicManager() : nullptr) music->Stop(false);
  // All sounds stop before the jingle starts, so this stop does not silence the jingle.
  aSound::ms_Engine.Stop();
  if (m_sound) m_sound->Play(false, false);
  aImageManager* images = m_resManager ? m_resManager->GetImageManager() : nullptr;
  const char* picture = endGame ? "The_end" : "Investigation_complete";
  m_picture = images && images->HasImage(picture) ? images->GetImage(picture) : nullptr;
  float width = 0.0f;
  float height = 0.0f;
  screenSize(width, height);
  for (aParticleSystem* particles : m_particles) {
    particles->reset();
    particles->startAt(width / 2.0f, height / 2.0f);
    // The particles are advanced ahead so they are already spread on the first drawn frame.
    particles->update(ParticleLead);
  }
  m_time = 0.0f;
  m_final = endGame;
  m_state = ZoomIn;
}

void CInvestigationCompleteEffect::Stop() {
  if (m_state != Idle && m_state != Finished) m_state = Finished;
}

void CInvestigationCompleteEffect::Update(float dt) {
  if (m_state == Idle || m_state == Finished) return;
  m_time += dt;
  for (aParticleSystem* particles : m_particles) particles->update(dt);
  switch (m_state) {
    case ZoomIn:
      // With T = 10 s the steps fall past 5, 6, 7 and 10 s. With T = 7 s, T − 4 = 3 has already
      // passed at 3.5 s, so Shown lasts one frame.
      if (m_time > m_duration / 2.0f) m_state = Shown;
      break;
    case Shown:
      if (m_time > m_duration - 4.0f) m_state = FadeOut;
      break;
    case FadeOut:
      if (m_time > m_duration - 3.0f) m_state = Black;
      break;
    case Black:
      if (m_time > m_duration) Stop();
      break;
    default:
      break;
  }
}

void CInvestigationCompleteEffect::GetDrawValues(float& scale, float& pictureAlpha, float& overlayAlpha) const {
  scale = 1.5f;
  pictureAlpha = 0.0f;
  overlayAlpha = 0.0f;
  switch (m_state) {
    case ZoomIn: {
      // A jingle under a second (T = 0) zooms in no time; u never passes 1 whatever the frame length.
      const float u = m_duration > 0.0f ? std::clamp(m_time / (m_duration / 2.0f), 0.0f, 1.0f) : 1.0f;
      // Halfway in, u = 0.5 gives scale 0.95, picture alpha 0.8 and overlay alpha 0.5.
      scale = 0.4f + (1.5f - 0.4f) * u;
      pictureAlpha = 0.6f + 0.4f * u;
      overlayAlpha = u;
      break;
    }
    case Shown:
      pictureAlpha = 1.0f;
      overlayAlpha = 1.0f;
      break;
    case FadeOut:
      // With a jingle of 6 s or less the fade begins after T - 3 s has passed: the picture is gone then.
      pictureAlpha = std::clamp(m_duration - 3.0f - m_time, 0.0f, 1.0f);
      overlayAlpha = 1.0f;
      break;
    case Black:
      overlayAlpha = 1.0f;
      break;
    default:
      break;
  }
}

void CInvestigationCompleteEffect::Render() {
  if (m_state == Idle || m_state == Finished || !m_resManager) return;
  float width = 0.0f;
  float height = 0.0f;
  screenSize(width, height);
  const aRect screen(0, 0, static_cast<uint16_t>(width), static_cast<uint16_t>(height));
  // After the last investigation, an opaque black fill lies under everything, so nothing of the
  // room shows through a partly transparent overlay.
  if (m_final) m_resManager->DrawColorRectInRect(screen, 0xFF000000);
  float scale = 0.0f;
  float pictureAlpha = 0.0f;
  float overlayAlpha = 0.0f;
  GetDrawValues(scale, pictureAlpha, overlayAlpha);
  aGDI& gdi = m_resManager->GetGDI();
  // The overlay is black with only the alpha set: an overlay alpha of 0.5 gives 0x7F000000.
  gdi.color = static_cast<uint32_t>(overlayAlpha * 255.0f) << 24;
  gdi.drawRectXYWH(0.0f, 0.0f, width, height, true);
  for (aParticleSystem* particles : m_particles) particles->render();
  if (pictureAlpha != 0.0f && m_picture) {
    // The picture is centred at the current scale: a 400-pixel-wide picture at 1.5 on a 1024-pixel
    // screen gives x = 212.
    const float x = (width - m_picture->getWidth() * scale) / 2.0f;
    const float y = (height - m_picture->getHeight() * scale) / 2.0f;
    const plat::Vec2 zoom{scale, scale};
    const uint32_t alpha = static_cast<uint32_t>(pictureAlpha * 255.0f) << 24;
    m_picture->drawWhole(x, y, alpha | 0x00FFFFFF, &zoom);
  }
}

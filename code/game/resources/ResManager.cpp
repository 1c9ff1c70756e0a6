/*
 * Owns every resource manager, wires the particle and animation managers to the image manager, and
 * runs a loading batch in budgeted steps. BeginLoading sums the queued image, sound and music
 * costs into m_weights and m_totalCost. Each LoadStep lets the managers charge their loaded weight
 * into the shared static step record, and GetLoadingProgress divides the running sum by the total.
 * The fill image used by the DrawColorRect family is set once here and reused by every call.
 */
#include "game/resources/ResManager.h"

#include "game/resources/AnimManager.h"
#include "game/resources/ParticleManager.h"
#include "ox2k/core/a_localeServer.h"
#include "ox2k/gfx/a_advAnimManager.h"
#include "ox2k/gfx/a_imageManager.h"
#include "ox2k/sound/a_musicManager.h"
#include "ox2k/sound/a_sound.h"
#include "ox2k/sound/a_soundManager.h"
#include "platform/clock.h"

CResManager::CResManager() : m_fill(1, 1) {
  m_images = std::make_unique<aImageManager>();
  m_sounds = std::make_unique<aSoundManager>();
  m_locale = std::make_unique<aLocaleServer>();
  m_music = std::make_unique<aMusicManager>();
  m_particles = std::make_unique<CParticleManager>();
  m_anims = std::make_unique<CAnimManager>();
  m_advAnims = std::make_unique<aAdvAnimManager>();

  // The fill image: one white pixel that DrawColorRect tints and stretches. Without a graph server
  // there is nothing to lock, and nothing will be drawn.
  aImage::LockInfo info;
  if (m_fill.lock(info)) {
    info.SetColorAt(0, 0, 0xFFFFFFFF);
    m_fill.unlock();
  }

  m_particles->Init(m_images.get(), "particles");
  m_anims->SetImageManager(m_images.get());
  m_advAnims->SetImageManager(m_images.get());

  // Loading costs per file extension: factor × max(size, 1024 bytes).
  m_images->SetExtWeight("png", 15.230181f, 1024);
  m_images->SetExtWeight("jpg", 40.593037f, 1024);
  m_images->SetExtWeight("jng", 126.943245f, 1024);
  m_images->SetExtWeight("bmp", 17.62885f, 1024);
  m_images->SetLoadCallback(&CResManager::OnResourceLoaded);
  m_sounds->SetExtWeight("ogg", 90.618645f, 1024);
  m_sounds->SetExtWeight("mp3", 38.64535f, 1024);
  m_sounds->SetExtWeight("wav", 2.711985f, 1024);
  m_sounds->SetLoadCallback(&CResManager::OnResourceLoaded);
  m_music->SetExtWeight("ogg", 8.430028f, 1024);
  m_music->SetExtWeight("mp3", 1.0f, 1024);
  m_music->SetExtWeight("wav", 2.622646f, 1024);
  m_music->SetLoadCallback(&CResManager::OnResourceLoaded);
  // PrepareLoading gathers no particle costs, so this weight never enters the progress.
  m_particles->SetExtWeight("psys", 1.0f, 1024);
  m_particles->SetLoadCallback(&CResManager::OnResourceLoaded);
}

CResManager::~CResManager() {
  // The particle and animation managers are released before the image manager, whose pointer they
  // were given.
  m_particles.reset();
  m_anims.reset();
  m_advAnims.reset();
  m_images.reset();
  m_music.reset();
  m_sounds.reset();
  m_locale.reset();
  m_weights.clear();
}

void CResManager::OnResourceLoaded(const void* arg) {
  CResManager* self = getSingleton();
  // Does nothing while no instance exists or no hook is set.
  if (self && self->m_hook) self->m_hook(arg);
}

aSound* CResManager::FindSound(const std::string& name, const std::string& group) const {
  return m_sounds && m_sounds->IsSoundLoaded(name, group) ? m_sounds->GetSound(name, group) : nullptr;
}

std::wstring CResManager::GetString(const std::string& id, const std::string& group) const {
  return m_locale->getString(id, group);
}

aParticleSystem* CResManager::GetParticle(const std::string& name, const std::string& group) {
  return m_particles->GetParticle(name, group);
}

void CResManager::DrawColorRect(const plat::Vec2& pos, float width, float height, uint32_t color,
                                const plat::Vec2* scale, float angle, const plat::Vec2* center) {
  // Example: 200 × 100 with scale (2, 0.5) stretches the white pixel to 400 × 50.
  const plat::Vec2 size{width * (scale ? scale->x : 1.0f), height * (scale ? scale->y : 1.0f)};
  // The image draw takes a rotation centre in pixels of the (1×1) image: a fraction of the rectangle.
  plat::Vec2 fraction{};
  const plat::Vec2* drawCenter = center;
  if (angle != 0.0f && center) {
    // Example: centre (100, 50) in a 200 × 100 rectangle becomes (0.5, 0.5), the middle; with
    // angle 0 the centre is passed on unchanged.
    fraction = {center->x / width, center->y / height};
    drawCenter = &fraction;
  }
  m_fill.draw(pos.x, pos.y, nullptr, color, &size, angle, drawCenter, 0);
}

void CResManager::DrawColorRectWH(const plat::Vec2& pos, uint32_t width, uint32_t height, uint32_t color,
                                  const plat::Vec2* scale, float angle, const plat::Vec2* center) {
  DrawColorRect(pos, float(width), float(height), color, scale, angle, center);
}

void CResManager::DrawColorRectInRect(const aRect& rect, uint32_t color, const plat::Vec2* scale, float angle,
                                      const plat::Vec2* center) {
  DrawColorRect(plat::Vec2{float(rect.x), float(rect.y)}, float(rect.width), float(rect.height), color, scale, angle,
                center);
}

void CResManager::ClearTasks() {
  m_images->ClearTasks();
  m_sounds->ClearTasks();
  m_music->ClearTasks();
  m_particles->ClearTasks();
  m_advAnims->ClearTasks();
  // The animation manager keeps its own file queue, which is cleared by ClearQueue instead of
  // ClearTasks.
  m_anims->ClearQueue();
}

void CResManager::PrepareLoading() {
  m_loadedCost = 0.0f;
  m_finished = false;
  m_weights.clear();
  m_images->GetTaskWeights(m_weights);
  m_sounds->GetTaskWeights(m_weights);
  m_music->GetTaskWeights(m_weights);
  m_totalCost = 0.0f;
  for (const float weight : m_weights) m_totalCost += weight;
}

void CResManager::BeginLoading() {
  PrepareLoading();
  // Moving the cursors back to the first task is what makes tasks left queued from an earlier
  // batch load again.
  m_images->ResetTaskCursor();
  m_sounds->ResetTaskCursor();
  m_music->ResetTaskCursor();
}

void CResManager::LoadStep() {
  // The shared record is restarted at each step, so the 100 ms budget counts from this call and
  // the loaded weight covers only this step.
  ms_step.startTick = plat::tickCountMs();
  ms_step.loadedWeight = 0.0f;
  ms_step.budgetMs = StepBudgetMs;
  if (m_music->HasPendingTasks()) m_music->LoadTasksStep(m_weights, ms_step);
  // Each manager runs only once the ones before it have nothing pending, so a single step can
  // finish the music and then go on to images under the same step record.
  if (!m_music->HasPendingTasks() && m_images->HasPendingTasks()) m_images->LoadTasksStep(m_weights, ms_step);
  if (!m_music->HasPendingTasks() && !m_images->HasPendingTasks() && m_sounds->HasPendingTasks())
    m_sounds->LoadTasksStep(m_weights, ms_step);
  // Particles and animations load with no budget, in the same step that first finds the other
  // three queues empty.
  if (!m_music->HasPendingTasks() && !m_images->HasPendingTasks() && !m_sounds->HasPendingTasks()) {
    m_particles->LoadAllTasks();
    m_anims->LoadQueuedFiles();
    m_advAnims->LoadAllTasks();
    m_finished = true;
  }
  // Example: with a total of 400 and 100 already loaded, a step whose managers charge 100 moves
  // the progress from 0.25 to 0.5.
  m_loadedCost += ms_step.loadedWeight;
}

float CResManager::GetLoadingProgress() const {
  // A batch without costed tasks has no ratio: it shows empty until it finishes, then full.
  if (!(m_totalCost > 0.0f)) return m_finished ? 1.0f : 0.0f;
  return m_loadedCost / m_totalCost;
}

void CResManager::UnloadAll() {
  m_images->UnloadAll();
  m_sounds->UnloadAll();
  m_music->UnloadAll();
  m_particles->UnloadAll();
  m_anims->UnloadAll();
  m_advAnims->UnloadAll();
}

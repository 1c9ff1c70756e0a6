// The game's resource manager: the process-wide owner of the resource managers and the loader that fills
// them in time-budgeted steps while the loading screen shows the progress.
//
// Model
// - One instance (aSingleton), made by the application after the graph and input servers and deleted at
//   shutdown. It owns, made in this order: the image, sound, locale (text tables), music, particle,
//   frame-animation and advanced-animation managers; particles, frame and advanced animations take their
//   textures from the image manager (particles under the group "particles"). It also holds an aGDI for
//   immediate primitives and a 1×1 white image that DrawColorRect stretches into filled rectangles.
// - A loading batch: ClearTasks, then the managers' lists and files are queued, BeginLoading measures the
//   batch (the costs of the queued image, sound and music tasks, in that order, from file sizes and
//   per-extension factors) and LoadStep runs once per frame until IsLoadingFinished. One step shares a
//   100 ms budget among music, then images, then sounds; when none of them has pending tasks it loads
//   every queued particle system, animation file and advanced animation at once and sets the finished
//   flag. Each loaded task charges the front cost of the queue, whatever its manager, so the progress
//   (loaded ÷ total cost) moves evenly while music loads first.
// - Queued tasks stay queued after loading (only the managers' cursors move): a new BeginLoading counts
//   and loads them again unless ClearTasks ran in between.
// Failure: a file a manager cannot load is that manager's to log; the step charges its cost and goes on.
// Main thread only.
#pragma once
#include <memory>
#include <string>

#include "ox2k/core/a_baseManager.h"
#include "ox2k/gfx/a_gdi.h"
#include "ox2k/gfx/a_image.h"
#include "ox2k/util/a_criticalSection.h"
#include "ox2k/util/a_rect.h"
#include "ox2k/util/a_singleton.h"
#include "platform/render_types.h"

class aImageManager;
class aSound;
class aSoundManager;
class aLocaleServer;
class aMusicManager;
class aAdvAnimManager;
class aParticleSystem;
class CParticleManager;
class CAnimManager;

class CResManager : public aCriticalSection, public aSingleton<CResManager> {
 public:
  // Called for every loaded resource with its file name; nothing in the game sets one.
  using ResourceHook = void (*)(const void* arg);

  // The time one loading step may take.
  static constexpr uint32_t StepBudgetMs = 100;

  // Makes every manager and the fill image; needs the graph server for the fill image (without one the
  // image is empty and DrawColorRect draws nothing).
  CResManager();
  ~CResManager() override;
  CResManager(const CResManager&) = delete;
  CResManager& operator=(const CResManager&) = delete;

  aImageManager* GetImageManager() const { return m_images.get(); }
  aSoundManager* GetSoundManager() const { return m_sounds.get(); }
  aLocaleServer* GetLocaleServer() const { return m_locale.get(); }
  aMusicManager* GetMusicManager() const { return m_music.get(); }
  CParticleManager* GetParticleManager() const { return m_particles.get(); }
  CAnimManager* GetAnimManager() const { return m_anims.get(); }
  aAdvAnimManager* GetAdvAnimManager() const { return m_advAnims.get(); }
  aGDI& GetGDI() { return m_gdi; }
  bool IsLoadingFinished() const { return m_finished; }

  // The text of id in group (empty: no group); a missing id logs and gives an empty text.
  std::wstring GetString(const std::string& id, const std::string& group = std::string()) const;
  // The loaded sound of that name in the group; none, without a log line, when it is not loaded.
  aSound* FindSound(const std::string& name, const std::string& group = std::string()) const;
  // The particle manager's system; null, logged, when absent.
  aParticleSystem* GetParticle(const std::string& name, const std::string& group);

  // Fills width × height (× scale, none = 1, 1) at pos with colour, rotated by angle about centre (pixels
  // from the top-left corner, made a fraction of the rectangle when the angle is not 0). Draws nothing
  // without a graph server.
  void DrawColorRect(const plat::Vec2& pos, float width, float height, uint32_t color,
                     const plat::Vec2* scale = nullptr, float angle = 0.0f, const plat::Vec2* center = nullptr);
  void DrawColorRectWH(const plat::Vec2& pos, uint32_t width, uint32_t height, uint32_t color,
                       const plat::Vec2* scale = nullptr, float angle = 0.0f, const plat::Vec2* center = nullptr);
  void DrawColorRectInRect(const aRect& rect, uint32_t color, const plat::Vec2* scale = nullptr, float angle = 0.0f,
                           const plat::Vec2* center = nullptr);

  // Drops every queued task of every manager and the animation file queue; loads and releases nothing.
  void ClearTasks();
  // Loaded cost 0, not finished, and the costs of the queued image, sound and music tasks as the batch.
  void PrepareLoading();
  // PrepareLoading, then the image, sound and music managers start from their first queued task.
  void BeginLoading();
  // One step of the batch (see the model); after the batch finished it loads nothing new.
  void LoadStep();
  // Loaded cost ÷ total cost; with a total cost of 0, 0 until the batch finishes and 1 after.
  float GetLoadingProgress() const;
  // Releases every loaded image, sound, music track, particle system and animation; the text tables and
  // the queued tasks stay.
  void UnloadAll();

  float GetTotalCost() const { return m_totalCost; }
  float GetLoadedCost() const { return m_loadedCost; }

  // The step record shared by the managers during LoadStep.
  static const aBaseManager::StepBudget& GetStepBudget() { return ms_step; }

 private:
  static void OnResourceLoaded(const void* arg);

  std::unique_ptr<aImageManager> m_images;
  std::unique_ptr<aSoundManager> m_sounds;
  std::unique_ptr<aLocaleServer> m_locale;
  std::unique_ptr<aMusicManager> m_music;
  std::unique_ptr<CParticleManager> m_particles;
  std::unique_ptr<CAnimManager> m_anims;
  std::unique_ptr<aAdvAnimManager> m_advAnims;
  aGDI m_gdi;
  aImage m_fill;
  float m_totalCost = 0.0f;
  float m_loadedCost = 0.0f;
  bool m_finished = false;
  aBaseManager::WeightList m_weights;
  ResourceHook m_hook = nullptr;

  static inline aBaseManager::StepBudget ms_step{0, 0.0f, StepBudgetMs};
};

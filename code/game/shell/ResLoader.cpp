/*
 * Steps the loader through its states: Init once, then Show, StartLoading, and one Update per
 * frame until it reports Loaded. The next Update turns Loaded back to Ready. Render draws the
 * progress bar only while loading or just loaded, filled to the resource manager's progress
 * fraction.
 */
#include "game/shell/ResLoader.h"

#include <algorithm>

#include "game/resources/ResManager.h"
#include "ox2k/gfx/a_gdi.h"

void CResLoader::Init(CResManager* resManager) {
  if (m_state != NotInitialised) return;
  m_resManager = resManager ? resManager : CResManager::getSingleton();
  m_visible = false;
  m_state = Ready;
}

void CResLoader::Show(int32_t investigationIndex) {
  if (m_state != Ready && m_state != Loaded) return;
  m_investigationIndex = investigationIndex;
  m_visible = true;
  m_fade = 0.0f;
  m_state = Shown;
}

void CResLoader::StartLoading() {
  if (m_state != Shown || !m_resManager) return;
  m_resManager->BeginLoading();
  m_state = Loading;
}

int32_t CResLoader::Update(float dt) {
  if (m_state == Loaded) {
    m_state = Ready;
  } else if (m_state == Loading) {
    if (m_resManager->IsLoadingFinished()) {
      m_state = Loaded;
    } else {
      m_resManager->LoadStep();
      m_fade = std::min(1.0f, m_fade + 4.0f * dt);
    }
  }
  return m_state;
}

void CResLoader::Render() {
  if ((m_state != Loading && m_state != Loaded) || !m_resManager) return;
  // Once loading has ended, the bar is drawn full in the loaded colour and the manager is not
  // asked for its progress.
  const float fraction = m_state == Loaded ? 1.0f : m_resManager->GetLoadingProgress();
  aGDI& gdi = m_resManager->GetGDI();
  gdi.color = m_state == Loaded ? BarColourLoaded : BarColourLoading;
  gdi.drawRectXYWH(0.0f, BarY, BarWidth, BarHeight, false);
  gdi.drawRectXYWH(0.0f, BarY, BarWidth * fraction, BarHeight, true);
}

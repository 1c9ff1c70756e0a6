/*
 * Drives a loading screen through a state machine. Init finds the screen's widgets once, Show
 * prepares the caption and inlay, and StartLoading begins the resource manager's batch. Update,
 * called each frame, runs one load step and fades the caption and inlay until the batch ends.
 * Render draws what the current state calls for, and Hide only hides the window. The widget
 * pointers and progress sizes set in LoadScreen are read by every later call.
 */
#include "game/resources/ResLoader.h"

#include <algorithm>
#include <string>

#include "game/resources/ResManager.h"
#include "ox2k/core/a_application.h"
#include "ox2k/core/a_inputServer.h"
#include "ox2k/gfx/a_gdi.h"
#include "ox2k/gfx/a_graphServer.h"
#include "ox2k/gfx/a_imageManager.h"
#include "ox2k/gui/a_guiServer.h"
#include "ox2k/gui/a_widget.h"

void CResLoader::Init(CResManager* resManager) {
  if (m_state != NotInitialised) return;
  m_resManager = resManager ? resManager : CResManager::getSingleton();
  // Without a resource manager no screen is loaded; the state still becomes Ready, but
  // StartLoading and Render then do nothing.
  if (m_resManager) LoadScreen();
  m_visible = false;
  m_state = Ready;
}

void CResLoader::LoadScreen() {
  // The screen's pictures are loaded now, not as part of a batch (loading them drops their tasks).
  aImageManager* images = m_resManager->GetImageManager();
  // Dropping every queued image task first makes LoadAllTasks load only these two lists, so Init
  // must run before any batch is queued.
  images->ClearTasks();
  images->AddListToTask("images:LoadingScreen/_images.list", ImageGroup, "");
  images->AddListToTask("language:Images/LoadingScreen/_images.list", ImageGroup, "");
  images->LoadAllTasks();

  GUI::Server* gui = GUI::Server::getSingleton();
  if (!gui) return;
  gui->LoadScript(ScriptPath);
  gui->InitializeWidgets();
  m_window = gui->GetRootWidget()->GetChild("LoadingScreen", true);
  if (!m_window) return;
  m_progress = m_window->GetChild("progress", true);
  if (aImage* picture = images->GetImage("progress", ImageGroup)) m_progressImage = *picture;
  if (m_progress) {
    m_progressWidth = uint16_t(m_progress->GetAreaRect().width);
    m_progressHeight = int16_t(m_progress->GetAreaRect().height);
    m_progressX = ProgressX;
    m_progressY = ProgressY;
  }
  m_inlay = m_window->GetChild("ColoredInlay", true);
  m_caption = m_window->GetChild("InvNumber", true);
  m_window->SetVisible(false);
}

void CResLoader::Show(int32_t investigationIndex) {
  // Loaded is accepted so that a new Show can follow a batch before Update has turned the state
  // back to Ready.
  if (m_state != Ready && m_state != Loaded) return;
  m_investigationIndex = investigationIndex;
  if (m_window) {
    if (m_caption) {
      m_caption->SetVisible(investigationIndex != -1);
      if (investigationIndex != -1) {
        if (aFont* font = GUI::Server::getSingleton()->GetFont(CaptionFont)) m_caption->SetFont(font);
        // Example: index 3 gives the "investigation" text, a space and "3".
        m_caption->SetText(investigationIndex == 0
                               ? m_resManager->GetString("prologue")
                               : m_resManager->GetString("investigation") + L" " + std::to_wstring(investigationIndex));
      }
      m_caption->SetAlpha(0.0f);
    }
    m_window->SetVisible(true);
    GUI::Server::getSingleton()->SetHoverWidget(nullptr);
    if (m_progress) m_progress->SetWidth(0);
    if (m_inlay) m_inlay->SetAlpha(1.0f);
  }
  m_visible = true;
  m_fade = 0.0f;
  m_state = Shown;
}

void CResLoader::StartLoading() {
  if (m_state != Shown || !m_resManager) return;
  m_resManager->BeginLoading();
  m_state = Loading;
}

void CResLoader::SetCursorShown(bool shown) const {
  aApplication* app = aApplication::get();
  aInputServer* input = app ? app->inputServer() : nullptr;
  // The mouse device is made again only when the setting changes; a shared mouse shows the cursor.
  if (input && input->isMouseShared() != shown) input->createMouse(shown, false);
}

int32_t CResLoader::Update(float dt) {
  if (m_state == Loaded) {
    m_state = Ready;
  } else if (m_state == Loading) {
    aApplication* app = aApplication::get();
    const aGraphServer* graph = app ? app->graphServer() : nullptr;
    SetCursorShown(!(graph && graph->isFullscreen()));
    // Finishing is checked before the step, so the step that ends the batch is reported as Loaded
    // only on the next Update.
    if (m_resManager->IsLoadingFinished()) {
      SetCursorShown(true);
      m_state = Loaded;
    } else {
      m_resManager->LoadStep();
      // Example: at dt 0.05 the fade grows by 0.2 a frame and reaches 1 after five frames.
      m_fade = std::min(1.0f, m_fade + 4.0f * dt);
      if (m_window) {
        if (m_caption) m_caption->SetAlpha(m_fade);
        if (m_inlay) m_inlay->SetAlpha(1.0f - m_resManager->GetLoadingProgress());
      }
    }
  }
  return m_state;
}

void CResLoader::Render() {
  if (m_state == Shown) {
    if (m_window) m_window->Render();
    return;
  }
  if ((m_state != Loading && m_state != Loaded) || !m_resManager) return;
  // m_progress is only ever found inside m_window, so whenever it is set the window is set too.
  if (!m_progress) {
    RenderPlainBar();
    return;
  }
  m_window->Render();
  if (!m_window->IsVisible()) return;
  const float fraction = m_state == Loaded ? 1.0f : m_resManager->GetLoadingProgress();
  // Example: a 400-pixel-wide progress at fraction 0.25 shows its left 100 pixels at full height,
  // drawn at the fixed ProgressX, ProgressY rather than at the widget's position.
  const aRect source(0, 0, uint16_t(float(m_progressWidth) * fraction), uint16_t(m_progressHeight));
  m_progressImage.drawInt(m_progressX, m_progressY, &source, 0xFFFFFFFF);
}

void CResLoader::RenderPlainBar() {
  // Over the window, when there is one without the progress control.
  if (m_window) m_window->Render();
  const float fraction = m_state == Loaded ? 1.0f : m_resManager->GetLoadingProgress();
  aGDI& gdi = m_resManager->GetGDI();
  gdi.color = m_state == Loaded ? BarColourLoaded : BarColourLoading;
  gdi.drawRectXYWH(0.0f, BarY, BarWidth, BarHeight, false);
  // Example: at fraction 0.5 the second rectangle is 512 wide, against the 1024 of the first.
  gdi.drawRectXYWH(0.0f, BarY, BarWidth * fraction, BarHeight, true);
}

void CResLoader::Hide() {
  if (m_window) m_window->SetVisible(false);
  m_visible = false;
}

bool CResLoader::IsVisible() const { return m_window ? m_window->IsVisible(true) : m_visible; }

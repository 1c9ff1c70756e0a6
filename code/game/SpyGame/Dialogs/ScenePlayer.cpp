/*
 * Plays a comic as a small state machine. PlayScene counts the page files and starts with target
 * page 0 and shown page −1. Each frame, UpdateWithInput fades the picture out toward the target,
 * swaps the page file when the alpha reaches 0 and fades it back in. ApplyToWindow copies that
 * state to the widgets. Clicks reach OnSkipClick, which stops, or OnPageClick, whose step is the
 * clicked widget's Tag. Stop hides the window and plays the saved music again. Init must come
 * first for the window and the resource manager.
 */
#include "game/SpyGame/Dialogs/ScenePlayer.h"

#include <algorithm>

#include "game/SpyGame/Dialogs/DialogBase.h"
#include "game/resources/ResManager.h"
#include "game/player/Profile.h"
#include "ox2k/core/a_application.h"
#include "ox2k/core/a_fileServer.h"
#include "ox2k/core/a_inputServer.h"
#include "ox2k/core/a_log.h"
#include "ox2k/gfx/a_image.h"
#include "ox2k/gui/a_guiServer.h"
#include "ox2k/gui/a_staticImage.h"
#include "ox2k/gui/a_widget.h"
#include "ox2k/sound/a_musicManager.h"

namespace {

// Pages load in 16-bit R5G6B5 in both display modes.
constexpr int32_t PageFormat = 23;

// Indexed by the Button enum: ButtonNames[i] names m_buttons[i].
const char* const ButtonNames[ScenePlayer::ButtonCount] = {"skip", "prev", "next", "finish"};

}  // namespace

ScenePlayer::ScenePlayer() = default;

ScenePlayer::~ScenePlayer() {
  // Connections exist only after Init bound buttons; they are undone only while Init's GUI root is
  // still current, since otherwise the widgets are gone.
  const GUI::Server* server = m_connections.empty() ? nullptr : GUI::Server::getSingleton();
  if (!server || server->GetRootWidget() != m_root) return;
  for (const GUI::EventConnection& connection : m_connections)
    if (connection.event) connection.event->Unsubscribe(connection.subscriber);
}

void ScenePlayer::Init() {
  m_resources = CResManager::getSingleton();
  m_playing = false;
  // A second Init resets playing and the resource manager but binds the window only once.
  if (m_window) return;
  const GUI::Server* gui = GUI::Server::getSingleton();
  m_root = gui ? gui->GetRootWidget() : nullptr;
  m_window = FindNamedWidget(m_root, "Comics", true, "ScenePlayer");
  if (!m_window) return;
  m_window->SetVisible(false);
  m_picture = m_window->GetChild("picture", true);
  // Without the picture both fade times stay 0, so pages switch at once (full alpha on fade-in,
  // zero on fade-out).
  if (m_picture) SetFadeTimes(m_picture->GetFadeInTime(), m_picture->GetFadeOutTime());
  for (int32_t i = 0; i < ButtonCount; ++i) m_buttons[i] = m_window->GetChild(ButtonNames[i], true);
  // Skip and Finish share one handler; Prev and Next share another and are told apart by their
  // Tag.
  Subscribe(m_buttons[Skip], &ScenePlayer::OnSkipClick);
  Subscribe(m_buttons[Finish], &ScenePlayer::OnSkipClick);
  Subscribe(m_buttons[Prev], &ScenePlayer::OnPageClick);
  Subscribe(m_buttons[Next], &ScenePlayer::OnPageClick);
}

void ScenePlayer::Subscribe(GUI::Widget* widget, bool (ScenePlayer::*handler)(GUI::EventArgs&)) {
  if (widget) m_connections.push_back(widget->SubscribeEvent("Click", GUI::MemberBinder(this, handler)));
}

bool ScenePlayer::OnSkipClick(GUI::EventArgs&) {
  OnSkip();
  return true;
}

bool ScenePlayer::OnPageClick(GUI::EventArgs& args) {
  const auto* widgetArgs = dynamic_cast<const GUI::WidgetEventArgs*>(&args);
  if (widgetArgs && widgetArgs->widget) OnPageButton(widgetArgs->widget->GetTag());
  return true;
}

std::string ScenePlayer::GetPageFileName(int32_t index) const {
  // Nothing is inserted between folder and scene. Example: "comics/", "intro" and index 2 give
  // "comics/intro_p3.jpg".
  return m_folder + m_scene + "_p" + std::to_string(index + 1) + ".jpg";
}

void ScenePlayer::ApplyToWindow() {
  if (!m_window) return;
  if (m_picture) {
    m_picture->SetAlpha(m_pictureAlpha);
    // Loads only when the file name changes, not every frame; before the first page both names are
    // empty, so nothing loads. m_pageImage keeps the image the widget shows.
    if (m_loadedPage != m_pictureFile) {
      m_loadedPage = m_pictureFile;
      m_pageImage = std::make_unique<aImage>(m_pictureFile, PageFormat, PageFormat);
      if (auto* image = dynamic_cast<GUI::StaticImage*>(m_picture)) image->SetNormalImage(m_pageImage.get());
    }
  }
  for (int32_t i = 0; i < ButtonCount; ++i) {
    if (!m_buttons[i]) continue;
    m_buttons[i]->SetVisible(m_buttonVisible[i]);
    m_buttons[i]->SetAlpha(m_buttonAlpha[i]);
  }
}

void ScenePlayer::PlayScene(const std::string& folder, const std::string& comicsName, bool skippable,
                            const std::string& musicName, const std::string& musicGroup) {
  m_folder = folder;
  m_scene = comicsName;
  m_music = musicName;
  m_musicGroup = musicGroup;
  m_pageCount = 0;
  if (const aFileServer* files = aFileServer::get()) {
    while (files->fileExists(GetPageFileName(m_pageCount), true)) ++m_pageCount;
  }
  if (m_pageCount == 0) {
    a_log("ScenePlayer::PlayScene - scene '%s' has 0 pages!", m_scene.c_str());
    // Returns before any playback state changes.
    return;
  }
  m_playing = true;
  m_skippable = skippable;
  // Shown page −1 differs from target 0, so the first update takes the fade-out branch; with alpha
  // 0 it loads page 1 at once.
  m_shownPage = -1;
  m_targetPage = 0;
  m_pictureAlpha = 0.0f;
  m_pictureFile.clear();
  UpdateButtons();
  if (m_window) {
    m_window->SetVisible(true);
    m_window->MoveToFront();
  }
  ApplyToWindow();
  aMusicManager* music = m_resources ? m_resources->GetMusicManager() : nullptr;
  if (!m_music.empty() && music) {
    // The current track is remembered before pausing so that Stop can play it again.
    m_savedMusic = music->GetCurrentMusic(m_savedMusicGroup);
    music->Pause(true);
    music->Play(m_music, m_musicGroup, true, true);
  }
}

void ScenePlayer::Update(float dt) {
  const aApplication* app = aApplication::get();
  const aInputServer* input = app ? app->inputServer() : nullptr;
  bool activity = false;
  if (input) {
    int dx = 0;
    int dy = 0;
    input->getMouseDelta(dx, dy);
    // Mouse motion, any mouse button or any key counts as activity.
    activity = dx != 0 || dy != 0 || input->isAnyMouseButtonPressed() || input->isAnyKeyPressed();
  }
  UpdateWithInput(dt, activity);
}

void ScenePlayer::UpdateWithInput(float dt, bool inputActivity) {
  if (!m_playing) return;
  if (m_shownPage == m_targetPage) {
    // Example: fade-in 0.5 s and dt 0.1 add 0.2 a frame, so the page is full after 5 frames. The
    // button timer runs only once the page is full and the input is idle.
    m_pictureAlpha = m_fadeIn == 0.0f ? 1.0f : std::min(m_pictureAlpha + dt / m_fadeIn, 1.0f);
    if (m_pictureAlpha < 1.0f || inputActivity) {
      m_buttonTimer = 0.0f;
    } else {
      m_buttonTimer += dt;
    }
  } else {
    const float alpha = m_fadeOut == 0.0f ? 0.0f : m_pictureAlpha - dt / m_fadeOut;
    if (alpha <= 0.0f) {
      m_pictureAlpha = 0.0f;
      m_shownPage = m_targetPage;
      // A target below 0 ends the comic.
      if (m_shownPage < 0) {
        Stop();
        return;
      }
      UpdateButtons();
      m_pictureFile = GetPageFileName(m_shownPage);
    } else {
      m_pictureAlpha = alpha;
    }
    // −1 marks a page change; the buttons then show at full alpha.
    m_buttonTimer = -1.0f;
  }
  if (m_buttonTimer == -1.0f) {
    FadeButtons(1.0f);
  } else {
    // For 2 s of idle time the buttons gain 2 per second; after that they lose 2 per second.
    // Example: alpha 1 after 2.1 s of idle, with dt 0.1, gives 0.8.
    FadeButtons(m_buttonTimer <= ButtonIdleTime ? 2.0f * dt : -2.0f * dt);
  }
  ApplyToWindow();
}

void ScenePlayer::Stop() {
  if (!m_playing) return;
  m_playing = false;
  if (m_window) m_window->SetVisible(false);
  aMusicManager* music = m_resources ? m_resources->GetMusicManager() : nullptr;
  if (!m_music.empty() && music) {
    // Played at the profile's music volume; without a comic music, Stop leaves the music alone.
    music->PlayMusic(m_savedMusic, Profile::Current().musicVolume, false, true, m_savedMusicGroup);
  }
}

void ScenePlayer::OnPageButton(int32_t step) {
  // Clicks while fading are ignored, so a quick double click moves only one page.
  if (!m_playing || m_pictureAlpha != 1.0f) return;
  // The step counts from the shown page, not from the target.
  m_targetPage = m_shownPage + step;
}

void ScenePlayer::UpdateButtons() {
  // Finish shows only on the last page and Skip never there, so the two never show together.
  const bool last = m_targetPage == m_pageCount - 1;
  m_buttonVisible[Finish] = last;
  m_buttonVisible[Skip] = m_skippable && !last;
  m_buttonVisible[Prev] = m_targetPage > 0;
  m_buttonVisible[Next] = m_targetPage < m_pageCount - 1;
}

void ScenePlayer::FadeButtons(float delta) {
  // Each alpha is kept within 0 and 1.
  for (float& alpha : m_buttonAlpha) alpha = std::clamp(alpha + delta, 0.0f, 1.0f);
}

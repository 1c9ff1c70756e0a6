/*
 * Builds and runs a title screen from data. The constructor loads image lists into its own image
 * manager and lends that manager to the animation manager and the particle system. It then
 * prepares the beacon, a gull sheet with its flight path, sparkles at the lamp and two fonts.
 * update advances all of them by the frame time, capped; draw paints background, beacon, sparkles,
 * gull and text in that order, so later items cover earlier ones. The beacon and the gull stay
 * null when their data is missing, and both methods then skip them.
 */
#include "game/shell/DemoScreen.h"

#include <algorithm>

#include "ox2k/gfx/a_advAnim.h"
#include "ox2k/gfx/a_advAnimManager.h"
#include "ox2k/gfx/a_anim.h"
#include "ox2k/gfx/a_curve.h"
#include "ox2k/gfx/a_font.h"
#include "ox2k/gfx/a_graphServer.h"
#include "ox2k/gfx/a_image.h"
#include "ox2k/gfx/a_imageManager.h"
#include "ox2k/gfx/a_particleSystem.h"
#include "platform/pixel_formats.h"

namespace {
// Where the lamp of the lighthouse picture is.
constexpr float kLampX = 760.0f, kLampY = 218.0f;
}  // namespace

CDemoScreen::CDemoScreen()
    : m_images(std::make_unique<aImageManager>()), m_animations(std::make_unique<aAdvAnimManager>()) {
  m_background = std::make_unique<aImage>("images:Backgrounds/lighthouse.jpg", plat::D3DFMT_R5G6B5,
                                          plat::D3DFMT_X8R8G8B8);
  m_images->LoadList("images:Particles/_images.list", "Particles");
  m_images->LoadList("gamedata:Anims/Images/_images.list", "");
  // The animation manager keeps this raw pointer; m_images is declared before m_animations, so it
  // is destroyed after it.
  m_animations->SetImageManager(m_images.get());
  m_animations->LoadList("gamedata:Anims/AdvAnims/_animations.list", "");
  m_beacon = m_animations->GetAnimation("beacon");
  if (m_beacon) m_beacon->Play();

  if (const aImage* sheet = m_images->GetImage("gull_flap")) {
    m_gull = std::make_unique<aAnim>();
    m_gull->setFramesFromGrid(sheet, nullptr, 64, 32, 6);
    m_gull->setFrameTime(0.09f);
    m_gull->setFlags(1 | 4);  // loop, back and forth
    m_gull->play();
  }
  m_gullPath = std::make_unique<aCurve>();
  m_gullPath->loadFromFile("gamedata:Anims/Paths/gull.path");
  m_gullPath->reset();

  m_sparkles = std::make_unique<aParticleSystem>("particles:sparkles.psys", m_images.get(), "Particles");
  m_sparkles->startAt(kLampX, kLampY);

  m_titleFont = std::make_unique<aFont>("fonts:menu.ini");
  m_titleFont->setSize(-56.0f);
  m_titleFont->color = 0xFFFFF4D0;
  m_textFont = std::make_unique<aFont>("fonts:typewriter.ini");
  m_textFont->setSize(-20.0f);
  m_textFont->color = 0xFFE8E8E8;
  // Reset last so that the loading above is not counted as the first update's frame time.
  m_timer.reset();
}

CDemoScreen::~CDemoScreen() = default;

void CDemoScreen::update() {
  // Capped so that a stall, such as a 0.5 s hitch, moves the scene by only 0.04 s; the timer is
  // reset right after, so each call measures from the previous one.
  const float dt = std::min(float(m_timer.getTime()), 0.04f);
  m_timer.reset();
  if (m_beacon) m_beacon->Update(dt);
  if (m_gull) m_gull->update(dt);
  // Fly the path at 70 pixels a second, and again from its start once it is done.
  if (m_gullPath->update(70.0f * dt) == aCurve::EndReached) m_gullPath->reset();
  m_sparkles->update(dt);
}

void CDemoScreen::draw() const {
  m_background->drawWhole(0.0f, 0.0f);
  if (m_beacon) m_beacon->Draw({kLampX - 80.0f, kLampY - 24.0f});
  m_sparkles->render();
  if (m_gull && m_gullPath->isRunning()) {
    float x = 0, y = 0;
    m_gullPath->getPosition(x, y);
    // Offsetting by half the 64 by 32 grid cell centres the frame on the path point: a point at
    // (400, 300) draws from (368, 284).
    m_gull->draw({x - 32.0f, y - 16.0f});
  }
  m_titleFont->drawText(512.0f, 40.0f, L"Lighthouse", aFont::AlignCenter);
  m_textFont->drawText(512.0f, 700.0f, L"An investigation on the north shore", aFont::AlignCenter);
}

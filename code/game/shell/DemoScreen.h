// The demo's title screen, shown until the game's own screens (splash, loading, main menu) exist: the
// lighthouse picture with its beacon animation, a gull flying past, sparkles over the lamp and the title
// in the demo's bitmap fonts. It owns its managers and everything it draws; it is made after the graph
// server and deleted before it. Whatever is missing from the data is logged by the loaders and simply not
// drawn.
#pragma once
#include <memory>

#include "ox2k/core/a_timer.h"

class aAdvAnim;
class aAdvAnimManager;
class aAnim;
class aCurve;
class aFont;
class aImage;
class aImageManager;
class aParticleSystem;

class CDemoScreen {
 public:
  CDemoScreen();
  ~CDemoScreen();
  CDemoScreen(const CDemoScreen&) = delete;
  CDemoScreen& operator=(const CDemoScreen&) = delete;

  // Advances the animations and particles by the time since the last call (at most 0.04 s).
  void update();
  // Draws the screen; call inside a scene.
  void draw() const;

 private:
  aTimer m_timer{aTimer::PerformanceCounter};
  std::unique_ptr<aImageManager> m_images;
  std::unique_ptr<aAdvAnimManager> m_animations;
  std::unique_ptr<aImage> m_background;
  std::shared_ptr<aAdvAnim> m_beacon;
  std::unique_ptr<aAnim> m_gull;
  std::unique_ptr<aCurve> m_gullPath;  // the gull's flight, from the demo's path file
  std::unique_ptr<aParticleSystem> m_sparkles;
  std::unique_ptr<aFont> m_titleFont;
  std::unique_ptr<aFont> m_textFont;
};

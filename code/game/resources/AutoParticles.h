// Auto particles: particle systems placed at offsets from one common position, read from a list file
// whose lines are "name, x, y" (commas and blanks both separate). Each system's script is the list's
// folder + name + ".psys". The list owns its systems through shared pointers; they stay reset (not
// emitting) until MoveTo starts them. Failure: a line without exactly three tokens is logged and skipped.
// Main thread only.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ox2k/gfx/a_particleSystem.h"

class aImageManager;

class CAutoParticles {
 public:
  struct Item {
    float x = 0.0f;
    float y = 0.0f;
    std::shared_ptr<aParticleSystem> system;
  };

  // Appends the systems of the list (emptying the list first when clearFirst); false, with the list left
  // as it is (or emptied when asked), only when the file does not exist. A bad line logs
  // "CAutoParticles::Load. Error in list file '...'!" and is skipped.
  bool Load(const std::string& listFile, aImageManager* images, const std::string& group, bool clearFirst);
  // Starts every system at position + its offsets.
  void MoveTo(float x, float y);
  // Updates every system, in list order.
  void Update(float dt);
  // Draws every system, in list order.
  void Render();

  const std::vector<Item>& GetItems() const { return m_items; }

 private:
  std::vector<Item> m_items;
};

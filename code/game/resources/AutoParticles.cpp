/*
 * Reads a list of particle systems with offsets, then moves, updates and draws them together; Load
 * must fill the list before MoveTo starts each system at a shared point plus its own offset.
 */
#include "game/resources/AutoParticles.h"

#include <cstdlib>

#include "ox2k/core/a_file.h"
#include "ox2k/core/a_log.h"
#include "ox2k/core/a_stringList.h"
#include "ox2k/util/a_string.h"

bool CAutoParticles::Load(const std::string& listFile, aImageManager* images, const std::string& group,
                          bool clearFirst) {
  // Clearing comes before the existence check, so clearFirst empties the list even when the file
  // is missing.
  if (clearFirst) m_items.clear();
  if (!file_exists(listFile)) return false;
  aStringList lines(listFile);
  const std::string folder = file_getPath(listFile);
  for (const std::string& line : lines.lines()) {
    const std::vector<std::string> tokens = string_split(line, ", ");
    if (tokens.size() != 3) {
      a_log("%s. Error in list file '%s'!", "CAutoParticles::Load", listFile.c_str());
      continue;
    }
    Item item;
    item.system = std::make_shared<aParticleSystem>(folder + tokens[0] + ".psys", images, group);
    item.system->reset();
    // atof gives 0 for text that is no number, so "Smoke, a, 5" loads with offset (0, 5) and logs
    // nothing.
    item.x = float(std::atof(tokens[1].c_str()));
    item.y = float(std::atof(tokens[2].c_str()));
    m_items.push_back(std::move(item));
  }
  return true;
}

void CAutoParticles::MoveTo(float x, float y) {
  for (Item& item : m_items) item.system->startAt(x + item.x, y + item.y);
}

void CAutoParticles::Update(float dt) {
  for (Item& item : m_items) item.system->update(dt);
}

void CAutoParticles::Render() {
  for (Item& item : m_items) item.system->render();
}

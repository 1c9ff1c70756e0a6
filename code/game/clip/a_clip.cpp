/*
 * Implements the clip's resource lookup, its time lines and the clip that drives them. aClip::Load
 * splits each section name at ':', merges template keys into a private copy of the section and
 * hands that one-section options file to the time line numbered by its TimeLineNum, which makes
 * the object through aClipObjectRegistry. Update and SetTime go from the clip to every time line,
 * and each time line to its current entry alone. Render narrows the graphics viewport to the frame
 * and draws every time line between paired events. Objects fetch images, sounds and texts through
 * aClipResManager, which loads a list line only when it is first asked for.
 */
#include "game/clip/a_clip.h"

#include <algorithm>
#include <vector>

#include "ox2k/core/a_file.h"
#include "ox2k/core/a_localeServer.h"
#include "ox2k/core/a_log.h"
#include "ox2k/core/a_optionsFile.h"
#include "ox2k/core/a_stringList.h"
#include "ox2k/util/a_string.h"
#include "ox2k/gfx/a_graphServer.h"
#include "ox2k/gfx/a_imageManager.h"
#include "ox2k/sound/a_soundManager.h"

namespace {

// The name a resource list line gives for the clip: its text before the first ".".
std::string lineName(const std::string& line) {
  // A line without a '.' yields an empty name; "door.open.png" yields "door".
  const size_t dot = line.find('.');
  return dot == std::string::npos ? std::string() : line.substr(0, dot);
}

// The key a manager files a loaded line under: its file name without the extension.
std::string managerKey(aBaseManager& manager, const std::string& line) {
  const std::string file = manager.GetFileName(line);
  // rfind takes the last dot, so "door.open.png" is filed as "door.open" while lineName calls it
  // "door".
  const size_t dot = file.rfind('.');
  return dot == std::string::npos ? file : file.substr(0, dot);
}

// Loads one list line into the manager at once.
void loadLine(aBaseManager& manager, const std::string& folder, const std::string& line, const std::string& extra) {
  // The task list is emptied first so that LoadAllTasks works on this line alone.
  manager.ClearTasks();
  manager.AddFileToTask(folder, line, "", extra);
  manager.LoadAllTasks();
}

}  // namespace

// ---- aClipResManager ---------------------------------------------------------------------------------

aClipResManager::~aClipResManager() { Clear(); }

void aClipResManager::Init(const std::string& clipFolder, const std::string& localFolder,
                           const std::string& textFile) {
  m_clipFolder = clipFolder;
  m_localFolder = localFolder;
  // Load runs Clear before Init, so without a text file m_textPath stays empty and Clear later
  // unloads nothing.
  if (textFile.empty()) return;
  m_textPath = localFolder + textFile;
  // GetText reads from this group, so both must come from the same text file name.
  m_textGroup = file_getName(textFile);
  if (aLocaleServer* locale = aLocaleServer::get()) locale->loadFile(m_textPath, m_textGroup);
}

void aClipResManager::Clear() {
  // Drops this holder's reference to each manager; the next GetImage or GetSound makes a new one.
  m_images.reset();
  m_sounds.reset();
  // Unloads with the same path and group that Init loaded, and only when Init loaded a text file.
  if (!m_textPath.empty()) {
    if (aLocaleServer* locale = aLocaleServer::get()) locale->unloadFile(m_textPath, m_textGroup);
  }
  m_clipFolder.clear();
  m_localFolder.clear();
  m_textPath.clear();
  m_textGroup.clear();
}

bool aClipResManager::FindLine(const std::string& sub, const std::string& list, const std::string& name,
                               std::string& folder, std::string& line) const {
  std::vector<std::string> roots;
  // The localised root is searched first, so its list wins over the clip folder's list for the
  // same name.
  if (!m_localFolder.empty()) roots.push_back(m_localFolder);
  roots.push_back(m_clipFolder);
  for (const std::string& root : roots) {
    const std::string path = root + sub + list;
    // A root without the list file is skipped silently; within a list only the first matching line
    // counts.
    if (!file_exists(path)) continue;
    const aStringList lines(path);
    for (const std::string& entry : lines.lines()) {
      if (lineName(entry) != name) continue;
      folder = root + sub;
      line = entry;
      return true;
    }
  }
  return false;
}

aImage* aClipResManager::GetImage(const std::string& name) {
  // The manager is made even when the lookup below then fails.
  if (!m_images) m_images = std::make_shared<aImageManager>();
  if (m_images->HasImage(name, "")) return m_images->GetImage(name, "");
  std::string folder;
  std::string line;
  if (!FindLine("Images/", "_images.list", name, folder, line)) {
    a_log("%s. Not found image '%s' file!", "aClipResManager::GetImage", name.c_str());
    return nullptr;
  }
  // The manager files the line under the text before its last ".", which is not the clip's name when
  // the file name holds more than one ".": fetch it under the manager's own key.
  const std::string key = managerKey(*m_images, line);
  // A line already loaded under its key is not loaded again.
  if (!m_images->HasImage(key, "")) loadLine(*m_images, folder, line, "");
  return m_images->GetImage(key, "");
}

aSound* aClipResManager::GetSound(const std::string& name) {
  if (!m_sounds) m_sounds = std::make_shared<aSoundManager>();
  if (m_sounds->IsSoundLoaded(name, "")) return m_sounds->GetSound(name, "");
  std::string folder;
  std::string line;
  if (!FindLine("Sounds/", "_sounds.list", name, folder, line)) {
    a_log("%s. Not found sound '%s' file!", "aClipResManager::GetSound", name.c_str());
    return nullptr;
  }
  const std::string key = managerKey(*m_sounds, line);
  if (!m_sounds->IsSoundLoaded(key, "")) loadLine(*m_sounds, folder, line, "~SFX~");
  return m_sounds->GetSound(key, "");
}

std::wstring aClipResManager::GetText(const std::string& id) const {
  const aLocaleServer* locale = aLocaleServer::get();
  // Without a text server the result is empty.
  return locale ? locale->getString(id, m_textGroup) : std::wstring();
}

// ---- aClipTimeLine -----------------------------------------------------------------------------------

void aClipTimeLine::AddObjFromIniSection(aOptionsFile& ini, const std::string& type, aClipResManager& resources) {
  std::shared_ptr<aClipBaseObj> object = aClipObjectRegistry::Create(type);
  if (!object) {
    a_log("aClip. Error object type '%s'!", type.c_str());
  } else {
    object->InitFromIniSection(ini, resources);
    // A missing MidInterval means the object starts as soon as the one before it ends.
    float mid = ini.GetFloat("MidInterval", 0.0f);
    if (mid < 0.0f) {
      a_log("%s. Error, MidInterval < 0!", "aClipTimeLine::AddObjFromIniSection");
      mid = 0.0f;
    }
    m_entries.push_back({mid, std::move(object)});
  }
  // The whole length is summed again, also when the type was unknown and nothing was appended.
  ComputeLength();
}

void aClipTimeLine::ComputeLength() {
  m_length = 0.0f;
  // Example: entries (0.5, life 2) and (1, life 3) give 0.5 + 2 + 1 + 3 = 6.5.
  for (const Entry& entry : m_entries) m_length += entry.midInterval + entry.object->GetLifeTime();
}

void aClipTimeLine::Play(float t) {
  // Stopping first sets the time to −1, so the seek cannot be skipped as a repeat of the current
  // time.
  Stop();
  SetTime(t);
}

void aClipTimeLine::Stop() {
  m_time = -1.0f;
  if (m_index < m_entries.size() && m_entries[m_index].object->IsActive()) m_entries[m_index].object->Stop();
  m_index = 0;
}

void aClipTimeLine::SetTime(float t) {
  // Seeking to the current time does nothing, so a showing object is not repositioned.
  if (t == m_time) return;
  // An empty time line has length 0, so any seek, and therefore Play, stops it at once.
  if (t >= m_length) {
    Stop();
    return;
  }
  // Example with (0.5, 2) and (1, 3): t = 3 falls in the second pause, giving index 1 and wait
  // 0.5; t = 4 lies inside the second object, which is set to 4 − 3.5 = 0.5.
  const uint32_t oldIndex = m_index;
  m_wait = 0.0f;
  m_index = 0;
  m_time = t;
  float sum = 0.0f;
  for (; m_index < m_entries.size(); ++m_index) {
    const Entry& entry = m_entries[m_index];
    sum += entry.midInterval;
    if (t < sum) {
      m_wait = sum - t;
      break;
    }
    const float life = entry.object->GetLifeTime();
    sum += life;
    if (t < sum) {
      entry.object->SetPaused(false);
      entry.object->SetTime(t - (sum - life));
      // The object that was already current has only been repositioned, so it must not be stopped.
      if (m_index == oldIndex) return;
      break;
    }
  }
  // Otherwise the previous object stops; an object reached in a pause is started later by Update.
  if (oldIndex < m_entries.size() && m_entries[oldIndex].object->IsActive()) m_entries[oldIndex].object->Stop();
}

bool aClipTimeLine::Update(float dt) {
  if (m_time == -1.0f) return false;
  m_time += dt;
  if (m_index >= m_entries.size()) {
    Stop();
    return false;
  }
  // The overrun carries into the new object: with wait 0.2 and dt 0.5 the object starts and gets
  // Update(0.3).
  if (m_wait != 0.0f) {
    m_wait -= dt;
    if (m_wait > 0.0f) return true;
    dt = -m_wait;
    m_wait = 0.0f;
    m_entries[m_index].object->Start(0.0f);
  }
  aClipBaseObj& current = *m_entries[m_index].object;
  current.Update(dt);
  if (current.IsActive()) return true;
  // The next object gets its first Update on the next call; the rest of this dt is not carried
  // over.
  if (++m_index >= m_entries.size()) {
    Stop();
    return false;
  }
  m_wait = m_entries[m_index].midInterval;
  // A non-zero pause leaves the start to the wait branch above.
  if (m_wait == 0.0f) m_entries[m_index].object->Start(0.0f);
  return true;
}

void aClipTimeLine::Render(const plat::Vec2& position, const plat::Vec2* scale) {
  // Nothing is drawn while a pause runs.
  if (m_time == -1.0f || m_wait != 0.0f || m_index >= m_entries.size()) return;
  m_entries[m_index].object->Render(position, scale);
}

// ---- aClip -------------------------------------------------------------------------------------------

aClip::aClip() { Clear(); }

aClip::~aClip() {
  // The time lines go first, so their objects are destroyed before the resources that were
  // supplied to them.
  m_timeLines.clear();
  m_resources.Clear();
}

void aClip::Clear() {
  m_length = 0.0f;
  m_time = 0.0f;
  m_width = 0;
  m_height = 0;
  m_timeLines.clear();
  m_resources.Clear();
}

bool aClip::Load(const std::string& path, const std::string& localFolder, const std::string& textFile) {
  // It returns before Clear, so the clip keeps its previous contents.
  if (!file_exists(path)) {
    a_log("%s. Clip file '%s' not exist!", "aClip::Load", path.c_str());
    return false;
  }
  Clear();
  m_resources.Init(file_getPath(path), localFolder, textFile);
  aOptionsFile ini(path);
  if (ini.SetSection("_General_")) {
    // The number is truncated to 16 bits.
    m_width = uint16_t(string_toInt(ini.GetString("Width", "0")));
    m_height = uint16_t(string_toInt(ini.GetString("Height", "0")));
  }

  std::map<std::string, aOptionsFile::Section> templates;
  for (const aOptionsFile::Section& section : ini.sections()) {
    if (section.name.empty() || section.name == "_General_") continue;
    std::vector<std::string> tokens;
    // Empty tokens are dropped, so "Image::Big" gives "Image" and "Big"; npos is capped at the
    // name's size.
    for (size_t start = 0; start < section.name.size();) {
      const size_t end = std::min(section.name.find(':', start), section.name.size());
      if (end > start) tokens.push_back(section.name.substr(start, end - start));
      start = end + 1;
    }
    if (tokens.empty()) continue;
    if (tokens[0] == "Template") {
      // A template section needs exactly one name after "Template".
      if (tokens.size() != 2) continue;
      aOptionsFile::Section& recorded = templates[tokens[1]];
      recorded.pairs.insert(recorded.pairs.end(), section.pairs.begin(), section.pairs.end());
      continue;
    }
    // The copy keeps the merge from changing ini or the recorded templates.
    aOptionsFile::Section object = section;
    for (size_t i = 1; i < tokens.size(); ++i) {
      auto it = templates.find(tokens[i]);
      if (it == templates.end()) continue;
      for (const auto& [key, value] : it->second.pairs) {
        // Only missing keys are added, so the section's own keys beat templates and earlier
        // templates beat later ones.
        if (!aOptionsFile::findKey(object, key)) object.pairs.emplace_back(key, value);
      }
    }
    // The object reads only its merged keys through this one-section file.
    aOptionsFile one;
    one.AddSection(object);
    one.SetSection(object.name);
    const int32_t number = one.GetInt("TimeLineNum", 0);
    // The time line is made on first use; the map's order makes draw order ascending by number.
    m_timeLines[number].AddObjFromIniSection(one, tokens[0], m_resources);
  }

  m_length = 0.0f;
  for (const auto& [number, line] : m_timeLines) m_length = std::max(m_length, line.GetLength());
  return true;
}

void aClip::Play() {
  m_time = 0.0f;
  for (auto& [number, line] : m_timeLines) line.Play(0.0f);
}

void aClip::Stop() {
  m_time = -1.0f;
  for (auto& [number, line] : m_timeLines) line.Stop();
}

void aClip::SetTime(float t) {
  // t equal to the length still passes, and every time line (none longer) then stops.
  if (t > m_length) return;
  m_time = t;
  for (auto& [number, line] : m_timeLines) line.SetTime(t);
}

bool aClip::Update(float dt) {
  if (m_time == -1.0f) return false;
  m_time += dt;
  bool running = false;
  // |= does not short-circuit, so every time line is updated even after one reports running.
  for (auto& [number, line] : m_timeLines) running |= line.Update(dt);
  if (running) return true;
  // The clip is already stopped when event 4 goes out, so a receiver reading GetTime sees −1.
  Stop();
  Send(EventFinished);
  return false;
}

void aClip::Render(const plat::Vec2& position, const plat::Vec2* scale) {
  if (m_time == -1.0f) return;
  Send(EventRenderBegin);
  int32_t width = m_width;
  int32_t height = m_height;
  if (scale) {
    // Rounded to nearest: a scale of 0.5 on width 101 gives 51.
    width = int32_t(scale->x * float(m_width) + 0.5f);
    height = int32_t(scale->y * float(m_height) + 0.5f);
  }
  aGraphServer* graph = aGraphServer::current();
  aRect saved;
  if (graph) {
    saved = graph->viewport();
    int32_t x = int32_t(position.x);
    int32_t y = int32_t(position.y);
    // Only the viewport shrinks by the overhang: x −30 with width 100 gives 70 from x 0, while the
    // time lines still draw at the given position.
    if (x < 0) {
      width = std::max(width + x, 0);
      x = 0;
    }
    if (y < 0) {
      height = std::max(height + y, 0);
      y = 0;
    }
    // The size is capped by the screen size alone, not by the remaining space after x or y.
    width = std::min(width, int32_t(graph->screenWidth()));
    height = std::min(height, int32_t(graph->screenHeight()));
    graph->setViewport(aRect(int16_t(x), int16_t(y), uint16_t(width), uint16_t(height)));
  }
  for (auto& [number, line] : m_timeLines) {
    Send(EventTimeLineBegin, number);
    line.Render(position, scale);
    Send(EventTimeLineEnd, number);
  }
  // The caller's viewport comes back before the closing event.
  if (graph) graph->setViewport(saved);
  Send(EventRenderEnd);
}

void aClip::Send(int32_t event, int32_t a, int32_t b) {
  SendEvent(GetGlobalSender(), this, event, a, b);
  SendEvent(m_connections, this, event, a, b);
}

void aClip::SendEvent(aEventConnectionList& list, aClip* sender, int32_t event, int32_t a, int32_t b) {
  for (auto it = list.begin(); it != list.end();) {
    // Held by the list alone: its receiver has let go of it.
    if (it->use_count() == 1) {
      it = list.erase(it);
      continue;
    }
    // The iterator moves on before Invoke, and the local pointer keeps the connection alive while
    // it runs.
    const aEventConnectionPtr connection = *it++;
    connection->Invoke(sender, event, a, b);
  }
}

aEventConnectionList& aClip::GetGlobalSender() {
  // The list is built on the first call and is shared by every clip.
  static aEventConnectionList list;
  return list;
}

// Clips on a 256 × 192 graph server with the resource manager and the silent sound engine; clip files,
// their lists, pictures and tones are written to a temporary folder.
#pragma once
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "game/clip/a_clip.h"
#include "game/resources/res_fixture.h"
#include "ox2k/core/a_optionsFile.h"

namespace clip_test {

// Records every event a clip sends to it, with the viewport at that moment.
class Recorder : public aEventReceiver {
 public:
  struct Seen {
    int32_t event;
    int32_t a;
    aRect viewport;
  };
  void OnClipEvent(aClip* sender, int32_t event, int32_t a, int32_t b) {
    const aGraphServer* graph = aGraphServer::current();
    seen.push_back({event, a, graph ? graph->viewport() : aRect()});
  }
  // Connects to the clip with the filter.
  void Connect(aClip& clip, int32_t filter) {
    clip.GetConnections().push_back(aEventConnection<Recorder, aClip>::Create(filter, this));
  }
  std::vector<int32_t> events() const {
    std::vector<int32_t> out;
    for (const Seen& s : seen) out.push_back(s.event);
    return out;
  }
  std::vector<Seen> seen;
};

class ClipTest : public res_test::ResTest {
 protected:
  // Writes the clip file "clip.ini" (a _General_ of 200 × 100 comes first).
  std::string clipFile(const std::string& body) {
    return text("clip.ini", "[_General_]\nWidth = 200\nHeight = 100\n" + body);
  }
  bool load(const std::string& body) { return clip.Load(clipFile(body), "", ""); }

  // An object made from one section's lines.
  template <class T>
  std::shared_ptr<T> object(const std::string& lines) {
    aOptionsFile ini;
    const std::string body = "[Obj]\n" + lines;
    ini.LoadMemory(body.data(), body.size(), "obj.ini");
    auto made = std::make_shared<T>();
    made->InitFromIniSection(ini, clip.GetResManager());
    return made;
  }

  aClip clip;
};

}  // namespace clip_test

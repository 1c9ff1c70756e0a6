// The screen-element server: the credits, a script of images and localised texts grouped into blocks
// that move along trajectories, fade in and out and start one after another.
//
// Model
// - The script is an ini file. [Loc] File is a text table loaded into the process-wide texts with an empty
//   group; [Fonts] names fonts (name = font ini); [Variables] names values that replace a [Main] value
//   equal to their name; every [Trajectory] section is a named prototype (UC::TrajectoryBase); every
//   [Style] section is a named set of [Main] lines, applied in key order; [Main] builds the blocks line by
//   line (the command table in UCServer.cpp).
// - Settings (block kind, alignment, interval, start time, blend mode) and element parameters stay in
//   force until the script changes them; a block copies the settings and the current trajectory when it
//   is stored, so a setting line before BlockEnd still applies to the block it ends.
// - Blocks start in script order: block i + 1 starts when block i's trajectory allows it (flag 2), when
//   block i's StartTime delay runs out, or together with block i when block i waits for no delay and
//   block i + 1 has a StartTime of at least 0; a Label/StartFromLabel pair starts two blocks together.
// - The server owns the fonts, trajectories, styles and blocks; the image manager is the caller's and
//   must outlive the server. Its user keeps it through a shared pointer, restarts it, updates it every
//   frame until Update reports the end, and renders it inside a scene.
// Failure: nothing is thrown; each fault of the script is logged and its line has no further effect:
// "UC: style '%s' not found!", "UC: style '%s' applies itself!" (a style reached again while it runs),
// "UC: trajectory '%s' not found!", "UC: label '%s' not found!", "UC: label '%s' has no block!" (its block
// is not stored yet), "UC: no trajectory for the line '%s'!" (a "x.Key" line without current trajectory).
// A block stored without trajectory logs "UC: block %zu has no trajectory!" and ends (flags 6) as soon as
// it runs. Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/credits/Block.h"
#include "game/credits/ElementText.h"
#include "ox2k/core/a_optionsFile.h"

class aImageManager;

class UCServer {
 public:
  // The defaults, then Load; a missing script gives a server without blocks (logged by the options file).
  UCServer(const std::string& scriptPath, aImageManager* images);
  ~UCServer();
  UCServer(const UCServer&) = delete;
  UCServer& operator=(const UCServer&) = delete;

  // Clears every block's running and done flags and starts the first block; nothing without blocks.
  void Restart();
  // Steps every block by dt seconds and starts the blocks that follow; true when every block has finished
  // or never started (also without blocks).
  bool Update(float dt);
  // Draws the running blocks with their blend modes, restoring the graph server's blend mode after;
  // nothing without a graph server.
  void Render();

  // The number of an alignment word: Left 0, Right 1, Top 2, Bottom 3, any other word 4 (centre).
  static int32_t ParseAlign(const std::string& word);

  // The stored blocks in script order.
  size_t GetBlockCount() const { return m_blocks.size(); }
  const UC::Block* GetBlock(size_t index) const { return index < m_blocks.size() ? m_blocks[index].get() : nullptr; }

 private:
  void Load(const std::string& path);
  void ProcessLine(const std::string& key, const std::string& rawValue);
  void ApplyStyle(const std::string& name);
  void AddElement(std::unique_ptr<UC::ElementBase> element, const std::string& value);
  void FinishBlock();
  void StartBlock(size_t index);
  void SetTrajectory(const std::string& name);

  UC::BlockSettings m_settings;
  std::unique_ptr<UC::TrajectoryBase> m_trajectory;  // the current trajectory copy, or none
  bool m_inBlock = false;
  UC::ElementParams m_params;
  UC::FontMap m_fonts;
  std::map<std::string, std::string> m_variables;
  std::map<std::string, std::unique_ptr<UC::TrajectoryBase>> m_trajectories;
  std::map<std::string, std::map<std::string, std::string>> m_styles;
  std::map<std::string, int32_t> m_commands;
  std::map<std::string, size_t> m_labels;
  std::vector<std::unique_ptr<UC::Block>> m_blocks;
  std::unique_ptr<UC::Block> m_building;
  std::set<std::string> m_stylesApplied;  // styles being applied now, against a style naming itself
  aImageManager* m_images = nullptr;
  aOptionsFile m_script;
};

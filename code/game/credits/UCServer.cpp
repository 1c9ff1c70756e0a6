/*
 * Loads a credits script and plays it. Load reads the text file, fonts, variables, Trajectory
 * prototypes and Style line sets, then replays the [Main] lines through ProcessLine. ProcessLine
 * builds blocks of elements under the current settings and a copy of the current trajectory.
 * Update advances every block and starts the next one when a block reports Next or its delay is
 * over. StartFromLabel links a labelled block to the next block stored, so that block starts along
 * with it.
 */
#include "game/credits/UCServer.h"

#include <cstdlib>

#include "game/credits/ElementFloatText.h"
#include "game/credits/ElementImage.h"
#include "ox2k/core/a_application.h"
#include "ox2k/core/a_localeServer.h"
#include "ox2k/core/a_log.h"
#include "ox2k/gfx/a_font.h"
#include "ox2k/gfx/a_graphServer.h"

namespace {

// The [Main] commands.
enum Command : int32_t {
  // The order must match kCommands in Load, which maps each word to its position.
  CmdImage, CmdText, CmdFloatText, CmdStyle, CmdTrajectory, CmdBlockVert, CmdBlockHor, CmdBlockEnd, CmdLabel,
  CmdStartFromLabel, CmdStartTime, CmdAlignH, CmdAlignV, CmdInterval, CmdIntervalAsPix, CmdBlendMode,
};

aGraphServer* graphServer() {
  const aApplication* app = aApplication::get();
  return app ? app->graphServer() : nullptr;
}

}  // namespace

UCServer::UCServer(const std::string& scriptPath, aImageManager* images)
    : m_building(std::make_unique<UC::Block>()), m_images(images) {
  Load(scriptPath);
}

UCServer::~UCServer() = default;

int32_t UCServer::ParseAlign(const std::string& word) {
  if (word == "Left") return UC::AlignLeft;
  if (word == "Right") return UC::AlignRight;
  if (word == "Top") return UC::AlignTop;
  if (word == "Bottom") return UC::AlignBottom;
  return UC::AlignCenter;
}

void UCServer::Load(const std::string& path) {
  static const char* const kCommands[] = {"Image",          "Text",      "FloatText", "Style",    "Trajectory",
                                          "BlockVert",      "BlockHor",  "BlockEnd",  "Label",    "StartFromLabel",
                                          "StartTime",      "AlignH",    "AlignV",    "Interval", "IntervalAsPix",
                                          "BlendMode"};
  for (int32_t i = 0; i < int32_t(std::size(kCommands)); ++i) m_commands[kCommands[i]] = i;
  m_script.Load(path);

  const std::string texts = m_script.GetSectionValue("Loc", "File");
  aLocaleServer* locale = aLocaleServer::get();
  // The texts are loaded before any element reads its text from them at its [Main] line.
  if (locale && !texts.empty()) locale->loadFile(texts);
  if (m_script.SetSection("Fonts"))
    for (m_script.FirstKey(); !m_script.IsKeysEnd(); m_script.NextKey())
      m_fonts[m_script.GetKeyName()] = std::make_unique<aFont>(m_script.GetKeyValue());
  if (m_script.SetSection("Variables"))
    for (m_script.FirstKey(); !m_script.IsKeysEnd(); m_script.NextKey())
      m_variables[m_script.GetKeyName()] = m_script.GetKeyValue();

  for (m_script.First(); !m_script.IsEnd(); m_script.Next()) {
    const std::string& section = m_script.GetSectionName();
    if (section == "Trajectory") {
      std::unique_ptr<UC::TrajectoryBase> made = UC::TrajectoryBase::Create(m_script.GetValue("Class"));
      if (!made) continue;
      made->Load(m_script);
      // A later section with the same Name replaces the earlier prototype.
      m_trajectories[m_script.GetValue("Name")] = std::move(made);
    } else if (section == "Style") {
      auto& lines = m_styles[m_script.GetValue("Name")];
      for (m_script.FirstKey(); !m_script.IsKeysEnd(); m_script.NextKey())
        if (m_script.GetKeyName() != "Name") lines[m_script.GetKeyName()] = m_script.GetKeyValue();
    }
  }

  m_trajectory.reset();
  m_inBlock = false;
  for (const aOptionsFile::Section& section : m_script.sections())
    if (section.name == "Main") {
      // Only the first [Main] section is processed, with its pairs in file order.
      for (const auto& [key, value] : section.pairs) ProcessLine(key, value);
      break;
    }
  // The trailing block is stored; then the builder and trajectory are reset so nothing from
  // loading lingers, and playback starts at block 0.
  FinishBlock();
  m_building = std::make_unique<UC::Block>();
  m_trajectory.reset();
  Restart();
}

void UCServer::ProcessLine(const std::string& key, const std::string& rawValue) {
  const auto variable = m_variables.find(rawValue);
  // A value that names a variable is replaced by that variable's value once; the replacement is
  // not looked up again.
  const std::string& value = variable == m_variables.end() ? rawValue : variable->second;

  const auto command = m_commands.find(key);
  if (command != m_commands.end()) {
    switch (command->second) {
      case CmdImage: AddElement(std::make_unique<UC::ElementImage>(m_images), value); break;
      case CmdText: AddElement(std::make_unique<UC::ElementText>(&m_fonts), value); break;
      case CmdFloatText: AddElement(std::make_unique<UC::ElementFloatText>(&m_fonts), value); break;
      case CmdStyle: ApplyStyle(value); break;
      case CmdTrajectory: SetTrajectory(value); break;
      case CmdBlockVert:
      case CmdBlockHor:
        FinishBlock();
        m_inBlock = true;
        // Each Block line closes the current block, so blocks never nest.
        m_settings.vertical = command->second == CmdBlockVert;
        break;
      case CmdBlockEnd:
        FinishBlock();
        m_inBlock = false;
        break;
      // A label records the index that the next stored block will take.
      case CmdLabel: m_labels[value] = m_blocks.size(); break;
      case CmdStartFromLabel: {
        const auto label = m_labels.find(value);
        if (label == m_labels.end()) a_log("UC: label '%s' not found!", value.c_str());
        else if (label->second >= m_blocks.size()) a_log("UC: label '%s' has no block!", value.c_str());
        else m_blocks[label->second]->SetLink(int32_t(m_blocks.size()));
        break;
      }
      case CmdStartTime: m_settings.startTime = static_cast<float>(std::atof(value.c_str())); break;
      case CmdAlignH: m_settings.alignH = ParseAlign(value); break;
      case CmdAlignV: m_settings.alignV = ParseAlign(value); break;
      case CmdInterval: m_settings.interval = static_cast<float>(std::atof(value.c_str())); break;
      case CmdIntervalAsPix: m_settings.intervalAsPix = std::atoi(value.c_str()) != 0; break;
      case CmdBlendMode: m_settings.blendMode = uint32_t(std::atoi(value.c_str())); break;
    }
    return;
  }
  // A line such as 'x.Key' sets Key on the current trajectory copy; whatever comes before the dot
  // is ignored.
  const size_t dot = key.find('.');
  if (dot != std::string::npos) {
    if (m_trajectory) m_trajectory->SetParam(key.substr(dot + 1), value);
    else a_log("UC: no trajectory for the line '%s'!", key.c_str());
    return;
  }
  // Any other line becomes an element parameter, read by the elements made after it.
  m_params[key] = value;
}

void UCServer::ApplyStyle(const std::string& name) {
  const auto style = m_styles.find(name);
  if (style == m_styles.end()) {
    a_log("UC: style '%s' not found!", name.c_str());
    return;
  }
  // Guards against recursion: a style that reaches itself again through its own Style lines is
  // logged and refused, while applying the same style twice in a row still works.
  if (!m_stylesApplied.insert(name).second) {
    a_log("UC: style '%s' applies itself!", name.c_str());
    return;
  }
  // Style lines go through ProcessLine, so they can add elements or change settings just like
  // [Main] lines.
  for (const auto& [key, value] : style->second) ProcessLine(key, value);
  m_stylesApplied.erase(name);
}

void UCServer::SetTrajectory(const std::string& name) {
  m_trajectory.reset();
  const auto found = m_trajectories.find(name);
  if (found == m_trajectories.end()) a_log("UC: trajectory '%s' not found!", name.c_str());
  else m_trajectory = found->second->Clone();
}

void UCServer::AddElement(std::unique_ptr<UC::ElementBase> element, const std::string& value) {
  element->Load(value, m_params);
  m_building->AddElement(std::move(element));
  // Outside a Block…BlockEnd pair, each element forms a block of its own.
  if (!m_inBlock) FinishBlock();
}

void UCServer::FinishBlock() {
  if (m_building->IsEmpty()) return;
  if (!m_trajectory) a_log("UC: block %zu has no trajectory!", m_blocks.size());
  // Each block takes a snapshot of the settings and its own trajectory copy, with the link unset
  // (−1).
  UC::BlockSettings settings = m_settings;
  settings.link = -1;
  m_building->Store(settings, m_trajectory ? m_trajectory->Clone() : nullptr);
  m_blocks.push_back(std::move(m_building));
  m_building = std::make_unique<UC::Block>();
}

void UCServer::StartBlock(size_t index) {
  while (index < m_blocks.size()) {
    UC::Block& block = *m_blocks[index];
    block.Start();
    const int32_t link = block.GetSettings().link;
    // A linked later block starts, together with its own chain, before this block's successors do.
    if (link > int32_t(index)) StartBlock(size_t(link));
    // The chain stops at a block with a positive StartTime, at the last block, or before a block
    // whose StartTime is negative.
    if (block.GetSettings().startTime > 0.0f || index + 1 >= m_blocks.size() ||
        !(m_blocks[index + 1]->GetSettings().startTime >= 0.0f))
      return;
    ++index;
  }
}

void UCServer::Restart() {
  for (auto& block : m_blocks) block->ClearFlags();
  StartBlock(0);
}

bool UCServer::Update(float dt) {
  bool finished = true;
  for (size_t i = 0; i < m_blocks.size(); ++i) {
    const int32_t flags = m_blocks[i]->Update(dt);
    const bool last = i + 1 == m_blocks.size();
    // Next starts the following block even when its StartTime is negative; DelayOver starts it
    // only when that StartTime is not negative.
    if ((flags & UC::TrajectoryBase::Next) && !last) StartBlock(i + 1);
    else if ((flags & UC::Block::DelayOver) && !last && m_blocks[i + 1]->GetSettings().startTime >= 0.0f)
      StartBlock(i + 1);
    // The show counts as over only when every block's flags are exactly Finished in this frame.
    if (flags != UC::TrajectoryBase::Finished) finished = false;
  }
  return finished;
}

void UCServer::Render() {
  aGraphServer* graph = graphServer();
  if (!graph) return;
  // The blend mode in effect before drawing is restored after all blocks have drawn.
  const int32_t saved = graph->blendMode();
  for (auto& block : m_blocks) block->Render();
  graph->setBlendMode(saved);
}

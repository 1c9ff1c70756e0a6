// Writes the demo's motion paths: the gull's flight over the bay as a Catmull-Rom path file (one
// trajectory point block). Usage: make_path OUTPUT_FOLDER
#include <cstdio>
#include <filesystem>
#include <vector>

#include "image_encoders.h"
#include "ox2k/gfx/a_trajectory.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_path OUTPUT_FOLDER\n");
    return 2;
  }
  aTrajectory gull;
  gull.setType(0);
  const float points[][2] = {{-80, 170}, {180, 130}, {420, 190}, {640, 120}, {860, 160}, {1110, 110}};
  for (const auto& p : points) gull.addPoint(p[0], p[1]);
  std::vector<uint8_t> block(gull.savePoints(nullptr));
  gull.savePoints(block.data());
  return tools::writeFile("make_path", std::filesystem::path(argv[1]) / "gull.path", block.data(), block.size()) ? 0 : 1;
}

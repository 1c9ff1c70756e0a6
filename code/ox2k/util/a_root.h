// The empty polymorphic base of the engine's managers, sprites and font loaders.
#pragma once

class aRoot {
 public:
  aRoot() = default;
  virtual ~aRoot() = default;
  aRoot(const aRoot&) = default;
  aRoot& operator=(const aRoot&) = default;
};

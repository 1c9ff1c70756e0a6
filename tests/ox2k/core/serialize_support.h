// Helpers shared by the save-archive tests.
#pragma once
#include <functional>
#include <string>

#include "ox2k/core/a_serialize.h"

namespace serialize_support {
// The code of the aSerializeException thrown by f, -1 when nothing is thrown; its name in *name.
inline int errorOf(const std::function<void()>& f, std::string* name = nullptr) {
  try {
    f();
  } catch (const aSerialize::aSerializeException& e) {
    if (name) *name = e.getName();
    return e.getCode();
  }
  return -1;
}
}  // namespace serialize_support

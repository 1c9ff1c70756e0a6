#include "game/SpyGame/Investigation.h"

void CInvestigation::SetName(const std::string& name) {
  m_name = name;
  setEntityName("<Investigation: " + name + ">");
}

#include "ox2k/util/a_logSink.h"

#include <atomic>
#include <cstdio>

namespace {
std::atomic<ox2k::LineSink> g_sink{nullptr};
thread_local char g_sourcePos[300];
}  // namespace

namespace ox2k {

void setLineSink(LineSink sink) { g_sink = sink; }

void writeLine(const char* line) {
  if (const LineSink sink = g_sink.load()) sink(line ? line : "");
}

}  // namespace ox2k

const char* a_sourcePos(const char* file, unsigned line) {
  const char* name = file ? file : "";
  // Source paths here use '/', the original's '\\'; either separator ends the folder part.
  for (const char* p = name; *p; ++p)
    if (*p == '\\' || *p == '/') name = p + 1;
  std::snprintf(g_sourcePos, sizeof g_sourcePos, "(%s, line %u)", name, line);
  return g_sourcePos;
}

#include "ox2k/core/a_log.h"
#include "ox2k/core/a_logOnce.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "ox2k/core/a_timer.h"

namespace {
// Lines come from more than one thread (the music thread logs sound errors), so writes are serialised.
std::recursive_mutex g_logLock;
FILE* g_logFile = nullptr;
// Started during static initialisation, so log times count from program start.
aTimer g_logTimer(aTimer::PerformanceCounter);
}  // namespace

namespace ox2k::log {

bool open(const std::string& path, long truncateAbove) {
  std::lock_guard<std::recursive_mutex> lock(g_logLock);
  if (g_logFile) std::fclose(g_logFile);
  g_logFile = std::fopen(path.c_str(), "a+");
  if (!g_logFile) return false;
  std::fseek(g_logFile, 0, SEEK_END);
  if (std::ftell(g_logFile) > truncateAbove) {
    std::fclose(g_logFile);
    g_logFile = std::fopen(path.c_str(), "w+");
  }
  // The helpers below the core write their lines through the same log.
  if (g_logFile) ox2k::setLineSink([](const char* line) { a_log("%s", line); });
  return g_logFile != nullptr;
}

void close() {
  std::lock_guard<std::recursive_mutex> lock(g_logLock);
  if (g_logFile) std::fclose(g_logFile);
  g_logFile = nullptr;
}

bool isOpen() {
  std::lock_guard<std::recursive_mutex> lock(g_logLock);
  return g_logFile != nullptr;
}

void writeRaw(const std::string& text) {
  std::lock_guard<std::recursive_mutex> lock(g_logLock);
  if (!g_logFile) return;
  std::fwrite(text.data(), 1, text.size(), g_logFile);
  std::fflush(g_logFile);
}

std::string timePrefix(uint64_t ms) {
  // The time is read once as whole milliseconds, so the fraction is always 0..999.
  const uint64_t s = ms / 1000;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2i:%.2i:%.2i.%.3i", int(s / 3600), int((s % 3600) / 60), int(s % 60),
                int(ms % 1000));
  return buf;
}

uint64_t elapsedMs() { return static_cast<uint64_t>(g_logTimer.getTime() * 1000.0L); }

}  // namespace ox2k::log

int a_log(const char* format, ...) {
  std::lock_guard<std::recursive_mutex> lock(g_logLock);
  if (!g_logFile) return 0;
  try {
    char message[2000];
    if (!format) {
      std::snprintf(message, sizeof message, "%s", "a_log. NULL log string");
    } else {
      va_list args;
      va_start(args, format);
      std::vsnprintf(message, sizeof message, format, args);  // cut to 1999 characters
      va_end(args);
    }
    const std::string prefix = ox2k::log::timePrefix(ox2k::log::elapsedMs());
    if (std::fprintf(g_logFile, "%s\t%s\n", prefix.c_str(), message) < 0) return 0;
    return std::fflush(g_logFile);
  } catch (...) {
    return 0;
  }
}

int a_logMember(const char* text) { return a_log("%s", text ? text : "(null)"); }

bool aLogOncePerName::first(const std::string& name) {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_names.insert(name).second;
}

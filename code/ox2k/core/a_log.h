// The engine's text log: one line per message, prefixed with the time since program start.
#pragma once
#include <cstdint>
#include <string>

#include "ox2k/util/a_logSink.h"  // a_sourcePos; the log is the helpers' line sink

// Writes one log line (printf-style). Returns 0 without writing when no log file is open; otherwise the
// result of flushing the file. A null format writes "a_log. NULL log string".
int a_log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Logs one prepared text.
int a_logMember(const char* text);

// The log file itself, opened by the application's start-up and closed at its shutdown.
namespace ox2k::log {
// The line of 65 "-" characters that frames the log's blocks.
inline constexpr const char* kDashLine = "-----------------------------------------------------------------";
// Opens path for appending; when the file is larger than truncateAbove bytes it is opened again
// truncated. Returns false when it cannot be opened.
bool open(const std::string& path, long truncateAbove);
void close();
bool isOpen();
// Writes text straight into the file (no time prefix) and flushes it.
void writeRaw(const std::string& text);
// The time prefix "%.2i:%.2i:%.2i.%.3i" of a moment given in whole milliseconds since start.
std::string timePrefix(uint64_t ms);
// Milliseconds since program start on the log's timer.
uint64_t elapsedMs();
}  // namespace ox2k::log

// The line sink of the helpers below the engine core. The engine log lives in the core, which this
// folder does not link: the log installs itself here when it opens its file, and the helpers write
// their lines through the sink. While none is installed a line is dropped, as the log drops lines
// while no file is open.
#pragma once

namespace ox2k {
using LineSink = void (*)(const char* line);
// Installs the sink (null: none); safe from any thread.
void setLineSink(LineSink sink);
// Writes one ready line through the installed sink; nothing happens without one.
void writeLine(const char* line);
}  // namespace ox2k

// "(%s, line %u)" with the part of the path after its last separator; valid until the next call on
// the same thread.
const char* a_sourcePos(const char* file, unsigned line);

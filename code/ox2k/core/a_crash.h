// The crash handler: a text crash report in the user data folder, log lines and the "Critical error!" box.
#pragma once
#include <string>

namespace plat {
struct CrashInfo;
}

namespace ox2k {
void installCrashHandler();
// Runs the handler's steps for one crash (the process ends after it returns).
void handleCrash(const plat::CrashInfo& info);
// The report's file name for a local date: "crash_%.4u.%.2u.%.2u.dmp".
std::string crashDumpName(unsigned year, unsigned month, unsigned day);
}  // namespace ox2k

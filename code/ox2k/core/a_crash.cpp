/*
 * Writes the crash report for a fatal signal or an uncaught exception. A header with the
 * application title, signal and address, the exception text if any, and a backtrace go into a file
 * named for the local date in the user data folder. The message is then logged and shown in a
 * blocking box; installCrashHandler hands handleCrash to the platform layer.
 */
#include "ox2k/core/a_crash.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

#include "ox2k/core/a_application.h"
#include "ox2k/core/a_exception.h"
#include "ox2k/core/a_log.h"
#include "platform/crash.h"
#include "platform/folders.h"

namespace ox2k {
namespace {
// Loops because write may take only part of the text, and stops without a report on an error or a
// zero result, since nothing more can be done during a crash.
void writeText(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += size_t(n);
  }
}
}  // namespace

std::string crashDumpName(unsigned year, unsigned month, unsigned day) {
  char name[64];
  std::snprintf(name, sizeof name, "crash_%.4u.%.2u.%.2u.dmp", year, month, day);
  return name;
}

void handleCrash(const plat::CrashInfo& info) {
  std::string message = "Critical error!";
  aApplication* app = aApplication::get();

  std::string what = info.what;
  if (info.signal == 0) {
    // An engine exception that reached terminate: its text, with the catch stack, goes into the report.
    try {
      // Rethrowing is the only way to test the exception's type; without a current exception
      // nothing is thrown, and any other type keeps info.what.
      if (std::current_exception()) throw;
    } catch (const aException& e) {
      what = e.text();
    } catch (...) {
    }
  }

  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0, so both are shifted to calendar numbers.
  const std::string name = crashDumpName(unsigned(local.tm_year + 1900), unsigned(local.tm_mon + 1), unsigned(local.tm_mday));
  // Without an application or a user data folder no file is written, but the log lines still
  // follow.
  if (app && !app->userDataFolder().empty()) {
    const std::string folder = app->fileServer().manglePath(app->userDataFolder());
    const std::string path = plat::diskPath(folder + name);
    // The name depends only on the date, and O_TRUNC makes a second crash on the same day replace
    // the earlier report.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
      char head[256];
      std::snprintf(head, sizeof head, "%s\nApplication: %s\nSignal: %s (%d)\nAddress: %p\n", message.c_str(),
                    app->title().c_str(), info.signalName, info.signal, info.address);
      writeText(fd, head);
      if (!what.empty()) writeText(fd, "Exception: " + what + "\n");
      writeText(fd, "Backtrace:\n");
      plat::writeBacktrace(fd);
      ::close(fd);
      // The message names the file and folder only when the report could be opened.
      message += " File \"" + name + "\" has been saved to\n" + folder;
    }
  }

  const char* bang = "== !!! == !!! == !!! == !!! == !!! == !!! == !!! == !!! == !!! ==";
  a_log("%s", bang);
  a_log("%s", message.c_str());
  a_log("%s", bang);
  // The report is out; the message waits on the player as long as it takes.
  plat::disarmCrashWatchdog();
  if (app) {
    // Input is released first so the player can reach the box.
    app->releaseInput();
    app->messageBox(message, true);
  }
}

void installCrashHandler() { plat::installCrashHandler(&handleCrash); }

}  // namespace ox2k

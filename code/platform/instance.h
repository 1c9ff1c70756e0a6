// Keeping one running instance per title: a lock file held with flock, and a local socket on which the
// running instance takes requests to raise its window. The lock file lives in the runtime folder of
// the login; a second lock of the same kind, without a socket, can be held in any folder (the one
// where the saves are), so that starts of different logins or sessions sharing that folder exclude
// each other too. A lock is released when its object is destroyed or the process ends. A process
// forked from the holder holds none of its locks or sockets: they stay with the holder alone.
#pragma once
#include <memory>
#include <string>

namespace plat {

class InstanceLock {
 public:
  // Takes the lock named after title in $XDG_RUNTIME_DIR (else the temporary folder). Null when another
  // process holds it (*heldByAnother true) or when the lock file cannot be used at all (false).
  static std::unique_ptr<InstanceLock> acquire(const std::string& title, bool* heldByAnother = nullptr);
  // Takes the lock named after title in folder (which must exist), without a socket: no raise
  // requests reach its holder. Null when another process holds it (*heldByAnother true) or when the
  // lock file cannot be made or locked there (false).
  static std::unique_ptr<InstanceLock> acquireIn(const std::string& folder, const std::string& title,
                                                 bool* heldByAnother = nullptr);
  // Asks the instance holding the lock for title to bring its window to the front, and waits up to
  // waitMs for it to take the request. False when nobody took it: no socket or nobody listening on it,
  // or a holder that takes no requests (hung, stopped, busy for longer than the wait).
  static constexpr int RaiseWaitMs = 5000;
  static bool requestRaise(const std::string& title, int waitMs = RaiseWaitMs);
  // The folder and file names used for title (unsafe characters replaced).
  static std::string lockPath(const std::string& title);
  static std::string lockPathIn(const std::string& folder, const std::string& title);
  static std::string socketPath(const std::string& title);

  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // Takes pending requests without waiting and answers each; true when a raise was asked for (never
  // for a lock taken with acquireIn).
  bool pollRaiseRequest();

 private:
  InstanceLock(int lockFd, int listenFd, std::string socketPath);
  static void forgetAllInChild();
  int m_lockFd;
  int m_listenFd;
  std::string m_socketPath;
};

}  // namespace plat

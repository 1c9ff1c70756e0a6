#include "platform/instance.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <vector>

namespace plat {
namespace {
using Clock = std::chrono::steady_clock;

// Every lock held by this process, for the fork handlers.
std::mutex g_heldLock;
std::vector<InstanceLock*>* g_held = nullptr;  // never destroyed: a child may fork during exit
void lockHeld() { g_heldLock.lock(); }
void unlockHeld() { g_heldLock.unlock(); }

std::string runtimeFolder() {
  const char* dir = std::getenv("XDG_RUNTIME_DIR");
  if (dir && *dir) return dir;
  return std::filesystem::temp_directory_path().string();
}

std::string safeName(const std::string& title) {
  std::string s;
  for (unsigned char c : title) s += (std::isalnum(c) || c == '-' || c == '_' || c == '.') ? char(c) : '_';
  if (s.empty() || s[0] == '.') s = "_" + s;
  return s;
}

bool fillAddress(const std::string& path, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  if (path.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// The lock file at path held by this process; -1 when another holds it (*heldByAnother true) or the
// file cannot be used.
int lockFile(const std::string& path, bool* heldByAnother) {
  if (heldByAnother) *heldByAnother = false;
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (heldByAnother) *heldByAnother = errno == EWOULDBLOCK;
    ::close(fd);
    return -1;
  }
  return fd;
}
}  // namespace

std::string InstanceLock::lockPath(const std::string& title) { return lockPathIn(runtimeFolder(), title); }
std::string InstanceLock::lockPathIn(const std::string& folder, const std::string& title) {
  std::string path = folder;
  if (path.empty() || path.back() != '/') path += '/';
  return path + safeName(title) + ".lock";
}
std::string InstanceLock::socketPath(const std::string& title) { return runtimeFolder() + "/" + safeName(title) + ".sock"; }

std::unique_ptr<InstanceLock> InstanceLock::acquire(const std::string& title, bool* heldByAnother) {
  const int fd = lockFile(lockPath(title), heldByAnother);
  if (fd < 0) return nullptr;
  // The lock is ours, so any socket file left at the path is stale.
  const std::string sock = socketPath(title);
  ::unlink(sock.c_str());
  int listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  sockaddr_un addr;
  if (listenFd >= 0 && (!fillAddress(sock, addr) || ::bind(listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
                        ::listen(listenFd, 4) != 0)) {
    ::close(listenFd);
    listenFd = -1;
  }
  if (listenFd >= 0) ::chmod(sock.c_str(), 0600);
  return std::unique_ptr<InstanceLock>(new InstanceLock(fd, listenFd, listenFd >= 0 ? sock : std::string()));
}

std::unique_ptr<InstanceLock> InstanceLock::acquireIn(const std::string& folder, const std::string& title,
                                                      bool* heldByAnother) {
  const int fd = lockFile(lockPathIn(folder, title), heldByAnother);
  if (fd < 0) return nullptr;
  return std::unique_ptr<InstanceLock>(new InstanceLock(fd, -1, std::string()));
}

InstanceLock::InstanceLock(int lockFd, int listenFd, std::string socketPath)
    : m_lockFd(lockFd), m_listenFd(listenFd), m_socketPath(std::move(socketPath)) {
  static std::once_flag atFork;
  std::call_once(atFork, [] { pthread_atfork(lockHeld, unlockHeld, forgetAllInChild); });
  std::lock_guard<std::mutex> guard(g_heldLock);
  if (!g_held) g_held = new std::vector<InstanceLock*>;
  g_held->push_back(this);
}

InstanceLock::~InstanceLock() {
  {
    std::lock_guard<std::mutex> guard(g_heldLock);
    g_held->erase(std::remove(g_held->begin(), g_held->end(), this), g_held->end());
  }
  // The socket file goes while the title is still ours (after that it may be the next holder's); the
  // socket itself closes after the title is free, so that a start whose request it drops finds the
  // title free.
  if (m_listenFd >= 0) ::unlink(m_socketPath.c_str());
  if (m_lockFd >= 0) {
    ::flock(m_lockFd, LOCK_UN);
    ::close(m_lockFd);
  }
  if (m_listenFd >= 0) ::close(m_listenFd);
}

// A process forked from the holder (the box SDL shows in a child under X, anything else that forks
// without exec) lets go of every lock at once. A flock lock lives while any descriptor of its open file
// is open: a child outliving a killed game would keep the title locked, and its socket unanswered, for
// every later start. Only the child's descriptors are closed (an unlock would free the parent's lock
// too), and the socket file stays for the parent.
void InstanceLock::forgetAllInChild() {
  if (g_held)
    for (InstanceLock* lock : *g_held) {
      if (lock->m_listenFd >= 0) ::close(lock->m_listenFd);
      if (lock->m_lockFd >= 0) ::close(lock->m_lockFd);
      lock->m_listenFd = lock->m_lockFd = -1;
    }
  g_heldLock.unlock();
}

bool InstanceLock::requestRaise(const std::string& title, int waitMs) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un addr;
  bool taken = fillAddress(socketPath(title), addr) &&
               ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
               ::send(fd, "raise\n", 6, MSG_NOSIGNAL) == 6;
  if (taken) {
    // The holder answers once it has taken the request. One that takes requests without answering
    // closes the connection instead (an end of file); a connection nobody takes stays silent, or is
    // reset when the socket closes.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(waitMs, 0));
    pollfd p{fd, POLLIN, 0};
    int ready = 0;
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      ready = ::poll(&p, 1, int(std::max<long long>(left, 0)));
      if (ready >= 0 || errno != EINTR) break;
    }
    char answer[8];
    taken = ready > 0 && ::recv(fd, answer, sizeof answer, MSG_DONTWAIT) >= 0;
  }
  ::close(fd);
  return taken;
}

bool InstanceLock::pollRaiseRequest() {
  if (m_listenFd < 0) return false;
  bool raise = false;
  for (;;) {
    const int c = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (c < 0) break;
    // Only a peer running as this user may ask (the socket is private to the user as well).
    ucred cred{};
    socklen_t len = sizeof cred;
    char buf[16] = {};
    // The request is tiny and sent right after connecting; give it a moment to arrive.
    for (int i = 0; i < 20; ++i) {
      const ssize_t n = ::recv(c, buf, sizeof buf - 1, 0);
      if (n > 0 || (n < 0 && errno != EAGAIN)) break;
      ::usleep(1000);
    }
    if (::getsockopt(c, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::getuid() &&
        std::strncmp(buf, "raise", 5) == 0) {
      raise = true;
      ::send(c, "ok\n", 3, MSG_NOSIGNAL);  // the asking start waits for this
    }
    ::close(c);
  }
  return raise;
}

}  // namespace plat

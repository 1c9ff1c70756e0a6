#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/instance.h"
#include "support/test_support.h"

TEST(InstanceLock, OneHolderPerTitleAndRaiseRequests) {
  auto first = plat::InstanceLock::acquire("Lock Test/1");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(plat::InstanceLock::acquire("Lock Test/1"), nullptr);
  // Unsafe characters never leave the runtime folder.
  EXPECT_EQ(plat::InstanceLock::lockPath("Lock Test/1").find("/1.lock"), std::string::npos);

  EXPECT_FALSE(first->pollRaiseRequest());
  // The request is answered once the holder's pump has taken it.
  std::atomic<bool> raised{false};
  std::thread pump([&] {
    for (int i = 0; i < 10000 && !raised; ++i) {
      raised = first->pollRaiseRequest();
      if (!raised) usleep(1000);
    }
  });
  EXPECT_TRUE(plat::InstanceLock::requestRaise("Lock Test/1"));
  pump.join();
  EXPECT_TRUE(raised);
  EXPECT_FALSE(first->pollRaiseRequest());
  // A holder that takes no requests leaves the asker without an answer.
  EXPECT_FALSE(plat::InstanceLock::requestRaise("Lock Test/1", 50));

  // Another title is independent; nobody answers for a title that is not running.
  EXPECT_NE(plat::InstanceLock::acquire("Lock Test/2"), nullptr);
  EXPECT_FALSE(plat::InstanceLock::requestRaise("Lock Test/3"));

  first.reset();
  EXPECT_NE(plat::InstanceLock::acquire("Lock Test/1"), nullptr);
}

// The lock in a folder of one's choice (where the saves are): one holder per folder and title whatever
// the runtime folder, no raise socket, released when dropped.
TEST(InstanceLock, LockInAFolderIsHeldOncePerFolder) {
  testing_support::TempDir saves, otherSaves, otherRuntime;
  bool another = true;
  auto first = plat::InstanceLock::acquireIn(saves.path(), "Lock Test/4", &another);
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(another);
  EXPECT_TRUE(std::filesystem::exists(plat::InstanceLock::lockPathIn(saves.path(), "Lock Test/4")));
  EXPECT_EQ(plat::InstanceLock::lockPathIn(saves.path(), "Lock Test/4").rfind(saves.path(), 0), 0u);

  // A start of another session: its own runtime folder, the same saves.
  const std::string runtime = std::getenv("XDG_RUNTIME_DIR");
  setenv("XDG_RUNTIME_DIR", otherRuntime.path().c_str(), 1);
  auto runtimeLock = plat::InstanceLock::acquire("Lock Test/4");
  EXPECT_NE(runtimeLock, nullptr);
  EXPECT_EQ(plat::InstanceLock::acquireIn(saves.path(), "Lock Test/4", &another), nullptr);
  EXPECT_TRUE(another);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);

  // The holder of a folder lock takes no raise requests.
  EXPECT_FALSE(first->pollRaiseRequest());
  // Other folders and titles are independent.
  EXPECT_NE(plat::InstanceLock::acquireIn(otherSaves.path(), "Lock Test/4"), nullptr);
  EXPECT_NE(plat::InstanceLock::acquireIn(saves.path(), "Lock Test/5"), nullptr);

  first.reset();
  EXPECT_NE(plat::InstanceLock::acquireIn(saves.path(), "Lock Test/4", &another), nullptr);
  EXPECT_FALSE(another);

  // A folder where no lock file can be made: no lock, and nobody holds it.
  EXPECT_EQ(plat::InstanceLock::acquireIn(saves.file("missing/"), "Lock Test/4", &another), nullptr);
  EXPECT_FALSE(another);
}

// A process that ends without letting go of its folder lock (a crash, a kill) leaves the folder free.
TEST(InstanceLock, LockInAFolderEndsWithItsProcess) {
  testing_support::TempDir saves;
  int held[2], release[2];
  ASSERT_EQ(pipe(held), 0);
  ASSERT_EQ(pipe(release), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    close(held[0]);
    close(release[1]);
    auto lock = plat::InstanceLock::acquireIn(saves.path(), "Lock Test/6");
    char c = lock ? 'y' : 'n';
    if (write(held[1], &c, 1) != 1) _exit(2);
    while (read(release[0], &c, 1) > 0) {
    }
    _exit(0);  // no destructor runs
  }
  close(held[1]);
  close(release[0]);
  char c = 0;
  ASSERT_EQ(read(held[0], &c, 1), 1);
  EXPECT_EQ(c, 'y');
  bool another = false;
  EXPECT_EQ(plat::InstanceLock::acquireIn(saves.path(), "Lock Test/6", &another), nullptr);
  EXPECT_TRUE(another);
  close(release[1]);
  int status = 0;
  waitpid(pid, &status, 0);
  close(held[0]);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_NE(plat::InstanceLock::acquireIn(saves.path(), "Lock Test/6", &another), nullptr);
  EXPECT_FALSE(another);
}

namespace {
// A socket listening at path in place of a holder's; -1 when it cannot be made.
int listenAt(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
  unlink(path.c_str());
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 4) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

bool connects(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
  const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  close(fd);
  return ok;
}
}  // namespace

// A holder that takes the request and closes without a word (an older build of the program) counts as
// having taken it; one that closes its socket with the request not taken (it is ending) does not.
TEST(InstanceLock, ARequestTakenWithoutAnAnswerStillCounts) {
  struct Case {
    const char* what;
    bool takes;
  };
  const Case cases[] = {{"taken, closed without an answer", true}, {"the socket closed untaken", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = plat::InstanceLock::socketPath("Lock Test/7");
    const int listener = listenAt(path);
    ASSERT_GE(listener, 0);
    std::thread holder([&] {
      pollfd p{listener, POLLIN, 0};
      if (poll(&p, 1, 10000) == 1 && c.takes) {
        const int taken = accept(listener, nullptr, nullptr);
        char request[16];
        EXPECT_GT(recv(taken, request, sizeof request, 0), 0);
        close(taken);
      }
      close(listener);
    });
    EXPECT_EQ(plat::InstanceLock::requestRaise("Lock Test/7", 10000), c.takes);
    holder.join();
    unlink(path.c_str());
  }
}

// The box SDL shows under X lives in a child process forked from the game. When the game is killed
// while a box is up, the child must not keep the title's locks or its raise socket: the next start
// takes them.
TEST(InstanceLock, AForkedChildKeepsNoLockOfItsParent) {
  testing_support::TempDir saves;
  int ready[2], release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  const pid_t game = fork();
  if (game == 0) {
    close(ready[0]);
    auto lock = plat::InstanceLock::acquire("Lock Test/8");
    auto savesLock = plat::InstanceLock::acquireIn(saves.path(), "Lock Test/8");
    if (fork() == 0) {
      // The lingering child: it tells that it runs, then lives until the test lets it go.
      close(release[1]);
      const char c = lock && savesLock ? 'y' : 'n';
      if (write(ready[1], &c, 1) != 1) _exit(2);
      char ignored;
      while (read(release[0], &ignored, 1) > 0) {
      }
      _exit(0);
    }
    close(release[1]);
    char ignored;
    while (read(release[0], &ignored, 1) > 0) {
    }
    _exit(0);
  }
  close(ready[1]);
  close(release[0]);
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  EXPECT_EQ(c, 'y');
  // The game holds both locks still: the child let go of its copies only.
  bool another = false;
  EXPECT_EQ(plat::InstanceLock::acquire("Lock Test/8", &another), nullptr);
  EXPECT_TRUE(another);
  EXPECT_EQ(plat::InstanceLock::acquireIn(saves.path(), "Lock Test/8", &another), nullptr);
  EXPECT_TRUE(another);
  EXPECT_TRUE(connects(plat::InstanceLock::socketPath("Lock Test/8")));

  kill(game, SIGKILL);
  int status = 0;
  waitpid(game, &status, 0);
  // The child lives on (it has not read the end of its pipe), yet nothing of the game's is held.
  EXPECT_FALSE(connects(plat::InstanceLock::socketPath("Lock Test/8")));
  EXPECT_NE(plat::InstanceLock::acquire("Lock Test/8", &another), nullptr);
  EXPECT_NE(plat::InstanceLock::acquireIn(saves.path(), "Lock Test/8", &another), nullptr);
  EXPECT_FALSE(another);
  close(release[1]);
  close(ready[0]);
}

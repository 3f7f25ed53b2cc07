/*
 * Runs the single-instance handshake across real processes. The INSTANCE_PROBE helper serves a
 * socket path and prints what it receives, while later starts print whether they forwarded or ran
 * alone. Helpers start the probe and wait for its listening line, run later starts directly or
 * through /bin/sh so that arguments can hold any bytes, and read the server's output once it
 * exits. Tests that act as another user fork children that switch to a different uid, and they
 * skip unless run as root. Others change the socket's mode, flood it with silent connections, or
 * start DATAVIS against a socket named for it.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <chrono>

#include "shell/core/ForwardedMessage.h"
#include "shell/core/InstanceKey.h"
#include "shell/ui/SingleInstance.h"
#include "tests/common/QtTestSupport.h"
#include "tests/common/TempDir.h"

using shell::ForwardResult;
using shell::ListenResult;
using shell::SingleInstance;
using shell::StartRole;

// Forwarding between real processes through the single-instance socket.
namespace {

// A uid and gid different from the test's own, used both for chown and for setuid and setgid in
// forked children.
constexpr unsigned kSomeoneElse = 65534;

// Only root can act as another user (and so squat or connect as one).
bool CanActAsAnotherUser() { return ::getuid() == 0; }

// Extra variables come as NAME=value and are split at the first '='; the server must print exactly
// listening as its first line within ten seconds. A failed ASSERT here ends only this helper, not
// the calling test.
void StartServer(QProcess& server, const QString& socket, const QStringList& environment = {}) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const QString& entry : environment) env.insert(entry.section('=', 0, 0), entry.section('=', 1));
  server.setProcessEnvironment(env);
  server.start(QStringLiteral(INSTANCE_PROBE), {socket});
  ASSERT_TRUE(server.waitForStarted());
  ASSERT_TRUE(server.waitForReadyRead(10000));
  ASSERT_EQ(server.readLine().trimmed(), "listening");
}

// What a later start prints, after checking that it ended with exit code 0.
QByteArray Finished(QProcess& later) {
  // Each failure becomes a bracketed text, so the caller's EXPECT_EQ shows what went wrong instead
  // of an unrelated mismatch.
  if (!later.waitForFinished(15000)) return "(still running)";
  if (later.exitCode() != 0) return QStringLiteral("(exit code %1)").arg(later.exitCode()).toUtf8();
  return later.readAllStandardOutput().trimmed();
}

QByteArray LaterStart(const QString& socket, const QStringList& args) {
  QProcess later;
  // The socket path always comes first, then the arguments to forward.
  later.start(QStringLiteral(INSTANCE_PROBE), QStringList{socket} + args);
  return Finished(later);
}

// A later start through the shell, whose printf gives arguments any bytes.
QByteArray ShellStart(const QString& command, const QStringList& environment = {}) {
  QProcess later;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const QString& entry : environment) env.insert(entry.section('=', 0, 0), entry.section('=', 1));
  later.setProcessEnvironment(env);
  later.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
  return Finished(later);
}

// What the serving probe received, once it ended.
QByteArray Received(QProcess& server) {
  // Waits for the probe to exit on its own; a hang or a nonzero exit shows as (no clean end).
  if (!server.waitForFinished(10000) || server.exitCode() != 0) return "(no clean end)";
  return server.readAllStandardOutput();
}

sockaddr_un Address(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // snprintf cuts a path longer than sun_path short instead of overrunning it, and always ends it
  // with a zero.
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  return address;
}

// One test folder with its socket path; the application exists first.
struct SocketPlace {
  SocketPlace() { testutil::EnsureApplication(); }
  testutil::TempDir dir;
  // path depends on dir, which is declared, and so constructed, before it; socket is the same path
  // as a QString for the Qt side.
  const std::string path = (dir / "sock").string();
  const QString socket = QString::fromStdString(path);
};

// A squatter: a server under our socket's name that another user holds,
// either by the socket file or by the listening process. It passes on
// every byte it is sent.
class ForeignServer {
 public:
  // With File, the socket file is chowned to the other user while the listener keeps our uid; with
  // Process, the file stays ours but the listener switches to the other uid before listening.
  enum class Holds { File, Process };

  ForeignServer(const std::string& path, Holds holds) {
    const sockaddr_un address = Address(path);
    int ready[2];
    // ready tells the parent that the child is listening, and report_ carries every received byte
    // back; if either pipe fails, no child is forked and started() stays false.
    if (::pipe(ready) != 0 || ::pipe(report_) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      // Only system calls from here: the test program has threads.
      const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      // Binding creates the socket file under the test's uid, before any change of identity; any
      // failure ends the child before it writes to ready.
      if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) ::_exit(1);
      ::chmod(address.sun_path, 0700);
      if (holds == Holds::File) {
        if (::chown(address.sun_path, kSomeoneElse, kSomeoneElse) != 0) ::_exit(1);
      } else if (::setgid(kSomeoneElse) != 0 || ::setuid(kSomeoneElse) != 0) {
        ::_exit(1);
      }
      // The peer credentials a client sees are those of the listening process.
      ::listen(fd, 8);
      (void)!::write(ready[1], "r", 1);
      // Serves one client at a time, forever; only the parent's SIGKILL ends it.
      for (;;) {
        const int client = ::accept(fd, nullptr, nullptr);
        if (client < 0) ::_exit(1);
        char buffer[512];
        ssize_t n;
        while ((n = ::read(client, buffer, sizeof buffer)) > 0) (void)!::write(report_[1], buffer, static_cast<size_t>(n));
        ::close(client);
      }
    }
    ::close(ready[1]);
    ::close(report_[1]);
    char byte;
    // The parent closed its copies of the write ends first, so if the child dies before writing,
    // this read sees end-of-file and started_ stays false.
    started_ = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
  }
  ~ForeignServer() {
    Stop();
    ::close(report_[0]);
  }
  bool started() const { return started_; }

  // Every byte the squatter was sent.
  std::string Received() {
    // Gives the squatter time to pass on the bytes of a connection made just before it is killed.
    QThread::msleep(100);
    Stop();
    std::string bytes;
    char buffer[512];
    ssize_t n;
    while ((n = ::read(report_[0], buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<size_t>(n));
    return bytes;
  }

 private:
  // Resetting pid_ makes a second call do nothing, so the destructor after Received neither kills
  // nor waits again; a failed fork left -1, which also returns here.
  void Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  pid_t pid_ = -1;
  int report_[2] = {-1, -1};
  bool started_ = false;
};

// A connection that sends nothing; -1 when none could be made.
int SilentConnection(const std::string& path) {
  const sockaddr_un address = Address(path);
  // The socket is non-blocking, so connecting while the listen backlog is full fails with EAGAIN
  // instead of waiting.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
  // Up to 200 tries, 5 ms apart, about one second in all.
  for (int attempt = 0; attempt < 200; ++attempt) {
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return fd;
    if (errno != EAGAIN) break;
    QThread::msleep(5);  // the backlog is full until the server takes the waiting ones
  }
  ::close(fd);
  return -1;
}

// Whether the other end closed fd within the time.
bool ClosedByPeer(int fd, std::chrono::milliseconds within) {
  pollfd entry{fd, POLLIN, 0};
  // No readiness within the time, or a poll error, counts as not closed.
  if (::poll(&entry, 1, static_cast<int>(within.count())) <= 0) return false;
  char byte;
  // A read of 0 (end-of-file) or an error means the peer closed; a byte of data counts as still
  // open.
  return ::read(fd, &byte, 1) <= 0;
}

}  // namespace

TEST(SingleInstance, SecondStartForwardsItsArgumentsAndEndsWithZero) {
  SocketPlace place;
  QProcess server;
  StartServer(server, place.socket);
  EXPECT_EQ(LaterStart(place.socket, {"/tmp/a file.bin", "b.bin"}), "forwarded");
  // The report gives the argument count, then one line: entry for each argument, with spaces kept.
  EXPECT_EQ(Received(server), "received 2\nline:/tmp/a file.bin\nline:b.bin\n");
}

TEST(SingleInstance, SecondStartWithoutArgumentsStillReachesTheFirst) {
  SocketPlace place;
  QProcess server;
  StartServer(server, place.socket);
  // Even with nothing to open, the later start connects and the server reports zero arguments.
  EXPECT_EQ(LaterStart(place.socket, {}), "forwarded");
  EXPECT_EQ(Received(server), "received 0\n");
}

TEST(SingleInstance, NamesKeepTheirBytesOnTheWay) {
  // Not valid UTF-8, and a line break inside a name.
  SocketPlace place;
  QProcess server;
  StartServer(server, place.socket);
  EXPECT_EQ(ShellStart(QStringLiteral("exec '%1' '%2' \"$(printf 'caf\\351.bin')\" \"$(printf 'two\\nlines')\"")
                           .arg(INSTANCE_PROBE, place.socket)),
            "forwarded");
  // The newline inside the second name comes through as-is, so the two arguments show as three
  // lines after the count.
  EXPECT_EQ(Received(server), QByteArray("received 2\nline:caf\xE9.bin\nline:two\nlines\n"));
}

TEST(SingleInstance, SocketOfAKilledInstanceIsTakenOver) {
  SocketPlace place;
  QProcess first;
  StartServer(first, place.socket);
  ::kill(static_cast<pid_t>(first.processId()), SIGKILL);
  // SIGKILL leaves the socket file behind, and the next server must take it over instead of
  // failing on it.
  first.waitForFinished(10000);

  QProcess next;
  StartServer(next, place.socket);
  EXPECT_EQ(LaterStart(place.socket, {"x"}), "forwarded");
  EXPECT_EQ(Received(next), "received 1\nline:x\n");
}

TEST(SingleInstance, ALiveServerIsNotTakenOver) {
  SocketPlace place;
  QProcess server;
  StartServer(server, place.socket);
  SingleInstance late(place.socket);
  // A socket with a live listener is reported as Taken, and the same object can still forward to
  // that listener.
  EXPECT_EQ(late.listen(), ListenResult::Taken);
  EXPECT_EQ(late.forwardToRunning({"y"}), ForwardResult::Delivered);
  EXPECT_EQ(Received(server), "received 1\nline:y\n");
}

TEST(SingleInstance, AnotherUsersServerIsNeverSentAnything) {
  if (!CanActAsAnotherUser()) GTEST_SKIP() << "needs root to act as another user";
  for (const ForeignServer::Holds holds : {ForeignServer::Holds::File, ForeignServer::Holds::Process}) {
    SCOPED_TRACE(holds == ForeignServer::Holds::File ? "socket file of another user" : "server of another user");
    SocketPlace place;
    ForeignServer squatter(place.path, holds);
    ASSERT_TRUE(squatter.started());
    SingleInstance start(place.socket);
    // Both holder kinds, a socket file owned by another user and a listener running as another
    // user, must stop forwarding before any byte is written.
    EXPECT_EQ(start.forwardToRunning({"/home/me/secret-plans.bin"}), ForwardResult::Untrusted);
    EXPECT_EQ(start.start({"/home/me/secret-plans.bin"}), StartRole::Alone) << "runs on its own, serving nobody";
    EXPECT_NE(start.listen(), ListenResult::Listening) << "the squatter's socket is left alone";
    // Received waits, kills the squatter and drains its pipe, so an empty result means no byte
    // arrived on any connection.
    EXPECT_EQ(squatter.Received(), "");
  }
}

TEST(SingleInstance, ASocketOthersCouldWriteIsNotUsed) {
  SocketPlace place;
  QProcess server;
  StartServer(server, place.socket);
  // Mode 0722 lets group and others write to the socket, and a later start then runs alone.
  // Restoring 0700 lets forwarding work again, so the server reports only the second start.
  ASSERT_EQ(::chmod(place.path.c_str(), 0722), 0);
  EXPECT_EQ(LaterStart(place.socket, {"first"}), "alone");
  ASSERT_EQ(::chmod(place.path.c_str(), 0700), 0);
  EXPECT_EQ(LaterStart(place.socket, {"second"}), "forwarded");
  EXPECT_EQ(Received(server), "received 1\nline:second\n");
}

TEST(SingleInstance, AnotherUsersConnectionIsDropped) {
  if (!CanActAsAnotherUser()) GTEST_SKIP() << "needs root to act as another user";
  SocketPlace place;
  QProcess server;
  StartServer(server, place.socket);
  // Open the way, as a careless umask or a shared folder would.
  ASSERT_EQ(::chmod(place.dir.path().c_str(), 0755), 0);
  ASSERT_EQ(::chmod(place.path.c_str(), 0777), 0);
  // These are the bytes a real later start would send, so only the sender's identity differs.
  const std::string message = shell::ComposeForwardedMessage({"/tmp/planted.bin"});
  const sockaddr_un address = Address(place.path);
  const pid_t client = ::fork();
  if (client == 0) {
    // Exit codes 3 and 4 mark setup failures, kept apart from 0 (confirmed) and 1 (not confirmed).
    if (::setgid(kSomeoneElse) != 0 || ::setuid(kSomeoneElse) != 0) ::_exit(3);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) ::_exit(4);
    // The server may have dropped the connection already: no SIGPIPE for that.
    (void)!::send(fd, message.data(), message.size(), MSG_NOSIGNAL);
    pollfd entry{fd, POLLIN, 0};
    char answer = 0;
    // Confirmation means any byte from the server within three seconds; a close and silence both
    // give 1.
    const bool confirmed = ::poll(&entry, 1, 3000) > 0 && ::read(fd, &answer, 1) == 1;
    ::_exit(confirmed ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(client, &status, 0), client);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1) << "connected, and was dropped unconfirmed";
  ASSERT_EQ(::chmod(place.path.c_str(), 0700), 0);
  // After dropping the foreign connection, the server still serves its own user, and the planted
  // name never appears in its report.
  EXPECT_EQ(LaterStart(place.socket, {"mine"}), "forwarded");
  EXPECT_EQ(Received(server), "received 1\nline:mine\n");
}

TEST(SingleInstance, SilentConnectionsNeitherStopTheServerNorStayOpen) {
  // Few descriptors, so that holding every connection would run out of them.
  SocketPlace place;
  QProcess server;
  // 100 silent connections are more than the descriptor limit of 64, so the server must drop idle
  // ones after the short timeout to keep accepting.
  StartServer(server, place.socket, {"PROBE_FD_LIMIT=64", "PROBE_TIMEOUT_MS=300"});
  std::vector<int> silent;
  for (int i = 0; i < 100; ++i) {
    const int fd = SilentConnection(place.path);
    if (fd >= 0) silent.push_back(fd);
  }
  // Every connect must succeed within SilentConnection's retries, meaning the server never stopped
  // accepting.
  EXPECT_EQ(silent.size(), 100u);
  EXPECT_EQ(LaterStart(place.socket, {"x"}), "forwarded");
  EXPECT_EQ(Received(server), "received 1\nline:x\n");
  size_t closed = 0;
  for (int fd : silent) {
    // Each connection gets three seconds to show that the server closed it; closing ours
    // afterwards frees the descriptor either way.
    closed += ClosedByPeer(fd, std::chrono::milliseconds(3000)) ? 1 : 0;
    ::close(fd);
  }
  EXPECT_EQ(closed, silent.size());
}

TEST(SingleInstance, DatavisTakesEveryArgumentAsItsOwn) {
  // Qt's own options and a name that is not UTF-8 reach the running instance unchanged.
  SocketPlace place;
  // The folder becomes XDG_RUNTIME_DIR for the DATAVIS start, with owner-only access.
  ASSERT_EQ(::chmod(place.dir.path().c_str(), 0700), 0);
  const std::string datavis = QFileInfo(QStringLiteral(DATAVIS)).canonicalFilePath().toStdString();
  // The name is built from DATAVIS's canonical path and our uid, so the probe listens where
  // DATAVIS looks.
  const std::string name = shell::InstanceSocketName(datavis, static_cast<unsigned>(::getuid()));
  const QString socket = QString::fromStdString((place.dir / name).string());
  QProcess server;
  StartServer(server, socket);
  testutil::TempDir work;
  const QString folder = QString::fromStdString(work.path().string());
  // DATAVIS runs from the work folder with Qt options and a name that is not UTF-8; it forwards,
  // prints nothing, and each argument arrives resolved against that folder.
  EXPECT_EQ(ShellStart(QStringLiteral("cd '%1' && exec '%2' -reverse -name x -style fusion -title t "
                                      "\"$(printf 'caf\\351.bin')\"")
                           .arg(folder, QStringLiteral(DATAVIS)),
                       {"QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + QString::fromStdString(place.dir.path().string())}),
            "");
  // Every received line starts with the work folder and a slash, options included.
  const QByteArray at = "line:" + folder.toUtf8() + "/";
  EXPECT_EQ(Received(server), "received 8\n" + at + "-reverse\n" + at + "-name\n" + at + "x\n" + at + "-style\n" + at +
                                  "fusion\n" + at + "-title\n" + at + "t\n" + at + "caf\xE9.bin\n");
}

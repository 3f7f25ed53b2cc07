#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QProcess>

#include "shell/ui/SingleInstance.h"
#include "tests/common/QtTestSupport.h"
#include "tests/common/TempDir.h"

using shell::SingleInstance;
using shell::DefaultInstanceSocketPath;

// Forwarding between two real processes through the single-instance socket.
namespace {

void StartServer(QProcess& server, const QString& socket) {
  server.start(QStringLiteral(INSTANCE_PROBE), {socket});
  ASSERT_TRUE(server.waitForStarted());
  ASSERT_TRUE(server.waitForReadyRead(10000));
  ASSERT_EQ(server.readLine().trimmed(), "listening");
}

// What a later start prints, after checking that it ended with exit code 0.
QString LaterStart(const QString& socket, const QStringList& args) {
  QProcess later;
  later.start(QStringLiteral(INSTANCE_PROBE), QStringList{socket} + args);
  if (!later.waitForFinished(10000)) return QStringLiteral("(still running)");
  if (later.exitCode() != 0) return QStringLiteral("(exit code %1)").arg(later.exitCode());
  return QString::fromUtf8(later.readAllStandardOutput().trimmed());
}

// What the serving probe received, once it ended.
QString Received(QProcess& server) {
  if (!server.waitForFinished(10000) || server.exitCode() != 0) return QStringLiteral("(no clean end)");
  return QString::fromUtf8(server.readAllStandardOutput());
}

// One test folder with its socket path; the application exists first.
struct SocketPlace {
  SocketPlace() { testutil::EnsureApplication(); }
  testutil::TempDir dir;
  const QString socket = QString::fromStdString((dir / "sock").string());
};

}  // namespace

TEST(SingleInstance, SecondStartForwardsItsArgumentsAndEndsWithZero) {
  SocketPlace place;
  QProcess server;
  StartServer(server, place.socket);
  EXPECT_EQ(LaterStart(place.socket, {"/tmp/a file.bin", "b.bin"}), "forwarded");
  EXPECT_EQ(Received(server), "received 2\nline:/tmp/a file.bin\nline:b.bin\n");
}

TEST(SingleInstance, SecondStartWithoutArgumentsStillReachesTheFirst) {
  SocketPlace place;
  QProcess server;
  StartServer(server, place.socket);
  EXPECT_EQ(LaterStart(place.socket, {}), "forwarded");
  EXPECT_EQ(Received(server), "received 0\n");
}

TEST(SingleInstance, SocketOfAKilledInstanceIsTakenOver) {
  SocketPlace place;
  QProcess first;
  StartServer(first, place.socket);
  ::kill(static_cast<pid_t>(first.processId()), SIGKILL);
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
  EXPECT_FALSE(late.listen());
  EXPECT_TRUE(late.forwardToRunning({"y"}));
  EXPECT_EQ(Received(server), "received 1\nline:y\n");
}

#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QProcess>

#include "SingleInstance.h"
#include "common/QtTestSupport.h"
#include "common/TempDir.h"

// Forwarding between two real processes through the single-instance socket.
namespace {

void StartServer(QProcess& server, const QString& socket) {
  server.start(QStringLiteral(INSTANCE_PROBE), {socket});
  ASSERT_TRUE(server.waitForStarted());
  ASSERT_TRUE(server.waitForReadyRead(10000));
  ASSERT_EQ(server.readLine().trimmed(), "listening");
}

}  // namespace

TEST(SingleInstance, SecondStartForwardsItsArgumentsAndEndsWithZero) {
  testutil::EnsureApplication();
  testutil::TempDir dir;
  const QString socket = QString::fromStdString((dir / "sock").string());
  QProcess server;
  StartServer(server, socket);

  QProcess second;
  second.start(QStringLiteral(INSTANCE_PROBE), {socket, "/tmp/a file.bin", "b.bin"});
  ASSERT_TRUE(second.waitForFinished(10000));
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_EQ(second.readAllStandardOutput().trimmed(), "forwarded");

  ASSERT_TRUE(server.waitForFinished(10000));
  EXPECT_EQ(server.exitCode(), 0);
  EXPECT_EQ(server.readAllStandardOutput(), "received 2\nline:/tmp/a file.bin\nline:b.bin\n");
}

TEST(SingleInstance, SecondStartWithoutArgumentsStillReachesTheFirst) {
  testutil::EnsureApplication();
  testutil::TempDir dir;
  const QString socket = QString::fromStdString((dir / "sock").string());
  QProcess server;
  StartServer(server, socket);
  QProcess second;
  second.start(QStringLiteral(INSTANCE_PROBE), {socket});
  ASSERT_TRUE(second.waitForFinished(10000));
  EXPECT_EQ(second.exitCode(), 0);
  ASSERT_TRUE(server.waitForFinished(10000));
  EXPECT_EQ(server.readAllStandardOutput(), "received 0\n");
}

TEST(SingleInstance, SocketOfAKilledInstanceIsTakenOver) {
  testutil::EnsureApplication();
  testutil::TempDir dir;
  const QString socket = QString::fromStdString((dir / "sock").string());
  QProcess first;
  StartServer(first, socket);
  ::kill(static_cast<pid_t>(first.processId()), SIGKILL);
  first.waitForFinished(10000);

  QProcess next;
  StartServer(next, socket);
  QProcess third;
  third.start(QStringLiteral(INSTANCE_PROBE), {socket, "x"});
  ASSERT_TRUE(third.waitForFinished(10000));
  EXPECT_EQ(third.readAllStandardOutput().trimmed(), "forwarded");
  ASSERT_TRUE(next.waitForFinished(10000));
  EXPECT_EQ(next.readAllStandardOutput(), "received 1\nline:x\n");
}

TEST(SingleInstance, ALiveServerIsNotTakenOver) {
  testutil::EnsureApplication();
  testutil::TempDir dir;
  const QString socket = QString::fromStdString((dir / "sock").string());
  QProcess server;
  StartServer(server, socket);
  SingleInstance late(socket);
  EXPECT_FALSE(late.listen());
  EXPECT_TRUE(late.forwardToRunning({"y"}));
  ASSERT_TRUE(server.waitForFinished(10000));
  EXPECT_EQ(server.readAllStandardOutput(), "received 1\nline:y\n");
}

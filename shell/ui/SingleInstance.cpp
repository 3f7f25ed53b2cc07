#include "shell/ui/SingleInstance.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <cstdlib>
#include <memory>

#include "shell/core/ForwardedMessage.h"
#include "shell/core/InstanceKey.h"
#include "shell/ui/FileNameBytes.h"

namespace shell {

namespace {

// The running instance's answer once it has taken a whole message.
constexpr char kAcknowledge = '\x06';
// How long a later start keeps asking a busy instance.
constexpr int kHandOverMs = 5000;

unsigned OwnUserId() { return static_cast<unsigned>(::getuid()); }

// Who is at the other end of a local connection, as the kernel vouches for it.
bool PeerIsSameUser(const QLocalSocket& socket) {
  struct ucred credentials {};
  socklen_t length = sizeof credentials;
  if (::getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) {
    return false;
  }
  return credentials.uid == OwnUserId();
}

}  // namespace

QString DefaultInstanceSocketPath(QString* problem) {
  const QString executable = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // A fixed base, not $TMPDIR: every start of the user's must find the same folder.
  const SocketFolder folder = PrivateSocketFolder(runtime ? runtime : "", "/tmp", OwnUserId());
  if (folder.path.empty()) {
    if (problem) *problem = QString::fromStdString(folder.problem);
    return {};
  }
  const std::string name = InstanceSocketName(NameBytes(executable), OwnUserId());
  return NameText(folder.path + "/" + name);
}

SingleInstance::SingleInstance(QString socketPath, QObject* parent)
    : QObject(parent), socketPath_(std::move(socketPath)) {
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
}

SingleInstance::~SingleInstance() {
  // The server's sockets go with it; their ends must not count down a finished object.
  for (QLocalSocket* socket : server_.findChildren<QLocalSocket*>()) disconnect(socket, nullptr, this, nullptr);
}

StartRole SingleInstance::start(const std::vector<std::string>& names) {
  if (socketPath_.isEmpty()) return StartRole::Alone;
  const QDeadlineTimer deadline(kHandOverMs);
  for (;;) {
    switch (forwardToRunning(names)) {
      case ForwardResult::Delivered:
        return StartRole::HandedOver;
      case ForwardResult::Untrusted:
        qWarning("%s is not a socket of this user's own; this start runs on its own.",
                 qUtf8Printable(socketPath_));
        return StartRole::Alone;
      case ForwardResult::NoInstance:
        switch (listen()) {
          case ListenResult::Listening: return StartRole::Serving;
          case ListenResult::Failed:
            qWarning("Cannot serve later starts on %s.", qUtf8Printable(socketPath_));
            return StartRole::Alone;
          case ListenResult::Taken: break;  // two starts at once: hand over to the winner
        }
        break;
      case ForwardResult::NotDelivered:
        break;  // busy with other starts: its slots free up within a few seconds
    }
    if (deadline.hasExpired()) {
      qWarning("The running instance did not take the names; this start runs on its own.");
      return StartRole::Alone;
    }
    QThread::msleep(100);
  }
}

ForwardResult SingleInstance::forwardToRunning(const std::vector<std::string>& names, int timeoutMs) {
  if (socketPath_.isEmpty()) return ForwardResult::Untrusted;
  // The file first: another user's socket is never even connected to.
  switch (CheckSocketFile(NameBytes(socketPath_), OwnUserId())) {
    case SocketFileTrust::Trusted: break;
    case SocketFileTrust::Missing: return ForwardResult::NoInstance;
    default: return ForwardResult::Untrusted;
  }
  QLocalSocket socket;
  socket.connectToServer(socketPath_);
  if (!socket.waitForConnected(timeoutMs)) {
    // A killed instance leaves its socket file, and nobody answers on it.
    const bool nobody = socket.error() == QLocalSocket::ConnectionRefusedError ||
                        socket.error() == QLocalSocket::ServerNotFoundError;
    return nobody ? ForwardResult::NoInstance : ForwardResult::NotDelivered;
  }
  // The file may have been swapped since it was looked at; the process serving it cannot lie.
  if (!PeerIsSameUser(socket)) {
    socket.abort();
    return ForwardResult::Untrusted;
  }
  const std::string message = ComposeForwardedMessage(names);
  socket.write(message.data(), static_cast<qint64>(message.size()));
  const QDeadlineTimer deadline(timeoutMs);
  while (socket.bytesToWrite() > 0) {
    if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) return ForwardResult::NotDelivered;
  }
  // Only the answer tells that the message was taken, not dropped by a busy instance.
  while (socket.bytesAvailable() < 1) {
    if (!socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) return ForwardResult::NotDelivered;
  }
  char answer = 0;
  const bool confirmed = socket.read(&answer, 1) == 1 && answer == kAcknowledge;
  socket.disconnectFromServer();
  return confirmed ? ForwardResult::Delivered : ForwardResult::NotDelivered;
}

ListenResult SingleInstance::listen() {
  if (socketPath_.isEmpty()) return ListenResult::Failed;
  // Qt puts a user-only socket in place with a rename, which would silently
  // replace a live one: another start may have begun serving since we looked.
  QLocalSocket probe;
  probe.connectToServer(socketPath_);
  if (probe.waitForConnected(500)) return ListenResult::Taken;
  // Nobody answers: a killed instance left its socket file, or there is none.
  // Only a socket of our own is removed; anything else stays and we serve nobody.
  const SocketFileTrust trust = CheckSocketFile(NameBytes(socketPath_), OwnUserId());
  if (trust != SocketFileTrust::Trusted && trust != SocketFileTrust::Missing) return ListenResult::Failed;
  QLocalServer::removeServer(socketPath_);
  return server_.listen(socketPath_) ? ListenResult::Listening : ListenResult::Failed;
}

void SingleInstance::acceptConnection() {
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    // Past the limit a connection is closed at once, so descriptors never run
    // out: when accepting fails, Qt stops serving and removes the socket file.
    if (openConnections_ >= kMaxConnections || !PeerIsSameUser(*socket)) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    serve(socket);
  }
}

void SingleInstance::serve(QLocalSocket* socket) {
  ++openConnections_;
  connect(socket, &QObject::destroyed, this, [this] { --openConnections_; });
  connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
  // Silent or dribbling connections are dropped, whatever they hold.
  auto* deadline = new QTimer(socket);
  deadline->setSingleShot(true);
  connect(deadline, &QTimer::timeout, socket, [socket] {
    socket->abort();
    socket->deleteLater();
  });
  deadline->start(connectionTimeoutMs_);

  auto splitter = std::make_shared<ForwardedMessageSplitter>();
  auto received = std::make_shared<qint64>(0);
  connect(socket, &QLocalSocket::readyRead, socket, [this, socket, deadline, splitter, received] {
    const QByteArray bytes = socket->readAll();
    if (splitter->Complete()) return;
    *received += bytes.size();
    if (*received > kMaxMessageBytes) {
      socket->abort();  // unconfirmed: the later start runs on its own
      socket->deleteLater();
      return;
    }
    if (!splitter->Feed(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())))) return;
    deadline->stop();
    socket->write(&kAcknowledge, 1);
    socket->disconnectFromServer();
    QStringList names;
    for (const std::string& name : splitter->Names()) names << NameText(name);
    // Handled from the event loop: a handler that opens a dialog must not run inside this socket's signal.
    QMetaObject::invokeMethod(this, [this, names] { emit commandLineReceived(names); }, Qt::QueuedConnection);
  });
}

}  // namespace shell

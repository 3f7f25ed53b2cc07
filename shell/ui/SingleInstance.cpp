#include "shell/ui/SingleInstance.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>

#include "shell/core/InstanceKey.h"

namespace shell {

namespace {

// Only a process of the same user may hand us file names.
bool PeerIsSameUser(QLocalSocket* socket) {
  struct ucred credentials {};
  socklen_t length = sizeof credentials;
  if (::getsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) {
    return false;
  }
  return credentials.uid == ::getuid();
}

QStringList SplitLines(const QByteArray& message) {
  QStringList lines;
  for (const QByteArray& line : message.split('\n')) {
    if (lines.size() >= SingleInstance::kMaxLines) break;
    QString text = QString::fromUtf8(line);
    text.remove(QChar(0));
    if (!text.isEmpty()) lines << text;
  }
  return lines;
}

}  // namespace

QString DefaultInstanceSocketPath() {
  const QString executable = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
  const QString name =
      QString::fromStdString(shell::InstanceSocketName(executable.toStdString(), static_cast<unsigned>(::getuid())));
  QString folder = QString::fromStdString(shell::InstanceSocketFolder());
  if (folder.isEmpty()) folder = QDir::tempPath();
  return QDir(folder).filePath(name);
}

SingleInstance::SingleInstance(QString socketPath, QObject* parent)
    : QObject(parent), socketPath_(std::move(socketPath)) {
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
}

bool SingleInstance::forwardToRunning(const QStringList& arguments, int timeoutMs) {
  QLocalSocket socket;
  socket.connectToServer(socketPath_);
  if (!socket.waitForConnected(timeoutMs)) return false;
  QByteArray message;
  for (const QString& argument : arguments) message += argument.toUtf8() + '\n';
  // An empty message still tells the running instance to come to the front.
  if (message.isEmpty()) message = "\n";
  socket.write(message);
  if (!socket.waitForBytesWritten(timeoutMs)) return false;
  socket.disconnectFromServer();
  if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(timeoutMs);
  return true;
}

bool SingleInstance::listen() {
  // Qt puts a user-only socket in place with a rename, which would silently
  // replace a live one: another start may have begun serving since we looked.
  QLocalSocket probe;
  probe.connectToServer(socketPath_);
  if (probe.waitForConnected(500)) return false;
  // A killed instance leaves its socket file behind; nobody answers on it.
  QLocalServer::removeServer(socketPath_);
  return server_.listen(socketPath_);
}

void SingleInstance::acceptConnection() {
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    if (!PeerIsSameUser(socket)) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QLocalSocket::readyRead, socket, [socket, buffer] {
      buffer->append(socket->readAll());
      if (buffer->size() > kMaxMessageBytes) {
        buffer->clear();
        socket->abort();
      }
    });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket, buffer] {
      buffer->append(socket->readAll());
      socket->deleteLater();
      if (buffer->isEmpty()) return;  // aborted or silent client
      emit commandLineReceived(SplitLines(*buffer));
    });
  }
}

}  // namespace shell

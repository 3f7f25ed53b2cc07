#pragma once

#include <QLocalServer>
#include <QObject>
#include <QStringList>

namespace shell {

// Keeps the program to one running instance per executable and user. A later
// start hands its arguments to the running instance (one per line) and ends.
class SingleInstance : public QObject {
  Q_OBJECT

 public:
  // socketPath: full path of the local socket (see InstanceSocketName).
  explicit SingleInstance(QString socketPath, QObject* parent = nullptr);

  // Sends the arguments to a running instance; true when one took them.
  bool forwardToRunning(const QStringList& arguments, int timeoutMs = 2000);
  // Starts serving later starts; removes a socket left by a killed instance.
  // False when another instance serves the socket (or it cannot be created).
  bool listen();
  const QString& socketPath() const { return socketPath_; }

  // Limits on what a later start may send, so a stray client cannot flood us.
  static constexpr qint64 kMaxMessageBytes = 1 << 20;
  static constexpr int kMaxLines = 4096;

 signals:
  // The lines a later start sent; an empty list when it had no arguments.
  void commandLineReceived(const QStringList& lines);

 private:
  void acceptConnection();

  QString socketPath_;
  QLocalServer server_;
};

// The socket path for this executable and user.
QString DefaultInstanceSocketPath();

}  // namespace shell

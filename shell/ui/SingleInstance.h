#pragma once

#include <QLocalServer>
#include <QObject>
#include <QStringList>
#include <string>
#include <vector>

namespace shell {

// What came of handing names to a running instance.
enum class ForwardResult {
  Delivered,     // the running instance confirmed it took them
  NoInstance,    // nobody serves the socket
  Untrusted,     // the socket is not the user's own: nothing was sent, and it is never used
  NotDelivered,  // a trusted instance did not confirm (busy, or the message too long)
};

enum class ListenResult { Listening, Taken, Failed };

// What a start goes on to do.
enum class StartRole { HandedOver, Serving, Alone };

// Keeps the program to one running instance per executable and user. A later
// start hands its arguments to the running instance and ends.
//
// Only the user's own processes take part: a later start sends nothing until
// the socket file and the process serving it have proved to be the user's
// own, and the serving instance drops every connection of another user.
class SingleInstance : public QObject {
  Q_OBJECT

 public:
  // socketPath: full path of the local socket (see DefaultInstanceSocketPath);
  // empty when no folder for it can be trusted, so that this start runs alone.
  explicit SingleInstance(QString socketPath, QObject* parent = nullptr);
  ~SingleInstance() override;

  // Hands the names to a running instance, or starts serving: the whole
  // start-up decision. A busy instance is asked again for a few seconds;
  // when it never confirms, or the socket cannot be trusted, this start runs
  // alone (it opens its files itself and serves nobody).
  StartRole start(const std::vector<std::string>& names);

  // Sends names (bytes, as the command line gave them) to a running instance.
  ForwardResult forwardToRunning(const std::vector<std::string>& names, int timeoutMs = 2000);
  // Starts serving later starts; removes a socket left by a killed instance.
  // Taken when another instance serves the socket now.
  ListenResult listen();
  const QString& socketPath() const { return socketPath_; }

  // Limits on what later starts may hold open, so that a stray or flooding
  // client can neither take all descriptors nor make us stop serving.
  static constexpr qint64 kMaxMessageBytes = 1 << 20;
  static constexpr int kMaxConnections = 32;
  // A connection must deliver its whole message within this time.
  void setConnectionTimeout(int milliseconds) { connectionTimeoutMs_ = milliseconds; }

 signals:
  // The names a later start sent, each as DecodeFileName gives it; an empty
  // list when it had no arguments. Emitted from the event loop, never from
  // inside the socket's own handling.
  void commandLineReceived(const QStringList& names);

 private:
  void acceptConnection();
  void serve(class QLocalSocket* socket);

  QString socketPath_;
  QLocalServer server_;
  int openConnections_ = 0;
  int connectionTimeoutMs_ = 3000;
};

// The socket path for this executable and user, in a private folder of the
// user's own. Empty when no such folder can be had; *problem then says why.
QString DefaultInstanceSocketPath(QString* problem = nullptr);

}  // namespace shell

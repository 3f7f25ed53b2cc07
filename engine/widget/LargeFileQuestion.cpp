/*
 * Produces a LargeFileDecision closure that asks the user, with a question box, whether a large
 * file should be read into memory in full. For a list of files, "Yes to All" or "No to All" is
 * stored in a shared optional, and from then on every call made through any copy of the closure
 * returns that answer without asking.
 */
#include "engine/widget/LargeFileQuestion.h"

#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

#include "engine/core/FileNameCodec.h"

namespace engine {

LargeFileDecision AskBeforeReadingLarge(QWidget* parent, bool several) {
  // Held in a shared_ptr so that copies of the decision share one remembered answer.
  auto forAll = std::make_shared<std::optional<bool>>();
  // The parent is kept as a QPointer, so if it has been destroyed the box opens with no parent
  // instead of using a dangling pointer.
  return [parent = QPointer<QWidget>(parent), several, forAll](const std::string& name, int64_t size) {
    if (*forAll) return **forAll;
    const QString text = QStringLiteral("%1 is %2 (%3 bytes) long. Read all of it into memory?")
                             .arg(QString::fromStdU16String(DecodeFileName(name)),
                                  QLocale::system().formattedDataSize(size),
                                  QLocale::system().toString(static_cast<qlonglong>(size)));
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (several) buttons |= QMessageBox::YesToAll | QMessageBox::NoToAll;
    // No is the default button, so pressing Enter does not load the whole file.
    const auto answer = QMessageBox::question(parent, QStringLiteral("Confirmation"), text, buttons, QMessageBox::No);
    if (answer == QMessageBox::YesToAll || answer == QMessageBox::NoToAll) *forAll = answer == QMessageBox::YesToAll;
    // Only Yes and Yes to All allow the read; No, No to All and closing the box refuse it.
    return answer == QMessageBox::Yes || answer == QMessageBox::YesToAll;
  };
}

}  // namespace engine

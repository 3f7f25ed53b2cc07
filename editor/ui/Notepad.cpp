/*
 * A plain-text notes editor with a painted line-number gutter and a yellow band on the caret line.
 * It emits a status text on every caret, selection or text change. Dropped or pasted file URLs are
 * read and appended as UTF-8 text. The context menu loads or saves the whole text through the
 * AskOpenName and AskSaveName callbacks and shows failures in an error box. The gutter widget
 * holds no state: it asks the Notepad for its width and paints through PaintGutter.
 */
#include "editor/ui/Notepad.h"

#include <QContextMenuEvent>
#include <QFile>
#include <QFontDatabase>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QTextBlock>
#include <optional>

#include "editor/ui/MessageHelpers.h"
#include "engine/core/AtomicFileWriter.h"
#include "engine/core/FileNameCodec.h"
#include "engine/core/OutsideFile.h"
#include "engine/core/WarningText.h"
#include "engine/widget/ClipboardMime.h"
#include "engine/widget/LargeFileQuestion.h"

namespace editor {

// A child widget laid over the left viewport margin; both its size and its painting come from the
// Notepad.
class NotepadGutter : public QWidget {
 public:
  explicit NotepadGutter(Notepad* notepad) : QWidget(notepad), notepad_(notepad) {}
  QSize sizeHint() const override { return {notepad_->GutterWidth(), 0}; }

 protected:
  void paintEvent(QPaintEvent* event) override { notepad_->PaintGutter(event); }

 private:
  Notepad* notepad_;
};

Notepad::Notepad(QWidget* parent) : QPlainTextEdit(parent), gutter_(new NotepadGutter(this)) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setStyleHint(QFont::Monospace);
  font.setPixelSize(11);
  setFont(font);
  QPalette colours = palette();
  // The notes use the tooltip colours instead of the usual editor colours.
  colours.setColor(QPalette::Base, colours.color(QPalette::ToolTipBase));
  colours.setColor(QPalette::Text, colours.color(QPalette::ToolTipText));
  setPalette(colours);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  // Tab stops are four space widths of the 11-pixel font set above.
  setTabStopDistance(fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 4);
  setObjectName(QStringLiteral("SynMemo"));

  // The margin grows with the line count; for example, going from 9 to 10 lines adds one digit
  // width.
  connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { setViewportMargins(GutterWidth(), 0, 0, 0); });
  connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
    // When the view scrolls, the gutter's pixels move by the same dy. Otherwise only the gutter
    // strip matching the repainted area is redrawn.
    if (dy) {
      gutter_->scroll(0, dy);
    } else {
      gutter_->update(0, rect.y(), gutter_->width(), rect.height());
    }
  });
  connect(this, &QPlainTextEdit::cursorPositionChanged, this, &Notepad::ReportStatus);
  connect(this, &QPlainTextEdit::selectionChanged, this, &Notepad::ReportStatus);
  connect(this, &QPlainTextEdit::textChanged, this, &Notepad::ReportStatus);
  // Set once here as well, for the initial single block, before any change in block count.
  setViewportMargins(GutterWidth(), 0, 0, 0);
}

int Notepad::GutterWidth() const {
  int digits = 2;
  // The count starts at two digits and adds one per further decimal digit. For example, 9 lines
  // give 2 digits, while 150 lines pass through 150, 15 and 1 to give 4 digits, one more than the
  // number needs.
  for (int max = std::max(1, blockCount()); max >= 10; max /= 10) ++digits;
  return 6 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * digits;
}

editor::NotepadCaret Notepad::Caret() const {
  const QTextCursor cursor = textCursor();
  editor::NotepadCaret caret;
  // Line and column are 1-based. charCode is 0 when the caret sits at the end of its line.
  caret.line = cursor.blockNumber() + 1;
  caret.column = cursor.positionInBlock() + 1;
  caret.lineCount = blockCount();
  const QString blockText = cursor.block().text();
  caret.charCode = cursor.positionInBlock() < blockText.size() ? blockText.at(cursor.positionInBlock()).unicode() : 0;
  // The length is in UTF-16 units, and each line break in the selection counts as one character.
  caret.selectionLength = static_cast<int>(cursor.selectedText().size());
  return caret;
}

void Notepad::ReportStatus() {
  const int line = textCursor().blockNumber();
  // The band and the full gutter repaint are rebuilt only when the caret moves to another line, so
  // typing within a line skips them.
  if (line != currentLine_) {
    currentLine_ = line;
    // Yellow marks the caret line, as soon as there is one.
    QTextEdit::ExtraSelection current;
    current.format.setBackground(QColor(255, 255, 0));
    current.format.setProperty(QTextFormat::FullWidthSelection, true);
    current.cursor = textCursor();
    current.cursor.clearSelection();
    setExtraSelections({current});
    gutter_->update();
  }
  // The status is emitted on every call, even when the line is unchanged.
  emit statusChanged(QString::fromStdString(editor::NotepadStatusText(Caret())));
}

void Notepad::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  const QRect area = contentsRect();
  gutter_->setGeometry(area.left(), area.top(), GutterWidth(), area.height());
}

void Notepad::PaintGutter(QPaintEvent* event) {
  QPainter painter(gutter_);
  painter.fillRect(event->rect(), palette().color(QPalette::Mid));
  painter.setPen(Qt::white);
  QTextBlock block = firstVisibleBlock();
  // The walk starts at the first visible block, at its on-screen position. It stops below the
  // damaged area and numbers only the blocks that overlap it.
  int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
  while (block.isValid() && top <= event->rect().bottom()) {
    const int height = qRound(blockBoundingRect(block).height());
    if (block.isVisible() && top + height >= event->rect().top()) {
      painter.drawText(0, top, gutter_->width() - 4, fontMetrics().height(), Qt::AlignRight,
                       QString::number(block.blockNumber() + 1));
    }
    block = block.next();
    top += height;
  }
}

bool Notepad::canInsertFromMimeData(const QMimeData* source) const {
  // File URLs are accepted even when the data carries no text.
  return source->hasUrls() || QPlainTextEdit::canInsertFromMimeData(source);
}

void Notepad::insertFromMimeData(const QMimeData* source) {
  // Dropped files are appended as text, in the order dropped.
  if (source->hasUrls()) {
    AppendFiles(engine::clipmime::FileListOf(*source));
    return;
  }
  QPlainTextEdit::insertFromMimeData(source);
}

namespace {

// A file's text for the notes; nullopt when the user declined a large file.
std::optional<QString> ReadText(const std::string& name, const engine::LargeFileDecision& askLarge) {
  const std::optional<std::vector<uint8_t>> bytes = engine::ReadOutsideFile(name, askLarge);
  if (!bytes) return std::nullopt;
  QString text = QString::fromUtf8(reinterpret_cast<const char*>(bytes->data()), static_cast<qsizetype>(bytes->size()));
  // The bytes are always decoded as UTF-8. CRLF pairs become LF, while a lone CR is kept.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

}  // namespace

void Notepad::AppendFiles(const std::vector<std::string>& names) {
  // One large-file decision covers every name, and it is told whether several files are being
  // read.
  const engine::LargeFileDecision askLarge = engine::AskBeforeReadingLarge(this, names.size() > 1);
  std::vector<std::string> refused;
  for (const std::string& name : names) {
    std::optional<QString> text;
    try {
      text = ReadText(name, askLarge);
    } catch (const std::exception& e) {
      // A failing file's message is collected and the remaining files are still read; all the
      // messages are shown together in one box at the end.
      refused.push_back(e.what());
      continue;
    }
    if (!text) continue;
    // One trailing newline is dropped, and a newline goes before each file unless the notes are
    // empty. For example, "a\n" then "b\n" into empty notes give "a\nb".
    if (text->endsWith(QLatin1Char('\n'))) text->chop(1);
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    if (!document()->isEmpty()) cursor.insertText(QStringLiteral("\n"));
    cursor.insertText(*text);
  }
  if (!refused.empty()) ShowError(this, QString::fromStdString(engine::JoinWarnings(refused)));
}

void Notepad::LoadFromFile(const QString& path) {
  // This path is converted with EncodeFileName, whereas SaveToFile uses QFile::encodeName.
  const std::optional<QString> text =
      ReadText(engine::EncodeFileName(path.toStdU16String()), engine::AskBeforeReadingLarge(this));
  // A declined large file leaves the notes as they are. Otherwise setPlainText replaces the whole
  // text and clears the undo history. Read errors propagate to the caller.
  if (text) setPlainText(*text);
}

void Notepad::SaveToFile(const QString& path) const {
  const QByteArray text = toPlainText().toUtf8();
  engine::AtomicFileWriter writer(QFile::encodeName(path).toStdString());
  // If the write throws, Commit is never reached.
  writer.Stream().WriteBuffer(text.constData(), text.size());
  writer.Commit();
}

void Notepad::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  // Undo and Redo are enabled from the document's own history.
  menu.addAction(tr("Undo"), this, &QPlainTextEdit::undo)->setEnabled(document()->isUndoAvailable());
  menu.addAction(tr("Redo"), this, &QPlainTextEdit::redo)->setEnabled(document()->isRedoAvailable());
  menu.addSeparator();
  const bool selection = textCursor().hasSelection();
  menu.addAction(tr("Cut"), this, &QPlainTextEdit::cut)->setEnabled(selection);
  menu.addAction(tr("Copy"), this, &QPlainTextEdit::copy)->setEnabled(selection);
  menu.addAction(tr("Paste"), this, &QPlainTextEdit::paste)->setEnabled(canPaste());
  menu.addSeparator();
  menu.addAction(tr("Load from File..."), this, [this] {
    // Without a callback, or when the user cancels, the action does nothing.
    const QString name = AskOpenName ? AskOpenName() : QString();
    if (name.isEmpty()) return;
    try {
      LoadFromFile(name);
    } catch (const std::exception& e) {
      ShowError(this, QString::fromStdString(e.what()));
    }
  });
  menu.addAction(tr("Save to File..."), this, [this] {
    const QString name = AskSaveName ? AskSaveName() : QString();
    if (name.isEmpty()) return;
    try {
      SaveToFile(name);
    } catch (const std::exception& e) {
      // The error box names the path and then gives the writer's message on a second line.
      ShowError(this, tr("Cannot save %1.").arg(name) + QLatin1Char('\n') + QString::fromStdString(e.what()));
    }
  });
  menu.exec(event->globalPos());
}

}  // namespace editor

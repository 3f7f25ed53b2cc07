/*
 * Sends synthetic drag-enter, drag-move and drop events to the viewport of a shown EditorHexGrid
 * that starts with the bytes 1 to 8. The tests check where dropped data is inserted, which kinds
 * of data are taken and which are refused, and that a format choice comes before the drop is
 * answered. They also cover how file lists and non-regular files are handled, and how a point maps
 * to a drop position. The fixture wires a ClipboardController and a DropController to the grid and
 * switches drops on.
 */
#include "engine/widget/DropController.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "engine/core/ClipboardData.h"
#include "engine/core/FileUri.h"
#include "engine/widget/ClipboardController.h"
#include "engine/widget/ClipboardMime.h"
#include "engine/widget/EditorHexGrid.h"
#include "tests/common/QtTestSupport.h"
#include "tests/common/StuckFifo.h"
#include "tests/common/TempDir.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A shown grid with its clipboard and drop controllers, drops switched on.
class DropControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    grid.resize(700, 300);
    grid.show();
    const Bytes start = {1, 2, 3, 4, 5, 6, 7, 8};
    grid.AppendBuffer(start.data(), 8, false);
    // With the selection reset and the undo history cleared, a test sees only its own drop: undo
    // descriptions and CanUndo then refer to that drop alone.
    grid.ResetSelection(false);
    grid.ClearUndo();
    drops.SetOleDragDrop(true);
  }
  Bytes BytesNow() const { return grid.Bytes().ReadRange(0, grid.DataSize()); }
  // The centre of the hex cell of a position.
  QPoint PointOf(int64_t pos) const {
    // The centre of a cell is used, not its corner, so the drop lands inside the cell of the
    // position and not on a border between two cells.
    const engine::GridCell cell = grid.Geometry().CellOf(pos, false);
    return grid.CellRectOf(cell.col, cell.row).center();
  }
  static QMimeData* OwnData(const Bytes& bytes) {
    auto* mime = new QMimeData;
    // The copied length is the payload size plus the 12 bytes that the own-format block adds
    // around it.
    mime->setData(engine::clipmime::kOwn, QByteArray(reinterpret_cast<const char*>(engine::OwnFormatBlock(
                                                          bytes.data(), static_cast<int32_t>(bytes.size())).data()),
                                                      static_cast<qsizetype>(bytes.size() + 12)));
    return mime;
  }
  // Drags mime over pos and drops it there; returns the accepted action.
  Qt::DropAction DropAt(QMimeData* mime, int64_t pos, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const QPointF point = PointOf(pos);
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QDragEnterEvent enter(point.toPoint(), offered, mime, Qt::LeftButton, mods);
    QApplication::sendEvent(grid.viewport(), &enter);
    QDragMoveEvent move(point.toPoint(), offered, mime, Qt::LeftButton, mods);
    QApplication::sendEvent(grid.viewport(), &move);
    markerSeen = grid.DropMarkerCol() >= 0;
    QDropEvent drop(point, offered, mime, Qt::LeftButton, mods);
    QApplication::sendEvent(grid.viewport(), &drop);
    delete mime;
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
  }

  // Members are built in declaration order, so the application exists before the grid and the
  // controllers are created.
  QApplication& app = testutil::EnsureApplication();
  engine::EditorHexGrid grid;
  engine::ClipboardController clipboard{grid};
  engine::DropController drops{grid, clipboard};
  bool markerSeen = false;
};

TEST_F(DropControllerTest, OffUnlessSwitchedOn) {
  EXPECT_TRUE(grid.viewport()->acceptDrops());
  drops.SetOleDragDrop(false);
  EXPECT_FALSE(grid.viewport()->acceptDrops());
}

TEST_F(DropControllerTest, DropFromElsewhereInsertsAtTheCellAndHidesTheMarker) {
  // Dropping on position 3 puts the two bytes ahead of the byte that was at 3.
  EXPECT_EQ(DropAt(OwnData({0xAA, 0x00}), 3), Qt::CopyAction);
  EXPECT_TRUE(markerSeen);
  EXPECT_EQ(grid.DropMarkerCol(), -1);
  EXPECT_EQ(BytesNow(), (Bytes{1, 2, 3, 0xAA, 0x00, 4, 5, 6, 7, 8}));
  EXPECT_EQ(grid.UndoDescription(), engine::kDropDescription);
}

TEST_F(DropControllerTest, ReadOnlyOrUnknownDataIsRefused) {
  auto* unknown = new QMimeData;
  unknown->setData(QStringLiteral("application/x-other"), "x");
  EXPECT_EQ(DropAt(unknown, 2), Qt::IgnoreAction);
  grid.SetReadOnlyView(true);
  // A read-only view refuses even data in the grid's own format.
  EXPECT_EQ(DropAt(OwnData({9}), 2), Qt::IgnoreAction);
  EXPECT_EQ(BytesNow().size(), 8u);
}

// Other hex editors drag raw bytes as application/octet-stream alone.
TEST_F(DropControllerTest, RawBytesDropAsTheyAre) {
  auto* raw = new QMimeData;
  // The raw payload, zero byte included, is inserted unchanged.
  raw->setData(engine::clipmime::kFileContents, QByteArray("\x00\xE9\xFF", 3));
  EXPECT_EQ(DropAt(raw, 1), Qt::CopyAction);
  EXPECT_EQ(BytesNow(), (Bytes{1, 0x00, 0xE9, 0xFF, 2, 3, 4, 5, 6, 7, 8}));
}

// The drop stays unanswered while the user chooses the format, with the data
// already read: the source may quit meanwhile, and one told Move deletes.
TEST_F(DropControllerTest, TheFormatIsChosenBeforeTheDropIsAnswered) {
  const QPoint point = PointOf(2);
  const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
  // The choice is run once cancelled and once confirmed. With Shift held, the drop asks
  // ChooseFormat.
  for (const bool confirm : {false, true}) {
    QMimeData mime;
    mime.setData(engine::clipmime::kText, "xy");
    mime.setData(engine::clipmime::kHtml, "<i>xy</i>");
    QDragEnterEvent enter(point, offered, &mime, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(grid.viewport(), &enter);
    QDropEvent drop(QPointF(point), offered, &mime, Qt::LeftButton, Qt::ShiftModifier);
    // This starts true, so the check below also fails if ChooseFormat is never called.
    bool answeredEarly = true;
    clipboard.ChooseFormat = [&](engine::FormatChoice& choice) {
      answeredEarly = drop.isAccepted() || drop.dropAction() != Qt::IgnoreAction;
      // Clearing the data inside the callback shows the bytes were read before the user chose.
      mime.clear();  // the source quits
      choice.chosen = engine::ClipFormat::Text;
      return confirm;
    };
    QApplication::sendEvent(grid.viewport(), &drop);
    EXPECT_FALSE(answeredEarly);
    if (confirm) {
      EXPECT_TRUE(drop.isAccepted());
      // A confirmed drop is answered with the Move action that was offered, and the text bytes go
      // in at position 2.
      EXPECT_EQ(drop.dropAction(), Qt::MoveAction);
      EXPECT_EQ(BytesNow(), (Bytes{1, 2, 'x', 'y', 3, 4, 5, 6, 7, 8}));
    } else {
      EXPECT_FALSE(drop.isAccepted() && drop.dropAction() != Qt::IgnoreAction) << "a cancelled choice answers none";
      EXPECT_EQ(BytesNow().size(), 8u);
    }
  }
}

TEST_F(DropControllerTest, FileListsDropTheFirstFileOrWithShiftTheNames) {
  testutil::TempDir dir;
  testutil::WriteFile(dir / "f.bin", Bytes{0xF0, 0xF1});
  const QUrl file = QUrl::fromLocalFile(QString::fromStdString((dir / "f.bin").string()));
  auto* list = new QMimeData;
  list->setUrls({file});
  EXPECT_EQ(DropAt(list, 0), Qt::CopyAction);
  EXPECT_EQ(BytesNow(), (Bytes{0xF0, 0xF1, 1, 2, 3, 4, 5, 6, 7, 8}));
  grid.ResetSelection(false);  // the dropped bytes are selected, and a drop onto them would replace them
  list = new QMimeData;
  list->setUrls({file});
  // With Shift, the file's name is inserted instead of its content. The size grows by the length
  // of the name plus one more byte, and the answer is Link.
  EXPECT_EQ(DropAt(list, 0, Qt::ShiftModifier), Qt::LinkAction);
  EXPECT_EQ(grid.DataSize(), 10 + static_cast<int32_t>((dir / "f.bin").string().size()) + 1);
}

// Names in a uri-list are percent-encoded bytes: one that is not UTF-8 reads
// the file it names.
TEST_F(DropControllerTest, AListedNameThatIsNotUtf8ReadsThatFile) {
  testutil::TempDir dir;
  // The name holds a byte that is not valid UTF-8 on its own. FileUriOf percent-encodes it, and
  // the CRLF ends the entry as the uri-list format does.
  const std::string name = (dir / "caf\xE9.bin").string();
  testutil::WriteFile(name, Bytes{0xCA, 0xFE});
  auto* list = new QMimeData;
  const std::string uris = engine::FileUriOf(name) + "\r\n";
  list->setData(engine::clipmime::kUriList, QByteArray(uris.data(), static_cast<qsizetype>(uris.size())));
  // The answerer is ready for a message box, but a successful drop must show none.
  testutil::MessageBoxAnswerer answers({QMessageBox::Ok});
  EXPECT_EQ(DropAt(list, 0), Qt::CopyAction);
  EXPECT_TRUE(answers.seen().empty());
  EXPECT_EQ(BytesNow(), (Bytes{0xCA, 0xFE, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(DropControllerTest, AFolderOrAnythingButARegularFileChangesNothingAndSaysWhat) {
  testutil::TempDir dir;
  // A FIFO that no writer opens would block anyone opening it for reading.
  testutil::StuckFifo fifo(dir / "fifo");
  const struct {
    std::string name;
    QString kind;
  } cases[] = {{dir.path().string(), "a folder"}, {fifo.string(), "a FIFO"}, {"/dev/null", "a character device"}};
  for (const auto& c : cases) {
    auto* list = new QMimeData;
    list->setUrls({QUrl::fromLocalFile(QString::fromStdString(c.name))});
    testutil::MessageBoxAnswerer answers({QMessageBox::Ok});
    EXPECT_EQ(DropAt(list, 0), Qt::IgnoreAction);
    // Each refused target shows exactly one message naming its kind.
    ASSERT_EQ(answers.seen().size(), 1u) << c.name;
    EXPECT_TRUE(answers.seen()[0].text.contains("It is " + c.kind + ", not a regular file")) << c.name;
  }
  // The kind of each target is found without waiting on the FIFO.
  EXPECT_FALSE(fifo.WasWaitedOn());
  EXPECT_EQ(BytesNow().size(), 8u);
  EXPECT_FALSE(grid.CanUndo());
}

TEST_F(DropControllerTest, DropPositionClampsToTheDataAndTheSelectionStart) {
  grid.SetSelection(2, 5);
  // Position 4 lies inside the selection, so the drop position moves to the selection start, 2.
  // Points far outside the grid clamp to 0 and to the data size, 8.
  EXPECT_EQ(drops.DropPositionAt(PointOf(4)), 2);
  EXPECT_EQ(drops.DropPositionAt(QPoint(-50, -50)), 0);
  EXPECT_EQ(drops.DropPositionAt(QPoint(5000, 5000)), 8);
}

}  // namespace

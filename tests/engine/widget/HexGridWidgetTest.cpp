/*
 * Tests the interactive behaviour of the hex grid through an EditorHexGrid in a 900×300 window:
 * caret keys, key and mouse selection, bookmarks, paging, wheel scrolling and zoom, and the
 * signals an owner refreshes from. It also covers painted colours and cell texts, the bookmark
 * bitmap and the offset popup menu. Fill makes each byte's value equal its position, modulo 256.
 * Inside turns a grid column and row into a point within that cell. Render paints the grid into an
 * image so that pixels and drawn texts can be checked. Per the tests' own notes, row 2 holds bytes
 * 0 to 15, and hex column 2+2n shows byte n's high nibble.
 */
#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <map>
#include <vector>

#include "engine/core/EngineErrors.h"
#include "engine/widget/EditorHexGrid.h"

using engine::EditorHexGrid;
using engine::HexGridWidget;
#include "tests/common/QtTestSupport.h"
#include "tests/common/TempDir.h"

using engine::GridCell;
using engine::GridColors;
using engine::MakeColor;

namespace {

// A shown, focused control holding bytes 0, 1, 2, ... in a fixed-size window.
class GridWidget : public ::testing::Test {
 protected:
  void SetUp() override {
    testutil::EnsureApplication();
    hexed.resize(900, 300);
    hexed.show();
    hexed.activateWindow();
    hexed.setFocus();
    QApplication::processEvents();
  }
  void Fill(int size) {
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    // The unsigned char cast wraps values past 255, so byte 256 holds 0 again.
    for (int i = 0; i < size; ++i) bytes[static_cast<size_t>(i)] = static_cast<unsigned char>(i);
    hexed.NewDocument("t");
    hexed.AppendBytes(bytes.data(), size);
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(&hexed, key, mods); }
  // Shift goes down first, as on a keyboard.
  void ShiftKey(Qt::Key key) {
    QTest::keyPress(&hexed, Qt::Key_Shift, Qt::ShiftModifier);
    QTest::keyClick(&hexed, key, Qt::ShiftModifier);
    QTest::keyRelease(&hexed, Qt::Key_Shift, Qt::NoModifier);
  }
  // The small offset keeps the point off the cell's border, so a hit test cannot land on a
  // neighbouring cell.
  QPoint Inside(int col, int64_t row) const { return hexed.CellRectOf(col, row).topLeft() + QPoint(1, 2); }
  int64_t Pos() const { return hexed.PositionAt(hexed.Col(), hexed.Row()); }
  // Focus is set on the widget before painting because focus changes the colours. PaintGrid draws
  // straight into the image, so the checks do not depend on the window being exposed.
  QImage Render(bool focused = true) {
    QImage image(hexed.viewport()->size(), QImage::Format_RGB32);
    QPainter painter(&image);
    hexed.SetFocused(focused);
    hexed.PaintGrid(painter, image.rect(), false);
    return image;
  }

  QApplication& app_ = testutil::EnsureApplication();  // before any widget
  EditorHexGrid hexed;
};

// QImage::pixel returns opaque ARGB, so the engine's 0xRRGGBB value gets an 0xFF alpha. For
// example, 0xFAFAF0 becomes 0xFFFAFAF0.
QRgb Rgb(engine::Rgb c) { return 0xFF000000u | c; }

}  // namespace

TEST_F(GridWidget, ArrowsStopAtTheLastByteUnlessInsertMode) {
  Fill(20);
  Key(Qt::Key_End, Qt::ControlModifier);
  Key(Qt::Key_Right);
  Key(Qt::Key_Right);
  // In overwrite mode the caret stops on byte 19. The second Right only moves it to the byte's
  // low-nibble column, one past its high nibble.
  EXPECT_EQ(Pos(), 19);
  EXPECT_EQ(hexed.Col(), hexed.CellOf(19, false).col + 1);
  Key(Qt::Key_Insert);
  ASSERT_TRUE(hexed.InsertMode());
  Key(Qt::Key_Right);
  // Insert mode lets the caret go one past the last byte, to position 20.
  EXPECT_EQ(Pos(), 20);
}

TEST_F(GridWidget, ShiftArrowSelectsWholeUnits) {
  Fill(64);
  hexed.SetBytesPerUnit(4);
  Key(Qt::Key_Insert);
  // With 4-byte units, Shift+Right from byte 0 selects the whole unit, bytes 0 to 3.
  ShiftKey(Qt::Key_Right);
  EXPECT_EQ(hexed.Selection().low, 0);
  EXPECT_EQ(hexed.Selection().high, 3);
  Key(Qt::Key_Insert);
  hexed.ResetSelection(true);
  Key(Qt::Key_Home, Qt::ControlModifier);
  ShiftKey(Qt::Key_Right);
  // After leaving insert mode, the selection must still start and end on unit boundaries.
  EXPECT_EQ(hexed.SelCount() % 4, 0);
  EXPECT_EQ(hexed.Selection().low % 4, 0);
}

TEST_F(GridWidget, CtrlShiftDigitSetsAndClearsABookmark) {
  Fill(200);
  QSignalSpy bookmarks(&hexed, &HexGridWidget::bookmarkChanged);
  hexed.SetSelStart(70);
  // Ctrl+Shift+digit sets bookmark 3 at the selection start, 70. Ctrl+3 later jumps back to it,
  // and a second Ctrl+Shift+3 clears it. One bookmarkChanged is expected for the set and one for
  // the clear.
  Key(Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(hexed.Bookmarks()[3].position, 70);
  Key(Qt::Key_Home, Qt::ControlModifier);
  Key(Qt::Key_3, Qt::ControlModifier);
  EXPECT_EQ(Pos(), 70);
  Key(Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_FALSE(hexed.Bookmarks()[3].IsSet());
  EXPECT_EQ(bookmarks.count(), 2);
}

TEST_F(GridWidget, PageDownOnTheLastPageKeepsTheColumn) {
  // 1605 bytes make 100 full rows plus a last row of 5 (bytes 1600 to 1604). Column 9 is byte 3's
  // low nibble, so the caret's column exists in that short row too.
  Fill(16 * 100 + 5);
  hexed.MoveColRow(9, 2);
  for (int i = 0; i < 20; ++i) Key(Qt::Key_PageDown);
  EXPECT_EQ(hexed.Row(), hexed.RowCount() - 1);  // the last row holds 5 bytes; column 9 is its byte 3
  // A further PageDown on the last page must neither move the caret to another column nor leave
  // the view short of its last scroll position.
  Key(Qt::Key_PageDown);
  EXPECT_EQ(hexed.Col(), 9);
  EXPECT_EQ(hexed.TopRow(), hexed.Viewport().MaxTopRow());
  EXPECT_EQ(hexed.verticalScrollBar()->value(), hexed.verticalScrollBar()->maximum());
}

TEST_F(GridWidget, TabSwitchesFieldsAndKeepsTheFocus) {
  Fill(40);
  // Tab must toggle between the hex and character fields instead of moving Qt focus to another
  // widget.
  Key(Qt::Key_Tab);
  EXPECT_TRUE(hexed.InCharField());
  EXPECT_TRUE(hexed.hasFocus());
  Key(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_FALSE(hexed.InCharField());
}

TEST_F(GridWidget, DragSelectsAndAClickOnTheSelectionClearsIt) {
  Fill(100);
  QSignalSpy selection(&hexed, &HexGridWidget::selectionChanged);
  // Column 4 of row 2 is byte 1 (2+2·1), and column 12 of row 3 is byte 16+5 = 21, so the drag
  // covers bytes 1 to 21.
  QTest::mousePress(hexed.viewport(), Qt::LeftButton, Qt::NoModifier, Inside(4, 2));
  QTest::mouseMove(hexed.viewport(), Inside(12, 3));
  // This move event carries LeftButton in its button state, so the viewport handles it as a drag.
  QMouseEvent move(QEvent::MouseMove, QPointF(Inside(12, 3)), hexed.viewport()->mapToGlobal(QPointF(Inside(12, 3))),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(hexed.viewport(), &move);
  QTest::mouseRelease(hexed.viewport(), Qt::LeftButton, Qt::NoModifier, Inside(12, 3));
  EXPECT_EQ(hexed.Selection().low, 1);
  EXPECT_EQ(hexed.Selection().high, 21);
  // selectionChanged is counted only after the event loop runs.
  QApplication::processEvents();
  EXPECT_GE(selection.count(), 1);
  const int before = selection.count();
  QApplication::processEvents();
  EXPECT_EQ(selection.count(), before);  // one event per burst

  // Column 8 of row 2 is byte 3, inside the selection. The click drops the selection and puts the
  // caret there.
  QTest::mouseClick(hexed.viewport(), Qt::LeftButton, Qt::NoModifier, Inside(8, 2));
  EXPECT_EQ(hexed.SelCount(), 0);
  EXPECT_EQ(hexed.CaretPosition(), 3);
}

TEST_F(GridWidget, DoubleClickSelectsTheByteAndFiresAfterwards) {
  Fill(100);
  QSignalSpy doubles(&hexed, &EditorHexGrid::doubleClicked);
  int selectedWhenFired = -1;
  // The handler records the selection size at emission time, which proves the byte is selected
  // before doubleClicked fires.
  QObject::connect(&hexed, &EditorHexGrid::doubleClicked, [&] { selectedWhenFired = hexed.SelCount(); });
  // Column 40 of row 3 is expected to hit byte 21.
  QTest::mouseDClick(hexed.viewport(), Qt::LeftButton, Qt::NoModifier, Inside(40, 3));
  EXPECT_EQ(doubles.count(), 1);
  EXPECT_EQ(selectedWhenFired, 1);
  EXPECT_TRUE(hexed.IsSelected(21));
}

// The owner refreshes from these signals alone: each fires once per change,
// after the operation that made it.
TEST_F(GridWidget, ModifiedFileNameAndInsertModeAreSignalledOncePerChange) {
  testutil::TempDir dir;
  const std::string first = (dir / "first.bin").string();
  const std::string second = (dir / "second.bin").string();
  testutil::WriteFile(dir / "first.bin", std::string("abcd"));
  QApplication::processEvents();
  QSignalSpy modified(&hexed, &HexGridWidget::modifiedChanged);
  QSignalSpy named(&hexed, &HexGridWidget::fileNameChanged);
  QSignalSpy insert(&hexed, &HexGridWidget::insertModeChanged);
  std::vector<std::string> namesSeen;
  QObject::connect(&hexed, &HexGridWidget::fileNameChanged, [&] { namesSeen.push_back(hexed.FileName()); });
  // step clears every spy and runs one action. It then processes events so that deferred signals
  // arrive, and compares the modifiedChanged values in order along with the name and insert-mode
  // counts.
  const auto step = [&](const char* what, const std::function<void()>& act, std::vector<bool> modifiedFlips,
                        int nameChanges, int insertChanges) {
    SCOPED_TRACE(what);
    modified.clear();
    named.clear();
    insert.clear();
    act();
    QApplication::processEvents();
    std::vector<bool> flips;
    for (const QList<QVariant>& args : modified) flips.push_back(args.at(0).toBool());
    EXPECT_EQ(flips, modifiedFlips);
    EXPECT_EQ(named.count(), nameChanges);
    EXPECT_EQ(insert.count(), insertChanges);
  };
  step(
      "load", [&] { hexed.LoadFromFile(first); }, {}, 1, 0);
  EXPECT_EQ(namesSeen, (std::vector<std::string>{first})) << "the name is signalled once the load has taken it";
  step(
      "typing", [&] { QTest::keyClicks(&hexed, "41"); }, {true}, 0, 0);
  step(
      "more typing", [&] { QTest::keyClicks(&hexed, "42"); }, {}, 0, 0);
  step(
      "save", [&] { hexed.SaveToFile(first, true); }, {false}, 0, 0);
  // Modified goes true and back to false before the event loop runs. The test expects no signal,
  // so only a net change is reported.
  step(
      "an edit and its undo in one turn",
      [&] {
        QTest::keyClicks(&hexed, "7");
        hexed.Undo();
      },
      {}, 0, 0);
  step(
      "insert key", [&] { Key(Qt::Key_Insert); }, {}, 0, 1);
  // Appending makes the document modified and the save clears it again within one turn, so only
  // the new name is signalled.
  step(
      "save under another name",
      [&] {
        hexed.AppendBytes("!", 1);
        hexed.SaveToFile(second, true);
      },
      {}, 1, 0);
  step(
      "a new document", [&] { hexed.NewDocument("fresh"); }, {}, 1, 0);
  EXPECT_EQ(namesSeen, (std::vector<std::string>{first, second, "fresh"}));
}

TEST_F(GridWidget, WheelPagesAndZooms) {
  Fill(16 * 200);
  const QPoint at = Inside(4, 2);
  const auto wheel = [&](int delta, Qt::KeyboardModifiers mods) {
    QWheelEvent e(QPointF(at), hexed.viewport()->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  mods, Qt::NoScrollPhase, false);
    QApplication::sendEvent(hexed.viewport(), &e);
  };
  const int visible = hexed.VisibleRowCount();
  wheel(-120, Qt::NoModifier);
  // One notch down without modifiers scrolls by a page less one row, from top row 2 to 2 + visible
  // − 1.
  EXPECT_EQ(hexed.TopRow(), 2 + visible - 1);
  wheel(120, Qt::ControlModifier);
  // Ctrl with a notch up adds a byte to each row, taking 16 to 17.
  EXPECT_EQ(hexed.BytesPerRow(), 17);
  const int points = hexed.font().pointSize();
  wheel(120, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(hexed.font().pointSize(), points + 1);
  // Ctrl+Shift grows the font by one point, and the character width must be remeasured from the
  // new font.
  EXPECT_EQ(hexed.CharWidth(), QFontMetrics(hexed.font()).horizontalAdvance(QLatin1Char('w')));
}

TEST_F(GridWidget, ColoursOfChangedSelectedAndActiveCells) {
  Fill(64);
  GridColors& c = hexed.Colors();
  c.Set(GridColors::Role::ActiveFieldBackground, MakeColor(250, 250, 240));
  c.Set(GridColors::Role::Background, MakeColor(230, 230, 230));
  c.Set(GridColors::Role::ChangedBackground, MakeColor(255, 255, 168));
  c.Set(GridColors::Role::CursorFrame, MakeColor(0, 0, 128));
  hexed.SetChangeMark(5, true);
  hexed.MoveColRow(2, 2);  // caret on byte 0 in the hex field
  hexed.SetSelection(16, 19);
  const QImage image = Render();

  // Byte 3's high nibble is at column 2+2·3 = 8, in the field holding the caret, so it shows the
  // active-field background.
  const QRect activeHex = hexed.CellRectOf(8, 2);  // byte 3, high nibble
  EXPECT_EQ(image.pixel(activeHex.topLeft()), Rgb(0xFAFAF0));
  const QRect inactiveChar = hexed.CellRectOf(hexed.CellOf(3, true).col, 2);
  // The same byte in the character field is outside the active field and keeps the plain
  // background, 230 grey.
  EXPECT_EQ(image.pixel(inactiveChar.topLeft()), Rgb(0xE6E6E6));
  const QRect changed = hexed.CellRectOf(12, 2);  // byte 5
  EXPECT_EQ(image.pixel(changed.topLeft()), Rgb(0xFFFFA8));
  const QRect selected = hexed.CellRectOf(2, 3);  // byte 16: inverted active background
  // Selected cells use the inverted active background: 0xFAFAF0 XOR 0xFFFFFF = 0x05050F.
  EXPECT_EQ(image.pixel(selected.topLeft()), Rgb(0x05050F));
  // The gap inside a selection is inverted, the one after it is not.
  const QRect low17 = hexed.CellRectOf(5, 3), low19 = hexed.CellRectOf(9, 3);  // both end a column group
  // Bytes 17 and 19 end at columns 2+2·1+1 = 5 and 2+2·3+1 = 9. The pixel just inside each right
  // edge samples the gap after the byte.
  EXPECT_EQ(image.pixel(low17.right() - 1, low17.center().y()), Rgb(0x05050F));
  EXPECT_EQ(image.pixel(low19.right() - 1, low19.center().y()), Rgb(0xFAFAF0));
  // The caret's partner in the character field wears the frame.
  hexed.SetFocusFrame(false);
  const QImage framed = Render();
  const QRect partner = hexed.CellRectOf(hexed.CellOf(0, true).col, 2);
  // With the focus frame off, the character-field cell of caret byte 0 is still drawn with the
  // cursor frame colour, 0x000080.
  EXPECT_EQ(framed.pixel(partner.left(), partner.center().y()), Rgb(0x000080));

  // Unfocused with grey selection: the inverted text background turns grey.
  hexed.SetGraySelectionIfNotFocused(true);
  const QImage grey = Render(false);
  const QRgb g = grey.pixel(selected.topLeft());
  // Equal red, green and blue components show that the unfocused selection is drawn in a grey.
  EXPECT_EQ(qRed(g), qGreen(g));
  EXPECT_EQ(qGreen(g), qBlue(g));
}

TEST_F(GridWidget, OffsetAndRulerShowTheCaretRowAndColumn) {
  Fill(64);
  hexed.SetShowRuler(true);
  GridColors& c = hexed.Colors();
  c.Set(GridColors::Role::CurrentOffsetBackground, MakeColor(10, 20, 30));
  c.Set(GridColors::Role::OffsetBackGround, MakeColor(200, 200, 200));
  hexed.MoveColRow(6, 3);
  const QImage image = Render();
  const QRect caretOffset = hexed.CellRectOf(0, 3), otherOffset = hexed.CellRectOf(0, 2);
  // The caret's row 3 gets the current-offset colour (10, 20, 30) = 0x0A141E in the offset gutter,
  // while row 2 keeps 200 grey.
  EXPECT_EQ(image.pixel(caretOffset.left() + 1, caretOffset.top() + 1), Rgb(0x0A141E));
  EXPECT_EQ(image.pixel(otherOffset.left() + 1, otherOffset.top() + 1), Rgb(0xC8C8C8));
  const QRect ruler = hexed.CellRectOf(6, 0);
  EXPECT_EQ(image.pixel(ruler.topLeft()), Rgb(0x0A141E));  // text background of the caret's column
  int called = 0;
  hexed.OnDrawCell = [&](QPainter&, int, int64_t, QString& text, const QRect&, bool&) {
    ++called;
    text = QStringLiteral("x");
  };
  Render();
  // 64 bytes draw 64 × 3 = 192 data cells: two nibbles and one character each. Gutter and ruler
  // cells push the call count past that.
  EXPECT_GT(called, 64 * 3);
}

TEST_F(GridWidget, BookmarkBitmapMustBe200By10) {
  // Only a 200×10 strip is accepted. A wrong size throws and keeps the built-in bitmap, and a null
  // image restores it.
  EXPECT_THROW(hexed.SetBookmarkBitmap(QImage(100, 10, QImage::Format_RGB32)), engine::EMPDatavisor);
  EXPECT_FALSE(hexed.BookmarkBitmap().IsCustom());
  QImage strip(200, 10, QImage::Format_RGB32);
  strip.fill(Qt::red);
  hexed.SetBookmarkBitmap(strip);
  EXPECT_TRUE(hexed.BookmarkBitmap().IsCustom());
  hexed.SetBookmarkBitmap(QImage());
  EXPECT_FALSE(hexed.BookmarkBitmap().IsCustom());
}

TEST_F(GridWidget, OffsetPopupMenuOnlyOverTheGutterAndRuler) {
  Fill(64);
  hexed.SetShowRuler(true);
  QMenu menu;
  menu.addAction(QStringLiteral("Hex"));
  hexed.SetOffsetPopupMenu(&menu);
  const auto rightClick = [&](QPoint at) {
    QContextMenuEvent e(QContextMenuEvent::Mouse, at, hexed.viewport()->mapToGlobal(at));
    QApplication::sendEvent(hexed.viewport(), &e);
  };
  // Column 4 is a data cell, so no menu opens. Column 0 is the offset gutter and row 0 the ruler,
  // and both open it.
  rightClick(Inside(4, 3));
  EXPECT_FALSE(menu.isVisible());
  rightClick(Inside(0, 3));
  EXPECT_TRUE(menu.isVisible());
  menu.hide();
  rightClick(Inside(20, 0));
  EXPECT_TRUE(menu.isVisible());
  menu.hide();
}

TEST_F(GridWidget, CellTextsOfNibblesCharactersAndUnicode) {
  const unsigned char bytes[] = {0x4F, 0x0A, 0x80, 'A', 0x41, 0x04};
  hexed.NewDocument("t");
  hexed.AppendBytes(bytes, sizeof bytes);
  std::map<std::pair<int, int64_t>, QString> texts;
  hexed.OnDrawCell = [&](QPainter&, int col, int64_t row, QString& text, const QRect&, bool&) {
    texts[{col, row}] = text;
  };
  const int chars = hexed.Geometry().FirstCharCol();  // the same column in unicode mode
  const auto at = [&](int col) { return texts[std::make_pair(col, int64_t{2})]; };
  Render();
  EXPECT_EQ(at(2), "4");
  EXPECT_EQ(at(3), "F");
  // Character column chars+1 shows byte 1 (0x0A), and chars+2 shows byte 2 (0x80).
  EXPECT_EQ(at(chars + 1), ".");                     // 0x0A is not displayable
  EXPECT_EQ(at(chars + 2), QString(QChar(0x20AC)));  // the euro sign of Windows-1252
  hexed.SetSwapNibbles(true);
  Render();
  EXPECT_EQ(at(2), "F");
  EXPECT_EQ(at(3), "4");
  hexed.SetUnicodeChars(true);
  texts.clear();
  Render();
  // In Unicode mode each character column shows a byte pair. Bytes 0x4F, 0x0A read little-endian
  // give U+0A4F, and pair 2 (0x41, 0x04) gives U+0441.
  EXPECT_EQ(at(chars), QString(QChar(0x0A4F)));  // little-endian pairs
  EXPECT_EQ(at(chars + 2), QString(QChar(0x0441)));
  hexed.SetUnicodeBigEndian(true);
  Render();
  EXPECT_EQ(at(chars + 2), QString(QChar(0x4104)));
  // Big-endian turns pair 2 into U+4104 and pair 1 (0x80, 0x41) into U+8041.
  EXPECT_EQ(at(chars + 1), QString(QChar(0x8041)));
}

TEST_F(GridWidget, ZoomWorksOnAPixelSizedFont) {
  Fill(64);
  QFont f = hexed.font();
  f.setPixelSize(11);
  hexed.setFont(f);
  const QPoint at = Inside(4, 2);
  QWheelEvent e(QPointF(at), hexed.viewport()->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, 240), Qt::NoButton,
                Qt::ControlModifier | Qt::ShiftModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(hexed.viewport(), &e);
  // A delta of 240 is two notches. The pixel-sized font grows by one pixel per notch, from 11 to
  // 13.
  EXPECT_EQ(hexed.font().pixelSize(), 13);
}

TEST_F(GridWidget, DraggingBelowTheGridKeepsSelectingWhileItScrolls) {
  Fill(16 * 200);
  QTest::mousePress(hexed.viewport(), Qt::LeftButton, Qt::NoModifier, Inside(4, 2));
  const QPoint below(Inside(4, 2).x(), hexed.viewport()->height() + 20);
  QMouseEvent move(QEvent::MouseMove, QPointF(below), hexed.viewport()->mapToGlobal(QPointF(below)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  // The pointer leaves the viewport below its bottom edge while the left button is still held.
  QApplication::sendEvent(hexed.viewport(), &move);
  const int64_t top = hexed.TopRow();
  // The auto-scroll timer carries the caret and the selection down.
  QTRY_VERIFY_WITH_TIMEOUT(hexed.TopRow() >= top + 3, 2000);
  EXPECT_GT(hexed.SelCount(), 16 * 3) << "the selection grows with the scrolling";
  QTest::mouseRelease(hexed.viewport(), Qt::LeftButton, Qt::NoModifier, below);
  EXPECT_GT(hexed.SelCount(), 16 * 3);
}

TEST_F(GridWidget, ShiftClickExtendsTheSelectionFromTheCaret) {
  Fill(100);
  QTest::mouseClick(hexed.viewport(), Qt::LeftButton, Qt::NoModifier, Inside(4, 2));      // byte 1
  QTest::mouseClick(hexed.viewport(), Qt::LeftButton, Qt::ShiftModifier, Inside(12, 3));  // byte 21
  EXPECT_EQ(hexed.Selection().low, 1);
  EXPECT_EQ(hexed.Selection().high, 21);
  // Column 8 of row 4 is byte 32+3 = 35. The selection grows from the first click's anchor at byte
  // 1, not from the previous end at 21.
  QTest::mouseClick(hexed.viewport(), Qt::LeftButton, Qt::ShiftModifier, Inside(8, 4));  // byte 35
  EXPECT_EQ(hexed.Selection().low, 1) << "the anchor stays where the selection began";
  EXPECT_EQ(hexed.Selection().high, 35);
}

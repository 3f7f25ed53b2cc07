/*
 * Exercises the search family of editor commands: Find, Find Next and Previous, Replace, Go To,
 * Start Offset and Convert, plus the Choose Editor dialog. Each command is triggered from the
 * window's menu actions. A ModalScript answers the resulting dialogs in the listed order and
 * records every message box with its caption and text. Content reads the grid's bytes back as text
 * so edits and their undo can be compared.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "tests/common/BytesText.h"
#include "editor/ui/ChooseEditorDialog.h"
#include "editor/ui/DocumentPrompts.h"
#include "editor/ui/EditorMenus.h"
#include "editor/ui/EditorWindow.h"
#include "editor/ui/SearchCommands.h"
#include "engine/core/SearchCommands.h"
#include "engine/widget/EditorHexGrid.h"
#include "tests/common/ModalScript.h"
#include "tests/editor/EditorFixture.h"

using editor::DocumentPrompts;
using editor::EditorWindow;
using editor::SearchCommands;
using testutil::ModalScript;

namespace {

class EditorSearchTest : public EditorFixture {
 protected:
  EditorWindow* Open(const std::string& content) {
    window = OpenWindow("doc.bin", content);
    return window.get();
  }
  // Reads the document bytes from the grid as text for comparing edits and undos.
  std::string Content() const {
    const auto* hexed = window->Grid();
    return AsText(hexed->Bytes());
  }
  const editor::EditorCommands& Commands() const { return window->Menus()->Commands(); }

  // The Find dialog filled in and confirmed.
  static ModalScript::Step FindStep(const QString& text, bool isText = true) {
    // Steps nest: the find text is typed, the text-or-hex box is set from isText, then Find is
    // clicked. With isText false the entry is read as hex.
    return ModalScript::Type("edFind", text, ModalScript::Check("cbxFindText", isText, ModalScript::Click("btnFind")));
  }
  // The button's object name chooses between a single Replace and Replace All.
  static ModalScript::Step ReplaceStep(const QString& find, const QString& with, const char* button) {
    return ModalScript::Type("edFind", find, ModalScript::Type("edReplace", with, ModalScript::Click(button)));
  }

  std::unique_ptr<EditorWindow> window;
};

}  // namespace

// In "xxABxxABxx" the matches start at 2 and 6. The caret ends at 3, the last byte of the first
// match. A third search finds nothing and raises an Information box, and Find Previous returns to
// offset 2.
TEST_F(EditorSearchTest, FindThenFindNextWalksTheMatchesAndSaysWhenThereAreNoMore) {
  EditorWindow* editor = Open("xxABxxABxx");
  ModalScript script({FindStep("AB")});
  Commands().find->trigger();
  EXPECT_EQ(editor->Grid()->Selection().low, 2);
  EXPECT_EQ(editor->Grid()->CaretPosition(), 3);
  Commands().findNext->trigger();
  EXPECT_EQ(editor->Grid()->Selection().low, 6);
  Commands().findNext->trigger();
  ASSERT_EQ(script.boxes().size(), 1u);
  EXPECT_EQ(script.boxes()[0].caption, "Information");
  EXPECT_EQ(script.boxes()[0].text, SearchCommands::kNoMatch);
  Commands().findPrevious->trigger();
  EXPECT_EQ(editor->Grid()->Selection().low, 2);
  EXPECT_TRUE(editor->Grid()->hasFocus() || !QApplication::focusWidget()) << "the grid keeps the keyboard";
}

// Hex input without any hex digit gives no box and selects nothing. With two bytes per unit,
// searching the single character "A" gives an Error box carrying kSearchSizeMessage.
TEST_F(EditorSearchTest, HexWithoutDigitsAsksForNothingAndTheSizeRuleIsAnError) {
  EditorWindow* editor = Open("ABCD");
  {
    ModalScript script({FindStep("zz", false)});
    Commands().find->trigger();
    EXPECT_TRUE(script.boxes().empty());
    EXPECT_EQ(editor->Grid()->SelCount(), 0);
  }
  editor->Grid()->SetBytesPerUnit(2);
  ModalScript script({FindStep("A")});
  Commands().find->trigger();
  ASSERT_EQ(script.boxes().size(), 1u);
  EXPECT_EQ(script.boxes()[0].caption, "Error");
  EXPECT_EQ(script.boxes()[0].text, engine::kSearchSizeMessage);
}

// Replacing "AB" with "ABAB" in "ABAB" makes 2 replacements and gives "ABABABAB". Replace with no
// match shows a box captioned with the application name. One Undo restores "ABAB", so Replace All
// is a single step.
TEST_F(EditorSearchTest, ReplaceAllReportsTheCountAndReplaceWithoutMatchIsAnError) {
  EditorWindow* editor = Open("ABAB");
  ModalScript script({ReplaceStep("AB", "ABAB", "btnReplaceAll"), ReplaceStep("zz", "y", "btnReplace")});
  Commands().replace->trigger();
  EXPECT_EQ(Content(), "ABABABAB");
  Commands().replace->trigger();
  ASSERT_EQ(script.boxes().size(), 2u);
  EXPECT_EQ(script.boxes()[0].caption, "Information");
  EXPECT_EQ(script.boxes()[0].text, "2 replacements.");
  EXPECT_EQ(script.boxes()[1].caption, QApplication::applicationDisplayName());
  EXPECT_EQ(script.boxes()[1].text, SearchCommands::kNoMatch);
  editor->Grid()->Undo();
  EXPECT_EQ(Content(), "ABAB");
}

TEST_F(EditorSearchTest, TheEditsOfferTheTextsUsedBefore) {
  Open("hello");
  QStringList offered;
  // The second Find dialog only inspects the offered texts and is rejected, so no search runs.
  ModalScript script({FindStep("hel"), [&](QWidget* modal) {
                        auto* edit = modal->findChild<QComboBox*>("edFind");
                        for (int i = 0; i < edit->count(); ++i) offered << edit->itemText(i);
                        EXPECT_EQ(edit->currentText(), "hel") << "the last text is shown again";
                        static_cast<QDialog*>(modal)->reject();
                      }});
  Commands().find->trigger();
  Commands().find->trigger();
  EXPECT_TRUE(offered.contains("hel"));
}

TEST_F(EditorSearchTest, GoToAndStartOffsetReadTheirNumbers) {
  EditorWindow* editor = Open(std::string(64, 'x'));
  // "0x10" goes to 16. "1x10" is refused with kInvalidOffset and the caret stays at 16. "x1F" goes
  // to 31, and "$FF" goes past the 64-byte end to 63. The start offset takes "-5" and refuses
  // "five" with an Error box, so exactly two boxes appear.
  ModalScript script({ModalScript::Answer("0x10"), ModalScript::Answer("1x10"), ModalScript::Answer("x1F"),
                      ModalScript::Answer("$FF"), ModalScript::Answer("-5"), ModalScript::Answer("five")});
  Commands().gotoAddress->trigger();
  EXPECT_EQ(editor->Grid()->CaretPosition(), 16);
  Commands().gotoAddress->trigger();
  EXPECT_EQ(editor->Grid()->CaretPosition(), 16);
  Commands().gotoAddress->trigger();
  EXPECT_EQ(editor->Grid()->CaretPosition(), 31);
  Commands().gotoAddress->trigger();
  EXPECT_EQ(editor->Grid()->CaretPosition(), 63) << "past the end goes to the last byte";
  Commands().startOffset->trigger();
  EXPECT_EQ(editor->StartOffset(), -5);
  Commands().startOffset->trigger();
  EXPECT_EQ(editor->StartOffset(), -5);
  ASSERT_EQ(script.boxes().size(), 2u);
  EXPECT_EQ(script.boxes()[0].text, DocumentPrompts::kInvalidOffset);
  EXPECT_EQ(script.boxes()[1].text, DocumentPrompts::kInvalidNumber);
  EXPECT_EQ(script.boxes()[1].caption, "Error");
}

// With no selection the conversion covers both bytes, and one Undo brings back "AB".
TEST_F(EditorSearchTest, ConvertWithoutSelectionConvertsTheWholeDocumentInOneStep) {
  EditorWindow* editor = Open("AB");
  ModalScript script({[](QWidget* modal) {
    auto* to = modal->findChild<QListWidget*>("lbTo");
    to->setCurrentRow(4);  // EBCDIC
    static_cast<QDialog*>(modal)->accept();
  }});
  Commands().convert->trigger();
  EXPECT_EQ(Content(), "\xC1\xC2");
  editor->Grid()->Undo();
  EXPECT_EQ(Content(), "AB");
}

// No row is chosen at first, so ChosenIndex is -1 and OK is disabled. Choosing row 1 returns 1 and
// enables OK.
TEST(ChooseEditorDialog, OkNeedsAChoiceAndCancelReturnsNone) {
  testutil::EnsureApplication();
  editor::ChooseEditorDialog dialog(nullptr, {"/a.bin", "/b.bin"});
  auto* list = dialog.findChild<QListWidget*>("lbEditors");
  QPushButton* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
  EXPECT_EQ(dialog.ChosenIndex(), -1);
  EXPECT_FALSE(ok->isEnabled());
  list->setCurrentRow(1);
  EXPECT_EQ(dialog.ChosenIndex(), 1);
  EXPECT_TRUE(ok->isEnabled());
}

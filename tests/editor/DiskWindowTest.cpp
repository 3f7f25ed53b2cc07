// A disk as a document window, on loop devices over image files: how it
// names itself, Allow Writing, and the question before its first write.
// Needs root and loop devices; skipped otherwise.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <filesystem>
#include <memory>

#include "editor/core/InspectorValues.h"
#include "editor/ui/DataInspector.h"
#include "editor/ui/EditorMenus.h"
#include "editor/ui/InspectorTree.h"
#include "engine/widget/EditorHexGrid.h"
#include "tests/common/LoopDevice.h"
#include "tests/editor/EditorFixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Clicks the named button of each message box that comes up, in turn, and
// keeps what the boxes said.
class BoxClicker {
 public:
  // A modal box runs its own event loop, in which this 10 ms timer keeps firing. The clicker can
  // therefore answer boxes raised by a call that blocks the test. The timer stops when the clicker
  // is destroyed, so its scope bounds which boxes it answers.
  explicit BoxClicker(std::vector<QString> buttons) : buttons_(std::move(buttons)) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
  }
  const std::vector<QString>& Texts() const { return texts_; }

 private:
  // Works on the active modal widget only when it is a visible QMessageBox. The "clicked" property
  // marks a box once it has been handled, so a box still showing on the next tick is not answered
  // twice.
  void Poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible() || box->property("clicked").toBool()) return;
    box->setProperty("clicked", true);
    texts_.push_back(box->text());
    // Names are used in order. Once they run out, an empty name is compared, and a box whose
    // buttons all fail to match is rejected.
    const QString name = next_ < buttons_.size() ? buttons_[next_++] : QString();
    for (QAbstractButton* button : box->buttons()) {
      // remove('&') strips mnemonic markers from the button text, so "&Yes" matches "Yes".
      if (button->text().remove('&') == name) return button->click();
    }
    box->reject();
  }
  std::vector<QString> buttons_;
  size_t next_ = 0;
  // Keeps each box's text in the order the boxes came, for the test to check the questions asked.
  std::vector<QString> texts_;
  QTimer timer_;
};

class DiskWindowTest : public EditorFixture {
 protected:
  // A window on a loop device over an image of size bytes; nullptr where none can be set up.
  std::unique_ptr<editor::EditorWindow> OpenDisk(size_t size) {
    original_.resize(size);
    // Byte i holds i*13 truncated to 8 bits; byte 20, for example, is 260 mod 256 = 4. Later reads
    // of the device are compared with this exact pattern.
    for (size_t i = 0; i < size; ++i) original_[i] = static_cast<uint8_t>(i * 13);
    testutil::WriteFile(dir / "disk.img", original_);
    loop_ = std::make_unique<testutil::LoopDevice>(dir / "disk.img");
    // An empty node means no loop device could be attached, and the caller skips the test.
    if (loop_->Node().empty()) return nullptr;
    auto window = std::make_unique<editor::EditorWindow>();
    window->show();
    window->LoadDocument(QString::fromStdString(loop_->Node()));
    QApplication::processEvents();
    return window;
  }
  void AllowWriting(editor::EditorWindow& window, std::vector<QString> answers) {
    // The clicker must exist before the trigger so its timer runs inside the dialog. Its texts are
    // copied out before it is destroyed at the end of this method.
    BoxClicker clicker(std::move(answers));
    QAction* allow = window.Menus()->Commands().allowWriting;
    allow->trigger();
    texts_ = clicker.Texts();
  }

  Bytes original_;
  std::unique_ptr<testutil::LoopDevice> loop_;
  std::vector<QString> texts_;
};

// A 64 KiB disk opens read-only. Allow Writing asks once, and the first save asks again before
// writing. Writing 0xAB at 511 and 0xCD at 512 straddles a sector boundary, so two 512-byte
// sectors, 1024 bytes, change. Cancel leaves the device equal to original_. "Save undo data to..."
// first stores old sectors in undo.img, a file the size of the disk whose first 1024 bytes match
// the original, then writes. A later save at offset 4096 asks nothing, and byte 4096 reads back as
// 0xAB.
TEST_F(DiskWindowTest, OpensReadOnlyAndWritesItsSectorsOnlyOnceAllowedAndConfirmed) {
  auto window = OpenDisk(64 * 1024);
  if (!window) GTEST_SKIP() << "no loop device here (needs root and losetup)";
  engine::EditorHexGrid* grid = window->Grid();
  EXPECT_EQ(window->windowTitle(), QString::fromStdString(loop_->Name()) + " (Disk, 64 KiB)");
  EXPECT_TRUE(grid->ReadOnlyView());
  window->Menus()->UpdateStates();
  QAction* allow = window->Menus()->Commands().allowWriting;
  EXPECT_TRUE(allow->isVisible());
  EXPECT_FALSE(allow->isChecked());
  // The Summary starts closed, and nothing reads the whole disk until it opens.
  EXPECT_FALSE(window->Inspector()->Tree()->RowShown(editor::kDocumentCrc));
  EXPECT_FALSE(window->Inspector()->HashesPending());

  AllowWriting(*window, {"No"});
  EXPECT_TRUE(grid->ReadOnlyView()) << "declined";
  AllowWriting(*window, {"Yes"});
  ASSERT_EQ(texts_.size(), 1u);
  EXPECT_TRUE(texts_[0].startsWith("Allow writing to " + QString::fromStdString(loop_->Node()) + "?"));
  EXPECT_FALSE(grid->ReadOnlyView());
  EXPECT_TRUE(allow->isChecked());

  const uint8_t bytes[2] = {0xAB, 0xCD};
  grid->ReplaceRange(bytes, 511, false, "", 2, 2);
  {
    BoxClicker clicker({"Cancel"});
    EXPECT_FALSE(window->SaveDocument(QString::fromStdString(loop_->Node())));
    ASSERT_EQ(clicker.Texts().size(), 1u);
    EXPECT_TRUE(clicker.Texts()[0].startsWith("Write 2 changed sector(s), 1024 bytes, straight onto "));
  }
  EXPECT_EQ(testutil::ReadDevice(loop_->Node(), original_.size()), original_);
  // "Save undo data to..." keeps the old sectors first, then writes.
  const QString undo = QString::fromStdString((dir / "undo.img").string());
  window->AskSaveName = [&] { return undo; };
  {
    BoxClicker clicker({"Save undo data to..."});
    EXPECT_TRUE(window->SaveDocument(QString::fromStdString(loop_->Node())));
  }
  Bytes expected = original_;
  expected[511] = 0xAB;
  expected[512] = 0xCD;
  EXPECT_EQ(testutil::ReadDevice(loop_->Node(), original_.size()), expected);
  const Bytes kept = testutil::ReadFile(dir / "undo.img");
  ASSERT_EQ(kept.size(), original_.size());
  EXPECT_TRUE(std::equal(kept.begin(), kept.begin() + 1024, original_.begin()));
  EXPECT_FALSE(grid->Modified());
  // Asked once: the next save writes at once.
  grid->ReplaceRange(bytes, 4096, false, "", 1, 1);
  {
    BoxClicker clicker({});
    EXPECT_TRUE(window->SaveDocument(QString::fromStdString(loop_->Node())));
    EXPECT_TRUE(clicker.Texts().empty());
  }
  EXPECT_EQ(testutil::ReadDevice(loop_->Node(), 4097).back(), 0xAB);
}

// Requires mkfs.ext2, a loop device, a file system on it and a read-only mount, and is skipped if
// any is missing. Allow Writing then gets one explanatory box and the disk stays read-only.
TEST_F(DiskWindowTest, AMountedDiskIsRefusedForWriting) {
  if (std::system("command -v mkfs.ext2 >/dev/null 2>&1") != 0) GTEST_SKIP() << "no mkfs.ext2 here";
  auto window = OpenDisk(1 << 20);
  if (!window) GTEST_SKIP() << "no loop device here (needs root and losetup)";
  if (std::system(("mkfs.ext2 -q -F " + loop_->Node() + " >/dev/null 2>&1").c_str()) != 0) {
    GTEST_SKIP() << "cannot make a file system on " << loop_->Node();
  }
  const std::filesystem::path point = dir / "mounted";
  std::filesystem::create_directory(point);
  if (::mount(loop_->Node().c_str(), point.c_str(), "ext2", MS_RDONLY, nullptr) != 0) {
    GTEST_SKIP() << "cannot mount " << loop_->Node();
  }
  AllowWriting(*window, {"OK"});
  ::umount2(point.c_str(), MNT_DETACH);
  ASSERT_EQ(texts_.size(), 1u);
  EXPECT_EQ(texts_[0], QString::fromStdString(loop_->Node()) + " holds a mounted file system (" +
                           QString::fromStdString(point.string()) +
                           "). Writing to it could destroy that file system; unmount it first.");
  EXPECT_TRUE(window->Grid()->ReadOnlyView());
  EXPECT_FALSE(window->Menus()->Commands().allowWriting->isChecked());
}

}  // namespace

// Long random sequences of edits, undo and redo on a control and on a plain
// byte vector; data and size must agree after every step.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/EngineErrors.h"
#include "engine/core/MemoryStream.h"
#include "engine/core/Translation.h"
#include "tests/common/SparseFile.h"
#include "tests/common/TempDir.h"
#include "tests/engine/core/EditorProbe.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Reference for nibble insert and delete, worked on a list of nibbles. Insert adds a zero nibble
// and grows the data by one byte: {0xAB} with an insert at nibble 1 gives A,0,B,0, which is 0xA0
// 0xB0. Delete keeps the size by padding with a zero nibble: {0xAB, 0xCD} with a delete at nibble
// 1 gives 0xAC 0xD0.
Bytes ShiftNibbles(const Bytes& in, size_t nibble, bool insert) {
  std::vector<uint8_t> n;
  for (uint8_t b : in) {
    n.push_back(b >> 4);
    n.push_back(b & 0x0F);
  }
  if (insert) {
    n.insert(n.begin() + static_cast<std::ptrdiff_t>(nibble), 0);
    n.push_back(0);  // a whole byte more: the last low nibble is zero
    n.push_back(0);
    n.resize(n.size() - 1);
  } else {
    n.erase(n.begin() + static_cast<std::ptrdiff_t>(nibble));
    n.push_back(0);
  }
  if (n.size() % 2) n.pop_back();
  Bytes out;
  for (size_t i = 0; i + 1 < n.size(); i += 2) out.push_back(static_cast<uint8_t>(n[i] << 4 | n[i + 1]));
  return out;
}

// Reference history: a stack of whole earlier contents and one redo slot. Only the last undone
// state can be redone, because Undo overwrites the slot and Redo empties it.
class Model {
 public:
  explicit Model(Bytes start) : data(std::move(start)) {}
  // A new edit pushes the current bytes and drops any redo, as an edit does in the control.
  void Edit(Bytes after) {
    past.push_back(data);
    data = std::move(after);
    redo.reset();
  }
  // Expects a non-empty past; Step calls this only when the control reports CanUndo.
  void Undo() {
    redo = data;
    data = past.back();
    past.pop_back();
  }
  void Redo() {
    past.push_back(data);
    data = *redo;
    redo.reset();
  }
  Bytes data;
  std::vector<Bytes> past;
  std::optional<Bytes> redo;
};

class RandomRun {
 public:
  // Members are built in declaration order (rng_, e_, original_, model_), so original_ is read
  // from the already built e_ and model_ starts from those bytes. UndoAll needs every step back,
  // so the history must not drop steps.
  explicit RandomRun(uint32_t seed) : rng_(seed), e_(Initial(seed)), original_(e_.Bytes()), model_(original_) {
    e_.SetMaxUndo(0);
  }
  // A document opened from file, saved now and then: in place, by rename, or
  // under another name, after which it reads the written file.
  RandomRun(uint32_t seed, std::string file, int32_t size)
      : rng_(seed), original_(Initial(seed, size)), model_(original_), file_(std::move(file)) {
    // The file must exist before the default-built probe loads it.
    WriteFile(file_, original_);
    e_.LoadFromFile(file_);
    e_.SetMaxUndo(0);
  }

  // Applies one random action to both the control and the model, then asserts equal size and
  // bytes. Action 14, saving, is picked only when the run has a file.
  void Step() {
    const auto size = static_cast<int32_t>(e_.DataSize());
    const Bytes before = e_.Bytes();
    switch (Pick(0, file_.empty() ? 13 : 14)) {
      case 0:
      case 1: TypeHex(); break;
      case 2:
      case 3: TypeChar(); break;
      case 4: {
        const Bytes data = RandomBytes(Pick(1, 5));
        // p may equal size, so inserts at the very end are covered.
        const int32_t p = Pick(0, size);
        e_.InsertBuffer(data.data(), static_cast<int32_t>(data.size()), Pick(0, 1) == 1, "", p);
        Bytes after = before;
        after.insert(after.begin() + p, data.begin(), data.end());
        model_.Edit(after);
        break;
      }
      case 5: {
        const Bytes data = RandomBytes(Pick(1, 4));
        e_.AppendBuffer(data.data(), static_cast<int32_t>(data.size()), Pick(0, 1) == 1);
        Bytes after = before;
        after.insert(after.end(), data.begin(), data.end());
        model_.Edit(after);
        break;
      }
      case 6: {
        if (size == 0) break;
        const int32_t a = Pick(0, size - 1);
        // The end is clamped to the last byte. Low and high are then read back from the control,
        // and the model erases that inclusive range.
        e_.SetSelection(a, std::min(size - 1, a + Pick(0, 4)));
        const auto low = e_.Selection().low;
        const auto high = e_.Selection().high;
        e_.DeleteSelection();
        Bytes after = before;
        after.erase(after.begin() + low, after.begin() + high + 1);
        model_.Edit(after);
        break;
      }
      case 7: {
        if (size == 0) break;
        const int32_t p = Pick(0, size - 1);
        // oldCount may exceed the bytes left by one. The model clamps it as o, e.g. size 10 and p
        // 8 give o = min(3, 2) = 2. It inserts only the n bytes ReplaceRange reports as taken.
        const int32_t oldCount = Pick(0, std::min(4, size - p + 1));  // at most one byte beyond the end
        const Bytes data = RandomBytes(Pick(0, 4));
        const auto n =
            static_cast<int32_t>(e_.ReplaceRange(data.data(), p, Pick(0, 1) == 1, "", std::ssize(data), oldCount));
        const int32_t o = std::min(oldCount, size - p);
        Bytes after = before;
        after.erase(after.begin() + p, after.begin() + p + o);
        after.insert(after.begin() + p, data.begin(), data.begin() + n);
        model_.Edit(after);
        break;
      }
      case 8: {
        if (size == 0) break;
        const int32_t p = Pick(0, size - 1);
        const bool high = Pick(0, 1) == 1;
        const bool insert = Pick(0, 1) == 1;
        if (insert) {
          e_.InsertNibble(p, high);
        } else {
          e_.DeleteNibble(p, high);
        }
        // Nibble index 2p is the high nibble of byte p, and 2p + 1 is its low nibble.
        model_.Edit(ShiftNibbles(before, static_cast<size_t>(2 * p + (high ? 0 : 1)), insert));
        break;
      }
      case 9: {
        if (size == 0) break;
        const int32_t a = Pick(0, size - 1);
        const int32_t b = Pick(a, size - 1);
        const auto to = static_cast<engine::TranslationKind>(Pick(0, 4));
        const auto from = static_cast<engine::TranslationKind>(Pick(0, 4));
        // The free ConvertRange works on a memory copy as reference. Only when it reports a change
        // must the control's conversion succeed and a model step be recorded.
        engine::MemoryStream copy;
        copy.SetSize(size);
        std::copy(before.begin(), before.end(), copy.Memory());
        if (engine::ConvertRange(copy, a, b, to, from, [] {})) {
          ASSERT_TRUE(e_.ConvertRange(a, b, "", to, from));
          model_.Edit(Bytes(copy.Memory(), copy.Memory() + size));
        }
        break;
      }
      case 10:
        // Undo availability must match the model before the step is taken.
        ASSERT_EQ(e_.CanUndo(), !model_.past.empty());
        if (e_.CanUndo()) {
          e_.Undo();
          model_.Undo();
        }
        break;
      case 11:
        ASSERT_EQ(e_.CanRedo(), model_.redo.has_value());
        if (e_.CanRedo()) {
          e_.Redo();
          model_.Redo();
        }
        break;
      case 12: e_.SetInsertMode(!e_.InsertMode()); break;
      case 13: try { e_.SetUnicodeChars(!e_.UnicodeChars());
        } catch (const engine::EMPDatavisor&) {
          // An odd size keeps unicode mode off.
        }
        break;
      case 14: Save(); break;
    }
    // Checked after every action, including ones that did nothing.
    ASSERT_EQ(e_.DataSize(), std::ssize(model_.data));
    ASSERT_EQ(e_.Bytes(), model_.data);
  }

  void UndoAll(const Bytes& original) {
    while (e_.CanUndo()) e_.Undo();
    EXPECT_EQ(e_.Bytes(), original);
  }
  const Bytes& Original() const { return original_; }
  int Saves() const { return saves_; }

 private:
  // With no size given, the length is seed % 5 * 7 + 4: seed 1 gives 11 bytes and seed 5 gives 4.
  // Bytes are i * 37 + seed, truncated to 8 bits.
  static Bytes Initial(uint32_t seed, int32_t size = 0) {
    Bytes b(size > 0 ? static_cast<size_t>(size) : seed % 5 * 7 + 4);
    for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 37 + seed);
    return b;
  }
  // Both bounds are inclusive.
  int32_t Pick(int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng_); }
  Bytes RandomBytes(int n) {
    Bytes b(static_cast<size_t>(n));
    for (auto& v : b) v = static_cast<uint8_t>(Pick(0, 255));
    return b;
  }
  // Caret somewhere a key can reach, in either field.
  void PlaceCaret(bool charField) {
    // When LastCaretPosition is negative there is nowhere else to go, so the caret is put at 0.
    const auto size = static_cast<int32_t>(e_.DataSize());
    const int64_t last = e_.LastCaretPosition();
    if (last < 0) {
      e_.Place(0, charField);
      return;
    }
    int64_t p = Pick(0, static_cast<int32_t>(last));
    // In unicode character mode the caret is kept on an even byte.
    if (charField && e_.UnicodeChars()) p -= p % 2;
    // The low-nibble flag applies only in the hex field and only on an existing byte. In insert
    // mode a selection is sometimes added, so typing replaces it.
    e_.Place(p, charField, !charField && p < size && Pick(0, 1) == 1);
    if (e_.InsertMode() && size > 0 && Pick(0, 3) == 0) {
      const int32_t a = Pick(0, size - 1);
      e_.SetSelection(a, std::min(size - 1, a + Pick(0, 3)));
    }
  }

  // Applies a replacement of the selection (insert mode) or an insertment at p.
  Bytes InsertUnit(const Bytes& before, int64_t p, const Bytes& unit, int64_t low, int64_t high) {
    // low < 0 means no selection. Otherwise the inclusive range from low to high is removed and
    // the unit goes in at low.
    Bytes after = before;
    if (low >= 0) {
      after.erase(after.begin() + low, after.begin() + high + 1);
      p = low;
    }
    after.insert(after.begin() + p, unit.begin(), unit.end());
    return after;
  }

  // Predicts a hex keystroke. In insert mode, at a unit start or over a selection, it inserts u
  // bytes whose first byte holds the digit in its high nibble and the rest are zero: u = 2 and
  // digit a give {0xA0, 0x00}. Otherwise it overwrites one nibble of an existing byte, and nothing
  // happens past the end.
  void TypeHex() {
    PlaceCaret(false);
    // Caret, nibble and selection are read before KeyChar, which moves them.
    const Bytes before = e_.Bytes();
    const int64_t p = e_.Pos();
    const bool low = e_.OnLowNibble();
    const int u = e_.BytesPerUnit();
    // The unit start is found from the column: each unit spans 2 * u hex digits past kFirstHexCol.
    const bool unitStart = (e_.Col() - engine::kFirstHexCol) % (2 * u) == 0;
    const int64_t selLow = e_.SelCount() > 0 ? e_.Selection().low : -1;
    const int64_t selHigh = e_.Selection().high;
    const int d = Pick(0, 15);
    e_.KeyChar(static_cast<char32_t>("0123456789abcdef"[d]));
    if (e_.InsertMode() && (unitStart || selLow >= 0)) {
      Bytes unit(static_cast<size_t>(u), 0);
      unit[0] = static_cast<uint8_t>(d << 4);
      model_.Edit(InsertUnit(before, p, unit, selLow, selHigh));
    } else if (p < static_cast<int64_t>(before.size())) {
      Bytes after = before;
      uint8_t& b = after[static_cast<size_t>(p)];
      b = low ? static_cast<uint8_t>((b & 0xF0) | d) : static_cast<uint8_t>(d << 4 | (b & 0x0F));
      // Typing the digit already there records no step, so the model must not record one either.
      if (after != before) model_.Edit(after);
    }
  }

  // Predicts a character keystroke. Overwrite mode at or past the end changes nothing. Insert mode
  // inserts a unit of u bytes with the character first. Overwrite in unicode mode also zeroes the
  // next byte, if there is one.
  void TypeChar() {
    PlaceCaret(true);
    const Bytes before = e_.Bytes();
    const int64_t p = e_.Pos();
    const int64_t size = static_cast<int64_t>(before.size());
    const int u = e_.BytesPerUnit();
    const int64_t selLow = e_.SelCount() > 0 ? e_.Selection().low : -1;
    const int64_t selHigh = e_.Selection().high;
    const char ch = static_cast<char>(Pick('!', '~'));
    e_.KeyChar(static_cast<char32_t>(ch));
    if (!e_.InsertMode() && p >= size) return;
    Bytes unit(static_cast<size_t>(u), 0);
    unit[0] = static_cast<uint8_t>(ch);
    if (e_.InsertMode() && (selLow >= 0 || p == size || p % u == 0)) {
      model_.Edit(InsertUnit(before, p, unit, selLow, selHigh));
      return;
    }
    Bytes after = before;
    after[static_cast<size_t>(p)] = static_cast<uint8_t>(ch);
    if (!e_.InsertMode() && e_.UnicodeChars() && p + 1 < size) after[static_cast<size_t>(p + 1)] = 0;
    if (after != before) model_.Edit(after);
  }

  static void WriteFile(const std::string& name, const Bytes& bytes) {
    std::ofstream(name, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));
  }
  static Bytes ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Saves by one of three ways. The third moves file_ to a new name with the save count appended,
  // so later saves and reads use that file. A save clears the control's history, so the model's
  // past and redo go too.
  void Save() {
    if (model_.data.empty()) return;  // an empty document keeps no file to read from
    switch (Pick(0, 2)) {
      case 0: e_.SaveToFile(file_, true); break;
      case 1: e_.SaveToFileInPlace(file_, true); break;
      default:
        file_ = file_ + "." + std::to_string(saves_);
        e_.SaveToFile(file_, true);
        break;
    }
    ++saves_;
    // Read back from disk to prove the written bytes, not only the document, match the model.
    ASSERT_EQ(ReadFile(file_), model_.data) << "saved as " << file_;
    ASSERT_FALSE(e_.CanUndo());
    model_.past.clear();
    model_.redo.reset();
  }

  std::mt19937 rng_;
  EditorProbe e_;
  Bytes original_;
  Model model_;
  std::string file_;
  int saves_ = 0;
};

// ASSERT in Step only leaves Step, so the loop checks for a fatal failure itself to stop the run.
TEST(EditingRandom, ControlAgreesWithAByteModelAndUndoesEverything) {
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    RandomRun run(seed);
    const Bytes original = run.Original();
    for (int i = 0; i < 1500; ++i) {
      SCOPED_TRACE(i);
      run.Step();
      if (::testing::Test::HasFatalFailure()) return;
    }
    run.UndoAll(original);
  }
}

// File sizes grow with the seed, from 3500 to 6000 bytes. 1500 steps give Save many chances, so at
// least one save is expected.
TEST(EditingRandom, FileBackedDocumentSavedAtRandomStepsHoldsTheModelsBytes) {
  testutil::TempDir dir;
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    RandomRun run(seed, dir / ("doc" + std::to_string(seed) + ".bin"), 3000 + 500 * static_cast<int32_t>(seed));
    for (int i = 0; i < 1500; ++i) {
      SCOPED_TRACE(i);
      run.Step();
      if (::testing::Test::HasFatalFailure()) return;
    }
    EXPECT_GT(run.Saves(), 0);
  }
}

// What a document made of a large sparse file holds after edits, kept as
// the pieces the edits made: the file reads zeros but for a few markers, so
// gigabytes are modelled without holding them.
class PieceModel {
 public:
  // A file piece reads the sparse file from fileStart; a literal piece carries its own bytes.
  struct Piece {
    int64_t fileStart = -1;  // -1: the bytes are in literal
    int64_t length = 0;
    Bytes literal;
  };

  // Starts as one file piece covering the whole file.
  PieceModel(int64_t fileSize, std::map<int64_t, uint8_t> markers) : markers_(std::move(markers)) {
    pieces_.push_back({.fileStart = 0, .length = fileSize, .literal = {}});
  }

  int64_t Size() const {
    int64_t size = 0;
    for (const Piece& piece : pieces_) size += piece.length;
    return size;
  }

  // [pos, pos + oldCount) becomes bytes.
  void Replace(int64_t pos, int64_t oldCount, const Bytes& bytes) {
    std::vector<Piece> out;
    int64_t at = 0;
    bool placed = false;
    const auto place = [&] {
      if (!placed && !bytes.empty()) out.push_back({.fileStart = -1, .length = std::ssize(bytes), .literal = bytes});
      placed = true;
    };
    for (const Piece& piece : pieces_) {
      const int64_t end = at + piece.length;
      if (at < pos) out.push_back(Part(piece, 0, std::min(end, pos) - at));
      if (end >= pos) place();
      if (end > pos + oldCount) {
        const int64_t from = std::max(at, pos + oldCount) - at;
        out.push_back(Part(piece, from, piece.length - from));
      }
      at = end;
    }
    place();
    std::erase_if(out, [](const Piece& piece) { return piece.length == 0; });
    pieces_ = std::move(out);
  }

  Bytes Read(int64_t pos, int64_t count) const {
    // Reading past the end is clamped, so the result may be shorter than count.
    count = std::max<int64_t>(0, std::min(count, Size() - pos));
    Bytes out(static_cast<size_t>(count), 0);
    int64_t at = 0;
    for (const Piece& piece : pieces_) {
      const int64_t from = std::max(at, pos);
      const int64_t to = std::min(at + piece.length, pos + count);
      // Each piece fills only its overlap with the asked window.
      for (int64_t q = from; q < to; ++q) out[static_cast<size_t>(q - pos)] = ByteOf(piece, q - at);
      at += piece.length;
    }
    return out;
  }

  // Where pieces meet: where edits are most likely to go wrong.
  std::vector<int64_t> Boundaries() const {
    // Cumulative ends of the pieces; the last entry is the total size.
    std::vector<int64_t> out;
    int64_t at = 0;
    for (const Piece& piece : pieces_) out.push_back(at += piece.length);
    return out;
  }

  std::vector<Piece> pieces_;

 private:
  static Piece Part(const Piece& piece, int64_t from, int64_t length) {
    // A file part only moves its start; a literal part copies its subrange.
    if (piece.fileStart >= 0) return {.fileStart = piece.fileStart + from, .length = length, .literal = {}};
    const auto begin = piece.literal.begin() + from;
    return {.fileStart = -1, .length = length, .literal = Bytes(begin, begin + length)};
  }
  uint8_t ByteOf(const Piece& piece, int64_t offset) const {
    // File bytes read as zero except at markers, matching the sparse file.
    if (piece.fileStart < 0) return piece.literal[static_cast<size_t>(offset)];
    const auto marker = markers_.find(piece.fileStart + offset);
    return marker == markers_.end() ? 0 : marker->second;
  }

  std::map<int64_t, uint8_t> markers_;
};

constexpr int64_t kGiB = int64_t{1} << 30;

// Random edits, undo and redo on a document opened from a sparse file of six
// gigabytes, at positions beyond 2^32 and where pieces meet; checked by size
// and by windows around what was touched, against the piece model.
class LargeFileRun {
 public:
  LargeFileRun(uint32_t seed, const std::string& file, int64_t fileSize, const std::map<int64_t, uint8_t>& markers)
      : rng_(seed), model_(fileSize, markers), markers_(markers), fileSize_(fileSize) {
    e_.LoadFromFile(file);
    e_.SetMaxUndo(0);
  }

  void Step() {
    const int64_t size = e_.DataSize();
    // Cleared so Check looks around this step's edit only.
    touched_.clear();
    switch (Pick(0, 7)) {
      case 0: {
        const Bytes data = RandomBytes(Pick(1, 8));
        const int64_t p = Position(size);
        e_.InsertBuffer(data.data(), std::ssize(data), Pick(0, 1) == 1, "", p);
        Edit(p, 0, data);
        break;
      }
      case 1: {
        // Kept within the data. DeleteCount then caps the count by the bytes left after a.
        const int64_t a = std::min(Position(size), size - 1);
        const int64_t count = DeleteCount(size - a);
        e_.SetSelection(a, a + count - 1);
        const int64_t low = e_.Selection().low;
        const int64_t high = e_.Selection().high;
        e_.DeleteSelection();
        Edit(low, high - low + 1, {});
        break;
      }
      case 2: {
        const int64_t p = std::min(Position(size), size - 1);
        const int64_t oldCount =
            Pick(0, static_cast<int>(std::min<int64_t>(8, size - p + 1)));  // at most one byte beyond the end
        const Bytes data = RandomBytes(Pick(0, 6));
        const int64_t n = e_.ReplaceRange(data.data(), p, Pick(0, 1) == 1, "", std::ssize(data), oldCount);
        // The model gets the old count clamped to the data and only the n bytes the control took.
        Edit(p, std::min(oldCount, size - p), Bytes(data.begin(), data.begin() + n));
        break;
      }
      case 3:
      case 4: {
        // Overwrites one nibble by typing, as a user would.
        const int64_t p = std::min(Position(size), size - 1);
        const bool low = Pick(0, 1) == 1;
        const int d = Pick(0, 15);
        // The old byte comes from the model before typing. A digit equal to the old nibble records
        // no step, as in TypeHex.
        const uint8_t old = model_.Read(p, 1)[0];
        e_.Place(p, false, low);
        e_.KeyChar(static_cast<char32_t>("0123456789abcdef"[d]));
        const auto now = static_cast<uint8_t>(low ? (old & 0xF0) | d : d << 4 | (old & 0x0F));
        if (now != old) Edit(p, 1, {now});
        break;
      }
      case 5:
      case 6:
        ASSERT_EQ(e_.CanUndo(), !past_.empty());
        if (e_.CanUndo()) {
          e_.Undo();
          // The model's undo swaps whole piece lists, keeping the current one as the single redo.
          redo_ = model_.pieces_;
          model_.pieces_ = past_.back();
          past_.pop_back();
        }
        break;
      case 7:
        ASSERT_EQ(e_.CanRedo(), redo_.has_value());
        if (e_.CanRedo()) {
          e_.Redo();
          past_.push_back(model_.pieces_);
          model_.pieces_ = *redo_;
          redo_.reset();
        }
        break;
    }
    Check();
  }

  // Undoing everything gives the file back.
  void UndoAll() {
    while (e_.CanUndo()) e_.Undo();
    // After undoing every step the size must be the file's again.
    ASSERT_EQ(e_.DataSize(), fileSize_);
    // 16-byte windows around each marker also expect any neighbouring markers. The window at g4
    // starts at g4 - 8 and holds 0x04, 0x05 and 0x06 at offsets 7, 8 and 9.
    for (const auto& [at, value] : markers_) {
      const int64_t from = std::max<int64_t>(0, at - 8);
      Bytes expected(static_cast<size_t>(std::min<int64_t>(16, fileSize_ - from)), 0);
      for (const auto& [other, v] : markers_) {
        if (other >= from && other < from + std::ssize(expected)) expected[static_cast<size_t>(other - from)] = v;
      }
      EXPECT_EQ(e_.Doc().Bytes().ReadRange(from, std::ssize(expected)), expected) << "around " << at;
    }
  }

 private:
  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  int64_t Pick64(int64_t lo, int64_t hi) { return std::uniform_int_distribution<int64_t>(lo, hi)(rng_); }
  Bytes RandomBytes(int n) {
    Bytes b(static_cast<size_t>(n));
    for (auto& v : b) v = static_cast<uint8_t>(Pick(0, 255));
    return b;
  }
  // Mostly next to where pieces meet or markers sit, else anywhere above 2^32.
  int64_t Position(int64_t size) {
    int64_t p = 0;
    // Half the time within 8 of a piece boundary, a quarter within 4 of a marker, otherwise
    // anywhere from 2^32 to the end; then clamped to the data.
    switch (Pick(0, 3)) {
      case 0:
      case 1: {
        const std::vector<int64_t> ends = model_.Boundaries();
        p = ends[static_cast<size_t>(Pick(0, static_cast<int>(ends.size()) - 1))] + Pick(-8, 8);
        break;
      }
      case 2: {
        auto marker = markers_.begin();
        std::advance(marker, Pick(0, static_cast<int>(markers_.size()) - 1));
        p = marker->first + Pick(-4, 4);
        break;
      }
      default: p = Pick64(int64_t{1} << 32, size); break;
    }
    return std::clamp<int64_t>(p, 0, size);
  }
  // Mostly a few bytes, sometimes a range kept as pieces by undo, seldom
  // gigabytes, as long as the document stays well above 2^32.
  int64_t DeleteCount(int64_t room) {
    // 1 to 16 bytes, one time in ten 64 to 256 KiB, and one time in thirty a quarter to half a
    // GiB, only above 5 GiB. A big delete therefore leaves more than 4.5 GiB, still above 2^32.
    int64_t count = Pick(1, 16);
    if (Pick(0, 9) == 0) count = Pick64(64 << 10, 256 << 10);
    if (Pick(0, 29) == 0 && e_.DataSize() > 5 * kGiB) count = Pick64(kGiB / 4, kGiB / 2);
    return std::min(count, room);
  }
  void Edit(int64_t pos, int64_t oldCount, const Bytes& bytes) {
    // The piece list is saved before the change, so undo can restore it.
    past_.push_back(model_.pieces_);
    redo_.reset();
    model_.Replace(pos, oldCount, bytes);
    touched_.push_back(pos);
  }
  // Compares sizes, then 96-byte windows starting 40 bytes before each touched position, three
  // random boundaries and one random position, so gigabytes need not be read.
  void Check() {
    ASSERT_EQ(e_.DataSize(), model_.Size());
    std::vector<int64_t> around = touched_;
    const std::vector<int64_t> ends = model_.Boundaries();
    for (int i = 0; i < 3; ++i) around.push_back(ends[static_cast<size_t>(Pick(0, static_cast<int>(ends.size()) - 1))]);
    around.push_back(Pick64(0, e_.DataSize()));
    for (const int64_t at : around) {
      const int64_t from = std::clamp<int64_t>(at - 40, 0, e_.DataSize());
      const int64_t count = std::min<int64_t>(96, e_.DataSize() - from);
      ASSERT_EQ(e_.Doc().Bytes().ReadRange(from, count), model_.Read(from, count)) << "window at " << from;
    }
  }

  std::mt19937 rng_;
  EditorProbe e_;
  PieceModel model_;
  std::map<int64_t, uint8_t> markers_;
  int64_t fileSize_;
  std::vector<std::vector<PieceModel::Piece>> past_;
  std::optional<std::vector<PieceModel::Piece>> redo_;
  std::vector<int64_t> touched_;
};

TEST(EditingRandom, LargeSparseFileAgreesWithAPieceModel) {
  testutil::TempDir dir;
  const std::string file = dir / "large.bin";
  const int64_t fileSize = 6 * kGiB;
  const int64_t g4 = int64_t{1} << 32;
  // Markers sit on both sides of 2^31 and 2^32, just past 2^32, at 5 GiB and on the last two
  // bytes.
  const std::map<int64_t, uint8_t> markers = {
      {0, 0x01},      {g4 / 2 - 1, 0x02}, {g4 / 2, 0x03},   {g4 - 1, 0x04},       {g4, 0x05},
      {g4 + 1, 0x06}, {g4 + 4096, 0x07},  {5 * kGiB, 0x08}, {fileSize - 2, 0x09}, {fileSize - 1, 0x0A},
  };
  // The test is skipped when the file system cannot hold a 6 GiB sparse file.
  if (!testutil::MakeSparseFile(file, fileSize, markers)) {
    GTEST_SKIP() << "no sparse file of " << fileSize << " bytes in " << dir.path();
  }
  for (uint32_t seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE(seed);
    LargeFileRun run(seed, file, fileSize, markers);
    for (int i = 0; i < 400; ++i) {
      SCOPED_TRACE(i);
      run.Step();
      if (::testing::Test::HasFatalFailure()) return;
    }
    // Each seed ends by undoing all steps and checking the file's bytes around every marker.
    run.UndoAll();
  }
}

}  // namespace

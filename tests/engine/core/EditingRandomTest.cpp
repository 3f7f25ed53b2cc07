// Long random sequences of edits, undo and redo on a control and on a plain
// byte vector; data and size must agree after every step.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <vector>

#include "tests/engine/core/EditorProbe.h"
#include "engine/core/EngineErrors.h"
#include "engine/core/MemoryStream.h"
#include "engine/core/Translation.h"

namespace {

using Bytes = std::vector<uint8_t>;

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

class Model {
 public:
  explicit Model(Bytes start) : data(std::move(start)) {}
  void Edit(Bytes after) {
    past.push_back(data);
    data = std::move(after);
    redo.reset();
  }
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
  explicit RandomRun(uint32_t seed) : rng_(seed), e_(Initial(seed)), original_(e_.Bytes()), model_(original_) {
    e_.SetMaxUndo(0);
  }

  void Step() {
    const int32_t size = e_.DataSize();
    const Bytes before = e_.Bytes();
    switch (Pick(0, 13)) {
      case 0:
      case 1: TypeHex(); break;
      case 2:
      case 3: TypeChar(); break;
      case 4: {
        const Bytes data = RandomBytes(Pick(1, 5));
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
        const int32_t oldCount = Pick(0, std::min(4, size - p + 1));  // at most one byte beyond the end
        const Bytes data = RandomBytes(Pick(0, 4));
        const int32_t n = e_.ReplaceRange(data.data(), p, Pick(0, 1) == 1, "", static_cast<int32_t>(data.size()), oldCount);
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
        model_.Edit(ShiftNibbles(before, static_cast<size_t>(2 * p + (high ? 0 : 1)), insert));
        break;
      }
      case 9: {
        if (size == 0) break;
        const int32_t a = Pick(0, size - 1);
        const int32_t b = Pick(a, size - 1);
        const auto to = static_cast<engine::TranslationKind>(Pick(0, 4));
        const auto from = static_cast<engine::TranslationKind>(Pick(0, 4));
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
      case 13:
        try {
          e_.SetUnicodeChars(!e_.UnicodeChars());
        } catch (const engine::EMPDatavisor&) {
          // An odd size keeps unicode mode off.
        }
        break;
    }
    ASSERT_EQ(e_.DataSize(), static_cast<int32_t>(model_.data.size()));
    ASSERT_EQ(e_.Bytes(), model_.data);
  }

  void UndoAll(const Bytes& original) {
    while (e_.CanUndo()) e_.Undo();
    EXPECT_EQ(e_.Bytes(), original);
  }
  const Bytes& Original() const { return original_; }

 private:
  static Bytes Initial(uint32_t seed) {
    Bytes b(seed % 5 * 7 + 4);
    for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 37 + seed);
    return b;
  }
  int32_t Pick(int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng_); }
  Bytes RandomBytes(int n) {
    Bytes b(static_cast<size_t>(n));
    for (auto& v : b) v = static_cast<uint8_t>(Pick(0, 255));
    return b;
  }
  // Caret somewhere a key can reach, in either field.
  void PlaceCaret(bool charField) {
    const int32_t size = e_.DataSize();
    const int64_t last = e_.LastCaretPosition();
    if (last < 0) {
      e_.Place(0, charField);
      return;
    }
    int64_t p = Pick(0, static_cast<int32_t>(last));
    if (charField && e_.UnicodeChars()) p -= p % 2;
    e_.Place(p, charField, !charField && p < size && Pick(0, 1) == 1);
    if (e_.InsertMode() && size > 0 && Pick(0, 3) == 0) {
      const int32_t a = Pick(0, size - 1);
      e_.SetSelection(a, std::min(size - 1, a + Pick(0, 3)));
    }
  }

  // Applies a replacement of the selection (insert mode) or an insertment at p.
  Bytes InsertUnit(const Bytes& before, int64_t p, const Bytes& unit, int64_t low, int64_t high) {
    Bytes after = before;
    if (low >= 0) {
      after.erase(after.begin() + low, after.begin() + high + 1);
      p = low;
    }
    after.insert(after.begin() + p, unit.begin(), unit.end());
    return after;
  }

  void TypeHex() {
    PlaceCaret(false);
    const Bytes before = e_.Bytes();
    const int64_t p = e_.Pos();
    const bool low = e_.OnLowNibble();
    const int u = e_.BytesPerUnit();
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
      if (after != before) model_.Edit(after);
    }
  }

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

  std::mt19937 rng_;
  EditorProbe e_;
  Bytes original_;
  Model model_;
};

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

}  // namespace

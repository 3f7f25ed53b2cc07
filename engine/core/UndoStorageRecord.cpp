#include "engine/core/UndoStorageRecord.h"

#include <bit>

namespace engine {

const char* DefaultUndoDescription(UndoKind kind) {
  static constexpr const char* kTexts[kUndoKindCount] = {
      "Change Byte(s)", "Remove Data", "Insert Buffer", "Replace",         "Append Buffer",        "Insert Nibble",
      "Delete Nibble",  "Convert",     "Cursor movement", "Multiple Modification", "All data saved"};
  const auto index = static_cast<int>(kind);
  return index < kUndoKindCount ? kTexts[index] : "";
}

namespace undo_record {

UndoViewState Decoded::View() const {
  UndoViewState view;
  view.caretPosition = caret;
  view.lowNibble = (flags & kLowNibble) != 0;
  view.charField = (flags & kCharField) != 0;
  view.insertMode = (flags & kInsertMode) != 0;
  view.unicodeChars = (flags & kUnicodeChars) != 0;
  view.unicodeBigEndian = (flags & kUnicodeBigEndian) != 0;
  view.modified = (flags & kWasModified) != 0;
  view.translation = translation;
  view.bytesPerUnit = bytesPerUnit;
  view.hasSelection = hasSelection;
  view.selection = selection;
  return view;
}

std::optional<Decoded> Decode(const uint8_t* start, int32_t length) {
  if (length < kMinLength || ReadInt(start + kLengthOffset) != length) return std::nullopt;
  Decoded r;
  r.length = length;
  r.flags = static_cast<uint32_t>(ReadInt(start + kFlagsOffset));
  const uint32_t kindBits = r.flags & kKindMask;
  if (std::popcount(kindBits) != 1) return std::nullopt;
  r.kind = static_cast<UndoKind>(std::countr_zero(kindBits));
  r.caret = ReadInt64(start + kCaretOffset);
  r.position = ReadInt64(start + kPositionOffset);
  r.count = ReadInt64(start + kCountOffset);
  r.oldCount = ReadInt64(start + kOldCountOffset);
  r.translation = start[kTranslationOffset];
  r.bytesPerUnit = ReadInt(start + kBytesPerUnitOffset);

  // The variable parts are found from the end: L, then the selection block,
  // then the description length and text.
  int32_t end = length - kTrailerSize;
  r.hasSelection = (r.flags & kHasSelection) != 0;
  if (r.hasSelection) {
    end -= kSelectionSize;
    if (end < kDataOffset + 1) return std::nullopt;
    r.selection = {ReadInt64(start + end), ReadInt64(start + end + 8), ReadInt64(start + end + 16)};
  }
  r.hasDescription = (r.flags & kHasDescription) != 0;
  if (r.hasDescription) {
    end -= kDescriptionLengthSize;
    if (end < kDataOffset + 1) return std::nullopt;
    const int32_t n = ReadInt(start + end);
    if (n < 0 || n > end - kDataOffset - 1) return std::nullopt;
    end -= n;
    r.description.assign(reinterpret_cast<const char*>(start + end), static_cast<size_t>(n));
  }
  r.dataSize = end - kDataOffset;
  if (r.dataSize < 1) return std::nullopt;
  r.data = start + kDataOffset;
  if (r.flags & kKeptBytes) {
    if (r.dataSize < kKeptIdSize) return std::nullopt;
    r.kept = ReadInt64(r.data);
  }
  return r;
}

int64_t DataSizeFor(UndoKind kind, int64_t count, int64_t oldCount, const std::string& groupName) {
  int64_t saved = 0;
  switch (kind) {
    case UndoKind::ChangeBytes:
    case UndoKind::RemoveData:
    case UndoKind::Convert: saved = count; break;
    case UndoKind::Replace: saved = oldCount; break;
    case UndoKind::InsertNibble:
    case UndoKind::DeleteNibble: saved = 1; break;
    case UndoKind::Group: saved = static_cast<int64_t>(groupName.size()) + 1; break;
    default: saved = 0; break;
  }
  return saved < 1 ? 1 : saved;
}

std::string GroupName(const std::string& name) {
  if (name.size() <= kMaxGroupNameLength) return name;
  size_t cut = kMaxGroupNameLength;
  while (cut > 0 && (static_cast<uint8_t>(name[cut]) & 0xC0) == 0x80) --cut;  // continuation byte
  return name.substr(0, cut);
}

std::string MenuText(const Decoded& record) {
  if (record.kind == UndoKind::Group) {
    const int n = record.data[0];
    if (n > 0 && n < record.dataSize) return std::string(reinterpret_cast<const char*>(record.data + 1), n);
  }
  if (record.hasDescription) return record.description;
  return DefaultUndoDescription(record.kind);
}

}  // namespace undo_record
}  // namespace engine

#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "engine/core/UndoStorageTypes.h"

namespace engine::undo_record {

// Byte layout of one record in the undo stream, little-endian. Length, flags,
// bytes per unit and the description length are 32-bit; caret, position,
// counts and the selection are 64-bit, as document positions are. The sizes
// are fixed because MaxUndo counts these bytes.
inline constexpr int32_t kLengthOffset = 0;
inline constexpr int32_t kFlagsOffset = 4;
inline constexpr int32_t kCaretOffset = 8;
inline constexpr int32_t kPositionOffset = 16;
inline constexpr int32_t kCountOffset = 24;
inline constexpr int32_t kOldCountOffset = 32;
inline constexpr int32_t kTranslationOffset = 40;
inline constexpr int32_t kBytesPerUnitOffset = 41;
inline constexpr int32_t kDataOffset = 45;
inline constexpr int32_t kTrailerSize = 4;
inline constexpr int32_t kFixedSize = kDataOffset + kTrailerSize;  // L = D + 49
inline constexpr int32_t kDescriptionLengthSize = 4;
inline constexpr int32_t kSelectionSize = 24;
// Anything shorter cannot be a record: the stream is corrupt.
inline constexpr int32_t kMinLength = kDataOffset + 1;
inline constexpr int32_t kMaxGroupNameLength = 255;

// Flag bits 0-10 hold the kind, exactly one of them set.
inline constexpr uint32_t kKindMask = 0x7FF;
inline constexpr uint32_t kMarkAtPosition = 1u << 11;
inline constexpr uint32_t kMarkAtNext = 1u << 12;
inline constexpr uint32_t kWasModified = 1u << 13;
inline constexpr uint32_t kLowNibble = 1u << 14;
inline constexpr uint32_t kCharField = 1u << 15;
inline constexpr uint32_t kHasSelection = 1u << 16;
inline constexpr uint32_t kInsertMode = 1u << 17;
inline constexpr uint32_t kUnicodeChars = 1u << 18;
inline constexpr uint32_t kUnicodeBigEndian = 1u << 19;
inline constexpr uint32_t kHasDescription = 1u << 20;
// The data is no copy of the bytes but the 8-byte id under which the document
// keeps them (large ranges: see UndoDocument::KeepRange).
inline constexpr uint32_t kKeptBytes = 1u << 21;
inline constexpr int32_t kKeptIdSize = 8;
// Ranges from this size on are kept by the document where it can.
inline constexpr int64_t kKeepFrom = int64_t{64} << 10;

inline int32_t ReadInt(const uint8_t* at) {
  return static_cast<int32_t>(uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 |
                              uint32_t{at[3]} << 24);
}

inline void WriteInt(uint8_t* at, int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  at[0] = static_cast<uint8_t>(v);
  at[1] = static_cast<uint8_t>(v >> 8);
  at[2] = static_cast<uint8_t>(v >> 16);
  at[3] = static_cast<uint8_t>(v >> 24);
}

inline int64_t ReadInt64(const uint8_t* at) {
  return static_cast<int64_t>(static_cast<uint64_t>(static_cast<uint32_t>(ReadInt(at))) |
                              static_cast<uint64_t>(static_cast<uint32_t>(ReadInt(at + 4))) << 32);
}

inline void WriteInt64(uint8_t* at, int64_t value) {
  WriteInt(at, static_cast<int32_t>(static_cast<uint64_t>(value) & 0xFFFFFFFFu));
  WriteInt(at + 4, static_cast<int32_t>(static_cast<uint64_t>(value) >> 32));
}

// A record's fields as read from the stream, with the variable parts located.
struct Decoded {
  int32_t length = 0;
  uint32_t flags = 0;
  UndoKind kind = UndoKind::ChangeBytes;
  int64_t caret = 0;
  int64_t position = 0;
  int64_t count = 0;
  int64_t oldCount = 0;
  uint8_t translation = 0;
  int32_t bytesPerUnit = 1;
  int32_t dataSize = 0;        // D
  const uint8_t* data = nullptr;
  int64_t kept = -1;           // the id of bytes the document keeps, or -1
  bool hasDescription = false;
  std::string description;
  bool hasSelection = false;
  UndoSelection selection;

  UndoViewState View() const;
};

// Reads the record of the given length at start; nothing when its fields do
// not add up (the caller then treats the stream as corrupt).
std::optional<Decoded> Decode(const uint8_t* start, int32_t length);

// The data size a new record of this kind needs: the bytes it saves, at least one.
int64_t DataSizeFor(UndoKind kind, int64_t count, int64_t oldCount, const std::string& groupName);

// Cuts a group name to 255 bytes without splitting a UTF-8 character.
std::string GroupName(const std::string& name);

// The text a record stands for in the Undo menu: a group's name, else its own
// description, else the default of its kind.
std::string MenuText(const Decoded& record);

}  // namespace engine::undo_record

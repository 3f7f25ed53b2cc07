/*
 * Converts file names between raw bytes and UTF-16 without loss. DecodeFileName turns each valid
 * UTF-8 sequence into UTF-16 and each other byte into an escape unit, EncodeFileName reverses
 * both, and ShownFileName masks the escapes for display. ValidSequenceLength is the strict UTF-8
 * check shared by decoding and IsValidUtf8, and AppendUtf8 writes code points back as bytes.
 */
#include "engine/core/FileNameCodec.h"

#include <cstdint>

namespace engine {

namespace {

// A stray byte b becomes U+DC00 + b. Only bytes 0x80..0xFF can be stray, since every byte below
// 0x80 is valid alone, so escapes fall in U+DC80..U+DCFF.
constexpr char16_t kEscapeBase = 0xDC00;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Length of the valid UTF-8 sequence at bytes[at], or 0 when it is not one
// (overlong forms, encoded surrogates and values past U+10FFFF included).
size_t ValidSequenceLength(std::string_view bytes, size_t at, char32_t& code) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[at + i]); };
  const unsigned char lead = byte(0);
  const size_t left = bytes.size() - at;
  if (lead < 0x80) {
    code = lead;
    return 1;
  }
  // Lead bytes 0xC0 and 0xC1 are left out because they could only start overlong two-byte forms.
  if (lead >= 0xC2 && lead <= 0xDF) {
    if (left < 2 || !IsContinuation(byte(1))) return 0;
    code = (char32_t(lead & 0x1F) << 6) | (byte(1) & 0x3F);
    return 2;
  }
  if (lead >= 0xE0 && lead <= 0xEF) {
    if (left < 3 || !IsContinuation(byte(1)) || !IsContinuation(byte(2))) return 0;
    // After lead 0xE0, a second byte below 0xA0 would encode a value under U+0800, which fits in
    // two bytes.
    if (lead == 0xE0 && byte(1) < 0xA0) return 0;  // overlong
    if (lead == 0xED && byte(1) > 0x9F) return 0;  // a surrogate
    code = (char32_t(lead & 0x0F) << 12) | (char32_t(byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    return 3;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    if (left < 4 || !IsContinuation(byte(1)) || !IsContinuation(byte(2)) || !IsContinuation(byte(3))) return 0;
    if (lead == 0xF0 && byte(1) < 0x90) return 0;  // overlong
    if (lead == 0xF4 && byte(1) > 0x8F) return 0;  // past U+10FFFF
    code = (char32_t(lead & 0x07) << 18) | (char32_t(byte(1) & 0x3F) << 12) | (char32_t(byte(2) & 0x3F) << 6) |
           (byte(3) & 0x3F);
    return 4;
  }
  return 0;
}

// Callers pass only scalar values up to U+10FFFF: joined pairs, single non-surrogate units and
// U+FFFD. Four bytes are therefore enough.
void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  for (size_t at = 0; at < bytes.size();) {
    char32_t code = 0;
    const size_t length = ValidSequenceLength(bytes, at, code);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

std::u16string DecodeFileName(std::string_view bytes) {
  std::u16string text;
  text.reserve(bytes.size());
  size_t at = 0;
  while (at < bytes.size()) {
    char32_t code = 0;
    const size_t length = ValidSequenceLength(bytes, at, code);
    if (length == 0) {
      // Only this byte is escaped; a valid sequence right after it still reads as text.
      text += static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(bytes[at]));
      ++at;
      continue;
    }
    // Values above U+FFFF become a surrogate pair; for example, U+1F600 gives 0xD83D 0xDE00.
    if (code >= 0x10000) {
      code -= 0x10000;
      text += static_cast<char16_t>(0xD800 + (code >> 10));
      text += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    } else {
      text += static_cast<char16_t>(code);
    }
    at += length;
  }
  return text;
}

std::string EncodeFileName(std::u16string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    // A high surrogate followed by a low one is a real pair and goes back as one four-byte
    // sequence. A low unit reaches the escape test only when no pair has taken it.
    if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      AppendUtf8(bytes, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
      ++i;
    } else if (low && unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF) {
      bytes += static_cast<char>(unit - kEscapeBase);
    } else if (high || low) {
      AppendUtf8(bytes, 0xFFFD);
    } else {
      AppendUtf8(bytes, unit);
    }
  }
  return bytes;
}

std::u16string ShownFileName(std::u16string_view name) {
  std::u16string shown(name);
  for (char16_t& c : shown) {
    // This range is exactly the set of escapes DecodeFileName can produce.
    if (c >= 0xDC80 && c <= 0xDCFF) c = 0xFFFD;
  }
  return shown;
}

}  // namespace engine

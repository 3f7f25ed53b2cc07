#pragma once

#include <string>
#include <string_view>

namespace engine {

// File names are bytes, and nothing makes them valid UTF-8; the Qt layer
// holds them as UTF-16. So that any name survives the trip both ways, each
// byte that does not belong to a valid UTF-8 sequence travels as the lone
// surrogate U+DC00 + byte (U+DC80..U+DCFF), which valid text never contains.
// EncodeFileName(DecodeFileName(bytes)) == bytes for every byte string.
std::u16string DecodeFileName(std::string_view bytes);

// True when every byte belongs to a valid UTF-8 sequence, that is when
// DecodeFileName escapes nothing.
bool IsValidUtf8(std::string_view bytes);

// A name as it is shown (captions, status bar, tool tips, messages): each
// escaped byte as U+FFFD, so that every place shows a name alike instead of
// each widget or window manager drawing the escapes its own way.
std::u16string ShownFileName(std::u16string_view name);

// The bytes of a name; a lone surrogate that stands for no byte becomes U+FFFD.
std::string EncodeFileName(std::u16string_view text);

}  // namespace engine

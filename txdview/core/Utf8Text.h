#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace txdview {

// Names come from the file as bytes. For display every byte that does not
// belong to a well-formed UTF-8 sequence becomes U+FFFD, one per byte, which
// is how the viewer's text decoding shows them; valid text passes unchanged.
std::string ValidUtf8(std::string_view bytes);

// Length of the well-formed UTF-8 sequence that starts at byte i, or 0 when
// the byte there starts none.
size_t Utf8SequenceLength(std::string_view text, size_t i);

// The length of the longest prefix of text of at most room bytes that does
// not end inside a well-formed UTF-8 sequence. Bytes that belong to none
// (Latin-1 names, cut sequences) count as characters of their own.
size_t Utf8CutPoint(std::string_view text, size_t room);

}  // namespace txdview

#pragma once

#include <string>
#include <string_view>

namespace txdview {

// Names come from the file as bytes. For display every byte that does not
// belong to a well-formed UTF-8 sequence becomes U+FFFD, one per byte, which
// is how the viewer's text decoding shows them; valid text passes unchanged.
std::string ValidUtf8(std::string_view bytes);

}  // namespace txdview

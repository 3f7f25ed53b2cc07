#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// File names travel between programs as file: URIs, with every byte that is
// not plain ASCII percent-encoded. The names here are bytes, whatever they
// are: they are decoded to bytes, never through a character set, so a name
// that is not valid UTF-8 arrives as it is on disk.

// The bytes with every one other than letters, digits, "-._~" and "/"
// written as "%" and two hexadecimal digits.
std::string PercentEncoded(std::string_view bytes);

// The bytes that text stands for, each "%" and two hexadecimal digits taken
// as one byte. A "%" without two such digits after it stays as it is, as
// tolerant readers of URIs take it. nullopt when a zero byte results: no file
// name holds one.
std::optional<std::string> PercentDecoded(std::string_view text);

// "file://" and the percent-encoded absolute name.
std::string FileUriOf(std::string_view name);

// The local name a file: URI stands for: "file:/p", "file:///p" or
// "file://localhost/p", scheme in any case, query and fragment left out,
// percent-decoded. nullopt for other schemes, other hosts, a relative path,
// and a name that could not be a file's (a zero byte).
std::optional<std::string> LocalNameOfUri(std::string_view uri);

// The local names of a text/uri-list, in order: one URI a line (CR LF, or LF
// alone), blanks around a line and NULs that some programs append ignored,
// comments ("#") and URIs that are not local files skipped.
std::vector<std::string> LocalNamesOfUriList(std::string_view list);

}  // namespace engine

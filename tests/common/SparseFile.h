#pragma once

#include <cstdint>
#include <filesystem>
#include <map>

namespace testutil {

// Makes file a sparse file of size bytes, zeros but for the markers. False
// when the file system refuses the size or would fill the holes (the caller
// skips then rather than write gigabytes).
bool MakeSparseFile(const std::filesystem::path& file, int64_t size, const std::map<int64_t, uint8_t>& markers);

}  // namespace testutil

#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testutil {

// A fresh folder under the system temp folder, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

void WriteFile(const std::filesystem::path& file, const std::vector<uint8_t>& bytes);
void WriteFile(const std::filesystem::path& file, const std::string& text);
std::vector<uint8_t> ReadFile(const std::filesystem::path& file);
std::vector<uint8_t> PatternBytes(size_t count, uint32_t seed = 1);

}  // namespace testutil

#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// Disk images with MBR (and chains of logical partitions) or GPT partition
// tables, and a made-up sysfs tree with device nodes that are image files.
namespace disktest {

using Bytes = std::vector<uint8_t>;

struct MbrSlot {
  uint8_t type;
  uint32_t start;
  uint32_t count;
};

// An image of sectors 512-byte sectors filled with a pattern, with an MBR
// holding up to four slots. Logical partitions go into a chain of EBRs
// inside the first extended slot, each EBR right before its partition.
Bytes MbrImage(uint32_t sectors, const std::vector<MbrSlot>& slots, const std::vector<MbrSlot>& logical = {});

struct GptPart {
  std::string typeGuid;  // "C12A7328-F81F-11D2-BA4B-00A0C93EC93B"; empty: an unused entry
  uint64_t first;
  uint64_t last;
};
// A protective MBR, the GPT header at LBA 1 and 128 entries from LBA 2.
Bytes GptImage(uint32_t sectors, const std::vector<GptPart>& parts);

class FakeSysfs {
 public:
  struct Disk {
    std::string name;
    std::string model;       // empty: no device/model
    uint64_t sectors = 0;
    bool removable = false;
    std::string scsiType;    // device/type; empty: none
    std::string backingFile; // loop devices
  };

  explicit FakeSysfs(const std::filesystem::path& root);

  std::string Sysfs() const { return (root_ / "sys").string(); }
  std::string Devices() const { return (root_ / "dev").string(); }

  // The image, when given, becomes the device node; partitions added later
  // get nodes holding their sectors of it.
  void AddDisk(const Disk& disk, const Bytes& image = {});
  void AddPartition(const std::string& disk, const std::string& name, int number, uint64_t start, uint64_t count);

 private:
  std::filesystem::path root_;
  std::map<std::string, Bytes> images_;
};

}  // namespace disktest

#pragma once

#include <functional>
#include <string>
#include <vector>

#include "shell/core/RecentEntryText.h"

namespace shell {

// A named value of the stored list ("Count", "MaxFiles", "H0", ...).
struct StoredValue {
  std::string name;
  std::string text;
  bool operator==(const StoredValue&) const = default;
};

// The most recently opened files, most recent first. File names compare
// exactly: two names that differ in case are two files here.
class RecentFiles {
 public:
  static constexpr int kNoLimit = -1;
  // The largest list a stored "MaxFiles" may ask for.
  static constexpr int kMaxStoredLimit = 100;

  explicit RecentFiles(int maxItems = kNoLimit) : maxItems_(maxItems) {}

  const std::vector<RecentEntry>& Entries() const { return entries_; }
  int MaxItems() const { return maxItems_; }
  void SetMaxItems(int maxItems) { maxItems_ = maxItems; }

  // Adds the file at the top, or moves its entry there with the new data;
  // the oldest entries make room. Does nothing while an entry click runs.
  void AddFile(const std::string& fileName, const std::string& data = {}, int32_t number = 0);
  void MoveToTop(size_t index);
  void RemoveEntry(size_t index);

  // An entry click: adding is blocked while the handler runs, then the entry
  // is removed when the handler asked for it, otherwise moved to the top.
  using ClickHandler = std::function<void(const RecentEntry& entry, bool& canDelete)>;
  void Click(size_t index, const ClickHandler& handler);

  // Reads the stored values; only what is sane is taken.
  void Load(const std::vector<StoredValue>& values);
  // "Count", "MaxFiles", then "H0", "H1", ... in display order.
  std::vector<StoredValue> Save() const;

 private:
  long long IndexOf(const std::string& fileName) const;

  std::vector<RecentEntry> entries_;
  int maxItems_;
  bool adding_blocked_ = false;
};

// Menu caption of entry index (0-based): "&1 name" to "&8 name", then "9 name", "10 name", ...
std::string RecentCaption(size_t index, const std::string& fileName);

}  // namespace shell

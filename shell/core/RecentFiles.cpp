/*
 * Keeps the most-recent-first list of opened files in one entries_ vector and moves it to and from
 * named stored values. AddFile, MoveToTop, RemoveEntry and Click reorder that vector under the
 * limit maxItems_. A negative limit means no limit, and 0 takes no new entries. Load appends
 * decoded "H<n>" values in numeric order. Save writes them back as H0, H1, ..., so the next Load
 * reads the same order.
 */
#include "shell/core/RecentFiles.h"

#include <algorithm>
#include <cctype>

namespace shell {

namespace {

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// "H" and digits; the digits without leading zeros, so that entries sort by number.
bool EntryNumber(const std::string& name, std::string& digits) {
  if (name.size() < 2 || (name[0] != 'H' && name[0] != 'h')) return false;
  digits = name.substr(1);
  if (!std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return c >= '0' && c <= '9'; })) return false;
  // At least one digit is kept: "H007" gives "7" and "H000" gives "0", because an all-zero string
  // has no non-zero position and its last character stays.
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
  return true;
}

}  // namespace

long long RecentFiles::IndexOf(const std::string& fileName) const {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].fileName == fileName) return static_cast<long long>(i);
  }
  return -1;
}

void RecentFiles::AddFile(const std::string& fileName, const std::string& data, int32_t number) {
  if (adding_blocked_) return;
  const long long found = IndexOf(fileName);
  if (found >= 0) {
    MoveToTop(static_cast<size_t>(found));
    entries_.front().data = data;
    entries_.front().number = number;
    return;
  }
  if (maxItems_ == 0) return;
  // At the limit the tail, which holds the oldest entries, is cut to limit - 1, so the insert
  // below leaves exactly limit entries.
  if (maxItems_ > 0 && entries_.size() >= static_cast<size_t>(maxItems_)) entries_.resize(maxItems_ - 1);
  entries_.insert(entries_.begin(), RecentEntry{fileName, data, number});
}

void RecentFiles::MoveToTop(size_t index) {
  if (index >= entries_.size()) return;
  // The entry at index moves to the front; each entry before it moves down one, and the rest stay
  // where they are.
  std::rotate(entries_.begin(), entries_.begin() + static_cast<long>(index), entries_.begin() + static_cast<long>(index) + 1);
}

void RecentFiles::RemoveEntry(size_t index) {
  if (index < entries_.size()) entries_.erase(entries_.begin() + static_cast<long>(index));
}

void RecentFiles::Click(size_t index, const ClickHandler& handler) {
  if (index >= entries_.size()) return;
  bool canDelete = false;
  // AddFile is blocked while the handler runs, so opening the clicked file cannot reorder the list
  // under index. The flag is reset on both exits, and any exception is passed on.
  adding_blocked_ = true;
  try {
    handler(entries_[index], canDelete);
  } catch (...) {
    adding_blocked_ = false;
    throw;
  }
  adding_blocked_ = false;
  if (canDelete) {
    RemoveEntry(index);
  } else {
    MoveToTop(index);
  }
}

void RecentFiles::Load(const std::vector<StoredValue>& values) {
  long long count = 0;
  bool countSeen = false;
  bool limitSeen = false;
  struct Numbered {
    std::string digits;
    const StoredValue* value;
  };
  std::vector<Numbered> numbered;
  for (const StoredValue& v : values) {
    const std::string name = Upper(v.name);
    // The first of each counts, whatever case the others are written in.
    if (name == "COUNT") {
      if (countSeen) continue;
      countSeen = true;
      if (!ParseStoredInt(v.text, 0, 1'000'000'000, count)) count = 0;
    } else if (name == "MAXFILES") {
      if (limitSeen) continue;
      limitSeen = true;
      long long limit = 0;
      // An insane limit keeps the one the program set.
      if (ParseStoredInt(v.text, 0, kMaxStoredLimit, limit)) maxItems_ = static_cast<int>(limit);
    } else {
      std::string digits;
      if (EntryNumber(v.name, digits)) numbered.push_back({std::move(digits), &v});
    }
  }
  // Without a usable count, no numbered value is read.
  if (count <= 0) return;
  // Settings list their keys alphabetically (H0, H1, H10, H2, ...); the number is the order.
  std::stable_sort(numbered.begin(), numbered.end(), [](const Numbered& a, const Numbered& b) {
    // Shorter digit strings sort first, then text order decides. Since leading zeros are gone,
    // this is numeric order: "2" comes before "10".
    return a.digits.size() != b.digits.size() ? a.digits.size() < b.digits.size() : a.digits < b.digits;
  });
  for (const Numbered& n : numbered) {
    RecentEntry entry;
    if (!DecodeRecentEntry(n.value->text, entry)) continue;
    // A name that is already listed is not taken twice; its earlier entry moves to the top
    // instead.
    const long long found = IndexOf(entry.fileName);
    if (found >= 0) {
      MoveToTop(static_cast<size_t>(found));
      continue;
    }
    // A list written by hand may be longer than the list may grow.
    if (maxItems_ >= 0 && entries_.size() >= static_cast<size_t>(maxItems_)) continue;
    entries_.push_back(std::move(entry));
  }
}

std::vector<StoredValue> RecentFiles::Save() const {
  // A negative limit is written as it is. Load's range of 0 to kMaxStoredLimit rejects it, which
  // keeps the limit the program set.
  std::vector<StoredValue> values{{"Count", std::to_string(entries_.size())}, {"MaxFiles", std::to_string(maxItems_)}};
  for (size_t i = 0; i < entries_.size(); ++i) values.push_back({"H" + std::to_string(i), EncodeRecentEntry(entries_[i])});
  return values;
}

std::string RecentCaption(size_t index, const std::string& fileName) {
  const std::string number = std::to_string(index + 1);
  // Only the first eight entries get an accelerator: index 0 gives "&1 name", and index 8 gives "9
  // name".
  return (index < 8 ? "&" + number : number) + " " + fileName;
}

}  // namespace shell

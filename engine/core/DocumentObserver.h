#pragma once

#include <cstdint>

namespace engine {

// What a view of a document hears: what changed, once per operation. Views
// keep their own caret, selection and bookmarks and move them on these events.
class DocumentObserver {
 public:
  virtual ~DocumentObserver() = default;

  // [pos, pos + oldCount) now holds newCount bytes; equal counts mean the
  // bytes were overwritten in place. Change marks behind pos may have gone.
  virtual void BytesReplaced(int64_t pos, int64_t oldCount, int64_t newCount) = 0;
  // Every byte is new (loaded, emptied): nothing of the old view applies.
  virtual void ContentReset() = 0;
  // The name, the modified flag, the read-only state or the marks changed.
  virtual void StateChanged() = 0;
  // Long work on the document starts (true) or ends (false); always paired.
  virtual void BusyChanged(bool busy) = 0;
};

}  // namespace engine

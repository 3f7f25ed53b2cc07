#pragma once

#include <grp.h>
#include <sys/types.h>
#include <unistd.h>

#include <vector>

// Root takes the effective ids of an ordinary user for the rest of a scope,
// so a test can see what that user's save does to files of others; root's
// ids come back at the end. ok() is false when not run as root.
class ActAsUser {
 public:
  ActAsUser(uid_t uid, gid_t gid, std::vector<gid_t> groups) {
    if (::geteuid() != 0) return;
    root_ = true;
    saved_.resize(static_cast<size_t>(::getgroups(0, nullptr)));
    saved_.resize(static_cast<size_t>(::getgroups(static_cast<int>(saved_.size()), saved_.data())));
    ok_ = ::setgroups(groups.size(), groups.data()) == 0 && ::setegid(gid) == 0 && ::seteuid(uid) == 0;
  }
  ~ActAsUser() {
    if (!root_) return;
    (void)!::seteuid(0);
    (void)!::setegid(0);
    (void)!::setgroups(saved_.size(), saved_.data());
  }
  ActAsUser(const ActAsUser&) = delete;
  ActAsUser& operator=(const ActAsUser&) = delete;

  bool ok() const { return ok_; }

 private:
  std::vector<gid_t> saved_;
  bool root_ = false;
  bool ok_ = false;
};

// A host file's owner, group and permission bits, for the tests of who a saved or copied file
// belongs to.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <ostream>
#include <string>

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

struct Owner {
  uid_t Uid;
  gid_t Gid;
  mode_t Mode;  // the permission bits with the set-ID and sticky bits
  bool operator==(const Owner&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Owner& o) {
  return os << o.Uid << ":" << o.Gid << " " << std::oct << o.Mode << std::dec;
}

inline Owner OwnerOf(const std::string& host) {
  struct stat st;
  if (stat(host.c_str(), &st) != 0) return {0, 0, 0};
  return {st.st_uid, st.st_gid, st.st_mode & 07777};
}

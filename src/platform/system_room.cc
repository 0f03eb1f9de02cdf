// How much more memory the system lets this process map: the address-space and data limits
// (RLIMIT_AS, RLIMIT_DATA) less what is mapped already. Without a limit the figure is unbounded;
// the system may still refuse (no swap, no overcommit), which the heap learns from the refusal.
#include "platform/system_room.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>

namespace {

// A limit in bytes; kSystemRoomUnbounded when there is none.
int64_t Limit(int resource) {
  struct rlimit r;
  if (getrlimit(resource, &r) != 0 || r.rlim_cur == RLIM_INFINITY) return kSystemRoomUnbounded;
  return r.rlim_cur > static_cast<rlim_t>(kSystemRoomUnbounded) ? kSystemRoomUnbounded
                                                                 : static_cast<int64_t>(r.rlim_cur);
}

// The first fields of /proc/self/statm, in pages: the whole mapping and its data part.
bool MappedPages(int64_t& size, int64_t& data) {
  int fd = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buf[128];
  ssize_t n = read(fd, buf, sizeof buf - 1);
  close(fd);
  if (n <= 0) return false;
  buf[n] = '\0';
  char* p = buf;
  int64_t fields[6] = {};
  for (int64_t& f : fields) {
    char* end = nullptr;
    f = std::strtoll(p, &end, 10);
    if (end == p) return false;
    p = end;
  }
  size = fields[0];
  data = fields[5];
  return true;
}

}  // namespace

int64_t SystemRoomLeft() {
  const int64_t as = Limit(RLIMIT_AS), data = Limit(RLIMIT_DATA);
  if (as == kSystemRoomUnbounded && data == kSystemRoomUnbounded) return kSystemRoomUnbounded;
  int64_t sizePages = 0, dataPages = 0;
  if (!MappedPages(sizePages, dataPages)) return kSystemRoomUnbounded;
  const int64_t page = sysconf(_SC_PAGESIZE);
  int64_t left = kSystemRoomUnbounded;
  if (as != kSystemRoomUnbounded) left = as - sizePages * page;
  if (data != kSystemRoomUnbounded && data - dataPages * page < left) {
    left = data - dataPages * page;
  }
  return left > 0 ? left : 0;
}

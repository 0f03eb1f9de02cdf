// What a file on disk is and how it stands, so that the editor can tell whether another program
// changed or replaced a file since it read or wrote it.
#include <sys/stat.h>

#include <cerrno>

#include "platform/dos_errors.h"
#include "platform/dos_paths.h"

int DosGetStamp(const std::string& path, DosFileStamp& stamp) {
  stamp = DosFileStamp{};
  DosTarget t;
  int rc = ResolveDosPath(path, DosWant::File, t);
  if (rc != 0) return rc;
  if (t.IsDir) return kDosAccessDenied;
  struct stat st;
  // Through symbolic links: the file a save replaces is the one they name.
  if (stat(t.Host.c_str(), &st) != 0) return DosErrorFromErrno(errno);
  stamp.Dev = static_cast<uint64_t>(st.st_dev);
  stamp.Ino = static_cast<uint64_t>(st.st_ino);
  stamp.Size = static_cast<int64_t>(st.st_size);
  stamp.MtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  stamp.Exists = true;
  return 0;
}

// The state the DOS layer keeps for one program run: the current directory, the program's own
// directory, the name aliases handed out, the open files and the directory searches.
//
// There is one DOS per process; DosConfigure starts it afresh for each run. The Linux process's
// own working directory is never changed: the DOS current directory lives here.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/dos_host_io.h"
#include "platform/dos_setup.h"
#include "platform/pc.h"

// One directory on the way from C:\ to a directory: its DOS name and the host directory it
// stands for. C:\YORLA is the program's own directory wherever that lies on the host.
struct DosDirLevel {
  std::string DosName;  // as the directory shows ("DOCS", "LONGNA~1"); computed when needed
  std::string HostName;  // the entry's name in its host directory
  std::string Host;      // the host path
  bool Mount = false;    // C:\YORLA, the program's own directory
};

// The aliases handed out in one host directory, kept for the run.
struct DosAliasDir {
  std::unordered_map<std::string, std::string> ByHost;   // host name -> alias
  std::unordered_map<std::string, std::string> ByAlias;  // alias -> host name
};

// An identity of a file on the host.
struct FileId {
  dev_t Dev = 0;
  ino_t Ino = 0;
  bool Known = false;
};

constexpr int kWriteBufferBytes = 64 * 1024;
constexpr int kReadBufferBytes = 64 * 1024;

struct DosOpenFile {
  int Fd = -1;
  int Mode = kOpenRead;
  std::string Host;  // the host path that was opened
  int64_t Pos = 0;   // the DOS file position
  // Bytes written but not yet handed to the host, to be written at WriteStart.
  std::vector<uint8_t> WriteBuf;
  int64_t WriteStart = 0;
  // Bytes read ahead from ReadStart.
  std::vector<uint8_t> ReadBuf;
  int64_t ReadStart = 0;
  int Deferred = 0;  // a failure of buffered writes, reported by the next write and the close
  bool SyncOnClose = false;  // a replacement file (DosCreateBeside): on disk before it is used
  int64_t WrittenBack = 0;   // bytes before this already sent to the disk
  // A replacement file: its host side, and the DOS name it goes by until it is put in place.
  BesideFile Beside;
  std::string PendingKey;  // qualified DOS path; empty for other files
  // The running program's file: never written in place. The first write makes a copy beside it
  // that takes the writes and replaces the original at the close.
  bool Protected = false;
  bool CopyEmpty = false;  // the copy starts empty (the file was created, not opened)
  bool Copying = false;    // the copy was made and Fd is its descriptor
  BesideFile Copy;         // the copy's host side (its descriptor is Fd)
  std::string RealHost;    // the file the copy replaces (links followed)
};

// A find first / find next search: the names found, in order, with what the area shows.
struct DosFoundEntry {
  std::string Name;
  uint8_t Attr;
  uint32_t Size;
  uint16_t Time, Date;
};

struct DosMachine {
  std::vector<DosDirLevel> Cwd;  // below C:\; empty for the root
  bool CwdValid = false;         // the start directory could be found
  std::vector<DosDirLevel> StartDir;  // the start directory, as Cwd was at the start
  std::string ProgramDir;        // mounted as C:\YORLA
  std::string ProgramFile;       // shown as C:\YORLA\YORLA.EXE
  FileId ProgramId;              // the running program's file, never written in place
  FileId SelfId;                 // this process's executable
  std::vector<std::string> Params;
  bool NewFilesOwn = false;      // the host's --dos option: new texts take the own form
  std::string Encoding;          // the host's --encoding NAME; "" for none
  int32_t StartLine = 0;         // the line the user asked to start on; 0 for none
  std::vector<std::string> ExtraNames;  // further names of the command line, in editor codes
  std::vector<std::string> ExtraParams;  // the same names in DOS form, as Params hold the first
  FileFaults Faults;
  std::map<std::string, DosAliasDir> Aliases;  // by host directory
  std::vector<std::unique_ptr<DosOpenFile>> Files;  // handle - kFirstDosHandle
  // Replacement files closed and waiting to be put in place (DosReplace, DosPlaceNew) or thrown
  // away (DosDelete), by qualified DOS path. Their descriptors stay open: an unnamed file lives
  // only through its descriptor.
  std::map<std::string, BesideFile> Pending;
  std::map<uint32_t, std::vector<DosFoundEntry>> Searches;
  uint32_t NextSearch = 1;
};

extern DosMachine Dos;

constexpr DosHandle kFirstDosHandle = 5;  // 0-4 are the standard devices
constexpr int kMaxDosFiles = 250;

FileId IdOfHostFile(const std::string& host);  // Known false when it cannot be stat'ed
bool SameFile(const FileId& a, const FileId& b);
// The host path (links followed) is the program file or this process's executable.
bool IsProgramHost(const std::string& host);

// Closes every file a run left open, as DOS does when a program ends (also at the process's
// exit); replacement files the program never closed are removed.
void DosCloseAll();

// DOS paths on the Linux file system: drive C: is the host's root, names match what exists
// without regard to case, new names are made in lower case, and C:\YORLA is the program's own
// directory with the program file shown as YORLA.EXE.
#pragma once

#include <string>
#include <vector>

#include "platform/dos_state.h"

// An entry of a host directory with the name DOS shows for it: its name in capitals when that is
// a valid 8.3 name no other entry shares, else an alias NAME~N.EXT kept for the run.
struct DosDirEntry {
  std::string HostName;
  std::string DosName;
};

// The entries of a host directory ("." and ".." left out), sorted by host name. Hands out the
// aliases the entries need. Empty when the directory cannot be read.
std::vector<DosDirEntry> ListHostDir(const std::string& hostDir);
// The name DOS shows for one entry of a host directory.
std::string DosNameOf(const std::string& hostDir, const std::string& hostName);

std::string HostJoin(const std::string& dir, const std::string& name);
// A host path or name (UTF-8) in the editor's bytes, for the screen or the console: characters
// the table lacks as "?".
std::string InEditorBytes(const std::string& host);
// The user's home directory on the host ($HOME when it names a directory); "" for none.
std::string HomeDirHost();
std::string HostDirOf(const std::vector<DosDirLevel>& levels);  // "/" for the root
std::string DosPathOf(const std::vector<DosDirLevel>& levels);  // "C:\HOME\ANN", "C:\"

enum class DosWant {
  File,     // an existing file (a directory is found too; callers refuse it)
  Dir,      // an existing directory
  NewFile,  // a file that may or may not exist; a new one is named in lower case
};

struct DosTarget {
  std::string Host;                 // host path of the file or directory
  std::vector<DosDirLevel> Levels;  // the directory that holds it; for DosWant::Dir the directory itself
  bool Exists = false;
  bool IsDir = false;
  bool IsProgramFile = false;  // C:\YORLA\YORLA.EXE
  bool IsMount = false;        // C:\YORLA itself
};

// Finds what a DOS path names. 0, or 15 for another drive, 3 when a directory on the way is
// missing, 2 when the file itself is (DosWant::File).
int ResolveDosPath(const std::string& path, DosWant want, DosTarget& out);

// The DOS directory levels of an absolute host directory; false when a part of it is missing.
bool HostDirLevels(const std::string& hostDir, std::vector<DosDirLevel>& levels);

// A host path as DOS writes it: an absolute path as a C: path with the names DOS shows
// (/home/ann/x.txt -> C:\HOME\ANN\X.TXT), a relative one with backslashes and the aliases of the
// names that need one (../x.txt -> ..\x.txt). "." components are left out (./a/./x.txt ->
// a\x.txt). Names that do not exist stay as typed.
std::string HostToDos(const std::string& hostPath);

// A DOS path in full, in capitals, with "." and ".." taken out (to compare two paths).
std::string QualifyDosPath(const std::string& path);

// The path a chain of symbolic links ends at (the path itself when it is no link); the last
// file need not exist.
std::string FollowLinks(const std::string& host);

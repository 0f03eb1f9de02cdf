// Setting up the DOS layer for one run of the program. Only hosts (src/platform/terminal,
// src/platform/headless) call this; the editor sees the DOS calls of pc.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/pc.h"

// File faults the DOS layer meets on purpose (tests inject them through the headless host).
struct FileFaults {
  int64_t DiskFullAfter = -1;           // writes fail short once this many more bytes were written
  std::string FailOpen;                 // DOS path (any case) whose opens and creates fail
  int FailOpenCode = kDosAccessDenied;  // the DOS error those opens yield
  bool NamedTempFiles = false;  // files written beside their target get a name from the start,
                                // as on a file system without unnamed files
};

// Starts a fresh DOS for a program run: closes whatever a previous run left open, forgets its
// name aliases and find state, clears the file faults, and sets
//   startDir     the host directory that becomes the current drive and directory (absolute);
//   programDir   the host directory mounted as C:\YORLA\ (the program's own directory);
//   programFile  the host file that appears in it as C:\YORLA\YORLA.EXE (the running binary);
//   args         the program's parameters in host form as the user typed them, the platform's
//                own options (--help, --version, --printer=PATH) already taken off; they are
//                handed to the program in DOS form through DosParamCount / DosParam.
void DosConfigure(const std::string& startDir, const std::string& programDir,
                  const std::string& programFile, const std::vector<std::string>& args);

// Starts DOS afresh for another run on the same host set-up as the last DosConfigure (a test
// or fuzz program running many short runs): closes what the run left open, forgets its find
// state, its file faults and the aliases it was handed, and makes the start directory current
// again. The start directory as found then, and the aliases of the directories above it, are
// kept, so that the host's directories are not listed again.
void DosRestart();

// The line the user asked to start on (+N on the command line), for DosStartLine.
void DosSetStartLine(int32_t line);

// The command line's further file names (host names, UTF-8), for DosExtraNames and
// DosExtraParams (after DosConfigure: relative names are in the start directory).
void DosSetExtraNames(const std::vector<std::string>& hostNames);

// New texts take the own form (--dos), for DosNewFilesOwnForm.
void DosSetNewFilesOwnForm(bool own);
// The legacy encoding files are read and written in (--encoding NAME), for DosFileEncoding.
void DosSetFileEncoding(const std::string& name);

// The faults in force; a host may change them at any time between program steps.
FileFaults& DosFaults();

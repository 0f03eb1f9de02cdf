// Starting a program of the editor's own (yorla-render, the print preview) as a child process:
// no shell, the arguments as they stand, every signal as a new program has it (the editor's own
// handlers and mask stay with the editor), standard error thrown away.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// Where the child's standard streams go and what it belongs to.
struct SpawnPlanRec {
  int Input = -1;           // its standard input
  int Output = -1;          // its standard output; -1: thrown away
  bool OwnSession = false;  // a session of its own: no controlling terminal, none of its signals
};

// The child once it has started.
struct SpawnedRec {
  pid_t Pid = -1;   // -1 when it could not be started
  int PidFd = -1;   // its process descriptor (-1 where the system has none); the caller closes it
};

// Starts `program` with `args` after its name; Pid stays -1 when it could not be started.
SpawnedRec SpawnProgram(const std::string& program, const std::vector<std::string>& args,
                        const SpawnPlanRec& plan);

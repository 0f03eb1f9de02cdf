// The printer targets that need a conversion ("cups:QUEUE", "pdf:PATH") hand each finished job to
// yorla-render, which renders it and submits it: the editor itself loads neither cairo nor
// CUPS. The program is found beside the running one (an installed yorla-render and the build
// tree both put it there), else where it is installed. It runs in the background: the editor
// starts it and looks now and then whether it has ended.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

constexpr const char kCupsTargetPrefix[] = "cups:";
// "pdf:PATH" writes each job as the PDF file PATH; "pdf:" alone as NAME.pdf beside the text.
constexpr const char kPdfTargetPrefix[] = "pdf:";

// yorla-render's exit codes as the editor reads them: 0 done, 1 not done (its reason on
// standard error), 2 a bad command line, and this one: a job of more sheets than its
// --max-sheets was not printed.
constexpr int kRenderTooManySheets = 3;

// One run of the program on a job: the printer's bytes on its standard input, from a file in
// memory (no pipe to fill, no SIGPIPE, and the same bytes for a second run).
struct RenderRunRec {
  int Stream = -1;     // the file in memory holding the job's bytes; -1 = none
  pid_t Pid = -1;      // the program while it runs
  int PidFd = -1;      // its process descriptor (-1 where the system has none)
  int64_t StartedMs = 0;  // when it was started (the monotonic clock)
  int LimitMs = 0;     // how long it may run before it is stopped; 0 = no limit
};

// The program a job is handed to ("" when there is none that can be run).
std::string RenderProgramPath();
// A file in memory holding `bytes`, at its start; -1 when it cannot be had.
int RenderJobStream(const std::vector<uint8_t>& bytes);
// Starts `program` with `args` (after the program's name) on the run's Stream, in a session of
// its own, with no shell, with standard output and error thrown away (the terminal is the
// editor's), and returns at once. False when it could not be started.
bool StartRenderRun(const std::string& program, const std::vector<std::string>& args,
                    RenderRunRec& run);
// Whether the run has ended, without waiting; then `exitCode` holds its exit code, or -1 when
// it was killed (it is stopped here once it has run past its limit).
bool RenderRunEnded(RenderRunRec& run, int& exitCode);
// Stops a run that still goes on and closes its stream.
void DropRenderRun(RenderRunRec& run);

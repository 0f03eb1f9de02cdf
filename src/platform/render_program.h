// The CUPS printer target hands each finished job to yorla-render, which renders it and submits
// it to the queue: the editor itself loads neither cairo nor CUPS. The program is found beside
// the running one (an installed yorla-render and the build tree both put it there), else where
// it is installed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr const char kCupsTargetPrefix[] = "cups:";

// The program a job is handed to ("" when there is none that can be run).
std::string RenderProgramPath();
// Runs `program --print=QUEUE` on `job` (the printer's bytes, on its standard input, from a
// file in memory: no pipe to fill, no SIGPIPE) in a session of its own, with no shell, with
// standard output and error thrown away (the terminal is the editor's), and waits for it (a
// few minutes at most: a program still running then is stopped).
// True when the queue took the job; a job it refused is kept as a PDF in `keepDir`.
bool PrintJobThroughCups(const std::string& program, const std::vector<uint8_t>& job,
                         const std::string& queue, const std::string& title, int pins,
                         const std::string& keepDir);

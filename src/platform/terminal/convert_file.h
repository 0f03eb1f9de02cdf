// --to-utf8 IN OUT and --from-utf8 IN OUT: one file converted between the editor's own form and
// UTF-8, from the command line, without the editor.
#pragma once

#include "platform/command_line.h"

// Takes only a regular file as IN (a FIFO is never waited on, a device never read without end).
// A regular OUT (or a new one) is written beside itself and renamed into place only when
// complete, keeping its owner, group and mode, so a full disk or a failed write leaves an
// existing OUT as it was; any other OUT (a terminal, a pipe, a device, standard output by any
// name) is written as it stands.
// Failures are said on standard error. The exit status: 0, or 1 when nothing was written.
int ConvertFile(const CommandLine& cl);

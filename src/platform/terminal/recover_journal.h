// --recover (-r): the journals of unsaved changes, from the command line, without the editor's
// screen: for a user whose terminal is gone.
#pragma once

#include "platform/command_line.h"

// Without a file: lists the journals (the file each belongs to, when it was last written,
// whether its editor still runs) on standard output. With a file: its journal's text is written
// beside it under the first free name of FILE.REC, .RE1 to .R99 (never over a file), and the
// journal removed. Failures are said on standard error; the exit status is 0, or 1 when
// nothing was recovered.
int RecoverJournals(const CommandLine& cl);

// Small file helpers shared by the file commands: opening an existing file and writing lines
// without showing anything.
#pragma once

#include <cstdint>
#include <string>

#include "platform/pc.h"
#include "text/line.h"

// Opens an existing file for reading and writing (DOS mode 2). With readOnlyFallback, a file
// that may be read but not written (mode 2 refused with 5, access denied) is opened for
// reading instead, so a read-only file is read like any other.
int OpenExisting(const std::string& name, DosHandle& h, bool readOnlyFallback);

// The message that says what `name` is when it is no file to edit (a directory, FIFO, socket or
// device); 0 for a file or nothing.
int NotAFileMessage(const std::string& name);

// Set by ReadTextFile when it stopped before the end of the file (a line beyond the limit, no
// memory, a read error): the text then holds only part of the file.
extern bool ReadStoppedEarly;

// Writes the lines from first through last (the end of the text when last is nil or is not met)
// in the text file format to `name`, replacing that file only once every byte was written and
// the new file closed. Yields 0 on success or the message number of the failure; on failure the
// file of that name is exactly as it was and nothing partial is left beside it. Shows nothing.
int WriteLinesQuiet(const std::string& name, LineRec* first, LineRec* last);
// The first half of WriteLinesQuiet: the lines written and closed in a new file beside `name`,
// named `temp`, with the access of `model` (a DOS path; "" for that of `name`), for the caller to
// put in place (DosReplace, DosPlaceNew) or throw away (DosDelete). 0 or the message number; on
// failure nothing is left.
// With progress the write shows how far it has come.
int WriteLinesBeside(const std::string& name, LineRec* first, LineRec* last,
                     const std::string& model, std::string& temp, bool progress = false);

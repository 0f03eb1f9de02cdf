// yorla-render --print-to: a printer job rendered into a PDF file, as the editor's "pdf:"
// printer target prints each job.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "escp/render_command.h"

// Whether the locale's paper (LC_PAPER) is US letter; else A4.
bool LocaleUsesLetter();
// Reads the stream of `request` and interprets it on the paper asked for, else the locale's:
// false with the reason in `messages` when the stream cannot be read.
bool InterpretOnItsPaper(const escp::RenderRequest& request, const uint8_t* font8x16,
                         escp::Options& opt, escp::Document& doc,
                         std::vector<std::string>& messages);
// Writes `pdf` as the file `path`, replaced whole: written beside it under a name of its own,
// flushed to the disk and renamed into place, so that a job that cannot be written leaves the
// file that was there as it was. The new file keeps the access of the one it replaces. False
// with the reason in `error`.
bool ReplaceFileWhole(const std::string& path, const std::vector<uint8_t>& pdf,
                      std::string& error);
// The whole of --print-to: reads the stream, renders it on the paper asked for (else the
// locale's) and writes the file. The exit code: 0 written, 1 not (the reason in `messages`),
// kExitTooManySheets for a job of more sheets than --max-sheets.
int RunPrintTo(const escp::RenderRequest& request, const uint8_t* font8x16,
               std::vector<std::string>& messages);

// yorla-render --print: a printer stream, rendered by the ESC/P renderer into one PDF and
// submitted to a CUPS queue through libcups (no shell, no lp command). The editor runs it for
// the jobs of its "cups:" printer target, so that the editor itself loads neither cairo nor CUPS.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "escp/render_command.h"

// Whether the queue's default paper ("" = the default queue's) is US letter; else (A4, other
// sizes, a queue CUPS does not know) the job is drawn on A4.
bool CupsQueueUsesLetter(const std::string& queue);
// Submits a PDF to `queue` ("" = the default queue) as one job titled `title` (UTF-8).
bool SubmitCupsPdf(const std::string& queue, const std::string& title,
                   const std::vector<uint8_t>& pdf, std::string& error);
// Writes the PDF of a job that could not be printed into `dir` under a name made from the
// title ("LETTER.TXT" gives letter.pdf, then letter-1.pdf, ...), never over an existing file,
// with the access of the file `like` (its mode without set-ID bits, and its group where this
// user may give it; else the group gets no more than others), as a backup of it would have; a
// new file's access without one. Yields the path written, or "" when nothing could be written.
std::string KeepJobPdf(const std::string& dir, const std::string& title,
                       const std::vector<uint8_t>& pdf, const std::string& like = "");

// The whole of --print: reads the stream, renders it on the queue's paper (or the one asked
// for), submits it, and keeps the PDF in the request's KeepDir when the queue refuses it.
// Never asks for a password: a queue that wants one refuses the job. Each exchange with CUPS
// (the queue's paper, the submission) runs in a process of its own and is given up after the
// request's TimeoutSeconds, so a server that takes the connection and never answers refuses
// the job instead of holding it for ever (libcups retries and reconnects by itself, past any
// timeout of its connection). The exit code: 0 printed, 1 not printed (the reason in
// `messages`).
int RunPrint(const escp::RenderRequest& request, const uint8_t* font8x16,
             std::vector<std::string>& messages);

// Printing through CUPS: a print job's bytes, rendered by the ESC/P renderer into one PDF and
// submitted to a queue through libcups (no shell, no lp command).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr const char kCupsTargetPrefix[] = "cups:";

// Whether the queue's default paper ("" = the default queue's) is US letter; else (A4, other
// sizes, a queue CUPS does not know) the job is drawn on A4.
bool CupsQueueUsesLetter(const std::string& queue);
// Renders `bytes` as a `pins`-pin printer prints them, on A4 or US letter sheets, into a PDF
// titled `title`.
bool RenderJobPdf(const std::vector<uint8_t>& bytes, int pins, bool letter,
                  const std::string& title, std::vector<uint8_t>& pdf, std::string& error);
// Submits a PDF to `queue` ("" = the default queue) as one job titled `title` (UTF-8).
bool SubmitCupsPdf(const std::string& queue, const std::string& title,
                   const std::vector<uint8_t>& pdf, std::string& error);
// Writes the PDF of a job that could not be printed into `dir` under a name made from the
// title ("LETTER.TXT" gives letter.pdf, then letter-1.pdf, ...), never over an existing file.
// Yields the path written, or "" when nothing could be written.
std::string KeepJobPdf(const std::string& dir, const std::string& title,
                       const std::vector<uint8_t>& pdf);

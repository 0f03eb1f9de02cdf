// The sheets of a document drawn with cairo: one PDF of all of them, or one PNG per sheet.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "escp/page.h"

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;

namespace escp {

constexpr int kPngDpi = 180;  // one dot of a 24-pin head a pixel

// One PDF page per sheet (a document without sheets gives one blank page, as PDF needs one).
// False with a reason when the file cannot be written.
// `title` (UTF-8) becomes the PDF's title.
bool WritePdf(const Document& doc, Paper paper, const std::string& path, std::string& error,
              const std::string& title = "");
bool WritePdf(const Document& doc, Paper paper, std::vector<uint8_t>& out, std::string& error,
              const std::string& title = "");
// A PDF written a page at a time, so that only the page being drawn is held.
struct PdfWriter {
  cairo_surface_t* Surface = nullptr;
  cairo_t* Cr = nullptr;
  size_t Pages = 0;
};
// Starts a PDF into `path` (or `out`); `title` (UTF-8) becomes its title.
void BeginPdf(PdfWriter& w, Paper paper, const std::string& path, const std::string& title = "");
void BeginPdf(PdfWriter& w, Paper paper, std::vector<uint8_t>& out, const std::string& title = "");
void AddPdfPage(PdfWriter& w, const Page& page, const uint8_t* font8x16);
// Ends it (a PDF without pages gets one blank page); false with a reason when it could not be
// written.
bool EndPdf(PdfWriter& w, std::string& error);

// `font8x16` draws the page's glyph marks (the document's Font8x16).
bool WritePng(const Page& page, const uint8_t* font8x16, int dpi, const std::string& path,
              std::string& error);

// The file name of sheet `index` (0-based) in a PNG directory: page-001.png, page-002.png, ...
std::string PngName(int index);

}  // namespace escp

// Drawing the page model with cairo: black ink on white paper, dots round, glyph pixels square.
#include "escp/cairo_pages.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdio>

namespace escp {

namespace {

constexpr double kPointsPerInch = 72.0;

void DrawMarks(cairo_t* cr, const Page& page, double scale) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (const Mark& m : page.Marks) {
    double x = m.X * scale, y = m.Y * scale, w = m.W * scale, h = m.H * scale;
    if (m.Round) {
      cairo_new_sub_path(cr);
      cairo_arc(cr, x + w / 2, y + h / 2, w / 2, 0, 6.283185307179586);
    } else {
      cairo_rectangle(cr, x, y, w, h);
    }
  }
  cairo_fill(cr);
}

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

bool DrawPdf(const Document& doc, cairo_surface_t* surface, std::string& error) {
  double scale = kPointsPerInch / kUnitsPerInch;
  cairo_t* cr = cairo_create(surface);
  if (doc.Pages.empty()) {
    cairo_show_page(cr);
  }
  for (const Page& p : doc.Pages) {
    cairo_pdf_surface_set_size(surface, p.Width * scale, p.Height * scale);
    DrawMarks(cr, p, scale);
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  cairo_status_t st = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (st != CAIRO_STATUS_SUCCESS) {
    error = cairo_status_to_string(st);
    return false;
  }
  return true;
}

double WidthPoints(Paper p) { return PaperWidth(p) * kPointsPerInch / kUnitsPerInch; }
double HeightPoints(Paper p) { return PaperHeight(p) * kPointsPerInch / kUnitsPerInch; }

}  // namespace

bool WritePdf(const Document& doc, Paper paper, const std::string& path, std::string& error) {
  cairo_surface_t* s = cairo_pdf_surface_create(path.c_str(), WidthPoints(paper), HeightPoints(paper));
  return DrawPdf(doc, s, error);
}

bool WritePdf(const Document& doc, Paper paper, std::vector<uint8_t>& out, std::string& error) {
  out.clear();
  cairo_surface_t* s = cairo_pdf_surface_create_for_stream(AppendBytes, &out, WidthPoints(paper),
                                                           HeightPoints(paper));
  return DrawPdf(doc, s, error);
}

bool WritePng(const Page& page, int dpi, const std::string& path, std::string& error) {
  double scale = static_cast<double>(dpi) / kUnitsPerInch;
  int w = static_cast<int>(page.Width * scale + 0.5);
  int h = static_cast<int>(page.Height * scale + 0.5);
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  DrawMarks(cr, page, scale);
  cairo_destroy(cr);
  cairo_status_t st = cairo_surface_write_to_png(s, path.c_str());
  cairo_surface_destroy(s);
  if (st != CAIRO_STATUS_SUCCESS) {
    error = cairo_status_to_string(st);
    return false;
  }
  return true;
}

std::string PngName(int index) {
  char name[32];
  std::snprintf(name, sizeof name, "page-%03d.png", index + 1);
  return name;
}

}  // namespace escp

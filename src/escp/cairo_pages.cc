// Drawing the page model with cairo: black ink on white paper, dots round, glyph pixels square.
#include "escp/cairo_pages.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdio>
#include <map>
#include <tuple>

namespace escp {

namespace {

// Turns sheets of marks into a PDF, in a file or in memory, or one sheet into a PNG. DrawMarks
// paints for both: given a scale from page units to points or pixels, it fills dots and rectangles
// as one path, then shows glyphs through a user font that calls back into RenderGlyph. Both
// WritePdf forms only create a surface and hand it to DrawPdf, which finishes and destroys it.
constexpr double kPointsPerInch = 72.0;
constexpr double kPi = 3.141592653589793;

// Only the address matters: DrawMarks ties the font bytes to the face with it and RenderGlyph
// finds them again.
cairo_user_data_key_t kFontKey;

// The built-in font as a cairo user font: glyph n is code n's 8 x 16 pixels, one font unit each,
// the cell's top left at the origin. PDF then holds each glyph once, as a Type 3 font.
cairo_status_t RenderGlyph(cairo_scaled_font_t* sf, unsigned long glyph, cairo_t* cr,
                           cairo_text_extents_t* extents) {
  auto* font = static_cast<const uint8_t*>(
      cairo_font_face_get_user_data(cairo_scaled_font_get_font_face(sf), &kFontKey));
  extents->x_advance = 8;
  // A missing font or a code past 255 leaves the glyph empty; an error status would stop all
  // further drawing on the context.
  if (font == nullptr || glyph > 255) return CAIRO_STATUS_SUCCESS;
  Mark g;
  g.Code = static_cast<uint8_t>(glyph);
  g.W = g.H = 1;
  for (const Mark& r : GlyphRects(g, font)) cairo_rectangle(cr, r.X, r.Y, r.W, r.H);
  cairo_fill(cr);
  return CAIRO_STATUS_SUCCESS;
}

// The font's extents hold every glyph's ink (cells lie below and right of their origin, slanted
// ones reach three pixels further right): cairo clips text to what they promise.
cairo_status_t InitFont(cairo_scaled_font_t*, cairo_t*, cairo_font_extents_t* extents) {
  extents->ascent = 1;
  extents->descent = 17;
  extents->height = 18;
  extents->max_x_advance = 12;
  extents->max_y_advance = 0;
  return CAIRO_STATUS_SUCCESS;
}

// Marks of one size and slant share a font matrix, so this key gathers them for a single
// cairo_show_glyphs call. A field left out of the order would merge marks that need different
// matrices.
struct GlyphSize {
  int32_t W, H;
  bool Slant;
  bool operator<(const GlyphSize& o) const {
    return std::tie(W, H, Slant) < std::tie(o.W, o.H, o.Slant);
  }
};

void DrawMarks(cairo_t* cr, const Page& page, const uint8_t* font, double scale) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  std::map<GlyphSize, std::vector<cairo_glyph_t>> glyphs;
  for (const Mark& m : page.Marks) {
    double x = m.X * scale, y = m.Y * scale, w = m.W * scale, h = m.H * scale;
    switch (m.Kind) {
      case MarkKind::Dot:  // a round dot, or a run of them: a bar with round ends
        // Without a new sub-path cairo would join the previous mark to this arc with a line. With
        // w 10 and h 30 the arcs centre 5 and 25 below y; with h equal to w they make a circle.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + w / 2, y + w / 2, w / 2, kPi, 2 * kPi);
        cairo_arc(cr, x + w / 2, y + h - w / 2, w / 2, 0, kPi);
        cairo_close_path(cr);
        break;
      case MarkKind::Rect:
        cairo_rectangle(cr, x, y, w, h);
        break;
      case MarkKind::Glyph:
        glyphs[GlyphSize{m.W, m.H, m.Slant}].push_back(
            cairo_glyph_t{m.Code, x + (m.Slant ? 3 * w : 0), y});
        break;
    }
  }
  cairo_fill(cr);
  if (glyphs.empty() || font == nullptr) return;
  cairo_font_face_t* face = cairo_user_font_face_create();
  cairo_user_font_face_set_init_func(face, InitFont);
  cairo_user_font_face_set_render_glyph_func(face, RenderGlyph);
  // The face borrows the bytes (no destroy function), so they must outlive the surface: cairo may
  // still ask for glyphs while finishing a PDF.
  cairo_font_face_set_user_data(face, &kFontKey, const_cast<uint8_t*>(font), nullptr);
  cairo_set_font_face(cr, face);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
  for (const auto& [size, list] : glyphs) {
    cairo_matrix_t m;
    // One font unit becomes one glyph pixel of W by H. Slanted, each row down shifts left by a
    // fifth of a pixel: with the three pixels added to x above, row 0 starts at 3 and row 15 at 0.
    cairo_matrix_init(&m, size.W * scale, 0, size.Slant ? -size.W * scale / 5 : 0, size.H * scale,
                      0, 0);
    cairo_set_font_matrix(cr, &m);
    cairo_show_glyphs(cr, list.data(), static_cast<int>(list.size()));
  }
  cairo_font_face_destroy(face);
}

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

// Callers need not check that the surface was created: cairo ignores drawing on a failed one and
// keeps its error for the status read below.
bool DrawPdf(const Document& doc, cairo_surface_t* surface, std::string& error,
             const std::string& title) {
  double scale = kPointsPerInch / kUnitsPerInch;
  if (!title.empty()) {
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
  }
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Yorla");
  cairo_t* cr = cairo_create(surface);
  if (doc.Pages.empty()) {
    // This blank page keeps the paper size given at creation; sheets set their own size below,
    // before anything is drawn on them.
    cairo_show_page(cr);
  }
  for (const Page& p : doc.Pages) {
    cairo_pdf_surface_set_size(surface, p.Width * scale, p.Height * scale);
    DrawMarks(cr, p, doc.Font8x16, scale);
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  // Finishing writes the remaining data and can fail, so the status is read after it and before
  // the surface is released.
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

bool WritePdf(const Document& doc, Paper paper, const std::string& path, std::string& error,
              const std::string& title) {
  cairo_surface_t* s =
      cairo_pdf_surface_create(path.c_str(), WidthPoints(paper), HeightPoints(paper));
  return DrawPdf(doc, s, error, title);
}

bool WritePdf(const Document& doc, Paper paper, std::vector<uint8_t>& out, std::string& error,
              const std::string& title) {
  out.clear();
  cairo_surface_t* s = cairo_pdf_surface_create_for_stream(AppendBytes, &out, WidthPoints(paper),
                                                           HeightPoints(paper));
  return DrawPdf(doc, s, error, title);
}

bool WritePng(const Page& page, const uint8_t* font8x16, int dpi, const std::string& path,
              std::string& error) {
  double scale = static_cast<double>(dpi) / kUnitsPerInch;
  int w = static_cast<int>(page.Width * scale + 0.5);
  int h = static_cast<int>(page.Height * scale + 0.5);
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(s);
  // A new image surface is all zero, which is black in RGB24, so black marks would not show
  // without this.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  DrawMarks(cr, page, font8x16, scale);
  cairo_destroy(cr);
  cairo_status_t st = cairo_surface_write_to_png(s, path.c_str());
  cairo_surface_destroy(s);
  if (st != CAIRO_STATUS_SUCCESS) {
    error = cairo_status_to_string(st);
    return false;
  }
  return true;
}

// Three digits are a minimum: index 0 gives page-001.png, index 999 page-1000.png.
std::string PngName(int index) {
  char name[32];
  std::snprintf(name, sizeof name, "page-%03d.png", index + 1);
  return name;
}

}  // namespace escp

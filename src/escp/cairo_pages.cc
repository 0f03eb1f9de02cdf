// Drawing the page model with cairo: the ribbon's inks on white paper, glyph pixels and dots
// square.
#include "escp/cairo_pages.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <tuple>

namespace escp {

namespace {

constexpr double kPointsPerInch = 72.0;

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

// The ribbon colours as red, green and blue.
constexpr double kColourRgb[kColours][3] = {
    {0, 0, 0}, {1, 0, 1}, {0, 1, 1}, {0.5, 0, 1}, {1, 1, 0}, {1, 0.5, 0}, {0, 0.75, 0},
};

void SetColour(cairo_t* cr, Colour c) {
  const double* rgb = kColourRgb[static_cast<int>(c)];
  cairo_set_source_rgb(cr, rgb[0], rgb[1], rgb[2]);
  // Black covers; a colour laid over another mixes with it, as a ribbon's inks do.
  cairo_set_operator(cr, c == Colour::Black ? CAIRO_OPERATOR_OVER : CAIRO_OPERATOR_MULTIPLY);
}

// The columns of a bitmap that hold ink: [first, last], or first > last when none does.
void InkedColumns(const Bitmap& b, int32_t& first, int32_t& last) {
  first = b.Columns;
  last = -1;
  size_t rowBytes = b.RowBytes();
  std::vector<uint8_t> any(rowBytes, 0);
  for (int32_t r = 0; r < b.Rows; ++r) {
    const uint8_t* row = b.Bits.data() + r * rowBytes;
    for (size_t i = 0; i < rowBytes; ++i) any[i] |= row[i];
  }
  for (int32_t c = 0; c < b.Columns; ++c) {
    if (any[c / 8] & (0x80 >> (c % 8))) {
      first = std::min(first, c);
      last = c;
    }
  }
}

// A bitmap as one image: its inked columns as a 1-bit mask the colour is painted through.
// PDF keeps it as one image mask, each dot a sample.
void MaskImage(cairo_t* cr, const Bitmap& b, double scale) {
  int32_t first, last;
  InkedColumns(b, first, last);
  if (first > last) return;
  int width = last - first + 1;
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A1, width, b.Rows);
  if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(mask);
    return;
  }
  cairo_surface_flush(mask);
  unsigned char* data = cairo_image_surface_get_data(mask);
  int stride = cairo_image_surface_get_stride(mask);
  // cairo packs 1-bit pixels into 32-bit words in the machine's order: on a little-endian
  // machine the leftmost pixel is a byte's lowest bit.
  bool little = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
  for (int32_t r = 0; r < b.Rows; ++r) {
    uint32_t* words = reinterpret_cast<uint32_t*>(data + r * stride);
    for (int c = 0; c < width; ++c) {
      if (!b.On(first + c, r)) continue;
      words[c / 32] |= little ? (1u << (c % 32)) : (0x80000000u >> (c % 32));
    }
  }
  cairo_surface_mark_dirty(mask);
  cairo_save(cr);
  cairo_translate(cr, (b.X + first * b.Step) * scale, b.Y * scale);
  cairo_scale(cr, b.Step * scale, b.Pitch * scale);
  cairo_pattern_t* p = cairo_pattern_create_for_surface(mask);
  cairo_pattern_set_filter(p, CAIRO_FILTER_NEAREST);
  cairo_mask(cr, p);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
  cairo_surface_destroy(mask);
}

// A bitmap as rectangles, one for each run of dots in a row: exact coverage at any scale. Each
// row is filled by itself, so that the path never holds more than a row.
void FillRuns(cairo_t* cr, const Bitmap& b, double scale) {
  for (int32_t r = 0; r < b.Rows; ++r, cairo_fill(cr)) {
    int32_t c = 0;
    while (c < b.Columns) {
      if (!b.On(c, r)) {
        ++c;
        continue;
      }
      int32_t start = c;
      while (c < b.Columns && b.On(c, r)) ++c;
      cairo_rectangle(cr, (b.X + start * b.Step) * scale, (b.Y + r * b.Pitch) * scale,
                      (c - start) * b.Step * scale, b.Pitch * scale);
    }
  }
}

// The font face of a built-in font, made once and kept for the process: every page of a PDF
// then shares its fonts, each glyph held once per size however many pages use it.
cairo_font_face_t* FontFace(const uint8_t* font) {
  // Kept for the whole process, never destroyed (so the faces stay reachable to the end).
  static auto& faces = *new std::map<const uint8_t*, cairo_font_face_t*>;
  cairo_font_face_t*& face = faces[font];
  if (face == nullptr) {
    face = cairo_user_font_face_create();
    cairo_user_font_face_set_init_func(face, InitFont);
    cairo_user_font_face_set_render_glyph_func(face, RenderGlyph);
    cairo_font_face_set_user_data(face, &kFontKey, const_cast<uint8_t*>(font), nullptr);
  }
  return face;
}

void ShowGlyphs(cairo_t* cr, const uint8_t* font, double scale,
                const std::map<GlyphSize, std::vector<cairo_glyph_t>>& glyphs) {
  if (glyphs.empty() || font == nullptr) return;
  cairo_set_font_face(cr, FontFace(font));
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
  for (const auto& [size, list] : glyphs) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, size.W * scale, 0, size.Slant ? -size.W * scale / 5 : 0, size.H * scale,
                      0, 0);
    cairo_set_font_matrix(cr, &m);
    cairo_show_glyphs(cr, list.data(), static_cast<int>(list.size()));
  }
  cairo_set_font_face(cr, nullptr);
}

// The page's ink, a colour at a time (black first): marks as paths, bitmaps as image masks
// (`images`) or as their runs.
void DrawMarks(cairo_t* cr, const Page& page, const uint8_t* font, double scale, bool images) {
  bool used[kColours] = {};
  for (const Mark& m : page.Marks) used[static_cast<int>(m.Ink)] = true;
  for (const Bitmap& b : page.Images) used[static_cast<int>(b.Ink)] = true;
  for (int colour = 0; colour < kColours; ++colour) {
    if (!used[colour]) continue;
    Colour ink = static_cast<Colour>(colour);
    SetColour(cr, ink);
    std::map<GlyphSize, std::vector<cairo_glyph_t>> glyphs;
    for (const Mark& m : page.Marks) {
      if (m.Ink != ink) continue;
      double x = m.X * scale, y = m.Y * scale, w = m.W * scale, h = m.H * scale;
      switch (m.Kind) {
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
    for (const Bitmap& b : page.Images) {
      if (b.Ink != ink) continue;
      if (images) {
        MaskImage(cr, b, scale);
      } else {
        FillRuns(cr, b, scale);
      }
    }
    ShowGlyphs(cr, font, scale, glyphs);
  }
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

double WidthPoints(Paper p) { return PaperWidth(p) * kPointsPerInch / kUnitsPerInch; }
double HeightPoints(Paper p) { return PaperHeight(p) * kPointsPerInch / kUnitsPerInch; }

void Begin(PdfWriter& w, cairo_surface_t* surface, const std::string& title) {
  w.Surface = surface;
  w.Pages = 0;
  if (!title.empty()) {
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
  }
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Yorla");
  w.Cr = cairo_create(surface);
}

bool WriteDocument(const Document& doc, PdfWriter& w, std::string& error) {
  for (const Page& p : doc.Pages) AddPdfPage(w, p, doc.Font8x16);
  return EndPdf(w, error);
}

}  // namespace

void BeginPdf(PdfWriter& w, Paper paper, const std::string& path, const std::string& title) {
  Begin(w, cairo_pdf_surface_create(path.c_str(), WidthPoints(paper), HeightPoints(paper)), title);
}

void BeginPdf(PdfWriter& w, Paper paper, std::vector<uint8_t>& out, const std::string& title) {
  out.clear();
  Begin(w,
        cairo_pdf_surface_create_for_stream(AppendBytes, &out, WidthPoints(paper),
                                            HeightPoints(paper)),
        title);
}

void AddPdfPage(PdfWriter& w, const Page& page, const uint8_t* font8x16) {
  double scale = kPointsPerInch / kUnitsPerInch;
  cairo_pdf_surface_set_size(w.Surface, page.Width * scale, page.Height * scale);
  DrawMarks(w.Cr, page, font8x16, scale, true);
  cairo_show_page(w.Cr);
  ++w.Pages;
}

bool EndPdf(PdfWriter& w, std::string& error) {
  if (w.Pages == 0) cairo_show_page(w.Cr);  // PDF needs a page
  cairo_destroy(w.Cr);
  cairo_surface_finish(w.Surface);
  cairo_status_t st = cairo_surface_status(w.Surface);
  cairo_surface_destroy(w.Surface);
  w = PdfWriter();
  if (st != CAIRO_STATUS_SUCCESS) {
    error = cairo_status_to_string(st);
    return false;
  }
  return true;
}

bool WritePdf(const Document& doc, Paper paper, const std::string& path, std::string& error,
              const std::string& title) {
  PdfWriter w;
  BeginPdf(w, paper, path, title);
  return WriteDocument(doc, w, error);
}

bool WritePdf(const Document& doc, Paper paper, std::vector<uint8_t>& out, std::string& error,
              const std::string& title) {
  PdfWriter w;
  BeginPdf(w, paper, out, title);
  return WriteDocument(doc, w, error);
}

bool WritePng(const Page& page, const uint8_t* font8x16, int dpi, const std::string& path,
              std::string& error) {
  double scale = static_cast<double>(dpi) / kUnitsPerInch;
  int w = static_cast<int>(page.Width * scale + 0.5);
  int h = static_cast<int>(page.Height * scale + 0.5);
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  DrawMarks(cr, page, font8x16, scale, false);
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

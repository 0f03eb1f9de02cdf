// The print preview on the terminal.
#include "escp/tool/preview.h"

#include <cairo.h>
#include <chafa.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "escp/cairo_pages.h"
#include "escp/interpreter.h"
#include "escp/preview_terminal.h"
#include "escp/tool/pdf_job.h"

namespace {

constexpr int kScreenCols = 80;  // the editor's screen: the page in its 80 x 24, a status row
constexpr int kPageRows = 24;
constexpr int kAnswerWaitMs = 500;  // a terminal that answers nothing is taken as cells only
constexpr int kEscWaitMs = 50;      // a lone ESC, once nothing follows it
constexpr int kCellsDpi = 90;       // the sheet as drawn before it is brought down to shapes
constexpr int kShapeDots = 8;       // dots across and down a cell of the picture chafa is given
constexpr int kInkLevel = 200;      // a pixel darker than this (0-255) is ink
constexpr int kDefaultCellWidth = 10, kDefaultCellHeight = 20;
constexpr const char kAroundTheSheet[] = "\x1b[48;5;244m";  // a grey background

int64_t NowMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

bool WriteAll(int fd, const std::string& s) {
  size_t done = 0;
  while (done < s.size()) {
    ssize_t n = write(fd, s.data() + done, s.size() - done);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// The bytes the terminal sends within `ms` (-1: however long it takes), or only the first ones
// when `first`.
std::string ReadFor(int fd, int ms, bool first) {
  std::string got;
  int64_t until = NowMs() + ms;
  for (;;) {
    int left = ms < 0 ? -1 : static_cast<int>(until - NowMs());
    if (ms >= 0 && left < 0) left = 0;
    pollfd p{fd, POLLIN, 0};
    int ready = poll(&p, 1, left);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buf[4096];
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, static_cast<size_t>(n));
    if (first) break;
  }
  return got;
}

escp::TerminalAnswers AskTerminal(int fd) {
  escp::TerminalAnswers answers;
  WriteAll(fd, escp::kPreviewQuestions);
  std::string reply;
  int64_t until = NowMs() + kAnswerWaitMs;
  while (NowMs() < until) {
    reply += ReadFor(fd, static_cast<int>(until - NowMs()), true);
    if (escp::ReadTerminalAnswers(reply, answers)) break;
  }
  escp::ReadTerminalAnswers(reply, answers);
  if (answers.CellWidth == 0) {
    // The kernel's idea of the window's pixels, where the terminal gave it one.
    winsize ws{};
    if (ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0 && ws.ws_xpixel > 0 &&
        ws.ws_ypixel > 0) {
      answers.CellWidth = ws.ws_xpixel / ws.ws_col;
      answers.CellHeight = ws.ws_ypixel / ws.ws_row;
    }
  }
  return answers;
}

// A page as pixels (cairo's ARGB32, premultiplied): drawn as a PNG at `dpi` into a file in
// memory and read back.
cairo_surface_t* PagePixels(const escp::Page& page, const uint8_t* font8x16, int dpi) {
  int fd = memfd_create("yorla-preview-page", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  std::string path = "/proc/self/fd/" + std::to_string(fd), error;
  cairo_surface_t* s = nullptr;
  if (escp::WritePng(page, font8x16, dpi, path, error)) {
    s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(s);
      s = nullptr;
    }
  }
  close(fd);
  return s;
}

// `pixels` brought down to w x h, black where any pixel of the part it stands for is dark,
// white elsewhere (BGRA, opaque).
std::vector<uint8_t> PoolInk(cairo_surface_t* pixels, int w, int h) {
  int sw = cairo_image_surface_get_width(pixels), sh = cairo_image_surface_get_height(pixels);
  int stride = cairo_image_surface_get_stride(pixels);
  const uint8_t* src = cairo_image_surface_get_data(pixels);
  std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4, 0xFF);
  for (int y = 0; y < h; ++y) {
    int y0 = y * sh / h, y1 = std::max(y0 + 1, (y + 1) * sh / h);
    for (int x = 0; x < w; ++x) {
      int x0 = x * sw / w, x1 = std::max(x0 + 1, (x + 1) * sw / w);
      bool ink = false;
      for (int sy = y0; sy < y1 && sy < sh && !ink; ++sy) {
        const uint8_t* row = src + static_cast<size_t>(sy) * stride;
        for (int sx = x0; sx < x1 && sx < sw && !ink; ++sx) {
          const uint8_t* p = row + sx * 4;  // B, G, R, A
          ink = p[3] > 0 && (p[0] + p[1] + p[2]) < kInkLevel * 3;
        }
      }
      if (ink) {
        uint8_t* o = out.data() + (static_cast<size_t>(y) * w + x) * 4;
        o[0] = o[1] = o[2] = 0;
      }
    }
  }
  return out;
}

// The page drawn for the terminal: its escape sequences and characters, its rows ending in CR LF.
std::string DrawPage(const escp::Page& page, const uint8_t* font8x16,
                     const escp::TerminalAnswers& term) {
  int cellW = term.CellWidth > 0 ? term.CellWidth : kDefaultCellWidth;
  int cellH = term.CellHeight > 0 ? term.CellHeight : kDefaultCellHeight;
  bool cells = term.Graphics == escp::PreviewGraphics::Cells;
  // The dots per inch that fit the sheet into the page area (graphics), or a picture fine
  // enough for chafa's shapes (cells).
  int dpi = kCellsDpi;
  if (!cells) {
    double byHeight = kPageRows * cellH * double(escp::kUnitsPerInch) / page.Height;
    double byWidth = kScreenCols * cellW * double(escp::kUnitsPerInch) / page.Width;
    dpi = std::max(8, static_cast<int>(std::min(byHeight, byWidth)));
  }
  cairo_surface_t* pixels = PagePixels(page, font8x16, dpi);
  if (pixels == nullptr) return "";
  int w = cairo_image_surface_get_width(pixels), h = cairo_image_surface_get_height(pixels);
  gint cols = kScreenCols, rows = kPageRows;
  if (cells) {
    chafa_calc_canvas_geometry(w, h, &cols, &rows, static_cast<gfloat>(cellW) / cellH, FALSE,
                               FALSE);
  } else {
    // The picture was drawn to fit the page area: the cells it covers.
    cols = std::min(kScreenCols, std::max(1, (w + cellW - 1) / cellW));
    rows = std::min(kPageRows, std::max(1, (h + cellH - 1) / cellH));
  }
  ChafaSymbolMap* symbols = chafa_symbol_map_new();
  chafa_symbol_map_add_by_tags(symbols, static_cast<ChafaSymbolTags>(
                                            CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_BLOCK |
                                            CHAFA_SYMBOL_TAG_HALF | CHAFA_SYMBOL_TAG_QUAD |
                                            CHAFA_SYMBOL_TAG_BRAILLE));
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_geometry(config, cols, rows);
  chafa_canvas_config_set_cell_geometry(config, cellW, cellH);
  chafa_canvas_config_set_symbol_map(config, symbols);
  if (cells) {
    // Ink as the terminal's own foreground on its own background: no colours at all.
    chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_FGBG);
    chafa_canvas_config_set_fg_color(config, 0x000000);
    chafa_canvas_config_set_bg_color(config, 0xffffff);
    chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_SYMBOLS);
  } else {
    chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
    chafa_canvas_config_set_pixel_mode(config, term.Graphics == escp::PreviewGraphics::Sixel
                                                   ? CHAFA_PIXEL_MODE_SIXELS
                                                   : CHAFA_PIXEL_MODE_KITTY);
  }
  ChafaCanvas* canvas = chafa_canvas_new(config);
  cairo_surface_flush(pixels);
  if (cells) {
    // Each shape's dot stands for many of the sheet's: it is ink when any of them is, so that
    // thin strokes (a line of text) stay visible.
    std::vector<uint8_t> pooled = PoolInk(pixels, cols * kShapeDots, rows * kShapeDots);
    chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_BGRA8_PREMULTIPLIED, pooled.data(),
                                 cols * kShapeDots, rows * kShapeDots, cols * kShapeDots * 4);
  } else {
    chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_BGRA8_PREMULTIPLIED,
                                 cairo_image_surface_get_data(pixels), w, h,
                                 cairo_image_surface_get_stride(pixels));
  }
  ChafaTermDb* db = chafa_term_db_get_default();
  ChafaTermInfo* info = chafa_term_db_get_fallback_info(db);
  GString* out = chafa_canvas_print(canvas, info);
  std::string drawn(out->str, out->len);
  g_string_free(out, TRUE);
  chafa_term_info_unref(info);
  chafa_canvas_unref(canvas);
  chafa_canvas_config_unref(config);
  chafa_symbol_map_unref(symbols);
  cairo_surface_destroy(pixels);
  std::string rows_crlf;  // the terminal is in raw mode: a line feed alone does not return
  for (char c : drawn) {
    if (c == '\n') rows_crlf += '\r';
    rows_crlf += c;
  }
  return rows_crlf;
}

std::string StatusRow(size_t page, size_t pages, const std::string& title) {
  std::string text = " Page " + std::to_string(page + 1) + " of " + std::to_string(pages) +
                     "   PgDn next  PgUp previous  Home first  End last  ESC back";
  std::string name = title.empty() ? "" : "   " + title;
  if (text.size() + name.size() <= kScreenCols) text += name;
  text.resize(kScreenCols, ' ');
  return "\x1b[" + std::to_string(kPageRows + 1) + ";1H\x1b[7m" + text + "\x1b[0m";
}

}  // namespace

int RunPreview(const escp::RenderRequest& request, const uint8_t* font8x16,
               std::vector<std::string>& messages) {
  escp::Options opt;
  escp::Document doc;
  if (!InterpretOnItsPaper(request, font8x16, opt, doc, messages)) return 1;
  if (doc.Pages.empty()) {
    escp::Page blank;
    blank.Width = escp::PaperWidth(opt.PaperSize);
    blank.Height = escp::PaperHeight(opt.PaperSize);
    doc.Pages.push_back(blank);
  }
  int tty = open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (tty < 0) {
    messages.push_back("no terminal to show the pages on");
    return 1;
  }
  termios saved, raw;
  bool modes = tcgetattr(tty, &saved) == 0;
  if (modes) {
    raw = saved;
    cfmakeraw(&raw);
    tcsetattr(tty, TCSANOW, &raw);
  }
  escp::TerminalAnswers term = AskTerminal(tty);
  std::string title = escp::RenderTitle(request);
  size_t page = 0;
  bool redraw = true;
  std::string pending;
  for (;;) {
    if (redraw) {
      std::string screen = "\x1b[?25l\x1b[0m";
      // Around a sheet drawn as a picture the screen is grey, so that its edges show.
      if (term.Graphics != escp::PreviewGraphics::Cells) screen += kAroundTheSheet;
      screen += "\x1b[H\x1b[2J";
      if (term.Graphics == escp::PreviewGraphics::Kitty) screen += "\x1b_Ga=d\x1b\\";
      screen += DrawPage(doc.Pages[page], font8x16, term);
      screen += StatusRow(page, doc.Pages.size(), title);
      WriteAll(tty, screen);
      redraw = false;
    }
    std::string got = ReadFor(tty, -1, true);
    if (got.empty()) break;  // the terminal has gone
    pending += got;
    if (pending == "\x1b") {
      std::string more = ReadFor(tty, kEscWaitMs, true);
      if (more.empty()) break;  // ESC alone
      pending += more;
    }
    size_t used = 0;
    escp::PreviewKey key = escp::ReadPreviewKey(pending, used);
    if (key == escp::PreviewKey::Partial) continue;
    pending.erase(0, used);
    if (key == escp::PreviewKey::Back) break;
    size_t last = doc.Pages.size() - 1;
    size_t want = key == escp::PreviewKey::Next       ? std::min(page + 1, last)
                  : key == escp::PreviewKey::Previous ? (page == 0 ? 0 : page - 1)
                  : key == escp::PreviewKey::First    ? 0
                  : key == escp::PreviewKey::Last     ? last
                                                      : page;
    redraw = want != page;
    page = want;
  }
  std::string leave = "\x1b[0m\x1b[H\x1b[2J";
  if (term.Graphics == escp::PreviewGraphics::Kitty) leave += "\x1b_Ga=d\x1b\\";
  WriteAll(tty, leave);
  if (modes) tcsetattr(tty, TCSANOW, &saved);
  close(tty);
  return 0;
}

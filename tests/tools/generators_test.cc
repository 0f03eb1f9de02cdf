// The build's generators refuse malformed data with the file, the line and what is wrong,
// rather than building a table or a font file from it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

// Both paths end in a slash because file and tool names are appended to them as they are.
const std::string kData = std::string(YORLA_SOURCE_DIR) + "/data/";
const std::string kTools = std::string(YORLA_BUILD_DIR) + "/";

// The inputs of each generator, in the order of its command line.
const std::vector<std::string> kGlyphTablesInputs = {"glyphs/rom-8x8.txt", "glyphs/rom-8x14.txt",
                                                     "glyphs/rom-8x16.txt"};
const std::vector<std::string> kCharsetInputs = {"charset.txt"};
const std::vector<std::string> kFontFileInputs = {
    "layout.txt",          "charset.txt",          "glyphs/rom-8x8.txt",
    "glyphs/rom-8x16.txt", "glyphs/yorla-8x8.txt", "glyphs/yorla-8x16.txt"};
const std::vector<std::string> kMessagesInputs = {"messages.txt"};

// What each generator writes after its inputs: one file, or the message file and the header.
std::vector<std::string> Outputs(const std::string& tool) {
  if (tool == "make_messages") return {"out", "out.h"};
  return {"out"};
}

// One run of a generator with at most one input spoilt. RunTool does the spoiling and the running;
// What and Message serve only the test that expects refusals.
struct Case {
  const char* What;
  const char* Tool;
  // Points to one of the lists above, which outlive every case.
  const std::vector<std::string>* Inputs;
  // Must be spelt exactly as in Inputs, since RunTool finds the file to spoil by comparing the two
  // strings.
  const char* File;     // the input spoilt
  std::string From;     // first occurrence replaced ...
  std::string To;       // ... by this
  const char* Message;  // expected in the tool's error output
};

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  // A From that no longer occurs in the data fails the test here, so a case cannot quietly run on
  // unspoilt input after the data has been edited. It is an EXPECT because gtest's ASSERT macros
  // cannot be used in a function that returns a value.
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << "\"" << from << "\" is not in the data";
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The "code N" line of an 8 x 8 glyph and its eight rows; with rowsOnly just the rows.
std::string GlyphBlock(const std::string& file, int code, bool rowsOnly = false) {
  std::string text = ReadHostFile(kData + file);
  // The newline in front ties the match to the start of a line, so a commented-out glyph is not
  // found; the blank behind the number keeps code 12 from matching code 128.
  size_t at = text.find("\ncode " + std::to_string(code) + " ");
  if (at == std::string::npos) return "";
  // The search starts past the newline that opened the match and so finds the end of the "code"
  // line; rows is the first character after it.
  size_t rows = text.find('\n', at + 1) + 1;
  // Eight rows of eight characters and a line end make 8 * 9 = 72 characters. The "code" line adds
  // rows - at - 1, its own line end included: 15 for "code 65 U+0041", so 87 in all.
  return rowsOnly ? text.substr(rows, 8 * 9) : text.substr(at + 1, rows - at - 1 + 8 * 9);
}

// Runs the tool on the committed data with one input spoilt; its exit status and its errors.
int RunTool(const Case& c, const TempDir& dir, std::string& errors) {
  std::string command = kTools + c.Tool;
  for (const std::string& name : *c.Inputs) {
    std::string path = kData + name;
    if (name == c.File) {
      // The spoilt copy goes into the temporary directory and takes the original's place on the
      // command line, so the committed file is only read. Its name is what the test later looks
      // for in the error output.
      path = dir / "spoilt.txt";
      WriteHostFile(path, Replace(ReadHostFile(kData + name), c.From, c.To));
    }
    command += " '" + path + "'";
  }
  // The / binds tighter than the +, so the directory and the name are joined before the quotes go
  // round them. The quotes let a path hold blanks.
  for (const std::string& out : Outputs(c.Tool)) command += " '" + dir / out + "'";
  // std::system gives back only a status, so the error output is caught in a file and read from
  // there.
  command += " 2>'" + dir / "errors" + "'";
  int status = std::system(command.c_str());
  errors = dir.Read("errors");
  return status;
}

// The counterpart of the refusals below: each generator accepts the data as committed, so a
// refusal there is due to what was spoilt.
TEST(Generators, CommittedDataBuilds) {
  for (auto [tool, inputs] : {std::pair{"make_glyph_tables", &kGlyphTablesInputs},
                              std::pair{"make_charset_table", &kCharsetInputs},
                              std::pair{"make_font_file", &kFontFileInputs},
                              std::pair{"make_messages", &kMessagesInputs}}) {
    // A new directory for each tool, because they all write a file named "out" and one left by the
    // tool before would pass for this one's.
    TempDir dir;
    std::string errors;
    // File names none of the inputs, so RunTool passes them all unchanged.
    Case c{"none", tool, inputs, "", "", "", ""};
    EXPECT_EQ(RunTool(c, dir, errors), 0) << tool << ": " << errors;
    for (const std::string& out : Outputs(tool)) EXPECT_TRUE(dir.Exists(out)) << tool << " " << out;
  }
}

TEST(Generators, MalformedDataIsRefused) {
  // Each entry makes one small change, with enough text around it to hit the intended line.
  // Putting "# " in front of a line takes it out; for a glyph this leaves its rows behind, hence
  // the complaint about finding "........". Scan codes are hexadecimal in the data but decimal in
  // the errors: 0x22 is 34, and 0x36 is 54, one past the last. The equal-shape entry keeps the
  // heading of code 128 and puts the ROM rows of code 65 under it.
  const Case cases[] = {
      {"a row with another character", "make_glyph_tables", &kGlyphTablesInputs,
       "glyphs/rom-8x8.txt", "code 65 U+0041\n....#...", "code 65 U+0041\n....x...",
       "expected a row of eight"},
      {"a row too short", "make_glyph_tables", &kGlyphTablesInputs, "glyphs/rom-8x16.txt",
       "code 66 U+0042\n........", "code 66 U+0042\n.......", "expected a row of eight"},
      {"a glyph given twice", "make_glyph_tables", &kGlyphTablesInputs, "glyphs/rom-8x14.txt",
       "code 67 ", "code 66 ", "given twice"},
      {"a glyph missing", "make_glyph_tables", &kGlyphTablesInputs, "glyphs/rom-8x8.txt",
       "code 127 ", "# code 127 ", "expected \"code N\", found \"........\""},
      {"a code out of range", "make_glyph_tables", &kGlyphTablesInputs, "glyphs/rom-8x8.txt",
       "code 127 ", "code 128 ", "outside 0-127"},
      {"the wrong size", "make_glyph_tables", &kGlyphTablesInputs, "glyphs/rom-8x14.txt",
       "font 8x14", "font 8x16", "expected \"font 8x14\""},
      {"a character twice", "make_charset_table", &kCharsetInputs, "charset.txt",
       "161   U+0430  а", "161   U+0410  А", "already code 128"},
      {"a code without character", "make_charset_table", &kCharsetInputs, "charset.txt",
       "\n200 ", "\n# 200 ", "no character for code 200"},
      {"a shown character that differs", "make_charset_table", &kCharsetInputs, "charset.txt",
       "128   U+0410  А", "128   U+0410  Б", "does not match"},
      {"a control character", "make_charset_table", &kCharsetInputs, "charset.txt",
       "1     U+263A  ☺", "1     U+0007", "control character"},
      {"a bad code point", "make_charset_table", &kCharsetInputs, "charset.txt",
       "65    U+0041", "65    U+00G1", "bad code point"},
      {"a layout character outside the set", "make_font_file", &kFontFileInputs, "layout.txt",
       "0x10  Q          й", "0x10  Q          é", "not in the character set"},
      {"a scan code missing", "make_font_file", &kFontFileInputs, "layout.txt", "\n0x22 ",
       "\n# 0x22 ", "no line for scan code 34"},
      {"a scan code beyond the table", "make_font_file", &kFontFileInputs, "layout.txt",
       "\n0x00 ", "\n0x36 ", "outside 0-53"},
      {"a column missing", "make_font_file", &kFontFileInputs, "layout.txt",
       "0x10  Q          й   Й   --  --", "0x10  Q          й   Й   --", "expected \"scan key"},
      {"an 8 x 8 shape the read-back cannot tell from a ROM glyph", "make_font_file",
       &kFontFileInputs, "glyphs/yorla-8x8.txt", GlyphBlock("glyphs/yorla-8x8.txt", 128),
       "code 128 U+0410\n" + GlyphBlock("glyphs/rom-8x8.txt", 65, true), "same shape as code 65"},
      {"an 8 x 16 glyph where the ROM shape stays", "make_font_file", &kFontFileInputs,
       "glyphs/yorla-8x16.txt", "code 128 ", "code 179 ", "keeps the ROM shape"},
      {"a message name given twice", "make_messages", &kMessagesInputs, "messages.txt",
       "FileNotFound            002", "InvalidFunction         002", "is given on line"},
      {"a message number given twice", "make_messages", &kMessagesInputs, "messages.txt",
       "PathNotFound            003", "PathNotFound            002", "is given on line"},
      {"a message name that is no name", "make_messages", &kMessagesInputs, "messages.txt",
       "DiskFull ", "disk-full ", "bad name \"disk-full\""},
      {"a message number not of three digits", "make_messages", &kMessagesInputs,
       "messages.txt", "DiskFull                039", "DiskFull                39",
       "expected a number of three digits"},
      {"a message out of order", "make_messages", &kMessagesInputs, "messages.txt",
       "DiskFull                039", "DiskFull                034", "out of order"},
      {"a message without text", "make_messages", &kMessagesInputs, "messages.txt",
       "039 Disk full", "039", "no text after the number"},
      {"two blanks before a message's text", "make_messages", &kMessagesInputs, "messages.txt",
       "039 Disk full", "039  Disk full", "one blank between number and text"},
  };
  for (const Case& c : cases) {
    // The cases share the checks below, so a failure needs this to tell which one it was.
    SCOPED_TRACE(c.What);
    TempDir dir;
    std::string errors;
    EXPECT_NE(RunTool(c, dir, errors), 0);
    // A non-zero status is not enough: no output may be left behind, neither the message file nor
    // the header in the case of make_messages.
    for (const std::string& out : Outputs(c.Tool)) EXPECT_FALSE(dir.Exists(out)) << out;
    // The expected text shows that the tool refused for the intended reason and not, say, because
    // it could not open a file.
    EXPECT_NE(errors.find(c.Message), std::string::npos) << errors;
    EXPECT_NE(errors.find("spoilt.txt"), std::string::npos) << errors;
  }
}

}  // namespace

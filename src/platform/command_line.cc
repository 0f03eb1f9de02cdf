// Splitting the command line into the platform's options and the program's parameters.
#include "platform/command_line.h"

#include <cstring>

#include "platform/pc.h"

namespace {

// The "=" is part of each prefix, so a bare "--printer" matches nothing here and is refused as an
// unknown option; --encoding and --paper are also tested as whole words, with the value in the
// next argument.
constexpr const char* kPrinterOption = "--printer=";
constexpr const char* kEncodingOption = "--encoding=";
constexpr const char* kPaperOption = "--paper=";
// Clamping to this keeps a huge +N inside int32_t, and keeps n * 10 + 9 far inside int64_t on the
// next digit.
constexpr int32_t kMaxStartLine = 1000000000;

// The length test makes "/e" a switch but leaves "/etc" a path. The caller asks this only from the
// second parameter on, so a first parameter "/e" is still the file.
bool IsDisplaySwitch(const std::string& a) {
  return a.size() == 2 && a[0] == '/' && std::strchr("CcEeVvNn", a[1]) != nullptr;
}

// "+N" with N a line number of at least 1.
bool IsStartLine(const std::string& a, int32_t& line) {
  if (a.size() < 2 || a[0] != '+') return false;
  int64_t n = 0;
  for (size_t i = 1; i < a.size(); ++i) {
    if (a[i] < '0' || a[i] > '9') return false;
    n = n * 10 + (a[i] - '0');
    // Clamped inside the loop rather than after it, so the remaining characters are still checked:
    // "+99999999999" gives 1000000000, while "+99999999999x" is rejected.
    if (n > kMaxStartLine) n = kMaxStartLine;
  }
  // Written even for "+0", where the result is false; the caller reads line only after true. "+0"
  // then falls through to the unknown-option error.
  line = static_cast<int32_t>(n);
  return n >= 1;
}

// Compares without hyphens and with ASCII letters raised, so "utf-8" and "UTF8" are the same name;
// other punctuation counts, and "utf_8" does not match.
bool IsUtf8Name(const std::string& name) {
  std::string n;
  for (char c : name) {
    if (c != '-') n += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  }
  return n == "UTF8";
}

// Only the first error is kept. Parsing goes on after it, so other fields may be filled as well,
// and Error has to be tested before they are relied on.
void Fail(CommandLine& cl, const std::string& why) {
  if (cl.Error.empty()) cl.Error = why;
}

}  // namespace

// Each word goes to the first branch that fits, so the order of the tests is the grammar: a value
// owed to an earlier option is taken before the word is looked at as an option, except that
// --paper is still recognised while a conversion or encoding name is awaited. Checks that need the
// whole line, such as a missing last value, follow the loop.
CommandLine SplitCommandLine(const std::vector<std::string>& args) {
  CommandLine cl;
  bool options = true;
  int convertArgs = 0;  // names still to come after --to-utf8 or --from-utf8
  bool encodingArg = false;  // the name after --encoding is still to come
  bool paperNext = false;  // "--paper" came: its value is next
  int32_t line = 0;
  std::vector<std::string> params;
  auto takePaper = [&](const std::string& value) {
    if (value == "a4" || value == "letter") {
      cl.Paper = value;
    } else {
      Fail(cl, "--paper takes a4 or letter, not \"" + value + "\"");
    }
  };
  for (const std::string& a : args) {
    if (paperNext) {
      paperNext = false;
      takePaper(a);
    } else if (options && a == "--paper") {
      paperNext = true;
    } else if (options && a.rfind(kPaperOption, 0) == 0) {
      takePaper(a.substr(std::string(kPaperOption).size()));
    } else if (convertArgs > 0) {
      (convertArgs-- == 2 ? cl.ConvertIn : cl.ConvertOut) = a;
    } else if (encodingArg) {
      encodingArg = false;
      cl.Encoding = a;
    } else if (options && a == "--") {
      options = false;
    } else if (options && (a == "--help" || a == "-h")) {
      cl.Help = true;
    } else if (options && (a == "--recover" || a == "-r")) {
      cl.Recover = true;
    } else if (options && (a == "--version" || a == "-V")) {
      cl.Version = true;
    } else if (options && (a == "--utf8" || a == "--dos")) {
      cl.NewFilesOwn = a == "--dos";
    } else if (options && a == "--encoding") {
      encodingArg = true;
    } else if (options && a.rfind(kEncodingOption, 0) == 0) {
      cl.Encoding = a.substr(std::string(kEncodingOption).size());
      if (cl.Encoding.empty()) Fail(cl, "--encoding needs a name: --encoding NAME");
    } else if (options && (a == "--to-utf8" || a == "--from-utf8")) {
      cl.Conversion = a == "--to-utf8" ? CommandLine::Convert::ToUtf8
                                       : CommandLine::Convert::FromUtf8;
      // Counts down as names arrive: at 2 the word becomes ConvertIn, at 1 ConvertOut, and at 0
      // words are read as usual again. Anything left after the loop means a name was missing.
      convertArgs = 2;
    } else if (options && a.rfind(kPrinterOption, 0) == 0) {
      cl.PrinterPath = a.substr(std::string(kPrinterOption).size());
      if (cl.PrinterPath.empty()) Fail(cl, "--printer needs a path: --printer=PATH");
    } else if (options && IsStartLine(a, line)) {
      if (cl.StartLine == 0) cl.StartLine = line;  // the first +N counts
    } else if (options && a.size() >= 2 && (a[0] == '-' || a[0] == '+')) {
      // Not an option: never taken as a file name, which "--" lets through.
      Fail(cl, "unknown option '" + a + "' (a file of that name: yorla -- " + a + ")");
    } else {
      params.push_back(a);
    }
  }
  if (encodingArg) Fail(cl, "--encoding needs a name: --encoding NAME");
  // UTF-8 is what files are without the option; a name iconv does not know is refused.
  if (IsUtf8Name(cl.Encoding)) cl.Encoding.clear();
  if (!cl.Encoding.empty() && !RecodeKnown(cl.Encoding)) {
    Fail(cl, "unknown encoding " + cl.Encoding + " (iconv -l lists the names)");
  }
  if (convertArgs > 0) Fail(cl, "--to-utf8 and --from-utf8 need two names: IN OUT");
  if (paperNext) Fail(cl, "--paper needs a4 or letter");
  // The file (the first parameter) and the first display switch after it; names beyond the one
  // file are not taken.
  bool haveSwitch = false;
  // The parameters "a.txt", "/v", "b.txt", "/e" give Params {"a.txt", "/v"} and Ignored {"b.txt",
  // "/e"}: a second switch is treated like a surplus name.
  for (size_t i = 0; i < params.size(); ++i) {
    if (i == 0) {
      // "-" gets this far because the unknown-option test wants at least two characters; a "--"
      // before it makes no difference.
      if (params[0] == "-") {
        Fail(cl, "cannot edit standard input ('-'): the keys come from the terminal; name a file");
      }
      cl.Params.push_back(params[0]);
    } else if (IsDisplaySwitch(params[i]) && !haveSwitch) {
      cl.Params.push_back(params[i]);
      haveSwitch = true;
    } else {
      cl.Ignored.push_back(params[i]);
    }
  }
  return cl;
}

CommandLine SplitCommandLine(int argc, const char* const* argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return SplitCommandLine(args);
}

// Nothing ties this text to the parser: an option added to SplitCommandLine shows up here only
// when its lines are written too.
std::vector<std::string> UsageText() {
  return {
      "Usage: yorla [options] [+LINE] [file] [/C | /E | /V | /N]",
      "A text editor and word processor for Russian and English text.",
      "",
      "  file            the text file to edit: a Linux path or a DOS name",
      "  +LINE           start on line LINE of the file",
      "  /C /E /V /N     display: CGA graphics, EGA, VGA, or none",
      "  --printer=PATH  printer output to PATH: a file appended to, or a device such",
      "                  as /dev/usb/lp0 (lpt1.prn: in the start directory); without",
      "                  it: the CUPS default printer when CUPS answers, else pdf:",
      "  --printer=cups:QUEUE  print each job through CUPS on QUEUE (cups: alone: the",
      "                  default queue), drawn as the dot-matrix printer would print it",
      "  --printer=pdf:PATH  write each job as the PDF file PATH (pdf: alone: NAME.pdf",
      "                  beside the printed text), replaced whole",
      "  --paper a4|letter  the sheets of those jobs (default: the locale's paper for",
      "                  pdf:, the queue's for cups:)",
      "  --dos           new texts take the editor's own form (CR LF, end marks);",
      "                  without it they are UTF-8 texts with LF ends (--utf8)",
      "  --encoding NAME read and write files in NAME (KOI8-R, CP1251, CP866,",
      "                  ISO-8859-5 or any iconv knows) instead of UTF-8",
      "  --to-utf8 IN OUT, --from-utf8 IN OUT",
      "                  convert a file from the editor's own form to UTF-8, or back;",
      "                  exit status 0 when converted, 1 when IN cannot be converted",
      "                  (its line and column are named) or a file cannot be read or",
      "                  written, 2 for a wrong command line",
      "  -r, --recover [file]",
      "                  list the journals of unsaved changes a session left (killed,",
      "                  its terminal gone); with a file: write its recovered text",
      "                  beside it (file.rec, never over a file) and remove the journal",
      "  -h, --help      show this text and end",
      "  -V, --version   show the version and end",
      "  --              end of the options: yorla -- -x edits the file named -x",
      "",
      "Drive C: is the Linux root directory; C:\\YORLA\\ is the program's own directory.",
      "Exit status: 0 after quitting, 1 after a fatal error, 2 for a wrong command",
      "line, 128+N when signal N ended it (unsaved text is then kept in a .SAV file).",
  };
}

// The program's command line: the platform's own options come off it before the program sees
// its parameters. Both hosts use this.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr const char* kVersionText = "Yorla 1.05";

struct CommandLine {
  bool Help = false;         // --help or -h
  bool Version = false;      // --version or -V
  std::string PrinterPath;   // --printer=PATH; "" when not given
  std::string Paper;         // --paper a4|letter: the sheets of a converted job; "" = not given
  bool NewFilesOwn = false;  // --dos: new texts take the own form (--utf8, the default, not)
  std::string Encoding;      // --encoding NAME: files are read and written in NAME
  // --to-utf8 IN OUT or --from-utf8 IN OUT: convert a file between the forms and end
  enum class Convert { None, ToUtf8, FromUtf8 } Conversion = Convert::None;
  std::string ConvertIn, ConvertOut;
  // --recover or -r: the journals of unsaved changes listed, or the one of the file named
  // (the first parameter) recovered beside it, without the editor's screen
  bool Recover = false;
  int32_t StartLine = 0;     // +N: the line to start on; 0 when not given
  std::vector<std::string> Params;  // for the program: the file, then a display switch
  std::vector<std::string> Ignored;  // further file names, which the editor does not take
  std::string Error;         // one line: an option the platform does not know (any word of "-"
                             // or "+" before "--"), a --printer without a path, or "-"
                             // (standard input) as the file
};

// Splits the arguments after the program name. Options start with "--" (and -h, -V); a lone
// "--" ends them, and everything after it is a parameter. "+N" asks to start on line N. Any
// other word starting with "-" or "+" before "--" is refused (Error names it). The program takes one file and one display switch (/C, /E, /V, /N): the first
// parameter, and the first switch after it; other names are left in Ignored.
CommandLine SplitCommandLine(const std::vector<std::string>& args);
CommandLine SplitCommandLine(int argc, const char* const* argv);  // argv[0] is the program

// The usage --help prints, one line each; the key list follows it (help/key_list.h).
std::vector<std::string> UsageText();

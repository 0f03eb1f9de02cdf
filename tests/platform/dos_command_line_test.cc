// The platform's own options come off the command line; the rest reaches the program in order.
#include <gtest/gtest.h>

#include "platform/command_line.h"

namespace {

using Args = std::vector<std::string>;

TEST(CommandLine, SplitsPlatformOptionsFromParameters) {
  struct Case {
    Args In;
    bool Help, Version;
    std::string Printer;
    int32_t StartLine;
    Args Params, Ignored;
    bool Error;
  } cases[] = {
      {{}, false, false, "", 0, {}, {}, false},
      {{"letter.txt", "/C"}, false, false, "", 0, {"letter.txt", "/C"}, {}, false},
      {{"--printer=/dev/usb/lp0", "a.txt"}, false, false, "/dev/usb/lp0", 0, {"a.txt"}, {}, false},
      {{"a.txt", "--version"}, false, true, "", 0, {"a.txt"}, {}, false},
      {{"-V"}, false, true, "", 0, {}, {}, false},
      {{"-h", "a.txt"}, true, false, "", 0, {"a.txt"}, {}, false},
      {{"--help", "--printer=out.prn"}, true, false, "out.prn", 0, {}, {}, false},
      {{"--", "--help", "-x"}, false, false, "", 0, {"--help"}, {"-x"}, false},
      {{"--printer="}, false, false, "", 0, {}, {}, true},
      {{"--colour", "a.txt"}, false, false, "", 0, {"a.txt"}, {}, true},
      // +N: the line to start on (the first one given); after "--" it is a name
      {{"+120", "a.txt"}, false, false, "", 120, {"a.txt"}, {}, false},
      {{"a.txt", "+5"}, false, false, "", 5, {"a.txt"}, {}, false},
      {{"+7", "a.txt", "+5"}, false, false, "", 7, {"a.txt"}, {}, false},
      {{"--", "+5", "a.txt"}, false, false, "", 0, {"+5"}, {"a.txt"}, false},
      // a word of "-" or "+" that is no option is refused, never opened as a new file
      {{"+0", "a.txt"}, false, false, "", 0, {"a.txt"}, {}, true},
      {{"+x"}, false, false, "", 0, {}, {}, true},
      {{"+abc", "a.txt"}, false, false, "", 0, {"a.txt"}, {}, true},
      {{"-x"}, false, false, "", 0, {}, {}, true},
      {{"a.txt", "-w"}, false, false, "", 0, {"a.txt"}, {}, true},
      {{"-", "a.txt"}, false, false, "", 0, {"-"}, {"a.txt"}, true},
      {{"--", "-x", "+abc"}, false, false, "", 0, {"-x"}, {"+abc"}, false},
      // one file and one display switch; further names are named, not taken
      {{"a.txt", "b.txt", "/e", "c.txt", "/C"}, false, false, "", 0, {"a.txt", "/e"},
       {"b.txt", "c.txt", "/C"}, false},
      // standard input cannot be edited: the keys come from the terminal
      {{"-"}, false, false, "", 0, {"-"}, {}, true},
  };
  for (const Case& c : cases) {
    CommandLine cl = SplitCommandLine(c.In);
    std::string where = c.In.empty() ? "(none)" : c.In[0];
    EXPECT_EQ(cl.Help, c.Help) << where;
    EXPECT_EQ(cl.Version, c.Version) << where;
    EXPECT_EQ(cl.PrinterPath, c.Printer) << where;
    EXPECT_EQ(cl.StartLine, c.StartLine) << where;
    EXPECT_EQ(cl.Params, c.Params) << where;
    EXPECT_EQ(cl.Ignored, c.Ignored) << where;
    EXPECT_EQ(!cl.Error.empty(), c.Error) << where;
  }
  const char* argv[] = {"yorla", "--version", "x.txt"};
  CommandLine cl = SplitCommandLine(3, argv);
  EXPECT_TRUE(cl.Version);
  EXPECT_EQ(cl.Params, Args{"x.txt"});
  EXPECT_EQ(std::string(kVersionText), "Yorla 1.05");
}

// --recover and -r ask for the journals: alone to list them, with a file to recover its own.
TEST(CommandLine, RecoverTakesAFile) {
  struct Case {
    Args In;
    bool Recover;
    Args Params;
  } cases[] = {
      {{"-r"}, true, {}},
      {{"--recover", "letter.txt"}, true, {"letter.txt"}},
      {{"letter.txt", "-r"}, true, {"letter.txt"}},
      {{"--", "-r"}, false, {"-r"}},
  };
  for (const Case& c : cases) {
    CommandLine cl = SplitCommandLine(c.In);
    EXPECT_EQ(cl.Recover, c.Recover) << c.In[0];
    EXPECT_EQ(cl.Params, c.Params) << c.In[0];
    EXPECT_TRUE(cl.Error.empty()) << c.In[0];
  }
}

// The message names the refused word on one line.
TEST(CommandLine, ARefusedWordIsNamed) {
  for (const char* word : {"-x", "+abc", "-", "--colour", "+0"}) {
    CommandLine cl = SplitCommandLine(Args{word});
    EXPECT_NE(cl.Error.find(word), std::string::npos) << word << ": " << cl.Error;
    EXPECT_EQ(cl.Error.find('\n'), std::string::npos) << word;
  }
}

TEST(CommandLine, PaperOfTheConvertedJobs) {
  const struct {
    std::vector<std::string> Args;
    std::string Paper;  // "!" = refused
  } cases[] = {
      {{"a.txt"}, ""},
      {{"--paper", "letter", "a.txt"}, "letter"},
      {{"--paper=a4", "a.txt"}, "a4"},
      {{"--paper", "a5", "a.txt"}, "!"},
      {{"--paper"}, "!"},
      {{"--", "--paper", "letter"}, ""},
  };
  for (const auto& c : cases) {
    CommandLine cl = SplitCommandLine(c.Args);
    std::string line;
    for (const std::string& a : c.Args) line += a + " ";
    EXPECT_EQ(!cl.Error.empty(), c.Paper == "!") << line << cl.Error;
    if (c.Paper != "!") {
      EXPECT_EQ(cl.Paper, c.Paper) << line;
    }
  }
}

TEST(CommandLine, NewFileFormAndLegacyEncoding) {
  const struct {
    std::vector<std::string> Args;
    bool Own;
    std::string Encoding;  // "!" = refused
  } cases[] = {
      {{"a.txt"}, false, ""},
      {{"--dos", "a.txt"}, true, ""},
      {{"--utf8", "a.txt"}, false, ""},
      {{"--encoding", "KOI8-R", "a.txt"}, false, "KOI8-R"},
      {{"--encoding=CP1251", "--dos"}, true, "CP1251"},
      {{"--encoding", "UTF-8"}, false, ""},
      {{"--encoding", "NO-SUCH-SET"}, false, "!"},
      {{"--encoding"}, false, "!"},
      {{"--encoding="}, false, "!"},
  };
  for (const auto& c : cases) {
    CommandLine cl = SplitCommandLine(c.Args);
    std::string line;
    for (const std::string& a : c.Args) line += a + " ";
    EXPECT_EQ(!cl.Error.empty(), c.Encoding == "!") << line << cl.Error;
    if (c.Encoding == "!") continue;
    EXPECT_EQ(cl.NewFilesOwn, c.Own) << line;
    EXPECT_EQ(cl.Encoding, c.Encoding) << line;
  }
}

// The keys follow the usage in --help (tests/help/key_list_test.cc).
TEST(CommandLine, UsageFitsEightyColumnsAndNamesTheOptions) {
  std::string all;
  for (const std::string& line : UsageText()) {
    EXPECT_LE(line.size(), 80u) << line;
    all += line + "\n";
  }
  for (const char* key : {"-h", "-V", "+LINE", "--printer", "--encoding", "--dos", "--"}) {
    EXPECT_NE(all.find(key), std::string::npos) << key;
  }
}

}  // namespace

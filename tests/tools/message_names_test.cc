// Messages are named once, in data/messages.txt (the generated ui/message_numbers.h): the code
// and the tests never write a message's number, and every name given there is used or marked
// "kept" (it stays in the message file for a code that reaches it as a number).
//
// The rules read the source as text, comments and quoted strings left out:
// - a message procedure is never given a number (0, "no message", aside);
// - where a name ending in Message holds or yields a message (LastMessage, a case's Message,
//   EndMessage()), the comparison or statement it stands in has no number but 0;
// - no constant named as a message (kMsg..., ...Message, ...Msg) is defined by a number.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

const std::string kSource = YORLA_SOURCE_DIR;
const char* const kScanned[] = {"src", "tests", "bench"};
const char kThisFile[] = "tests/tools/message_names_test.cc";  // its table holds what is refused

// The text with comments and the contents of string and character literals blanked out, line
// ends kept, so that a rule never matches what a comment or a message's text says.
std::string CodeOnly(const std::string& text) {
  std::string out = text;
  enum { Code, Line, Block, Str, Chr } state = Code;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    switch (state) {
      case Code:
        if (c == '/' && next == '/') {
          state = Line;
          out[i] = ' ';
        } else if (c == '/' && next == '*') {
          state = Block;
          out[i] = ' ';
        } else if (c == '"' && i > 0 && text[i - 1] == 'R') {
          // A raw string: blank up to its closing )delimiter".
          const size_t open = text.find('(', i);
          const std::string close = ")" + text.substr(i + 1, open - i - 1) + "\"";
          const size_t end = open == std::string::npos ? open : text.find(close, open);
          const size_t last = end == std::string::npos ? text.size() : end + close.size() - 1;
          for (size_t j = i + 1; j < last; ++j) {
            if (out[j] != '\n') out[j] = ' ';
          }
          i = last;
        } else if (c == '"') {
          state = Str;
        } else if (c == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(text[i - 1])))) {
          state = Chr;  // (a quote after a digit separates digits: 1'000)
        }
        break;
      case Line:
        if (c == '\n') state = Code;
        else out[i] = ' ';
        break;
      case Block:
        if (c == '*' && next == '/') {
          out[i] = out[i + 1] = ' ';
          ++i;
          state = Code;
        } else if (c != '\n') {
          out[i] = ' ';
        }
        break;
      case Str:
      case Chr:
        if (c == '\\') {
          out[i] = ' ';
          if (i + 1 < text.size() && text[i + 1] != '\n') out[++i] = ' ';
        } else if (c == (state == Str ? '"' : '\'')) {
          state = Code;
        } else if (c != '\n') {
          out[i] = ' ';
        }
        break;
    }
  }
  return out;
}

// What the balanced parentheses opening at `open` hold.
std::string Group(const std::string& code, size_t open) {
  size_t end = open + 1;
  for (int inner = 0; end < code.size(); ++end) {
    if (code[end] == '(') ++inner;
    if (code[end] == ')' && inner-- == 0) break;
  }
  return code.substr(open + 1, end - open - 1);
}

// The part of the code where a message held by the name at `at` (of `length` characters) is
// read or set: what the innermost parentheses around it hold (a comparison's macro, a
// condition); else a call's arguments; else its statement.
std::string MessageUse(const std::string& code, size_t at, size_t length) {
  int depth = 0;
  for (size_t i = at; i-- > 0;) {
    const char c = code[i];
    if (c == ')') ++depth;
    if (c == '(' && depth-- == 0) return Group(code, i);
    if (depth == 0 && (c == ';' || c == '{' || c == '}')) break;
  }
  const size_t after = code.find_first_not_of(" \t\n", at + length);
  if (after != std::string::npos && code[after] == '(') return Group(code, after);
  const size_t from = code.find_last_of(";{}", at);
  const size_t to = code.find_first_of(";{}", at);
  const size_t first = from == std::string::npos ? 0 : from + 1;
  return code.substr(first, to == std::string::npos ? to : to - first);
}

// What the rules refuse in one file's text: "line N: the line" for each.
std::vector<std::string> BareNumbers(const std::string& text) {
  static const std::regex kCall(
      R"(\b(ReportError|ShowMessage|ShowMessageWith|ShowMessageBox|MessageText|MessageQuestion|ShowBriefMessage)\s*\(\s*([0-9]+)\b)");
  static const std::regex kNumber(R"((^|[^\w.])([1-9][0-9]*|0[xX][0-9a-fA-F]+)\b)");
  static const std::regex kConstant(
      R"(\b(kMsg\w*|k\w*Message|k\w*Msg)\s*(=|\{)\s*[0-9]+\s*[;,}])");
  // LastMessage, a case's Message, EndMessage(): what holds or yields a message number.
  static const std::regex kHolder(R"(\b(?:[A-Z]\w*)?Message\b)");
  const std::string code = CodeOnly(text);
  std::set<size_t> bad;  // the offsets of what is refused
  for (std::sregex_iterator it(code.begin(), code.end(), kCall), end; it != end; ++it) {
    if (std::stoi((*it)[2]) != 0) bad.insert(static_cast<size_t>(it->position()));
  }
  for (std::sregex_iterator it(code.begin(), code.end(), kConstant), end; it != end; ++it) {
    bad.insert(static_cast<size_t>(it->position()));
  }
  for (std::sregex_iterator it(code.begin(), code.end(), kHolder), end; it != end; ++it) {
    const std::string use =
        MessageUse(code, static_cast<size_t>(it->position()), static_cast<size_t>(it->length()));
    if (std::regex_search(use, kNumber)) bad.insert(static_cast<size_t>(it->position()));
  }
  std::vector<std::string> found;
  std::set<int> lines;
  for (size_t at : bad) {
    const int n = 1 + static_cast<int>(std::count(code.begin(), code.begin() + at, '\n'));
    if (!lines.insert(n).second) continue;
    const size_t from = text.rfind('\n', at) == std::string::npos ? 0 : text.rfind('\n', at) + 1;
    found.push_back("line " + std::to_string(n) + ": " + text.substr(from, text.find('\n', at) - from));
  }
  return found;
}

std::vector<std::string> SourceFiles() {
  std::vector<std::string> files;
  for (const char* dir : kScanned) {
    for (const auto& e : std::filesystem::recursive_directory_iterator(kSource + "/" + dir)) {
      const std::string ext = e.path().extension().string();
      if (!e.is_regular_file() || (ext != ".cc" && ext != ".h")) continue;
      const std::string rel = std::filesystem::relative(e.path(), kSource).string();
      if (rel != kThisFile) files.push_back(rel);
    }
  }
  return files;
}

struct MessageLine {
  std::string Name;
  bool Kept;
  int Line;
};

// The names of data/messages.txt, as tools/make_messages reads them (it refuses a bad line).
std::vector<MessageLine> MessageNames() {
  std::vector<MessageLine> names;
  std::istringstream lines(ReadHostFile(kSource + "/data/messages.txt"));
  std::string line;
  for (int n = 1; std::getline(lines, line); ++n) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string name, second;
    words >> name >> second;
    names.push_back({name, second == "kept", n});
  }
  return names;
}

TEST(MessageNames, RulesFindBareNumbers) {
  struct Case {
    const char* Text;
    size_t Found;
  };
  const Case cases[] = {
      {"ReportError(35);", 1},
      {"  if (x) ShowMessage( 222 );", 1},
      {"ShowMessageWith(42, detail);", 1},
      {"EXPECT_EQ(MessageText(5), \" Access denied\");", 1},
      {"MessageQuestion(240)", 1},
      {"ShowMessage(0);", 0},  // 0 is no message
      {"ShowMessage(kMsgNoBlock);", 0},
      {"ShowMessage(DosClose(h));", 0},
      {"// ReportError(35) is what it was", 0},
      {"Say(\"ReportError(35)\");", 0},
      {"/* ShowMessage(2);\n */ ShowMessage(n);", 0},
      {"EXPECT_EQ(LastMessage, 35);", 1},
      {"EXPECT_EQ(LastMessage, c.Fits ? 0 : 35);", 1},
      {"Check(LastMessage == (tooLong ? 237 : 0), \"message 237\");", 1},
      {"LastMessage = 0;\nEXPECT_EQ(LastMessage, 0);", 0},
      {"EXPECT_EQ(LastMessage, kMsgDiskFull) << \"after 2 tries\";", 0},
      {"EXPECT_EQ(LastMessage, c.Message) << Pc->RowText(1);", 0},
      {"bool refused = LastMessage == 206;", 1},
      {"while (LastMessage == 245 ||\n       LastMessage == kMsgTabsAsBlanks) {", 2},  // each line
      {"LastMessage = 2;", 1},
      {"EXPECT_EQ(EndMessage(), 38);", 1},
      {"if (c.Message == 230) Make(path);", 1},
      {"if (x == 0x1A) return !ShowMessage(DosSeek(h, 0));", 0},
      {"void ShowBusyMessage() {\n  Put(1, 2);\n}", 0},
      {"Handler(crashMessage, kCrashMessageBytes - 1);", 0},
      {"constexpr uint8_t kNoMemoryMessage = 35;", 1},
      {"constexpr int kMsgDiskFull = 39;", 1},
      {"constexpr int kMsgX{39};", 1},
      {"constexpr int32_t kMessageTextRoom = 36;", 0},  // a width, not a message
      {"constexpr int kMsgPlanted = kMsgDiskFull;", 0},
      {"char c = '\\''; ShowMessage(7);", 1},
      {"int n = 1'000; ShowMessage(n);", 0},
      {"auto t = R\"x(ShowMessage(2) \" )\")x\"; ShowMessage(3);", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BareNumbers(c.Text).size(), c.Found) << c.Text;
  }
}

TEST(MessageNames, NoBareMessageNumbers) {
  std::string all;
  for (const std::string& file : SourceFiles()) {
    for (const std::string& f : BareNumbers(ReadHostFile(kSource + "/" + file))) {
      all += file + ": " + f + "\n";
    }
  }
  EXPECT_EQ(all, "") << "a message is written by its name from data/messages.txt (kMsg...), "
                        "never by its number";
}

TEST(MessageNames, EveryNameIsUsedOrKept) {
  std::set<std::string> used;
  static const std::regex kName(R"(\bkMsg([A-Z]\w*))");
  for (const std::string& file : SourceFiles()) {
    const std::string code = CodeOnly(ReadHostFile(kSource + "/" + file));
    for (std::sregex_iterator it(code.begin(), code.end(), kName), end; it != end; ++it) {
      used.insert((*it)[1]);
    }
  }
  const std::vector<MessageLine> names = MessageNames();
  ASSERT_FALSE(names.empty());
  std::set<std::string> given;
  for (const MessageLine& m : names) {
    given.insert(m.Name);
    const bool isUsed = used.count(m.Name) > 0;
    EXPECT_TRUE(isUsed || m.Kept) << "data/messages.txt:" << m.Line << ": kMsg" << m.Name
                                  << " is used nowhere: use it, drop it or mark it \"kept\"";
    EXPECT_FALSE(isUsed && m.Kept) << "data/messages.txt:" << m.Line << ": kMsg" << m.Name
                                   << " is used: it is no longer only kept for the file";
  }
  for (const std::string& name : used) {
    EXPECT_TRUE(given.count(name) > 0) << "kMsg" << name << " names no message";
  }
}

}  // namespace

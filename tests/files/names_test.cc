// The names the file commands take and make: the file a command-line name stands for, the
// backup and emergency names made from the file's own host name, what a name is when it is no
// file, and the full path shown in the header.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <map>

#include "files/file_commands.h"
#include "files/text_file.h"
#include "files_fixture.h"
#include "platform/pc.h"
#include "text/window.h"
#include "ui/dialogs.h"
#include "ui/messages.h"

namespace {

namespace fs = std::filesystem;

// A run of the program from its start file: the command line given, the directory prepared.
class StartFile : public FilesDir {
 protected:
  // A fresh directory that `prepare` fills; it yields the command line, which may name it.
  void Restart(const std::function<std::vector<std::string>(const std::string&)>& prepare) {
    FilesDir::TearDown();
    Dir = MakeTempDir();
    Args = prepare(Dir);
    DosDir = DosPathOf(Dir);
    HeadlessConfig config;
    config.StartDir = Dir;
    config.Args = Args;
    Pc = std::make_unique<Headless>(config);
  }
  // Opens the start file, puts `text` in place of its text and saves it (^K S).
  void OpenEditSave(const std::string& text) {
    StartProgram([text] {
      OpenStartFile();
      ClearText();
      SetText({{text}});
      TextChanged = true;
      SaveFile();
    });
    EXPECT_EQ(Pc->Finish(), 0);
  }
  // Opens the start file and ends the session (a hang-up) with `text` unsaved.
  void OpenEditHangUp(const std::string& text) {
    StartProgram([text] {
      OpenStartFile();
      ClearText();
      SetText({{text}});
      TextChanged = true;
      WaitKey();
    });
    Pc->Settle();
    Pc->EndSession(1);
    EXPECT_EQ(Pc->Finish(), 1);
  }
  // The start file, new, gets a line and is saved: the program asks whether to make it.
  void SaveTheNewStartFile() {
    StartProgram([] {
      OpenStartFile();
      SetText({{"new"}});
      TextChanged = true;
      SaveFile();
    });
    Pc->Settle();
    Pc->Type("y");  // File is new. Continue (Y/N):
    EXPECT_EQ(Pc->Finish(), 0);
  }
};

// Every file under a directory with its bytes ("/" after a directory's name).
std::map<std::string, Bytes> FilesUnder(const std::string& dir) {
  std::map<std::string, Bytes> files;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    std::string name = fs::relative(e.path(), dir).string();
    files[e.is_directory() ? name + "/" : name] = e.is_directory() ? "" : ReadHostFile(e.path().string());
  }
  return files;
}

// Names that need aliases, the alias stems shared: "chapter notes.bak" shows as CHAPTE~1.BAK,
// "chapter one.txt" as CHAPTE~1.TXT, "chapter two.txt" as CHAPTE~2.TXT.
const std::map<std::string, Bytes> kChapters = {
    {"chapter notes.bak", "notes"},
    {"chapter notes.sav", "notes kept"},
    {"chapter one.txt", "one\r\n\x1a\x1a"},
    {"chapter two.txt", "two\r\n\x1a\x1a"},
};

struct NamedFileCase {
  const char* Form;
  std::map<std::string, Bytes> Files;  // the directory before
  std::string Arg;                     // the command line; "/" first: below the directory
  std::string File;                    // the file it names
  std::string Backup, Emergency;       // what a save and an ending make of it
};

std::map<std::string, Bytes> With(std::map<std::string, Bytes> files, const std::map<std::string, Bytes>& more) {
  for (const auto& [name, bytes] : more) files[name] = bytes;
  return files;
}

const NamedFileCase kNamedFiles[] = {
    {"./", kChapters, "./chapter one.txt", "chapter one.txt", "chapter one.bak", "chapter one.sav"},
    {"absolute", kChapters, "/chapter one.txt", "chapter one.txt", "chapter one.bak", "chapter one.sav"},
    {"plain", kChapters, "chapter one.txt", "chapter one.txt", "chapter one.bak", "chapter one.sav"},
    {"alias", kChapters, "CHAPTE~1.TXT", "chapter one.txt", "chapter one.bak", "chapter one.sav"},
    {"second alias, ./", kChapters, "./chapter two.txt", "chapter two.txt", "chapter two.bak", "chapter two.sav"},
    {"second alias, absolute", kChapters, "/chapter two.txt", "chapter two.txt", "chapter two.bak",
     "chapter two.sav"},
    {"another stem", {{"report notes.bak", "notes"}, {"report one.txt", "one\r\n"}, {"report two.txt", "two\r\n"}},
     "./report one.txt", "report one.txt", "report one.bak", "report one.sav"},
    // The file's own earlier backup is replaced; its earlier emergency file is not.
    {"earlier copies", With(kChapters, {{"chapter one.bak", "older"}, {"chapter one.sav", "older kept"}}),
     "./chapter one.txt", "chapter one.txt", "chapter one.bak", "chapter one.sa1"},
    {"directory with an alias",
     {{"my notes/", ""}, {"my notes/chapter notes.bak", "notes"}, {"my notes/chapter one.txt", "one\r\n"}},
     "./my notes/chapter one.txt", "my notes/chapter one.txt", "my notes/chapter one.bak",
     "my notes/chapter one.sav"},
    {"directory with an alias, absolute",
     {{"my notes/", ""}, {"my notes/chapter notes.bak", "notes"}, {"my notes/chapter one.txt", "one\r\n"}},
     "/my notes/chapter one.txt", "my notes/chapter one.txt", "my notes/chapter one.bak",
     "my notes/chapter one.sav"},
};

// However the file was named, a save's backup and an ending's emergency file are named after the
// file's own name; every other file stays byte for byte. The crash writer takes the same name.
TEST_F(StartFile, BackupAndEmergencyFileAreNamedAfterTheRealName) {
  for (const NamedFileCase& c : kNamedFiles) {
    for (RunEnd end : {RunEnd::Save, RunEnd::HangUp, RunEnd::Crash}) {
      SCOPED_TRACE(std::string(c.Form) + ", " + NameOf(end));
      Restart([&](const std::string& dir) {
        for (const auto& [name, bytes] : c.Files) {
          if (name.back() == '/') {
            fs::create_directory(dir + "/" + name);
          } else {
            WriteHostFile(dir + "/" + name, bytes);
          }
        }
        return std::vector<std::string>{c.Arg[0] == '/' ? dir + c.Arg : c.Arg};
      });
      std::map<std::string, Bytes> expected = c.Files;
      std::string crashPath;
      StartProgram([&] {
        OpenStartFile();
        EditAndEnd(end, crashPath);
      });
      EXPECT_EQ(FinishRun(end), ExitCodeOf(end));
      // The text keeps the file's form: the own form after its end marks, else CR LF ends.
      const Bytes& before = c.Files.at(c.File);
      const bool own = !before.empty() && before.back() == '\x1a';
      const Bytes edited = own ? "edited\x1a\x1a" : "edited\r\n";
      if (end == RunEnd::Save) {
        expected[c.Backup] = c.Files.at(c.File);
        expected[c.File] = edited;
      } else {
        expected[c.Emergency] = end == RunEnd::Crash ? "edited\x1a\x1a" : edited;
      }
      if (end == RunEnd::Crash) {
        EXPECT_EQ(crashPath, Host(c.Emergency));
      }
      EXPECT_EQ(FilesUnder(Dir), expected);
    }
  }
}

// Only the file's own extension makes it a backup: a directory above named OLD.BAK does not.
TEST_F(StartFile, ABackupUnderADirectoryNamedBak) {
  Restart([](const std::string& dir) {
    fs::create_directory(dir + "/old.bak");
    WriteHostFile(dir + "/old.bak/letter.txt", "first\r\n\x1a\x1a");
    return std::vector<std::string>{"old.bak/letter.txt"};
  });
  OpenEditSave("second");
  EXPECT_EQ(ReadHostFile(Host("old.bak/letter.bak")), "first\r\n\x1a\x1a");
  // A backup file itself gets none.
  Restart([](const std::string& dir) {
    fs::create_directory(dir + "/old.bak");
    WriteHostFile(dir + "/old.bak/notes.bak", "a backup\r\n\x1a\x1a");
    return std::vector<std::string>{"old.bak/notes.bak"};
  });
  OpenEditSave("changed");
  EXPECT_EQ(fs::directory_iterator(Host("old.bak"))->path().filename(), "notes.bak");
  EXPECT_EQ(ReadHostFile(Host("old.bak/notes.bak")), "changed\x1a\x1a");
}

// A link planted under the backup's name (another user's, in a shared directory) is replaced by
// the backup; the file it named is left as it was.
TEST_F(StartFile, ALinkAtTheBackupsNameIsReplacedNotFollowed) {
  Restart([](const std::string& dir) {
    WriteHostFile(dir + "/letter.txt", "old\r\n\x1a\x1a");
    WriteHostFile(dir + "/victim", "precious");
    fs::create_symlink(dir + "/victim", dir + "/letter.bak");
    return std::vector<std::string>{"letter.txt"};
  });
  OpenEditSave("new");
  EXPECT_EQ(ReadHostFile(Host("victim")), "precious");
  EXPECT_FALSE(fs::is_symlink(Host("letter.bak")));
  EXPECT_EQ(ReadHostFile(Host("letter.bak")), "old\r\n\x1a\x1a");
  EXPECT_EQ(ReadHostFile(Host("letter.txt")), "new\x1a\x1a");
}

// A name given on the command line stands for exactly the host file of that name: the exact
// spelling before another case, a UTF-8 name as it is, a backslash as part of the name.
TEST_F(StartFile, ACommandLineNameIsThatHostFile) {
  for (std::string name : {"notes.txt", "NOTES.TXT", "Счёт.txt", "notes—draft.txt", "a\\b.txt", "./Счёт.txt"}) {
    SCOPED_TRACE(name);
    std::string host = name.rfind("./", 0) == 0 ? name.substr(2) : name;
    Restart([&](const std::string& dir) {
      WriteHostFile(dir + "/notes.txt", "lower\r\n\x1a\x1a");
      WriteHostFile(dir + "/NOTES.TXT", "upper\r\n\x1a\x1a");
      WriteHostFile(dir + "/" + host, "this one\r\n\x1a\x1a");
      return std::vector<std::string>{name};
    });
    OpenEditSave("saved");
    EXPECT_EQ(ReadHostFile(Host(host)), "saved\x1a\x1a");
    std::vector<std::string> names = {host, "notes.txt", "NOTES.TXT"};
    std::string stem = host.substr(0, host.rfind('.'));
    names.push_back(stem + (host == "NOTES.TXT" ? ".BAK" : ".bak"));  // in the case of the name
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    EXPECT_EQ(DirNames(), names);
    for (const std::string& other : {std::string("notes.txt"), std::string("NOTES.TXT")})
      if (other != host) { EXPECT_NE(ReadHostFile(Host(other)), "saved\x1a\x1a") << other; }
  }
}

// A new file named in UTF-8 on the command line is made under exactly that name.
TEST_F(StartFile, ANewUtf8NameIsMadeAsTyped) {
  Restart([](const std::string&) { return std::vector<std::string>{"Новый.txt"}; });
  SaveTheNewStartFile();
  EXPECT_EQ(DirNames(), (std::vector<std::string>{"Новый.txt"}));
  EXPECT_EQ(ReadHostFile(Host("Новый.txt")), "new\n");
}

// A directory, FIFO, socket or device given as the file to edit says what it is; it is not
// offered as a new file.
TEST_F(StartFile, WhatANameIsWhenItIsNoFile) {
  struct Case {
    const char* Name;
    int Message;
  } cases[] = {{"folder", kMsgIsDirectory},
                 {"pipe", kMsgIsFifo},
                 {"socket", kMsgIsSocket},
                 {"zero", kMsgIsDevice}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    bool made = true;
    Restart([&](const std::string& dir) {
      std::string path = dir + "/" + c.Name;
      if (c.Message == kMsgIsDirectory) fs::create_directory(path);
      if (c.Message == kMsgIsFifo) mkfifo(path.c_str(), 0600);
      if (c.Message == kMsgIsSocket) {
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
        bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        close(fd);
      }
      if (c.Message == kMsgIsDevice) made = mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0;
      return std::vector<std::string>{c.Name};
    });
    if (!made) {
      std::cout << "[  NOTE    ] no device node made here (needs root): the device case is left out\n";
      continue;
    }
    StartProgram([] { OpenStartFile(); });
    Pc->Settle();
    EXPECT_FALSE(Pc->RowText(11).find("File is new") != std::string::npos) << Pc->RowText(11);
    Pc->Esc();
    EXPECT_EQ(Pc->Finish(), 0);
    EXPECT_EQ(Messages.LastMessage, c.Message);
    EXPECT_TRUE(NoFile);
  }
}

std::vector<std::string> SplitAt(const std::string& s, char sep) {
  std::vector<std::string> parts(1);
  for (char c : s) {
    if (c == sep) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

// A name given with "." or ".." components is shown in full without them; a new one too, in its
// question and in the header once taken.
TEST_F(StartFile, TheHeaderShowsAPathWithoutDots) {
  struct Case {
    const char* Name;
    const char* Shown;  // below the directory
    bool New;
  } cases[] = {
      {"./x", "X", false},          {"sub/../x", "X", false},     {"x", "X", false},
      {"a/./b", "A\\B", false},     {"./sub/../x", "X", false},   {"./a/../a/./b", "A\\B", false},
      {"/./sub/../x", "X", false},  {"./new", "NEW", true},       {"a/./new", "A\\NEW", true},
      {"./sub/../new", "NEW", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Restart([&](const std::string& dir) {
      fs::create_directory(dir + "/sub");
      fs::create_directory(dir + "/a");
      WriteHostFile(dir + "/x", "x\r\n\x1a\x1a");
      WriteHostFile(dir + "/a/b", "b\r\n\x1a\x1a");
      return std::vector<std::string>{c.Name[0] == '/' ? dir + c.Name : c.Name};
    });
    StartProgram([] { OpenStartFile(); });
    Pc->Settle();
    if (c.New) {
      // The name as the open box shows it while it asks (row 10 from column 14), part by part.
      std::string shown = Pc->RowText(10).substr(13);
      shown.erase(shown.find_last_not_of(" \xba") + 1);
      for (const std::string& part : SplitAt(shown, '\\')) EXPECT_TRUE(part != "." && part != "..") << shown;
      EXPECT_NE(Pc->RowText(11).find("File is new"), std::string::npos);
      Pc->Type("y");
    }
    EXPECT_EQ(Pc->Finish(), 0);
    EXPECT_EQ(CurrentFileName, Dos(c.Shown));
    // The header: the Linux name below the start directory, without the dots either.
    std::string linux = c.Shown;
    std::replace(linux.begin(), linux.end(), '\\', '/');
    std::transform(linux.begin(), linux.end(), linux.begin(), [](char ch) { return std::tolower(ch); });
    EXPECT_EQ(Pc->RowText(1).substr(0, 7 + linux.size()), "File: " + linux + " ");
  }
}

// A new file named through a linked directory and ".." is made where the kernel finds that
// name, as an existing one is opened there.
TEST_F(StartFile, NewFileAfterLinkAndDotDotIsWhereKernelFindsIt) {
  Restart([](const std::string& dir) {
    fs::create_directories(dir + "/real/deep");
    fs::create_directory_symlink("real/deep", dir + "/link");
    return std::vector<std::string>{"link/../new.txt"};
  });
  SaveTheNewStartFile();
  EXPECT_EQ(CurrentFileName, Dos("REAL\\NEW.TXT"));
  EXPECT_EQ(ReadHostFile(Host("real/new.txt")), "new\n");
  EXPECT_FALSE(fs::exists(Host("new.txt")));
}

}  // namespace

namespace {

// A save-as or copy that found no file there (and so asked nothing) never writes over one made
// meanwhile by another program: it says the file exists and leaves both as they are.
using NotAsked = FilesTest;

TEST_F(NotAsked, ASaveAsOrCopyNeverWritesOverAFileMadeMeanwhile) {
  WriteHostFile(Host("a.txt"), "source");
  WriteHostFile(Host("made.txt"), "made meanwhile");
  SetText({{"text"}});
  Pc->Esc();
  EXPECT_FALSE(WriteLines(Dos("MADE.TXT"), FirstLine(), nullptr, false));
  EXPECT_EQ(Messages.LastMessage, kMsgFileExists);
  Pc->Esc();
  EXPECT_EQ(CopyFileData(Dos("A.TXT"), Dos("MADE.TXT"), CopyStep::PlaceNew), -1);
  EXPECT_EQ(Messages.LastMessage, kMsgFileExists);
  EXPECT_EQ(ReadHostFile(Host("made.txt")), "made meanwhile");
  EXPECT_EQ(DirNames(), (std::vector<std::string>{"a.txt", "made.txt"}));
  // Where it was asked, it replaces.
  EXPECT_TRUE(WriteLines(Dos("MADE.TXT"), FirstLine(), nullptr, true));
  EXPECT_EQ(ReadHostFile(Host("made.txt")), "text\x1a\x1a");
}

}  // namespace

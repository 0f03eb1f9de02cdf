// The names the file commands take and make: the file a command-line name stands for, the
// backup and emergency names made from the file's own host name, what a name is when it is no
// file, and the full path shown in the header.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include "files/file_commands.h"
#include "files/text_file.h"
#include "files_fixture.h"
#include "frame/main_loop.h"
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
};

void Chapters(const std::string& dir) {
  WriteHostFile(dir + "/chapter notes.bak", "notes");
  WriteHostFile(dir + "/chapter notes.sav", "notes kept");
  WriteHostFile(dir + "/chapter one.txt", "one\r\n\x1a\x1a");
  WriteHostFile(dir + "/chapter two.txt", "two\r\n\x1a\x1a");
}

// "chapter one.txt" shows as CHAPTE~1.TXT and "chapter notes.bak" as CHAPTE~1.BAK: the backup
// and the emergency file of chapter one are "chapter one.bak" and "chapter one.sav" however the
// file was named, and the other files stay byte for byte.
TEST_F(StartFile, BackupAndEmergencyFileAreNamedAfterTheRealName) {
  for (std::string form : {"./chapter one.txt", "ABSOLUTE", "chapter one.txt", "alias"}) {
    SCOPED_TRACE(form);
    Restart([&](const std::string& dir) {
      Chapters(dir);
      if (form == "alias") return std::vector<std::string>{};
      return std::vector<std::string>{form == "ABSOLUTE" ? dir + "/chapter one.txt" : form};
    });
    if (form == "alias") {
      StartProgram([this] {
        CurrentFileName = Dos("CHAPTE~1.TXT");
        OpenFile(false);
        ClearText();
        SetText({{"edited"}});
        TextChanged = true;
        SaveFile();
      });
      EXPECT_EQ(Pc->Finish(), 0);
    } else {
      OpenEditSave("edited");
    }
    EXPECT_EQ(ReadHostFile(Host("chapter one.txt")), "edited\x1a\x1a");
    EXPECT_EQ(ReadHostFile(Host("chapter one.bak")), "one\r\n\x1a\x1a");
    EXPECT_EQ(ReadHostFile(Host("chapter notes.bak")), "notes");
    EXPECT_EQ(ReadHostFile(Host("chapter two.txt")), "two\r\n\x1a\x1a");
    EXPECT_EQ(DirNames(), (std::vector<std::string>{"chapter notes.bak", "chapter notes.sav", "chapter one.bak",
                                                    "chapter one.txt", "chapter two.txt"}));
  }
  Restart([](const std::string& dir) {
    Chapters(dir);
    return std::vector<std::string>{"./chapter one.txt"};
  });
  OpenEditHangUp("unsaved");
  EXPECT_EQ(ReadHostFile(Host("chapter one.sav")), "unsaved\x1a\x1a");
  EXPECT_EQ(ReadHostFile(Host("chapter notes.sav")), "notes kept");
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
      if (other != host) EXPECT_NE(ReadHostFile(Host(other)), "saved\x1a\x1a") << other;
  }
}

// A new file named in UTF-8 on the command line is made under exactly that name.
TEST_F(StartFile, ANewUtf8NameIsMadeAsTyped) {
  Restart([](const std::string&) { return std::vector<std::string>{"Новый.txt"}; });
  StartProgram([] {
    OpenStartFile();
    SetText({{"new"}});
    TextChanged = true;
    SaveFile();
  });
  Pc->Settle();
  Pc->Type("y");  // File is new. Continue (Y/N):
  EXPECT_EQ(Pc->Finish(), 0);
  EXPECT_EQ(DirNames(), (std::vector<std::string>{"Новый.txt"}));
  EXPECT_EQ(ReadHostFile(Host("Новый.txt")), "new\x1a\x1a");
}

// A directory, FIFO, socket or device given as the file to edit says what it is; it is not
// offered as a new file.
TEST_F(StartFile, WhatANameIsWhenItIsNoFile) {
  struct Case {
    const char* Name;
    int Message;
  } cases[] = {{"folder", 230}, {"pipe", 231}, {"socket", 232}, {"zero", 233}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    bool made = true;
    Restart([&](const std::string& dir) {
      std::string path = dir + "/" + c.Name;
      if (c.Message == 230) fs::create_directory(path);
      if (c.Message == 231) mkfifo(path.c_str(), 0600);
      if (c.Message == 232) {
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
        bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        close(fd);
      }
      if (c.Message == 233) made = mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0;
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
    EXPECT_EQ(LastMessage, c.Message);
    EXPECT_TRUE(NoFile);
  }
}

// A name given as ./x is shown in full without "\.\".
TEST_F(StartFile, TheHeaderShowsAPathWithoutDots) {
  for (std::string name : {"./x", "sub/../x", "x"}) {
    SCOPED_TRACE(name);
    Restart([&](const std::string& dir) {
      fs::create_directory(dir + "/sub");
      WriteHostFile(dir + "/x", "x\r\n\x1a\x1a");
      return std::vector<std::string>{name};
    });
    StartProgram([] { OpenStartFile(); });
    EXPECT_EQ(Pc->Finish(), 0);
    EXPECT_EQ(CurrentFileName, Dos("X"));
    EXPECT_EQ(Pc->RowText(1).substr(0, 6 + CurrentFileName.size()), "File: " + CurrentFileName);
  }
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
  EXPECT_EQ(LastMessage, 80);
  Pc->Esc();
  EXPECT_EQ(CopyFileData(Dos("A.TXT"), Dos("MADE.TXT"), CopyStep::PlaceNew), -1);
  EXPECT_EQ(LastMessage, 80);
  EXPECT_EQ(ReadHostFile(Host("made.txt")), "made meanwhile");
  EXPECT_EQ(DirNames(), (std::vector<std::string>{"a.txt", "made.txt"}));
  // Where it was asked, it replaces.
  EXPECT_TRUE(WriteLines(Dos("MADE.TXT"), FirstLine(), nullptr, true));
  EXPECT_EQ(ReadHostFile(Host("made.txt")), "text\x1a\x1a");
}

}  // namespace

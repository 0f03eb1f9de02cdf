// The virtual PC: the BIOS and DOS services the editor runs on.
//
// Everything above src/platform/ reaches the machine only through the calls declared here. They
// are thin forwarders named after the BIOS or DOS service they stand for; the virtual PC behind
// them (src/platform/*.cc) keeps the state a real PC would keep (the key buffer, the screen
// memory, the graphics framebuffer, the font RAM, open files, the heap), and a host
// (src/platform/terminal, src/platform/headless) connects that state to the world.
//
// Positions follow the BIOS: the cursor services count columns and rows from 0. Result codes of
// the DOS calls are 0 for success or a DOS error number (2 file not found, 3 path not found,
// 4 too many open files, 5 access denied, 15 invalid drive, ...) or a file-service code
// (100-106, 150-162) that the editor shows as a message number.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------------------------
// Keyboard (BIOS interrupt 16h)

struct BiosKey {
  uint8_t Char;  // character byte; 0 for an extended key
  uint8_t Scan;  // scan code
};

// Bits of the shift-flags byte at 0040h:0017h.
constexpr uint8_t kFlagRightShift = 0x01;
constexpr uint8_t kFlagLeftShift = 0x02;
constexpr uint8_t kFlagCtrl = 0x04;
constexpr uint8_t kFlagScrollLock = 0x10;
constexpr uint8_t kFlagCapsLock = 0x40;

bool BiosKeyWaiting();     // function 01h: a key is in the buffer (not taken), mouse events aside
// Function 01h for a loop that asks once per small step of its work (a search, line by line):
// the buffer is looked at every time, the host asked for new input only every few calls, so the
// question costs next to nothing.
bool BiosKeyWaitingBusy();
BiosKey BiosReadKey();     // function 00h: waits for and takes one key
uint8_t BiosShiftFlags();  // function 02h: the shift-flags byte as of the last key taken
// Text pasted into the terminal arrives in the key buffer as keys marked as pasted: the
// characters in the editor's bytes, 13 at each line end, 9 for a tab. Read with BiosReadKey
// they are typing like any other; BiosTakePaste takes them as one text.
bool BiosPasteWaiting();    // the next key in the buffer was pasted
std::string BiosTakePaste();  // takes the pasted keys at the head of the buffer, as characters

// ---------------------------------------------------------------------------------------------
// Mouse (a driver as interrupt 33h gives one): events in screen cells, waiting in the key buffer
// in the order they came among the keys. A key read (BiosReadKey, BiosTakePaste) drops the
// mouse events ahead of the key it takes: whoever reads a key while a click waits did not ask for
// the click.

enum class MouseKind : uint8_t {
  Press,      // Button went down
  Release,    // Button came up
  Drag,       // the pointer moved to another cell with a button held
  WheelUp,    // one notch of the wheel away from the user
  WheelDown,  // one notch towards the user
};

// Button bits, as the driver's function 03h gives them.
constexpr uint8_t kMouseLeft = 0x01;
constexpr uint8_t kMouseRight = 0x02;
constexpr uint8_t kMouseMiddle = 0x04;
constexpr uint8_t kMouseAlt = 0x08;  // in Flags: Alt (Meta) was held

struct MouseEvent {
  MouseKind Kind = MouseKind::Press;
  uint8_t Button = 0;   // the button that went down or up (kMouseLeft ...); 0 otherwise
  uint8_t Buttons = 0;  // the buttons held after the event
  int Col = 0;          // the cell, 0-based as the BIOS counts: 0-79
  int Row = 0;          // 0 .. BiosTextRows() - 1
  uint8_t Flags = 0;    // kFlagLeftShift, kFlagCtrl and kMouseAlt as they were held
};

bool MousePresent();       // the host gives mouse events (the driver's function 00h)
// The next entry of the key buffer is a mouse event: every key typed before it has been taken.
bool MouseEventWaiting();
MouseEvent MouseReadEvent();  // takes it (only when MouseEventWaiting)

// ---------------------------------------------------------------------------------------------
// Video (BIOS interrupt 10h, the text screen buffer at B800h, the BIOS data area)

constexpr int kScreenCols = 80;
constexpr int kScreenRows = 25;  // rows of the standard text modes, and of graphics mode 6
constexpr int kScreenBytes = kScreenCols * kScreenRows * 2;
// The most rows a text mode may have: the BIOS keeps the rows less one in a byte (0040h:0084h).
constexpr int kMaxScreenRows = 255;
constexpr int kMaxScreenBytes = kScreenCols * kMaxScreenRows * 2;
constexpr uint16_t kCursorHidden = 0x2000;  // cursor shape that hides the cursor

// The text screen buffer at segment B800h: 80 columns by BiosTextRows() rows of cells of
// (character, attribute), cell of column c, row r (1-based) at byte offset (r - 1) * 160 +
// (c - 1) * 2. In graphics mode 6 the same memory holds the framebuffer instead (see
// BiosWriteChar).
uint8_t* TextScreen();

// Text modes of more rows, as VGA gave 43 and 50 rows with its smaller characters: the same 80
// columns over more rows, the cells in the same order. The display offers every height from 25
// up to BiosMostTextRows(), which follows the terminal's height (a resize changes it and wakes a
// program waiting for a key). A display that has become shorter than the mode in force shows
// the mode's top rows until the program sets the mode again.
int BiosTextRows();      // rows of the mode in force (the byte at 0040h:0084h, plus one)
int BiosMostTextRows();  // the most rows a text mode can have on the display as it is now
// The text mode in force over `rows` rows, at least 25 and at most BiosMostTextRows(): the rows
// that stay keep their cells, the new ones come blank. Nothing in mode 6, which has 25 rows.
void BiosSetTextRows(int rows);

void BiosSetCursorPos(int col, int row);              // 02h, page 0; column 80 is off screen
void BiosGetCursor(int& col, int& row, uint16_t& shape);  // 03h
void BiosSetCursorShape(uint16_t shape);              // 01h; kCursorHidden hides it
// What row 25 holds, for a terminal that shows 24 of the 25 rows: the text of a window (true at
// start), which the view shows when the cursor is there, or a display of the program's own that
// it brings into view when that changes (the keyboard chart's legend).
void VideoSetBottomRowText(bool text);
void BiosClearScreen(uint8_t attr);  // 06h with 0 lines over every row, columns 0-79
// 09h with count 1 at the cursor. In mode 6 the character's 8 x 8 glyph is drawn into the
// framebuffer cell (codes 0-127 from the ROM, 128-255 from the table vector 1Fh points to); a
// colour with bit 7 set combines the glyph with the cell by exclusive-or.
void BiosWriteChar(uint8_t ch, uint8_t colour);
// 08h at the cursor. In mode 6 the cell's pattern is matched against the glyphs (ROM for
// 0-127, the vector 1Fh table for 128-255); 0 when nothing matches. The attribute reads 0 there.
void BiosReadChar(uint8_t& ch, uint8_t& attr);
uint8_t BiosGetVideoMode();           // 0Fh
void BiosSetVideoMode(uint8_t mode);  // 00h (clears the screen; a text mode has 25 rows)
uint8_t BiosEgaInfo(uint8_t bl);      // 12h with BL = 10h: the BL that comes back
int BiosCharHeight();                 // 11h/30h with BH = 6: the height in CX
// 11h/00h: load 256 characters from code 0 into block 0, bytesPerChar bytes each.
void BiosLoadUserFont(const uint8_t* table, int bytesPerChar);
void BiosLoadRomFont(uint8_t subfunction);  // 11h/01h (8 x 14) or 11h/04h (8 x 16)
uint16_t BiosCrtPort();                     // the word at 0040h:0063h (3D4h colour, 3B4h mono)
// Interrupt vector 1Fh: the 8 x 8 graphics glyphs of codes 128-255 (1024 bytes).
const uint8_t* BiosGetVector1F();
void BiosSetVector1F(const uint8_t* table);

// Text between two encodings iconv knows ("UTF-8", "KOI8-R", "CP1251" ...), for files in a
// legacy encoding. A character the target lacks becomes "?" (U+FFFD when the target is UTF-8,
// also for bytes that make no character of the source), each counted in `lacking`. False when
// iconv knows one of the two not.
bool Recode(const std::string& from, const std::string& to, const std::string& in,
            std::string& out, int64_t& lacking);
bool RecodeKnown(const std::string& name);  // iconv converts between it and UTF-8

// The character the screen shows for each code, and the code a typed or pasted character
// arrives as: the character set's own (platform/charset.h), except for the codes the program has
// lent to other characters, as a downloaded font would redraw them (the codes of a text's own
// extra characters). PcSetCodeChar(code, 0) gives a code its own character back. A host draws
// and decodes through PcScreenCharset; PcScreenCharsetStamp changes with every change, so the
// host knows to draw the screen afresh.
void PcSetCodeChar(uint8_t code, char32_t ch);
void PcResetCodeChars();
const char32_t* PcScreenCharset();
uint32_t PcScreenCharsetStamp();
// The program's way to lend a code to a pasted character the table lacks (a UTF-8 text keeps
// such characters): the code, or -1 to leave the character out. PcLendCode asks it.
void PcSetCodeLender(int (*lend)(char32_t));
int PcLendCode(char32_t ch);

// ---------------------------------------------------------------------------------------------
// Timer (BIOS interrupt 1Ah, function 00h): the timer ticks, 18.2 a second, counted from any
// fixed start. A long command measures its own time with it.
uint32_t BiosTickCount();

// ---------------------------------------------------------------------------------------------
// Printer port 0 (BIOS interrupt 17h). Status: bit 7 not busy, bit 5 out of paper,
// bit 3 I/O error, bit 0 time-out.
uint8_t BiosPrinterSend(uint8_t byte);  // 00h: yields the status after the byte
uint8_t BiosPrinterStatus();            // 02h
// The end of a print job (the end of the file, or an abort). A file or a device takes no notice
// (ready, whatever it shows). A CUPS queue's job (the bytes, as a `pins`-pin printer would print
// them, as one PDF titled `title`) is handed on at once and converted and submitted in the
// background (ready), or yields the I/O error bit when it cannot be handed on. A job of more
// than `askOverSheets` sheets (0 = any number) stops before it is printed and asks
// (PrinterJobOutcome::ManySheets).
uint8_t BiosPrinterEndJob(const std::string& title, int pins, int askOverSheets = 0);
// Where a job of the printed file `title` (a DOS path) goes, as the print command says it: "the
// CUPS default printer", "CUPS queue Q", or the name of the file it is written into.
std::string PcPrinterDestination(const std::string& title);

// What became of the jobs handed on in the background, one job at a time, in order.
enum class PrinterJobOutcome : uint8_t {
  None,        // nothing new: no job has ended since the last call (or one waits for an answer)
  Printed,     // the next job was printed
  Failed,      // ... could not be printed (the printer fault)
  ManySheets,  // ... has more sheets than it may have unasked: BiosPrinterGoOn answers
};
PrinterJobOutcome BiosPrinterJobOutcome();  // looks without waiting; each outcome comes once
// The answer for the job that asked: print all its sheets, or drop it.
void BiosPrinterGoOn(bool printAll);
// A job handed on runs, waits to run, or has an outcome not yet taken.
bool BiosPrinterJobsPending();
// While `into` is set, every byte sent to the printer port goes there alone (the printer shows
// ready, and a job's end does nothing): a stream made to be looked at, not printed. nullptr
// ends it.
void BiosPrinterDivert(std::vector<uint8_t>* into);

// The preview of printed pages: `stream` (a printer's bytes, as a `pins`-pin printer would
// print them) shown page by page on the terminal by the render program, which the user leaves
// with ESC; the screen is drawn again afterwards. `title` names the text. 0 when it was shown,
// kPreviewNoProgram without the program, another value when it could not be shown.
constexpr int kPreviewNoProgram = -2;
int HostShowPreview(const std::vector<uint8_t>& stream, int pins, const std::string& title);

// ---------------------------------------------------------------------------------------------
// PC speaker
void SpeakerSound(int hz);
void SpeakerDelay(int ms);
void SpeakerSilence();

// ---------------------------------------------------------------------------------------------
// DOS files. Paths are DOS paths (drive letter, colon, backslashes), in the editor's bytes.
// A path may be as long as the host's calls take one: kMaxPathLength bytes (the host's PATH_MAX
// less its terminating zero); each of its names up to kMaxNameLength bytes. A longer one is
// refused with kDosNameTooLong.

constexpr int kMaxPathLength = 4095;
constexpr int kMaxNameLength = 255;

// What the DOS services yield: 0, or one of these, DOS error numbers and file-service codes.
// The message file has a line under each number, so a result is shown as it comes.
constexpr int kDosInvalidFunction = 1;
constexpr int kDosFileNotFound = 2;
constexpr int kDosPathNotFound = 3;
constexpr int kDosTooManyFiles = 4;
constexpr int kDosAccessDenied = 5;
constexpr int kDosInvalidHandle = 6;
constexpr int kDosNoMemory = 8;
constexpr int kDosInvalidAccessCode = 12;
constexpr int kDosInvalidDrive = 15;
constexpr int kDosNotSameDevice = 17;
constexpr int kDosNoMoreFiles = 18;
constexpr int kDosDiskFull = 39;
constexpr int kDosFileExists = 80;
constexpr int kDiskReadError = 100;
constexpr int kDiskWriteError = 101;
constexpr int kWriteProtected = 150;
constexpr int kDriveNotReady = 152;
constexpr int kHardwareFailure = 162;
constexpr int kDosNameTooLong = 238;  // a path or a name longer than the host takes

using DosHandle = int;
constexpr DosHandle kNoHandle = -1;

constexpr int kOpenRead = 0;       // access modes of DOS function 3Dh
constexpr int kOpenWrite = 1;
constexpr int kOpenReadWrite = 2;

int DosOpen(const std::string& path, int mode, DosHandle& h);  // 3Dh: an existing file
int DosCreate(const std::string& path, DosHandle& h);          // 3Ch: create or truncate
// A new file beside `target` (same directory) under a name that is free, for writing a
// replacement that DosReplace (or DosPlaceNew) later puts in the target's place; DosDelete throws
// it away. From its first byte it has the owner, group and access bits it will keep: those of
// `model` when one is named (the file a backup or emergency copy is made of), else those of the
// target, else a new file's usual ones (also when the model is not there); where this user may
// not keep the owner and group, no set-ID bits and nothing more open than before. A device,
// FIFO or socket target is refused (kDosAccessDenied).
// With `followLink` false a symbolic link of the target's name is not followed: the new file is
// made beside the link, for DosReplaceEntry to put in the link's place.
int DosCreateBeside(const std::string& target, DosHandle& h, std::string& tempPath,
                    const std::string& model = "", bool followLink = true);
int DosRead(DosHandle h, void* buf, int32_t n, int32_t& done);         // 3Fh
int DosWrite(DosHandle h, const void* buf, int32_t n, int32_t& done);  // 40h
int DosSeek(DosHandle h, int64_t pos);                                 // 42h from the start
int DosSize(DosHandle h, int64_t& size);
int DosClose(DosHandle h);  // 3Eh: also reports a failure of writes buffered beneath
int DosRename(const std::string& from, const std::string& to);  // 56h
int DosDelete(const std::string& path);                         // 41h
// Puts `from` in the place of `target` in one step: the target keeps its permission bits, a
// symbolic link stays a link and the file it names is replaced.
int DosReplace(const std::string& from, const std::string& target);
// As DosReplace, but the name itself is replaced, a symbolic link of that name included (the
// file it names is left alone): for names derived from another file's, which another user may
// have made a link to a file of theirs or of the system.
int DosReplaceEntry(const std::string& from, const std::string& target);
// Puts `from` at `target` only where nothing has that name, in one step that cannot replace a
// file made meanwhile: kDosFileExists when something has it.
int DosPlaceNew(const std::string& from, const std::string& target);
// What a path names when it is no file DOS opens: 0 for a file or nothing, else one of these.
enum DosEntryKind { kEntryDirectory = 1, kEntryFifo, kEntrySocket, kEntryDevice };
int DosKindOf(const std::string& path);
// The DOS path of the file beside `path` whose host name is path's own host name with its
// extension replaced by `ext` ("chapter one.txt" and "BAK" give "chapter one.bak", whatever
// alias or spelling named it); "" when that is the file itself. The name is kept for the run, so
// the file it names can be made under it.
std::string DosDerivedName(const std::string& path, const std::string& ext);

// What a file on disk is (device and inode) and how it stands (size, modification time), to
// tell a file changed or replaced by another program since it was read or written.
struct DosFileStamp {
  uint64_t Dev = 0;
  uint64_t Ino = 0;
  int64_t Size = 0;
  int64_t MtimeNs = 0;  // nanoseconds since 1970
  bool Exists = false;  // false: no file was found
  bool operator==(const DosFileStamp&) const = default;
};
// 0 with the stamp of the file the path names (through symbolic links), or the DOS error
// (kDosFileNotFound when there is no such file).
int DosGetStamp(const std::string& path, DosFileStamp& stamp);

// The 43-byte disk transfer area of find first / find next; the name, zero-terminated, in the
// 13 bytes from offset 30.
struct DosFindArea {
  uint8_t Bytes[43];
};
int DosFindFirst(const std::string& mask, uint8_t attr, DosFindArea& dta);  // 4Eh
int DosFindNext(DosFindArea& dta);                                          // 4Fh
std::string DosFoundName(const DosFindArea& dta);

// Names as the user knows them. The editor keeps DOS paths; the screen shows each as the Linux
// path it stands for, in the editor's codes: relative to the current directory (the start
// directory, unless the user moved) when it lies inside it, "~/..." under the home directory,
// else from the root; a name whose characters the screen cannot show (or that is no UTF-8) by
// its alias.
std::string DosShownName(const std::string& path);
// What the user typed at a name prompt, in the editor's codes and as a Linux user types names
// ("/" between names, "~" for the home directory, ".." for the directory above, a name without
// "/" in front in the current directory), as the DOS path it names. A name that begins with a
// drive ("C:") is a DOS path already.
std::string DosTypedName(const std::string& typed);

// Current directory of a drive (0 current, 1 A:, 2 B:, 3 C:, ...) as "C:\HOME\ANN" (a root
// directory as "C:\").
int DosGetCurDir(int drive, std::string& dir);
int DosChDir(const std::string& path);  // a leading "X:" changes the drive as well

// Program parameters, as DOS hands them over (host-form paths already in DOS form).
int DosParamCount();
std::string DosParam(int n);  // 1-based
// New texts are to be saved in the own form (the host's --dos option); else as UTF-8 texts.
bool DosNewFilesOwnForm();
// The legacy encoding the host was asked to read and write files in (--encoding NAME, as iconv
// names it: KOI8-R, CP1251, CP866 ...); "" for none.
const std::string& DosFileEncoding();
// The line the user asked the text to start on (+N on the host's command line); 0 for none.
int32_t DosStartLine();
// The further file names of the command line, which are not opened (one file is edited at a
// time): in the editor's codes as the screen shows them, '?' for a character it has none for.
std::vector<std::string> DosExtraNames();

// ---------------------------------------------------------------------------------------------
// Heap: blocks of n bytes against the machine's capacity.
void* HeapAlloc(int32_t n);  // nullptr when the heap cannot give n bytes
void HeapFree(void* p, int32_t n);
int64_t HeapMaxAvail();  // the largest free block, in bytes
// Memory set aside for when the system refuses an allocation (memory_reserve.cc): released
// then, so what follows still works. HeapKeepReserve sets it aside (again); false when it cannot
// be had. HeapReleaseReserve yields whether it was held. A part is kept apart for the
// emergency file of an ending session: HeapReleaseEndingReserve releases that part too.
bool HeapKeepReserve();
bool HeapReleaseReserve();
bool HeapReleaseEndingReserve();

// ---------------------------------------------------------------------------------------------
// Console and process
void ConsoleWriteLine(const std::string& line);  // plain text output (fatal error screens)
[[noreturn]] void DosExit(int code);  // a code other than 0 runs the ending handler first

// Nothing is left for the program to do until a key arrives: the host brings its output up to
// date and waits for a key (or for anything else that needs the program, such as a signal).
// Returns at once when a key is already waiting.
void HostWaitEvent();
// The same wait, given up after at most ms milliseconds: while a busy printer may become ready.
void HostWaitEventFor(int ms);

// The session is ending (hang-up or terminate). The host calls this handler in the program's own
// context, never inside a signal handler, from the next platform call the program makes, and
// ends the process after it returns; the editor uses it to keep unsaved text. DosExit with a
// failure code calls it too.
using HostEndingHandler = void (*)();
void HostSetEndingHandler(HostEndingHandler handler);

// The program met a fault (a crash signal). Inside the signal handler, before the terminal is
// restored, the host calls this handler; it may only read memory and use the DosCrash calls
// below, and leaves a line for the console (shown once the terminal is back) in message,
// zero-terminated. A second fault inside it ends it: the line it left so far is shown.
using HostCrashHandler = void (*)(char* message, int size);
void HostSetCrashHandler(HostCrashHandler handler);

// Emergency files. DosHostPath is the host path a DOS name stands for ("" when it cannot be
// found), for messages that name a file on the host; DosHomeDir and DosTempDir are the home and
// temporary directories in DOS form ("" when there is none), the last places to try.
std::string DosHostPath(const std::string& path);
std::string DosHomeDir();
std::string DosTempDir();
// The places of a crash's emergency file, found now, in the program's own context: beside
// `file` (a DOS path, "" for none) under its own name with .sav, else in `startDir`, the home
// and the temporary directory as yorla.sav (.sa1 ... .s99 when a name is taken).
void DosPrepareCrashFile(const std::string& file, const std::string& startDir);
// At a crash, with open, write and close only: a new file under the first free name of the first
// place that takes one; its handle (-1 for none) and its host path in hostPath.
int DosCrashCreate(char* hostPath, int size);
bool DosCrashWrite(int h, const void* bytes, int32_t n);
bool DosCrashClose(int h);  // true when every byte reached the file

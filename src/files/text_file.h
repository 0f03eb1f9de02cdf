// The text file format: reading into the text, writing lines, byte copy, backups.
#pragma once

#include <cstdint>
#include <string>

#include "text/line.h"

constexpr int32_t kReadPiece = 512;         // the own form is read in pieces of this size
constexpr int32_t kUtf8ReadPiece = 32768;  // a UTF-8 text in these
constexpr int32_t kMaxReadLine = kMaxLineChars;  // characters of one line read from a file

// What a read stopped by a line beyond the limit or by Ctrl-U leaves. Read into a text that
// holds something, a file is always inserted whole or not at all; read into an empty text, the
// open keeps the part read (a text of its own, never saved over the file unasked), while ^K R
// takes it back as well.
enum class ReadStop { KeepPart, TakeBack };
void ReadTextFile(const std::string& name, ReadStop stop = ReadStop::KeepPart);
// Writes the lines to `name` (see WriteLinesQuiet), showing the failure; with `replace` false
// a file of that name made meanwhile is never written over (message 80).
bool WriteLines(const std::string& name, LineRec* first, LineRec* last, bool replace = true);
// Whether a line of a UTF-8 text still holds what the bytes it was read from give (its tabs and
// trailing blanks are then written back as they came).
bool LineIsAsRead(const LineRec* line, const std::string& origin);
// Whether writing the lines would put the substitute where a character was: a changed line of
// a UTF-8 text holds it.
bool SaveWouldLose(const LineRec* first, const LineRec* last);
// How a copy takes its target's place: replacing it (through a symbolic link to the file it
// names), never over an existing file (message 80: a target made since nobody was asked), or
// replacing the name itself, a link of that name included (a backup: its name is derived, and a
// link planted there must not lead the copy over another file).
enum class CopyStep { Replace, PlaceNew, ReplaceEntry };
// Copies source to target: KBytes copied, or -1 after a message. A quiet copy shows none: it
// stops at its first failure, whose message it leaves in CopyFailure.
enum class CopyTalk { Says, Quiet };
int32_t CopyFileData(const std::string& source, const std::string& target,
                     CopyStep step = CopyStep::Replace, CopyTalk talk = CopyTalk::Says);
extern int CopyFailure;  // what stopped the last quiet copy (0: none, or too little memory)
// The DOS path of the backup of the file `name`: its host name with the extension BAK, beside
// it; "" for a file that is a backup itself.
std::string BackupName(const std::string& name);
// Copies the file on disk to its backup before a save (when there is one to keep): false when
// the backup could not be made, which it leaves the save to ask about.
bool MakeBackup(const std::string& name);

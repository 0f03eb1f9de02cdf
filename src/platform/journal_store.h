// The store of the journals of unsaved changes: one file per text in $XDG_STATE_HOME/yorla
// (~/.local/state/yorla by default; the directory 0700, the files 0600). The bytes handed to it
// are written and made durable by a thread of its own, so the editor never waits for the disk:
// a slow or full disk makes the journal late, never the keys. The journal open for writing is
// locked (flock) while its editor runs: another session sees it is in use, and the lock goes
// with the process however it ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The store keeps up to this many journals open at once, each in a slot of its own (a number
// the caller picks, 0 .. kJournalStoreSlots - 1); one thread writes and syncs them all.
constexpr int kJournalStoreSlots = 9;

// Starts a journal in `slot` for the file `dosPath` and writes `header` as its first bytes:
// false when none can be made, or when one for that file is already there (it is left alone).
// A journal the slot held is removed first.
// With `replace`, a journal there (one this session recovered) is put aside only once the new
// one holds the header and what follows it on disk. `supersedes` (a host path, or "") is a
// journal removed once the new one is on disk: one recovered into a text of another name.
bool JournalStoreOpen(int slot, const std::string& dosPath, const std::string& header,
                      bool replace = false, const std::string& supersedes = "");
// Hands bytes to the slot's journal; they are written and synced (fdatasync) soon after.
void JournalStoreAppend(int slot, const std::string& bytes);
// The slot's journal begins anew with `bytes` (a header and a record of the whole text): a new
// file is written, synced and put in the journal's place, so the journal is whole at every
// moment. Bytes appended after it follow them.
void JournalStoreRestart(int slot, const std::string& bytes);
// A write failed half-way, or a restart could not be made: the journal stands as it was, and
// takes nothing more until it begins anew.
bool JournalStoreBroken(int slot);
// Closes the slot's journal and removes its file (the text was saved or abandoned); the other
// journals go on as they were.
void JournalStoreRemove(int slot);
// Lets go of every open journal and keeps their files (a run given up as a crash would end it; the
// next start finds the journal).
void JournalStoreLetGo();
// Waits until every byte handed over is written and synced (tests, and before a removal).
void JournalStoreDrain();
// The host path the journal of the file `dosPath` has ("" when it has no place).
std::string JournalStorePath(const std::string& dosPath);
// How many fdatasync calls the store has made in this run (tests of the writer's calls).
int64_t JournalStoreSyncCount();
// How many fsync calls of the store's directory it has made (a new name, a name removed).
int64_t JournalStoreDirSyncCount();
// How many bytes the store has written in this run (the benchmark of bytes per minute).
int64_t JournalStoreBytesWritten();

// A journal found in the store, read whole.
struct JournalFound {
  bool There = false;  // a journal is there (else nothing more is set)
  bool InUse = false;  // its editor runs: locked by another process, or this one's own
  bool Readable = false;  // a plain file of this user's that could be read
  std::string Path;       // its host path
  std::string Bytes;
  int64_t MtimeSeconds = 0;  // when it was last written
};
// The journal of the file `dosPath`, as another session or a run that ended left it.
JournalFound JournalStoreFind(const std::string& dosPath);
// The journal at a host path in the store, the same way (for the list of journals).
JournalFound JournalStoreFindAt(const std::string& path);
// The host paths of every journal in the store, sorted.
std::vector<std::string> JournalStoreList();
// Whether the journal at `path` is the one the file `dosPath` would have: what a journal says of
// its file is believed only when its name agrees.
bool JournalStoreBelongs(const std::string& path, const std::string& dosPath);
// Removes a journal that is not open (one left by an earlier session).
bool JournalStoreDelete(const std::string& path);
// This process and machine, as a journal's header names them.
int32_t JournalStoreProcess();
std::string JournalStoreMachine();
// A moment as the messages show it, in local time: "2027-01-03 14:05".
std::string JournalStoreTimeText(int64_t seconds);

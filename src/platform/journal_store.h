// The store of the journal of unsaved changes: one file per text in $XDG_STATE_HOME/yorla
// (~/.local/state/yorla by default; the directory 0700, the files 0600). The bytes handed to it
// are written and made durable by a thread of its own, so the editor never waits for the disk:
// a slow or full disk makes the journal late, never the keys.
#pragma once

#include <cstdint>
#include <string>

// Starts a journal for the file `dosPath` and writes `header` as its first bytes: false when
// none can be made, or when one for that file is already there (it is left alone).
bool JournalStoreOpen(const std::string& dosPath, const std::string& header);
// Hands bytes to the open journal; they are written and synced (fdatasync) soon after.
void JournalStoreAppend(const std::string& bytes);
// Closes the open journal and removes its file (the text was saved or abandoned).
void JournalStoreRemove();
// Lets go of the open journal and keeps its file (a run given up as a crash would end it; the
// next start finds the journal).
void JournalStoreLetGo();
// Waits until every byte handed over is written and synced (tests, and before a removal).
void JournalStoreDrain();
// The host path the journal of the file `dosPath` has ("" when it has no place).
std::string JournalStorePath(const std::string& dosPath);
// How many fdatasync calls the store has made in this run (tests of the writer's calls).
int64_t JournalStoreSyncCount();

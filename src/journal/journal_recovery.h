// Recovery of a journal of unsaved changes that an earlier session left (it was killed, the
// machine lost its power): when a file is opened, before editing begins.
#pragma once

#include <string>

// The journal of the file `dosPath` is being written by an editor that still runs.
bool JournalOpenElsewhere(const std::string& dosPath);
// Before the file `dosPath` is read, its journal open elsewhere: false when its journal is open in an editor that still
// runs and the user chose not to open the file a second time.
bool JournalMayOpen(const std::string& dosPath);

// What the offer of a recovery came to.
struct JournalRecovery {
  bool Recovered = false;  // the text is the journal's (changed, not saved)
  std::string NewName;     // the name it takes, the file having changed on disk ("": its own)
  std::string Journal;     // the host path of the journal recovered
};

// Once the file is read (or taken as new) into the current text: a journal left for it is
// offered for recovery, and on Y the text becomes the text as it stood at the journal's last
// durable point. Says what it did, and what it refused.
JournalRecovery OfferJournalRecovery();

// Telling at start which names of the command line were not opened.
#include "frame/extra_names.h"

#include <string>

#include "platform/pc.h"
#include "ui/messages.h"

void TellOfExtraNames() {
  std::string names;
  for (const std::string& name : DosExtraNames()) names += (names.empty() ? "" : " ") + name;
  if (!names.empty()) ShowMessageBox(kMsgExtraNames, names);
}

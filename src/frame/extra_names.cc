// Telling at start which names of the command line were not opened.
#include "frame/extra_names.h"

#include <string>

#include "platform/pc.h"
#include "text/window.h"
#include "ui/messages.h"

void TellOfExtraNames() {
  std::string names;
  const std::vector<std::string> extra = DosExtraNames();
  // The first name and the next kMaxTexts - 1 have windows of their own.
  for (size_t i = kMaxTexts - 1; i < extra.size(); ++i) {
    names += (names.empty() ? "" : " ") + extra[i];
  }
  if (!names.empty()) ShowMessageBox(kMsgExtraNames, names);
}

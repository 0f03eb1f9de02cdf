// The state of the current file and the names the file prompts remember.
#include "files/disk_check.h"
#include "files/file_access.h"
#include "files/file_commands.h"
#include "files/text_form.h"

#include <bitset>

#include "platform/pc.h"
#include "text/window.h"
#include "text/extra_chars.h"
#include "text/line_origins.h"

namespace {

// A pasted character the table lacks: a UTF-8 text lends it a code none of its characters
// uses; a text in the own form leaves it out.
int LendPastedChar(char32_t ch) {
  if (FileForm != TextForm::Utf8) return -1;
  std::bitset<256> used;
  for (const WindowRec* w = WindowRing; w != nullptr;) {
    const LineRec* line = w->TopLine;
    while (line != nullptr && line->Prev != nullptr) line = line->Prev;
    for (; line != nullptr; line = line->Next) {
      const int32_t n = LastNonBlank(line);
      for (int32_t i = 1; i <= n; ++i) used[line->Text[i]] = true;
    }
    w = w->Next == WindowRing ? nullptr : w->Next;
  }
  const int code = LendCode(ch, used);
  return code == TextExtras.Substitute ? -1 : code;
}

}  // namespace

bool QuitFlag = false;
bool NoFile = true;
std::string CurrentFileName;
bool FileOnDisk = false;
std::string BlockFileName;
std::string SaveAsName;

void InitFileGlobals() {
  QuitFlag = false;
  NoFile = true;
  CurrentFileName.clear();
  FileOnDisk = false;
  BlockFileName.clear();
  SaveAsName.clear();
  ReadStoppedEarly = false;
  ForgetDiskFile();
  FileForm = TextForm::Own;
  FileLayout = Utf8LayoutRec{};
  ClearExtraChars();
  ForgetAllLineOrigins();
  PcSetCodeLender(LendPastedChar);
}

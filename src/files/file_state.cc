// The state of the current file and the names the file prompts remember.
#include "files/disk_check.h"
#include "files/file_access.h"
#include "files/file_commands.h"
#include "files/text_form.h"
#include "text/extra_chars.h"
#include "text/line_origins.h"

std::string CurrentFileName;
bool FileOnDisk = false;
std::string BlockFileName;
std::string SaveAsName;

void InitFileGlobals() {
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
}

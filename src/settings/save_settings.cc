// Save settings: the program file is read and written one byte at a time, and the markers are
// looked for from the start of its data on, so that only the two regions change.
#include "settings/save_settings.h"

#include "platform/user_settings.h"
#include "settings/own_settings.h"
#include "settings/settings_block.h"
#include "ui/dialogs.h"
#include "ui/messages.h"

namespace {

const std::string kProgramFileName = "yorla.exe";
constexpr int32_t kQuestionRow = 10;
constexpr int kMarkerLength = 9;
constexpr int kTickHz = 200;
constexpr int kTickMs = 5;
constexpr int kCompareHz = 100;

// One byte from the file; false at its end or on a read error.
bool ReadByte(DosHandle file, uint8_t& byte) {
  int32_t got = 0;
  return DosRead(file, &byte, 1, got) == 0 && got == 1;
}

// Closes the file, showing the result of the close.
void CloseShowing(DosHandle file) { ShowMessage(DosClose(file)); }

// Seeks to `pos` and writes the n bytes of `region` one at a time; false (the file closed) when
// something failed.
bool WriteRegion(DosHandle file, int64_t pos, const uint8_t* region, int n) {
  if (DosSeek(file, pos) != 0) {
    ShowMessage(kMsgSettingsNotFound);
    CloseShowing(file);
    return false;
  }
  for (int i = 0; i < n; ++i) {
    int32_t put = 0;
    int rc = DosWrite(file, &region[i], 1, put);
    if (rc == 0 && put != 1) rc = kMsgDiskFull;  // a byte the file did not take
    if (rc != 0) {
      ShowMessage(rc);
      CloseShowing(file);
      return false;
    }
  }
  return true;
}

// The search of FindMarker: the position behind the marker, or -1 when the file ends first.
int64_t ScanForMarker(DosHandle file, int64_t start, const uint8_t* marker) {
  const uint8_t* chars = marker + 1;
  bool ended = DosSeek(file, start) != 0;
  int64_t pos = start;  // position of the next byte to read
  int64_t candidate = -1;
  int matched = 0;
  uint8_t byte = 0;
  while (!ended && matched < kMarkerLength) {
    SpeakerSound(kTickHz);
    SpeakerDelay(kTickMs);
    SpeakerSilence();
    do {
      ended = !ReadByte(file, byte);
      ++pos;
    } while (!ended && byte != chars[0]);
    if (ended) break;
    SpeakerSound(kCompareHz);
    candidate = pos - 1;
    matched = 1;
    while (matched < kMarkerLength) {
      if (!ReadByte(file, byte)) {
        ended = true;
        break;
      }
      ++pos;
      if (byte != chars[matched]) break;
      ++matched;
    }
    SpeakerSilence();
    // After a mismatch the scan goes on with the byte after the mismatching one.
  }
  return matched == kMarkerLength ? candidate + kMarkerLength : -1;
}

}  // namespace

int64_t FindMarker(DosHandle file, int64_t start, const uint8_t* marker) {
  const int64_t p = ScanForMarker(file, start, marker);
  if (p >= 0) return p;
  ShowMessage(kMsgSettingsNotFound);
  CloseShowing(file);
  return -1;
}

void SaveSettings() {
  std::string path = FindSupportFile(kProgramFileName);
  // The program file of a shared copy is not one user's to change: the user's own file instead.
  if (!HostUserOwnsProgramFile()) {
    SaveOwnSettings();
    return;
  }
  DosHandle file = kNoHandle;
  if (DosOpen(path, kOpenReadWrite, file) != 0) {
    ShowMessage(kMsgProgramFileNotOpened);
    return;
  }
  int64_t p = FindMarker(file, kSettingsSearchStart, SettingsBlock.Marker1);
  if (p < 0) return;
  if (!WriteRegion(file, p, SettingsBlock.Region1, kRegion1Size)) return;
  p = FindMarker(file, p, SettingsBlock.Marker2);
  if (p < 0) return;
  if (!WriteRegion(file, p, SettingsBlock.Region2, kRegion2Size)) return;
  // Region 3 only where the program file has its marker: an older file keeps its two regions.
  p = ScanForMarker(file, p + kRegion2Size, SettingsBlock.Marker3);
  if (p >= 0 && !WriteRegion(file, p, SettingsBlock.Region3, kRegion3Size)) return;
  CloseShowing(file);
}

void SaveSettingsCommand() {
  if (AskYesNo(kQuestionRow, MessageQuestion(kMsgSaveSettings)) == 'Y') SaveSettings();
}

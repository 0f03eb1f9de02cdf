// Printing on the headless machine: direct calls on the test thread, a file printed step by
// step with what each step sent, and printer font files of a test's own.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "print/printer_fonts.h"
#include "print/printer_port.h"
#include "print/printing.h"
#include "support/temp_dir.h"
#include "ui/messages.h"
#include "ui/ui_fixture.h"

// A 24-pin glyph with the given 1-based byte positions set to the given values.
struct GlyphBytes {
  int Position;
  uint8_t Value;
};

inline std::string Record9(uint8_t code, const std::vector<uint8_t>& columns) {
  std::string r(1, static_cast<char>(code));
  r.append(columns.begin(), columns.end());
  r.resize(kRecordBytes9, '\0');
  return r;
}

inline std::string Record24(uint8_t code, const std::vector<GlyphBytes>& bytes) {
  std::string r(kRecordBytes24, '\0');
  r[0] = static_cast<char>(code);
  for (const GlyphBytes& b : bytes) r[b.Position] = static_cast<char>(b.Value);
  return r;
}

class PrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The program's directory: the built support files, where a test may put fonts of its own.
    for (const char* f : {"Yorla.msg", "Yorla.fnk", "Yorla.p9", "Yorla.p24"}) {
      prog_.Write(f, ReadHostFile(std::string(YORLA_BUILD_DIR) + "/" + f));
    }
    pc_.Install();
    PrepareUi();
    InitPrinting();
    Printer.DownloadFonts = true;  // the line as it is, unless a test wants bit images
    Printer.Pins24 = false;
  }
  void TearDown() override { StopPrinting(); }

  // Starts a job on `bytes` as the file JOB.TXT and runs it to its end: the bytes each step
  // sent, one string per step that sent any.
  std::vector<std::string> PrintBursts(const std::string& bytes) {
    dir_.Write("job.txt", bytes);
    DosHandle h = kNoHandle;
    int64_t size = 0;
    EXPECT_EQ(DosOpen("JOB.TXT", kOpenRead, h), 0);
    EXPECT_EQ(DosSize(h, size), 0);
    StartPrintJob(h, size);
    return RunJob();
  }

  std::vector<std::string> RunJob() {
    std::vector<std::string> bursts;
    size_t seen = pc_.PrinterBytes().size();
    for (int step = 0; PrintJob.Printing && step < 100000; ++step) {
      PrintStep();
      std::vector<uint8_t> all = pc_.PrinterBytes();
      if (all.size() > seen) bursts.emplace_back(all.begin() + seen, all.end());
      seen = all.size();
    }
    EXPECT_FALSE(PrintJob.Printing) << "the job did not end";
    return bursts;
  }

  std::string Sent() const {
    std::vector<uint8_t> all = pc_.PrinterBytes();
    return std::string(all.begin(), all.end());
  }

  TempDir dir_;
  TempDir prog_;
  Headless pc_{{.StartDir = dir_.Path(), .ProgramDir = prog_.Path()}};
};

// Printer port 0 as the print job and the download use it: the busy test, sending with status
// checks, and the judgement of a status byte. Its fault is Printer.PrinterFault (printer_fonts.h).
#pragma once

#include <cstdint>
#include <string_view>

constexpr uint8_t kPrinterNotBusy = 0x80;
constexpr uint8_t kPrinterOutOfPaper = 0x20;
constexpr uint8_t kPrinterIoErrorBit = 0x08;
// How long one wait for a busy printer sleeps before it looks again; a key ends it at once.
constexpr int kPrinterWaitMs = 20;
// How often the editor, waiting for a key, looks whether a job converted in the background has
// ended.
constexpr int kPrinterJobLookMs = 50;

bool PrinterBusy();
// Sends the bytes one by one, each status checked; nothing once PrinterFault is set. After the
// last byte it waits while the printer is busy and no key is waiting.
void SendToPrinter(std::string_view s);
// Waits while the printer is busy and no key is waiting (the key stays for the caller).
void WaitWhilePrinterBusy();
// A status byte: out of paper or an I/O error sets PrinterFault, shows 208 and stops the job.
// The message numbers 211 and 214 are shown as they are and stop the job. (The port never
// reports the unused status bits 1 and 2, so no status byte reads as 211 or 214.)
void PrinterCheck(uint8_t code);

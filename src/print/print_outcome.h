// The jobs a printer target converts in the background (a CUPS queue's): what became of each is
// shown when the editor has nothing else to do, and a job of very many sheets asks first.
#pragma once

#include <cstdint>

// A job of more sheets than this asks before it is printed (a binary file printed by mistake
// would make tens of thousands).
constexpr int32_t kSheetsAskedOver = 300;

// Takes the outcome of the next job that has ended, once the keyboard has been quiet for about a
// second: a job not printed shows the printer fault; a job of more than kSheetsAskedOver sheets
// asks whether to print them all.
void TakePrintOutcome();

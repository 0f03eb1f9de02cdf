// Background printing of a file, one step per keyboard poll that finds no key.
#pragma once

extern bool Printing;  // a file is being printed

void PrintStep();     // one step of background printing; nothing while idle
void StopPrinting();  // ends background printing

// Background printing: one step per keyboard poll that finds no key waiting.
#include "print/printing.h"

bool Printing = false;

// No file is ever being printed yet, so a step has nothing to send.
void PrintStep() {}

void StopPrinting() { Printing = false; }

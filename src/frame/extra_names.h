// The file names of the command line beyond the texts that can be open at once: they are not
// opened, and start-up says so on the screen before editing begins.
#pragma once

void TellOfExtraNames();  // nothing when there are none

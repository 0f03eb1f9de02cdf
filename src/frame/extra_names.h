// The further file names of the command line: one file is edited at a time, so they are not
// opened, and start-up says so on the screen before editing begins.
#pragma once

void TellOfExtraNames();  // nothing when there are none

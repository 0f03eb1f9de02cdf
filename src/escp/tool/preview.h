// yorla-render --preview: the pages of a printer stream shown on the terminal one at a time,
// drawn by libchafa as sixel or kitty graphics where the terminal says it shows them, else as
// character cells (block and braille shapes) in the 80 x 25 screen. The editor runs it on its
// own terminal for ^K P.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "escp/render_command.h"

// The whole of --preview: page 1 first, PgDn/PgUp (^C/^R) for the next and previous page,
// Home/End for the first and last, ESC to end. The exit code: 0 shown and left, 1 when the
// stream cannot be read or there is no terminal.
int RunPreview(const escp::RenderRequest& request, const uint8_t* font8x16,
               std::vector<std::string>& messages);

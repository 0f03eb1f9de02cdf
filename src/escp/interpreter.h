// The ESC/P interpreter: a printer's byte stream in, the sheets it would print out. A pure
// function of the bytes and the options; nothing here knows the editor or the host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "escp/page.h"

namespace escp {

Document Interpret(const uint8_t* data, size_t size, const Options& options);

inline Document Interpret(const std::string& bytes, const Options& options) {
  return Interpret(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), options);
}

// The same, each sheet handed to `sink` as the printer ejects it: the document returned holds
// the warnings and the count of sheets but no pages, so that however many sheets a stream
// makes, only the one in the printer is held.
Document Interpret(const uint8_t* data, size_t size, const Options& options, const PageSink& sink);

// The print head a stream was most likely made for: 24 when it holds a command only a 24-pin
// or ESC/P2 printer has (ESC * with a 24- or 48-dot mode, ESC +, ESC ( G) or a download in the
// 24-pin form (ESC & whose first character's left space, width and right space fit a 24-pin
// cell), else 9.
int GuessPins(const uint8_t* data, size_t size);

}  // namespace escp

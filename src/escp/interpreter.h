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

}  // namespace escp

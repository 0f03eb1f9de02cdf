// What the fuzz programs that run the editor share: a working directory of their own (in
// memory, /dev/shm, where the host has it: inputs write and rewrite small files all the time),
// a program directory in it that holds the build's support files, and one virtual PC, set up
// once per process and made fresh for each input (Headless::Restart), so that an input costs
// no look-ups of the host's directories and no new memory for the machine.
#pragma once

#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/headless/headless.h"

namespace fuzz {

namespace fs = std::filesystem;

inline void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
  }
}

struct Dirs {
  std::string Work;     // the start directory: the files an input reads and writes
  std::string Program;  // C:\YORLA: links to the build's support files
  std::string DosWork;  // the start directory as the program names it
};

inline Dirs& TheDirs() {
  static Dirs dirs;
  return dirs;
}

// Makes the directories, removed again when the process ends; for LLVMFuzzerInitialize.
inline const Dirs& MakeDirs() {
  std::error_code ec;
  fs::path base = fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0
                      ? fs::path("/dev/shm")
                      : fs::temp_directory_path();
  std::string pattern = (base / "yzXXXXXX").string();
  Check(mkdtemp(pattern.data()) != nullptr, "a working directory");
  Dirs& d = TheDirs();
  d.Work = pattern;
  d.Program = d.Work + "/prog";
  fs::create_directory(d.Program);
  for (const auto& e : fs::directory_iterator(YORLA_BUILD_DIR, ec)) {
    std::string name = e.path().filename();
    if (name.rfind("Yorla.", 0) == 0 && e.is_regular_file()) {
      fs::create_symlink(e.path(), d.Program + "/" + name, ec);
    }
  }
  d.DosWork = "C:";
  for (char c : d.Work) d.DosWork += c == '/' ? '\\' : static_cast<char>(std::toupper(c));
  std::atexit([] {
    std::error_code ignored;
    fs::remove_all(TheDirs().Work, ignored);
  });
  return d;
}

// Puts a support file of the input's own into the program directory in place of the build's.
inline void PutSupportFile(const std::string& name, const uint8_t* data, size_t size) {
  std::string path = TheDirs().Program + "/" + name;
  std::error_code ec;
  if (fs::is_symlink(path, ec)) fs::remove(path, ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// The configuration the machine of every input starts from.
inline HeadlessConfig Config() {
  HeadlessConfig config;
  config.StartDir = TheDirs().Work;
  config.ProgramDir = TheDirs().Program;
  return config;
}

// The machine for the next input: made on the first call, fresh again on every later one.
inline Headless& Machine(const HeadlessConfig& config = Config()) {
  static std::unique_ptr<Headless> pc;
  if (pc == nullptr) {
    pc = std::make_unique<Headless>(config);
  } else {
    pc->Restart(config);
  }
  return *pc;
}

}  // namespace fuzz

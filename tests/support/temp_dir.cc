/*
 * Gives a test its own directory and reads and writes whole files in it. The constructor makes the
 * directory and keeps its path, the other methods resolve relative names against that path, and
 * the destructor removes the tree. Failures in setting up or writing throw, while reading a
 * missing file gives an empty string.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string tmpl = std::string(base != nullptr && *base != 0 ? base : "/tmp") + "/yorla-XXXXXX";
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  // mkdtemp needs a terminated, writable buffer, as it replaces the X's in place.
  buf.push_back(0);
  if (mkdtemp(buf.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + tmpl);
  path_ = buf.data();
}

TempDir::~TempDir() {
  // With an error code these calls do not throw on file system errors, which a destructor must not
  // let out. Owner rights are added first in case a test took them from the directory.
  std::error_code ec;
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

void TempDir::Write(const std::string& name, const std::string& bytes) const {
  fs::path p = fs::path(path_) / name;
  fs::create_directories(p.parent_path());
  WriteHostFile(p.string(), bytes);
}

std::string TempDir::Read(const std::string& name) const { return ReadHostFile(*this / name); }

bool TempDir::Exists(const std::string& name) const {
  std::error_code ec;
  return fs::exists(fs::path(path_) / name, ec);
}

std::string ReadHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A stream that failed to open yields no characters, hence "" for a missing file.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteHostFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

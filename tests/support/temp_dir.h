// A fresh directory for one test, removed with everything in it when the test ends.
#pragma once

#include <string>

class TempDir {
 public:
  TempDir();   // a new directory under $TMPDIR (or /tmp)
  ~TempDir();  // removes it and its contents
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  // Files below the directory, by a relative host path; Write makes missing directories.
  void Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;  // "" when missing
  bool Exists(const std::string& name) const;

 private:
  std::string path_;
};

// Whole files by host path.
std::string ReadHostFile(const std::string& path);  // "" when missing
void WriteHostFile(const std::string& path, const std::string& bytes);

// A fresh DOS on a fresh temporary directory for each test: the start directory is the
// directory itself, its prog/ subdirectory is mounted as C:\YORLA\ with prog/yorla as YORLA.EXE.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dos_setup.h"
#include "platform/pc.h"

class DosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/dXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    ASSERT_EQ(mkdir(Host("prog").c_str(), 0755), 0);
    WriteHost("prog/yorla", "program image");
    Configure({});
  }

  void TearDown() override {
    DosConfigure("/", "/", "/", {});  // closes what a test left open
    std::error_code ec;
    std::filesystem::permissions(root_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(root_, ec);
  }

  void Configure(const std::vector<std::string>& args) {
    DosConfigure(root_, Host("prog"), Host("prog/yorla"), args);
    ASSERT_EQ(DosGetCurDir(0, cwd_), 0);
  }

  std::string Host(const std::string& rel) const { return root_ + "/" + rel; }
  // The DOS path of a name in the start directory.
  std::string Dos(const std::string& rel) const { return cwd_ + "\\" + rel; }

  void WriteHost(const std::string& rel, const std::string& bytes) const {
    std::ofstream(Host(rel), std::ios::binary) << bytes;
  }
  std::string ReadHost(const std::string& rel) const {
    std::ifstream in(Host(rel), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool HostExists(const std::string& rel) const {
    struct stat st;
    return lstat(Host(rel).c_str(), &st) == 0;
  }
  void MakeDir(const std::string& rel) const { ASSERT_EQ(mkdir(Host(rel).c_str(), 0755), 0); }

  // The whole content of a DOS file, or "<error N>".
  static std::string ReadDos(const std::string& path) {
    DosHandle h = kNoHandle;
    int rc = DosOpen(path, kOpenRead, h);
    if (rc != 0) return "<error " + std::to_string(rc) + ">";
    std::string out;
    char buf[100];
    int32_t done = 0;
    while (DosRead(h, buf, sizeof buf, done) == 0 && done > 0) out.append(buf, static_cast<size_t>(done));
    DosClose(h);
    return out;
  }
  static int WriteDos(const std::string& path, const std::string& bytes) {
    DosHandle h = kNoHandle;
    int rc = DosCreate(path, h);
    if (rc != 0) return rc;
    int32_t done = 0;
    rc = DosWrite(h, bytes.data(), static_cast<int32_t>(bytes.size()), done);
    int closed = DosClose(h);
    return rc != 0 ? rc : closed;
  }

  // The names find first / find next give for a mask, or the code of find first.
  static std::vector<std::string> Find(const std::string& mask, uint8_t attr = 0, int* code = nullptr) {
    std::vector<std::string> names;
    DosFindArea dta;
    int rc = DosFindFirst(mask, attr, dta);
    if (code != nullptr) *code = rc;
    for (; rc == 0; rc = DosFindNext(dta)) names.push_back(DosFoundName(dta));
    return names;
  }

  std::string root_;
  std::string cwd_;  // the start directory in DOS form
};

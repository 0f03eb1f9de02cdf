// A CUPS server of a test's own: cupsd on a loopback port with a temporary configuration and two
// raw queues whose backend copies each job into a file: "q", and "letter" with US letter paper
// as its default. Needs root and Debian's cups package;
// Why() says why it could not start.
#pragma once

#include <sys/types.h>

#include <string>

#include "support/temp_dir.h"

class PrivateCups {
 public:
  PrivateCups();   // starts cupsd and makes the queue; Ready() tells whether that worked
  ~PrivateCups();  // stops cupsd
  PrivateCups(const PrivateCups&) = delete;
  PrivateCups& operator=(const PrivateCups&) = delete;

  bool Ready() const { return why_.empty(); }
  const std::string& Why() const { return why_; }
  std::string Server() const { return "127.0.0.1:" + std::to_string(port_); }
  // Points libcups of this process at the server (CUPS_SERVER).
  void UseIt() const;
  // Waits up to `seconds` for the next job's file; "" when none came.
  std::string WaitForJob(int seconds);
  std::string ErrorLog() const { return dir_.Read("log/error_log"); }

 private:
  TempDir dir_;
  int port_ = 0;
  pid_t pid_ = -1;
  int jobs_ = 0;
  std::string why_;
};

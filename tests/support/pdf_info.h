// What pdfinfo (poppler-utils) reports of a PDF a test made.
#pragma once

#include <cstdio>
#include <string>

namespace test_support {

// A field of pdfinfo's report ("Pages", "Page size", "Title"), or "?" without pdfinfo, the file
// or the field.
inline std::string PdfInfo(const std::string& path, const std::string& field) {
  FILE* p = popen(("pdfinfo '" + path + "' 2>/dev/null").c_str(), "r");
  if (p == nullptr) return "?";
  char line[512];
  std::string value = "?";
  while (std::fgets(line, sizeof line, p)) {
    std::string l = line;
    if (l.rfind(field + ":", 0) != 0) continue;
    size_t start = l.find_first_not_of(' ', field.size() + 1);
    value = l.substr(start, l.find_last_not_of("\r\n") + 1 - start);
  }
  pclose(p);
  return value;
}

// The number of pages pdfinfo finds, or -1 without pdfinfo or the file.
inline int PdfPages(const std::string& path) {
  const std::string pages = PdfInfo(path, "Pages");
  return pages == "?" ? -1 : std::stoi(pages);
}

}  // namespace test_support

// Resolving DOS paths on the host and writing host paths in DOS form.
#include "platform/dos_paths.h"

#include <dirent.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <set>

#include "platform/dos_errors.h"
#include "platform/dos_names.h"

namespace {

constexpr const char* kMountName = "YORLA";
constexpr const char* kProgramName = "YORLA.EXE";
constexpr int kMaxLinkHops = 40;

bool IsSep(char c) { return c == '\\' || c == '/'; }

std::vector<std::string> SplitComponents(const std::string& s, bool (*sep)(char)) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (sep(c)) {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

bool HostSep(char c) { return c == '/'; }

bool Exists(const std::string& host) {
  struct stat st;
  return lstat(host.c_str(), &st) == 0;
}

bool IsDirectory(const std::string& host) {
  struct stat st;
  return stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string BaseName(const std::string& host) {
  size_t slash = host.rfind('/');
  return slash == std::string::npos ? host : host.substr(slash + 1);
}

// Characters no DOS name may hold (the separators are taken out before).
bool BadNameChar(char ch) {
  uint8_t c = static_cast<uint8_t>(ch);
  return c < 0x20 || ch == '*' || ch == '?' || ch == ':' || ch == '<' || ch == '>' || ch == '|' ||
         ch == '"';
}

struct Match {
  bool Found = false;
  DosDirLevel Level;  // DosName left empty (filled in when the level is kept)
  bool IsDir = false;
  bool IsProgramFile = false;
  bool Denied = false;  // the directory may not be searched
};

// One name of a DOS path in the directory `levels` leads to.
Match MatchEntry(const std::vector<DosDirLevel>& levels, const std::string& name) {
  Match m;
  std::string dir = HostDirOf(levels);
  std::string upper = AsciiUpper(name);
  if (levels.empty() && upper == kMountName) {
    m.Found = m.IsDir = true;
    m.Level = {kMountName, "", Dos.ProgramDir, true};
    return m;
  }
  if (levels.size() == 1 && levels[0].Mount && upper == kProgramName) {
    m.Found = m.IsProgramFile = true;
    m.Level = {kProgramName, BaseName(Dos.ProgramFile), Dos.ProgramFile, false};
    return m;
  }
  auto found = [&](const std::string& hostName) {
    m.Found = true;
    m.Level = {"", hostName, HostJoin(dir, hostName), false};
    m.IsDir = IsDirectory(m.Level.Host);
    return m;
  };
  if (Exists(HostJoin(dir, name))) return found(name);
  if (errno == EACCES) {
    m.Denied = true;
    return m;
  }
  if (name.find('~') != std::string::npos) {
    ListHostDir(dir);  // hands out the directory's aliases
    auto& byAlias = Dos.Aliases[dir].ByAlias;
    auto it = byAlias.find(upper);
    if (it != byAlias.end() && Exists(HostJoin(dir, it->second))) return found(it->second);
  }
  std::string lower = AsciiLower(name);
  if (lower != name && Exists(HostJoin(dir, lower))) return found(lower);
  // Any other spelling: the first in byte order of the names that differ only in case.
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return m;
  std::string best;
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    if (SameIgnoringCase(n, name) && (best.empty() || n < best)) best = n;
  }
  closedir(d);
  if (!best.empty()) return found(best);
  return m;
}

}  // namespace

std::string HostJoin(const std::string& dir, const std::string& name) {
  if (dir.empty() || dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

std::string HostDirOf(const std::vector<DosDirLevel>& levels) {
  return levels.empty() ? std::string("/") : levels.back().Host;
}

std::string DosPathOf(const std::vector<DosDirLevel>& levels) {
  std::string out = "C:";
  for (const DosDirLevel& l : levels) out += "\\" + l.DosName;
  if (levels.empty()) out += "\\";
  return out;
}

std::vector<DosDirEntry> ListHostDir(const std::string& hostDir) {
  std::vector<DosDirEntry> entries;
  DIR* d = opendir(hostDir.c_str());
  if (d == nullptr) return entries;
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    if (n != "." && n != "..") entries.push_back({n, ""});
  }
  closedir(d);
  std::sort(entries.begin(), entries.end(),
            [](const DosDirEntry& a, const DosDirEntry& b) { return a.HostName < b.HostName; });

  std::map<std::string, int> byUpper;
  for (const DosDirEntry& e : entries) ++byUpper[AsciiUpper(e.HostName)];
  DosAliasDir& aliases = Dos.Aliases[hostDir];
  std::set<std::string> taken;
  for (const auto& [upper, count] : byUpper) taken.insert(upper);
  for (const auto& [alias, host] : aliases.ByAlias) taken.insert(alias);
  for (DosDirEntry& e : entries) {
    std::string upper = AsciiUpper(e.HostName);
    if (IsValid83(upper) && byUpper[upper] == 1) {
      e.DosName = upper;
      continue;
    }
    auto it = aliases.ByHost.find(e.HostName);
    if (it != aliases.ByHost.end()) {
      e.DosName = it->second;
      continue;
    }
    for (int n = 1;; ++n) {
      std::string alias = MakeAlias(e.HostName, n);
      if (taken.insert(alias).second) {
        aliases.ByHost[e.HostName] = alias;
        aliases.ByAlias[alias] = e.HostName;
        e.DosName = alias;
        break;
      }
    }
  }
  return entries;
}

std::string DosNameOf(const std::string& hostDir, const std::string& hostName) {
  for (const DosDirEntry& e : ListHostDir(hostDir))
    if (e.HostName == hostName) return e.DosName;
  return AsciiUpper(hostName);
}

int ResolveDosPath(const std::string& path, DosWant want, DosTarget& out) {
  out = DosTarget{};
  std::string rest = path;
  if (rest.size() >= 2 && rest[1] == ':') {
    if (AsciiUpper(rest.substr(0, 1)) != "C") return kDosInvalidDrive;
    rest = rest.substr(2);
  }
  if (path.empty()) return kDosPathNotFound;
  std::vector<DosDirLevel> levels;
  if (rest.empty() || !IsSep(rest[0])) {
    if (!Dos.CwdValid) return kDosPathNotFound;
    levels = Dos.Cwd;
  }
  std::vector<std::string> names = SplitComponents(rest, IsSep);
  int missing = want == DosWant::Dir ? kDosPathNotFound : kDosFileNotFound;
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    bool last = i + 1 == names.size();
    if (name == ".") continue;
    if (name == "..") {
      if (!levels.empty()) levels.pop_back();
      continue;
    }
    if (std::any_of(name.begin(), name.end(), BadNameChar))
      return last && want == DosWant::File ? kDosFileNotFound : kDosPathNotFound;
    Match m = MatchEntry(levels, name);
    if (m.Denied) return kDosAccessDenied;
    if (!last) {
      if (!m.Found || !m.IsDir) return kDosPathNotFound;
      levels.push_back(m.Level);
      continue;
    }
    if (!m.Found) {
      if (want != DosWant::NewFile) return missing;
      out.Host = HostJoin(HostDirOf(levels), AsciiLower(name));
      out.Levels = levels;
      return 0;
    }
    out.Exists = true;
    out.IsDir = m.IsDir;
    out.IsProgramFile = m.IsProgramFile;
    out.IsMount = m.Level.Mount;
    out.Host = m.Level.Host;
    if (m.IsDir && want == DosWant::Dir) {
      levels.push_back(m.Level);
    } else if (want == DosWant::Dir) {
      return kDosPathNotFound;
    }
    out.Levels = levels;
    return 0;
  }
  // The path ends in a directory ("C:\", "..", "C:").
  out.Exists = out.IsDir = true;
  out.IsMount = !levels.empty() && levels.back().Mount;
  out.Host = HostDirOf(levels);
  out.Levels = levels;
  return 0;
}

bool HostDirLevels(const std::string& hostDir, std::vector<DosDirLevel>& levels) {
  levels.clear();
  std::string dir = "/";
  for (const std::string& name : SplitComponents(hostDir, HostSep)) {
    if (name == ".") continue;
    if (name == "..") {
      if (!levels.empty()) levels.pop_back();
      dir = HostDirOf(levels);
      continue;
    }
    std::string host = HostJoin(dir, name);
    if (!IsDirectory(host)) return false;
    levels.push_back({DosNameOf(dir, name), name, host, false});
    dir = host;
  }
  return true;
}

std::string HostToDos(const std::string& hostPath) {
  bool absolute = !hostPath.empty() && hostPath[0] == '/';
  std::vector<std::string> names = SplitComponents(hostPath, HostSep);
  std::string dir;
  std::vector<std::string> out;  // the DOS names
  std::vector<std::string> dirs;  // the host directory before each name, to go back on ".."
  if (absolute) {
    dir = "/";
  } else {
    dir = Dos.CwdValid ? HostDirOf(Dos.Cwd) : std::string();
  }
  for (const std::string& name : names) {
    if (name == "." && !absolute) {
      out.push_back(name);
      continue;
    }
    if (name == ".") continue;
    if (name == "..") {
      if (absolute) {
        if (!out.empty()) out.pop_back();
      } else {
        out.push_back(name);
      }
      if (!dirs.empty()) {
        dir = dirs.back();
        dirs.pop_back();
      } else if (!dir.empty() && dir != "/") {
        size_t slash = dir.rfind('/');
        dir = slash == 0 ? "/" : dir.substr(0, slash);
      }
      continue;
    }
    std::string host = dir.empty() ? std::string() : HostJoin(dir, name);
    std::string dosName = name;
    if (!host.empty() && Exists(host)) {
      std::string shown = DosNameOf(dir, name);
      // An absolute path shows every name as DOS shows it; a relative one keeps what was typed
      // unless the name needs an alias.
      if (absolute || shown != AsciiUpper(name)) dosName = shown;
    }
    out.push_back(dosName);
    dirs.push_back(dir);
    dir = host;
  }
  std::string result = absolute ? "C:\\" : "";
  for (size_t i = 0; i < out.size(); ++i) result += (i ? "\\" : "") + out[i];
  return result;
}

std::string QualifyDosPath(const std::string& path) {
  std::string rest = path;
  std::string drive = "C";
  if (rest.size() >= 2 && rest[1] == ':') {
    drive = AsciiUpper(rest.substr(0, 1));
    rest = rest.substr(2);
  }
  std::vector<std::string> names;
  if (drive == "C" && (rest.empty() || !IsSep(rest[0])))
    for (const DosDirLevel& l : Dos.Cwd) names.push_back(l.DosName);
  for (const std::string& name : SplitComponents(rest, IsSep)) {
    if (name == ".") continue;
    if (name == "..") {
      if (!names.empty()) names.pop_back();
      continue;
    }
    names.push_back(AsciiUpper(name));
  }
  std::string out = drive + ":";
  for (const std::string& n : names) out += "\\" + n;
  if (names.empty()) out += "\\";
  return out;
}

std::string FollowLinks(const std::string& host) {
  std::string path = host;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char buf[PATH_MAX];
    ssize_t n = readlink(path.c_str(), buf, sizeof buf - 1);
    if (n < 0) return path;
    std::string link(buf, static_cast<size_t>(n));
    if (!link.empty() && link[0] == '/') {
      path = link;
    } else {
      size_t slash = path.rfind('/');
      path = slash == std::string::npos ? link : path.substr(0, slash + 1) + link;
    }
  }
  return path;
}

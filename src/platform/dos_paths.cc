// Resolving DOS paths on the host and writing host paths in DOS form.
#include "platform/dos_paths.h"

#include <dirent.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>

#include "platform/dos_errors.h"
#include "platform/dos_host_io.h"
#include "platform/dos_names.h"

namespace {

constexpr const char* kMountName = "YORLA";
constexpr const char* kProgramName = "YORLA.EXE";
constexpr int kMaxLinkHops = 40;
static_assert(kMaxPathLength == PATH_MAX - 1 && kMaxNameLength == NAME_MAX);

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

// The next level of a directory the DOS layer knows (the current one, the start one) when
// `levels` leads along it and `name` is its next directory's name.
const DosDirLevel* KnownLevel(const std::vector<DosDirLevel>& levels, const std::string& name) {
  for (const std::vector<DosDirLevel>* known : {&Dos.Cwd, &Dos.StartDir}) {
    if (levels.size() >= known->size()) continue;
    bool along = std::equal(levels.begin(), levels.end(), known->begin(),
                            [](const DosDirLevel& a, const DosDirLevel& b) { return a.Host == b.Host; });
    const DosDirLevel& next = (*known)[levels.size()];
    if (along && (name == next.HostName || AsciiUpper(name) == next.DosName || SameIgnoringCase(name, next.HostName)))
      return &next;
  }
  return nullptr;
}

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
  // After the exact name, a directory on the way to the current or the start directory is known
  // already: its parent may be searched but not listed (/home at 0711 above /home/Ann), so no
  // listing could match its name's case.
  if (const DosDirLevel* known = KnownLevel(levels, name)) {
    m.Found = m.IsDir = true;
    m.Level = *known;
    return m;
  }
  if (errno == EACCES) {
    m.Denied = true;
    return m;
  }
  if (name.find('~') != std::string::npos) {
    // An alias handed out before stands for its name all through the run; only one not known
    // yet needs the directory's listing, which hands out the aliases.
    auto& byAlias = Dos.Aliases[dir].ByAlias;
    auto it = byAlias.find(upper);
    if (it == byAlias.end()) {
      ListHostDir(dir);
      it = byAlias.find(upper);
    }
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

// The host name a new file of this DOS name gets: the name an alias was kept for (a derived
// name of a file that is not there yet), else a name in DOS's capitals in lower case; a name
// typed as Linux has names (with a small letter) stays as it was typed.
std::string NewHostName(const std::string& dir, const std::string& name) {
  auto d = Dos.Aliases.find(dir);
  if (d != Dos.Aliases.end()) {
    auto it = d->second.ByAlias.find(AsciiUpper(name));
    if (it != d->second.ByAlias.end()) return it->second;
  }
  const bool asTyped = std::any_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  return asTyped ? name : AsciiLower(name);
}

}  // namespace

std::string HomeDirHost() {
  const char* home = std::getenv("HOME");
  return home != nullptr && home[0] == '/' && IsDirectory(home) ? std::string(home) : std::string();
}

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

namespace {

// Hands out aliases in one directory. The next number to try is kept for each alias stem, so
// thousands of names that share their first characters take one try each, not one per name
// before them.
struct AliasMaker {
  DosAliasDir& Aliases;
  std::unordered_set<std::string> Taken;  // every DOS name of the directory and every alias
  std::unordered_map<std::string, int> Next;  // first alias of a stem -> next number to try

  std::string Make(const std::string& hostName) {
    std::string stem = MakeAlias(hostName, 1);
    int& n = Next.try_emplace(stem, 1).first->second;
    for (;; ++n) {
      std::string alias = n == 1 ? stem : MakeAlias(hostName, n);
      if (Taken.insert(alias).second) {
        Aliases.ByHost[hostName] = alias;
        Aliases.ByAlias[alias] = hostName;
        ++n;
        return alias;
      }
    }
  }
};

}  // namespace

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

  // Each entry's name in capitals first (in DosName), counted: a valid 8.3 name that no other
  // entry shares is shown as it is; every other entry shows its alias.
  std::unordered_map<std::string, int> byUpper;
  byUpper.reserve(entries.size());
  for (DosDirEntry& e : entries) {
    e.DosName = AsciiUpper(e.HostName);
    ++byUpper[e.DosName];
  }
  AliasMaker maker{Dos.Aliases[hostDir], {}, {}};
  maker.Taken.reserve(maker.Aliases.ByAlias.size() + entries.size());
  // Aliases are valid 8.3 names: only such names can be taken by one.
  for (const auto& [upper, count] : byUpper)
    if (IsValid83(upper)) maker.Taken.insert(upper);
  for (const auto& [alias, host] : maker.Aliases.ByAlias) maker.Taken.insert(alias);
  maker.Aliases.ByHost.reserve(entries.size());
  maker.Aliases.ByAlias.reserve(entries.size());
  for (DosDirEntry& e : entries) {
    if (IsValid83(e.DosName) && byUpper[e.DosName] == 1) continue;
    auto it = maker.Aliases.ByHost.find(e.HostName);
    e.DosName = it != maker.Aliases.ByHost.end() ? it->second : maker.Make(e.HostName);
  }
  return entries;
}

std::string DosNameOf(const std::string& hostDir, const std::string& hostName) {
  // A name that is not 8.3 keeps the alias it was given for the whole run.
  auto d = Dos.Aliases.find(hostDir);
  if (d != Dos.Aliases.end() && !IsValid83(AsciiUpper(hostName))) {
    auto it = d->second.ByHost.find(hostName);
    if (it != d->second.ByHost.end()) return it->second;
  }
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
    if (!m.Found && name.size() > static_cast<size_t>(kMaxNameLength)) return kDosNameTooLong;
    if (!last) {
      if (!m.Found || !m.IsDir) return kDosPathNotFound;
      levels.push_back(m.Level);
      continue;
    }
    if (!m.Found) {
      if (want != DosWant::NewFile) return missing;
      std::string hostName = NewHostName(HostDirOf(levels), name);
      out.Host = HostJoin(HostDirOf(levels), hostName);
      if (hostName.size() > static_cast<size_t>(kMaxNameLength) ||
          out.Host.size() > static_cast<size_t>(kMaxPathLength)) {
        return kDosNameTooLong;
      }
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
    if (name == ".") continue;  // "./x" is "x"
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
  if (!absolute && out.empty()) return ".";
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
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      if (hop == 0) return path;
      // The directory a link led to, as the kernel finds it ("inner/../x" is "x" beside inner).
      char real[PATH_MAX];
      return realpath(DirOf(path).c_str(), real) != nullptr ? HostJoin(real, BaseName(path)) : path;
    }
    char buf[PATH_MAX];
    ssize_t n = readlink(path.c_str(), buf, sizeof buf - 1);
    if (n < 0) return path;
    std::string link(buf, static_cast<size_t>(n));
    if (!link.empty() && link[0] == '/') {
      path = link;
    } else {
      // Relative to the link's directory as the kernel finds it: ".." in the link leaves the
      // directory a linked directory really is, not the one its path names.
      std::string dir = DirOf(path);
      char real[PATH_MAX];
      if (realpath(dir.c_str(), real) != nullptr) dir = real;
      path = HostJoin(dir, link);
    }
  }
  return path;
}

std::string DosDerivedName(const std::string& path, const std::string& ext) {
  DosTarget t;
  if (ResolveDosPath(path, DosWant::NewFile, t) != 0 || t.IsDir || t.IsMount) return "";
  std::string hostDir = DirOf(t.Host);
  std::string hostName = BaseName(t.Host);
  size_t dot = hostName.rfind('.');
  if (dot == 0) dot = std::string::npos;  // ".profile" has no extension
  std::string stem = hostName.substr(0, dot);
  // The extension in the case the name already has.
  std::string tail = dot == std::string::npos ? stem : hostName.substr(dot + 1);
  bool lower = std::any_of(tail.begin(), tail.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  std::string derived = stem + "." + (lower ? AsciiLower(ext) : AsciiUpper(ext));
  if (derived == hostName) return "";
  size_t cut = path.find_last_of("\\/:");
  std::string prefix = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
  // YORLA.EXE lies wherever the program file does; its derived names are made in C:\YORLA.
  if (t.IsProgramFile) return prefix + "YORLA." + AsciiUpper(ext);
  std::string host = HostJoin(hostDir, derived);
  if (Exists(host)) return prefix + DosNameOf(hostDir, derived);
  // Not there yet: a plain name when it leads to exactly this host name, else an alias kept for it.
  std::string plain = AsciiUpper(derived);
  DosTarget probe;
  if (IsValid83(plain) && ResolveDosPath(prefix + plain, DosWant::NewFile, probe) == 0 && !probe.Exists &&
      probe.Host == host)
    return prefix + plain;
  DosAliasDir& aliases = Dos.Aliases[hostDir];
  auto kept = aliases.ByHost.find(derived);
  if (kept != aliases.ByHost.end()) return prefix + kept->second;
  std::vector<DosDirEntry> entries = ListHostDir(hostDir);
  AliasMaker maker{aliases, {}, {}};
  for (const DosDirEntry& e : entries) {
    maker.Taken.insert(e.DosName);
    maker.Taken.insert(AsciiUpper(e.HostName));
  }
  for (const auto& [alias, name] : aliases.ByAlias) maker.Taken.insert(alias);
  return prefix + maker.Make(derived);
}

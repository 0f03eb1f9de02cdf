// File names as the user knows them: the Linux path a DOS path stands for, on the screen in the
// editor's codes, and back from what is typed at a name prompt.
#include <string>
#include <vector>

#include "platform/charset.h"
#include "platform/dos_names.h"
#include "platform/dos_paths.h"
#include "platform/dos_state.h"
#include "platform/pc.h"
#include "platform/utf8.h"

namespace {

constexpr char kHomeMark = '~';

// A host name in the editor's codes, or false when one of its characters has no code there (or
// it is no UTF-8, or holds a control character): such a name is shown by its alias.
bool ShownHostName(const std::string& name, std::string& out) {
  out.clear();
  for (size_t i = 0; i < name.size();) {
    const Utf8StepRec step = Utf8Decode(name, i);
    if (step.Status != Utf8Status::Char || step.Char < 0x20 || step.Char == 0x7F) return false;
    if (step.Char < 0x80) {
      out += static_cast<char>(step.Char);
    } else {
      const int code = CharsetCode(step.Char);
      if (code < 0x80) return false;
      out += static_cast<char>(code);
    }
    i += static_cast<size_t>(step.Used);
  }
  return true;
}

// The names of `host` below `base` ("" when it is base itself); false when host lies elsewhere.
bool Below(const std::string& host, const std::string& base, std::string& rest) {
  if (base.empty()) return false;
  if (host == base) {
    rest.clear();
    return true;
  }
  const std::string prefix = base == "/" ? base : base + "/";
  if (host.compare(0, prefix.size(), prefix) != 0) return false;
  rest = host.substr(prefix.size());
  return true;
}

// The names of a host path after `dir`, joined by "/", each in the editor's codes or as its
// alias in the directory that holds it.
std::string ShownNames(std::string dir, const std::string& rest) {
  std::string out;
  size_t at = 0;
  while (at <= rest.size() && !rest.empty()) {
    size_t slash = rest.find('/', at);
    if (slash == std::string::npos) slash = rest.size();
    const std::string name = rest.substr(at, slash - at);
    std::string shown;
    if (!ShownHostName(name, shown)) shown = DosNameOf(dir, name);
    if (!out.empty()) out += '/';
    out += shown;
    dir = HostJoin(dir, name);
    at = slash + 1;
  }
  return out;
}

// A DOS path that names nothing findable (another drive, a directory that is missing), written
// as a Linux path all the same.
std::string PlainlyShown(const std::string& path) {
  std::string rest = path;
  if (rest.size() >= 2 && rest[1] == ':') rest = rest.substr(2);
  for (char& c : rest) {
    if (c == '\\') c = '/';
  }
  return rest;
}

// Typed characters (the editor's codes) as the UTF-8 of a host name.
std::string TypedToHost(const std::string& typed) {
  std::string out;
  for (char c : typed) {
    const uint8_t b = static_cast<uint8_t>(c);
    if (b < 0x80) {
      out += c;
    } else {
      AppendUtf8(out, kCharsetUnicode[b]);
    }
  }
  return out;
}

}  // namespace

std::string InEditorBytes(const std::string& host) {
  std::string out;
  for (size_t i = 0; i < host.size();) {
    const Utf8StepRec step = Utf8Decode(host, i);
    if (step.Status == Utf8Status::Char && step.Char < 0x80) {
      out += static_cast<char>(step.Char);
    } else {
      const int code = step.Status == Utf8Status::Char ? CharsetCode(step.Char) : -1;
      out += code >= 128 ? static_cast<char>(code) : '?';
    }
    i += static_cast<size_t>(step.Used);
  }
  return out;
}

std::string DosShownName(const std::string& path) {
  if (path.empty()) return path;
  DosTarget t;
  if (ResolveDosPath(path, DosWant::NewFile, t) != 0 || t.Host.empty()) return PlainlyShown(path);
  std::string rest;
  if (Dos.CwdValid && Below(t.Host, HostDirOf(Dos.Cwd), rest) && !rest.empty()) {
    return ShownNames(HostDirOf(Dos.Cwd), rest);
  }
  const std::string home = HomeDirHost();
  if (home != "/" && Below(t.Host, home, rest)) {
    return rest.empty() ? std::string(1, kHomeMark) : std::string(1, kHomeMark) + "/" + ShownNames(home, rest);
  }
  return "/" + ShownNames("/", t.Host.substr(1));
}

std::string DosTypedName(const std::string& typed) {
  if (typed.empty()) return typed;
  // A name with a drive is a DOS path, as it always was.
  if (typed.size() >= 2 && typed[1] == ':') return typed;
  std::string host = TypedToHost(typed);
  if (host[0] == kHomeMark && (host.size() == 1 || host[1] == '/')) {
    const std::string home = HomeDirHost();
    if (!home.empty()) host = home + host.substr(1);
  }
  return HostToDos(host);
}

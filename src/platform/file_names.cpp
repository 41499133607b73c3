// File-name rules (see file_names.h).
#include "platform/file_names.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cctype>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/pc.h"

namespace platform {
namespace detail {
bool InjectedFault(FileOp op, const std::string& path);  // see InjectFileFault
}  // namespace detail

namespace {

// Position of the first "." of the last component, or npos.
size_t ExtensionDot(const std::string& name) {
  size_t slash = name.rfind('/');
  // With no slash the search starts at 0; for "../forms/a.b.c" it starts at 9, so the dots of ".."
  // are passed over and the result is 10.
  size_t start = slash == std::string::npos ? 0 : slash + 1;
  return name.find('.', start);
}

}  // namespace

std::string AddDefaultExtension(const std::string& name, const char* extension) {
  // A trailing "." counts as an extension too, so "report." comes back unchanged.
  if (ExtensionDot(name) != std::string::npos) return name;
  return name + extension;
}

std::string ReplaceExtension(const std::string& name, const char* extension) {
  size_t dot = ExtensionDot(name);
  if (dot == std::string::npos) return name + extension;
  // With ".txt", "a.b.c" becomes "a.txt", and ".b" becomes just ".txt".
  return name.substr(0, dot) + extension;
}

void SplitPath(const std::string& name, std::string& dir, std::string& base) {
  const size_t slash = name.rfind('/');
  if (slash == std::string::npos) {
    dir.clear();
    base = name;
  } else {
    // Keeping the "/" means dir + base always gives the name back, even for "/a" ("/" and "a").
    dir = name.substr(0, slash + 1);
    base = name.substr(slash + 1);
  }
}

namespace {

std::string Folded(const char* name) {
  std::string lower = name;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// The names of the directory of the live DosNameSnapshot, by their folded
// spelling.
struct NameSnapshot {
  std::string dir;
  std::unordered_multimap<std::string, std::string> names;
};
NameSnapshot* gSnapshot = nullptr;

// The directories read while a DosLookupScope lives, each with its names
// by their folded spelling (made when a name is first looked for in it).
struct Listing {
  std::vector<std::string> names;
  std::unordered_multimap<std::string, size_t> folded;
  bool foldedMade = false;
};
struct Lookups {
  int scopes = 0;
  std::unordered_map<std::string, Listing> listings;
  size_t scans = 0;
};
// Never destroyed: a scope kept by a static of the program (the start's
// look-ups) ends after this file's statics when the program exits.
Lookups& gLookups = *new Lookups;

bool ReadDirectory(const std::string& dir, std::vector<std::string>& names) {
  names.clear();
  const std::string where = dir.empty() ? "." : dir;
  // An injected Open fault on the directory's name fails the read, so that
  // a test can show what a caller does when it cannot list.
  DIR* d = detail::InjectedFault(FileOp::Open, where) ? nullptr : ::opendir(where.c_str());
  if (d == nullptr) return false;
  ++gLookups.scans;
  while (const dirent* e = ::readdir(d)) names.emplace_back(e->d_name);
  ::closedir(d);
  return true;
}

// The scope's listing of `dir`, read now if it is not yet; null when the
// directory cannot be read (which is not kept: it may be made meanwhile).
Listing* ScopeListing(const std::string& dir) {
  auto it = gLookups.listings.find(dir);
  if (it != gLookups.listings.end()) return &it->second;
  Listing listing;
  if (!ReadDirectory(dir, listing.names)) return nullptr;
  return &gLookups.listings.emplace(dir, std::move(listing)).first->second;
}

}  // namespace

bool DosListDirectory(const std::string& dir, std::vector<std::string>& names) {
  if (gLookups.scopes == 0) return ReadDirectory(dir, names);
  const Listing* listing = ScopeListing(dir);
  if (listing == nullptr) {
    names.clear();
    return false;
  }
  names = listing->names;
  return true;
}

size_t DosDirectoryScans() {
  return gLookups.scans;
}

DosLookupScope::DosLookupScope() {
  ++gLookups.scopes;
}

DosLookupScope::~DosLookupScope() {
  if (--gLookups.scopes == 0) gLookups.listings.clear();
}

DosNameSnapshot::DosNameSnapshot(const std::string& dir) {
  auto* snapshot = new NameSnapshot{dir, {}};
  if (DIR* d = ::opendir(dir.empty() ? "." : dir.c_str())) {
    ++gLookups.scans;
    while (const dirent* e = ::readdir(d)) snapshot->names.emplace(Folded(e->d_name), e->d_name);
    ::closedir(d);
  }
  delete gSnapshot;
  gSnapshot = snapshot;
}

DosNameSnapshot::~DosNameSnapshot() {
  delete gSnapshot;
  gSnapshot = nullptr;
}

std::vector<std::string> ResolveDosNames(const std::vector<std::string>& names,
                                         std::vector<bool>* present) {
  std::vector<std::string> paths = names;
  std::vector<bool> there(names.size(), false);
  // The names not there as given, each looked for in its directory.
  struct Wanted {
    size_t index;
    std::string dir, base, found;
    int matches = 0;
    bool looked = false;
  };
  std::vector<Wanted> wanted;
  for (size_t i = 0; i < names.size(); ++i) {
    struct stat st {};
    if (names[i].empty()) continue;
    if (::lstat(names[i].c_str(), &st) == 0) {
      there[i] = true;
      continue;
    }
    Wanted w{i, {}, {}, {}};
    SplitPath(names[i], w.dir, w.base);
    if (!w.base.empty()) wanted.push_back(std::move(w));
  }
  // One scan of each directory for every name wanted in it, each entry
  // found among them by its name in letters of one case.
  const auto folded = [](const char* name) { return Folded(name); };
  for (size_t i = 0; i < wanted.size(); ++i) {
    if (wanted[i].looked) continue;
    if (gSnapshot != nullptr && wanted[i].dir == gSnapshot->dir) {
      Wanted& w = wanted[i];
      w.looked = true;
      const auto [from, to] = gSnapshot->names.equal_range(folded(w.base.c_str()));
      for (auto it = from; it != to; ++it) {
        if (::strcasecmp(it->second.c_str(), w.base.c_str()) != 0) continue;
        w.found = it->second;
        ++w.matches;
      }
      continue;
    }
    if (gLookups.scopes > 0) {
      Wanted& w = wanted[i];
      w.looked = true;
      Listing* listing = ScopeListing(w.dir);
      if (listing == nullptr) continue;
      if (!listing->foldedMade) {
        listing->folded.reserve(listing->names.size());
        for (size_t n = 0; n < listing->names.size(); ++n)
          listing->folded.emplace(folded(listing->names[n].c_str()), n);
        listing->foldedMade = true;
      }
      const auto [from, to] = listing->folded.equal_range(folded(w.base.c_str()));
      for (auto it = from; it != to; ++it) {
        const std::string& name = listing->names[it->second];
        if (::strcasecmp(name.c_str(), w.base.c_str()) != 0) continue;
        // Gone since the directory was read: not there, as a new read
        // would say.
        struct stat st {};
        if (::lstat((w.dir + name).c_str(), &st) != 0) continue;
        w.found = name;
        ++w.matches;
      }
      continue;
    }
    const std::string dir = wanted[i].dir;
    std::unordered_multimap<std::string, Wanted*> byName;
    for (Wanted& w : wanted) {
      if (w.looked || w.dir != dir) continue;
      w.looked = true;
      byName.emplace(folded(w.base.c_str()), &w);
    }
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) continue;
    ++gLookups.scans;
    while (const dirent* e = ::readdir(d)) {
      const auto [from, to] = byName.equal_range(folded(e->d_name));
      for (auto it = from; it != to; ++it) {
        if (::strcasecmp(e->d_name, it->second->base.c_str()) != 0) continue;
        it->second->found = e->d_name;
        ++it->second->matches;
      }
    }
    ::closedir(d);
  }
  for (const Wanted& w : wanted) {
    if (w.matches != 1) continue;
    paths[w.index] = w.dir + w.found;
    there[w.index] = true;
  }
  if (present != nullptr) *present = std::move(there);
  return paths;
}

std::string ResolveDosName(const std::string& name) {
  // One name in gives one path out, so front() is valid.
  return ResolveDosNames({name}).front();
}

}  // namespace platform

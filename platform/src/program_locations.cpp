/*
 * Works out where the program's files live. When the program folder sits, by depth, where the
 * install layout puts its bin folder under a prefix, and that prefix's data folder holds the
 * install marker file, the program counts as installed: delivered data and the parser come from
 * the prefix, while settings, user data, cache and state go to per-user XDG folders. Otherwise
 * every location is the program folder. Path maps a file name to one of these folders, ReadPath
 * falls back to the delivered copy, and PrepareUserFiles makes the user folders and first-start
 * files.
 */
#include "platform/program_locations.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/file_move.h"
#include "platform/program_dir.h"

// The install layout, relative to the prefix; the build sets them from its install folders.
#ifndef QUORVEL_INSTALL_BINDIR
#define QUORVEL_INSTALL_BINDIR "bin"
#endif
#ifndef QUORVEL_INSTALL_LIBDIR
#define QUORVEL_INSTALL_LIBDIR "lib"
#endif
#ifndef QUORVEL_INSTALL_DATADIR
#define QUORVEL_INSTALL_DATADIR "share"
#endif
#ifndef QUORVEL_PARSER_SONAME
#define QUORVEL_PARSER_SONAME "libvantrel.so.1"
#endif

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr char kProgramName[] = "quorvel";

std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// The prefix that holds the program folder as its QUORVEL_INSTALL_BINDIR, without a trailing '/';
// empty when the install layout cannot hold it.
std::string PrefixOf(const std::string& programFolder) {
  const fs::path bindir(QUORVEL_INSTALL_BINDIR);
  // An absolute bin folder cannot be reached by walking up, and an empty program folder has no
  // prefix.
  if (bindir.is_absolute() || programFolder.empty()) return {};
  fs::path folder = fs::path(programFolder).lexically_normal();
  // Normalizing keeps a trailing slash as an empty filename; dropping it turns "/opt/app/bin/"
  // into "/opt/app/bin" before the walk.
  if (!folder.has_filename()) folder = folder.parent_path();
  // Each component of the bin folder removes one folder from the end, counted rather than
  // compared: with "bin", "/opt/app/bin" gives "/opt/app". A ".." component, or reaching the root
  // first, gives no prefix.
  for (const fs::path& part : bindir.lexically_normal()) {
    if (part.empty() || part == ".") continue;
    if (part == ".." || !folder.has_relative_path()) return {};
    folder = folder.parent_path();
  }
  return folder.string();
}

bool IsFile(const std::string& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

// The first component of `name` and whether more follows it.
std::string_view FirstPart(std::string_view name) {
  const size_t slash = name.find('/');
  return slash == std::string_view::npos ? name : name.substr(0, slash);
}

bool IsOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
  for (std::string_view candidate : names) {
    if (name == candidate) return true;
  }
  return false;
}

std::string Joined(const std::string& folder, std::string_view name) {
  // An empty folder, as when no home is known, gives an empty path rather than a relative one.
  if (folder.empty()) return {};
  return folder + std::string(name);
}

// True when a file can be made in `folder` and the file `path` (when it exists) can be written.
bool Writable(const std::string& folder, const std::string& path) {
  // Making a file in a folder needs both write and search permission on it.
  if (access(folder.c_str(), W_OK | X_OK) != 0) return false;
  // A file that does not exist yet passes, since the folder check already covers creating it.
  return access(path.c_str(), F_OK) != 0 || access(path.c_str(), W_OK) == 0;
}

const char* ProcessEnvironment(const char* name) {
  return std::getenv(name);
}

}  // namespace

std::string XdgBaseFolder(XdgBase base, const EnvironmentReader& environment) {
  struct Rule {
    const char* variable;
    const char* fallback;
  };
  static constexpr Rule kRules[] = {{"XDG_CONFIG_HOME", ".config"},
                                    {"XDG_DATA_HOME", ".local/share"},
                                    {"XDG_CACHE_HOME", ".cache"},
                                    {"XDG_STATE_HOME", ".local/state"}};
  // The enumerators' values index kRules, so their order must match the rows.
  const Rule& rule = kRules[static_cast<int>(base)];
  std::string folder;
  // Only absolute values count: a relative or empty variable falls back to HOME, and when HOME is
  // not absolute either the result is empty.
  if (const char* value = environment(rule.variable); value != nullptr && value[0] == '/') {
    folder = value;
  } else if (const char* home = environment("HOME"); home != nullptr && home[0] == '/') {
    folder = WithSlash(home) + rule.fallback;
  }
  // Trailing slashes go, except a lone "/": "/home/u/.config//" becomes "/home/u/.config".
  while (folder.size() > 1 && folder.back() == '/')
    folder.pop_back();
  return folder;
}

std::string XdgBaseFolder(XdgBase base) {
  return XdgBaseFolder(base, ProcessEnvironment);
}

ProgramLocations ProgramLocations::OfThisProgram() {
  return ProgramLocations(ProgramDirectory(), ProcessEnvironment);
}

ProgramLocations::ProgramLocations(std::string programFolder, const EnvironmentReader& environment)
    : programFolder_(WithSlash(std::move(programFolder))) {
  const std::string prefix = PrefixOf(programFolder_);
  const std::string installedData =
      prefix.empty() ? std::string()
                     : prefix + "/" + QUORVEL_INSTALL_DATADIR + "/" + kProgramName + "/";
  // A prefix of the right depth is not enough; the marker file must exist.
  if (!installedData.empty() && IsFile(installedData + kInstallMarkerFileName)) {
    mode_ = ProgramMode::Installed;
    dataFolder_ = installedData;
    const std::string libdir = prefix + "/" + QUORVEL_INSTALL_LIBDIR + "/";
    parserDataFolder_ = libdir + kProgramName + "/ParserData/";
    parserLibrary_ = libdir + QUORVEL_PARSER_SONAME;
    // An empty XDG folder stays empty, so Joined later gives empty paths for names that belong
    // there.
    const auto userFolder = [&](XdgBase base) {
      const std::string folder = XdgBaseFolder(base, environment);
      return folder.empty() ? folder : folder + "/" + kProgramName + "/";
    };
    configFolder_ = userFolder(XdgBase::Config);
    userFolder_ = userFolder(XdgBase::Data);
    cacheFolder_ = userFolder(XdgBase::Cache);
    stateFolder_ = userFolder(XdgBase::State);
    return;
  }
  // Without the marker, every folder is the program folder itself.
  dataFolder_ = programFolder_;
  parserDataFolder_ = programFolder_ + "ParserData/";
  parserLibrary_ = programFolder_ + "libvantrel.so";
  configFolder_ = userFolder_ = cacheFolder_ = stateFolder_ = programFolder_;
}

std::string ProgramLocations::Path(std::string_view name) const {
  if (mode_ == ProgramMode::Portable) return programFolder_ + std::string(name);
  const std::string_view first = FirstPart(name);
  if (name == "libvantrel.so") return parserLibrary_;
  if (first == "ParserData") {
    // 11 is the length of "ParserData/", so "ParserData/x.dat" becomes the parser data folder plus
    // "x.dat".
    return first.size() == name.size() ? parserDataFolder_
                                       : parserDataFolder_ + std::string(name.substr(11));
  }
  // Delivered data keep their relative name under the data folder.
  if (IsOneOf(first, {"Skin", "help", "templates", "translations", "StandartMaps.qvh"})) {
    return dataFolder_ + std::string(name);
  }
  if (name == "Quorvel.ini") return Joined(configFolder_, name);
  if (name == "qhint.qvh") return Joined(cacheFolder_, name);
  if (IsOneOf(name, {"quorvel.log", "debug_file.txt", "parser_log.txt", "CompData.dat"})) {
    return Joined(stateFolder_, name);
  }
  return Joined(userFolder_, name);
}

std::string ProgramLocations::userParserDataFolder() const {
  if (mode_ == ProgramMode::Portable || userFolder_.empty()) return {};
  return userFolder_ + "ParserData/";
}

std::string ProgramLocations::DeliveredPath(std::string_view name) const {
  return dataFolder_ + std::string(name);
}

std::string ProgramLocations::ReadPath(std::string_view name) const {
  std::string path = Path(name);
  std::error_code error;
  // When the user's file is missing but the delivered one exists, the delivered path is returned;
  // when neither exists, the user path stays, so a write goes there.
  if (mode_ == ProgramMode::Installed && !fs::exists(path, error)) {
    const std::string delivered = DeliveredPath(name);
    if (fs::exists(delivered, error)) path = delivered;
  }
  return path;
}

std::vector<std::string> ProgramLocations::UserFolders() const {
  if (mode_ == ProgramMode::Portable) return {};
  return {configFolder_, userFolder_, cacheFolder_, stateFolder_};
}

ProgramLocations Locations() {
  return ProgramLocations::OfThisProgram();
}

std::vector<std::string> PrepareUserFiles(const ProgramLocations& locations) {
  std::vector<std::string> failed;
  if (!locations.installed()) return failed;
  // Every folder and file that can be made is made: a configuration folder that cannot be
  // written does not take the collection with it.
  for (const std::string& folder : locations.UserFolders()) {
    std::error_code error;
    // An empty user folder comes from neither an absolute XDG variable nor an absolute HOME;
    // "$HOME" is reported and preparation stops there.
    if (folder.empty()) {
      failed.push_back("$HOME");
      return failed;
    }
    // Errors from making the folders are ignored; is_directory alone decides, which also accepts a
    // folder that already existed.
    fs::create_directories(folder, error);
    if (!fs::is_directory(folder, error)) failed.push_back(folder);
  }
  for (const char* name : kFirstStartFiles) {
    const std::string target = locations.Path(name);
    const std::string folder = fs::path(target).parent_path().string() + "/";
    std::error_code error;
    if (!fs::is_directory(folder, error)) continue;  // reported above
    // symlink_status makes a dangling link count as present, so it is never replaced by a copy.
    if (!fs::exists(fs::symlink_status(target, error))) {
      const int copied = CopyNoReplace(locations.DeliveredPath(name), target);
      // EEXIST is accepted as the file being there already.
      if (copied != 0 && copied != EEXIST) {
        failed.push_back(target);
        continue;
      }
      // The copy is the user's to write, whatever the delivered file's permissions.
      if (copied == 0) {
        // Adding bits keeps any the copy already had.
        fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write,
                        fs::perm_options::add, error);
      }
    }
    // Files that already existed are checked too, not just fresh copies.
    if (!Writable(folder, target)) failed.push_back(target);
  }
  return failed;
}

}  // namespace platform

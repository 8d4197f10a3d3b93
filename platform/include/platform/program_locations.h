#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Where every file of the program lives. The program runs in one of two modes:
//
// - Portable: a program folder the user owns (the build folder, an unpacked copy). Every file,
//   delivered or the user's, lies in the program folder, as it always did.
// - Installed: the program folder is the "bin" folder of an install prefix whose data folder
//   (<prefix>/share/quorvel) holds the install marker. The delivered files are read from the
//   prefix, found relative to the executable, so the tree can be moved or unpacked anywhere; the
//   prefix is never written. The user's files live in the XDG folders:
//     $XDG_CONFIG_HOME/quorvel  Quorvel.ini (and the registry store)
//     $XDG_DATA_HOME/quorvel    quorvel.db3, Fav.qvf, ReplayInfo.txt, exports, own templates
//     $XDG_CACHE_HOME/quorvel   qhint.qvh
//     $XDG_STATE_HOME/quorvel   quorvel.log and the parser's output files
//   The user's data folder stands for the program folder wherever a file or folder is resolved
//   against it (relative folder settings, "Папка программы", files the views write).
//
// Files are named by their path in the portable program folder ("Quorvel.ini",
// "ParserData/war3.mpq", "Skin/Tarnwick/NoMinimap.bmp", "libvantrel.so"); Path() answers where
// that file lives in the mode at hand. No other code builds these paths.

enum class ProgramMode { Portable, Installed };

// Reads an environment variable: its value, or null when it is unset.
using EnvironmentReader = std::function<const char*(const char*)>;

// The marker file in the installed data folder that makes a program installed.
inline constexpr char kInstallMarkerFileName[] = "installed";

// The user's base folders of the XDG base directory rules.
enum class XdgBase { Config, Data, Cache, State };

// The base folder (no trailing '/'): the variable ($XDG_CONFIG_HOME, ...) when it holds an
// absolute path, else its default below $HOME (~/.config, ~/.local/share, ~/.cache,
// ~/.local/state). A relative value is ignored, as the rules say. Empty when neither gives an
// absolute path.
std::string XdgBaseFolder(XdgBase base, const EnvironmentReader& environment);
std::string XdgBaseFolder(XdgBase base);

class ProgramLocations {
 public:
  // The locations of the running program: its folder (ProgramDirectory()) and the process's
  // environment, read anew on every call.
  static ProgramLocations OfThisProgram();

  // The locations of a program whose executable lies in `programFolder`, with `environment`.
  ProgramLocations(std::string programFolder, const EnvironmentReader& environment);

  ProgramMode mode() const { return mode_; }
  bool installed() const { return mode_ == ProgramMode::Installed; }

  // The folder of the delivered, read-only data ("Skin/", "help/", "templates/", "translations/",
  // "StandartMaps.qvh", the delivered "Quorvel.ini" and "quorvel.db3"), ending in '/': the program
  // folder, or <prefix>/share/quorvel/.
  const std::string& dataFolder() const { return dataFolder_; }
  // The program's game data folder with the texture decoder, ending in '/': "ParserData/" of the
  // program folder, or <prefix>/<libdir>/quorvel/ParserData/ (it holds a shared library).
  const std::string& parserDataFolder() const { return parserDataFolder_; }
  // The parser library the programs load: "libvantrel.so" of the program folder, or the
  // installed library by its soname in <prefix>/<libdir>.
  const std::string& parserLibrary() const { return parserLibrary_; }
  // The "ParserData" folder of the user's own, where an installed program also looks for maps
  // (its parserDataFolder() is read-only), ending in '/': userFolder() + "ParserData/"; empty for
  // a portable program, whose game data folder is the user's already, and when no user folder
  // is known.
  std::string userParserDataFolder() const;
  // What the program folder is for the user's files, ending in '/': the program folder, or
  // $XDG_DATA_HOME/quorvel/. Empty when no user folder is known (no absolute HOME).
  const std::string& userFolder() const { return userFolder_; }

  // Where the file `name` lives (see above). Empty when it belongs in a user folder that is not
  // known.
  std::string Path(std::string_view name) const;
  // The delivered copy of `name`: dataFolder() + name.
  std::string DeliveredPath(std::string_view name) const;
  // The file to read `name` from: Path(name), or, when an installed program's user has no copy
  // of a delivered file (it could not be made), the delivered one.
  std::string ReadPath(std::string_view name) const;

  // The user's folders of the installed program (configuration, data, cache, state), each ending
  // in '/' (empty for one that is not known); none for a portable one.
  std::vector<std::string> UserFolders() const;

 private:
  ProgramMode mode_ = ProgramMode::Portable;
  std::string programFolder_;
  std::string dataFolder_;
  std::string parserDataFolder_;
  std::string parserLibrary_;
  std::string configFolder_;
  std::string userFolder_;
  std::string cacheFolder_;
  std::string stateFolder_;
};

// Shorthand for ProgramLocations::OfThisProgram().
ProgramLocations Locations();

// The files delivered to every user at the first start of an installed program, each copied
// from the data folder to its place when it is missing there.
inline constexpr const char* kFirstStartFiles[] = {"Quorvel.ini", "quorvel.db3", "qhint.qvh"};

// Makes the user's folders and copies the first-start files that are missing there; an existing
// file is never replaced. Returns the folders and files that could not be made (empty when all
// is in place, and always for a portable program). Nothing is ever written below the prefix.
std::vector<std::string> PrepareUserFiles(const ProgramLocations& locations);

}  // namespace platform

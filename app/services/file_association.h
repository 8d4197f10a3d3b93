#pragma once

#include <string>
#include <vector>

#include "translation.h"

class ProgramStarter;

// Registers the program as the desktop's application for replay files (".w3g"), the
// freedesktop way, in the user's own folders:
// - the desktop entry "quorvel.desktop" of the running program in $XDG_DATA_HOME/applications,
// - the MIME type of replays (the glob "*.w3g" and the text at the start of every replay) in
//   $XDG_DATA_HOME/mime/packages,
// - the entry as the default application of that type in $XDG_CONFIG_HOME/mimeapps.list, every
//   other line of the file kept.
// Each file is written in full beside its place and then put there, so a failure leaves the
// user's file as it was. The desktop's databases are refreshed by their tools when they are
// installed.

inline constexpr char kReplayMimeType[] = "application/x-warcraft3-replay";
inline constexpr char kDesktopEntryFileName[] = "quorvel.desktop";
inline constexpr char kMimePackageFileName[] = "quorvel.xml";
inline constexpr char kMimeAppsFileName[] = "mimeapps.list";
// The description of replay files and of the program's entry, written into the files as it
// stands; a message shows it translated in the context "FileAssociation".
inline constexpr char kReplayClassDescription[] =
    QT_TRANSLATE_NOOP("FileAssociation", "Анализатор реплеев Quorvel");

// The user's data and configuration folders: $XDG_DATA_HOME and $XDG_CONFIG_HOME, or
// ~/.local/share and ~/.config when they are unset or not absolute. Empty when neither the
// variable nor a home folder is known.
struct XdgFolders {
  std::string dataHome;
  std::string configHome;
  // The program's desktop entry and MIME type are installed for the whole machine (an installed
  // program): the user's own copies are not written, only the default application is set.
  bool systemWide = false;
  static XdgFolders FromEnvironment();
};

// The Exec value that starts `programPath` with one file: the path quoted as a desktop entry
// wants it, then " %f". Empty when the path cannot be written into an entry (control
// characters, bytes that are not UTF-8).
std::string DesktopExecValue(const std::string& programPath);
// The whole desktop entry of the program; empty when DesktopExecValue is.
std::string DesktopEntryText(const std::string& programPath);
// The MIME package of replay files.
std::string MimePackageText();
// `existing` (the text of a mimeapps.list, possibly empty) with the program as the first default
// application of replays in [Default Applications]; the applications named before follow it, and
// every other line stays as it was.
std::string MimeAppsWithDefault(const std::string& existing);

enum class AssociationStatus {
  Done,
  NoHome,          // no data or configuration folder is known
  BadProgramPath,  // the program's path cannot be written into a desktop entry
  FolderFailed,    // a folder could not be made
  ReadFailed,      // the existing mimeapps.list could not be read: it is left alone
  WriteFailed,     // a file could not be written
};

struct AssociationResult {
  AssociationStatus status = AssociationStatus::Done;
  // The folder or file that failed.
  std::string path;
  // The tools started to refresh the desktop's databases, each with its arguments.
  std::vector<std::vector<std::string>> refreshed;
};

class DesktopFileAssociation {
 public:
  explicit DesktopFileAssociation(ProgramStarter& starter) : starter_(starter) {}

  // Writes the three files for `programPath` under `folders` (only mimeapps.list when the entry
  // and the type are `systemWide`), then starts
  // "update-mime-database" and "update-desktop-database" on the folders written, each when it is
  // found in PATH. Stops at the first file that fails.
  AssociationResult Associate(const std::string& programPath, const XdgFolders& folders);

 private:
  ProgramStarter& starter_;
};

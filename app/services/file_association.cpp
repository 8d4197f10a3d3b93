/*
 * Registers the program as the default handler of replay files on a freedesktop desktop for the
 * current user. Associate writes a desktop entry and a MIME package under the data home, unless
 * the program is installed system-wide. It then rewrites mimeapps.list in the config home so that
 * the replay type's default line names the program first, and last starts the database update
 * tools found on the system. Each step that fails stops the chain and leaves a status and the
 * failing path in the AssociationResult. Files written before the failure stay. The text builders
 * are pure functions of their input.
 */
#include "file_association.h"

#include <QStandardPaths>
#include <QString>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/file_move.h"
#include "platform/file_open.h"
#include "platform/program_locations.h"
#include "program_starter.h"

namespace {

// A mimeapps.list is a few lines; a larger file under its name is not taken as one.
constexpr size_t kMaxMimeAppsSize = 1u << 20;

// Compared with a trimmed line. Only the first section of this name is edited.
constexpr char kDefaultApplications[] = "[Default Applications]";

// Strict UTF-8 check. The lead byte gives the sequence length, and each following byte must be
// 10xxxxxx. The decoded value is checked after that, so "\xC0\x80" (zero in two bytes) and a
// surrogate such as "\xED\xA0\x80" are refused.
bool IsUtf8(const std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    uint32_t code = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      length = 2;
      code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      length = 3;
      code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      length = 4;
      code = c & 0x07;
    } else {
      return false;
    }
    // A sequence cut off by the end of the text is refused.
    if (i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past the last code point are no UTF-8.
    static constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    // kLeast is indexed by length: a two-byte form must encode at least 0x80, and a three-byte
    // form at least 0x800.
    if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      return false;
    }
    i += length;
  }
  return true;
}

// Strips only spaces, tabs and '\r'. A text of blanks alone gives an empty string. Callers remove
// the '\n' first.
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// The key of an "key=value" line (trimmed), empty for other lines.
std::string KeyOf(const std::string& line) {
  // Splits at the first '=', so a value may itself hold '='.
  const size_t equals = line.find('=');
  return equals == std::string::npos ? std::string() : Trimmed(line.substr(0, equals));
}

// The default line of replays: the program first, then the applications `line` named.
std::string DefaultLine(const std::string& line) {
  // For example, "K=a.desktop;;b.desktop" gives "<type>=<entry>;a.desktop;b.desktop;". Empty names
  // and the program's own entry are dropped, so it is never listed twice.
  std::string value = std::string(kReplayMimeType) + "=" + kDesktopEntryFileName + ";";
  if (line.empty()) return value;
  // Only lines whose key matched reach here with text, so an '=' is present.
  std::string others = line.substr(line.find('=') + 1);
  size_t start = 0;
  // The loop runs while start is at most the size, so a last name without a trailing ';' is still
  // taken.
  while (start <= others.size()) {
    size_t end = others.find(';', start);
    if (end == std::string::npos) end = others.size();
    const std::string name = Trimmed(others.substr(start, end - start));
    if (!name.empty() && name != kDesktopEntryFileName) value += name + ";";
    start = end + 1;
  }
  return value;
}

bool MakeFolder(const std::string& folder, AssociationResult& result) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // The folder is checked again after creation, so a file already standing at that name is
  // reported as FolderFailed.
  if (error || !std::filesystem::is_directory(folder, error)) {
    result.status = AssociationStatus::FolderFailed;
    result.path = folder;
    return false;
  }
  return true;
}

// The folder is made first. On a failed write, the status and path name the file rather than its
// folder.
bool WriteFile(const std::string& folder, const std::string& name, const std::string& text,
               AssociationResult& result) {
  if (!MakeFolder(folder, result)) return false;
  const std::string path = folder + "/" + name;
  if (!platform::ReplaceFileContents(path, text)) {
    result.status = AssociationStatus::WriteFailed;
    result.path = path;
    return false;
  }
  return true;
}

}  // namespace

XdgFolders XdgFolders::FromEnvironment() {
  return {platform::XdgBaseFolder(platform::XdgBase::Data),
          platform::XdgBaseFolder(platform::XdgBase::Config), platform::Locations().installed()};
}

// Returns empty for an empty path, a path that is not UTF-8, or one holding a control byte. A path
// /opt/a$b becomes "\"/opt/a\\\\$b\" %f" in the file. The entry's string rule reads that back as
// \$, and the quoting of Exec then gives $. A backslash is written as four, which becomes two and
// then one.
std::string DesktopExecValue(const std::string& programPath) {
  if (programPath.empty() || !IsUtf8(programPath)) return {};
  // Inside a quoted argument '"', '`', '$' and '\' take a backslash; a literal '%' is doubled
  // everywhere in Exec. The value is also a string of the entry file, whose own escape rule
  // doubles every backslash once more.
  std::string quoted = "\"";
  for (const char c : programPath) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return {};
    if (c == '"' || c == '`' || c == '$') {
      quoted += "\\\\";
      quoted += c;
    } else if (c == '\\') {
      quoted += "\\\\\\\\";
    } else if (c == '%') {
      quoted += "%%";
    } else {
      quoted += c;
    }
  }
  return quoted + "\" %f";
}

// An empty result means the path could not be quoted, and Associate reports it as BadProgramPath.
std::string DesktopEntryText(const std::string& programPath) {
  const std::string exec = DesktopExecValue(programPath);
  if (exec.empty()) return {};
  return std::string(
             "[Desktop Entry]\n"
             "Type=Application\n"
             "Name=Quorvel\n"
             "Comment=") +
         kReplayClassDescription + "\nExec=" + exec +
         "\n"
         "Terminal=false\n"
         "NoDisplay=true\n"
         "MimeType=" +
         kReplayMimeType + ";\n";
}

// Files are recognised by their leading text at offset 0 as well as by the ".w3g" name.
std::string MimePackageText() {
  return std::string(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
             "  <mime-type type=\"") +
         kReplayMimeType + "\">\n    <comment>" + kReplayClassDescription +
         "</comment>\n"
         "    <magic priority=\"50\">\n"
         "      <match type=\"string\" offset=\"0\" value=\"Warcraft III recorded game\"/>\n"
         "    </magic>\n"
         "    <glob pattern=\"*.w3g\"/>\n"
         "  </mime-type>\n"
         "</mime-info>\n";
}

// Keeps every line that is not touched. In the first [Default Applications] section, the line of
// the replay type is rebuilt by DefaultLine and later lines of that key are dropped. When the
// section has no such line, one is added where the section ends. When there is no section at all,
// the header and the line are appended. For example, "[Added Associations]\nx=y\n" gains both at
// its end.
std::string MimeAppsWithDefault(const std::string& existing) {
  // The lines with their ends, so that every line not changed is written back byte for byte.
  std::vector<std::string> lines;
  for (size_t start = 0; start < existing.size();) {
    size_t end = existing.find('\n', start);
    end = end == std::string::npos ? existing.size() : end + 1;
    lines.push_back(existing.substr(start, end - start));
    start = end;
  }
  const auto body = [](const std::string& line) {
    return line.empty() || line.back() != '\n' ? line : line.substr(0, line.size() - 1);
  };

  bool inSection = false;
  bool sectionFound = false;
  bool written = false;
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const std::string trimmed = Trimmed(body(line));
    if (!trimmed.empty() && trimmed.front() == '[') {
      // The section ends: its default line goes at its end when it had none.
      if (inSection && !written) {
        out += DefaultLine({}) + "\n";
        written = true;
      }
      inSection = !sectionFound && trimmed == kDefaultApplications;
      sectionFound = sectionFound || inSection;
      out += line;
      continue;
    }
    if (inSection && KeyOf(body(line)) == kReplayMimeType) {
      // A second line of the key says the same as the first: it goes.
      // The line keeps its own end.
      const size_t bodyEnd = line.find_last_not_of("\r\n");
      const std::string end = bodyEnd == std::string::npos ? line : line.substr(bodyEnd + 1);
      // A last line without a line end gets "\n". Otherwise the line's own "\n" or "\r\n" is kept.
      if (!written) out += DefaultLine(Trimmed(body(line))) + (end.empty() ? "\n" : end);
      written = true;
      continue;
    }
    out += line;
  }
  if (!written) {
    // Ends an unterminated last line so that the appended lines start on their own.
    if (!out.empty() && out.back() != '\n') out += '\n';
    if (!sectionFound) out += std::string(kDefaultApplications) + "\n";
    out += DefaultLine({}) + "\n";
  }
  return out;
}

// The steps run in order: entry and package, then mimeapps.list, then the tools. When the install
// is system-wide, only mimeapps.list is written.
AssociationResult DesktopFileAssociation::Associate(const std::string& programPath,
                                                    const XdgFolders& folders) {
  AssociationResult result;
  if (folders.dataHome.empty() || folders.configHome.empty()) {
    result.status = AssociationStatus::NoHome;
    return result;
  }
  const std::string entry = DesktopEntryText(programPath);
  if (entry.empty()) {
    result.status = AssociationStatus::BadProgramPath;
    result.path = programPath;
    return result;
  }
  const std::string applications = folders.dataHome + "/applications";
  const std::string mime = folders.dataHome + "/mime";
  if (!folders.systemWide) {
    if (!WriteFile(applications, kDesktopEntryFileName, entry, result)) return result;
    if (!WriteFile(mime + "/packages", kMimePackageFileName, MimePackageText(), result)) {
      return result;
    }
  }

  const std::string mimeApps = folders.configHome + "/" + kMimeAppsFileName;
  std::string existing;
  // A mimeapps.list that cannot be read, or that is too large, is reported before anything is
  // written, so it is never replaced by a list that lost its lines. A missing file starts from
  // empty.
  switch (platform::ReadFileBounded(mimeApps, kMaxMimeAppsSize, existing)) {
    case platform::FileRead::Ok:
      break;
    case platform::FileRead::Missing:
      existing.clear();
      break;
    case platform::FileRead::Failed:
    case platform::FileRead::TooLarge:
      result.status = AssociationStatus::ReadFailed;
      result.path = mimeApps;
      return result;
  }
  if (!WriteFile(folders.configHome, kMimeAppsFileName, MimeAppsWithDefault(existing), result)) {
    return result;
  }

  // A tool not found on the search path is skipped. Each command that is started is recorded in
  // refreshed. The break on the first pass runs none of them for a system-wide install.
  const std::pair<const char*, std::string> tools[] = {{"update-mime-database", mime},
                                                       {"update-desktop-database", applications}};
  for (const auto& [tool, folder] : tools) {
    if (folders.systemWide) break;  // the installed files are refreshed by their installer
    if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) continue;
    std::vector<std::string> arguments = {tool, folder};
    starter_.Start(arguments, folders.dataHome);
    result.refreshed.push_back(std::move(arguments));
  }
  return result;
}

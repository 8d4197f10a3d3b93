#include "text_report.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "file_names.h"
#include "naming_template.h"

namespace {

// What stands before the suffix in the name of a template file.
constexpr std::string_view kTemplateFilePrefix = "template";

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The whole of a regular file of at most `limit` bytes, or nothing.
std::optional<std::string> ReadSmallFile(const std::string& path, size_t limit) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  std::optional<std::string> text;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
      static_cast<size_t>(info.st_size) <= limit) {
    std::string bytes(static_cast<size_t>(info.st_size), '\0');
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t count = read(fd, bytes.data() + done, bytes.size() - done);
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) break;
      done += static_cast<size_t>(count);
    }
    if (done == bytes.size()) text = std::move(bytes);
  }
  close(fd);
  return text;
}

// Writes `text` to a file made anew or emptied at `path`; false when that fails.
bool WriteWholeFile(const std::string& path, const std::string& text) {
  const int fd =
      open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
  if (fd < 0) return false;
  struct stat info {};
  bool written = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  size_t done = 0;
  while (written && done < text.size()) {
    const ssize_t count = write(fd, text.data() + done, text.size() - done);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0)
      written = false;
    else
      done += static_cast<size_t>(count);
  }
  return close(fd) == 0 && written;
}

}  // namespace

std::vector<ReportTemplate> ListReportTemplates(const QUORVEL_PROPERTY& property,
                                                FinderLabel& label) {
  std::vector<ReportTemplate> templates;
  const std::string folder = JoinPath(property.ProgramFolderSlash, kReportTemplatesFolder);
  for (const FileRecord& file : FindFiles(folder, kReportTemplateMask, label, false)) {
    if (file.Name.size() <= kTemplateFilePrefix.size()) continue;
    ReportTemplate row;
    row.Suffix = file.Name.substr(kTemplateFilePrefix.size());
    std::optional<std::string> caption;
    if (property.IniFile) caption = property.IniFile->Read(kReportTemplatesSection, row.Suffix);
    row.Caption = caption.value_or(row.Suffix);
    templates.push_back(std::move(row));
  }
  return templates;
}

std::string ReportText(const TQuorvel_Is_Here& context, std::string_view templateText,
                       const Calendar& calendar) {
  std::string report;
  size_t at = 0;
  while (at < templateText.size()) {
    if (IsBlank(templateText[at])) {
      ++at;
      continue;
    }
    size_t end = at;
    while (end < templateText.size() && !IsBlank(templateText[end]))
      ++end;
    const std::string word =
        TextFromTemplate(context, std::string(templateText.substr(at, end - at)), calendar);
    report += word;
    if (word != kLineBreak) report += ' ';
    at = end;
  }
  return report;
}

ReportStatus WriteTextReport(TQuorvel_Is_Here& context, const std::string& suffix,
                             const Calendar& calendar) {
  if (!context.IsParsed) return ReportStatus::NoResult;
  // The report goes beside the replay, never over it or into another folder.
  if (suffix.empty() || suffix.find('/') != std::string::npos) return ReportStatus::NotWritten;
  const std::string programFolder =
      context.Property != nullptr ? context.Property->ProgramFolderSlash : std::string();
  const std::string templatePath =
      JoinPath(JoinPath(programFolder, kReportTemplatesFolder), "template" + suffix);
  const std::optional<std::string> templateText =
      ReadSmallFile(templatePath, kMaxReportTemplateSize);
  if (!templateText) {
    if (context.Prompts != nullptr) {
      PromptRequest request;
      request.text = kReportTemplateMissingText;
      context.Prompts->Ask(request);
    }
    return ReportStatus::TemplateMissing;
  }
  if (!WriteWholeFile(context.ReplayPath + suffix, ReportText(context, *templateText, calendar)))
    return ReportStatus::NotWritten;
  return ReportStatus::Written;
}

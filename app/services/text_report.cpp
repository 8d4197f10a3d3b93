#include "text_report.h"

#include <optional>
#include <set>

#include "chosen_file_save.h"
#include "file_names.h"
#include "naming_template.h"
#include "platform/file_open.h"
#include "platform/program_locations.h"

namespace {

// What stands before the suffix in the name of a template file.
constexpr std::string_view kTemplateFilePrefix = "template";

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The folders of the report templates, the user's first: "templates" of the program folder, and
// for an installed program the delivered templates after the user's own. In English each folder's
// "en" comes before it, so the English template of a suffix stands in for the Russian one of the
// same folder.
std::vector<std::string> TemplateFolders(const std::string& programFolder) {
  std::vector<std::string> places{JoinPath(programFolder, kReportTemplatesFolder)};
  const platform::ProgramLocations locations = platform::Locations();
  if (locations.installed()) places.push_back(locations.Path(kReportTemplatesFolder));
  if (CurrentLanguage() == ProgramLanguage::Russian) return places;
  std::vector<std::string> folders;
  for (const std::string& place : places) {
    folders.push_back(JoinPath(place, kEnglishReportTemplatesFolder));
    folders.push_back(place);
  }
  return folders;
}

}  // namespace

std::vector<ReportTemplate> ListReportTemplates(const QUORVEL_PROPERTY& property,
                                                FinderLabel& label) {
  std::vector<ReportTemplate> templates;
  std::set<std::string> suffixes;
  for (const std::string& folder : TemplateFolders(property.ProgramFolderSlash)) {
    for (const FileRecord& file : FindFiles(folder, kReportTemplateMask, label, false)) {
      if (file.Name.size() <= kTemplateFilePrefix.size()) continue;
      ReportTemplate row;
      row.Suffix = file.Name.substr(kTemplateFilePrefix.size());
      // A user's template stands in for the delivered one of its suffix.
      if (!suffixes.insert(row.Suffix).second) continue;
      std::optional<std::string> caption;
      if (property.IniFile) caption = property.IniFile->Read(kReportTemplatesSection, row.Suffix);
      // The captions of the delivered templates are known to the translation; others stay.
      row.Caption = caption ? TrText("TextReport", caption->c_str()) : row.Suffix;
      templates.push_back(std::move(row));
    }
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
  std::string templateText;
  bool found = false;
  for (const std::string& folder : TemplateFolders(programFolder)) {
    const std::string templatePath = JoinPath(folder, "template" + suffix);
    templateText.clear();
    found = platform::ReadFileBounded(templatePath, kMaxReportTemplateSize, templateText) ==
            platform::FileRead::Ok;
    if (found) break;
  }
  if (!found) {
    if (context.Prompts != nullptr) {
      PromptRequest request;
      request.text = TrText("TextReport", kReportTemplateMissingText);
      context.Prompts->Ask(request);
    }
    return ReportStatus::TemplateMissing;
  }
  // A report that cannot be written whole leaves the one written before as it was.
  if (SaveChosenFile(context.ReplayPath + suffix, ReportText(context, templateText, calendar)) !=
      ChosenFileSave::Saved) {
    return ReportStatus::NotWritten;
  }
  return ReportStatus::Written;
}

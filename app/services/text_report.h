#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "calendar.h"
#include "file_finder.h"
#include "replay_context.h"
#include "translation.h"

// Text reports ("Создать карточку игры"): a template file "template<suffix>" of the program
// folder's "templates" folder, read word by word, each word expanded as a naming template
// (naming_template.h) in text mode, written beside the replay as replay path + suffix.

// The folder of the report templates below the program folder, and the mask of their files.
inline constexpr char kReportTemplatesFolder[] = "templates";
inline constexpr char kReportTemplateMask[] = "template.*";
// The English templates: the folder below a templates folder that holds them.
inline constexpr char kEnglishReportTemplatesFolder[] = "en";
// The section of Quorvel.ini that names the templates: key = suffix, value = caption. A caption
// is shown translated in the context "TextReport": the delivered ones are known there.
inline constexpr char kReportTemplatesSection[] = "Templates";
inline constexpr const char* kDeliveredReportCaptions[] = {
    QT_TRANSLATE_NOOP("TextReport", "Карточка игры (текст)"),
    QT_TRANSLATE_NOOP("TextReport", "Сообщение для форума (BBCode)"),
};
// The message of a template file that is missing, shown translated in the context "TextReport".
inline constexpr char kReportTemplateMissingText[] =
    QT_TRANSLATE_NOOP("TextReport", "Не найден файл шаблона");
// A template file larger than this is not read.
inline constexpr size_t kMaxReportTemplateSize = 1u << 20;

// One row of the template list of the game-card panel.
struct ReportTemplate {
  std::string Suffix;   // ".txt" for template.txt: what follows "template" in the file name
  std::string Caption;  // the [Templates] value of the suffix in Quorvel.ini (translated), else
                        // the suffix
};

// Every "template.*" file of the program folder's "templates" folder (not below; in English its
// "en" folder first), in the order the system lists them. A file named "template" alone is left
// out: its report would be written over the replay itself.
std::vector<ReportTemplate> ListReportTemplates(const QUORVEL_PROPERTY& property,
                                                FinderLabel& label);

// The report of `templateText` for the replay the context holds: the words (runs of anything
// but blanks, tabs and line ends) expanded in text mode, each followed by one space, except a
// word that expands to exactly "\r\n", which is written alone.
std::string ReportText(const TQuorvel_Is_Here& context, std::string_view templateText,
                       const Calendar& calendar = Calendar::Program());

enum class ReportStatus {
  Written,
  NoResult,         // the context holds no result: nothing happens
  TemplateMissing,  // "Не найден файл шаблона" was shown
  NotWritten,       // the output file could not be written (not reported to the user)
};

// Writes the report of the template of `suffix` to ReplayPath + suffix (made anew, or emptied
// when it exists). The template file is the program folder's "templates/template" + suffix.
ReportStatus WriteTextReport(TQuorvel_Is_Here& context, const std::string& suffix,
                             const Calendar& calendar = Calendar::Program());

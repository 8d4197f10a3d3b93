#include "action_export.h"

#include <cstdio>

#include "naming_template.h"
#include "platform/file_open.h"

bool ExportActions(const TQuorvel_Is_Here& context, const std::string& outputPath,
                   const Calendar& calendar) {
  platform::OpenFile file;
  if (platform::OpenForWriting(outputPath, platform::WriteMode::Truncate, file) !=
      platform::OpenStatus::Ok) {
    return false;
  }
  std::FILE* stream = file.IntoStream("wb");
  if (stream == nullptr) return false;
  const std::string nameTemplate =
      context.Property != nullptr ? context.Property->Quorvel_Template : std::string();
  const std::string name = FileNameFromTemplate(context, nameTemplate, calendar);
  bool written = std::fprintf(stream, kActionExportHeader, name.c_str()) >= 0;
  // Texts of a result that a later parse replaced are gone with it.
  if (HoldsCurrentResult(context) && context.Info != nullptr) {
    for (const TextNode* node = context.Info->Texts; node != nullptr && written; node = node->Next)
      written = std::fprintf(stream, "%s\r\n", node->Text != nullptr ? node->Text : "") >= 0;
  }
  // Closing flushes: a full disk shows here.
  return std::fclose(stream) == 0 && written;
}

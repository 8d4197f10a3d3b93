#include "action_export.h"

#include <cstdio>

#include "naming_template.h"
#include "platform/file_open.h"

namespace {

// Writes the header and then the texts `next` hands out until it gives null.
template <typename NextText>
bool WriteExport(const TQuorvel_Is_Here& context, const std::string& outputPath,
                 const Calendar& calendar, NextText next) {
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
  for (const char* text = next(); text != nullptr && written; text = next())
    written = std::fprintf(stream, "%s\r\n", text) >= 0;
  // Closing flushes: a full disk shows here.
  return std::fclose(stream) == 0 && written;
}

}  // namespace

bool ExportActions(const TQuorvel_Is_Here& context, const std::string& outputPath,
                   const Calendar& calendar) {
  // Texts of a result that a later parse replaced are gone with it.
  const TextNode* node =
      HoldsCurrentResult(context) && context.Info != nullptr ? context.Info->Texts : nullptr;
  return WriteExport(context, outputPath, calendar, [&]() -> const char* {
    if (node == nullptr) return nullptr;
    const char* text = node->Text != nullptr ? node->Text : "";
    node = node->Next;
    return text;
  });
}

bool ExportActionTexts(const TQuorvel_Is_Here& context, const std::vector<std::string>& texts,
                       const std::string& outputPath, const Calendar& calendar) {
  size_t index = 0;
  return WriteExport(context, outputPath, calendar, [&]() -> const char* {
    return index < texts.size() ? texts[index++].c_str() : nullptr;
  });
}

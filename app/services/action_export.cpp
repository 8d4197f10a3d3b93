#include "action_export.h"

#include "chosen_file_save.h"
#include "naming_template.h"

namespace {

// Writes the header and then the texts `next` hands out until it gives null. The whole export
// goes to a new file first, which then takes the chosen file's place: an export cut short (a
// full disk) leaves the file that was there as it was.
template <typename NextText>
bool WriteExport(const std::string& replayName, const std::string& outputPath, NextText next) {
  std::string text = kActionExportHeader;
  text.replace(text.find("%s"), 2, replayName);
  for (const char* line = next(); line != nullptr; line = next()) {
    text += line;
    text += "\r\n";
  }
  return SaveChosenFile(outputPath, text) == ChosenFileSave::Saved;
}

}  // namespace

std::string ActionExportName(const TQuorvel_Is_Here& context, const Calendar& calendar) {
  const std::string nameTemplate =
      context.Property != nullptr ? context.Property->Quorvel_Template : std::string();
  return FileNameFromTemplate(context, nameTemplate, calendar);
}

bool ExportActions(const TQuorvel_Is_Here& context, const std::string& outputPath,
                   const Calendar& calendar) {
  // Texts of a result that a later parse replaced are gone with it.
  const TextNode* node =
      HoldsCurrentResult(context) && context.Info != nullptr ? context.Info->Texts : nullptr;
  return WriteExport(ActionExportName(context, calendar), outputPath, [&]() -> const char* {
    if (node == nullptr) return nullptr;
    const char* text = node->Text != nullptr ? node->Text : "";
    node = node->Next;
    return text;
  });
}

bool ExportActionTexts(const std::string& replayName, const TextList& texts,
                       const std::string& outputPath) {
  size_t index = 0;
  return WriteExport(replayName, outputPath, [&]() -> const char* {
    return index < texts.size() ? texts.c_str(index++) : nullptr;
  });
}

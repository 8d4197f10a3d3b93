#pragma once

#include <string>
#include <vector>

#include "calendar.h"
#include "replay_context.h"
#include "text_list.h"

// The save button of the actions page: the texts of every action of the fully opened replay in
// a text file, after a header line naming the replay with the configured template:
//   Actions of replay <name>\r\n
//   Genereted by Quorvel\r\n
//   \r\n
// then each text of the text list and "\r\n". Written as UTF-8 (the texts are).

// The header before the texts; %s is the file name from the configured template.
inline constexpr char kActionExportHeader[] =
    "Actions of replay %s\r\nGenereted by Quorvel\r\n\r\n";

// Writes the export of the replay `context` holds to `outputPath`, made anew or replaced whole
// (SaveChosenFile). False when the file cannot be written (not a regular file, no permission, a
// full disk); a file that stood there then stays as it was.
bool ExportActions(const TQuorvel_Is_Here& context, const std::string& outputPath,
                   const Calendar& calendar = Calendar::Program());

// The same with texts copied out of the result before (the walk's) and the name the template
// gave when they were copied: a later parse, which empties the library's result or holds
// another replay, takes neither away.
bool ExportActionTexts(const std::string& replayName, const TextList& texts,
                       const std::string& outputPath);

// The name of the header: the configured template expanded against what `context` holds.
std::string ActionExportName(const TQuorvel_Is_Here& context,
                             const Calendar& calendar = Calendar::Program());

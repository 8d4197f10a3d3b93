/*
 * Opens replays through the parser library on behalf of a context and derives the program's views
 * of the result: duration, version and game type texts, and team lists with race labels. Each open
 * first passes the file through the standalone reader's gate. It then releases the context's
 * earlier result and calls the library's ParseReplay, either for the game start only or
 * completely. The library keeps one result for the whole process, so each parse takes a new number
 * from a process-wide counter. A context frees or trusts its result only while that number is
 * still the latest, and RefreshResult opens the file again otherwise. Private contexts share the
 * main context's library module, data reader, log and prompter.
 */
#include "replay_context.h"

#include <QCoreApplication>
#include <QString>
#include <atomic>
#include <cstring>

#include "gamedata/mpq_data_reader.h"
#include "gamedata/replay_format.h"
#include "platform/program_locations.h"
#include "program_log.h"
#include "standalone_reader.h"
#include "translation.h"

namespace {

// The number of the library's latest parse, counted over all contexts.
std::atomic<uint64_t> g_parseGeneration{0};

template <typename Function>
Function Export(const TQuorvel_Is_Here& context, const char* name) {
  // With no library loaded the result is null without a lookup, so the ParseReplay and
  // FreeParserData callers test it before calling.
  if (!context.ParserModule) return nullptr;
  return context.ParserModule->Get<Function>(name);
}

// A context without a prompter drops its messages silently.
void Tell(TQuorvel_Is_Here& context, const std::string& text) {
  if (context.Prompts != nullptr) ShowMessage(*context.Prompts, text);
}

// Sets a flag for one scope.
class FlagScope {
 public:
  explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
  // The flag is cleared even when the scope is left early or by an exception. An earlier value is
  // not restored: a flag that was already true before the scope is false after it.
  ~FlagScope() { flag_ = false; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
};

void DeriveLength(TQuorvel_Is_Here& context, uint32_t lengthMs) {
  // Milliseconds below a second are dropped. For example, 3,725,400 ms gives 3725 s: Hours 1,
  // Minutes 62 - 60 = 2, Seconds 3725 - 3600 - 120 = 5, text "1:2:5".
  const uint32_t seconds = lengthMs / 1000;
  context.Hours = static_cast<int32_t>(seconds / 3600);
  context.Minutes = static_cast<int32_t>(seconds / 60) - context.Hours * 60;
  context.Seconds = static_cast<int32_t>(seconds) - context.Hours * 3600 - context.Minutes * 60;
  context.DurationText = std::to_string(context.Hours) + ":" + std::to_string(context.Minutes) +
                         ":" + std::to_string(context.Seconds);
}

void DeriveTeams(TQuorvel_Is_Here& context) {
  // Every team is emptied first, so no player of a previously held replay remains in a slot.
  for (auto& team : context.TeamPlayers)
    team.fill(std::string());
  context.TeamCount.fill(0);
  const GeneralInfo& info = *context.Info;
  if (info.Players == nullptr) return;
  for (int32_t i = 0; i < info.PlayerCount; ++i) {
    const PlayerRecord& player = info.Players[i];
    // Players without a slot, or with a team number of 25 or more, would index past the arrays, so
    // they are skipped.
    if (player.Slot == nullptr || player.Slot->TeamNumber >= kTeamSlots) continue;
    const uint8_t team = player.Slot->TeamNumber;
    // A team holds at most 24 entries; further players of a damaged replay are left out.
    if (context.TeamCount[team] >= kTeamEntries) continue;
    // Entries are stored in the library's player order within each team.
    context.TeamPlayers[team][static_cast<size_t>(context.TeamCount[team])] =
        PlayerEntry(context, player);
    ++context.TeamCount[team];
  }
}

enum class OpenKind { Quick, Full };

bool Open(TQuorvel_Is_Here& context, const std::string& path, OpenKind kind) {
  // The gate: a file that does not inflate completely never reaches the library. Only the
  // header values of the reader are taken; the inflated data is not kept.
  const StandaloneReadResult gate = CheckReplayFile(path);
  // The gate runs before ReleaseResult, so a refused file leaves the earlier result held and
  // usable.
  if (!gate.replay) {
    Tell(context, context.TellsWhyUnreadable ? UnreadableReplayText(path, ReadFailureText(gate))
                                             : TrText("ReplayContext", kReplayUnreadableText));
    return false;
  }
  const uint32_t gameVersion = gate.replay->GameVersion;
  const uint32_t replayLength = gate.replay->ReplayLength;

  // The earlier result is released before the parse, because the library's next parse replaces it
  // anyway.
  ReleaseResult(context);
  // With no library, the open fails without any message, and the earlier result is already
  // released.
  if (!context.ParserModule) return false;

  auto record = std::make_unique<GeneralInfo>();
  ParserData data{};
  data.GeneralInfo = record.get();
  data.LogObject = context.DataReader != nullptr ? context.DataReader->Log : nullptr;
  // A quick parse sets only the mode. A full parse also takes debug output and the parser log from
  // the configuration, translates texts, and gets the data reader for object names.
  if (kind == OpenKind::Quick) {
    data.ParseMode = VANTREL_PARSE_GAME_START;
  } else {
    const QUORVEL_PROPERTY* property = context.Property.get();
    data.WriteDebugFile = property != nullptr && property->parser_output;
    data.TranslateTexts = 1;
    data.OpenParserLog = property != nullptr && property->parser_log;
    data.ParseMode = VANTREL_PARSE_FULL;
    record->DataReader = context.DataReader;
  }

  const auto parse = Export<ParseReplayFunc>(context, "ParseReplay");
  if (parse == nullptr) {
    Tell(context, "ParseReplay null pointer");
    return false;
  }
  const bool parsed = parse(&data, path.c_str());
  // The counter advances on every ParseReplay call, even a failed one, since the library's earlier
  // result may be gone either way.
  context.ResultGeneration = ++g_parseGeneration;
  // A failed parse still returns true with a held result. ParseFailed is only set here: FullOpen
  // clears it first, QuickOpen does not, so callers of QuickOpen over many files clear it
  // themselves.
  if (!parsed) context.ParseFailed = true;

  // The record is owned by the context only now, and Info points at the record that was just
  // filled.
  context.InfoRecord = std::move(record);
  context.Info = context.InfoRecord.get();
  context.ReplayPath = path;
  context.GameTypeText = GameTypeTextOf(context.Info->GameType);
  // The version and length come from the gate's header values, not from the library's result.
  context.VersionText = ReplayVersionText(gameVersion);
  DeriveLength(context, replayLength);
  if (kind == OpenKind::Full) {
    context.ActionLineCount = 0;
    // The line count is taken only on full opens, where the library produces texts.
    for (const TextNode* node = context.Info->Texts; node != nullptr; node = node->Next) {
      ++context.ActionLineCount;
    }
  }
  DeriveTeams(context);
  context.IsParsed = true;
  return true;
}

}  // namespace

TQuorvel_Is_Here::~TQuorvel_Is_Here() {
  // If the result is still the library's latest, it is handed back to the library here.
  ReleaseResult(*this);
}

ParserLoadResult LoadParserLibrary(TQuorvel_Is_Here& context) {
  // The library is looked for under kParserLibraryFileName in the program's location.
  return LoadParserLibrary(context, platform::Locations().Path(kParserLibraryFileName));
}

ParserLoadResult LoadParserLibrary(TQuorvel_Is_Here& context, const std::string& path) {
  LogPrintf(context.Log, "General: Load Vantrel...\n");
  auto module = std::make_shared<platform::DynamicLibrary>();
  // A library without GetDllInfo is no parser library of ours either.
  if (!module->Open(path) || module->Symbol("GetDllInfo") == nullptr) {
    if (context.Prompts != nullptr) {
      PromptRequest request;
      request.text = TrText("ReplayContext", "Невозможно загрузить парсер!");
      context.Prompts->Ask(request);
    }
    return ParserLoadResult::Missing;
  }
  // The module stays loaded in the context even when the version check below fails.
  context.ParserModule = std::move(module);

  int32_t versions[2] = {0, 0};
  Export<GetDllInfoFunc>(context, "GetDllInfo")(versions);
  context.ParserMajor = versions[0];
  context.ParserMinor = versions[1];
  // Both numbers must match exactly: a 1.24 library under this 1.23 program is a mismatch.
  if (context.ParserMajor == kParserMajor && context.ParserMinor == kParserMinor) {
    return ParserLoadResult::Loaded;
  }
  context.VersionMismatch = true;
  LogPrintf(context.Log, "Error: ParserVersionError: quorvel(%i:%i),parser(%i:%i)\n", kParserMajor,
            kParserMinor, context.ParserMajor, context.ParserMinor);
  if (context.Prompts != nullptr) context.Prompts->Ask(VersionMismatchPrompt(context));
  return ParserLoadResult::VersionMismatch;
}

PromptRequest VersionMismatchPrompt(const TQuorvel_Is_Here& context) {
  PromptRequest request;
  // %1 and %2 are the program's numbers and %3 and %4 the library's, for example "1:23" and
  // "1:24".
  request.text = QCoreApplication::translate("ReplayContext",
                                             "Версия интерфейса: %1:%2\n\r Версия парсера: %3:%4")
                     .arg(kParserMajor)
                     .arg(kParserMinor)
                     .arg(context.ParserMajor)
                     .arg(context.ParserMinor)
                     .toStdString();
  request.caption = TrText("ReplayContext", "Ошибка: Версия парсера не совпадает!!");
  return request;
}

void UnloadParserLibrary(TQuorvel_Is_Here& context) {
  // The result is released before the module is dropped, so FreeParserData can still be reached.
  ReleaseResult(context);
  context.ParserModule.reset();
}

bool QuickOpen(TQuorvel_Is_Here& context, const std::string& path) {
  return Open(context, path, OpenKind::Quick);
}

bool FullOpen(TQuorvel_Is_Here& context, const std::string& path) {
  // The context is busy for the length of the full open, and ParseFailed describes only this open.
  const FlagScope busy(context.Busy);
  context.ParseFailed = false;
  return Open(context, path, OpenKind::Full);
}

void ReleaseResult(TQuorvel_Is_Here& context) {
  // IsParsed is cleared in both cases. InfoRecord is kept until the next open replaces it.
  if (!context.IsParsed) return;
  // The result belongs to the library's single pool: a later parse through another context has
  // already replaced it, and freeing now would free that one.
  if (HoldsCurrentResult(context)) {
    if (const auto release = Export<FreeParserDataFunc>(context, "FreeParserData")) {
      release(context.Info);
    }
  }
  context.IsParsed = false;
}

bool HoldsCurrentResult(const TQuorvel_Is_Here& context) {
  // For example, if context A parsed as number 5 and context B then parsed as 6, A's 5 differs
  // from 6 and A no longer holds the current result.
  return context.IsParsed && context.ResultGeneration == g_parseGeneration;
}

bool RefreshResult(TQuorvel_Is_Here& context) {
  if (!context.IsParsed) return false;
  if (HoldsCurrentResult(context)) return true;
  // The library freed the old result with the later one's pool: nothing is released here.
  context.IsParsed = false;
  // The path is copied because the open reassigns context.ReplayPath from its argument.
  const std::string path = context.ReplayPath;
  FullOpen(context, path);
  return context.IsParsed;
}

std::unique_ptr<TQuorvel_Is_Here> CreatePrivateContext(const TQuorvel_Is_Here& main) {
  auto context = std::make_unique<TQuorvel_Is_Here>();
  context->Property = std::make_shared<QUORVEL_PROPERTY>();
  // The configuration is read afresh from the file, not copied from main. StandardMaps and
  // TellsWhyUnreadable keep their defaults, and Busy starts false.
  ReadConfiguration(*context->Property);
  context->DataReader = main.DataReader;
  context->ParserModule = main.ParserModule;
  context->ParserMajor = main.ParserMajor;
  context->ParserMinor = main.ParserMinor;
  context->VersionMismatch = main.VersionMismatch;
  context->Log = main.Log;
  context->Prompts = main.Prompts;
  return context;
}

std::string UnreadableReplayText(const std::string& path, const std::string& reason) {
  return FillText(TrText("ReplayContext", kReplayUnreadableWhyText), {path, reason});
}

std::string ReadFailureText(const StandaloneReadResult& result) {
  const auto text = [](const char* source) { return TrText("StandaloneReader", source); };
  const std::string value = std::to_string(result.failureValue);
  // Only CannotOpen's failureValue is a system error number, which is turned into text with
  // strerror. Other failures show the value as a plain number.
  switch (result.failure) {
    case ReadFailure::None:
      break;
    case ReadFailure::CannotOpen:
      return FillText(text(QT_TRANSLATE_NOOP("StandaloneReader", "файл не открывается: %1")),
                      {std::strerror(static_cast<int>(result.failureValue))});
    case ReadFailure::ShortHeader:
      return text(QT_TRANSLATE_NOOP("StandaloneReader", "файл кончается внутри заголовка"));
    case ReadFailure::NotAReplay:
      return text(QT_TRANSLATE_NOOP("StandaloneReader", "это не файл реплея"));
    case ReadFailure::HeaderVersion:
      return FillText(
          text(QT_TRANSLATE_NOOP("StandaloneReader", "неизвестная версия заголовка %1")), {value});
    case ReadFailure::Oversized:
      return FillText(
          text(QT_TRANSLATE_NOOP("StandaloneReader",
                                 "заголовок обещает %1 байт, больше, чем вмещают блоки")),
          {value});
    case ReadFailure::OutOfMemory:
      return text(QT_TRANSLATE_NOOP("StandaloneReader", "не хватает памяти"));
    case ReadFailure::CutInBlock:
      return FillText(text(QT_TRANSLATE_NOOP("StandaloneReader", "файл кончается внутри блока %1")),
                      {value});
    case ReadFailure::BadBlock:
      return FillText(text(QT_TRANSLATE_NOOP("StandaloneReader", "блок %1 не распаковывается")),
                      {value});
  }
  // Only a refusal has a reason; the diagnostic line stands in for any other.
  return result.report;
}

std::string RaceLabel(uint8_t race, int32_t style) {
  static const char* const kLabels[18] = {
      "Orc", "Human", "Undead", "NightElf", "Random", "Undefined",  // whole names
      "Orc", "Hum",   "Und",    "Elf",      "Rnd",    "",           // three letters
      "O",   "H",     "U",      "N",        "R",      "",           // one letter
  };
  // Any style other than short, letter and none reads as whole names. For example, style 3 becomes
  // 0.
  if (style == kRaceLabelNone) return {};
  if (style != kRaceLabelShort && style != kRaceLabelLetter) style = kRaceLabelFull;
  int index = 5;
  // The flags are tested in this order, and the index is style plus race position. For example,
  // race 0x03 with style 6 hits 0x01 first: index 7, "Hum". Race 0 or 0x10 gives index 5:
  // "Undefined", or "" in the short and letter styles.
  if (race & 0x01) {
    index = 1;
  } else if (race & 0x02) {
    index = 0;
  } else if (race & 0x04) {
    index = 3;
  } else if (race & 0x08) {
    index = 2;
  } else if (race & 0x20) {
    index = 4;
  }
  return kLabels[style + index];
}

std::string PlayerEntry(const TQuorvel_Is_Here& context, const PlayerRecord& player) {
  // Without a configuration, the three-letter style is used.
  const int32_t style =
      context.Property != nullptr ? context.Property->Quorvel_TagPlayersName : kRaceLabelShort;
  const uint8_t race = player.Slot != nullptr ? player.Slot->Race : 0;
  // A missing name gives an entry like " (Hum)", and a missing slot reads as race 0.
  return std::string(player.PlayerName != nullptr ? player.PlayerName : "") + " (" +
         RaceLabel(race, style) + ")";
}

const char* GameTypeTextOf(uint8_t gameType) {
  // Only the bytes 1, 9, 13 and 32 have texts of their own.
  switch (gameType) {
    case 1:
      return "Ladder (1on1 or FFA)";
    case 9:
      return "Custom";
    case 13:
      return "SinglePlayer";
    case 32:
      return "TeamGame (AT or RT)";
    default:
      return "Unknown";
  }
}

std::string ReplayVersionText(uint32_t gameVersion) {
  // Patches up to 1.31 are counted plainly; from 1.30 on the number says major and minor.
  constexpr uint32_t kNumberedFrom = 10000;
  // A field no version writes (a writer that put text there) is told as a number all the same:
  // "?" would be refused in every file or folder name made of it.
  const std::string text = vantrel::VersionText(gameVersion);
  // For example, 26 gives "1.26". A version of 10000 or more gives vantrel::VersionText's text, or
  // a plain number such as "1.10100" when that text is "?".
  if (gameVersion < kNumberedFrom || text == "?") return "1." + std::to_string(gameVersion);
  return text;
}

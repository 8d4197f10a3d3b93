/*
 * Reads the standard game archives through the archive library binding and turns their tables and
 * profile texts into the object catalogue held in RaceGroups. ReadStandardData drives the
 * sequence: it loads the image decoder, checks that the library is bound, opens the four standard
 * archives, catalogues the tables of the patch archive, then reads the profile texts of the patch,
 * local, base and expansion archives in that order. Failures of single members are recorded in
 * ErrorFile and ErrorCode and logged through the optional Log. GetObjectIcon later looks objects
 * up in that catalogue, decodes their art from the archives through the shared ImageBuffer on
 * first request and caches the bitmap in the entry.
 */
#include "gamedata/mpq_data_reader.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <set>

#include "gamedata/errors.h"
#include "gamedata/log.h"
#include "gamedata/memory_manager.h"
#include "gamedata/mpq_binding.h"
#include "gamedata/profile_text.h"
#include "gamedata/standard_layout.h"

namespace {

// Arguments every call into the archive library passes.
constexpr uint32_t kArchivePriority = 0;
// Zero flags here; the binding adds the read-only flag itself before calling the library.
constexpr uint32_t kArchiveFlags = 0;
constexpr uint32_t kSearchArchiveOnly = 0;  // search only the archive given

// Opens one standard archive, logging a failure.
void OpenArchive(const std::string& path, void*& archive, CLog* log) {
  // Cleared first, so a failed open leaves null. Later reads take a null archive as one with no
  // members, because SFileOpenFileEx refuses it.
  archive = nullptr;
  if (!SFMPQAPIMODULE::SFileOpenArchive(path.c_str(), kArchivePriority, kArchiveFlags, &archive)) {
    // Cleared again after a failure, so whatever value the call left behind is not kept.
    archive = nullptr;
    if (log != nullptr) log->WriteText("Cant open %s(SFileOpenArchive failed).\n", path.c_str());
  }
}

}  // namespace

// Every pointer starts null, and each race group is tagged with its race code from kRaceCodes. The
// zeroed image buffer is allocated once and reused by every ReadImage.
TMPQDataReader::TMPQDataReader()
    : RaceGroups{},
      ParseBlpData(nullptr),
      InitBLPParser(nullptr),
      PatchArchive(nullptr),
      LocalArchive(nullptr),
      ExpansionArchive(nullptr),
      BaseArchive(nullptr),
      MapArchive(nullptr),
      ErrorFile{},
      ErrorCode(0),
      ImageBuffer(new uint8_t[kImageBufferSize]()),
      Log(nullptr),
      MinimapImage(nullptr),
      BlpDecoderMissing(false) {
  for (int i = 0; i < kRaceGroupCount; ++i)
    RaceGroups[i].RaceCode = kRaceCodes[i];
}

// Delegates to the default constructor, then hands the one log to every memory manager and parser
// member before any of them can write.
TMPQDataReader::TMPQDataReader(const DataReaderInfo& info) : TMPQDataReader() {
  Log = info.Log;
  StandardMemory.Log = CustomMemory.Log = Tables.Log = Log;
  Tables.Memory.Log = Log;
  ObjectEditor.Log = ObjectEditor.Memory.Log = Log;
  WriteLine("MPQ reader constructor start.\n");
  // The binding lives as long as the process: the archives opened through it stay usable for
  // every reader.
  static SFMPQAPIMODULE binding;
  // Stores a given folder with a trailing slash, so that archive names can be appended directly:
  // "/games/war3" becomes "/games/war3/" and "" becomes "/". A null folder leaves the path empty
  // and logs the none message.
  const auto folder = [this](const char* given, std::string& path, const char* found,
                             const char* none) {
    if (given == nullptr) {
      WriteLine(none);
      return;
    }
    path = given;
    if (path.empty() || path.back() != '/') path += '/';
    if (Log != nullptr) Log->WriteText(found, given);
  };
  folder(info.GamePath, GamePath, "DataReaderInfo war3 path: %s\n",
         "NO DataReaderInfo war3 path\n");
  folder(info.DataPath, DataPath, "DataReaderInfo parser data path: %s\n",
         "NO DataReaderInfo parser path\n");
  // The user data folder is optional; when it is absent, nothing is logged at all.
  if (info.UserDataPath != nullptr) {
    folder(info.UserDataPath, UserDataPath, "DataReaderInfo user data path: %s\n", "");
  }
  WriteLine("MPQ reader created successfully.\n");
}

// Only the archives are closed here; the static binding outlives every reader.
TMPQDataReader::~TMPQDataReader() {
  CloseArchives();
}

// Copies at most kErrorFileSize - 1 characters, so the terminator always fits. With a size of 8,
// "abcdefghij" is kept as "abcdefg". A null or empty name leaves ErrorFile empty.
void TMPQDataReader::SetErrorFile(const char* name) {
  const size_t length = name != nullptr ? strnlen(name, kErrorFileSize - 1) : 0;
  if (length > 0) std::memcpy(ErrorFile, name, length);
  ErrorFile[length] = '\0';
}

// Sets the name and the code together; ReadImage uses SetErrorFile alone, which leaves ErrorCode
// as it was.
void TMPQDataReader::RecordFailure(const char* name, int32_t code) {
  SetErrorFile(name);
  ErrorCode = code;
}

// A MpqNoLibrary result stops ReadStandardData before any archive is opened.
int32_t TMPQDataReader::CheckMpqLibrary() {
  if (MpqLibraryBound()) return MpqOk;
  if (Log != nullptr) Log->Write("Cant init MPQ library.\n");
  return MpqNoLibrary;
}

// Each distinct handle is closed once, and all four fields are then nulled, so a second call
// reaches the library with nothing. A null shared by several failed opens is collected once and
// skipped.
void TMPQDataReader::CloseStandardArchives() {
  // One archive may stand in more than one place.
  std::set<void*> archives{PatchArchive, LocalArchive, ExpansionArchive, BaseArchive};
  for (void* archive : archives) {
    if (archive != nullptr) SFMPQAPIMODULE::SFileCloseArchive(archive);
  }
  PatchArchive = LocalArchive = ExpansionArchive = BaseArchive = nullptr;
}

// The map archive is closed separately, because it is not one of the four standard ones.
void TMPQDataReader::CloseArchives() {
  CloseStandardArchives();
  if (MapArchive != nullptr) SFMPQAPIMODULE::SFileCloseArchive(MapArchive);
  MapArchive = nullptr;
  // The next read of the same map opens it again.
  LastMapFile.clear();
}

// Closes any previous set first, so calling it again reopens the archives instead of leaking them.
// A failed open leaves only that field null; reads from it then report MpqFileMissing while the
// other archives stay usable.
void TMPQDataReader::OpenStandardArchives() {
  CloseStandardArchives();
  // GamePath wins, and DataPath is used only when no game folder was given. Both end in '/' once
  // set, so plain concatenation gives the full archive path.
  const std::string& base = !GamePath.empty() ? GamePath : DataPath;
  PatchArchivePath = base + standard_layout::kPatchArchive;
  LocalArchivePath = base + standard_layout::kLocalArchive;
  ExpansionArchivePath = base + standard_layout::kExpansionArchive;
  BaseArchivePath = base + standard_layout::kBaseArchive;
  OpenArchive(PatchArchivePath, PatchArchive, Log);
  OpenArchive(LocalArchivePath, LocalArchive, Log);
  OpenArchive(ExpansionArchivePath, ExpansionArchive, Log);
  OpenArchive(BaseArchivePath, BaseArchive, Log);
}

// Reads a whole member into a block of the given manager. On success it returns the bytes together
// with the still open file handle, and the caller must close File after parsing. On any failure
// the file is already closed, Bytes is null, and Code, ErrorFile and ErrorCode say why.
MpqTableFile TMPQDataReader::ReadTableFile(void* archive, const char* name,
                                           TCustomMemoryManager& memory) {
  MpqTableFile result{MpqOk, nullptr, 0, nullptr};
  void* file = nullptr;
  if (!SFMPQAPIMODULE::SFileOpenFileEx(archive, name, kSearchArchiveOnly, &file)) {
    RecordFailure(name, MpqFileMissing);
    result.Code = MpqFileMissing;
    return result;
  }
  // Only the low 32 bits of the size are asked for.
  const uint32_t size = SFMPQAPIMODULE::SFileGetFileSize(file, nullptr);
  uint8_t* bytes = nullptr;
  try {
    bytes = static_cast<uint8_t*>(memory.Allocate(size));
  } catch (const CMemoryError&) {
    // A member too large for one block (or no block at all) fails this one read; the manager
    // stays usable for the next table.
    SFMPQAPIMODULE::SFileCloseFile(file);
    RecordFailure(name, MpqNoMemory);
    result.Code = MpqNoMemory;
    return result;
  }
  uint32_t read = 0;
  // Success is judged by the count read, not by the call's result: any count other than size
  // fails.
  SFMPQAPIMODULE::SFileReadFile(file, bytes, size, &read, nullptr);
  if (read != size) {
    // The bytes already taken stay in the manager until it frees all its blocks.
    SFMPQAPIMODULE::SFileCloseFile(file);
    RecordFailure(name, MpqShortRead);
    result.Code = MpqShortRead;
    return result;
  }
  result.Bytes = bytes;
  result.Size = size;
  result.File = file;
  return result;
}

// Unlike ReadTableFile, the bytes go into a temporary heap buffer freed on return, and the file is
// closed before ReadProfile hands the text to consumer.
int32_t TMPQDataReader::ReadTextFile(void* archive, const char* name, ProfileConsumer& consumer) {
  void* file = nullptr;
  if (!SFMPQAPIMODULE::SFileOpenFileEx(archive, name, kSearchArchiveOnly, &file)) {
    RecordFailure(name, MpqFileMissing);
    return MpqFileMissing;
  }
  const uint32_t size = SFMPQAPIMODULE::SFileGetFileSize(file, nullptr);
  // A nothrow allocation, so that a member too large for memory gives MpqNoMemory instead of an
  // exception.
  std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[size]);
  if (!buffer) {
    SFMPQAPIMODULE::SFileCloseFile(file);
    RecordFailure(name, MpqNoMemory);
    return MpqNoMemory;
  }
  uint32_t read = 0;
  SFMPQAPIMODULE::SFileReadFile(file, buffer.get(), size, &read, nullptr);
  SFMPQAPIMODULE::SFileCloseFile(file);
  if (read != size) {
    RecordFailure(name, MpqShortRead);
    return MpqShortRead;
  }
  ReadProfile(buffer.get(), size, consumer);
  return MpqOk;
}

// Searches the map archive first, then base, expansion, local and patch, and takes the first one
// holding the name; null archives are passed over by the binding. On failure only ErrorFile is
// set.
int32_t TMPQDataReader::ReadImage(const char* name, void** bitmap) {
  *bitmap = nullptr;
  void* file = nullptr;
  bool found = false;
  for (void* archive : {MapArchive, BaseArchive, ExpansionArchive, LocalArchive, PatchArchive}) {
    if (SFMPQAPIMODULE::SFileOpenFileEx(archive, name, kSearchArchiveOnly, &file)) {
      found = true;
      break;
    }
  }
  if (!found) {
    SetErrorFile(name);
    return MpqFileMissing;
  }
  const uint32_t size = SFMPQAPIMODULE::SFileGetFileSize(file, nullptr);
  if (size > kImageBufferSize && Log != nullptr) Log->WriteText("Too big image: %s.\n", name);
  // Zeroed before each read, so the tail past a short image holds no bytes of the previous one.
  std::memset(ImageBuffer.get(), 0, kImageBufferSize);
  // Never more than the buffer holds: a larger image comes back short and is refused below.
  const uint32_t toRead = std::min<uint32_t>(size, kImageBufferSize);
  uint32_t read = 0;
  SFMPQAPIMODULE::SFileReadFile(file, ImageBuffer.get(), toRead, &read, nullptr);
  SFMPQAPIMODULE::SFileCloseFile(file);
  if (read != size) {
    SetErrorFile(name);
    return MpqShortRead;
  }
  // Without a decoder the call still returns MpqOk with a null bitmap, so GetObjectIcon caches
  // nothing and tries again next time.
  if (ParseBlpData != nullptr) *bitmap = ParseBlpData(ImageBuffer.get());
  return MpqOk;
}

void TMPQDataReader::WriteLine(const char* text) const {
  if (Log != nullptr) Log->Write(text);
}

namespace {

// Gives the "Name" and "Art" of the profile texts to the catalogue entries they describe. The
// first text that names an object decides.
class StandardTexts : public ProfileConsumer {
 public:
  explicit StandardTexts(TMPQDataReader& reader) : reader_(reader) {}
  // A section whose id is not catalogued makes current_ null, so every pair under it is ignored.
  void Section(const char* id) override { current_ = reader_.FindObject(id); }
  void Pair(const char* key, const char* value) override {
    if (current_ == nullptr) return;
    // AddProperty keeps a key that is already present, which is why the first text to name an
    // object decides.
    if (std::strcmp(key, "Name") == 0 || std::strcmp(key, "Art") == 0) {
      AddProperty(current_, key, value, reader_.StandardMemory);
    }
  }

 private:
  TMPQDataReader& reader_;
  // Null at the start, so pairs that come before any section header are dropped.
  ObjectEntry* current_ = nullptr;
};

using standard_layout::kBaseTexts;
using standard_layout::kExpansionTexts;
using standard_layout::kLocalTexts;
using standard_layout::kPatchTexts;

}  // namespace

// Reads the named texts of one archive in turn and stops at the first failure, returning its code;
// later names are not tried. A count of 0 returns MpqOk.
int32_t TMPQDataReader::ReadTexts(void* archive, const std::string& path, const char* const* names,
                                  size_t count) {
  if (Log != nullptr) Log->WriteText("MPQ Reader: read %s start.\n", path.c_str());
  int32_t result = MpqOk;
  for (size_t i = 0; i < count && result == MpqOk; ++i) {
    // Each file starts with no current section.
    StandardTexts texts(*this);
    result = ReadTextFile(archive, names[i], texts);
  }
  if (Log != nullptr) Log->WriteNumber("MPQ Reader: read end (result = %d).\n", result);
  return result;
}

// Every table comes from the patch archive only. Index i of standard_layout::kTables lands in
// tables[i], and the calls below read them as skills, units, upgrades and items, so
// kCataloguedTables must not exceed the four parsers.
void TMPQDataReader::ReadTables() {
  WriteLine("Start slk files reading...\n");
  const char* const* names = standard_layout::kTables;
  TSLKParser tables[4] = {TSLKParser(Log), TSLKParser(Log), TSLKParser(Log), TSLKParser(Log)};
  for (size_t i = 0; i < standard_layout::kCataloguedTables; ++i) {
    if (Log != nullptr) Log->WriteText("Processing file %s...\n", names[i]);
    // A table that cannot be read stays empty; ErrorFile and ErrorCode tell which and why.
    const MpqTableFile file = ReadTableFile(PatchArchive, names[i], StandardMemory);
    if (file.Code != MpqOk) continue;
    tables[i].Parse(file.Bytes, file.Size);
    // Closed only after Parse; the bytes stay in StandardMemory.
    SFMPQAPIMODULE::SFileCloseFile(file.File);
  }
  // These run for every table, whether or not its read succeeded.
  CatalogueTable(tables[0], kObjectSkill, RaceGroups, StandardMemory, Log);
  CatalogueUnits(tables[1], RaceGroups, StandardMemory, Log);
  CatalogueTable(tables[2], kObjectUpgrade, RaceGroups, StandardMemory, Log);
  CatalogueTable(tables[3], kObjectItem, RaceGroups, StandardMemory, Log);

  // The fifth table is read after CatalogueUnits, because AttachUnitAbilities finds its rows among
  // the entries already catalogued. Tables is freed once the lists are copied in as properties.
  const MpqTableFile abilities =
      ReadTableFile(PatchArchive, standard_layout::kTables[4], StandardMemory);
  if (abilities.Code == MpqOk) {
    Tables.Parse(abilities.Bytes, abilities.Size);
    AttachUnitAbilities(Tables, RaceGroups, StandardMemory);
    SFMPQAPIMODULE::SFileCloseFile(abilities.File);
    Tables.Free();
  }
  WriteLine("End slk files reading...\n");
}

// A decoder that fails to load does not stop the reading; only an unbound library does. Tables
// come before texts, because text sections are matched against catalogued objects. The result is
// the code of the first failing text read, or MpqOk; table failures do not change it.
int32_t TMPQDataReader::ReadStandardData() {
  WriteLine("MPQ Reader: read MPQ files start.\n");
  LoadBlpDecoder(StandardMemory);
  if (CheckMpqLibrary() != MpqOk) return MpqNoLibrary;
  OpenStandardArchives();
  if (Log != nullptr) Log->WriteText("MPQ Reader: read %s start.\n", PatchArchivePath.c_str());
  ReadTables();
  int32_t result = ReadTexts(PatchArchive, PatchArchivePath, kPatchTexts, std::size(kPatchTexts));
  if (result == MpqOk)
    result = ReadTexts(LocalArchive, LocalArchivePath, kLocalTexts, std::size(kLocalTexts));
  if (result == MpqOk)
    result = ReadTexts(BaseArchive, BaseArchivePath, kBaseTexts, std::size(kBaseTexts));
  if (result == MpqOk) {
    result = ReadTexts(ExpansionArchive, ExpansionArchivePath, kExpansionTexts,
                       std::size(kExpansionTexts));
  }
  if (Log != nullptr) Log->WriteNumber("MPQ Reader: read MPQ files end (Result = %d).\n", result);
  return result;
}

// Groups are searched from kCustomGroup down to 1, so a custom object hides a standard one with
// the same id.
ObjectEntry* TMPQDataReader::FindObject(const char* id) {
  return FindObjectInGroups(RaceGroups, id);
}

// The custom group is tried before all groups. Art is decoded only while Icon is null, so a
// decoded icon is reused and a failed decode is retried on the next call.
void** TMPQDataReader::GetObjectIcon(const char* id) {
  ObjectEntry* entry = FindInGroup(RaceGroups[kCustomGroup], id);
  if (entry == nullptr) entry = FindObject(id);
  if (entry == nullptr) return nullptr;
  if (ParseBlpData == nullptr) LoadBlpDecoder(StandardMemory);
  if (entry->Icon == nullptr) {
    if (const char* art = GetProperty(entry, "Art")) {
      void* bitmap = nullptr;
      if (ReadImage(art, &bitmap) == MpqOk) entry->Icon = static_cast<void**>(bitmap);
    }
  }
  return entry->Icon;
}

// The library is opened from DataPath only once, but its entry points are looked up again on every
// call. If either is missing, both are cleared, so ReadImage never calls a half-bound decoder.
// Otherwise the result is what InitBLPParser returns for the given manager.
bool TMPQDataReader::LoadBlpDecoder(TCustomMemoryManager& memory) {
  if (!BlpModule.IsOpen() && !BlpModule.Open(DataPath + "libostrak.so")) {
    WriteLine("Cant load blp parser dll\n");
    return false;
  }
  ParseBlpData = BlpModule.Get<ParseBlpDataFunc>("ParseBlpData");
  InitBLPParser = BlpModule.Get<InitBLPParserFunc>("InitBLPParser");
  if (ParseBlpData == nullptr || InitBLPParser == nullptr) {
    ParseBlpData = nullptr;
    InitBLPParser = nullptr;
    return false;
  }
  return InitBLPParser(&memory);
}

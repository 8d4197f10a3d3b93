/*
 * Builds an empty SQLite collection database from a schema file. The schema is read with a size
 * cap and run as one transaction into a side file whose name ends in ".new". That file is moved
 * onto the target name only once it is complete. On each failure path the side file is removed and
 * a reason is put in `error`.
 */
#include "collection_schema.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/file_move.h"
#include "platform/file_open.h"

namespace quorvel::collection {

namespace {

// The schema is a few kilobytes; a file far larger than that is not the schema.
constexpr size_t kSchemaLimit = 1 << 20;

// Wrapping the schema in BEGIN and COMMIT makes its statements apply together. The handle is
// closed even when opening failed. A close failure counts only when everything before it
// succeeded, so the first reason stays in `error`.
bool WriteDatabase(const std::string& schema, const std::string& path, std::string& error) {
  sqlite3* db = nullptr;
  int result =
      sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (result == SQLITE_OK) {
    char* message = nullptr;
    result =
        sqlite3_exec(db, ("BEGIN;\n" + schema + "\nCOMMIT;").c_str(), nullptr, nullptr, &message);
    if (result != SQLITE_OK) {
      error = message != nullptr ? message : sqlite3_errstr(result);
      sqlite3_free(message);
    }
  } else {
    error = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(result);
  }
  if (sqlite3_close(db) != SQLITE_OK && result == SQLITE_OK) {
    error = "the database could not be closed";
    return false;
  }
  return result == SQLITE_OK;
}

}  // namespace

bool CreateCollectionDatabase(const std::string& schemaPath, const std::string& databasePath,
                              std::string& error) {
  std::string schema;
  if (platform::ReadFileBounded(schemaPath, kSchemaLimit, schema) != platform::FileRead::Ok) {
    error = "cannot read " + schemaPath;
    return false;
  }
  const std::string fresh = databasePath + ".new";
  // Left over from a run that was cut short: a database of its own making, never the user's.
  std::remove(fresh.c_str());
  std::remove((fresh + "-journal").c_str());
  if (!WriteDatabase(schema, fresh, error)) {
    std::remove(fresh.c_str());
    return false;
  }
  // Removing the earlier database first leaves its name free for the no-replace rename; ENOENT
  // only means there was none to remove.
  if (std::remove(databasePath.c_str()) != 0 && errno != ENOENT) {
    error = "cannot replace " + databasePath + ": " + std::strerror(errno);
    std::remove(fresh.c_str());
    return false;
  }
  if (const int failed = platform::RenameNoReplace(fresh, databasePath)) {
    error = "cannot rename " + fresh + ": " + std::strerror(failed);
    std::remove(fresh.c_str());
    return false;
  }
  return true;
}

}  // namespace quorvel::collection

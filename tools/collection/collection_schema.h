#pragma once

#include <string>

namespace quorvel::collection {

// Makes the empty collection database `databasePath` from the statements of `schemaPath`
// (data/collection/schema.sql): a new file, written under the name and ".new" and renamed into
// place once complete, so that an earlier database of that name is replaced only by a whole one.
// False with the reason in `error` when anything fails; nothing is left behind then.
bool CreateCollectionDatabase(const std::string& schemaPath, const std::string& databasePath,
                              std::string& error);

}  // namespace quorvel::collection

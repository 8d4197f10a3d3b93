// The collection database delivered with the program:
//   make-collection-db SCHEMA DATABASE       makes DATABASE anew from the statements of SCHEMA
//   make-collection-db --deliver FROM TO     copies FROM to TO unless TO exists: once the program
//                                            has run, the database in its folder is the user's
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "collection/collection_schema.h"
#include "platform/file_move.h"

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--deliver") == 0) {
    const int failed = platform::CopyNoReplace(argv[2], argv[3]);
    if (failed == 0 || failed == EEXIST) return 0;
    std::fprintf(stderr, "make-collection-db: cannot copy %s to %s: %s\n", argv[2], argv[3],
                 std::strerror(failed));
    return 1;
  }
  if (argc != 3) {
    std::fputs(
        "usage: make-collection-db SCHEMA DATABASE\n"
        "       make-collection-db --deliver FROM TO\n",
        stderr);
    return 2;
  }
  std::string error;
  if (!quorvel::collection::CreateCollectionDatabase(argv[1], argv[2], error)) {
    std::fprintf(stderr, "make-collection-db: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

// Holds a lock on a database file for the tests, as another program would:
//   hold-database-lock DATABASE
// takes the database for itself (an exclusive transaction with a change in it), writes "locked"
// and a line feed to standard output, and keeps the lock until its standard input ends. The
// change is never committed.
#include <sqlite3.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return 1;
  if (sqlite3_exec(db, "BEGIN EXCLUSIVE; UPDATE Replay SET Rating = 5;", nullptr, nullptr,
                   nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "hold-database-lock: %s\n", sqlite3_errmsg(db));
    return 1;
  }
  std::puts("locked");
  std::fflush(stdout);
  while (std::getchar() != EOF) {
  }
  sqlite3_close(db);
  return 0;
}

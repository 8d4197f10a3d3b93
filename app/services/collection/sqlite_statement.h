#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

// One prepared statement of a connection, finalised when the object goes. Values always go in
// through the Bind functions, never into the statement's text.
class SqliteStatement {
 public:
  SqliteStatement() = default;
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;
  SqliteStatement(SqliteStatement&& other) noexcept;
  SqliteStatement& operator=(SqliteStatement&& other) noexcept;
  ~SqliteStatement();

  // Prepares `sql` on `db` (finalising what was held). The SQLite result code.
  int Prepare(sqlite3* db, std::string_view sql);
  bool IsPrepared() const { return statement_ != nullptr; }

  // Parameters are numbered from 1. A text is bound as its bytes, whatever they are.
  void Bind(int index, int64_t value);
  void Bind(int index, std::string_view text);
  void BindNull(int index);
  // Steps once: SQLITE_ROW, SQLITE_DONE or an error code.
  int Step();
  // Makes the statement ready to run again; the bindings stay.
  void Reset();
  // Makes every parameter null.
  void ClearBindings();
  // Finalises the statement. The SQLite result code of the statement's last step.
  int Finalize();

  // The index of the first result column called `name`, or -1.
  int ColumnIndex(std::string_view name) const;
  int64_t ColumnInt(int column) const;
  // The column's bytes (empty for null or a missing column).
  std::string ColumnText(int column) const;

 private:
  sqlite3_stmt* statement_ = nullptr;
};

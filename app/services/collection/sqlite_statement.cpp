/*
 * Wraps one sqlite3_stmt: the calls act on the held handle, and Finalize, run before a new
 * prepare, on move-assignment and in the destructor, releases it and leaves it null.
 */
#include "sqlite_statement.h"

#include <sqlite3.h>

#include <utility>

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : statement_(std::exchange(other.statement_, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
  if (this != &other) {
    Finalize();
    statement_ = std::exchange(other.statement_, nullptr);
  }
  return *this;
}

SqliteStatement::~SqliteStatement() {
  Finalize();
}

int SqliteStatement::Prepare(sqlite3* db, std::string_view sql) {
  Finalize();
  // The explicit length lets `sql` be a view with no closing null byte; with no tail pointer asked
  // for, only the first statement of `sql` is prepared.
  return sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr);
}

void SqliteStatement::Bind(int index, int64_t value) {
  sqlite3_bind_int64(statement_, index, value);
}

void SqliteStatement::Bind(int index, std::string_view text) {
  // An empty text is bound as an empty text, not as null.
  sqlite3_bind_text(statement_, index, text.data() != nullptr ? text.data() : "",
                    static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void SqliteStatement::BindNull(int index) {
  sqlite3_bind_null(statement_, index);
}

int SqliteStatement::Step() {
  return sqlite3_step(statement_);
}

void SqliteStatement::Reset() {
  sqlite3_reset(statement_);
}

void SqliteStatement::ClearBindings() {
  sqlite3_clear_bindings(statement_);
}

int SqliteStatement::Finalize() {
  const int result = sqlite3_finalize(statement_);
  statement_ = nullptr;
  return result;
}

int SqliteStatement::ColumnIndex(std::string_view name) const {
  const int count = sqlite3_column_count(statement_);
  for (int i = 0; i < count; ++i) {
    const char* column = sqlite3_column_name(statement_, i);
    if (column != nullptr && name == column) return i;
  }
  return -1;
}

int64_t SqliteStatement::ColumnInt(int column) const {
  // A column of -1, as ColumnIndex gives for a missing name, reads as 0 without reaching SQLite.
  return column >= 0 ? sqlite3_column_int64(statement_, column) : 0;
}

std::string SqliteStatement::ColumnText(int column) const {
  if (column < 0) return {};
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  if (text == nullptr) return {};
  // The length is taken after the text pointer, so a text holding a zero byte is kept whole.
  return std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement_, column)));
}

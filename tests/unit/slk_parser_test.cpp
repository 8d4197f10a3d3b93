/*
 * Tests TSLKParser, which reads SYLK text into a table of C strings indexed by column, then row.
 * Each text goes through ParseText, which expects Parse to return true; StoredCells and Cell read
 * the table back. Parametrized suites cover three kinds of input: hand-written texts with their
 * counts and cells, B-record counts that must fail with the memory manager's CMemoryError, and
 * stock tables from a corpus folder, skipped when that folder is absent. Separate tests check the
 * Cells layout, null outside the table, logging and the reset done by Free, and that every prefix
 * of one file stays within its bytes.
 */
#include "gamedata/slk_parser.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gamedata/errors.h"
#include "gamedata/log.h"
#include "support/corpus.h"
#include "support/temp_dir.h"

namespace {

// Parses `text` held in a buffer of exactly its size, so that a read past its end is caught
// by the sanitizer build.
void ParseText(TSLKParser& parser, const std::string& text) {
  // The copy has no terminating zero after the text, so the parser gets only the bytes and the
  // size; an empty text still yields a non-null zero-length array.
  std::unique_ptr<uint8_t[]> bytes(new uint8_t[text.size()]);
  std::memcpy(bytes.get(), text.data(), text.size());
  // EXPECT rather than ASSERT, so a false return still lets the caller check counts and cells; an
  // exception from Parse passes straight through to the caller.
  EXPECT_TRUE(parser.Parse(bytes.get(), text.size()));
}

// Every stored cell as "column,row=text", column by column.
std::vector<std::string> StoredCells(const TSLKParser& parser) {
  std::vector<std::string> cells;
  // Column is the outer loop, so the order is column by column: kSixLines gives 0,0 then 0,1 then
  // 1,0 then 1,1. Only null cells are skipped, so a cell holding empty text still appears as
  // "c,r=".
  for (int32_t column = 0; column < parser.ColumnCount; ++column) {
    for (int32_t row = 0; row < parser.RowCount; ++row) {
      if (const char* text = parser.Cell(column, row)) {
        cells.push_back(std::to_string(column) + "," + std::to_string(row) + "=" + text);
      }
    }
  }
  return cells;
}

// Returns the CMemoryError text, or "" when Parse ends normally; the parser is taken by reference
// so the caller can inspect its state after the throw.
std::string MemoryErrorText(TSLKParser& parser, const std::string& text) {
  try {
    ParseText(parser, text);
  } catch (const CMemoryError& error) {
    return error.what();
  }
  return "";
}

// B;X3;Y2 declares 3 columns and 2 rows. Coordinates are 1-based, so C;Y1;X1 lands at 0,0. A C
// record without Y keeps the last Y, so C;X2;Ksort lands at 1,0. Nothing sets column 2, which
// stays null.
const char kSixLines[] =
    "ID;PWXL;N;E\n"
    "B;X3;Y2;D0\n"
    "C;Y1;X1;KunitID\n"
    "C;X2;Ksort\n"
    "C;Y2;X1;Khfoo\n"
    "C;X2;Ka2\n";

// One hand-written text with its expected column count, row count and stored cells in StoredCells
// order; name also becomes the gtest case name.
struct SlkCase {
  const char* name;
  std::string text;
  int32_t columns;
  int32_t rows;
  std::vector<std::string> cells;
};

// Prints only the name, so a failure shows the case instead of a byte dump of the struct.
std::ostream& operator<<(std::ostream& out, const SlkCase& value) {
  return out << value.name;
}

class SlkTableTest : public ::testing::TestWithParam<SlkCase> {};

// Comparing the whole list makes an extra stored cell fail as surely as a missing or wrong one.
TEST_P(SlkTableTest, GivesTheCountsAndExactlyTheseCells) {
  const SlkCase& input = GetParam();
  TSLKParser parser;
  ParseText(parser, input.text);
  EXPECT_EQ(parser.ColumnCount, input.columns);
  EXPECT_EQ(parser.RowCount, input.rows);
  EXPECT_EQ(StoredCells(parser), input.cells);
}

// 1500 characters, more than the 1023 that AValueIsCutTo1023Characters expects to be kept.
const std::string kLongValue(1500, 'v');

// Traces: in AnFRecordMovesThePosition, F;X2;Y7 moves the position, so the bare C;Kabc lands at
// column 1, row 6. In NegativeCountsGiveAnEmptyTable, X-3 becomes 0 columns while Y2 still gives 2
// rows, leaving no room for a cell. In TheDataEndsInsideTheBRecord, X3 is read but Y is cut,
// giving 3 columns and 0 rows.
INSTANTIATE_TEST_SUITE_P(
    Cases, SlkTableTest,
    ::testing::Values(
        SlkCase{"SixLines", kSixLines, 3, 2, {"0,0=unitID", "0,1=hfoo", "1,0=sort", "1,1=a2"}},
        SlkCase{"SixLinesQuotedWithCrLf",
                "ID;PWXL;N;E\r\nB;X3;Y2;D0\r\nC;Y1;X1;K\"unitID\"\r\nC;X2;K\"sort\"\r\n"
                "C;Y2;X1;K\"hfoo\"\r\nC;X2;K\"a2\"\r\nE\r\n",
                3,
                2,
                {"0,0=unitID", "0,1=hfoo", "1,0=sort", "1,1=a2"}},
        SlkCase{"NumbersStayText", "ID;P\nB;X3;Y2;D0\nC;Y2;X3;K5\n", 3, 2, {"2,1=5"}},
        SlkCase{
            "AnFRecordMovesThePosition", "ID;P\nB;X3;Y8;D0\nF;X2;Y7\nC;Kabc\n", 3, 8, {"1,6=abc"}},
        SlkCase{"ABRecordBeginningWithAnotherLetterGivesNoTable",
                "ID;P\nB;D0;X3;Y2\nC;X1;Y1;Kx\n",
                0,
                0,
                {}},
        SlkCase{"ALastLineWithoutLineFeedIsLost",
                "ID;P\nB;X2;Y2;D0\nC;X1;Y1;Ka\nC;X2;Y2;Kb",
                2,
                2,
                {"0,0=a"}},
        // X, Y and K in the B record: the record scan starts after it, where X and Y are 0.
        SlkCase{"AValueBeforeAnyXAndYIsDropped",
                "ID;P\nB;X2;Y2;K0\nC;Kabc\nC;X1;Y1;Kdef\n",
                2,
                2,
                {"0,0=def"}},
        SlkCase{"ASemicolonInsideQuotesEndsTheValue",
                "ID;P\nB;X2;Y2;D0\nC;X1;Y1;K\"a;b\"\n",
                2,
                2,
                {"0,0=a"}},
        // What follows the ';' up to the closing quote is still text, not fields: it moves
        // neither X nor Y and gives no value.
        SlkCase{"TheRestOfAQuotedValueIsNoField",
                "ID;P\nB;X2;Y2;D0\nC;X1;Y1;K\"a; Y7;X2;Kz\";E\nC;X2;Kb\n",
                2,
                2,
                {"0,0=a", "1,0=b"}},
        SlkCase{"AValueRunsToTheLineEnd",
                "ID;P\nB;X2;Y2;D0\nC;X1;Y1;KFoot man\n",
                2,
                2,
                {"0,0=Foot man"}},
        SlkCase{"AnEmptyValueIsAnEmptyText", "ID;P\nB;X2;Y2;D0\nC;X1;Y1;K\"\"\n", 2, 2, {"0,0="}},
        SlkCase{"ALaterValueReplacesAnEarlierOne",
                "ID;P\nB;X2;Y2;D0\nC;X1;Y1;Kold\nC;X1;Y1;Knew\n",
                2,
                2,
                {"0,0=new"}},
        SlkCase{"CellsOutsideTheTableAreDropped",
                "ID;P\nB;X3;Y2;D0\nC;X4;Y1;Ka\nC;X1;Y3;Kb\nC;X0;Y1;Kc\nC;X-1;Y1;Kd\n"
                "C;X3;Y0;Ke\nC;X3;Y2;Kf\n",
                3,
                2,
                {"2,1=f"}},
        SlkCase{"AValueIsCutTo1023Characters",
                "ID;P\nB;X1;Y1;D0\nC;X1;Y1;K\"" + kLongValue + "\"\n",
                1,
                1,
                {"0,0=" + std::string(1023, 'v')}},
        SlkCase{"NegativeCountsGiveAnEmptyTable", "ID;P\nB;X-3;Y2;D0\nC;X1;Y1;Ka\n", 0, 2, {}},
        SlkCase{"NoLineFeedAtAll", "ID;PWXL;N;E", 0, 0, {}}, SlkCase{"NoBytes", "", 0, 0, {}},
        SlkCase{"TheDataEndsInsideTheBRecord", "ID;P\nB;X3;Y", 3, 0, {}}),
    [](const ::testing::TestParamInfo<SlkCase>& info) { return std::string(info.param.name); });

// Cells is indexed [column][row]. Column 2 exists because X3 declares it, but no record sets it,
// so its entries are null pointers rather than empty texts.
TEST(SlkParserTest, CellsAreAddressedByColumnThenRow) {
  TSLKParser parser;
  ParseText(parser, kSixLines);
  ASSERT_NE(parser.Cells, nullptr);
  EXPECT_STREQ(parser.Cells[0][1], "hfoo");
  EXPECT_STREQ(parser.Cells[1][0], "sort");
  EXPECT_EQ(parser.Cells[2][0], nullptr);
  EXPECT_EQ(parser.Cells[2][1], nullptr);
  EXPECT_EQ(parser.Cell(0, 1), parser.Cells[0][1]);
}

// Cell gives null on every side of the table, including before any table exists.
TEST(SlkParserTest, CellOutsideTheTableIsNull) {
  TSLKParser parser;
  EXPECT_EQ(parser.Cell(0, 0), nullptr);  // no table yet
  ParseText(parser, kSixLines);
  EXPECT_EQ(parser.Cell(-1, 0), nullptr);
  EXPECT_EQ(parser.Cell(0, -1), nullptr);
  EXPECT_EQ(parser.Cell(3, 0), nullptr);
  EXPECT_EQ(parser.Cell(0, 2), nullptr);
}

// Counts of the B record that the memory manager cannot give end the parse with its error and
// leave an empty table; counts it can give (or that read as 0) build a table.
struct HostileCase {
  const char* name;
  std::string bRecord;
  // When true, the parse must throw and leave the table empty; columns and rows are then unused.
  bool fails;
  int32_t columns;  // when it does not fail
  int32_t rows;
};

std::ostream& operator<<(std::ostream& out, const HostileCase& value) {
  return out << value.name;
}

class SlkHostileCountsTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(SlkHostileCountsTest, FailWithTheMemoryErrorOrGiveATable) {
  const HostileCase& input = GetParam();
  TSLKParser parser;
  const std::string error =
      MemoryErrorText(parser, "ID;P\n" + input.bRecord + "\nC;X1;Y1;Kcell\nE\n");
  if (input.fails) {
    EXPECT_EQ(error, "Too large memory block.");
    EXPECT_EQ(parser.ColumnCount, 0);
    EXPECT_EQ(parser.RowCount, 0);
    EXPECT_EQ(parser.Cells, nullptr);
    EXPECT_EQ(parser.Cell(0, 0), nullptr);
    // The parser stays usable.
    ParseText(parser, kSixLines);
    EXPECT_STREQ(parser.Cell(0, 1), "hfoo");
  } else {
    EXPECT_EQ(error, "");
    EXPECT_EQ(parser.ColumnCount, input.columns);
    EXPECT_EQ(parser.RowCount, input.rows);
    // A zero count on either side leaves no place for the cell, whatever the other count is.
    const bool hasCell = input.columns > 0 && input.rows > 0;
    EXPECT_EQ(StoredCells(parser),
              hasCell ? std::vector<std::string>{"0,0=cell"} : std::vector<std::string>{});
  }
}

// X1 with Y at kMaxCells is the largest table accepted; one more cell, along either axis, must
// fail.
const std::string kMaxCells = std::to_string(TSLKParser::kMaxCells);
const std::string kMaxCellsPlusOne = std::to_string(TSLKParser::kMaxCells + 1);

// Traces: in NegativeColumnsAndHugeRows, X-5 gives 0 columns, so 0 × 999999999 cells are needed
// and nothing fails despite the row count. In TheMostNegativeCount, a value beyond 32 bits and
// below zero still gives 0 columns rather than an error.
INSTANTIATE_TEST_SUITE_P(
    Cases, SlkHostileCountsTest,
    ::testing::Values(
        HostileCase{"NineHundredMillionColumns", "B;X999999999;Y1;D0", true, 0, 0},
        HostileCase{"CountsBeyond32Bits", "B;X99999999999;Y99999999999;D0", true, 0, 0},
        // 65536 x 65536 is 2^32: a product taken in 32 bits would wrap to 0.
        HostileCase{"AProductOf2To32", "B;X65536;Y65536;D0", true, 0, 0},
        HostileCase{"OneCellMoreThanAllowed", "B;X1;Y" + kMaxCellsPlusOne + ";D0", true, 0, 0},
        HostileCase{"OneColumnMoreThanAllowed", "B;X" + kMaxCellsPlusOne + ";Y0;D0", true, 0, 0},
        HostileCase{"TheLargestTable", "B;X1;Y" + kMaxCells + ";D0", false, 1,
                    static_cast<int32_t>(TSLKParser::kMaxCells)},
        HostileCase{"NegativeColumnsAndHugeRows", "B;X-5;Y999999999;D0", false, 0, 999999999},
        HostileCase{"NegativeRows", "B;X2;Y-7;D0", false, 2, 0},
        HostileCase{"TheMostNegativeCount", "B;X-99999999999;Y3;D0", false, 0, 3}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

// The parser is built with the log, and Memory.Log points at it. Free must clear Blocks, both
// counts and Cells, and the same parser then parses again.
TEST(SlkParserTest, LogsParseAndFreeAndResetsTheTableOnFree) {
  testsupport::TempDir folder;
  const std::string path = folder.File("quorvel.log");
  std::vector<std::string> messages;
  {
    CLog log(path.c_str());
    TSLKParser parser(&log);
    EXPECT_EQ(parser.Memory.Log, &log);
    ParseText(parser, kSixLines);
    EXPECT_NE(parser.Memory.Blocks, nullptr);
    parser.Free();
    EXPECT_EQ(parser.Memory.Blocks, nullptr);
    EXPECT_EQ(parser.ColumnCount, 0);
    EXPECT_EQ(parser.RowCount, 0);
    EXPECT_EQ(parser.Cells, nullptr);
    EXPECT_EQ(parser.Cell(0, 0), nullptr);

    // One parser serves many files.
    ParseText(parser, "ID;P\nB;X1;Y1;D0\nC;X1;Y1;Kagain\n");
    EXPECT_STREQ(parser.Cell(0, 0), "again");
  }
  // Each line has its time prefix up to the first ": " cut off, so only the message is compared.
  std::istringstream lines(testsupport::ReadText(path));
  for (std::string line; std::getline(lines, line);) {
    // Each line is "h:mm:ss.mmm: message".
    const size_t prefixEnd = line.find(": ");
    ASSERT_NE(prefixEnd, std::string::npos) << line;
    messages.push_back(line.substr(prefixEnd + 2));
  }
  // Each Parse writes one start line and one end line, and Free writes one line; a second free is
  // not expected because none is logged at scope end.
  EXPECT_EQ(messages, (std::vector<std::string>{
                          "SLK parser: start parsing data.",
                          "SLK parser: data parsing end.",
                          "SLK parser: free memory.",
                          "SLK parser: start parsing data.",
                          "SLK parser: data parsing end.",
                      }));
}

// A null pointer with a non-zero size still returns true and leaves no table.
TEST(SlkParserTest, NullDataGivesAnEmptyTable) {
  TSLKParser parser;
  EXPECT_TRUE(parser.Parse(nullptr, 100));
  EXPECT_EQ(parser.ColumnCount, 0);
  EXPECT_EQ(parser.RowCount, 0);
  EXPECT_EQ(parser.Cell(0, 0), nullptr);
}

// Each prefix lies in a buffer of exactly its size, so the sanitizer build catches any read
// beyond it. A prefix may lose cells (its last line has no line feed, or its B record is cut)
// but never gains one or changes one.
TEST(SlkParserTest, EveryPrefixParsesWithinItsBytes) {
  // Mixes CRLF and LF, a quoted semicolon, an F jump, an 1100-character value, numeric text and an
  // empty value. The cell at X9;Y99 lies outside, so 9 cells are stored: four in row 0, two in row
  // 1, and one each at 2,9, 3,10 and 1,11.
  const std::string file =
      "ID;PWXL;N;E\r\n"
      "B;X4;Y12;D0\r\n"
      "C;X1;Y1;K\"unitID\"\r\n"
      "C;X2;K\"name\"\r\n"
      "C;X3;K\"comment;with semicolon\"\r\n"
      "C;X4;K12\r\n"
      "C;X1;Y2;K\"hfoo\"\nC;X2;K\"Footman\"\n"
      "F;X3;Y10\n"
      "C;K\"" +
      std::string(1100, 'w') +
      "\"\n"
      "C;Y11;X4;K-3.5\n"
      "C;X2;Y12;K\"\"\n"
      "C;X9;Y99;Koutside\n"
      "E\n";
  TSLKParser full;
  ParseText(full, file);
  ASSERT_EQ(full.ColumnCount, 4);
  ASSERT_EQ(full.RowCount, 12);
  ASSERT_EQ(StoredCells(full).size(), 9u);

  // size runs from 0 to the whole file inclusive, each prefix with a fresh parser. Counts may not
  // exceed the full parse, and each stored cell must equal the full file's cell.
  for (size_t size = 0; size <= file.size(); ++size) {
    TSLKParser parser;
    ParseText(parser, file.substr(0, size));
    ASSERT_LE(parser.ColumnCount, full.ColumnCount) << "prefix of " << size << " bytes";
    ASSERT_LE(parser.RowCount, full.RowCount) << "prefix of " << size << " bytes";
    for (int32_t column = 0; column < parser.ColumnCount; ++column) {
      for (int32_t row = 0; row < parser.RowCount; ++row) {
        const char* cell = parser.Cell(column, row);
        if (cell == nullptr) continue;
        ASSERT_NE(full.Cell(column, row), nullptr) << "prefix of " << size << " bytes";
        ASSERT_STREQ(cell, full.Cell(column, row)) << "prefix of " << size << " bytes";
      }
    }
  }
}

// The stock tables as extracted from the game's archives (LF line endings). The expected
// counts of stored cells were taken with an independent reading of the same files.
struct CorpusTable {
  const char* file;
  int32_t columns;  // the B record
  int32_t rows;
  size_t storedCells;
  const char* firstTitle;  // column 0, row 0
};

std::ostream& operator<<(std::ostream& out, const CorpusTable& value) {
  return out << value.file;
}

class SlkCorpusTest : public ::testing::TestWithParam<CorpusTable> {};

// CorpusDir gives an empty string when the corpus folder is missing, so the case is skipped rather
// than failed.
TEST_P(SlkCorpusTest, ParsesTheStockTable) {
  const std::string corpus = testsupport::CorpusDir();
  if (corpus.empty()) GTEST_SKIP() << "corpus folder ../shared/corpus is absent";
  const CorpusTable& table = GetParam();
  const testsupport::Bytes bytes =
      testsupport::ReadFile(corpus + "/w3x2lni/enUS-1.27.1/Units/" + table.file);
  ASSERT_FALSE(bytes.empty());

  TSLKParser parser;
  EXPECT_TRUE(parser.Parse(bytes.data(), bytes.size()));
  EXPECT_EQ(parser.ColumnCount, table.columns);
  EXPECT_EQ(parser.RowCount, table.rows);
  EXPECT_EQ(StoredCells(parser).size(), table.storedCells);
  EXPECT_STREQ(parser.Cell(0, 0), table.firstTitle);
}

// The name generator keeps the file name up to its first dot, so "unitdata.slk" becomes
// "unitdata".
INSTANTIATE_TEST_SUITE_P(
    StockTables, SlkCorpusTest,
    ::testing::Values(CorpusTable{"unitdata.slk", 32, 837, 25947, "unitID"},
                      CorpusTable{"abilitydata.slk", 95, 804, 67385, "alias"},
                      CorpusTable{"itemdata.slk", 35, 274, 9551, "itemID"},
                      CorpusTable{"unitabilities.slk", 7, 837, 5108, "unitAbilID"},
                      CorpusTable{"unitui.slk", 51, 837, 41641, "unitUIID"},
                      CorpusTable{"upgradedata.slk", 33, 90, 2970, "upgradeid"}),
    [](const ::testing::TestParamInfo<CorpusTable>& info) {
      const std::string file = info.param.file;
      return file.substr(0, file.find('.'));
    });

// Parse's return value is not checked here; only the cells are. Y10 is row 9, and column 8 comes
// from X9.
TEST(SlkParserTest, FootmanRowOfTheStockUnitTable) {
  const std::string corpus = testsupport::CorpusDir();
  if (corpus.empty()) GTEST_SKIP() << "corpus folder ../shared/corpus is absent";
  const testsupport::Bytes bytes =
      testsupport::ReadFile(corpus + "/w3x2lni/enUS-1.27.1/Units/unitdata.slk");
  TSLKParser parser;
  parser.Parse(bytes.data(), bytes.size());
  // Line 'C;X1;Y10;K"hfoo"' and the lines after it, which leave out Y.
  EXPECT_STREQ(parser.Cell(0, 9), "hfoo");
  EXPECT_STREQ(parser.Cell(1, 9), "a2");
  EXPECT_STREQ(parser.Cell(2, 9), "Footman");
  EXPECT_STREQ(parser.Cell(3, 9), "human");
  EXPECT_STREQ(parser.Cell(8, 9), "3.04");
  EXPECT_STREQ(parser.Cell(1, 0), "sort");
}

}  // namespace

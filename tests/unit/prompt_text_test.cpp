// Texts with values put in where the text (or its translation) wants them.
#include <gtest/gtest.h>

#include <string>

#include "services/prompt.h"

namespace {

TEST(PromptText, EachNumberTakesItsValueWhereverTheTextPutsIt) {
  struct Case {
    const char* text;
    std::initializer_list<std::string_view> values;
    std::string expected;
  };
  const Case cases[] = {
      {"Найдено реплеев: %1", {"12"}, "Найдено реплеев: 12"},
      {"%2 before %1", {"a", "b"}, "b before a"},
      {"%1 and %1", {"x"}, "x and x"},
      // A value is put in as it is: its '%' and bytes are not read again.
      {"file %1, folder %2", {"%2%", "\xff/d"}, "file %2%, folder \xff/d"},
      // A number without a value, a '%' without a number and a '%' at the end stay.
      {"%1 %3 100% %0 %", {"v"}, "v %3 100% %0 %"},
      {"", {"v"}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FillText(c.text, c.values), c.expected) << c.text;
  }
}

}  // namespace

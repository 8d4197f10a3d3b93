#include "services/text_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(TextList, KeepsEveryTextAsGiven) {
  using namespace std::string_literals;
  const std::vector<std::string> texts = {
      "", "0:00:01.000 Alder           1 first", "", "with\0zero"s, std::string(5000, 'x'), ""};
  TextList list;
  for (const std::string& text : texts)
    list.push_back(text);
  ASSERT_EQ(list.size(), texts.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(list[i], texts[i]);
    // As a C string, a text ends at its first zero byte.
    EXPECT_STREQ(list.c_str(i), texts[i].c_str());
  }
  EXPECT_EQ(list.back(), "");
  EXPECT_EQ(std::vector<std::string>(list.begin(), list.end()), texts);
}

// Two lists are equal when they hold the same texts, not merely the same bytes.
TEST(TextList, ListsOfOtherTextsDiffer) {
  EXPECT_EQ((TextList{"ab", "c"}), (TextList{"ab", "c"}));
  EXPECT_NE((TextList{"ab", "c"}), (TextList{"a", "bc"}));
  EXPECT_NE((TextList{"a"}), (TextList{"a", ""}));
  EXPECT_TRUE(TextList().empty());
}

}  // namespace

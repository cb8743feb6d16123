#include "support/list.h"

#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

namespace tessera::support {
namespace {

int CompareTexts(const void* a, const void* b) {
  return std::strcmp(static_cast<const char*>(a), static_cast<const char*>(b));
}

TEST(ListTest, SortedInsertKeepsOrderAndTheFirstOfEqualKeys) {
  TsList* list = NewList();
  char* first_b = CopyText("B");
  EXPECT_TRUE(ListInsertSorted(list, first_b, CompareTexts));
  EXPECT_TRUE(ListInsertSorted(list, CopyText("C"), CompareTexts));
  EXPECT_TRUE(ListInsertSorted(list, CopyText("A"), CompareTexts));
  char* second_b = CopyText("B");
  EXPECT_FALSE(ListInsertSorted(list, second_b, CompareTexts));
  std::free(second_b);
  ASSERT_EQ(list->count, 3);
  EXPECT_STREQ(static_cast<char*>(list->items[0]), "A");
  EXPECT_EQ(list->items[1], first_b);
  EXPECT_STREQ(static_cast<char*>(list->items[2]), "C");
  EXPECT_EQ(ListFindSorted(list, "C", CompareTexts), 2);
  EXPECT_EQ(ListFindSorted(list, "Z", CompareTexts), -1);
  DisposeList(list, nullptr);
}

TEST(ListTest, AppendRemoveAndGrowth) {
  TsList* list = NewList();
  for (int i = 0; i < 100; ++i) ListAppend(list, CopyText(std::to_string(i).c_str()));
  ASSERT_EQ(ListCount(list), 100);
  void* removed = ListRemoveAt(list, 0);
  EXPECT_STREQ(static_cast<char*>(removed), "0");
  std::free(removed);
  EXPECT_STREQ(static_cast<char*>(ListItem(list, 0)), "1");
  EXPECT_EQ(ListCount(nullptr), 0);
  DisposeList(list, nullptr);
  DisposeList(nullptr, nullptr);
}

TEST(ListTest, CopyTextOfEmptyIsNull) {
  EXPECT_EQ(CopyText(""), nullptr);
  EXPECT_EQ(CopyText(nullptr), nullptr);
  char* copy = CopyText("abc", 2);
  EXPECT_STREQ(copy, "ab");
  std::free(copy);
}

}  // namespace
}  // namespace tessera::support

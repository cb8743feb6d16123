// fileecho_names_test.cc -- the lookup by area tag: case, the first of equal names, and
// fileechos added or a list replaced while the index is in use.
#include "toss/fileecho_names.h"

#include <gtest/gtest.h>

#include "toss/toss_pipeline_test_support.h"

namespace tessera::toss {
namespace {

class FileechoNamesTest : public testing::PipelineFixture {};

TEST_F(FileechoNamesTest, LetterCaseIsIgnoredAndTheFirstOfEqualNamesWins) {
  TsFileecho* second = AddFileecho("fido.files", dir_ / "OTHER", {});
  FileechoNames names;
  EXPECT_EQ(names.Find(setup_, "Fido.Files"), fido_);
  EXPECT_NE(names.Find(setup_, "FIDO.FILES"), second);
  EXPECT_EQ(names.Find(setup_, "NOPE"), nullptr);
  EXPECT_EQ(names.Find(setup_, ""), nullptr);
}

TEST_F(FileechoNamesTest, AFileechoAppendedAfterTheFirstLookupIsFound) {
  FileechoNames names;
  EXPECT_EQ(names.Find(setup_, "NEW.AREA"), nullptr);
  TsFileecho* created = AddFileecho("NEW.AREA", dir_ / "NEW", {});
  EXPECT_EQ(names.Find(setup_, "new.area"), created);
  EXPECT_EQ(names.Find(setup_, "FIDO.FILES"), fido_);
}

TEST_F(FileechoNamesTest, AnotherListIsIndexedAnew) {
  FileechoNames names;
  EXPECT_EQ(names.Find(setup_, "FIDO.FILES"), fido_);
  TsList* kept = setup_.fileechos;
  setup_.fileechos = support::NewList();
  EXPECT_EQ(names.Find(setup_, "FIDO.FILES"), nullptr);
  support::DisposeList(setup_.fileechos, nullptr);
  setup_.fileechos = kept;
  EXPECT_EQ(names.Find(setup_, "FIDO.FILES"), fido_);
}

}  // namespace
}  // namespace tessera::toss

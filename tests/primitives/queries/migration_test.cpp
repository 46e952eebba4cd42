#include "primitives/queries/migration.h"

#include <cstdlib>

#include "samples/solids.h"
#include "standin/entities/standing.h"
#include "tests/primitives/primitive_fixture.h"

namespace yelt {
namespace {

struct Format : RukFormat {
  explicit Format(const char* formatName) : name(formatName) {}
  const char* GetName() const override { return name; }
  const char* name;
};

class MigrationTest : public PrimitiveTest {
 protected:
  static void set(const char* value) { standin::services().settings["GeometrybYeltToFrin"]["SolidMUState"] = value; }
  static std::string state() {
    RukString value;
    GetSolidMUState(value);
    return value.ConvertToChar();
  }
};

TEST_F(MigrationTest, TheSettingIsReadAtEachCall) {
  EXPECT_EQ(RukZelLibrary, 1);
  EXPECT_EQ(state(), "VMQ");
  set("partbody");
  EXPECT_EQ(state(), "VMQ");
  set("PartBody");
  EXPECT_EQ(state(), "PartBody");
  // The setting still says PartBody here, so VMQ can only come from the failed allocation. The
  // failure is not remembered: a later call reads PartBody again.
  standin::failAllocation(1);
  EXPECT_EQ(state(), "VMQ");
  EXPECT_EQ(standin::services().flushedErrors, 1);
  // Without the repository the state is the default.
  ASSERT_TRUE(standin::failCallOf("RukSettingRepository::GetRepository"));
  EXPECT_EQ(state(), "VMQ");
  EXPECT_EQ(state(), "PartBody");
}

#ifndef _WIN32
TEST_F(MigrationTest, TheEnvironmentCountsOnlyWhenTheLibraryIsLoaded) {
  // This style starts the program anew for the child.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  setenv("RukMigrSolidMUYeltAsPart", "", 1);
  // The child inherits the variable and loads the library with it, so it exits with 1, the value
  // of true; an empty value is enough. This process loaded the library earlier and keeps the
  // default.
  EXPECT_EXIT(std::_Exit(state() == "PartBody"), ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(state(), "VMQ");
  unsetenv("RukMigrSolidMUYeltAsPart");
}
#endif

TEST_F(MigrationTest, OnlySomeFacetedSolidsBecomeGraphics) {
  const Format features{"KORDYN_SPEC"}, result{"KORDYN_RESULT"};
  const struct {
    bool faceted;
    int subtype;
    const Format* format;
    int byDefault, asPartBody;
  } cases[] = {
      {false, 6, &result, 0, 0},  {true, 3, &features, 0, 0},   {true, 3, &result, 1, 0}, {true, 0, &features, 1, 0},
      {true, 6, &features, 1, 1}, {true, 100, &features, 1, 1}, {true, 6, nullptr, 0, 0},
  };
  // A row needs both a faceted solid and a format to give 1. With PartBody only the rows with
  // subtypes 6 and 100 remain, while subtype 3 counts by default with one format and not with the
  // other.
  for (const auto& migrated : cases) {
    solid = (migrated.faceted ? samples::facetedCuboid() : samples::cuboid()).solid;
    add(migrated.subtype);
    for (bool asPartBody : {false, true}) {
      set(asPartBody ? "PartBody" : "VMQ");
      // 9 is neither answer, so the query must have written the result.
      unsigned char vmq = 9;
      EXPECT_EQ(GetSolidMigrationInfos(model, solid, migrated.format, vmq), 0);
      EXPECT_EQ(vmq, asPartBody ? migrated.asPartBody : migrated.byDefault) << migrated.subtype;
    }
  }

  int published = 1;
  EXPECT_EQ(IsPublishedYelt(model, 0, published), 27);
  EXPECT_EQ(published, 0);
  BlockBytes{8}.store(solid, Block::Publication);
  EXPECT_EQ(IsPublishedYelt(model, solid, published), 0);
  EXPECT_EQ(published, 1);
}

TEST_F(MigrationTest, AGraphicsFileIsNamedAfterModelWorkspaceAndSolid) {
  const standin::Workspace home = standin::createWorkspace();
  solid = samples::facetedCuboid().solid;
  standin::entity(solid).area = home.set;
  const char* cases[][5] = {
      {"/parts/Bracket.model", "ENG*MASTER", "SOLID12", "Bracket_ENG_(SOLID12).vmq", "/parts"},
      {"Bracket.model", "*MASTER", "SOLID12", "Bracket_(SOLID12).vmq", ""},
      {"/parts/", "", "../S", "UnknownKordynModel_(.._S).vmq", "/parts"},
      {"", "ENG", "S", "", ""},
  };
  // The name joins the file name without its extension, the workspace up to the asterisk if that
  // part is not empty, and the identifier in brackets. A path without a file name gives a
  // substitute name, and a slash in the identifier becomes an underscore. An empty path succeeds
  // but empties both strings, which is why they start as "old".
  for (const auto& [path, workspace, identifier, expectedName, expectedFolder] : cases) {
    standin::services().modelPath = path;
    standin::entity(home.workspace).identifier = workspace;
    standin::entity(solid).identifier = identifier;
    RukUnicodeString name = "old", folder = "old", migratedName;
    EXPECT_EQ(GetVMQName(model, solid, name, folder), 0);
    EXPECT_STREQ(name.ConvertToChar(), expectedName);
    EXPECT_STREQ(folder.ConvertToChar(), expectedFolder);

    const Format result{"KORDYN_RESULT"};
    unsigned char vmq = 0;
    EXPECT_EQ(GetSolidMigrationInfos(model, model->EntityFromJele(solid), &result, vmq, migratedName), 0);
    EXPECT_STREQ(migratedName.ConvertToChar(), expectedName);
  }

  // Without a filter the name stays as it was made.
  standin::services().modelPath = "/parts/";
  standin::entity(home.workspace).identifier = "";
  standin::entity(solid).identifier = "../S";
  ASSERT_TRUE(standin::failCallOf("RukNamingFilter::LoadFilter", 1, 1));
  RukUnicodeString name, folder;
  EXPECT_EQ(GetVMQName(model, solid, name, folder), 0);
  EXPECT_STREQ(name.ConvertToChar(), "UnknownKordynModel_(../S).vmq");
}

}  // namespace
}  // namespace yelt

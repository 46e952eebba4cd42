/*
 * Checks the look-ups between a face, its label number in a solid or form (svl), and the pair of
 * primitive number and key (irel, key) that names it. The first test goes round the whole circle
 * for a range of samples; the others pin down numbering, packed fields, block layout and refusals.
 * Two helpers wrap the calls that return raw arrays, copying them into vectors and freeing them.
 * Tests that provoke failures end by comparing the queued codes, whose order follows the order of
 * the calls.
 */
#include "primitives/references/labels.h"

#include "primitives/references/path_names.h"
#include "tests/primitives/references/reference_fixture.h"

namespace yelt {
namespace {

using LabelLookUpTest = ReferenceTest;

/// Empty after a failure.
Ints facesOfLabel(Element solid, int svl, Element* form = nullptr, int* key = nullptr) {
  // The status is dropped on purpose of the callers, which judge by the list. The look-up hands
  // over two arrays that must be freed with delete[]. Null arrays with a count of 0 are fine here:
  // the range is empty and delete[] ignores null.
  Element holder = 0, *faces = nullptr;
  int count = 0, *keys = nullptr;
  GetFacesFromSvl(solid, svl, holder, count, faces, keys);
  const Ints found(faces, faces + count);
  if (form) *form = holder;
  // The key of the last face is reported; the test on count keeps an empty answer from reading
  // keys[-1].
  if (key && count > 0) *key = keys[count - 1];
  delete[] faces;
  delete[] keys;
  return found;
}

// Holds one row per face of a form, split into five columns: face, irel, key, primitive and
// attribute, in that order. A null array becomes an empty column, so columns has five entries even
// after a failure, and indexing it by column stays valid.
struct FormDescription {
  FormDescription(Element solid, Element form) {
    int* arrays[5] = {};
    status = IJrelGlobalFr(solid, form, 1, count, arrays[0], arrays[1], arrays[2], arrays[3], arrays[4]);
    for (int* array : arrays) {
      columns.push_back(array ? Ints(array, array + count) : Ints{});
      delete[] array;
    }
  }

  int status = 0;
  int count = 0;
  std::vector<Ints> columns;
};

TEST_F(LabelLookUpTest, EveryFaceOfEverySampleGoesThereAndBack) {
  using namespace samples;
  for (const bool smart : {true, false}) {
    const Options options{.placement = {}, .smart = smart};
    const Sample all[] = {cuboid({1, 2, 3}, options), cylinder(1, 2, options),
                          cone(2, 0, 3, options),     sphere(1, options),
                          torus(3, 1, options),       drilledPlate(2, options),
                          cubesInRow(3, options),     freeFormBlock(3, 2, options),
                          bracket(options),           prism({{{0, 0}, {4, 0}, {0, 3}}}, 2, options)};
    for (const Sample& sample : all) {
      Ints described;
      for (Element piece : sample.pieces) {
        const FormDescription form{sample.solid, piece};
        ASSERT_EQ(form.status, 0);
        for (int i = 0; i < form.count; ++i) {
          const Element face = form.columns[0][i];
          described.push_back(face);
          int irel = 0, key = 0, primitive = 0, attribute = 0;
          // The form must give the same names as the solid that it belongs to.
          for (Element body : {sample.solid, piece}) {
            ASSERT_EQ(IrelFromSolidFace(body, face, irel, key, primitive, attribute), 0);
            EXPECT_EQ((Ints{irel, key, primitive, attribute}),
                      (Ints{form.columns[1][i], form.columns[2][i], form.columns[3][i], form.columns[4][i]}));
          }
          EXPECT_EQ(primitive, sample.primitives.at(irel - 1));

          int svl = 0, holder = 0, labelKey = 0;
          ASSERT_EQ(GetSvlFromIJrel(2, sample.solid, irel, key, svl, nullptr), 0);
          const Ints faces = facesOfLabel(sample.solid, svl, &holder, &labelKey);
          // The face is counted instead of comparing whole lists, because one label can name
          // several faces, as on a torus.
          EXPECT_EQ(std::count(faces.begin(), faces.end(), face), 1);
          EXPECT_EQ((Ints{holder, labelKey}), (Ints{piece, key}));
        }
      }
      EXPECT_EQ(described, sample.faces);
    }
  }
}

TEST_F(LabelLookUpTest, LabelsAreNumberedAcrossTheForms) {
  const samples::Sample cubes = use(samples::cubesInRow(2));
  RukRawCollint svls, faces, forms, keys;
  int svl = 0;
  // Each cuboid has six labels, so the second one owns 6 + 1 = 7 to 12. Mode 1 lists the labels of
  // primitive 2, and svl ends up with the last of them.
  EXPECT_EQ(GetSvlFromIJrel(1, cubes.holder, 2, 0, svl, &svls), 0);
  EXPECT_EQ(intsOf(svls), (Ints{7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(svl, 12);
  // Asked of the form instead of the holder, the numbers start again at 1. A cuboid's keys run two
  // ahead of its labels, so key 7 is label 5, and key 4 below is the second face of the second
  // cuboid, faces[6 + 1].
  EXPECT_EQ(GetSvlFromIJrel(2, cubes.pieces[1], 2, 7, svl, nullptr), 0);
  EXPECT_EQ(svl, 5);
  EXPECT_EQ(GetSvlFromFrDJrel(0, cubes.pieces[1], 3, svl), 0);
  EXPECT_EQ(svl, 3);
  EXPECT_TRUE(takeDump().ends_with(" et djrel= 3\nGetSvlFromFrDJrel ... Numsvl= 3\n"));

  EXPECT_EQ(GetFacesFromIJrel(solid, 2, 4, &faces, &forms, &keys), 0);
  EXPECT_EQ((std::vector{intsOf(faces), intsOf(forms), intsOf(keys)}),
            (std::vector<Ints>{{cubes.faces[7]}, {cubes.pieces[1]}, {4}}));

  // Label 13 is one past the twelve that exist. The calls that follow pass a primitive as the
  // solid, no list in mode 1, primitive number 0, and a form of another solid.
  EXPECT_EQ(facesOfLabel(solid, 13), Ints{});
  EXPECT_EQ(facesOfLabel(cubes.primitives[0], 1), Ints{});
  EXPECT_EQ(GetSvlFromIJrel(1, solid, 1, 0, svl, nullptr), 27);
  EXPECT_EQ(GetSvlFromIJrel(2, solid, 0, 0, svl, nullptr), 27);
  EXPECT_EQ(FormDescription(solid, samples::cuboid().pieces[0]).status, 27);
  EXPECT_EQ(takeCodes(), (Ints{90070262, 90030027, 90070027, 90020027, 9008}));
}

TEST_F(LabelLookUpTest, AFaceKnowsItsPrimitiveColourAndSense) {
  const samples::Bracket bracket = use(samples::bracket());
  const Element hole = bracket.faces[6];
  FaceLabelTable::of(bracket.pieces[0]).nth(7).attribute |= 5 << 16;
  standin::entity(hole).visual = 9 << 16;

  int primitive = 0, attribute = 0, sense = 0;
  EXPECT_EQ(PrimFromSolidFace(solid, hole, primitive, attribute), 0);
  // The answer is the field above bit 16 plus one: 5 in the label gives 6. With solid 0 there is
  // no label to read, so the primitive is 0 and the face's own visual field is used, where 9 gives
  // 10.
  EXPECT_EQ((Ints{primitive, attribute}), (Ints{bracket.primitives[1], 6}));
  EXPECT_EQ(PrimFromSolidFace(0, hole, primitive, attribute), 0);
  EXPECT_EQ((Ints{primitive, attribute}), (Ints{0, 10}));
  EXPECT_EQ(GetFaceOrientation(solid, hole, sense), 0);
  EXPECT_EQ(sense, -1);
  EXPECT_EQ(GetFaceOrientation(solid, bracket.faces[8], sense), 0);
  EXPECT_EQ(sense, 1);

  EXPECT_EQ(PrimFromSolidFace(solid, bracket.inputFaces[0], primitive, attribute), 3);
  EXPECT_EQ(GetFaceOrientation(solid, bracket.inputFaces[0], sense), 9007);
  EXPECT_EQ(GetFaceOrientation(samples::facetedCuboid().solid, hole, sense), 9004);
  EXPECT_EQ(takeCodes(), (Ints{10003, 90070000, 90040000}));
}

TEST_F(LabelLookUpTest, LabelsAreReadAfterTheVerticesAndNeverPastTheirRoom) {
  const samples::Sample cube = use(samples::cuboid());
  const Element piece = cube.pieces[0];
  std::vector<std::uint64_t>& units = standin::entity(piece).blocks[Block::Header];
  // Three units go in ahead of the labels as the room of one vertex, filled with a pattern that
  // would show if it were read as labels. The block pointer is fetched after the insertion, since
  // a growing vector may move its storage.
  units.insert(units.begin() + 5, 3, ~std::uint64_t{0} >> 1);
  blockOf(piece, Block::Header).record<FormHead>()->vertexCount = 1;

  int irel = 0, key = 0, primitive = 0, attribute = 0, svl = 0;
  EXPECT_EQ(facesOfLabel(solid, 6), Ints{cube.faces[5]});
  EXPECT_EQ(FormDescription(solid, piece).columns[0], cube.faces);
  EXPECT_EQ(IrelFromSolidFace(solid, cube.faces[5], irel, key, primitive, attribute), 0);
  EXPECT_EQ(GetSvlFromFrDJrel(0, piece, 6, svl), 0);
  EXPECT_EQ((Ints{irel, key, svl}), (Ints{1, 8, 6}));

  standin::removeParent(piece, 6);
  EXPECT_EQ(FormDescription(solid, piece).status, 23);
  // With its last unit gone, the block is too short for its labels. Even the first face is then
  // refused, although its own label is still in place.
  units.pop_back();
  EXPECT_EQ(facesOfLabel(solid, 6), Ints{});
  EXPECT_EQ(IrelFromSolidFace(solid, cube.faces[0], irel, key, primitive, attribute), 4);
  EXPECT_EQ(takeCodes(), (Ints{9011, 90060506}));
}

TEST_F(LabelLookUpTest, APathTellsTheNamesOfItsFaces) {
  const samples::Bracket bracket = use(samples::bracket());
  const Element rim = builder->edgeReference({1, kPlane, 6}, {2, 2, 2});
  int irel1 = 0, djrel1 = 0, irel2 = 0, djrel2 = 0;
  EXPECT_EQ(IJrelFromPath::AppuisRedge(rim, irel1, djrel1, irel2, djrel2), 0);
  // References count the faces of one surface code, while djrel counts those of the whole
  // primitive. The second cylindrical face is therefore face 4 of the cylinder, whereas plane 6 of
  // the cuboid stays 6.
  EXPECT_EQ((Ints{irel1, djrel1, irel2, djrel2}), (Ints{1, 6, 2, 4}));
  EXPECT_EQ(IJrelFromPath::Fsur(plainFace(3), irel1, djrel1), 0);
  EXPECT_EQ((Ints{irel1, djrel1}), (Ints{1, 3}));

  EXPECT_EQ(IJrelFromPath::Fsur(rim, irel1, djrel1), 27);
  EXPECT_EQ(IJrelFromPath::Fsur(standin::createPath(-5, {solid}, {kPlane, 1}), irel1, djrel1), 344);
  standin::entity(bracket.primitives[1]).subtype = PrimitiveType::Macro;
  EXPECT_EQ(IJrelFromPath::AppuisRedge(rim, irel1, djrel1, irel2, djrel2), 63);
  EXPECT_EQ(takeCodes(), (Ints{9108, 9103, 9109, 9007, 9010}));
}

}  // namespace
}  // namespace yelt

// Features on a cuboid.
#pragma once

#include "tests/primitives/references/reference_fixture.h"

namespace yelt {

using Reals = std::vector<double>;

/// The first path element of a reference.
inline Element pathOf(RukSolPath* reference) {
  Element path = 0, second = 0;
  if (reference) reference->GetPathInfos(path, second);
  return path;
}

class FeatureTest : public ReferenceTest {
 protected:
  /// New paths, each to some face, and to some edge.
  Ints faces(int count) const {
    Ints paths;
    for (int n = 0; n < count; ++n) paths.push_back(plainFace(1 + n % 6));
    return paths;
  }
  Ints edges(int count) const {
    Ints paths;
    for (int n = 0; n < count; ++n) paths.push_back(edge(1, 3 + n % 4));
    return paths;
  }

  /// A copy of the opened feature that has outlived it, so that every test also shows that copies are deep.
  template <class Class>
  std::unique_ptr<Class> apply(int subtype, const samples::Parameters& parameters, const Ints& parents) {
    feature = builder->applyFeature(subtype, parameters, parents);
    const std::unique_ptr<Class> opened = open<Class>(feature);
    return opened ? std::make_unique<Class>(*opened) : nullptr;
  }

  /// The reports of a feature that cannot be opened, without the factory's own.
  Ints refusalOf(int subtype, const samples::Parameters& parameters, const Ints& parents) {
    EXPECT_FALSE(open(builder->applyFeature(subtype, parameters, parents)));
    Ints codes = takeCodes();
    if (!codes.empty()) codes.pop_back();
    return codes;
  }

  static void expectInDump(std::initializer_list<std::string> passages) {
    const std::string dump = takeDump();
    std::size_t position = 0;
    for (const std::string& passage : passages) {
      position = dump.find(passage, position);
      ASSERT_NE(position, std::string::npos) << '"' << passage << "\" is missing or out of order in:\n" << dump;
    }
  }

  const samples::Sample cuboid = use(samples::cuboid());
  Element feature = 0;
};

}  // namespace yelt

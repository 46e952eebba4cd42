/*
 * Answers faceting queries from data attached to elements or from default display sets held in the
 * current state, and builds stored expansions as new elements.
 */
#include "standin/utilities/faceting.h"

#include "standin/entities/model.h"
#include "standin/state.h"
#include "standin/topology/lists.h"

namespace yelt::standin {

DisplaySets& defaultDisplaySets() {
  // A derived type lets the state create the defaults already filled, with the General set present
  // from the start.
  struct Defaults : DisplaySets {
    Defaults() { sets[platform::DisplaySet::General] = {0.2}; }
  };
  return current<Defaults>();
}

}  // namespace yelt::standin

namespace yelt::platform {

using namespace standin;

namespace {

// Returns 1 for a missing owner or set and leaves `sag` and `step` unchanged.
int readSet(const DisplaySets* owner, int set, double& sag, double& step) {
  if (!owner || !owner->sets.contains(set)) return 1;
  sag = owner->sets.at(set).sag;
  step = owner->sets.at(set).step;
  return 0;
}

}  // namespace

int vi173r(const Element& element, const int& set, double& sag, double& step) {
  return readSet(attached<DisplaySets>(element), set, sag, step);
}

int vi173s(const int&, const int& set, double& sag, double& step) {
  return readSet(&defaultDisplaySets(), set, sag, step);
}

int litsexp(const int&, const int& negatedDesignation, const int&, const double&, const double&, Element& expansion,
            int& error) {
  expansion = 0;
  // The designation arrives negated: -57 looks up element 57.
  const Expansion* stored = attached<Expansion>(-negatedDesignation);
  if (!stored) return answer(Status::NoDescription, error);
  if (!mayAllocate()) return answer(Status::NoMemory, error);

  expansion = create(ElementType::Solid);
  // Each stored record becomes the header block of a new closed form, chained to the solid in
  // stored order; no records give an empty solid.
  for (const std::vector<std::uint64_t>& record : stored->forms) {
    const Element form = create(ElementType::ClosedForm);
    setBlock(form, Block::Header, record);
    appendToChain(Chain::ResolvedForms, expansion, form);
  }
  return answer(Status::Ok, error);
}

int litread(const int&, const Element& designation, const void* base, WorkArrayDescriptor& values, int& error) {
  const Expansion* stored = attached<Expansion>(designation);
  return stored ? fillList(base, values, stored->values, error) : answer(Status::NoDescription, error);
}

}  // namespace yelt::platform

// Making topology tables, for a solid or for a list of bodies.
#pragma once

#include <vector>

#include "breps/tables/topology_access.h"
#include "support/elements.h"

namespace yelt {

/// The caller deletes the topology, which is null after a failure. `mode` is a LoadMode.
class YELT_API RukCreateTopolo {
 public:
  RukCreateTopolo& operator=(const RukCreateTopolo&);

  /// Loads the pieces of a solid, of its holder or of one of its branch forms.
  static int Create(Element solid, RukTopoloAccess*& topology, int mode);
  /// Loads volumes, skins and pieces, and leaves room for five more.
  static int Create(int count, const Element* bodies, RukTopoloAccess*& topology, int mode);
};

namespace breps {

/// Volumes, skins and resolved forms.
bool isBodyType(int type);
/// Whether a resolved form is made of faces, rather than of other forms.
bool isPiece(TypeAndSubtype form);

/// The forms of a solid, a holder or a branch form, in order. Fails at `countStep` when they cannot be counted, at
/// `formStep` when one cannot be read, and at `memoryStep` with NoMemory when there is no room to list them.
Fault listForms(Element solid, int countStep, int formStep, int memoryStep, std::vector<Element>& forms);

int countVolumes(RukTopoloAccess& topology, int& volumes);

/// Adds a body to the caller's topology, or makes the caller one when there is none.
Fault loadInto(RukTopoloAccess*& topology, Element body, int createStep, int addStep);

}  // namespace breps
}  // namespace yelt

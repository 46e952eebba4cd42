// Copies of B-rep faces for migration, sewn into one skin. The functions give the host's error word.
#pragma once

#include <vector>

#include "platform/types.h"

namespace yelt::references {

/// The copies lie where their originals do.
int replaceByCopies(std::vector<Element>& faces);

/// Faces sorted into sets that hang together.
class ConnectedFaces {
 public:
  int group(const std::vector<Element>& faces);
  int count() const { return static_cast<int>(sizes_.size()); }
  /// Makes one skin of all the sets.
  int sew(Element& skin) const;

 private:
  std::vector<int> sizes_;
  std::vector<Element> faces_;  ///< set after set
};

}  // namespace yelt::references

// Copies of B-rep faces for migration, sewn into one skin. The functions give the host's error word.
#pragma once

#include <vector>

#include "platform/types.h"

namespace yelt::references {

/// Copies that lie where their originals do. Unless they are kept they are erased again, with their surfaces: after a
/// failure no caller knows of them.
class FaceCopies {
 public:
  FaceCopies() = default;
  FaceCopies(const FaceCopies&) = delete;
  ~FaceCopies();

  int replace(std::vector<Element>& faces);
  void keep() { copies_.clear(); }

 private:
  std::vector<Element> copies_;
};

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

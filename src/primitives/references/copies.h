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

  /// Takes the room for `count` more copies; false when there is none.
  bool reserve(std::size_t count);
  /// Replaces each face by its copy. The host's error word, or 36 when there is no room to note the copies.
  int replace(std::vector<Element>& faces);
  void keep() { copies_.clear(); }

 private:
  std::vector<Element> copies_;
};

/// Faces sorted into sets that hang together.
class ConnectedFaces {
 public:
  /// Takes the room for `count` faces; false when there is none. Grouping and sewing as many faces need no more.
  bool reserve(std::size_t count);
  /// The host's error word, or 36 when its sets hold more than the room taken.
  int group(const std::vector<Element>& faces);
  int count() const { return static_cast<int>(sizes_.size()); }
  /// Makes one skin of all the sets. The host's error word, or 36 as group() gives it.
  int sew(Element& skin);

 private:
  std::vector<int> sizes_;
  std::vector<Element> faces_;  ///< set after set
  std::vector<int> senses_;     ///< each face as it lies
};

}  // namespace yelt::references

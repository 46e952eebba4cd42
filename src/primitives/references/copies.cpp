#include "primitives/references/copies.h"

#include "history/scoped_list.h"
#include "platform/maths.h"
#include "platform/topology.h"
#include "support/class_report.h"
#include "support/elements.h"
#include "support/status.h"

namespace yelt::references {

FaceCopies::~FaceCopies() {
  for (Element face : copies_) {
    Element surface = 0;
    int surfaceType = 0;
    platform::recfon(face, surface, surfaceType);
    discard(face);
    // Without room to list its dependants the surface stays: it may still carry another face.
    if (surface != 0 && unlessOutOfMemory(false, [&] { return dependantsOf(surface).empty(); })) discard(surface);
  }
}

bool FaceCopies::reserve(std::size_t count) {
  return unlessOutOfMemory(false, [&] {
    copies_.reserve(copies_.size() + count);
    return true;
  });
}

int FaceCopies::replace(std::vector<Element>& faces) {
  constexpr platform::Placement kUnmoved;
  int error = 0;
  // Room for every copy first: a copy that could not be noted would be left behind.
  if (!reserve(faces.size())) return Status::NoMemory;
  for (Element& face : faces) {
    const Element original = face;
    if (platform::dpelfn(original, &kUnmoved.xAxis.x, face, error) != 0) return error;
    copies_.push_back(face);
  }
  return Status::Ok;
}

bool ConnectedFaces::reserve(std::size_t count) {
  return unlessOutOfMemory(false, [&] {
    sizes_.reserve(count);
    faces_.reserve(count);
    senses_.reserve(count);
    return true;
  });
}

int ConnectedFaces::group(const std::vector<Element>& faces) {
  ScopedList<int> list;
  int error = 0;
  if (platform::tocxfa(static_cast<int>(faces.size()), faces.data(), platform::data, list, error) != 0) return error;

  // The sets share out the faces, so they fit in the room that reserve() took for them.
  return unlessOutOfMemory(int{Status::NoMemory}, [&] {
    const int* entry = list.entries().begin();
    sizes_.resize(*entry++);
    for (int& size : sizes_) {
      size = *entry++;
      for (int left = size; left > 0; --left) faces_.push_back(faces[*entry++ - 1]);
    }
    return int{Status::Ok};
  });
}

int ConnectedFaces::sew(Element& skin) {
  const bool hasRoom = unlessOutOfMemory(false, [&] {
    senses_.assign(faces_.size(), 1);
    return true;
  });
  if (!hasRoom) return Status::NoMemory;
  int error = 0;
  if (platform::crevel(count(), sizes_.data(), faces_.data(), senses_.data(), skin, error) != 0) return error;
  return skin < 1 ? Status::WrongType : Status::Ok;
}

}  // namespace yelt::references

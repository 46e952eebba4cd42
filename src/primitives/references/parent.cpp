/*
 * Keeps a parent in one of two fields, an owned reference in path_ or a bare number in element_,
 * and tells callers which one is filled. The constructor that gets a model chooses by element
 * type; the getters and Dump() then only read the two fields. A reference that cannot be made is
 * reported and leaves the object empty, which GetParentType() answers with kUnresolved.
 */
#include "primitives/references/parent.h"

#include "primitives/dumps.h"
#include "primitives/references/factories.h"
#include "support/elements.h"

namespace yelt {

using platform::RukBftier;
using platform::RukLampadaire;

RukSolPrimParent::RukSolPrimParent(KordynModel* model, Element element, Element context) {
  constexpr const char* kFailure = "Erreur Cstr 2 RukSolPrimParent ";
  RukLampadaire(element, "Appel au constructeur 2 de RukSolPrimParent ");
  if (!model || element == 0) {
    RukBftier(Status::WrongType, kFailure);
  } else if (typeOf(element) == ElementType::Path) {
    RukSolPath* path = nullptr;
    // A failure is only reported: construction goes on, and path_ takes what is in path, null if
    // nothing was written there.
    if (const int status = CreateSolPath(model, element, context, path)) RukBftier(status, kFailure);
    path_.reset(path);
  } else {
    element_ = element;
  }
}

RukSolPrimParent::RukSolPrimParent(RukSolPath* path, Element element) : path_(path), element_(element) {
  RukLampadaire(element, "Appel au constructeur 1 de RukSolPrimParent ");
  if (!path && element == 0) RukBftier(0, "Appel invalide1 au constructeur de RukSolPrimParent");
  if (path && element != 0) RukBftier(element, "Appel invalide2 au constructeur de RukSolPrimParent");
}

RukSolPrimParent::RukSolPrimParent(const RukSolPrimParent& other) { *this = other; }

// A copy that cannot have the memory for its own reference holds nothing, as when a reference cannot be made.
RukSolPrimParent& RukSolPrimParent::operator=(const RukSolPrimParent& other) {
  if (this == &other) return *this;
  element_ = other.element_;
  if (!unlessOutOfMemory(false, [&] {
        path_ = other.path_;
        return true;
      })) {
    // Keeps the target's former reference from staying beside the element_ just copied.
    path_.reset();
    RukBftier(Status::NoMemory, "Erreur Cstr 2 RukSolPrimParent ");
  }
  return *this;
}

RukSolPrimParent::~RukSolPrimParent() { RukLampadaire(element_, "Appel au destructeur de RukSolPrimParent "); }

std::int32_t RukSolPrimParent::GetParentType(int& type) {
  // path_ is asked first. With path_ null, an element_ of 40 gives Explicit, and 0 gives
  // kUnresolved with kResultFail.
  type = path_ ? ParentType::Reference : element_ != 0 ? ParentType::Explicit : kUnresolved;
  return type == kUnresolved ? kResultFail : Status::Ok;
}

std::int32_t RukSolPrimParent::GetParent(Element& element) {
  // Written before the test, so a parent held as a reference yields 0 along with the failure.
  element = element_;
  if (element_ != 0) return Status::Ok;
  RukBftier(0, "RukSolPrimParent::GetParent");
  return kResultFail;
}

std::int32_t RukSolPrimParent::GetPath(RukSolPath*& path) {
  if (!path_) return kResultFail;
  path = path_.get();
  return Status::Ok;
}

void RukSolPrimParent::Dump() {
  if (element_ != 0)
    dumpStream() << " Jele= " << element_ << "\n";
  else if (path_)
    path_->Dump();
}

}  // namespace yelt

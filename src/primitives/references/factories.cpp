/*
 * Checks the arguments for a reference, constructs it, and hands it over only once its own
 * IsValid() agrees. A Factory lives for one call and carries the step number and the first failure
 * through the argument checks, the type checks and the construction. The functions below run
 * acceptsPaths() or acceptsBrep() first, which also activate the model, and then make(). A step
 * number is the first step plus the checks already made, so adding or moving a check renumbers
 * those after it.
 */
#include "primitives/references/factories.h"

#include "primitives/stored_blocks.h"
#include "support/elements.h"

namespace yelt {
namespace {

/// One call of a factory. Its checks are numbered in the order in which they are made.
template <class Reference>
class Factory {
 public:
  Factory(const char* message, int firstStep, Reference*& reference)
      : report_(ClassReport::wideStepAndStatus(message)), step_(firstStep), reference_(reference) {
    // Cleared before the first check, so that an early return leaves the caller with null and not
    // with an old pointer.
    reference = nullptr;
  }

  /// Whether this check and all before it have passed.
  bool require(bool condition, int status) {
    // Only the first failure is reported and kept. Later calls still count their step, but cannot
    // change the status.
    if (status_ == Status::Ok && !condition) {
      report_.fail(step_, status);
      // A failed check must not leave Ok behind, or the checks after it would pass again; Ok given
      // as the reason becomes WrongType.
      status_ = status != Status::Ok ? status : Status::WrongType;
    }
    ++step_;
    return status_ == Status::Ok;
  }

  bool acceptsPaths(KordynModel* model, std::initializer_list<Element> paths, Element context) {
    // The smallest number stands for all the paths: with 12 and 0 it is 0, and the call stops
    // before a type is read.
    if (!open(model, std::min(paths) >= 1 && context >= 0)) return false;
    // The result is not needed here, since the check of the context gives false after an earlier
    // failure too. With two paths from step 9301, these are 9302 and 9303, and the context is
    // 9304.
    for (Element path : paths) require(typeOf(path) == ElementType::Path, Status::WrongType);
    return require(context == 0 || typeOf(context) == ElementType::Primitive, Status::WrongType);
  }

  bool acceptsBrep(KordynModel* model, Element solid, bool hasElements, bool kindSuits) {
    return open(model, solid >= 1 && hasElements) && require(typeOf(solid) == ElementType::Solid, Status::WrongType) &&
           require(kindSuits, Status::WrongType);
  }

  template <class Class = Reference, class... Arguments>
  int make(Arguments... arguments) {
    // The unique_ptr deletes an object that turns out not to be valid; the caller's pointer is set
    // only after both checks.
    std::unique_ptr<Class> made{new (std::nothrow) Class(arguments...)};
    if (require(made != nullptr, Status::NoMemory) && require(made->IsValid() == Status::Ok, Status::WrongType))
      reference_ = made.release();
    return status_;
  }

  int status() const { return status_; }

 private:
  bool open(KordynModel* model, bool argumentsGiven) {
    if (!require(model && argumentsGiven, Status::BadArgument)) return false;
    model->Activate();
    return true;
  }

  ClassReport report_;
  int step_;
  int status_ = Status::Ok;
  Reference*& reference_;
};

}  // namespace

int CreateSolPath(KordynModel* model, Element path, Element context, RukSolPath*& reference) {
  Factory factory{"Echec creation oSolPath ", 9001, reference};
  if (!factory.acceptsPaths(model, {path}, context)) return factory.status();
  // The checks of the path took 9001 to 9003, so a missing kind is step 9004 and an unsuitable one
  // 9005. The || keeps an absent kind from being read.
  const std::optional<int> kind = storedKindOf(path);
  if (!factory.require(kind.has_value(), Status::BadDefinition) ||
      !factory.require(PathKind::namesFaces(*kind) || PathKind::namesEdge(*kind), statusOfBadKind(*kind)))
    return factory.status();
  return PathKind::namesFaces(*kind) ? factory.make<RukSolRsur>(model, context, path)
                                     : factory.make<RukSolRedge>(model, context, path);
}

int CreateSolRsur(KordynModel* model, Element path, Element context, RukSolRsur*& reference) {
  Factory factory{"Echec creation RukSolRsur ", 9101, reference};
  return factory.acceptsPaths(model, {path}, context) ? factory.make(model, context, path) : factory.status();
}

int CreateSolRedge(KordynModel* model, Element path, Element context, RukSolRedge*& reference) {
  Factory factory{"Echec creation RukSolRedge ", 9201, reference};
  return factory.acceptsPaths(model, {path}, context) ? factory.make(model, context, path) : factory.status();
}

int CreateSolFsurFsur(KordynModel* model, Element path, Element path2, Element context, RukSolFsurFsur*& reference) {
  Factory factory{"Echec creation RukSolFsurFsur ", 9301, reference};
  if (!factory.acceptsPaths(model, {path, path2}, context)) return factory.status();
  return factory.make(model, context, path, path2);
}

int CreateSolPathMigr(KordynModel* model, Element context, Element solid, int typApp, RukRawCollint* elements,
                      RukRawCollint* cards, RukRawCollint* appFaces, int count, RukSolPath*& reference) {
  Factory factory{"Echec creation SolPathMigr ", 9401, reference};
  // Kinds that are no reference stop here, so the last return gets just those that name neither
  // faces nor an edge.
  if (!factory.acceptsBrep(model, solid, elements != nullptr, PathKind::isReference(typApp))) return factory.status();
  if (PathKind::namesFaces(typApp)) return factory.make<RukSolRsur>(model, solid, typApp, elements, cards, count);
  if (PathKind::namesEdge(typApp))
    return factory.make<RukSolRedge>(model, context, solid, typApp, elements, cards, appFaces, count);
  return factory.make<RukSolFsurFsur>(model, context, solid, typApp, elements, cards, appFaces, count);
}

int CreateSolPathMigr(KordynModel* model, Element solid, int typApp, Element brep, RukSolPath*& reference) {
  Factory factory{"Echec creation SolPathMigr ", 9501, reference};
  if (!factory.acceptsBrep(model, solid, brep >= 1, PathKind::isReference(typApp))) return factory.status();
  // These constructors take the kind and the element first. Element is a plain int as well, so the
  // compiler would not notice the two swapped.
  if (PathKind::namesFaces(typApp)) return factory.make<RukSolRsur>(typApp, brep, model, solid);
  if (PathKind::namesEdge(typApp)) return factory.make<RukSolRedge>(typApp, brep, model, solid);
  return factory.make<RukSolFsurFsur>(typApp, brep, model, solid);
}

int CreateSolRsurMigr(KordynModel* model, Element solid, int typApp, Element brep, RukSolRsur*& reference) {
  Factory factory{"Echec creation SolRsurMigr ", 9601, reference};
  // The caller's pointer fixes the class, so a kind that does not name faces is refused instead of
  // choosing another class.
  if (!factory.acceptsBrep(model, solid, brep >= 1, PathKind::namesFaces(typApp))) return factory.status();
  return factory.make(typApp, brep, model, solid);
}

}  // namespace yelt

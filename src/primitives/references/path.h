// References to the faces and edges that an operation works on.
#pragma once

#include "primitives/host_classes.h"
#include "support/export.h"

namespace yelt {

/// A reference, checked and resolved on first use. Its B-rep elements come in groups: `elements` holds them group after
/// group, `cards` the size of each. A count of -333 says that it does not resolve, which is no failure.
class YELT_API RukSolPath {
 public:
  /// From one or two path elements, to be resolved in the context of an operation.
  RukSolPath(KordynModel* model, Element context, Element path, Element path2);
  /// From B-rep elements.
  RukSolPath(KordynModel* model, Element solid, int typApp, RukRawCollint* elements, RukRawCollint* cards, int count);
  RukSolPath(int typApp, Element brep, KordynModel* model, Element solid);
  /// Empty.
  RukSolPath(int typApp, KordynModel* model, Element solid, Element context);
  RukSolPath(const RukSolPath&);
  RukSolPath& operator=(const RukSolPath&);

  // The host relies on the order of the virtual operations.
  virtual ~RukSolPath();
  virtual int GetAssociatedBrep(RukRawCollint* elements, RukRawCollint* cards, int& count);
  virtual int GetAssociatedBrep(RukRawCollint* elements);
  /// Copies of the B-rep elements, as new elements of the model.
  virtual int GetBrepForMigration(RukRawCollint* elements, RukRawCollint* cards, int& count) = 0;
  virtual int MigrationStatus(int, int& status);
  virtual int IsValid();
  virtual void Dump();

  int GetInfosBase(KordynModel*& model, int& typApp, int& typInit, Element& context);
  int GetPathInfos(Element& path, Element& path2);
  int GetTypApp(int& typApp);
  int GetTypInit(int& typInit);
  /// The primitives that carry the faces.
  int GetFcAppui(Element& support1, Element& support2);
  int ModifyFcCtxt(Element context);

 protected:
  virtual int InitSolPath();
  virtual int InitBrep() = 0;
};

/// The reference of a path element, of the class that its kind asks for. The caller deletes it.
YELT_API int CreateSolPath(KordynModel* model, Element path, Element context, RukSolPath*& reference);

}  // namespace yelt

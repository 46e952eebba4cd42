// The open model and its elements as objects, and what only the class layer asks the entity database.
#pragma once

#include "platform/linkage.h"
#include "platform/types.h"

namespace yelt::platform {

/// An element as the host's classes see it. It belongs to its model.
class YELT_HOST_API KordynEntity {
 public:
  virtual Element GetJele() const = 0;
  /// Drops what the object remembers of its element, after the element has changed type.
  virtual void ResetPlug() = 0;

 protected:
  ~KordynEntity() = default;
};

class YELT_HOST_API KordynModel {
 public:
  /// Null when no model is open.
  static KordynModel* GetCurrent();

  virtual ~KordynModel();
  /// The model's designation for the kernel.
  virtual int GetMnum() const = 0;
  /// Null for a model that has no file.
  virtual const char* GetPathName() const = 0;
  /// Null when the element has no object.
  virtual KordynEntity* EntityFromJele(Element element) = 0;
  /// Makes this the model that the entity database reads.
  virtual int Activate() = 0;
};

struct Tolerances {
  double distance;  ///< within which curves are taken to meet
  double point;
  double infinity;
  double squaredDistance;
};

/// The tolerances of a model, given by its designation.
YELT_HOST_ROUTINE int girtol(const int& model, Tolerances& tolerances, int& error);

/// The number of planes that an element is drawn in; 0 for an element of space.
YELT_HOST_ROUTINE int lecnpl(const Element& element, int& count);
/// Whether the element is shown in space and in a drawing; each 1 or 0.
YELT_HOST_ROUTINE int girvis(const int& model, const Element& element, int& inSpace, int& inDrawing, int& error);
/// The element that a number stored in a block stands for; 0 when it is gone.
YELT_HOST_ROUTINE int numeco(const int& storedNumber, Element& element);

}  // namespace yelt::platform

// The one open model and its elements as objects.
#include "platform/entities.h"
#include "platform/model.h"
#include "platform/visual_words.h"
#include "standin/answers.h"
#include "standin/base/services.h"
#include "standin/entities/model.h"
#include "standin/state.h"
#include "support/shared_blocks.h"

namespace yelt::platform {
namespace {

constexpr int kModelNumber = 1;

class EntityObject final : public KordynEntity {
 public:
  explicit EntityObject(Element element) : element_(element) {}
  Element GetJele() const override { return element_; }
  // It remembers nothing but the number.
  void ResetPlug() override {}

 private:
  Element element_;
};

class OpenModel final : public KordynModel {
 public:
  int GetMnum() const override { return kModelNumber; }

  // The pointer is into the services' own string, so it holds only while that path is left
  // unchanged. An empty path is answered with null.
  const char* GetPathName() const override {
    const std::string& path = standin::services().modelPath;
    return path.empty() ? nullptr : path.c_str();
  }

  // Objects are made on first request and kept by number in a map that belongs to the current
  // state. A second request finds the same entry, and map entries do not move, so a caller gets
  // the same pointer again. An erased element's object stays in the map, but the test before it
  // then answers null.
  KordynEntity* EntityFromJele(Element element) override {
    if (!standin::find(element)) return nullptr;
    return &standin::current<std::map<Element, EntityObject>>().try_emplace(element, element).first->second;
  }

  int Activate() override {
    ++standin::services().modelActivations;
    return 0;
  }
};

}  // namespace

KordynModel::~KordynModel() = default;

KordynModel* KordynModel::GetCurrent() {
  static OpenModel model;
  return &model;
}

int girtol(const int& model, Tolerances& tolerances, int& error) {
  if (model != kModelNumber) return standin::answer(Status::WrongType, error);
  tolerances = {modelTolerance(), pointTolerance(), largeValue(), squaredTolerance()};
  return standin::answer(Status::Ok, error);
}

// An element without the attachment has 0 planes, and so has a missing one; only the return value
// tells them apart.
int lecnpl(const Element& element, int& count) {
  const auto* planes = standin::attached<standin::DrawingPlanes>(element);
  count = planes ? planes->count : 0;
  return !standin::find(element);
}

// At most one of the two results is set. The shown bit goes to `inSpace` when the element has no
// planes and to `inDrawing` otherwise, and the other keeps its 0.
int girvis(const int& model, const Element& element, int& inSpace, int& inDrawing, int& error) {
  inSpace = inDrawing = 0;
  int visual = 0, planes = 0;
  if (model != kModelNumber || lecivi(element, visual) != 0) return standin::answer(Status::WrongType, error);
  lecnpl(element, planes);
  velshp(visual, planes == 0 ? inSpace : inDrawing);
  return standin::answer(Status::Ok, error);
}

int numeco(const int& storedNumber, Element& element) {
  element = standin::find(storedNumber) ? storedNumber : 0;
  return element == 0;
}

}  // namespace yelt::platform

// A whole host for the hidden-line engine: it holds a scene and a view, and collects the drawing.
#pragma once

#include <map>
#include <vector>

#include "platform/maths.h"
#include "samples/piece_tables.h"
#include "visual/hidden_lines/motor.h"

namespace yelt::samples {

struct Camera {
  platform::Placement toView;
  Vec3 eye;  ///< in view coordinates, for a perspective
  bool perspective = false;
  double window[4] = {-1e4, 1e4, -1e4, 1e4};
  double tolerance = 0.001;

  /// A parallel view with the eye towards `direction`, and the model's z axis upright. From above, x and y are kept.
  static Camera towards(const Vec3& direction);
  /// A perspective from `eye` onto the plane through `target`.
  static Camera from(const Vec3& eye, const Vec3& target = {});
};

struct Drawing {
  struct Header {
    int instance;    ///< from 0
    int identifier;  ///< of the curve, or else of the face
    bool isFace;
    int label = 0;  ///< on the function-pointer route only, as is the next
    int visual = 0;
  };
  struct Line {
    Vec3 start, end;  ///< in view coordinates, without the perspective
    bool visible;
    bool silhouette;
    int header;  ///< its index
  };
  /// One call of the output operation.
  struct Batch {
    bool visible;
    int count;  ///< -1 for a contour, of which no lines are collected
    int lineWord = 0;
    int pen = 0;
  };

  int status = 0;
  std::vector<Header> headers;
  std::vector<Line> lines;
  std::vector<Batch> batches;

  int count(bool visible) const;
  /// In x and y.
  double length(bool visible) const;
  /// A projection also has the curves between tangent faces of the model. This keeps them only where they are
  /// silhouettes.
  Drawing withoutTangentEdges() const;
};

class SceneMotor : public RukYeltHLRMotor {
 public:
  /// What the host draws itself.
  struct Shape {
    Words table;
    bool closed = true;
    FloatBox box = FloatBox::empty();
    int faceCount = 0, polylineCount = 0;
  };
  struct Instance {
    bool isShape;
    int number;  ///< of the shape, from 1, or of the element
    platform::Placement placement;
    int visual = 255;  ///< on the function-pointer route
  };

  explicit SceneMotor(bool drawsHidden = true) : RukYeltHLRMotor(0, 0, drawsHidden) {}

  Camera camera;
  int computationMode = 0;
  std::vector<Shape> shapes;
  std::vector<Instance> instances;
  /// The tables kept for elements of the model, which the engine then does not mesh.
  std::map<Element, Words> kept;
  bool keepsTables = false;  ///< those that the engine offers

  /// A shape without instances; returns its number.
  int defineShape(Words table, bool closed = true);
  void placeShape(int shape, const platform::Placement& placement = {});
  void addShape(Words table, bool closed = true) { placeShape(defineShape(std::move(table), closed)); }
  void addElement(Element element, const platform::Placement& placement = {});

  /// Draws through `StartComputation`.
  Drawing draw();
  /// Draws through `vshvis`, with a mode word of either route.
  Drawing draw(const char* mode);

  /// What only the function-pointer route can set.
  struct PointerView {
    int displayWord = -1;  ///< -1: as the motor's
    double eyeOffset = 0;
    bool clipsDepth = false;
    double depthMin = 0, depthMax = 0;
  } pointerView;

  void GetBlocEnc(int& elem, float* box, int& flag) override;
  void GetNbFace(int& elem, int& count) override;
  void GetNbArete(int& elem, int& count) override;
  void GetPeauFerme(int& elem, int& closed) override;
  void GetBodyPol(int& elem, int& flag, double* matrix, int& modeIsZero, int& length) override;
  void GetTabPol(int& elem, int modeIsZero, int length, double* words) override;
  void GetViewParameters(double* axes, double* eye, int& perspective, double& tol) override;
  void GetComputationMode(int& mode) override;
  void GetWindow(double* window) override;
  void GetInstance(int index, int& kind, int& elem, double* matrix) override;
  void CreateHeaderOutput(int elem, int value, int isSecond) override;
  void CreateOutput(int visible, int count, double* points, int* codes) override;
  void SetHlrData(int& elem, int& length, double* words, int& status) override;
  void GetHlrDataLength(int& elem, int& length, int& status) override;
  void GetHlrData(int& elem, int& length, double* words, int& status) override;

 private:
  void connectPointers();

  Drawing drawing_;
};

}  // namespace yelt::samples

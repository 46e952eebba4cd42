/*
 * Answers two questions about faces: whether a list of them hangs together, and where a point of
 * one lies with the normal there. Connectivity turns the faces into records of the topology tables
 * and floods from one record across shared edges. The point queries are layered: the array form
 * evaluates the surface, the offset form calls it and then applies the sense of the face, and the
 * object forms run one of those two on local arrays and copy the results out.
 */
#include "breps/propagation/face_queries.h"

#include <unordered_set>

#include "breps/failures.h"
#include "breps/tables/topology_view.h"
#include "platform/maths.h"
#include "platform/topology.h"
#include "platform/vec3.h"
#include "support/elements.h"

namespace yelt {

using namespace breps;

namespace {

// It keeps off the marks in the tables, which a propagation of the caller may still need.
bool hangTogether(TopologyView topology, std::unordered_set<int> unreached) {
  // The set must not be empty, as its first member is read at once. A face leaves the set when it
  // is queued, so none is visited twice and the walk ends. With 4 and 7 sharing an edge and 9
  // apart, {4, 7, 9} ends with 9 left over, which gives false.
  std::vector<int> front{*unreached.begin()};
  unreached.erase(front.back());
  while (!front.empty()) {
    const int face = front.back();
    front.pop_back();
    // A neighbour that is not listed is not in the set, so erase() gives 0 and the walk does not
    // pass through it: two listed faces joined only by an unlisted one do not hang together.
    for (int edge : topology.edgesOf(face))
      if (const int across = topology.faceAcross(edge); unreached.erase(across) != 0) front.push_back(across);
  }
  return unreached.empty();
}

// `arguments` choose the array overload of Get() that runs. `step` is where its failure is
// reported, and then `point` and `normal` keep their former values.
template <class... Arguments>
int getAsObjects(const char* message, int step, RukMathPoint& point, RukMathVector& normal, Arguments... arguments) {
  double position[3] = {}, direction[3] = {};
  // Get() takes its arrays as references to pointers, to which an array cannot bind, hence these
  // two variables.
  double *positionOut = position, *directionOut = direction;
  if (const int status = RukYeltProcGetPointFromFace::Get(arguments..., positionOut, directionOut))
    return ClassReport::stepAndStatus(message).fail(step, status);
  point.SetCoord(position);
  normal.SetCoord(direction);
  return Status::Ok;
}

}  // namespace

RukYeltProcConnexity& RukYeltProcConnexity::operator=(const RukYeltProcConnexity&) = default;

int RukYeltProcConnexity::IsConnected(const RukRawCollint& faces, RukTopoloAccess* topology, int& connected) {
  constexpr auto report = ClassReport::stepAndStatus(
      "RukYeltProcConnexity::IsConnected(const RukListOfInt &ListJeleFac, RukTopoloAccess *topolo,int &oResult)");
  if (!topology) return report.fail(9001, Status::WrongType);
  if (faces.Size() == 1) connected = 1;
  if (faces.Size() <= 1) return Status::Ok;

  const Fault fault = withOwnMemory([&]() -> Fault {
    // A face that is listed twice gives one record, so {5, 5} is walked as a single face and is
    // connected.
    std::unordered_set<int> records;
    for (Element face : faces) {
      int record = 0, kind = 0;
      if (const int status = topology->GetNuElem(face, record, kind)) return {9002, status};
      // An element found in another table than that of the faces is noted as 0, which makes the
      // answer 0 without an error.
      records.insert(kind == TableKind::Faces ? record : 0);
    }
    // The test for 0 has to stay on the left, since the set is moved away on the right.
    // `connected` is written only once all the faces have been looked up.
    connected = !records.contains(0) && hangTogether(TopologyView{*topology}, std::move(records));
    return {};
  });
  return report.finish(fault);
}

RukYeltProcGetPointFromFace& RukYeltProcGetPointFromFace::operator=(const RukYeltProcGetPointFromFace&) = default;

int RukYeltProcGetPointFromFace::Get(Element face, double*& point, double*& normal) {
  constexpr auto report = ClassReport::stepAndStatus("RukYeltProcGetPointFromFace::Get(int,double*&,double*&");
  // Differs from 0, so that an `error` left unwritten by the call counts as a failure and not as
  // success.
  constexpr int kUnanswered = -666;
  if (face == 0 || !point || !normal) return report.fail(9101, Status::WrongType);
  // Goes up once and no further: when the parent is not a face either, the next test ends the
  // call.
  if (typeOf(face) != ElementType::Face) face = parentOf(face, 1);
  if (typeOf(face) != ElementType::Face) return report.fail(9102, Status::WrongType);

  Element surface = 0;
  int surfaceType = 0, column = 0, row = 0, error = kUnanswered;
  double uv[2] = {};
  platform::recfon(face, surface, surfaceType);
  platform::ppufac(column, row, uv[0], uv[1], face, error);
  if (error != 0) return report.fail(9103, error);

  const auto kind = static_cast<BiparType>(surfaceType);
  double* data = nullptr;
  error = findGeometryData(surface, data);
  // Runs only if the geometry was found; a failure of either is reported as 9104. The normal is
  // then taken at the same column, row and uv, so that it belongs to this point.
  if (error == 0) platform::EvalOnBipar(kind, CalculPoint, data, column, row, uv, point, error);
  if (error != 0) return report.fail(9104, error);
  platform::EvalNormalOnBipar(kind, data, column, row, uv, normal, error);
  if (error != 0) return report.fail(9105, error);
  platform::devor(normal, 3);
  return Status::Ok;
}

int RukYeltProcGetPointFromFace::Get(Element face, RukMathPoint& point, RukMathVector& normal) {
  return getAsObjects("RukYeltProcGetPointFromFace::Get(int,RukMathPoint&,RukMathVector&", 9106, point, normal, face);
}

int RukYeltProcGetPointFromFace::Get(Element face, double offset, RukTopoloAccess* topology, double*& point,
                                     double*& normal) {
  constexpr auto report =
      ClassReport::stepAndStatus("RukYeltProcGetPointFromFace::Get(int,double,RukTopoloAccess*,double*&,double*&");
  if (const int status = Get(face, point, normal)) return report.fail(9001, status);
  if (!topology) return report.fail(9002, Status::WrongType);

  int record = 0, kind = 0;
  topology->GetNuElem(face, record, kind);
  const int sense = topology->Geti2for(record);
  // A sense of 0 gives no side to turn to. The point and the normal of the plain query have
  // already been written by then.
  if (sense == 0) return report.fail(9004, Status::WrongType);

  // With sense -1, normal (0, 0, 1), point (0, 0, 5) and offset 2, the normal becomes (0, 0, -1)
  // and the point (0, 0, 7). A negative offset moves the point the other way, along the turned
  // normal.
  const Vec3 outward = sense * Vec3::from(normal);
  outward.copyTo(normal);
  (Vec3::from(point) - offset * outward).copyTo(point);
  // The record of a body that stands for its first face says nothing sure about that face's sense.
  return kind == TableKind::Faces ? Status::Ok : Status::WrongType;
}

int RukYeltProcGetPointFromFace::Get(Element face, double offset, RukTopoloAccess* topology, RukMathPoint& point,
                                     RukMathVector& normal) {
  // Nothing is copied out unless the status is Ok, so an element whose record is not a face's
  // leaves both objects unchanged, although the array form has filled its arrays.
  return getAsObjects("RukYeltProcGetPointFromFace::Get(int,double,RukTopoloAccess*,RukMathPoint&,RukMathVector&", 9005,
                      point, normal, face, offset, topology);
}

}  // namespace yelt

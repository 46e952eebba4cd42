// The geometry of loaded bodies: a curve zone for each edge record, the ends of those curves, and the faces' boxes.
#pragma once

#include <memory>

#include "breps/tables/record_table.h"
#include "platform/evaluation.h"
#include "platform/topology_tables.h"
#include "support/export.h"

namespace yelt {

/// The patches, and the parameters, that a face covers.
struct YELT_API BlocUV {
  int IUMIN, IUMAX, IVMIN, IVMAX;
  double UMIN, UMAX, VMIN, VMAX;
};

struct YELT_API BlocXYZ {
  double XMIN, XMAX, YMIN, YMAX, ZMIN, ZMAX;
};

namespace breps {

/// What a zone's curve is.
namespace ZoneType {
inline constexpr int OnSurface = 1;
inline constexpr int Line = 3;
inline constexpr int Curve = 4;
inline constexpr int Conic = 5;

constexpr bool hasSurface(int type) { return type == OnSurface || type == Conic; }
}  // namespace ZoneType

struct Zone : platform::LoadedZone {
  /// The `carrier` of a zone that is waiting for the element of its edge.
  static constexpr Element kAwaited = -1;

  Element carrier;  ///< the element whose block 2 is the curve data; 0 when `data` is
  /// Never written once it is here, and of unknown length when the host hands it in, so copies share it.
  std::shared_ptr<double[]> data;
};

struct UvBox {
  Element surface;
  BlocUV range;
};

struct XyzBox {
  BlocXYZ range;
};

/// Block 2 of a curve's or a surface's element, as the evaluation library takes it. Null after a failure.
int findGeometryData(Element element, double*& data);

}  // namespace breps

/// Owned by a RukTopoloAccess, whose records point into it. Records are numbered from 1. An accessor that is given a
/// bad number reports it, and gives zero or writes nothing.
class YELT_API RukMacgeoAccess {
 public:
  RukMacgeoAccess();
  RukMacgeoAccess(const RukMacgeoAccess&);
  RukMacgeoAccess& operator=(const RukMacgeoAccess&);
  virtual ~RukMacgeoAccess();

  /// Returns 1, for ready: empty tables need no preparation.
  int InitMacgeo();
  int GetNbElements(int& blocks, int& zones, int& extremities, int& uvBoxes, int& xyzBoxes);
  /// Appends the geometry of the body that the topology library loaded last. A failure appends nothing.
  int AddGeometry();

  /// The curve data of a zone; 161 while the zone waits for the element that carries it.
  int Getblmath(int zone, double*& data) const;
  /// The surface under a zone. A curve of space has BiparNone, no element and no data.
  int GetFondSousBloc(int zone, BiparType& kind, Element& surface, double*& data) const;

  /// The first zone of a block.
  int Geti4bzpr(int block) const;

  // Of a zone: its ZoneType, the next of its block, its block, the type of its element, its surface and its carrier.
  int Geti2ztyp(int zone) const;
  int Geti4zsui(int zone) const;
  int Geti4zblo(int zone) const;
  int Getiztyp(int zone) const;
  Element Getizfon(int zone) const;
  Element Getjelzir(int zone) const;
  void Seti2ztyp(int zone, int type);
  void Setiztyp(int zone, int elementType);
  void Setizfon(int zone, Element surface);
  void Setjelzir(int zone, Element carrier);
  /// The zone takes over curve data made with new[], and no longer has a carrier.
  void Setiziadm(int zone, double* data);

  // Of an extremity: its arc, its zone and its parameter.
  int Geti2earc(int extremity) const;
  int Geti4enz(int extremity) const;
  double Getewparm(int extremity) const;
  void Seti2earc(int extremity, int arc);
  void Seti4enz(int extremity, int zone);
  void Setewparm(int extremity, double parameter);

  // Of the boxes.
  Element Getivjelf(int uvBox) const;
  BlocUV Getbluv(int uvBox) const;
  BlocXYZ Getblxyz(int xyzBox) const;
  void Setivjelf(int uvBox, Element surface);
  void Setbluv(int uvBox, const BlocUV& range);
  void Setblxyz(int xyzBox, const BlocXYZ& range);

 private:
  friend class RukDbgMacgeo;

  /// Makes room for that many more records.
  int Rallonge(const platform::GeometryCounts& more);
  Fault stageRecords(const platform::GeometryCounts& counts);
  Fault stageZones(int count);
  void copyTablesOf(const RukMacgeoAccess& other);

  int state_ = 0;  ///< 1 once asked for, and -1 for good in a copy that could not have tables of its own
  breps::RecordTable<platform::LoadedBlock> blocks_;
  breps::RecordTable<breps::Zone> zones_;
  breps::RecordTable<platform::LoadedExtremity> extremities_;
  breps::RecordTable<breps::UvBox> uvBoxes_;
  breps::RecordTable<breps::XyzBox> xyzBoxes_;
};

}  // namespace yelt

/*
 * Writes the tables of a topology or geometry object as text to dumpStream, with counts and
 * capacities ahead of the records. Each Dump shows its tables in a fixed order to a TableWriter,
 * which counts them and lets through the chosen one, or all for 0. For each record it writes a
 * title and a rule, then the write overload for that record's type prints the fields. The order of
 * the calls to next is therefore what gives a table its number, and moving one changes what
 * callers get.
 */
#include "breps/tables/dumps.h"

#include <string>

#include "primitives/dumps.h"

namespace yelt {

using namespace breps;

namespace {

constexpr int kNullObject = -1214;
constexpr const char* kRecordRule = "============================";
constexpr const char* kClosingRule = "===========================================================";
// Fixes the widths of the rules at 28 and 59 characters, so an accidental edit of either string
// stops the build.
static_assert(std::char_traits<char>::length(kRecordRule) == 28 && std::char_traits<char>::length(kClosingRule) == 59);

// Writes its items one after another with nothing between them, which is why the labels carry
// their own spaces and bars. The line ends with a plain newline, so the stream is not flushed each
// time.
template <class... Items>
void line(const Items&... items) {
  (dumpStream() << ... << items) << "\n";
}

void rule(const char* equals) { line(equals); }

// These overloads have to stand above TableWriter. Its template calls write by an unqualified
// name, and for records of the platform namespace the compiler considers only the overloads
// declared before that template.
void write(const platform::LoadedVolume& volume) {
  line("|     IVJEL  = ", volume.element, "  |    IVJELO = ", volume.source);
  line("|     I4VPR  = ", volume.firstDomain, "    |I2VND = ", volume.domainCount);
}

void write(const platform::LoadedDomain& domain) {
  line("|     I4DVO  = ", domain.volume, "      I4DFPR = ", domain.firstFace);
  line("|     I4DSUI = ", domain.next, "      I2DCLO = ", domain.closed);
}

void write(const FaceRecord& face) {
  line("|     IFJEL  = ", face.element, "  |     IFJELO = ", face.source);
  line("|     I4FDOM = ", face.domain, "  |     I4FSUI = ", face.next, "  |     I4FLPR = ", face.firstLoop);
  line("|     I4FEQU = ", face.equivalent, "  |     I4FCOU = ", face.outerLoop);
  line("|     I4FVUV = ", face.uvBox, "  |     I4FZT  = ", face.scratch, "  |     I4FXYZ = ", face.xyzBox);
  line("|     I2FOR  = ", face.sense, "  |     I2FZT  = ", face.mark, "  |     I2FNC  = ", face.loopCount);
  line("|     NSVL   = ", face.label);
}

void write(const platform::LoadedLoop& loop) {
  line("|     I4LNF = ", loop.face, "  |     I4LSUI= ", loop.next);
  line("|     I4LAPR= ", loop.firstEdge, "    |I2LOR= ", loop.sense);
}

void write(const EdgeRecord& edge) {
  line("|     IAJEL = ", edge.element, "  |     IAJELO= ", edge.source, "  |     I4AS1 = ", edge.support);
  line("|     I4AJUM= ", edge.twin, "  |     I4APRC= ", edge.previous, "  |     I4ASUI= ", edge.next);
  line("|     I4ANF = ", edge.face, "  |     I4ANL = ", edge.loop);
  line("|     I4AZM = ", edge.zone, "  |     I4AZT = ", edge.scratch);
  line("|     I4AEX1= ", edge.startVertex, "  |     I4AEX2= ", edge.endVertex);
  line("|     I4APPR= ", edge.leadingVertex, "  |     I4AEQU= ", edge.equivalent);
  line("|I2ASNS= ", edge.sense, "    |I2AVIF= ", edge.sharp, "    |I2AZT= ", edge.mark, "    |I2AROL= ", edge.role);
  line("|     angle = ", edge.angle);
}

void write(const platform::LoadedVertex& vertex) {
  line("|     I4PARE = ", vertex.edge, " |     I4PEQU = ", vertex.equivalent);
  line("|     I4PEXT = ", vertex.extremity, " |     I4PSUI = ", vertex.next);
}

// The table of supports holds bare element numbers, not records with fields, so there is one value
// to print.
void write(Element support) { line("|     ISJEL = ", support); }

void write(const platform::LoadedBlock& block) {
  line("|     I2BTYP = ", block.type, "  |     I4BZPR = ", block.firstZone);
}

void write(const Zone& zone) {
  line("|     I2ZTYP = ", zone.type);
  line("|     I4ZSUI = ", zone.next, "      I4ZBLO = ", zone.block);
  // The French remarks in these two rows give the rule that Getblmath depends on: a zone's numbers
  // are either in its own array, with a carrier of 0, or in the carrier element, with no array.
  // Both values are printed as they are, and the dump does not test the rule.
  line("|     IZTYP  = ", zone.elementType, "      IZFON  = ", zone.surface, "      JELZIR = ", zone.carrier,
       " | doit etre 0 si iziadm != NULL");
  // Prints the address of the array, not the numbers in it.
  line("|    pIZIADM = ", static_cast<const void*>(zone.data.get()), " | doit etre NULL si jelzir > 0 ");
}

void write(const platform::LoadedExtremity& extremity) {
  line("|     I2EARC = ", extremity.arc, "      I4ENZ  = ", extremity.zone);
  line("|     EWPARM = ", extremity.parameter);
}

// Prints the range twice over: the whole-number bounds of the patches first, then the real bounds
// of the parameters.
void write(const UvBox& box) {
  const BlocUV& range = box.range;
  line("|     IVJELF = ", box.surface);
  line("| IUMIN= ", range.IUMIN, " IUMAX= ", range.IUMAX, " IVMIN= ", range.IVMIN, " IVMAX= ", range.IVMAX);
  line("|     UMIN  = ", range.UMIN, "  |     UMAX  = ", range.UMAX);
  line("|     VMIN  = ", range.VMIN, "  |     VMAX  = ", range.VMAX);
}

void write(const XyzBox& box) {
  line("|     XMIN  = ", box.range.XMIN, "  |     XMAX  = ", box.range.XMAX);
  line("|     YMIN  = ", box.range.YMIN, "  |     YMAX  = ", box.range.YMAX);
  line("|     ZMIN  = ", box.range.ZMIN, "  |     ZMAX  = ", box.range.ZMAX);
}

/// Is shown an object's tables in the order of their numbers, and writes the chosen one, or all for 0.
class TableWriter {
 public:
  // The number is not checked against the tables there are. One that matches none, such as 9,
  // makes the dump print its header and closing rule with no records between them.
  explicit TableWriter(int chosen) : chosen_(chosen) {}

  // Has to be called for each table, including those not wanted, because the count of calls is
  // what identifies a table. With 3 chosen on a topology, the volumes and domains are passed over
  // as 1 and 2, and the faces are written.
  template <class Record>
  void next(const char* title, const RecordTable<Record>& table) {
    // The count is raised in the first operand, so it goes up whether or not the table is written.
    // Testing for 0 first would skip the increment.
    if (++current_ != chosen_ && chosen_ != 0) return;
    for (int number : table.numbers()) {
      line(title, number);
      rule(kRecordRule);
      write(table[number]);
    }
  }

 private:
  int chosen_;
  int current_ = 0;
};

}  // namespace

RukDbgTopolo& RukDbgTopolo::operator=(const RukDbgTopolo&) = default;

// Headed by its title even for a null topology, so the output shows which dump was asked for
// before the failure is reported.
void RukDbgTopolo::Dump(RukTopoloAccess* topology, int table, int headerOff) {
  line("**************** Dump de Topolo **************");
  if (!topology) {
    line(" Ayayay Topolo est NULL ");
    return platform::RukBftier(kNullObject, "RukDbgTopolo::Dump");
  }

  const RukTopoloAccess& all = *topology;
  if (headerOff == 0) {
    line("Place allouee pour Bodies ", all.bodyCapacity_);
    line("Nombre de Bodies charges ", static_cast<int>(all.bodies_.size()));
    int rank = 0;
    // Bodies are numbered from 1, in the order they are stored.
    for (const RukTopoloAccess::Body& body : all.bodies_) line("Forme resolue (", ++rank, ") = ", body.element);
    line("Nombre d'elements ");
    line("NBXVOL = ", all.volumes_.size(), "   NBXDOM = ", all.domains_.size());
    line("NBXFAC = ", all.faces_.size(), "   NBXLOO = ", all.loops_.size());
    line("NBXARE = ", all.edges_.size(), "   NBXSOM = ", all.vertices_.size());
    line("NBXFON = ", all.supports_.size(), "   NBXSVL = ", all.labelCount_);
    // Capacity is listed apart from size, so the spare room in each table can be read off. Labels
    // have a count above but no row here.
    line("Place allouee ");
    line("ILMVOL = ", all.volumes_.capacity(), "   ILMDOM = ", all.domains_.capacity());
    line("ILMFAC = ", all.faces_.capacity(), "   ILMLOO = ", all.loops_.capacity());
    line("ILMARE = ", all.edges_.capacity(), "   ILMSOM = ", all.vertices_.capacity());
    line("ILMFON = ", all.supports_.capacity());
  }

  // The order below has to follow TableKind, since callers pass its values: 1 selects the volumes
  // and 6 the vertices.
  TableWriter writer{table};
  writer.next("Volume numero ", all.volumes_);
  writer.next("Domaine numero ", all.domains_);
  writer.next("Face numero ", all.faces_);
  writer.next("Loop numero ", all.loops_);
  writer.next("Arete numero ", all.edges_);
  writer.next("Sommet numero ", all.vertices_);
  writer.next("Fond numero ", all.supports_);
  rule(kClosingRule);
}

RukDbgMacgeo& RukDbgMacgeo::operator=(const RukDbgMacgeo&) = default;

// The unnamed last parameter has no effect: unlike the topology dump, this one prints its counts
// and capacities on each call.
void RukDbgMacgeo::Dump(RukMacgeoAccess* geometry, int table, int) {
  line("**************** Dump de Macgeo **************");
  if (!geometry) {
    line(" Ayayay Macgeo est NULL ");
    return platform::RukBftier(kNullObject, "RukDbgMacgeo::Dump");
  }

  // Reads the tables directly and does not call InitMacgeo, so a dump neither needs the object to
  // be ready nor makes it so.
  const RukMacgeoAccess& all = *geometry;
  line("Nombre d'elements ");
  line("NBXBLO = ", all.blocks_.size(), "   NBXZBL = ", all.zones_.size());
  line("NBXEXT = ", all.extremities_.size(), "   NBXVUV = ", all.uvBoxes_.size());
  line("NBXXYZ = ", all.xyzBoxes_.size());
  line("Place allouee ");
  line("ILMBLO = ", all.blocks_.capacity(), "   ILMZBL = ", all.zones_.capacity());
  line("ILMEXT = ", all.extremities_.capacity(), "   ILMVUV = ", all.uvBoxes_.capacity());
  line("ILMXYZ = ", all.xyzBoxes_.capacity());

  // The same order as the numbers 1 to 5 that Rallonge gives to makeRoom, so a table has one
  // number in both places.
  TableWriter writer{table};
  writer.next("Bloc numero ", all.blocks_);
  writer.next("SousBloc numero ", all.zones_);
  writer.next("Extremite numero ", all.extremities_);
  writer.next("BoxUV numero ", all.uvBoxes_);
  writer.next("BoxXYZ numero ", all.xyzBoxes_);
  rule(kClosingRule);
}

}  // namespace yelt

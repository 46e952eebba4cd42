// From the faces of a fillet's shape to its ribbons.
#include <map>
#include <set>
#include <tuple>

#include "breps/fillets/analyzer.h"
#include "breps/fillets/constraints.h"
#include "breps/propagation/face_propagation.h"
#include "breps/tables/topology_view.h"
#include "support/elements.h"

namespace yelt {

using namespace breps;

namespace {

constexpr int kRetired = -1;  // follows a domain that has lost all its faces

// Links the faces that hang together with `first` into a ring, through their scratch words.
void linkRing(RukTopoloAccess& tables, int first) {
  const TopologyView topology{tables};
  tables.Seti4fzt(first, first);
  int face = first;
  do {
    for (int edge : topology.edgesOf(face)) {
      const int across = topology.faceAcross(edge);
      if (!topology.hasFace(across) || tables.Geti4fzt(across) != 0) continue;
      tables.Seti4fzt(across, tables.Geti4fzt(face));
      tables.Seti4fzt(face, across);
    }
    face = tables.Geti4fzt(face);
  } while (face != first);
}

void fillDomain(RukTopoloAccess& tables, int domain, int ring) {
  tables.Seti4dfpr(domain, ring);
  for (int face = ring; face != 0;) {
    const int next = tables.Geti4fzt(face) == ring ? 0 : tables.Geti4fzt(face);
    tables.Seti4fdom(face, domain);
    tables.Seti4fsui(face, next);
    face = next;
  }
}

// Each new domain goes to the head of the volume's chain, and the old one drops out of it.
bool splitFirstDomain(RukTopoloAccess& tables, int volume) {
  const int whole = tables.Geti4vpr(volume);
  if (whole < 1) return false;
  const std::vector<int> faces = TopologyView{tables}.facesOfVolume(volume);
  for (int face : faces) tables.Seti4fzt(face, 0);

  int latest = 0;
  for (int face : faces) {
    if (tables.Geti4fzt(face) != 0) continue;
    if (tables.AddDomains(1) != 0) return false;
    const int domain = tables.GetNbDomaines();
    tables.Seti4dvo(domain, volume);
    tables.Seti4dsui(domain, latest);
    tables.Seti4vpr(volume, latest = domain);
    linkRing(tables, face);
    fillDomain(tables, domain, face);
  }
  tables.Seti4dfpr(whole, 0);
  tables.Seti4dsui(whole, kRetired);
  return true;
}

// The key that the faces of the first constraint bear; 0 when the shape has no face of the fillet.
int findFirstKey(RukModelFillet& fillet, Element shape, int irel, int constraintCount) {
  int faceCount = 0;
  fillet.GetNbJrel(faceCount);
  // A key is stored in 16 bits.
  const int lastKey = std::min<int>(std::max(faceCount, constraintCount) + kKeyOffset, INT16_MAX);
  for (int key : Numbers{1 + kKeyOffset, lastKey}) {
    RukRawCollint labels;
    int last = 0;
    if (GetSvlFromIJrel(LabelSearch::All, shape, irel, key, last, &labels) != 0) return 0;
    if (labels.Size() > 0) return key;
  }
  return 0;
}

int listEntries(RukModelFillet& fillet, Element shape, FilletAnalysis& analysis) {
  int irel = 0, count = 0;
  if (fillet.GetIrelFc(irel) != 0) return 9303;
  if (fillet.GetNbCst(count) != 0 || count < 1) return 9304;
  const int firstKey = findFirstKey(fillet, shape, irel, count);
  if (firstKey == 0) return 9305;

  for (int number : oneTo(count)) {
    EdgeConstraint constraint;
    RukRawCollint curves;
    std::vector<std::vector<Element>> labels;
    if (const int step = constraint.read(fillet, number, {9306, 9306, 9306})) return step;
    if (const int step = constraint.readCurves(curves, 9308, 9309)) return step;
    if (const int step = readFaces(shape, irel, firstKey + number - 1, labels, 9305, 9305)) return step;

    if (curves.Size() > 1) analysis.hasSplitEdge = true;
    if (labels.empty()) analysis.faceless.push_back(number);
    for (const std::vector<Element>& faces : labels)
      for (Element face : faces) analysis.addEntry(number, face);
  }
  return 0;
}

// The positions, in order, of the entries whose face lies in a domain. Only the first entry of a face counts.
std::set<int> entriesIn(TopologyView topology, int domain, const std::unordered_map<Element, int>& positionOf) {
  std::set<int> positions;
  for (int face : topology.facesOfDomain(domain))
    if (const auto found = positionOf.find(topology.tables().Getifjel(face)); found != positionOf.end())
      positions.insert(found->second);
  return positions;
}

}  // namespace

int RukFilletAnalyzer::DecoupeTopoloFillet(int& oldCount, int& newCount) {
  constexpr auto report = ClassReport::stepOnly("RukFilletAnalyzer::DecoupeTopoloFillet");
  oldCount = topology_->GetNbDomaines();
  if (oldCount < 1) return report.failWithStep(9202);
  for (int volume : oneTo(parentCountOf(shape_)))
    if (!splitFirstDomain(*topology_, volume)) return report.failWithStep(9204);
  newCount = topology_->GetNbDomaines() - oldCount;
  return Status::Ok;
}

int RukFilletAnalyzer::CheckContraintes(Analysis& analysis) {
  constexpr int kNoRoom = 9302;  // for the lists of labels, curves and faces
  const int step = unlessOutOfMemory(kNoRoom, [&] { return listEntries(*fillet(), shape_, analysis); });
  if (step == 0) return Status::Ok;
  analysis = {};
  return ClassReport::stepOnly("RukFilletAnalyzer::CheckContraintes").failWithStep(step);
}

int RukFilletAnalyzer::DecoupeDomains(int oldCount, int newCount, Analysis& analysis) {
  constexpr int kNoRoom = 9402;  // for what the ribbons are made from
  const int step = unlessOutOfMemory(kNoRoom, [&] { return makeRibbons(oldCount, newCount, analysis); });
  if (step == 0) return Status::Ok;
  analysis.ribbons.clear();
  return ClassReport::stepOnly("RukFilletAnalyzer::DecoupeDomains").failWithStep(step);
}

int RukFilletAnalyzer::makeRibbons(int oldCount, int newCount, Analysis& analysis) {
  std::unordered_map<Element, int> positionOf;
  int last = 0;
  for (const FilletEntry& entry : analysis.entries) positionOf.emplace(entry.face, ++last);

  // An entry joins one ribbon at most, and a ribbon takes entries of its own domain only: with this room, no ribbon
  // list grows after it is made.
  const auto hasRoom = [](auto& list, std::size_t count) {
    return unlessOutOfMemory(false, [&] {
      list.reserve(count);
      return true;
    });
  };
  if (!hasRoom(analysis.ribbons, analysis.entries.size())) return 9402;

  RukTopoloAccess* tables = topology_.get();
  for (int domain : Numbers{oldCount + 1, oldCount + newCount}) {
    const std::set<int> positions = entriesIn(TopologyView{*tables}, domain, positionOf);
    std::map<std::set<Element>, std::size_t> ribbonByReach;
    for (int position : positions) {
      RukRawCollint reached;
      if (positions.size() > 1) {
        tables->ResetZtr();
        if (RukFacePropagate(shape_, analysis.entries[position - 1].face, &reached, tables) != 0) return 9410;
      }
      std::map<std::set<Element>, std::size_t>::iterator ribbon;
      bool isNew = false;
      const auto collect = [&] {
        std::tie(ribbon, isNew) = ribbonByReach.try_emplace({reached.begin(), reached.end()}, analysis.ribbons.size());
        return true;
      };
      if (!unlessOutOfMemory(false, collect)) return 9406;
      if (isNew) {
        Ribbon made{{}, domain};
        if (!hasRoom(made.entries, positions.size())) return ribbonByReach.size() == 1 ? 9403 : 9411;
        analysis.ribbons.push_back(std::move(made));
      }
      analysis.ribbons[ribbon->second].entries.push_back(position);
    }
  }
  return Status::Ok;
}

}  // namespace yelt

/*
 * Takes the drawn pieces body by body and row by row, finds which parts of each bar and which
 * points are hidden, and hands the result to the host. A bar is clipped to the window, cut by the
 * mask where there is one, tested against the loops of the scene and, on the motor route, against
 * other bars. What is left collects in a visible and a hidden batch, sent at the end of the row.
 * Candidate lists, interval lists and batches are reused throughout, so a body must be started
 * before its rows, and a row before its bars and points.
 */
#include "visual/hidden_lines/visibility/drawing.h"

#include "platform/drawing.h"
#include "support/class_report.h"
#include "support/report.h"
#include "support/status.h"
#include "visual/hidden_lines/boxes.h"
#include "visual/hidden_lines/host_calls.h"
#include "visual/hidden_lines/tables/line_words.h"
#include "visual/hidden_lines/visibility/batches.h"
#include "visual/hidden_lines/visibility/coincidence.h"
#include "visual/hidden_lines/visibility/loop_hiding.h"
#include "visual/hidden_lines/visibility/point_hiding.h"

namespace yelt {

using namespace hlr;

namespace {

/// The visible and the hidden segments that wait to go out.
struct Batches {
  static constexpr int kVisible = 0, kHidden = 1;

  int capacity = 0;
  WorkArray<Segment> segments;
  WorkArray<int> codes;
  int lineWords[2] = {};
  int pens[2] = {};
  int counts[2] = {};
  int contours[2] = {};  ///< -1 while all bars so far went whole into this batch

  // Each array holds both batches, the visible one from entry 1 and the hidden one from capacity +
  // 1: with 500, the first hidden segment is entry 501. Segments that still wait are given up.
  [[nodiscard]] bool makeRoom(int eachBatch) {
    capacity = eachBatch;
    counts[kVisible] = counts[kHidden] = 0;
    return segments.resizeUncleared(2 * std::int64_t{capacity}) && codes.resizeUncleared(2 * std::int64_t{capacity});
  }

  int add(const Segment& bar, int code, const BarIntervalList& hidden, Table<const double> covered, int& status) {
    return vshstb(hidden.data(), hidden.size(), covered.data(), covered.size(), bar.start, bar.end, code, lineWords,
                  contours, counts, pens, capacity, segments.data(), codes.data(), status);
  }

  int send(int batch, int& status) {
    if (counts[batch] == 0) return 0;
    return vshvec(&segments[batch * capacity + 1], &codes[batch * capacity + 1], counts[batch], lineWords[batch],
                  pens[batch], batch == kVisible ? LineClass::Visible : LineClass::Hidden, contours[batch], status);
  }

  // A mark only drops from -1 to 0 here, and drawBody() sets it anew: one broken bar ends the
  // contour for the remaining rows of the body too.
  void keepContours(bool visibleWhole, bool hiddenWhole) {
    if (!visibleWhole) contours[kVisible] = 0;
    if (!hiddenWhole) contours[kHidden] = 0;
  }
};

/// What may cover the current body and row. Most bars of a large scene are hidden by the first few loops, and never
/// ask for the bars around them: so each list is made when it is first wanted.
class Candidates {
 public:
  explicit Candidates(int search) : search_(search) {}

  // The lists of the row are not reset here, so startSvl() must follow before a list is asked for.
  void startBody(const BodyRow& body) {
    body_ = &body;
    bodiesListed_ = Listed::Nothing;
    nearListed_[0] = nearListed_[1] = false;
  }
  void startSvl(const SvlRow& svl) {
    svl_ = &svl;
    svlsListed_ = Listed::Nothing;
  }

  const CandidateSvlLists& withLoops() {
    list(Listed::Loops);
    return loopSvls_;
  }
  const CandidateSvlLists& withBars() {
    list(Listed::LoopsAndBars);
    return barSvls_;
  }

 private:
  // The order counts: list() keeps the greater of two values, and LoopsAndBars includes Loops.
  enum class Listed { Nothing, Loops, LoopsAndBars };

  /// What `vshsoi` and `vshsvi` list, each list made once.
  void list(Listed wanted) {
    const bool withBars = wanted == Listed::LoopsAndBars;
    if (bodiesListed_ == Listed::Nothing) listCoveringSolids(search_, *body_, loopBodies_, barBodies_);
    // The polylines join the solid-like bodies already in barBodies_, so this step comes second,
    // and before the rows are sought in those bodies.
    if (withBars && bodiesListed_ != Listed::LoopsAndBars) addCoveringPolylines(search_, *body_, barBodies_);
    if (svlsListed_ == Listed::Nothing) listSvls(loopBodies_, &SvlRow::loops, 0, loopSvls_);
    if (withBars && svlsListed_ != Listed::LoopsAndBars) listSvls(barBodies_, &SvlRow::bars, 1, barSvls_);
    // The maximum keeps LoopsAndBars when the next bar asks for loops alone; otherwise the
    // polylines would be added a second time.
    bodiesListed_ = std::max(bodiesListed_, wanted);
    svlsListed_ = std::max(svlsListed_, wanted);
  }

  /// The rows of a body mostly lie within its box: those of a body with several are sought among the rows that may
  /// cover that box, which are listed once for the body.
  void listSvls(const CandidateFrList& bodies, Rows SvlRow::*content, int kind, CandidateSvlLists& list) {
    // The shared list holds only what may cover the body's box. A row that sticks out of the box
    // could miss candidates there, so it is listed from the bodies directly.
    if (body_->svls.count < 2 || !liesWithin(svl_->box, body_->box))
      return listCoveringSvls(*svl_, bodies, content, list);
    if (!std::exchange(nearListed_[kind], true)) listNearSvls(body_->box, bodies, content, near_[kind]);
    listCoveringSvls(*svl_, near_[kind], list);
  }

  int search_;
  const BodyRow* body_ = nullptr;
  const SvlRow* svl_ = nullptr;
  Listed bodiesListed_ = Listed::Nothing, svlsListed_ = Listed::Nothing;
  CandidateFrList loopBodies_, barBodies_;
  CandidateSvlLists loopSvls_, barSvls_;
  bool nearListed_[2] = {};
  NearSvls near_[2];  ///< to the body's box: of loops, and of bars
};

/// The number by which the host knows the lines of a row.
int labelOf(const BodyRow& body, const SvlRow& svl) {
  const bool meshed = PieceClass::isSolidLike(body.frClass) && !PieceClass::isForm(body.frClass);
  const std::int64_t base = body.graphClass;
  // A base of 100 with label 3 gives 103, while a base of -12 gives 12 whatever the label. Working
  // in 64 bits keeps the negation and the sum from overflowing before the cast.
  return static_cast<int>(meshed ? std::abs(std::int64_t{svl.label}) : base < 0 ? -base : base + svl.label);
}

// A Fault pairs the number of the failed step with its status, and an empty one means go on. The
// calls share status_, so it is read into the Fault before the next call.
class Draughtsman {
 public:
  Fault drawAll(Table<const HlrFrRecord> pieces) {
    constexpr int kBatchCapacity = 500;
    if (!batches_.makeRoom(kBatchCapacity)) return {1, Status::NoMemory};
    // The reference piece comes first in the table and must have exactly one row. It is not drawn
    // itself: the loop starts at the second piece.
    if (options_.referencePiece && work_.bodies[bodyNumberOf(pieces[1])].svls.count != 1)
      return {13, Status::OutOfOrder};

    for (int n : Numbers{options_.referencePiece ? 2 : 1, pieces.size()})
      if (const Fault fault = drawBody(bodyNumberOf(pieces[n]))) return fault;
    return {};
  }

 private:
  static int bodyNumberOf(const HlrFrRecord& piece) { return static_cast<int>(piece.bodyRowLink); }

  Fault drawBody(int number) {
    const BodyRow& body = work_.bodies[number];
    bodyNumber_ = number;
    // A body whose only row has neither bars nor points sends nothing, not even a header.
    if (body.svls.count == 1 && !body.hasBars && work_.svls[body.svls.first].points.count == 0) return {};
    const bool contour = options_.closedContours && (body.flags & PieceIdentity::kContour);
    batches_.contours[Batches::kVisible] = batches_.contours[Batches::kHidden] = contour ? -1 : 0;
    masked_ = options_.referencePiece && !(body.flags & PieceIdentity::kNotMasked);
    scene_.startBody(body);
    mask_.startBody(body);
    for (int n : body.svls.numbers())
      if (const Fault fault = drawSvl(body, work_.svls[n])) return fault;
    return {};
  }

  // Segments wait in the batches while points go out as they are tested. prepare() must come
  // before the bars, since it sets the words and pens of the batches and starts the candidate
  // lists.
  Fault drawSvl(const BodyRow& body, SvlRow& svl) {
    if (sendHeader(body, svl) != 0) return {10, status_};
    prepare(svl);
    for (int n : svl.bars.numbers())
      if (const Fault fault = drawBar(body, svl, n)) return fault;
    for (int n : svl.points.numbers())
      if (const Fault fault = drawPoint(body, svl, work_.points[n])) return fault;
    if (batches_.send(Batches::kHidden, status_) != 0 || batches_.send(Batches::kVisible, status_) != 0)
      return {9, status_};
    return {};
  }

  // A row with sides 4 and 7 and identifier 9 goes out as first 4, second 7, curve 9; without
  // sides it is 9, 0, 0. The visual word is passed by the address of a copy, so the row keeps its
  // own.
  int sendHeader(const BodyRow& body, const SvlRow& svl) {
    int hostWord = body.hostWord, serial = body.instSerial, element = body.elem;
    int label = labelOf(body, svl), visual = svl.words.visible;
    const bool isCurve = svl.sideIdentifiers[0] != 0;
    int first = isCurve ? svl.sideIdentifiers[0] : svl.identifier;
    int second = isCurve ? svl.sideIdentifiers[1] : 0;
    int curve = isCurve ? svl.identifier : 0;
    if (options_.routePointer) return vshasa(hostWord, serial, element, label, &visual, first, second, curve, status_);
    return vshvsa(run().motor, hostWord, serial, element, label, &visual, first, second, curve, status_);
  }

  void prepare(SvlRow& svl) {
    constexpr int kVisiblePen = 1031, kHiddenPen = 4103, kNoPen = 7;
    constexpr unsigned kFrameHiddenOffset = 16;
    const bool marksHidden = (svl.words.visible & LineBit::DrawsHidden) != 0;

    drawnHidden_ = svl.words.hidden != 0;
    if (options_.referencePiece && !masked_) {
      drawnHidden_ = true;
      // The word is changed in the table itself, where the coincidence test reads it: there, 0
      // means that hidden parts are not drawn.
      svl.words.hidden = static_cast<int>(svl.words.visible + kFrameHiddenOffset);
    }
    // This must follow the change above, which makes the two words differ, so that such a row is
    // tested.
    untested_ = svl.words.visible == svl.words.hidden && !marksHidden;
    batches_.lineWords[Batches::kVisible] = svl.words.visible;
    batches_.lineWords[Batches::kHidden] = svl.words.hidden;
    batches_.pens[Batches::kVisible] = kVisiblePen;
    batches_.pens[Batches::kHidden] = marksHidden ? kHiddenPen : kNoPen;
    scene_.startSvl(svl);
    mask_.startSvl(svl);
  }

  Fault drawBar(const BodyRow& body, const SvlRow& svl, int number) {
    CurrentBar bar{bodyNumber_, body, svl, work_.bars[number]};
    // A contour needs one code throughout: a bar that differs from the first of its row ends it in
    // both batches.
    if (bar.row.silhouette != work_.bars[svl.bars.first].silhouette) batches_.keepContours(false, false);

    const PolyEdge& edge = body.solid->edges()[bar.row.edgeNumber()];
    const Table<const Vec3> vertices = work_.verticesOf(body);
    Segment segment{vertices[edge.a], vertices[edge.b]};
    // Clipping works on the copy in `segment`, as other bars share the body's vertices.
    if (!body.insideWindow) {
      int inWindow = 0, allInside = 0;
      sobrin(&edge, 1, vertices.data(), view_.volume(), 1, view_.clipsDepth(), &inWindow, &segment.start, allInside,
             status_);
      if (!inWindow) return {};
    }
    return masked_ ? drawUnmaskedParts(bar, segment) : drawSegment(bar, segment);
  }

  Fault drawUnmaskedParts(CurrentBar& bar, const Segment& segment) {
    bool visible = true, degenerate = false;
    if (vshbch(bar, segment, mask_.withLoops(), visible, degenerate, hidden_, status_) != 0) return {3, status_};
    const bool whole = hidden_.size() == 2;
    batches_.keepContours(!degenerate && visible && whole, !degenerate && !visible);
    // What the mask covers is left out altogether, not sent as hidden.
    if (degenerate || !visible) return {};
    if (whole) return drawSegment(bar, segment);

    // Half the entries of a framed list is the number of parts left: {0, 0.25, 0.5, 1} leaves two,
    // 0 to 0.25 and 0.5 to 1. They are copied out first because drawSegment() clears and refills
    // hidden_.
    if (!parts_.makeRoom(hidden_.size() / 2)) return {1, Status::NoMemory};
    if (parts_.add(segment, bar.row.silhouette, hidden_, {}, status_) != 0) return {5, status_};
    for (int n : oneTo(parts_.counts[Batches::kVisible]))
      if (const Fault fault = drawSegment(bar, parts_.segments[n])) return fault;
    return {};
  }

  Fault drawSegment(CurrentBar& bar, const Segment& segment) {
    bool visible = true, degenerate = false, allCovered = false;
    // The coincidence test reads these loops. The same bar comes here after the mask test and once
    // for each part left, so nothing may carry over from an earlier test.
    bar.ownLoops[0] = bar.ownLoops[1] = nullptr;
    hidden_.clear();
    covered_.clear();
    // Here the outcome is known: a row that looks the same either way counts as visible, framed as
    // {0, 1}, and a bar with a negative edge as hidden, {0, 0, 1, 1}.
    if (untested_ || bar.row.edge < 0) {
      visible = untested_;
      degenerate = !untested_ && segment.isDegenerate();
      if (!frame(hidden_, visible ? Cover::Partial : Cover::Whole)) return {1, Status::NoMemory};
    } else if (vshbch(bar, segment, scene_.withLoops(), visible, degenerate, hidden_, status_) != 0) {
      return {3, status_};
    }

    const bool drawn = !degenerate && (visible || drawnHidden_);
    // withBars() is reached only when the other conditions hold, so bars are not listed for a
    // segment that will not be drawn.
    if (drawn && !untested_ && options_.onMotorRoute() &&
        vshbcf(bar, segment, scene_.withBars(), drawnHidden_, allCovered, covered_, status_) != 0)
      return {4, status_};

    // Two entries are the bare frame {0, 1}: no other bar covers the segment. If the comparison
    // was not run the list is empty, and the contour ends in both batches.
    const bool uncovered = covered_.size() == 2;
    batches_.keepContours(uncovered && visible && hidden_.size() == 2, uncovered && !visible);
    if (drawn && !allCovered && batches_.add(segment, bar.row.silhouette, hidden_, covered_.table(), status_) != 0)
      return {5, status_};
    return {};
  }

  // Points are tested against the scene alone, not the mask. In an untested row the initial -1 is
  // handed on.
  Fault drawPoint(const BodyRow& body, const SvlRow& svl, int vertex) {
    int visible = -1;
    if (!untested_ && vshpch(work_.verticesOf(body)[vertex], scene_.withLoops(), visible, status_) != 0)
      return {3, status_};

    const int label = labelOf(body, svl);
    if (body.pointOutput == PointOutput::Host && platform::mvhaps(body.elem, label, visible, status_) != 0)
      return {7, status_};
    if (body.pointOutput == PointOutput::OptionalLibrary &&
        platform::iaovpt(body.elem, label, body.solid->vertices()[vertex], visible, status_) != 0)
      return {8, status_};
    return {};
  }

  WorkTables& work_ = run().work;
  const RunOptions& options_ = run().options;
  const View& view_ = run().view;

  Candidates scene_{Search::Grid};
  Candidates mask_{Search::ReferenceOnly};
  Batches batches_;
  Batches parts_;  ///< of a bar, that the mask leaves; never sent
  LocalIntervalList hidden_, covered_;

  int bodyNumber_ = 0;
  bool masked_ = false;       ///< the current body
  bool drawnHidden_ = false;  ///< the current row
  bool untested_ = false;     ///< the current row looks the same visible or hidden
  int status_ = 0;
};

}  // namespace

// Only the first `lastDrawn` pieces are taken, and with none the call succeeds without sending
// anything.
int vshlrc(const Table<HlrFrRecord>& pieces, const HlrRunCounts& counts, int& status) {
  const Report report = Report::icod("VSHLRC", status);
  if (counts.lastDrawn < 1) return report.ok();
  // The lists of candidates, and the indices that find them, are among the drawing's work arrays.
  return report.finish(unlessOutOfMemory(Fault{1, Status::NoMemory},
                                         [&] { return Draughtsman{}.drawAll(pieces.slice(1, counts.lastDrawn)); }));
}

}  // namespace yelt

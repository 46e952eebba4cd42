/*
 * Takes what cannot be meshed out of the run's tables and keeps one record of what went wrong.
 * ysyges() announces the culprit, then cuts an edge from its twin, drops a patch with its edges
 * and loops, or releases the loops of a group. The record is lastFailure, shared state that is
 * written through ysyerw(); recordFailure() and forgetFailure() go the same way but discard the
 * error word. Nothing is recorded until On or Reset has switched recording on. ysygeo() stands
 * apart from these and fills the host's global diagnostic record from its arguments.
 */
#include "mesher/failures.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "mesher/assembly/half_edges.h"
#include "support/interface_call.h"
#include "support/report.h"
#include "support/status.h"

namespace yelt {

using namespace mesher;

namespace {

/// No kind of failure comes with points, and only those that name a face or an edge come with an integer.
struct LastFailure {
  static constexpr int kLastKind = 7;
  // The comparison yields 1 or 0, so a record holds one integer at most.
  static constexpr int integerLimit(int kind) { return kind >= FailureKind::Boundary && kind <= FailureKind::Edge; }

  bool recording = false;
  int kind = 0;
  int integerCount = 0;
  int integer = 0;

  // The first integer of a kind stays: after kind 3 with 12, appending kind 3 with 15 leaves 12.
  // Appending kind 5 with 7 changes the kind, which empties the count first, so 7 is taken.
  void append(int newKind, int count, const int* integers) {
    if (kind != newKind) integerCount = 0;
    kind = newKind;
    if (count == 0 || integerCount == integerLimit(kind)) return;
    integer = integers[0];
    integerCount = 1;
  }
} lastFailure;

void announce(int mode, int edge, int patch) {
  // Each of the three formats fills exactly 30 characters: 17 of text, 11 for the number, which is
  // enough for any 32-bit value with its sign, and 2 blanks.
  constexpr int kLength = 30;
  char text[kLength + 1];
  if (mode == Drop::Edge)
    std::snprintf(text, sizeof text, "(YSYGES) JELARE =%11d  ", run.edges.has(edge) ? run.edges[edge].curve : 0);
  else if (mode >= Drop::Patch && mode <= Drop::InputPatch)
    std::snprintf(text, sizeof text, "(YSYGES) JELFAC =%11d  ", run.patches.has(patch) ? run.patches[patch].face : 0);
  else
    std::snprintf(text, sizeof text, "%-30s", "(YSYGES)");
  Report::send(mode, {text, kLength});
}

// Clears the link on both sides, so that neither edge goes on naming the other. An edge without a
// twin is left as it is.
void separateFromTwin(int edge) {
  if (const int twin = std::exchange(run.edges[edge].twin, 0)) run.edges[twin].twin = 0;
}

/// False when the vertex's list holds an edge that does not touch it.
bool unlinkFromVertex(int edge, int vertex) {
  // `link` points at the number that leads to the current edge, be it the vertex's own or one
  // inside the edge before. Taking an edge out is thus the same at the head and further on, and
  // the walk goes on to check the rest of the list.
  for (int* link = &run.vertices[vertex].firstEdge; *link > 0;) {
    MeshEdgeRecord& listed = run.edges[*link];
    if (!listed.touches(vertex)) return false;
    if (*link == edge)
      *link = std::exchange(listed.nextAt(vertex), -1);
    else
      link = &listed.nextAt(vertex);
  }
  return true;
}

bool detachEdges(int patch) {
  for (int edge : edgesOf(patch)) {
    MeshEdgeRecord& record = run.edges[edge];
    // Only an edge that belongs to a loop is looked for in the lists of its two vertices. On a
    // broken list the edges handled before this one stay detached.
    if (record.loop != 0 && !(unlinkFromVertex(edge, record.start) && unlinkFromVertex(edge, record.end))) return false;
    record.patch = 0;
    record.loop = 0;
    separateFromTwin(edge);
  }
  return true;
}

/// The loop may be half built or broken, so the walk is bounded.
void releaseLoop(int loop) {
  int stepsLeft = run.halfEdges.size();
  for (int halfEdge : halfEdgesOf(loop)) {
    if (stepsLeft-- == 0) break;
    MeshHalfEdgeRecord& side = run.halfEdges[halfEdge];
    // The old kind tells whether this half-edge has been released before, in which case its twin
    // needs no second visit.
    if (std::exchange(side.kind, SegmentKind::Deleted) == SegmentKind::Deleted) continue;
    if (const int twin = std::exchange(side.twin, 0)) run.halfEdges[twin].twin = 0;
  }
  deleteLoop(loop);
}

void deleteLoopsOf(int patch) {
  run.patches[patch].firstLoop = 0;
  // Goes through the whole table by patch number rather than along the patch's own list, so loops
  // not yet linked to the patch are found too.
  for (int loop : run.loops.numbers())
    if (run.loops[loop].patch == patch) releaseLoop(loop);

  // The pending list must lose these loops before the table is shortened below, or it could name a
  // record that is gone. Records are dropped from the end only, as loops are known by number: if
  // the patch owns loops 2, 4 and 5 of five, 5 and 4 go and 2 stays in place.
  int* link = &run.firstPending;
  while (run.loops.has(*link)) {
    MeshLoopRecord& pending = run.loops[*link];
    if (pending.patch == patch)
      *link = std::exchange(pending.nextPending, 0);
    else
      link = &pending.nextPending;
  }
  *link = 0;
  while (!run.loops.empty() && run.loops.back().patch == patch) run.loops.dropLast();
}

Fault dropPatch(int patch, bool anotherMustRemain) {
  if (!detachEdges(patch)) return {2, Status::OutOfOrder};
  // Set before the others are counted, so that the patch is judged by its new status.
  run.patches[patch].status = PatchStatus::Dropped;
  const auto isAlive = [](const MeshPatchRecord& record) { return record.status > 0; };
  if (anotherMustRemain && std::none_of(run.patches.begin(), run.patches.end(), isAlive)) {
    run.patches[patch].firstLoop = 0;
    return {1, Status::OutOfOrder};
  }
  deleteLoopsOf(patch);
  return {};
}

void record(int mode, int kind, int integerCount, int integer) {
  int ignored = 0;
  ysyerw(mode, kind, 0, nullptr, integerCount, &integer, ignored);
}

}  // namespace

void mesher::recordFailure(int kind) { record(Recorder::RecordFirst, kind, 0, 0); }
void mesher::recordFailure(int kind, int culprit) { record(Recorder::RecordFirst, kind, 1, culprit); }
void mesher::forgetFailure() { record(Recorder::Reset, 0, 0, 0); }

int ysyges(const int& mode, const int& edge, const int& patch, const int& loop, int& error) {
  const Report report = Report::icod("YSYGES", error);

  // A group is announced by the face of its patch, so the patch is read from the loop before
  // anything is released.
  const bool namesGroup = mode == Drop::Group && run.loops.has(loop);
  announce(mode, edge, namesGroup ? run.loops[loop].patch : patch);
  if (mode == Drop::Edge && run.edges.has(edge)) separateFromTwin(edge);
  if ((mode == Drop::Patch || mode == Drop::InputPatch) && run.patches.has(patch))
    return report.finish(dropPatch(patch, mode == Drop::Patch));
  if (namesGroup)
    for (int member : loopsOf(loop)) releaseLoop(member);
  // Once the group is gone its failure no longer counts, and a later one can be recorded as the
  // first.
  if (mode == Drop::Group) forgetFailure();
  return report.ok();
}

int ysyerw(const int& mode, const int& kind, const int& pointCount, const Vec3*, const int& integerCount,
           const int* integers, int& error) {
  const Report report = Report::stepOnly("YSYERW  ", error);
  constexpr int kRefused = -1;

  if (mode >= Recorder::On && mode <= Recorder::Reset) {
    lastFailure.recording = mode != Recorder::Off;
    if (mode == Recorder::Reset) lastFailure.kind = 0;
    return report.ok();
  }
  if (!lastFailure.recording) return report.ok();
  // These checks come after the test of `recording`, so while recording is off even wrong
  // arguments are accepted and ignored.
  if (kind < 0 || kind > LastFailure::kLastKind) return report.fail(1, kRefused);
  if (pointCount != 0) return report.fail(2, kRefused);
  if (integerCount < 0 || integerCount > LastFailure::integerLimit(kind)) return report.fail(3, kRefused);

  const bool blank = lastFailure.kind == 0;
  // A blank record has kind 0. RecordFirst on a filled record, or AppendSameKind with another
  // kind, changes nothing and still succeeds.
  const bool replaces = mode == Recorder::Record || (mode == Recorder::RecordFirst && blank);
  const bool appends =
      mode == Recorder::Append || (mode == Recorder::AppendSameKind && (blank || lastFailure.kind == kind));
  if (replaces) lastFailure.integerCount = 0;
  if (replaces || appends) lastFailure.append(kind, integerCount, integers);
  return report.ok();
}

int ysygeo(const int& code, const int& integerCount, const int* integers, const int& realCount, const double* reals,
           const int& textCount, const int* textNumbers, const char* texts) {
  using Record = platform::DiagnosticRecord;
  constexpr int kGivenLength = 72;

  InterfaceCall call{"YSYMSH"};
  Record& diagnostic = platform::gmacer;
  diagnostic.element = code;
  diagnostic.error = 0;
  diagnostic.integerCount = integerCount;
  diagnostic.realCount = realCount;
  diagnostic.textCount = textCount;
  for (int k = 0; k < Record::kMaxValues; ++k) {
    // Slots past the given count are zeroed, so nothing of an earlier diagnostic shows through,
    // and the sources are not read beyond their counts.
    diagnostic.integers[k] = k < integerCount ? integers[k] : 0;
    diagnostic.reals[k] = k < realCount ? reals[k] : 0;
  }
  std::memset(diagnostic.texts, ' ', sizeof diagnostic.texts);
  for (int k = 0; k < Record::kMaxTexts; ++k) {
    diagnostic.textNumbers[k] = k < textCount ? textNumbers[k] : 0;
    // The texts lie end to end without terminators: the third starts at character 144.
    if (k < textCount) std::memcpy(diagnostic.texts[k], texts + std::ptrdiff_t{k} * kGivenLength, kGivenLength);
  }
  call.finish(code);
  return 0;
}

}  // namespace yelt

/*
 * Walks the faces, loops and runs of a packed solid to count loops, set marks and groups, flip
 * edge signs, find the uses of an edge or list vertices. Three templates carry the shared
 * traversals, and `forEachUse` serves both `sofapr` and `EdgeUses`, so the two agree on order and
 * positions.
 */
#include "faceted/walkers.h"

#include <algorithm>
#include <cstring>

#include "faceted/run_walk.h"
#include "support/report.h"
#include "support/status.h"

namespace yelt {
namespace {

template <class Visit>
void forEachRun(PackedPolySolid& solid, Visit visit) {
  for (PolyFace& face : solid.faces())
    for (PolyLoop& loop : face.loops())
      for (PolyRun& run : loop.runs()) visit(run);
}

/// Calls `visit(runWord, edgeWord)` for each word of a loop that names the edge.
template <class Visit>
void findInLoop(const PolyLoop& loop, int edge, Visit visit) {
  constexpr int kWordBytes = sizeof(std::int16_t);
  const Table<const std::int16_t> words{&loop.units, loop.bytes() / kWordBytes};
  // Words count from 1, so the first run's count stands right after the head. `word` is carried
  // from run to run: a count at word w with three edges is searched from w + 1 to w + 3, and the
  // next run begins at w + 4.
  int word = sizeof loop / kWordBytes + 1;
  const auto search = [&](int runWord, int lastWord) {
    for (; word <= lastWord; ++word)
      if (std::abs(words[word]) == edge) visit(runWord, word);
  };
  for (const PolyRun& run : loop.runs()) {
    const int runWord = word++;
    search(runWord, runWord + run.edgeCount);
  }
  // What follows the last run is searched too, and reported with run word 0.
  search(0, words.size());
}

template <class Visit>
void forEachUse(const PackedPolySolid& solid, int edge, Visit visit) {
  // `edge` must be positive: stored numbers are compared by absolute value, so a negative one
  // matches nothing and 0 would match padding.
  LoopPlace place{};
  for (const PolyFace& face : solid.faces()) {
    place = {place.face + 1, 0};
    for (const PolyLoop& loop : face.loops()) {
      ++place.loop;
      findInLoop(loop, edge, [&](int runWord, int edgeWord) {
        visit(place, EdgeUse{solid.unitOf(&face), solid.unitOf(&loop), runWord, edgeWord});
      });
    }
  }
}

/// The last edge is not looked at: it starts where the one before it ends.
bool listVertices(const PolyRun& run, const PolyEdge* edges, std::int16_t* list) {
  // A run of n edges gives n vertices: the start, then the ends of the first n - 1 edges. An empty
  // run writes nothing and counts as success.
  if (run.edgeCount < 1) return true;
  const std::optional<int> start = EdgeChain{run, edges}.openStart();
  list[0] = word(start.value_or(0));
  const EdgeChain allButLast{run.edges().slice(1, run.edgeCount - 1), edges};
  return allButLast.walk(start, [&](int position, int, int to) { list[position] = word(to); });
}

}  // namespace

int sonbfc(const PackedPolySolid& solid, int& loopCount) {
  loopCount = 0;
  for (const PolyFace& face : solid.faces()) loopCount += face.loopCount;
  return solid.faceCount;
}

int somrsv(PackedPolySolid& solid, PackedPolySolid&, const int& mark) {
  for (PolyFace& face : solid.faces()) face.mark = mark;
  return 0;
}

int sosmrq(PackedPolySolid& solid, PackedPolySolid&, const int* groups) {
  for (PolyFace& face : solid.faces()) {
    const int* first = groups;
    bool singleGroup = true;
    for (PolyLoop& loop : face.loops()) {
      // `groups` runs on across the faces while `first` stays at the face's first value. Values 3,
      // 3 mark a face of two loops and 3, 4 do not; a face without loops is marked.
      singleGroup = singleGroup && *groups == *first;
      loop.group = word(*groups++);
    }
    if (singleGroup) face.mark |= kSingleGroupMark;
  }
  return 0;
}

int solpsb(PackedPolySolid& solid, PackedPolySolid&) {
  forEachRun(solid, [&](PolyRun& run) {
    const EdgeChain chain{run, solid.edges().data()};
    for (int position : chain.positions())
      if (chain.isBackward(position)) run.edges()[position] *= -1;
  });
  return 0;
}

int soldpb(PackedPolySolid& solid) {
  forEachRun(solid, [](PolyRun& run) {
    for (std::int16_t& edge : run.edges()) edge = word(std::abs(edge));
  });
  return solid.faceCount;
}

int sofapr(const int& edge, const PackedPolySolid& solid, int& count, LoopPlace* places, EdgeUse* uses) {
  count = 0;
  forEachUse(solid, edge, [&](const LoopPlace& place, const EdgeUse& use) {
    places[count] = place;
    uses[count++] = use;
  });
  return 0;
}

// The first walk counts and the second stores, so the arrays are obtained once at their final
// size. If either is refused, `count_` is still right but nothing is held.
EdgeUses::EdgeUses(const PackedPolySolid& solid, int edge, int atMost) {
  forEachUse(solid, edge, [&](const LoopPlace&, const EdgeUse&) { ++count_; });
  const int wanted = std::min(count_, atMost);
  complete_ = places_.obtain(wanted) && uses_.obtain(wanted);
  if (!complete_) return;
  forEachUse(solid, edge, [&](const LoopPlace& place, const EdgeUse& use) {
    if (held_ == wanted) return;
    places_.data()[held_] = place;
    uses_.data()[held_++] = use;
  });
}

const EdgeUse* EdgeUses::inLoop(int loopUnit) const {
  const auto held = uses();
  const auto use =
      std::find_if(held.begin(), held.end(), [=](const EdgeUse& each) { return each.loopUnit == loopUnit; });
  return use == held.end() ? nullptr : &*use;
}

// The caller provides one word for each run and one for each edge. After a failure, the lists of
// the earlier runs are already written.
int sofpt1(const PolyLoop& loop, const PolyEdge* edges, std::int16_t* vertexLists, int& error) {
  constexpr int kStep = 1;
  const Report report = Report::icod("SOFPT1", error);
  for (const PolyRun& run : loop.runs()) {
    *vertexLists++ = run.edgeCount;
    if (!listVertices(run, edges, vertexLists)) {
      report.fail(kStep, kStep);  // this report has the step for its code
      return report.failSilently(Status::Inconsistent);
    }
    vertexLists += run.edgeCount;
  }
  return report.ok();
}

int solcop(const void* source, const int& bytes, void* target) {
  // A negative count would turn into a huge size, so it copies nothing, as zero does.
  if (bytes > 0) std::memmove(target, source, bytes);
  return 0;
}

}  // namespace yelt

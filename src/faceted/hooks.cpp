/*
 * Gives the debugging hooks empty bodies that at most set an error word to Ok; only `solten` does
 * more, recording an error and passing the edge and its ends on.
 */
#include "faceted/hooks.h"

#include "support/status.h"

namespace yelt {
namespace {

// Volatile, so that the store in `solten` is kept although no code here reads it.
volatile int lastTopologyError = Status::Ok;

}  // namespace

void chtest(const int&, const PackedPolySolid&, const int&, int& error) { error = Status::Ok; }
void chdunf(const void*, const void*, const void*, const void*, const void*, int& error) { error = Status::Ok; }
void chdump() {}
void chucod() {}
void chufac() {}
void jfdum1() {}
void jfdum2() {}
void jfdump() {}
void ystdun(const void*, int& error) { error = Status::Ok; }
void ystdut(const void*, const void*, const void*, int& error) { error = Status::Ok; }

int solten(const int& error, const int& edge, const PolyEdge* edges, const Vec3* vertices) {
  lastTopologyError = error;
  // Edge numbers count from 1, the table from 0.
  solr01(edges[edge - 1].a, vertices);
  solr01(edges[edge - 1].b, vertices);
  solr02(edge, edges);
  return 0;
}

int solr01(const int&, const Vec3*) { return 0; }
int solr02(const int&, const PolyEdge*) { return 0; }

}  // namespace yelt

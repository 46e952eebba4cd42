// A bar of kind -k was split into bars k and k + 1, which may be split again: these find the pieces that are left.
#pragma once

#include "mesher/result_table.h"
#include "support/export.h"

namespace yelt {

namespace mesher {
using LeafVisitor = int (*)(const int& node, const int* record, int* data, int& error);
}  // namespace mesher

/// Writes into `list` a count and then the unsplit pieces of a loop's bars, the lower number first in each pair.
YELT_ROUTINE int yszta4(const int& count, const int* loop, const mesher::TessBar* bars, int* list, int& error);

/// Walks a binary tree depth first, on an empty stack of integers. A node is a leaf when word `field` of its record of
/// `width` words is above `threshold`; otherwise that word's magnitude names the first of two consecutive children,
/// which with an `order` of -1 is visited first. `node` follows the walk.
YELT_ROUTINE int yszapa(const int& stack, const int& start, const int* records, int& node, const int& width,
                        const int& field, const int& threshold, const int& order, mesher::LeafVisitor visitor,
                        int* visitorData, int& error);

/// The LeafVisitor that appends to a list headed by its count.
YELT_ROUTINE int yszfi4(const int& item, const int* record, int* list, int& error);

}  // namespace yelt

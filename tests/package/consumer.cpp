/*
 * Writes a history block of four words onto a new solid and exits with 0 when csglhi reads the
 * same triple back.
 */
#include "history/records/history_block.h"
#include "standin/entities/model.h"

int main() {
  using namespace yelt;
  const Element solid = standin::create(ElementType::Solid);
  standin::setBlock<std::int16_t>(solid, Block::History, {4, HistoryWord::operation(1), 1, 2});

  CsgTriple triple;
  int error = 0;
  return csglhi(solid, &triple, error) == 0 && triple == CsgTriple{1, 1, 2} ? 0 : 1;
}

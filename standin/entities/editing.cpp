/*
 * Edits elements and blocks in place, deletes elements with what depended on them being there, and
 * builds forms out of faces. The building calls follow on from each other: defvel() makes a piece
 * and checks its topology, and sofrlx() hangs the piece on a holder chained to the solid. Basic
 * work goes to the element and block calls, whose error words are passed on. sofmod() and sogmod()
 * open and close a context and must be paired for the live count to return to its earlier value.
 */
#include "platform/editing.h"

#include <cstring>
#include <string_view>
#include <utility>

#include "platform/element_extras.h"
#include "platform/entities.h"
#include "platform/visual_words.h"
#include "standin/answers.h"
#include "standin/entities/model.h"
#include "standin/state.h"
#include "standin/topology/coedge_table.h"
#include "support/block_view.h"
#include "support/shared_blocks.h"

namespace yelt::platform {

using namespace standin;

namespace {

// Changes part of a block without altering its length. A missing block leaves bytes null and units
// 0, and a range that does not fit gives no part; then nothing is written and the answer is 1.
int overwrite(Element element, int block, std::int64_t offset, std::int64_t length, const void* words) {
  void* bytes = nullptr;
  int units = 0;
  adresc(element, block, bytes, units);
  const BlockView part = BlockView{bytes, std::int64_t{units} * kUnitBytes}.part(offset, length);
  // memmove, since the words may come from the same block.
  if (part) std::memmove(part.data(), words, length);
  return !part;
}

bool isUnused(Element element) { return find(element) && entity(element).dependants.empty(); }

/// A face takes its links and their edges along; its surface goes too, unless something else lies on it.
void eraseFace(Element face) {
  // Looked up first, because the face cannot be asked once it is erased.
  const Element surface = surfaceOf(face);
  erase(face);
  if (isUnused(surface)) erase(surface);
}

int createForm(int subtype, Element& form, int& error) {
  return defel1(currentArea(), ElementType::ClosedForm, subtype, 1, &Chain::ResolvedForms, 0, nullptr, nullptr, 0, 0,
                nullptr, form, error);
}

}  // namespace

int modat2(const Element& element, const int& block, const int& position, const int& count, const std::int16_t* words) {
  // Positions count 16-bit words from 1: position 3 with count 2 covers bytes 4 to 7. The product
  // is taken in 64 bits so that large positions do not overflow.
  return overwrite(element, block, 2 * (std::int64_t{position} - 1), 2 * std::int64_t{count}, words);
}

int modat4(const Element& element, const int& block, const int& position, const int& count, const void* words) {
  // The same in 4-byte words: position 3 with count 2 covers bytes 8 to 15.
  return overwrite(element, block, 4 * (std::int64_t{position} - 1), 4 * std::int64_t{count}, words);
}

int moddat(const Element& element, const int& units, const void* words, int& error) {
  return moddes(element, Block::Header, units, words, error);
}

int dftdes(const Element& element, const int& block, const int& units, const void* words, int& error) {
  return ajodes(element, block, units, words, error);
}

int crcchn(const void* words, const int& units, int& length, char* text, const int& capacity) {
  std::string_view stored{static_cast<const char*>(words), std::size_t{kUnitBytes} * units};
  // The text ends at the first null character, or at the end of the block if it has none.
  stored = stored.substr(0, stored.find('\0'));
  // Trailing blanks do not count: "AB" and two blanks give length 2, and a text of blanks alone
  // gives 0, as npos + 1 wraps to 0. The output is neither padded nor terminated.
  length = static_cast<int>(stored.substr(0, stored.find_last_not_of(' ') + 1).copy(text, capacity));
  return 0;
}

int mbuef2(const Element& element, int& error) { return mbueff(element, error); }

int supele(const Element& element) {
  int error = 0;
  return mbueff(element, error);
}

int soxeff(const Element& designation, int& error) {
  const Entity* found = find(designation);
  if (!found) return answer(Status::WrongType, error);
  // A form that something still depends on stays, and the call succeeds all the same.
  if (ElementType::isForm(found->type) && !found->dependants.empty()) return answer(Status::Ok, error);

  if (found->type == ElementType::Face) {
    eraseFace(designation);
  } else {
    // A copy, since the entity and its list of parents go with the erase.
    const std::vector<Entity::Parent> faces = found->parents;
    erase(designation);
    // A parent goes too once nothing depends on it any more. One that is listed twice does no
    // harm: after its deletion isUnused() no longer finds it.
    for (const Entity::Parent& face : faces)
      if (isUnused(face.element)) eraseFace(face.element);
  }
  return answer(Status::Ok, error);
}

int sofmod(int& error) {
  ++live().contexts;
  return answer(Status::Ok, error);
}

int sogmod() {
  --live().contexts;
  return 0;
}

int defbrp(Element& form, int& error) { return createForm(FormKind::Holder, form, error); }

// Makes the piece first and judges it afterwards, because facesOf() reads the faces and senses
// back from the stored element. It starts as an open form and becomes a closed one if its
// adjacency turns out closed.
int defvel(const void* labels, const int& labelUnits, const void* senses, const int& senseUnits, const Element* faces,
           const int* linkKinds, const int& faceCount, Element& piece, int& error) {
  if (defel1(currentArea(), ElementType::OpenForm, FormKind::Piece, 0, nullptr, faceCount, linkKinds, faces,
             Block::Header, labelUnits, labels, piece, error) != 0)
    return 1;
  setBlockBytes(piece, Block::Senses, senses, std::size_t{kUnitBytes} * senseUnits);
  defvis(ElementType::OpenForm, entity(piece).visual);

  const std::optional<std::vector<Use>> uses = facesOf(piece);
  // The table is built only if the faces could be read, so one test below covers both failures.
  const std::optional<CoedgeTable> adjacency = uses ? CoedgeTable::of(*uses) : std::nullopt;
  if (!adjacency) {
    // Takes the rejected piece out of the model and sets the caller's variable to 0, so that no
    // deleted element is handed back.
    erase(std::exchange(piece, 0));
    return answer(Status::BadTopology, error);
  }
  if (adjacency->isClosed()) entity(piece).type = ElementType::ClosedForm;
  return answer(Status::Ok, error);
}

int sofrlx(const Element& solid, const Element& piece, int& error) {
  if (!find(solid) || !find(piece)) return answer(Status::WrongType, error);
  // The holder is expected right after the solid on its chain. The first piece finds none there,
  // so a holder is made and inserted at that place; the next piece finds it and is added to it.
  Element holder = nextOnChain(Chain::ResolvedForms, solid);
  if (holder == solid || entity(holder).subtype != FormKind::Holder) {
    if (createForm(FormKind::Holder, holder, error) != 0) return 1;
    // Needed even though createForm() names this chain, since defel1() ignores its chain
    // arguments.
    insertInChain(Chain::ResolvedForms, solid, holder);
  }
  return ajopar(holder, LinkKind::Piece, piece, error);
}

int vi173c(const Element& solid, int& error) {
  if (!find(solid)) return answer(Status::WrongType, error);
  defvis(entity(solid).type, entity(solid).visual);
  return answer(Status::Ok, error);
}

// The stand-in evaluates no primitive, so it can only take one over as it lies.
int prxpri1(const Element& canonical, const Placement& frame, const int* record, Element& primitive, int& error) {
  primitive = 0;
  const Entity* source = find(canonical);
  // The record needs at least two entries: its second must agree with the subtype of the source.
  if (!source || source->type != ElementType::Primitive || source->subtype != record[1])
    return answer(Status::WrongType, error);
  // The copy keeps the geometry of its source, so any frame but the default one has to be refused.
  if (frame != Placement{}) return answer(Status::BadArgument, error);
  return dupelt(canonical, currentArea(), primitive, error);
}

}  // namespace yelt::platform

/*
 * Reads and writes the status word in the header of a solid, and answers quick questions from
 * element types, history words and that status. Writing takes a copy of the header, or makes a new
 * one, changes it and stores it whole with a fresh label count. The up-to-date query and the
 * selection test go through the status reader, so they share its answers for a solid without a
 * header. The naming routine stands apart and builds a fixed-width text.
 */
#include "history/records/solid_status.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "history/forms/display_attributes.h"
#include "history/forms/face_labels.h"
#include "history/forms/form_access.h"
#include "history/records/history_block.h"
#include "platform/editing.h"
#include "platform/entities.h"
#include "platform/system.h"
#include "platform/utilities.h"
#include "platform/workspaces.h"
#include "support/primitive_types.h"
#include "support/report.h"
#include "support/status.h"

namespace yelt {
namespace {

constexpr int kHeaderUnits = sizeof(SolidHeader) / kUnitBytes;
constexpr int kBitClearedByUpdate = 15;
constexpr int kStoredNameBlock = 110;

// Bit 12 gives 0x1000. A number outside 0 to 15 gives an empty mask, so with a header it reads
// false, and writing it changes no bit.
constexpr unsigned maskOf(int bit) { return bit >= 0 && bit < 16 ? 1u << bit : 0; }

/// A block that is shorter than a header gives zeros for what it lacks.
SolidHeader headerIn(BlockView block) {
  SolidHeader header{};
  std::memcpy(&header, block.data(), std::min<std::size_t>(block.bytes(), sizeof header));
  return header;
}

// Stored models have the two defaults this way round in a new header, until `solmod` writes them.
SolidHeader newHeader() {
  // Only `UpToDate` starts set. Once a header exists the other bits read false until they are
  // written, though all but `Exact` read true without one.
  int version = 0, second = 0, colour = 0, mode = 0;
  solmo0(version, second, colour, mode);
  SolidHeader header{};
  header.version = static_cast<std::int16_t>(second);
  header.secondAttribute = static_cast<std::int16_t>(version);
  header.status = maskOf(StatusBit::UpToDate);
  return header;
}

/// Walks the forms one at a time, so that setting a bit needs no memory: a resolution ends by setting one.
Fault countLabels(Element solid, SolidHeader& header) {
  // The header may come with an old total, which must go before the sum begins.
  header.labelCount = 0;
  int mode = -1, ended = 0, error = 0;
  // `form` is both the last form and the next. The walk ends when `ended` is 1 or the call returns
  // non-zero, and it counts as failed only if `error` is set.
  for (Element form = 0; platform::sofrsa(solid, mode, form, form, ended, error) == 0 && ended != 1;) {
    const BlockView record = blockOf(form, Block::Header);
    if (!record) return {2, Status::Inconsistent};
    header.labelCount =
        static_cast<std::int16_t>(header.labelCount + record.read<std::int16_t>(offsetof(FormHead, labelCount)));
  }
  return error != 0 ? Fault{5, error} : Fault{};
}

// Temporary and other elements have separate calls for adding and for changing a block. Step 4 is
// a failed addition, step 3 a failed change; `isNew` must match whether the block is there.
Fault storeHeader(Element solid, const SolidHeader& header, bool isNew) {
  const bool temporary = platform::leltem(solid) != 0;
  int error = 0;
  if (isNew) {
    const auto add = temporary ? platform::dftdes : platform::ajodes;
    if (add(solid, Block::Header, kHeaderUnits, &header, error) != 0) return {4, error};
  } else if (temporary) {
    // The length is given here in half units, hence twice `kHeaderUnits`. This call hands back no
    // error code, so a fixed status is reported.
    if (platform::modat4(solid, Block::Header, 1, 2 * kHeaderUnits, &header) != 0) return {3, Status::Inconsistent};
  } else if (platform::moddes(solid, Block::Header, kHeaderUnits, &header, error) != 0) {
    return {3, error};
  }
  return {};
}

/// Whether the solid's `Exact` bit has a value. One that cannot be read has either.
bool mayHaveExactBit(Element solid, bool wanted) {
  LogicalByte exact = 0;
  int error = 0;
  return csglcs(solid, StatusBit::Exact, exact, error) != 0 || holdsTrue(exact) == wanted;
}

// Each name has four characters, blanks included, so what follows starts at the fifth column.
// `Volume` and `SecondVolume` share a name, as do the two imports.
std::string_view nameOfSubtype(int subtype) {
  using namespace PrimitiveType;
  static constexpr std::pair<int, std::string_view> kNames[] = {
      {Sort, "SORT"},      {SplitPlane, "PLN "},     {IsolatedSolid, "SOL "}, {IsolatedSurface, "POL "},
      {Cuboid, "CUBE"},    {Prism, "PRSM"},          {Pyramid, "PYRA"},       {Pipe, "PIPE"},
      {Vase, "REVO"},      {Sphere, "SPHR"},         {Cylinder, "CYLN"},      {Cone, "CONE"},
      {Torus, "TORS"},     {Offset, "OFFS"},         {Projection, "PROJ"},    {Volume, "VOLM"},
      {Close, "CLOS"},     {WarpedFace, "TRSU"},     {PlanarFace, "PLFC"},    {Macro, "DITT"},
      {Void, "NULL"},      {SecondVolume, "VOLM"},   {Skin, "SKIN"},          {Sweep, "SWEP"},
      {Fillet, "FILL"},    {Draft, "DRAF"},          {Until, "SPRT"},         {Shell, "SHEL"},
      {Thickness, "THCK"}, {Chamfer, "CHAM"},        {Mirror, "MIRR"},        {Pattern, "PATN"},
      {RigidBody, "RBDY"}, {Transformation, "TRAN"}, {Import, "IMPT"},        {FrinImport, "IMPT"},
      {Trim, "LIMI"}};
  for (const auto& [known, name] : kNames)
    if (known == subtype) return name;
  return "????";
}

/// Fills a text field from its start, as far as it goes.
class TextField {
 public:
  TextField(char* text, int capacity) : text_(text), capacity_(capacity) { std::fill_n(text, capacity, ' '); }

  void append(std::string_view part) {
    const int taken = std::min(static_cast<int>(part.size()), capacity_ - length_);
    std::copy_n(part.data(), taken, text_ + length_);
    length_ += taken;
  }
  int length() const { return length_; }

 private:
  char* text_;
  int capacity_;
  int length_ = 0;
};

}  // namespace

int csglcs(const Element& element, const int& bit, LogicalByte& value, int& error) {
  const Report report = Report::stepOnly("CSGLCS  ", error);

  // An element that borrows its data answers with the status of its source.
  const Element solid = ElementType::borrowsData(typeOf(element)) ? dataSourceOf(element) : element;
  if (!ElementType::hasHistory(realTypeOf(solid))) return report.fail(1, Status::WrongType);

  const BlockView block = blockOf(solid, Block::Header);
  value = logicalByte(block ? (headerIn(block).status & maskOf(bit)) != 0 : bit != StatusBit::Exact);
  return report.ok();
}

// Works on the element itself, without going to a source as `csglcs` does. The block is written
// last, so a failed count leaves the stored header as it was.
int csgecs(const Element& solid, const int& bit, const LogicalByte& value, int& error) {
  const Report report = Report::stepOnly("CSGECS  ", error);

  return report.unlessOutOfMemory([&] {
    if (!ElementType::hasHistory(realTypeOf(solid))) return report.fail(1, Status::WrongType);
    const BlockView block = blockOf(solid, Block::Header);
    SolidHeader header = block ? headerIn(block) : newHeader();
    if (const Fault fault = countLabels(solid, header)) return report.fail(fault);

    header.status = holdsTrue(value) ? header.status | maskOf(bit) : header.status & ~maskOf(bit);
    const bool updated = holdsTrue(value) && bit == StatusBit::UpToDate;
    // With bits 11 and 15 set, 0x8800, setting bit 12 gives 0x9800 and this leaves 0x1800.
    if (updated) header.status &= ~maskOf(kBitClearedByUpdate);
    // Clearing a bit, or setting another one, keeps the date of an existing header.
    if (updated || !block) platform::dater(header.date, header.time);
    return report.finish(storeHeader(solid, header, !block));
  });
}

// A solid without a header answers 1, since its `UpToDate` reads true. On failure `answer` is not
// written.
int csgqaj(const Element& solid, int& answer, int& error) {
  const Report report = Report::stepAndError("CSGQAJ ;", error);

  LogicalByte upToDate = 0;
  if (csglcs(solid, StatusBit::UpToDate, upToDate, error) != 0) return report.fail(1);
  answer = holdsTrue(upToDate) ? 1 : 2;
  return report.ok();
}

int lsoass(const Element& element, const int& type, const int&, const std::uint8_t& criteria) {
  using namespace Selection;
  // This looks at the element's own type, so it comes before the tests on `type`.
  if ((criteria & ForeignSolids) && lsoiao(element)) return logicalResult(true);
  if (type != ElementType::Solid) return logicalResult((criteria & Volumes) && type == ElementType::Volume);
  // With all three solid criteria the header need not be read. Otherwise a solid without a header
  // counts as faceted, as its `Exact` bit reads false, and one whose bit cannot be read meets
  // either criterion.
  return logicalResult((criteria & AllSolids) == AllSolids ||
                       ((criteria & FacetedSolids) && mayHaveExactBit(element, false)) ||
                       ((criteria & ExactSolids) && mayHaveExactBit(element, true)));
}

int lsoiao(const Element& element) {
  constexpr int kAssemblyChain = 126;
  const auto [type, subtype] = kindOf(element);
  if (type == ElementType::ForeignSolid) return logicalResult(subtype == 0 || subtype == 1 || subtype == 3);
  if (type != ElementType::ForeignShape) return logicalResult(false);
  // Subtypes 1 to 3 qualify only with nothing on chain 126; 4, 101 and 103 qualify regardless.
  if (subtype >= 1 && subtype <= 3) return logicalResult(firstOnChain(element, kAssemblyChain) == 0);
  return logicalResult(subtype == 4 || subtype == 101 || subtype == 103);
}

int leckod(const Element& element) {
  constexpr int kFirstHighCode = 101;
  const Table<std::int16_t> words = historyOf(element).words();
  // `codeOf` is asked only about words that `isOperation` accepts. An empty history gives false.
  return logicalResult(std::any_of(words.begin(), words.end(), [](std::int16_t word) {
    return HistoryWord::isOperation(word) && HistoryWord::codeOf(word) >= kFirstHighCode;
  }));
}

int soidfc(const Element& owner, const Element& primitive, const int&, int& length, char* text, int& error) {
  // The five characters are for " ( " and " )". After "CUBE12", 67 - 6 = 61 characters of the
  // identifier fit, and 6 + 3 + 61 + 2 is the full 72.
  constexpr int kRoomBeforeBrackets = kIdentifierLength - 5;
  // The longest stored name just fits: 4 + 2 + 64 + 2 = 72.
  constexpr int kStoredNameLength = 64;

  TextField field{text, kIdentifierLength};
  field.append(nameOfSubtype(subtypeOf(primitive)));
  if (const BlockView stored = blockOf(primitive, kStoredNameBlock)) {
    char name[kStoredNameLength];
    int nameLength = 0;
    platform::crcchn(stored.data(), stored.units(), nameLength, name, kStoredNameLength);
    field.append("( ");
    field.append({name, static_cast<std::size_t>(std::clamp(nameLength, 0, kStoredNameLength))});
    field.append(" )");
  } else {
    char digits[16];
    field.append({digits, static_cast<std::size_t>(
                              std::snprintf(digits, sizeof digits, "%d", rankAmongParents(owner, primitive)))});
    if (typeOf(owner) == ElementType::Solid) {
      char identifier[kIdentifierLength];
      int identifierLength = 0;
      platform::lecide(owner, identifierLength, identifier, kIdentifierLength);
      const int kept = std::clamp(identifierLength, 0, std::max(kRoomBeforeBrackets - field.length(), 0));
      field.append(" ( ");
      field.append({identifier, static_cast<std::size_t>(kept)});
      field.append(" )");
    }
  }
  length = field.length();
  error = Status::Ok;
  return 0;
}

}  // namespace yelt

#include "history/forms/display_attributes.h"

#include <string_view>
#include <unordered_set>

#include "history/forms/face_labels.h"
#include "history/forms/form_access.h"
#include "history/records/history_block.h"
#include "history/records/solid_status.h"
#include "platform/editing.h"
#include "platform/element_interface.h"
#include "platform/entities.h"
#include "platform/visual_words.h"
#include "platform/workspaces.h"
#include "support/primitive_types.h"
#include "support/report.h"
#include "support/status.h"

namespace yelt {
namespace {

using namespace DisplayAttribute;

constexpr int kCurrentVersion = 10160;
constexpr int kShadedBit = 1 << 6;
constexpr int kWireframeBit = 1 << 7;

/// What a call asks for.
struct Change {
  int mask;
  int version;
  int second;
  int colour;
  int mode;

  bool restores() const { return mask < 0; }
  bool concerns(int attribute) const { return ((restores() ? 0u - mask : mask) & attribute) != 0; }
  bool sets(int attribute) const { return !restores() && concerns(attribute); }
};

/// The display mode of a visual word, apart from its shaded bit.
struct DisplayMode {
  LogicalByte hidesLines = 0;
  LogicalByte hidesOthers = 0;
  int hiddenMode = 0;
  int lineType = 1;
  LogicalByte wireframe = 0;

  static DisplayMode of(int word) {
    DisplayMode mode;
    mode.convert(platform::DisplayWord::Decode, word);
    return mode;
  }
  void writeInto(int& word) { convert(platform::DisplayWord::Encode, word); }

 private:
  void convert(int direction, int& word) {
    platform::vishdk(direction, word, hidesLines, hidesOthers, hiddenMode, lineType, wireframe);
  }
};

void setBit(int& word, int bit, bool on) { word = on ? word | bit : word & ~bit; }

int colourOf(int visual) {
  int colour = 0;
  platform::velcol(visual, colour);
  return colour;
}

void applyColour(int& visual, bool opaque, int colour) {
  platform::veeopq(visual, logicalByte(opaque));
  platform::veecol(visual, colour);
}

void applyMode(int& visual, int modeWord) {
  setBit(visual, kShadedBit, modeWord & kShadedBit);
  DisplayMode::of(modeWord).writeInto(visual);
}

void applyToVisual(int& visual, const Change& change) {
  if (change.sets(Colour)) applyColour(visual, change.colour != 0, change.colour);
  if (change.sets(Mode)) applyMode(visual, change.mode);
}

/// The word in which a face keeps the colour and the mode that were last replaced.
///
/// The stored format gives bit 16 both to the colour and to the shaded flag. It holds the one written last; bits 6
/// and 7, which the format leaves clear, say when the colour or the flag differs from it, so that both come back.
class KeptDisplay {
 public:
  explicit KeptDisplay(int& word) : word_(word) {}

  void keepColour(int visual) {
    const bool wasShaded = shaded();
    word_ = (word_ & 0xFFFF & ~kColourDiffers) | colourOf(visual) << kColourShift;
    setBit(word_, kShadedDiffers, wasShaded != has(kSharedBit));
    setBit(word_, kOpaque, isOpaque(visual));
  }

  void keepMode(int visual) {
    const bool oddColour = colour() & 1;
    setBit(word_, kSharedBit, visual & kShadedBit);
    setBit(word_, kShadedDiffers, false);
    setBit(word_, kColourDiffers, oddColour != has(kSharedBit));
    if (visual & kShadedBit) return;

    const DisplayMode mode = DisplayMode::of(visual);
    word_ &= ~(kFieldMask << kHiddenModeShift | kFieldMask << kLineTypeShift);
    word_ |= (mode.hiddenMode & kFieldMask) << kHiddenModeShift | ((mode.lineType - 1) & kFieldMask) << kLineTypeShift;
    setBit(word_, kHidesLines, holdsTrue(mode.hidesLines));
    setBit(word_, kHidesOthers, holdsTrue(mode.hidesOthers));
    setBit(word_, kWireframe, holdsTrue(mode.wireframe));
  }

  void restoreColour(int& visual) const { applyColour(visual, has(kOpaque), colour()); }

  /// A shaded face has no other mode to keep: it comes back with a plain one.
  void restoreMode(int& visual) const {
    setBit(visual, kShadedBit, shaded());
    DisplayMode mode;
    if (!shaded())
      mode = {logicalByte(has(kHidesLines)), logicalByte(has(kHidesOthers)), word_ >> kHiddenModeShift & kFieldMask,
              (word_ >> kLineTypeShift & kFieldMask) + 1, logicalByte(has(kWireframe))};
    mode.writeInto(visual);
  }

 private:
  static constexpr int kColourDiffers = 1 << 6;
  static constexpr int kShadedDiffers = 1 << 7;
  static constexpr int kOpaque = 1 << 8;
  static constexpr int kHidesLines = 1 << 9;
  static constexpr int kHidesOthers = 1 << 10;
  static constexpr int kHiddenModeShift = 11;
  static constexpr int kLineTypeShift = 13;
  static constexpr int kFieldMask = 3;  ///< the hidden mode and the line type, less one, take two bits each
  static constexpr int kWireframe = 1 << 15;
  static constexpr int kColourShift = 16;
  static constexpr int kSharedBit = 1 << kColourShift;

  bool has(int bit) const { return (word_ & bit) != 0; }
  int colour() const { return (word_ >> kColourShift & 0xFFFF) ^ has(kColourDiffers); }
  bool shaded() const { return has(kSharedBit) != has(kShadedDiffers); }

  int& word_;
};

void changeFace(FaceLabel& face, const Change& change) {
  KeptDisplay kept{face.keptDisplay};
  if (change.restores()) {
    if (change.concerns(Colour)) kept.restoreColour(face.attribute);
    if (change.concerns(Mode)) kept.restoreMode(face.attribute);
    return;
  }
  if (change.sets(Colour)) kept.keepColour(face.attribute);
  if (change.sets(Mode)) kept.keepMode(face.attribute);
  applyToVisual(face.attribute, change);
}

Fault changeForm(Element form, const Change& change) {
  const FaceLabelTable faces = FaceLabelTable::of(form);
  if (!faces) return {2, Status::Inconsistent};
  if (change.sets(Version)) faces.head().version = static_cast<std::int16_t>(change.version);
  if (change.sets(Second)) faces.head().secondAttribute = static_cast<std::int16_t>(change.second);
  for (FaceLabel& face : faces) changeFace(face, change);
  return {};
}

Fault changeAllForms(Element solid, const Change& change) {
  const FormList list = resolvedFormsOf(solid);
  for (Element form : list.forms)
    if (const Fault fault = changeForm(form, change)) return fault;
  if (list.error != 0) return {3, list.error};

  // A second change of a piece that a branch form shares would overwrite what the first has kept.
  const std::unordered_set<Element> changed(list.forms.begin(), list.forms.end());
  Element piece = 0;
  for (int ended = 0, error = 0;;) {
    if (sofsib(solid, piece, piece, ended, error) != 0) return {4, error};
    if (ended) return {};
    if (changed.contains(piece)) continue;
    if (const Fault fault = changeForm(piece, change)) return fault;
  }
}

/// The start of the parameter block of a primitive.
struct PrimitiveAttributes {
  std::int16_t version;
  std::int16_t second;
  std::int32_t visual;
  std::int32_t parameter;
  std::int32_t keptVisual;
};

/// A split plane keeps no copy of its visual word, so a restoring call gives it the values passed, for the attributes
/// that the call before asked for.
int lastPrimitiveMask = 0;

Fault changeSplitPlane(Element plane, Change change) {
  auto* version = blockOf(plane, Block::Parameters).record<std::int16_t>();
  if (version && change.sets(Version)) *version = static_cast<std::int16_t>(change.version);

  change.mask = lastPrimitiveMask;
  int visual = 0;
  int error = 0;
  platform::lecivi(plane, visual);
  applyToVisual(visual, change);
  if (platform::modhea(plane, platform::kDefaultHeader, error) != 0) return {3, error};
  platform::modvis(plane, visual);
  return {};
}

Fault changePrimitive(Element primitive, const Change& change) {
  const int subtype = subtypeOf(primitive);
  if (subtype == PrimitiveType::Sort) return {};
  if (subtype == PrimitiveType::SplitPlane) return changeSplitPlane(primitive, change);

  auto* stored = blockOf(primitive, Block::Parameters).record<PrimitiveAttributes>();
  if (!stored) return {2, Status::Inconsistent};
  if (change.restores()) {
    stored->visual = stored->keptVisual;
    return {};
  }
  if (change.sets(Version)) stored->version = static_cast<std::int16_t>(change.version);
  if (change.sets(Second)) stored->second = static_cast<std::int16_t>(change.second);
  stored->keptVisual = stored->visual;
  applyToVisual(stored->visual, change);
  return {};
}

struct Targets {
  bool primitives = false;
  bool forms = false;
  bool known = true;
};

Targets targetsOf(Element element) {
  constexpr int kFirstItemSubtype = 50;
  constexpr int kLastItemSubtype = 53;
  const auto [type, subtype] = kindOf(element);
  switch (type) {
    case ElementType::Solid:
    case ElementType::OpenSolid: return {.primitives = true, .forms = true};
    case ElementType::EdgeOnlyForm:
    case ElementType::ClosedForm:
    case ElementType::FaceSet: return {.forms = true};
    case ElementType::OpenForm: return {.forms = subtype < kFirstItemSubtype || subtype > kLastItemSubtype};
    case ElementType::Primitive: return {.primitives = true};
    case ElementType::ItemGroup: return {};
    default: break;
  }
  std::int64_t address = 0;
  int units = 0, parents = 0, forms = 0, error = 0;
  const bool solid =
      adrpso(element, address, units, parents, forms, error) || adrpsu(element, address, units, parents, forms, error);
  return {solid, solid, solid};
}

int defaultColourOf(Element element, int otherwise) {
  const int type = typeOf(element);
  int visual = 0;
  platform::defvis(type == ElementType::Primitive ? ElementType::Solid : type, visual);
  return isOpaque(visual) ? colourOf(visual) : otherwise;
}

/// The 16-bit position, from 1, of the version behind a solid's history; 0 when the block has no room for one.
int versionPositionInHistory(Element solid) {
  const SolidHistoryBlock history = historyOf(solid);
  const bool hasRoom = history.isWhole() && blockOf(solid, Block::History).units() > history.units();
  return hasRoom ? HistoryWord::kPerUnit * history.units() + 1 : 0;
}

bool ensureHeader(Element solid) {
  if (blockOf(solid, Block::Header)) return true;
  LogicalByte upToDate = 0;
  int error = 0;
  return csglcs(solid, StatusBit::UpToDate, upToDate, error) == 0 &&
         (holdsTrue(upToDate) || csgecs(solid, StatusBit::UpToDate, logicalByte(true), error) == 0);
}

void changeSolidItself(Element solid, const Change& change) {
  constexpr int kVersionPosition = 2;
  constexpr int kSecondPosition = 3;
  const auto version = static_cast<std::int16_t>(change.version);
  const auto second = static_cast<std::int16_t>(change.second);
  if (change.sets(Version)) {
    platform::modat2(solid, Block::Header, kVersionPosition, 1, &version);
    if (const int position = versionPositionInHistory(solid))
      platform::modat2(solid, Block::History, position, 1, &version);
  }
  if (change.sets(Second)) platform::modat2(solid, Block::Header, kSecondPosition, 1, &second);
}

/// The message for the user; empty when all went well.
std::string_view changeElement(Element element, const Change& change) {
  const Targets targets = targetsOf(element);
  if (!targets.known) return " IER ADRPSO OU ADRPSU SUR SOLIDE ;";
  if (change.concerns(Colour) && platform::lelovl(element)) return {};

  const auto& [mask, version, second, colour, mode] = change;
  int error = 0;
  if (targets.primitives && solmo1(element, mask, version, second, colour, mode, error) != 0)
    return " IER SOLMO1 SUR SOLIDE ;";
  if (targets.forms && solmo2(element, mask, version, second, colour, mode, error) != 0)
    return " IER SOLMO2 SUR SOLIDE ;";
  if (!targets.primitives || !targets.forms) return {};

  if (!ensureHeader(element)) return " ERREUR MAJ. DU STATUS DU SOLID ;";
  changeSolidItself(element, change);
  return {};
}

int tellUser(Element element, std::string_view message) {
  constexpr std::string_view kTitle = " SOLMOD ";
  constexpr int kCode = 700;
  if (!message.empty())
    platform::msgver(kTitle.data(), message.data(), element, kCode, kTitle.size(), static_cast<int>(message.size()));
  return 0;
}

}  // namespace

int solmo0(int& version, int& second, int& colour, int& mode) {
  constexpr int kLogicalValue = 17;
  int number = 0, shaded = 0, error = 0;
  if (platform::giunum(number, error) == 0) platform::giustv(number, "DISPMODE        ", kLogicalValue, shaded, error);

  version = kCurrentVersion;
  second = 1;
  colour = 0;
  mode = shaded & 1 ? kShadedBit : kWireframeBit;
  return 0;
}

int solmod(const Element& element, const int& mask, int* first, int* second, int* third, int* fourth) {
  if (mask < -All || mask > All) return tellUser(element, " ERREUR CALCUL NB.ARGTS SOLMOD ;");

  Change change{mask == 0 ? All : mask, 0, 0, 0, 0};
  solmo0(change.version, change.second, change.colour, change.mode);
  if (mask == 0 && element != 0) change.colour = defaultColourOf(element, change.colour);

  int* const slots[] = {first, second, third, fourth};
  int* const* slot = slots;
  int attribute = Version;
  for (int* value : {&change.version, &change.second, &change.colour, &change.mode}) {
    if (mask > 0 && (mask & attribute)) {
      int& given = **slot++;
      if (given != 0) *value = given;
      if (element == 0) given = *value;
    }
    attribute *= 2;
  }
  return element == 0 ? 0 : tellUser(element, changeElement(element, change));
}

int solmo1(const Element& element, const int& mask, const int& version, const int& second, const int& colour,
           const int& mode, int& error) {
  const Report report = Report::stepAndError("SOLMO1  ", error);

  const Change change{mask, version, second, colour, mode};
  if (!change.restores()) lastPrimitiveMask = mask;
  const int type = typeOf(element);
  if (type == ElementType::Primitive) return report.finish(changePrimitive(element, change));
  if (!ElementType::hasHistory(type)) return report.fail(1, Status::Inconsistent);

  // The parents are walked in place: changing one changes no link.
  ParentLink link{};
  for (int rank = 0; platform::lecpsu(element, rank, rank, link.kind, link.parent) == 0;) {
    if (link.kind != LinkKind::Operand && link.kind != LinkKind::Inactive) continue;
    if (const Fault fault = changePrimitive(link.parent, change)) return report.fail(fault);
  }
  return report.ok();
}

int solmo2(const Element& element, const int& mask, const int& version, const int& second, const int& colour,
           const int& mode, int& error) {
  const Report report = Report::stepAndError("SOLMO2  ", error);

  const Change change{mask, version, second, colour, mode};
  const int type = typeOf(element);
  if (ElementType::isForm(type) || type == ElementType::EdgeOnlyForm) return report.finish(changeForm(element, change));
  if (!ElementType::hasHistory(type) && type != ElementType::FaceSet) return report.fail(1, Status::Inconsistent);
  return report.unlessOutOfMemory([&] { return report.finish(changeAllForms(element, change)); });
}

int sombrp(const Element& solid, const int&, const int&, int& error) {
  const Report report = Report::stepAndError("SOMBRP;", error);
  constexpr std::pair<int, bool> kBitsOfExactSolid[] = {{StatusBit::Exact, true}, {13, true}, {10, true}, {14, false}};

  int version = 0, second = 0, colour = 0, mode = 0;
  solmo0(version, second, colour, mode);
  solmod(solid, Version | Second, &version, &second);
  for (const auto& [bit, value] : kBitsOfExactSolid)
    if (csgecs(solid, bit, logicalByte(value), error) != 0) return report.fail(4);
  return report.ok();
}

int solver(const Element& solid, int& version, int& error) {
  const Report report = Report::errorOnly("SOLVER ;", error);
  constexpr int kLastVersionWithoutHistory = 200;

  version = 0;
  if (!ElementType::hasHistory(typeOf(solid))) return report.fail(0, Status::WrongType);
  const int inHeader = blockOf(solid, Block::Header).read<std::int16_t>(offsetof(SolidHeader, version));
  if (!historyOf(solid).exists()) {
    if (inHeader <= kLastVersionWithoutHistory) version = inHeader;
  } else if (versionPositionInHistory(solid) != 0) {
    version = inHeader != 0 ? inHeader : blockOf(parentOf(solid, 1), Block::Parameters).read<std::int16_t>(0);
  }
  return report.ok();
}

}  // namespace yelt

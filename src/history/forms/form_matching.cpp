#include "history/forms/form_matching.h"

#include <algorithm>
#include <climits>

#include "history/forms/form_access.h"
#include "history/forms/solid_editing.h"
#include "history/records/history_block.h"
#include "platform/commons.h"
#include "platform/entities.h"
#include "platform/system.h"
#include "support/addressing.h"
#include "support/class_report.h"
#include "support/element_stack.h"
#include "support/primitive_types.h"
#include "support/report.h"
#include "support/status.h"
#include "support/work_array.h"

namespace yelt {
namespace {

using platform::ElementIdentity;

/// 0 for a history without leaves.
int highestLeafOf(Element element) {
  int highest = 0;
  for (int word : historyOf(element).words()) highest = std::max(highest, word);
  return highest;
}

/// Block 195, extended so that a leaf beyond it matches nothing.
bool copyStoredIdentities(Element solid, Table<const FormMatch> records, WorkArray<ElementIdentity>& stored) {
  constexpr ElementIdentity kNobody{INT_MIN, INT_MIN};
  if (!stored.appendAll(blockOf(solid, Block::SmartShape).as<ElementIdentity>())) return false;
  int needed = stored.size();
  for (const FormMatch& record : records) needed = std::max(needed, highestLeafOf(record.form));
  return stored.resize(needed, kNobody);
}

Fault collectForms(Element solid, StackView<FormMatch> records) {
  for (Element form : branchFormsOf(solid)) {
    if (typeOf(form) != ElementType::ClosedForm) continue;
    std::int64_t address = 0;
    int units = 0;
    int error = 0;
    if (parentCountOf(form) == 0) {
      if (sobrdx(form, error) != 0) return {9, error};
    } else if (platform::adres1(form, Block::History, address, units) != 0) {
      if (sobrdx(form, error) != 0) return {5, error};
    } else if (const FormMatch record{static_cast<int>(address), form, 0, 0, 0};
               const int answer = platform::empile(records.handle(), &record)) {
      // The stack is not there, or it has no room.
      return answer == 1 ? Fault{6, Status::Inconsistent} : Fault{7, Status::NoMemory};
    }
  }
  return {};
}

void refreshImports(Element solid, Table<ElementIdentity> stored) {
  constexpr int kReportCode = -333;
  for (int rank : Numbers{2, stored.size()}) {
    const Element parent = parentOf(solid, rank);
    if (stored[rank].version >= 0 || subtypeOf(parent) != PrimitiveType::Import) continue;
    platform::inuver(parent, stored[rank]);
    Report::send(kReportCode, "Rattrap Import ");
  }
}

bool isFormOfActiveFeature(Element form, const std::vector<ParentLink>& parents) {
  const Table<std::int16_t> words = historyOf(form).words();
  if (words.size() != 1 || words[1] < 1 || words[1] > std::ssize(parents)) return false;
  const ParentLink& link = parents[words[1] - 1];
  return link.kind != LinkKind::Inactive && PrimitiveType::isFeature(subtypeOf(link.parent));
}

}  // namespace

int soptas(const Element& solid, int& error) {
  const Report report = Report::stepOnly(" SOPTAS;", error);

  return report.unlessOutOfMemory([&] {
    ElementStack<FormMatch> stack;
    std::int64_t position = 0;
    if (sop003(solid, stack.out(), position, error) != 0) return report.fail(1);
    int count = 0;
    if (!stack.count(count)) return report.fail(2, Status::Inconsistent);
    if (count == 0) return report.ok();
    const Table<FormMatch> records = stack.entries();
    if (records.empty()) return report.fail(3, Status::Inconsistent);
    if (!historyOf(solid).isWhole() || highestLeafOf(solid) > parentCountOf(solid))
      return report.fail(4, Status::Inconsistent);

    ScopedDescriptor current;
    WorkArray<ElementIdentity> stored;
    if (sonuv1(solid, 0, platform::data, current, error) != 0) return report.fail(5);
    if (!copyStoredIdentities(solid, records, stored)) return report.fail(5, Status::NoMemory);
    if (sopicm(count, records.data(), platform::data, stored.data(),
               blockOf(solid, Block::History).record<std::int16_t>(), current.table<ElementIdentity>().data(),
               error) != 0)
      return report.fail(6);
    return sop002(solid, count, records.data(), error) == 0 ? report.ok() : report.fail(8);
  });
}

int sop003(const Element& solid, int& stack, std::int64_t& identitiesPosition, int& error) {
  const Report report = Report::stepAndError(" SOP003;", error);

  stack = 0;
  identitiesPosition = 0;
  ElementStack<FormMatch> records;
  if (!records.create()) return report.fail(4, Status::NoMemory);
  if (firstOnChain(solid, Chain::ResolvedForms) == 0) return report.fail(2, Status::Inconsistent);
  if (const Fault fault = unlessOutOfMemory(Fault{7, Status::NoMemory}, [&] { return collectForms(solid, records); }))
    return report.fail(fault);

  // A solid without branch forms has rightly lost its block 195 in the clean-up.
  if (const BlockView stored = blockOf(solid, Block::SmartShape)) {
    identitiesPosition = byteOffsetOf(stored.data(), platform::data) / kUnitBytes + 1;
    refreshImports(solid, stored.as<ElementIdentity>());
  } else if (records.size() > 0) {
    return report.fail(8, Status::Inconsistent);
  }
  stack = records.handOver();
  return report.ok();
}

int sopicm(const int& count, FormMatch* records, const void*, const ElementIdentity* stored,
           const std::int16_t* history, const ElementIdentity* current, int& error) {
  const Report report = Report::stepAndError(" SOPICM;", error);

  for (FormMatch& record : Table<FormMatch>{records, count}) {
    record.firstWord = record.lastWord = 0;
    int found = 0;
    const SolidHistoryBlock branch = historyOf(record.form);
    if (branch.isWhole() &&
        sochic(blockOf(record.form, Block::History).record<std::int16_t>(), branch.wordCount(), stored, history,
               history[0], current, found, record.firstWord, record.lastWord, error) != 0)
      return report.fail(1);
    record.state = found ? FormMatch::kFound : FormMatch::kNotFound;
  }
  return report.ok();
}

int sochic(const std::int16_t* branch, const int& branchWords, const ElementIdentity* stored,
           const std::int16_t* history, const int& historyWords, const ElementIdentity* current, int& found,
           int& firstWord, int& lastWord, int& error) {
  const auto sameWord = [&](std::int16_t now, std::int16_t then) {
    if (HistoryWord::isOperation(now) || HistoryWord::isOperation(then)) return now == then;
    return now > 0 && then > 0 && current[now - 1] == stored[then - 1];
  };
  const Table<const std::int16_t> wanted{branch + 1, branchWords - 1};
  const Table<const std::int16_t> words{history + 1, historyWords - 1};
  const std::int16_t* match = std::search(words.begin(), words.end(), wanted.begin(), wanted.end(), sameWord);

  found = wanted.empty() || match != words.end();
  firstWord = found ? static_cast<int>(match - history) : 0;
  lastWord = found ? firstWord + wanted.size() - 1 : 0;
  error = Status::Ok;
  return 0;
}

int sop001(const int& count, const FormMatch* records, int& foundCount, int* triples, int& error) {
  foundCount = 0;
  for (const FormMatch& record : Table<const FormMatch>{records, count}) {
    if (record.state != FormMatch::kFound) continue;
    for (int value : {record.firstWord, record.lastWord, record.form}) *triples++ = value;
    ++foundCount;
  }
  error = Status::Ok;
  return 0;
}

int sop002(const Element& solid, const int& count, const FormMatch* records, int& error) {
  const Report report = Report::stepAndError(" SOP002;", error);

  return report.unlessOutOfMemory([&] {
    const std::vector<ParentLink> parents = parentLinksOf(solid);
    int deleted = 0;
    for (const FormMatch& record : Table<const FormMatch>{records, count}) {
      if (record.state != FormMatch::kNotFound || isFormOfActiveFeature(record.form, parents)) continue;
      if (sobrdx(record.form, error) != 0) return report.fail(1);
      ++deleted;
    }
    if (deleted > 0) Report::send(deleted, "sop002_EFF_Brp");
    return report.ok();
  });
}

}  // namespace yelt

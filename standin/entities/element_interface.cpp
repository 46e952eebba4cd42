/*
 * Answers the element-interface calls from the model and from the standing recorded for each
 * element. Designation and element are the same number here, so opening one is a check that it
 * exists. The type calls pass straight to the element calls, and messages end up among the
 * reports.
 */
#include "platform/element_interface.h"

#include <string_view>

#include "platform/entities.h"
#include "standin/answers.h"
#include "standin/entities/standing.h"
#include "standin/state.h"
#include "support/shared_blocks.h"

namespace yelt::standin {
namespace {

// Kept per current state through current(), with display mode 1 as the starting value.
struct InterfaceParameters {
  int displayMode = 1;
};

}  // namespace

int& displayMode() { return current<InterfaceParameters>().displayMode; }

}  // namespace yelt::standin

namespace yelt::platform {

using namespace standin;

// There is one model, and every positive designation names it.
int giuchg(const int& model, int& error) { return answer(model > 0 ? Status::Ok : Status::WrongType, error); }

int giucn1(const Element& designation, Element& element, int& type, int& subtype, int& usable, int& error) {
  const int failed = giucnz(designation, element, error);
  lectyp(element, type, subtype);
  // After a failure element is 0 and its standing is not asked for; usable is then 0.
  usable = !failed && standingOf(element).usable;
  return failed;
}

int giuuty(const Element& element, int& type, int& subtype) { return lectyp(element, type, subtype); }

int giuptg(const Element& element) { return standingOf(element).isProtected; }

int giutws(const int* stateWords, int& state, int& locked) {
  state = stateWords[0];
  locked = stateWords[1];
  return 0;
}

int giupla(const Element& element, Element& designation, int& error) { return giurec(element, designation, error); }

// The cursor is the number of answers already read. With two answers, cursor 0 gives the first and
// position 1, cursor 1 the second and position 2; cursor 2 gives 0, leaves the position at 2 and
// answers 1.
int recpnt(const Element& element, const int& cursor, int& position, int& pointAnswer) {
  const std::vector<int>& answers = standingOf(element).pointAnswers;
  const bool more = cursor >= 0 && cursor < std::ssize(answers);
  pointAnswer = more ? answers[cursor] : 0;
  // The last use of cursor, so a caller may pass one variable for both.
  position = cursor + more;
  return !more;
}

// The stand-in has no undo and keeps no error state between calls, so these have nothing to mark or to clear.
int proteg() { return 0; }
int giuera() { return 0; }
int akkept() { return 0; }

int giunum(int& number, int& error) {
  number = currentArea();
  return answer(Status::Ok, error);
}

int giustv(const int&, const char* name, const int&, int& value, int& error) {
  constexpr std::string_view kDisplayMode = "DISPMODE        ";
  // Compares the full padded width, so name needs no null character but must have that many
  // characters to read. Any other name leaves value as it was.
  if (std::string_view{name, kDisplayMode.size()} != kDisplayMode) return answer(Status::BadArgument, error);
  value = displayMode();
  return answer(Status::Ok, error);
}

// Messages join the reports, without their title.
void msgver(const char*, const char* text, const Element&, const int& code, const int&, const int& textLength) {
  // The length bounds the text, which need not end in a null character.
  reports().push_back({code, std::string(text, textLength)});
}

}  // namespace yelt::platform

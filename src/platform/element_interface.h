// The element interface: the checks and services around a routine that the host calls directly.
#pragma once

#include "platform/linkage.h"
#include "platform/types.h"

namespace yelt::platform {

/// Checks the designation of a model, and makes that model the current one.
YELT_HOST_ROUTINE int giuchg(const int& model, int& error);
/// `giucnz` that also gives the element's type and subtype, and 1 when it may be used and modified.
YELT_HOST_ROUTINE int giucn1(const Element& designation, Element& element, int& type, int& subtype, int& usable,
                             int& error);
/// Type and subtype as the interface tells them to its callers.
YELT_HOST_ROUTINE int giuuty(const Element& element, int& type, int& subtype);
/// Answers 1 for a protected element.
YELT_HOST_ROUTINE int giuptg(const Element& element);
/// Reads the workspace state from the model's state words, given from word 157 on. No element may be made or changed
/// in state 2, or while `locked` is 1.
YELT_HOST_ROUTINE int giutws(const int* stateWords, int& state, int& locked);
/// Hands a new element to the interface, which gives the designation that the caller will know it by.
YELT_HOST_ROUTINE int giupla(const Element& element, Element& designation, int& error);
/// The answer of the next point attached to an element (cursor 0 starts); 1 after the last.
YELT_HOST_ROUTINE int recpnt(const Element& element, const int& cursor, int& position, int& answer);

/// `proteg` marks the state of the model before a change, `giuera` clears the interface's error state, and `akkept`
/// accepts the change.
YELT_HOST_ROUTINE int proteg();
YELT_HOST_ROUTINE int giuera();
YELT_HOST_ROUTINE int akkept();

/// The interface's current number, under which its parameters are stored.
YELT_HOST_ROUTINE int giunum(int& number, int& error);
/// Reads a stored parameter by its blank-padded name of 16 characters.
YELT_HOST_ROUTINE int giustv(const int& number, const char* name, const int& valueKind, int& value, int& error);

/// Shows the user a message about an element.
YELT_HOST_ROUTINE void msgver(const char* title, const char* text, const Element& element, const int& code,
                              const int& titleLength, const int& textLength);

}  // namespace yelt::platform

// Hands results to a caller's work array.
#pragma once

#include <vector>

#include "standin/answers.h"
#include "standin/control.h"
#include "support/work_array.h"

namespace yelt::standin {

template <class T>
int appendList(const void* base, WorkArrayDescriptor& list, const std::vector<T>& values, int& error) {
  CallerArray<T> array{base, list};
  // With the habit on, room is asked for twice the final size: 3 entries held and 2 added reserve
  // 10.
  const std::int64_t spare = edgeAnswers().listsWithRoomToSpare ? array.size() + std::ssize(values) : 0;
  const bool appended = array.reserve(array.size() + std::ssize(values) + spare) &&
                        array.appendAll({values.data(), static_cast<int>(values.size())});
  return answer(appended ? Status::Ok : Status::NoMemory, error);
}

template <class T>
int fillList(const void* base, WorkArrayDescriptor& list, const std::vector<T>& values, int& error) {
  // Emptying comes first, so that the append starts at the front; a failure afterwards does not
  // bring the old entries back.
  list.count = 0;
  return appendList(base, list, values, error);
}

}  // namespace yelt::standin

// One label of a solid: where it lies, its faces, and the names of the faces around it.
#pragma once

#include "history/paths/face_names.h"
#include "history/scoped_list.h"
#include "support/report.h"

namespace yelt {

/// Label numbers as `socssv`, `soloug` and `sorss1` append them: the start is one below the first entry.
using LabelList = ScopedList<int, Origin::OneBelow>;

/// Appends the labels of a face to such a list, and gives the error word. A face whose operand is no longer the
/// solid's has none.
int appendLabelsOf(FaceName face, Element searched, const void* base, WorkArrayDescriptor& labels);

/// `soijn2` for a label numbered through all the forms. Its faults take two steps from `firstStep` on.
Fault listNamesAround(Element searched, int label, int firstStep, ScopedList<FaceName>& names);

/// The form that holds a label of a solid, holder or branch form: its position, the label's number in it, and itself.
YELT_ROUTINE int sorlsv(const Element& element, const int& label, int& formIndex, int& numberInForm, Element& form,
                        int& error);

// The next two release their list when they fail.

/// Appends the designations of the faces of a form's label. A label that it does not have adds nothing.
YELT_ROUTINE void sofanv(const Element& form, const int& numberInForm, const void* base, WorkArrayDescriptor& faces,
                         int& error);
/// Appends the FaceName of each label that borders that one, in the form's order.
YELT_ROUTINE void soijn2(const Element& form, const int& numberInForm, const void* base, WorkArrayDescriptor& names,
                         int& error);

}  // namespace yelt

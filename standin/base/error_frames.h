#pragma once

namespace yelt::standin {

/// An allocation of the class layer. Inside an error frame it can be made to fail, and then raises a RukError; outside
/// there would be nobody to catch one, so it always succeeds.
void allocateOrRaise();

}  // namespace yelt::standin

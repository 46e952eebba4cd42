/*
 * Hands out the current model with the first five shared tolerances, and answers 1 if there is no
 * model.
 */
#include "platform/tolerances.h"

#include <initializer_list>

#include "support/shared_blocks.h"

namespace yelt::platform {

int RukVieFacile::LireTol(KordynModel*& model, double& first, double& second, double& third, double& fourth,
                          double& fifth) {
  model = KordynModel::GetCurrent();
  int position = 0;
  // Entries count from 1, hence the increment before the read.
  for (double* value : {&first, &second, &third, &fourth, &fifth}) *value = toleranceValue(++position);
  return model == nullptr;
}

}  // namespace yelt::platform

// Operations of the main window that belong to the file commands, the batch panel and the
// help. Each is one function here so that it can be filled in on its own; until then each
// does the least that keeps the steps usable.

#include <QGroupBox>
#include <QLabel>

#include "kvrn_swd.h"
#include "proportional_layout.h"
#include "services.h"

namespace kvr {

void KvrnSwd::Form_Resize() { ResizeForm(this); }

}  // namespace kvr

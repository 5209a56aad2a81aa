// The batch parts of the main window's file commands. Each is one function that the batch
// panel fills in; until it exists there is no batch sequence to open, create or save.

#include "kvrn_swd.h"

namespace kvr {

void KvrnSwd::LoadBatchFile(const QString&) {}

void KvrnSwd::NewBatchFile() {}

void KvrnSwd::SaveBatchFile() {}

bool KvrnSwd::SaveBatchFileAs() { return false; }

bool KvrnSwd::BatchStartEnabled() const { return false; }

}  // namespace kvr

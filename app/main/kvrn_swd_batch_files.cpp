// The batch panel's part of the main window's file commands. Each is one function that the
// batch panel fills in; until it exists there is no batch sequence to open, create or save.

#include "kvrn_swd.h"

namespace kvr {

void KvrnSwd::LoadBatchFile(const QString&) {}

bool KvrnSwd::SaveBatchFile(const QString&) { return false; }

void KvrnSwd::NewBatchFile() {}

bool KvrnSwd::BatchStartEnabled() const { return false; }

QString KvrnSwd::BatchInputPath() const { return {}; }

}  // namespace kvr

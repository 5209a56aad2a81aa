/*
 * Runs the shared model frame with the hardwood per-record callback.
 */
#include "hwkvr_record.h"

int main() { return kvr::RunModelProgram("HWKVR", kvr::SimulateHardwoodRecord); }

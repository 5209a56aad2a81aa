// SWKVR: the softwood stand growth model. Reads "_PATHINF.TMP" in the working directory and
// writes one yield table per stand of the input file named there.

#include "model_program.h"
#include "softwood_driver.h"

int main() { return kvr::RunModelProgram("SWKVR", kvr::softwood::SimulateSoftwoodRecord); }

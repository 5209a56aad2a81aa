#include "model_program.h"

int main() {
    return kvr::RunModelProgram("SWKVR", [](const kvr::ModelRecord& asRead, kvr::ModelRun& run) {
        kvr::YieldRowValues row{};
        row[0] = 5.0f;
        run.WriteYieldTable(asRead.RECID, 0.0f, &row, 1);
    });
}

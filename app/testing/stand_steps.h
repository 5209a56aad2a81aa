#pragma once

// A stand defined in the real main window as a person defines it: through the step buttons.

#include "kvrn_swd.h"

#include <QString>

namespace kvr::test {

// Steps 1 to 7 of a stand of the model and units already chosen: the species and the land
// capability class by their places in the lists, the stocking and the rotation age as typed.
inline void DefineStandThroughSteps(KvrnSwd& w, int speciesIndex, int landCapIndex,
                                    const QString& stocking, const QString& rotationAge) {
    w.Step1_Btn_Click();
    w.Step2_Btn_Click();
    w.Step3_Btn_Click();
    w.lstSpecies->setListIndex(speciesIndex);
    w.Step4_Btn_Click();
    w.Lcap->setListIndex(landCapIndex);
    w.Step5_Btn_Click();
    w.Stocking_Index->setText(stocking);
    w.Step6_Btn_Click();
    w.txtRotAge->setText(rotationAge);
    w.Step7_Btn_Click();
}

}  // namespace kvr::test

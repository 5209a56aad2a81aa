#include "chart_custom.h"

#include <gtest/gtest.h>

#include <QMenuBar>
#include <QTest>

#include "definitions_window.h"
#include "fake_services.h"
#include "report_lines.h"

namespace kvr {
namespace {

class ChartCustomTest : public ::testing::Test {
protected:
    void SetUp() override {
        dialog.graph = [this](const std::string& cols) { graphed.push_back(cols); };
        dialog.show();
    }

    CheckBox* Box(const char* key) {
        for (CheckBox* box : dialog.YBoxes()) {
            if (box->text() == key) return box;
        }
        ADD_FAILURE() << key;
        return nullptr;
    }
    void ChooseX(const char* key) { dialog.cmbDomainSelect->setListIndex(dialog.cmbDomainSelect->findText(key)); }
    std::vector<std::string> DisabledBoxes() {
        std::vector<std::string> keys;
        for (CheckBox* box : dialog.YBoxes()) {
            if (!box->isEnabled()) keys.push_back(box->text().toStdString());
        }
        return keys;
    }

    FakePlatform fakes;
    Chart_Custom dialog;
    std::vector<std::string> graphed;
};

// The X list holds the 25 keys in grid order with SAGE chosen; the 24 boxes sit three to a
// frame in grid order, captioned with their keys, all enabled and unchecked.
TEST_F(ChartCustomTest, StartsWithSageAndEveryYBoxOpen) {
    ASSERT_EQ(dialog.cmbDomainSelect->count(), 25);
    for (int i = 0; i < 25; ++i) {
        EXPECT_EQ(dialog.cmbDomainSelect->itemText(i).toStdString(), kColumnKeys[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(dialog.cmbDomainSelect->text(), "SAGE");
    const auto boxes = dialog.YBoxes();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(boxes[i]->text().toStdString(), kColumnKeys[i + 1]);
        EXPECT_TRUE(boxes[i]->isEnabled());
        EXPECT_FALSE(boxes[i]->value());
    }
    EXPECT_EQ(dialog.cbCVOL[2]->text(), "CSVOL");
    EXPECT_EQ(dialog.cbF[1]->text(), "MF");
    EXPECT_EQ(dialog.windowTitle(), "Custom Chart Options");
}

// Choosing an X key unchecks and disables its own box; choosing another opens it again,
// unchecked, and leaves the other boxes' checks alone.
TEST_F(ChartCustomTest, TheXChoiceDisablesItsOwnBoxOnly) {
    for (std::size_t i = 1; i < kColumnKeys.size(); ++i) {
        const std::string key(kColumnKeys[i]);
        ChooseX(key.c_str());
        EXPECT_EQ(DisabledBoxes(), std::vector<std::string>{key});
    }
    Box("MVOL")->setValue(true);
    Box("TH")->setValue(true);
    ChooseX("MVOL");
    EXPECT_FALSE(Box("MVOL")->value());
    ChooseX("TVOL");
    EXPECT_EQ(DisabledBoxes(), std::vector<std::string>{"TVOL"});
    EXPECT_TRUE(Box("MVOL")->isEnabled());
    EXPECT_FALSE(Box("MVOL")->value());
    EXPECT_TRUE(Box("TH")->value());
    ChooseX("SAGE");
    EXPECT_TRUE(DisabledBoxes().empty());
}

// OK lists the checked keys in grid order, whatever order they were checked in, and hides the
// dialog, which keeps its choices.
TEST_F(ChartCustomTest, OkGraphsTheCheckedKeysInGridOrder) {
    Box("MVOL")->setValue(true);
    Box("TVOL")->setValue(true);
    Box("TMAI")->setValue(true);
    QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    EXPECT_EQ(graphed, std::vector<std::string>{"SAGE,TVOL,MVOL,TMAI"});
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(Box("MVOL")->value());
    EXPECT_TRUE(fakes.messages.shown.empty());

    // X CSMAI with every enabled box checked: the 23 other Y keys.
    ChooseX("CSMAI");
    for (CheckBox* box : dialog.YBoxes()) {
        if (box->isEnabled()) box->setValue(true);
    }
    dialog.btnOK_Click();
    std::string expected = "CSMAI";
    for (std::size_t i = 1; i + 1 < kColumnKeys.size(); ++i) expected += "," + std::string(kColumnKeys[i]);
    EXPECT_EQ(graphed.back(), expected);
}

// With no Y box checked OK says so and leaves the dialog open; Cancel clears the checks but
// keeps the X choice, so the next OK needs new checks.
TEST_F(ChartCustomTest, OkWithoutYChoiceWarnsAndCancelClearsTheChecks) {
    ChooseX("TDBH");
    Box("TBA")->setValue(true);
    dialog.btnCancel_Click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.cmbDomainSelect->text(), "TDBH");
    EXPECT_FALSE(Box("TBA")->value());
    EXPECT_EQ(DisabledBoxes(), std::vector<std::string>{"TDBH"});

    dialog.show();
    dialog.btnOK_Click();
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    const MessageRequest& message = fakes.messages.shown[0];
    EXPECT_EQ(message.text, kNoYVariableMessage);
    EXPECT_EQ(message.icon, MessageIcon::Exclamation);
    EXPECT_EQ(message.buttons, MessageButtons::Ok);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(graphed.empty());
}

TEST_F(ChartCustomTest, VariableDefinitionsListTheColumnKeys) {
    EXPECT_EQ(dialog.Var_Defn_Mnu->text(), "&Variable Definitions...");
    dialog.Var_Defn_Mnu->trigger();
    Help_defin& definitions = DefinitionsWindow();
    EXPECT_TRUE(definitions.isVisible());
    EXPECT_EQ(definitions.definition_list->count(), 25);
    EXPECT_EQ(definitions.definition_list->item(0)->text().left(4), "SAGE");
    definitions.hide();
}

}  // namespace
}  // namespace kvr

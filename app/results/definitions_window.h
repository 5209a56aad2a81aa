#pragma once

// The definitions window: a list of terms and, for the selected one, its title and its
// definition in the wording of the current unit system (read at each selection).

#include <QLabel>
#include <QWidget>

#include "controls.h"

namespace kvr {

class Help_defin : public QWidget {
    Q_OBJECT
public:
    explicit Help_defin(QWidget* parent = nullptr);

    QLabel* defin1;
    ListBox* definition_list;
    QLabel* defin2;
    QLabel* definTitle;
    QLabel* definition;

    // Shows the selected term's title and definition.
    void definition_list_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
};

// The program's definitions window, created when first asked for and kept for the program's
// life (its close box hides it).
Help_defin& DefinitionsWindow();

// Empty the list, set the captions and list the 25 column keys / the two site terms. The
// title and definition keep what they show. Neither shows the window.
void LoadVariableDefinitions(Help_defin& window);
void LoadSiteDefinitions(Help_defin& window);
void LoadVariableDefinitions();
void LoadSiteDefinitions();

// Lists the column keys in the program's definitions window and brings it to the top (the
// results window's "Column Header Definitions...", the custom chart's "Variable
// Definitions...").
void ShowColumnDefinitions();
// Lists the site terms and brings the window to the top (Help > Definitions of the main
// window).
void ShowSiteDefinitions();

}  // namespace kvr

/*
 * Builds the single definitions window at fixed twip positions, fills its term list from one of
 * two glossary item lists, and on each click looks up the clicked term's title and text.
 * DefinitionsWindow creates the window on its first call and never deletes it. The Show functions
 * refill the list and then bring that same window to the top, while the close box only hides it.
 */
#include "definitions_window.h"

#include <QCloseEvent>

#include "glossary.h"
#include "main_window_link.h"
#include "proportional_layout.h"
#include "twips.h"
#include "window_order.h"

namespace kvr {
namespace {

constexpr const char* kCaption = "Help - Definitions";

// The list is cleared before adding, so switching between the column and site lists never mixes
// their terms.
void Fill(Help_defin& window, const std::vector<std::string>& items) {
    window.definition_list->clear();
    window.setWindowTitle(kCaption);
    window.defin2->setText("Definition:");
    for (const std::string& item : items) window.definition_list->addItem(QString::fromStdString(item));
}

}  // namespace

Help_defin::Help_defin(QWidget* parent) : QWidget(parent, Qt::Window) {
    SetWindowFont(this);
    setObjectName("Help_defin");
    setWindowTitle(kCaption);
    SetInteriorSizeInTwips(this, 6600, 7320);

    defin1 = new QLabel("List of terms:", this);
    defin1->setObjectName("defin1");
    PlaceInTwips(defin1, 120, 120, 3000, 255);

    definition_list = new ListBox(this);
    definition_list->setObjectName("definition_list");
    PlaceInTwips(definition_list, 120, 400, 6360, 2700);
    definition_list->onClick = [this] { definition_list_Click(); };

    defin2 = new QLabel("Definition:", this);
    defin2->setObjectName("defin2");
    PlaceInTwips(defin2, 120, 3220, 3000, 255);

    definTitle = new QLabel(this);
    definTitle->setObjectName("definTitle");
    QFont bold = definTitle->font();
    bold.setBold(true);
    definTitle->setFont(bold);
    PlaceInTwips(definTitle, 120, 3520, 6360, 300);

    definition = new QLabel(this);
    definition->setObjectName("definition");
    definition->setWordWrap(true);
    definition->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    definition->setTextFormat(Qt::PlainText);
    PlaceInTwips(definition, 120, 3880, 6360, 3320);

    KeepProportional(this);
}

void Help_defin::definition_list_Click() {
    // The clicked row's text is turned into its glossary key, and the unit system is read at this
    // moment, so a unit change shows from the next click on.
    const std::string item = definition_list->text().toStdString();
    const Definition d = DefinitionOf(GlossaryItemKey(item), CurrentUnitSystem());
    definTitle->setText(QString::fromStdString(d.title));
    definition->setText(QString::fromStdString(d.text));
}

// The close box only hides the window, so that it stays the one instance.
void Help_defin::closeEvent(QCloseEvent* event) {
    hide();
    event->accept();
}

Help_defin& DefinitionsWindow() {
    // Created on the first call and never deleted, so every caller gets the same window.
    static Help_defin* window = new Help_defin;
    return *window;
}

void LoadVariableDefinitions(Help_defin& window) { Fill(window, VariableDefinitionItems()); }
void LoadSiteDefinitions(Help_defin& window) { Fill(window, SiteDefinitionItems()); }
void LoadVariableDefinitions() { LoadVariableDefinitions(DefinitionsWindow()); }
void LoadSiteDefinitions() { LoadSiteDefinitions(DefinitionsWindow()); }

void ShowColumnDefinitions() {
    LoadVariableDefinitions();
    BringToTop(&DefinitionsWindow());
}

void ShowSiteDefinitions() {
    LoadSiteDefinitions();
    BringToTop(&DefinitionsWindow());
}

}  // namespace kvr

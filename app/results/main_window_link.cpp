#include "main_window_link.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <vector>

#include "run_definition.h"

namespace kvr {
namespace {
ModelKind& FallbackSpeciesTable() {
    static ModelKind table = ModelKind::Softwood;
    return table;
}
}  // namespace

MainWindowLink& TheMainWindowLink() {
    static MainWindowLink link;
    return link;
}

namespace {
// The live scopes in the order they were installed, each with the link that was the
// program's when it was installed.
struct InstalledLink {
    const MainWindowLinkScope* scope;
    MainWindowLink before;
};

std::vector<InstalledLink>& InstalledLinks() {
    static std::vector<InstalledLink> installed;
    return installed;
}
}  // namespace

MainWindowLinkScope::MainWindowLinkScope(MainWindowLink link) {
    InstalledLinks().push_back({this, std::move(TheMainWindowLink())});
    TheMainWindowLink() = std::move(link);
}

MainWindowLinkScope::~MainWindowLinkScope() {
    std::vector<InstalledLink>& installed = InstalledLinks();
    const auto mine = std::find_if(installed.begin(), installed.end(),
                                   [this](const InstalledLink& entry) { return entry.scope == this; });
    if (mine == installed.end()) return;
    if (mine + 1 == installed.end()) {
        TheMainWindowLink() = std::move(mine->before);
    } else {
        // A later scope still holds the link; when it goes, it goes back to what was before mine.
        (mine + 1)->before = std::move(mine->before);
    }
    installed.erase(mine);
}

Units CurrentUnitSystem() {
    const auto& hook = TheMainWindowLink().unitSystem;
    return hook ? hook() : Units::Metric;
}

bool GridlinesChecked() {
    const auto& hook = TheMainWindowLink().gridlines;
    return hook ? hook() : false;
}

ModelKind LoadedSpeciesTable() {
    const auto& hook = TheMainWindowLink().loadedSpeciesTable;
    return hook ? hook() : FallbackSpeciesTable();
}

void LoadSpeciesTables(ModelKind modelType) {
    const auto& hook = TheMainWindowLink().loadSpeciesTables;
    if (hook) hook(modelType);
    else FallbackSpeciesTable() = modelType;
}

void ExitProgram() {
    const auto& hook = TheMainWindowLink().exitProgram;
    if (hook) {
        hook();
        return;
    }
    // The main window's own close asks about unsaved work and ends the program.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("KvrnSwd")) {
            window->close();
            return;
        }
    }
    QApplication::closeAllWindows();
}

}  // namespace kvr

#include "main_window_link.h"

#include <QApplication>
#include <QWidget>

#include "run_definition.h"

namespace kvr {
namespace {
std::string& FallbackSpeciesTable() {
    static std::string table(kSoftwood);
    return table;
}
}  // namespace

MainWindowLink& TheMainWindowLink() {
    static MainWindowLink link;
    return link;
}

std::string CurrentUnitSystem() {
    const auto& hook = TheMainWindowLink().unitSystem;
    return hook ? hook() : std::string(kMetric);
}

bool GridlinesChecked() {
    const auto& hook = TheMainWindowLink().gridlines;
    return hook ? hook() : false;
}

std::string LoadedSpeciesTable() {
    const auto& hook = TheMainWindowLink().loadedSpeciesTable;
    return hook ? hook() : FallbackSpeciesTable();
}

void LoadSpeciesTables(const std::string& modelType) {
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

#pragma once

// What the results windows read from, and ask of, the main window. A main window installs its
// callbacks for as long as it lives (MainWindowLinkScope); without one (and in tests) the
// defaults below apply, so the results windows never depend on the main window's code.

#include <functional>
#include <string>

#include "stand_kinds.h"

namespace kvr {

struct MainWindowLink {
    // The program-wide unit system. Default metric.
    std::function<Units()> unitSystem;
    // The batch panel's "Apply gridlines to data cells" option. Default off.
    std::function<bool()> gridlines;
    // The model type whose species table the main window holds, and loading another one.
    // Default: a table kept here, starting with softwood.
    std::function<ModelKind()> loadedSpeciesTable;
    std::function<void(ModelKind modelType)> loadSpeciesTables;
    // Ends the program the way the main window's own close does (with its question about
    // unsaved work). Default: closes the main window (the top-level window named "KvrnSwd")
    // as its close box would, or every window when there is none.
    std::function<void()> exitProgram;
};

// The program's one link.
MainWindowLink& TheMainWindowLink();

// Installs `link` as the program's link while it lives. When it goes, the link is the one
// installed before it again (or the one installed after it, if that one is still there), so
// no callback reaches a window that is gone, whatever order the scopes end in.
class MainWindowLinkScope {
public:
    explicit MainWindowLinkScope(MainWindowLink link);
    ~MainWindowLinkScope();
    MainWindowLinkScope(const MainWindowLinkScope&) = delete;
    MainWindowLinkScope& operator=(const MainWindowLinkScope&) = delete;
};

// The link's values, with the defaults where a hook is not set.
Units CurrentUnitSystem();
bool GridlinesChecked();
ModelKind LoadedSpeciesTable();
void LoadSpeciesTables(ModelKind modelType);
void ExitProgram();

}  // namespace kvr

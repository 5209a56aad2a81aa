/*
 * Builds and runs the results window: a menu bar, two heading labels, a grid holding the last
 * single run's yield table and ten graph buttons, all laid out in twips. A run arrives through
 * ShowSingleRun. It clears the grid to a key row, appends one value row per yield row, sizes the
 * columns, shows the window and copies the whole table. Results reads the same grid back for the
 * reports that Save writes. Closing only hides the window, and ResultsWindow hands out the one
 * instance, created on first use, so later runs and chart redraws find the same grid.
 */
#include "results_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QScreen>
#include <QShowEvent>

#include "chart_window.h"
#include "definitions_window.h"
#include "file_bytes.h"
#include "main_window_link.h"
#include "program_folder.h"
#include "proportional_layout.h"
#include "report_lines.h"
#include "report_stamp.h"
#include "services.h"
#include "twips.h"
#include "window_order.h"
#include "window_placement.h"

namespace kvr {
namespace {

// One fixed column (0) plus 25 value columns, with SAGE in column 1; PrepareTable sets this count
// and SetColumnWidths walks columns 1 to 25.
constexpr int kColumns = 26;
// The window's inside and its graph buttons, five to a row (twips).
constexpr int kButtonWidth = 2400;
// A 120 margin, five buttons, four 120 gaps between them and a 120 margin: 120 + 12000 + 480 + 120
// = 12720 twips.
constexpr int kInteriorWidth = 120 + 5 * kButtonWidth + 4 * 120 + 120;

}  // namespace

// Only spaces are stripped, and tabs stay, so "  12\t3  " gives "12\t3".
QString TrimBlanks(const QString& text) {
    qsizetype first = 0, last = text.size();
    while (first < last && text[first] == QLatin1Char(' ')) ++first;
    while (last > first && text[last - 1] == QLatin1Char(' ')) --last;
    return text.mid(first, last - first);
}

Output::Output(QWidget* parent) : QMainWindow(parent) {
    SetWindowFont(this);
    setObjectName("Output");
    setWindowTitle("Output");
    BuildMenus();
    BuildControls();
    KeepProportional(this);
}

void Output::BuildMenus() {
    QMenu* file = menuBar()->addMenu("&File");
    file->setObjectName("File_Mnu");
    // Open stays disabled and is given no handler.
    Open_Mnu = file->addAction("&Open");
    Open_Mnu->setEnabled(false);
    Save_Mnu = file->addAction("&Save", this, &Output::Save_Mnu_Click);
    Close_Window_Mnu = file->addAction("&Close", this, &Output::Close_Window_Mnu_Click);
    Close_Program_Mnu = file->addAction("&Exit", this, &Output::Close_Program_Mnu_Click);

    QMenu* edit = menuBar()->addMenu("&Edit");
    edit->setObjectName("Edit_Mnu");
    Select_All_Mnu = edit->addAction("&Select All (and Copy)", this, &Output::Select_All_Mnu_Click);
    // Ctrl+A also copies, since Select_All_Mnu_Click ends by calling Copy_Mnu_Click.
    Select_All_Mnu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    Copy_Mnu = edit->addAction("&Copy", this, &Output::Copy_Mnu_Click);
    Copy_Mnu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    Definitions_Mnu = edit->addAction("Column Header &Definitions...", this, &Output::Definitions_Mnu_Click);

    Open_Mnu->setObjectName("Open_Mnu");
    Save_Mnu->setObjectName("Save_Mnu");
    Close_Window_Mnu->setObjectName("Close_Window_Mnu");
    Close_Program_Mnu->setObjectName("Close_Program_Mnu");
    Select_All_Mnu->setObjectName("Select_All_Mnu");
    Copy_Mnu->setObjectName("Copy_Mnu");
    Definitions_Mnu->setObjectName("Definitions_Mnu");
}

void Output::BuildControls() {
    auto* interior = new QWidget(this);
    setCentralWidget(interior);
    // Wide enough for the longest graph button caption ("Graph Selected Column(s)") with the
    // blank a button keeps around its caption.
    SetInteriorSizeInTwips(this, kInteriorWidth, 6180);

    QFont heading = font();
    heading.setBold(true);
    heading.setPointSize(12);
    Title = new QLabel(interior);
    Title->setObjectName("Title");
    Title->setFont(heading);
    PlaceInTwips(Title, 120, 60, kInteriorWidth - 240, 330);
    YTBH = new QLabel(interior);
    YTBH->setObjectName("YTBH");
    YTBH->setFont(heading);
    PlaceInTwips(YTBH, 120, 420, kInteriorWidth - 240, 330);

    Table = new FlexGrid(interior);
    Table->setObjectName("Table");
    PlaceInTwips(Table, 120, 840, kInteriorWidth - 240, 4260);

    struct ButtonSpec {
        CommandButton** button;
        const char* name;
        const char* caption;
        void (Output::*click)();
    };
    // The order here sets placement: the first five fill the top row and the next five the row
    // below.
    const ButtonSpec buttons[] = {
        {&btnGrphCust, "btnGrphCust", "Select Columns to Graph", &Output::btnGrphCust_Click},
        {&btnGrphCol, "btnGrphCol", "Graph Selected Column(s)", &Output::btnGrphCol_Click},
        {&graphMai, "graphMai", "Graph M.A.I.", &Output::graphMai_Click},
        {&grphBa, "grphBa", "Graph B. Area", &Output::grphBa_Click},
        {&grphCumMai, "grphCumMai", "Graph Cumulative M.A.I.", &Output::grphCumMai_Click},
        {&grphCumVol, "grphCumVol", "Graph Cumulative Volume", &Output::grphCumVol_Click},
        {&grphDiameter, "grphDiameter", "Graph Diameter", &Output::grphDiameter_Click},
        {&grphFrequency, "grphFrequency", "Graph Frequency", &Output::grphFrequency_Click},
        {&grphHeight, "grphHeight", "Graph Height", &Output::grphHeight_Click},
        {&grphVolume, "grphVolume", "Graph Volume", &Output::grphVolume_Click},
    };
    for (int i = 0; i < 10; ++i) {
        const ButtonSpec& spec = buttons[i];
        auto* button = new CommandButton(spec.caption, interior);
        button->setObjectName(spec.name);
        // The member pointer is captured by value, so each button still calls its own handler on
        // this window after the spec array is gone.
        button->onClick = [this, click = spec.click] { (this->*click)(); };
        // Column i % 5 and row i / 5, with 120 gaps: button 7 lands at x = 120 + 2 × 2520 = 5160
        // and y = 5220 + 480 = 5700.
        PlaceInTwips(button, 120 + (i % 5) * (kButtonWidth + 120), 5220 + (i / 5) * 480, kButtonWidth, 405);
        *spec.button = button;
    }
}

void Output::showEvent(QShowEvent* event) {
    // Where the user then moves the window, it stays.
    if (!placed_) {
        // Set before placing, so only the first show places the window.
        placed_ = true;
        PlaceNowAndWhenFramed(this, [this] { PlaceBesideMainWindow(); });
    }
    QMainWindow::showEvent(event);
}

void Output::PlaceBesideMainWindow() {
    const QWidget* main = nullptr;
    // The last visible top-level window named KvrnSwd counts as the main window; with none
    // visible, the window's own screen is used.
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("KvrnSwd") && window->isVisible()) main = window;
    }
    const QScreen* place = main ? main->screen() : screen();
    // With no screen known, the window stays where it is.
    if (!place) return;
    const QRect available = place->availableGeometry();
    const QSize outer = OuterSize(this, main);
    if (main) {
        move(PlaceBesideLow(main->frameGeometry(), outer, available));
        return;
    }
    // Without the main window in sight: across the middle, low on the screen as well.
    move(std::max(available.left(), available.left() + (available.width() - outer.width()) / 2),
         std::max(available.top(), available.bottom() + 1 - outer.height()));
}

void Output::ShowSingleRun(const std::string& title, const std::string& ytbhLabel,
                           const std::string& ytbhValue, const std::string& paramLine,
                           const std::vector<YieldRowTexts>& rows,
                           Units unitSystem, const std::string& species) {
    // Hidden while the grid is refilled, and shown again by ShowUnminimised once labels and widths
    // are in place.
    hide();
    PrepareTable();
    for (const auto& row : rows) {
        QStringList values;
        for (const std::string& value : row) values << QString::fromStdString(value);
        AddValueRow(values);
    }
    Title->setText(QString::fromStdString(title));
    YTBH->setText(QString::fromStdString(ytbhLabel));
    ytbhValue_ = QString::fromStdString(ytbhValue);
    paramLine_ = QString::fromStdString(paramLine);
    SetRunLabels(unitSystem, species);
    // Widths come after the rows, since FitColWidth widens a column to the figures it then holds.
    SetColumnWidths();
    ShowUnminimised(this);
    raise();
    EnableRunGraphButtons();
    // Last, so the copy covers the refilled table and the current cell ends on row 1, column 1.
    SelectAllAndCopy();
}

void Output::SetRunLabels(Units unitSystem, const std::string& species) {
    runUnitSystem_ = unitSystem;
    runSpecies_ = species;
}

void Output::PrepareTable() {
    Table->ClearCells();
    // Only row 0 is left, fixed like column 0; the names row added next becomes row 1, and value
    // rows follow from row 2.
    Table->SetRows(1);
    Table->SetCols(kColumns);
    QString names;
    // Each key is preceded by a tab, so column 0 stays empty and the keys fill columns 1 to 25.
    for (std::string_view key : kColumnKeys) names += QLatin1Char('\t') + QString::fromLatin1(key.data(), key.size());
    Table->AddItem(names);
    Table->SetHeadingRow(1);
}

void Output::AddValueRow(const QStringList& values) {
    // The leading tab again leaves column 0 blank, and the values land in columns 1 onward.
    Table->AddItem(QLatin1Char('\t') + values.join(QLatin1Char('\t')));
}

// The widths are the least each column gets: a column whose figures or bold key need more
// room is as wide as they need, so that no figure loses a digit at the cell's edge.
void Output::SetColumnWidths() {
    Table->SetColWidth(0, 300);
    // Column 1 (SAGE) gets at least 550 twips, column 8 at least 800, and every other value column
    // at least 700.
    for (int c = 1; c < kColumns; ++c) Table->FitColWidth(c, c == 1 ? 550 : c == 8 ? 800 : 700);
}

void Output::EnableRunGraphButtons() {
    graphMai->setEnabled(true);
    grphCumMai->setEnabled(true);
    grphCumVol->setEnabled(true);
}

void Output::SelectAllAndCopy() {
    // Selects from (1,1) to the last row and column and copies; the two calls below then collapse
    // the selection back to (1,1).
    Select_All_Mnu_Click();
    Table->SetRow(1);
    Table->SetCol(1);
}

SingleRunResults Output::Results() const {
    SingleRunResults results;
    // Starts at row 2, skipping the fixed row 0 and the key row 1; grid column c fills cell c - 1.
    for (int r = 2; r < Table->Rows(); ++r) {
        YieldRowTexts cells;
        // Texts pass through Latin-1, so a character outside that set does not reach the report as
        // it was.
        for (int c = 1; c <= static_cast<int>(cells.size()); ++c) cells[static_cast<std::size_t>(c - 1)] = Table->TextMatrix(r, c).toLatin1().toStdString();
        results.rows.push_back(std::move(cells));
    }
    results.ytbhCaption = YTBH->text().toLatin1().toStdString();
    results.ytbhValue = ytbhValue_.toLatin1().toStdString();
    results.paramLine = paramLine_.toLatin1().toStdString();
    return results;
}

void Output::Copy_Mnu_Click() {
    const QString clip = Table->Clip();
    if (clip.isEmpty()) ShowMessage(this, {kNothingSelectedMessage, {}, MessageIcon::None, MessageButtons::Ok});
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    // Blanks at both ends of the selection text are dropped before it reaches the clipboard.
    clipboard->setText(TrimBlanks(clip));
}

void Output::Select_All_Mnu_Click() {
    Table->SetRow(1);
    Table->SetCol(1);
    // Cols() - 1 and Rows() - 1 are the last column and row, so the selection runs from the key
    // row to the last value row.
    Table->SetColSel(Table->Cols() - 1);
    Table->SetRowSel(Table->Rows() - 1);
    Copy_Mnu_Click();
}

void Output::Save_Mnu_Click() {
    FileDialogRequest request;
    request.title = "Save As";
    request.startFolder = ProgramFolder();
    // The dialog opens on the last chosen name and filter for as long as the window lives.
    request.fileName = lastSaveName_;
    request.filters = FileFilters("Text (*.txt)|*.txt|HTML (*.html)|*.html");
    request.filterIndex = lastSaveFilter_;
    request.confirmOverwrite = true;
    const FileDialogResult chosen = CurrentServices().files->Save(this, request);
    if (chosen.cancelled()) return;
    lastSaveName_ = chosen.path;
    // Filter index 1 is HTML; any other index is kept as 0, text.
    lastSaveFilter_ = chosen.filterIndex == 1 ? 1 : 0;

    const ReportFormat format = lastSaveFilter_ == 1 ? ReportFormat::Html : ReportFormat::Text;
    // ReportSavePath may complete the chosen name for the format; the path goes through the local
    // 8-bit file-name encoding to a std::string and back.
    const QString path =
        QFile::decodeName(ReportSavePath(QFile::encodeName(chosen.path).toStdString(), format).c_str());
    // The dialog asked only about the name as typed; a report under the completed name is
    // replaced only with the user's word.
    if (path != chosen.path && QFileInfo::exists(path)) {
        const MessageAnswer answer = ShowMessage(
            this, {QString(kReplaceReportQuestion).arg(QFileInfo(path).fileName()),
                   kReplaceReportTitle, MessageIcon::Exclamation, MessageButtons::YesNo});
        if (answer != MessageAnswer::Yes) return;
    }
    bool saved = false;
    try {
        std::string report;
        if (format == ReportFormat::Text) {
            report = SingleRunTextReport(Results());
        } else {
            // If the HTML report names a species table other than the loaded one, that table is
            // loaded after the report is built.
            const ModelKind loaded = LoadedSpeciesTable();
            HtmlReport html = SingleRunHtmlReport(Results(), GridlinesChecked(), TodayReportStamp(), loaded);
            report = std::move(html.text);
            if (html.speciesTable != loaded) LoadSpeciesTables(html.speciesTable);
        }
        saved = SaveFileBytes(path, report);
    } catch (const ReportFormatError&) {
        saved = false;
    }
    // After any attempted write, the current cell returns to (1,1), whether or not the save
    // succeeded.
    Table->SetRow(1);
    Table->SetCol(1);
    if (!saved) ShowMessage(this, {kSaveErrorMessage, {}, MessageIcon::None, MessageButtons::Ok});
}

void Output::Close_Window_Mnu_Click() { hide(); }

void Output::Close_Program_Mnu_Click() { ExitProgram(); }

void Output::Definitions_Mnu_Click() { ShowColumnDefinitions(); }

// The close box only hides the window: a later run or graph finds the same window.
void Output::closeEvent(QCloseEvent* event) {
    hide();
    event->accept();
}

Output& ResultsWindow() {
    // A function-local static is initialised once, on the first call; the chart redraws are
    // registered before the window is built, and the window is never deleted.
    static Output* window = [] {
        // The chart window's Line and Bar buttons redraw through the program's results
        // window, which lives as long as the program: no chart window holds on to it.
        SetChartRedraws({[] { ResultsWindow().LineGraph(); }, [] { ResultsWindow().BarGraph(); }});
        return new Output;
    }();
    return *window;
}

}  // namespace kvr

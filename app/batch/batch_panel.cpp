/*
 * Builds and drives the batch panel, a group box where the user picks a batch sequence file and a
 * report path, edits the list of sequences and their plot labels, and starts or cancels a batch
 * run. Loading reads the file's bytes once and fills the shared state and the list widget
 * together, and the handlers add or remove in both, so that list row i and state entry i stand for
 * the same sequence. Saving writes the state back out, together with the lines the load left out
 * and the header notes. Most handlers end by calling UpdateBatchButtons, which sets the buttons
 * from the two path boxes and the list selection. Work that belongs to the wider window goes
 * through host_, and a run goes through the RunBatch and CancelWaitingRun callbacks.
 */
#include "batch_panel.h"

#include <utility>

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QStyledItemDelegate>
#include <QTextOption>

#include <algorithm>

#include "batch_file.h"
#include "batch_paths.h"
#include "file_bytes.h"
#include "latin1_text.h"
#include "program_folder.h"
#include "report_target.h"
#include "sequence_check.h"
#include "sequence_line.h"
#include "sequence_list_text.h"
#include "services.h"
#include "text_editor_window.h"
#include "twips.h"

namespace kvr {
namespace {

// Message texts shown through Tell. The ones with %1 and %2 are filled with QString::arg before
// they are shown.
constexpr const char* kNewBatchFailedText =
    "It would appear that notepad is not installed on this machine.  It may need to be reinstalled.";
constexpr const char* kLoadFailedText = "An unknown error has occurred opening the file.";
constexpr const char* kAppendFailedText =
    "An unknown error has occurred appending the run to file.  Ensure that the file exists and is not "
    "in use by any other program.";
constexpr const char* kSaveFailedText =
    "Error overwriting the batch.  Ensure that the file exists and is not in use by another program.";
constexpr const char* kEditorMissingText =
    "It would appear that notepad.exe is missing.  You may need to reinstall this from a Windows CD.";
constexpr const char* kAppendedText = "Run was appended to batch file: ";
constexpr const char* kCreatedText = "New Batch file was created: ";
constexpr const char* kNoOutputText = "Please select an output file. ";
constexpr const char* kNoSequencesText = "Error: No Sequences To Run";

// The program's own refusals, beyond those the batch commands always had.
constexpr const char* kBatchInputErrorTitle = "Batch Input Error";
constexpr const char* kTooManyLoadedText =
    "The batch file %1 holds more than %2 sequences; only the first %2 are listed. "
    "Saving keeps the others in the file as they are.";
constexpr const char* kNoAutorunText =
    " The file asks to be run at once; it was not run, so that no report leaves out a line of it.";
constexpr const char* kListFullText = "The batch holds %1 sequences, as many as it can: no sequence was added.";
constexpr const char* kFileFullText =
    "The batch file %1 holds %2 sequences, as many as a batch can: the run was not appended.";
constexpr const char* kNotLatin1PlotText =
    "A plot number can only hold characters of the Latin-1 character set of the batch file.";
constexpr const char* kNotLatin1ReportText =
    "The report path %1 holds characters outside the Latin-1 character set of the batch file: "
    "choose another report path before saving.";
constexpr const char* kCommaReportText =
    "The report path %1 holds a comma, which the batch file would read as the end of the path: "
    "choose another report path before saving.";
constexpr const char* kControlReportText =
    "The report path %1 holds a line break or another control character, which the batch file cannot keep "
    "on the line of the path: choose another report path%2.";
constexpr const char* kControlReadText =
    "The report path in the batch file %1 holds a control character, so it was not taken: choose a report "
    "path with Select File.";
constexpr const char* kDefaultReportText =
    " The file names no report where its report setting belongs, so the report is %1.";
constexpr const char* kNoBatchFileText = "The batch file %1 does not exist.  Select a file or create one with New.";
constexpr const char* kNoReportText = "The report %1 does not exist yet.  Start the batch run to write it.";

constexpr const char* kListChangedDuringEditText =
    "The sequence list was changed while %1 was open in the editor, and the file as saved does not hold "
    "those changes.\n\nLoad the list from the file?  (Yes gives up the list's changes; No keeps the list as it "
    "is, unsaved.)";
// Each filter string is made of caption and pattern pairs joined by bars. FileFilters turns it
// into the dialog's filters, and the first pair is listed first.
constexpr const char* kBatchFileFilter = "All Files (*.kvb)|*.kvb";
constexpr const char* kTextReportFilters = "Txt Files (*.txt)|*.txt|HTML documents (*.htm/html)|*.htm;*.html";
constexpr const char* kHtmlReportFilters = "HTML documents (*.htm/html)|*.htm;*.html|Txt Files (*.txt)|*.txt";

// Places a control in twips on its parent and hands the same pointer back, so that creating and
// placing a control fits in one expression.
template <typename Control>
Control* Place(Control* control, int left, int top, int width, int height) {
    PlaceInTwips(control, left, top, width, height);
    return control;
}

// Labels default to a height of 240 twips. The parent takes ownership of the new label.
QLabel* Label(QWidget* parent, const QString& caption, int left, int top, int width, int height = 240) {
    return Place(new QLabel(caption, parent), left, top, width, height);
}

// Buttons default to a height of 375 twips, the size shared by most buttons of the panel.
CommandButton* Button(QWidget* parent, const QString& caption, int left, int top, int width, int height = 375) {
    return Place(new CommandButton(caption, parent), left, top, width, height);
}

// Every bar in the Progress frame stands at the same left edge and width, and only its top
// changes. It starts empty at 0 of the given maximum.
QProgressBar* Bar(QWidget* parent, int maximum, int top) {
    auto* bar = Place(new QProgressBar(parent), 1200, top, 4200, 300);
    bar->setRange(0, maximum);
    bar->setValue(0);
    return bar;
}

// The sequence list draws its TABs at the stops of its column heading: the heading's
// "Species/stock" stands at the third stop (behind the label, the units and the regeneration),
// so a stop is a third of the heading's width up to that word. Qt's own stops, a fixed 80
// pixels, would leave the columns far from their headings.
class HeadingTabsDelegate : public QStyledItemDelegate {
public:
    // Holds a reference to the heading label, which must outlive the delegate. Both belong to the
    // same group box, and the delegate is parented to the list inside it.
    HeadingTabsDelegate(const QLabel& heading, QObject* parent) : QStyledItemDelegate(parent), heading_(heading) {}

    // If the heading lost the word, indexOf gives -1 and left(-1) gives the whole heading, so the
    // stop becomes a third of the full width. For example, if the text before "Species/stock"
    // measures 240 pixels in the heading's font, each stop is 80 pixels.
    qreal TabStop() const {
        const QString text = heading_.text();
        const qsizetype species = text.indexOf(QStringLiteral("Species/stock"));
        return QFontMetricsF(heading_.font()).horizontalAdvance(text.left(species)) / 3;
    }

    // The style first draws the item's background, selection and focus with the text removed. The
    // text is then drawn separately so that its TABs land on the heading's stops.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem item(option);
        initStyleOption(&item, index);
        const QString text = item.text;
        item.text.clear();
        const QWidget* widget = item.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
        // The text rectangle is narrowed on each side by the focus-frame margin plus one pixel, so
        // the text does not touch the focus frame.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect area =
            style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget).adjusted(margin, 0, -margin, 0);
        // Disabled items use the disabled colour group, and selected items use the
        // highlighted-text role, so the text still contrasts with the selection colour.
        const QPalette::ColorGroup group =
            (item.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
        const QPalette::ColorRole role =
            (item.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;
        QTextOption layout(Qt::AlignLeft | Qt::AlignVCenter);
        layout.setWrapMode(QTextOption::NoWrap);
        layout.setTabStopDistance(TabStop());
        painter->save();
        painter->setFont(item.font);
        painter->setPen(item.palette.color(group, role));
        painter->drawText(QRectF(area), text, layout);
        painter->restore();
    }

    // Every entry is one line in the list's font, and the list asks again for every entry
    // whenever one is added: the height is measured once, each text's width once.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The height comes from the base delegate for the first item asked about and is reused for
        // every later one.
        if (height_ < 0) height_ = QStyledItemDelegate::sizeHint(option, index).height();
        const QString text = index.data().toString();
        auto known = widths_.constFind(text);
        if (known == widths_.cend()) {
            // The width cache is emptied once it holds more than 4096 texts, so a long session of
            // edits cannot grow it without limit.
            if (widths_.size() > 4096) widths_.clear();
            const QFontMetrics metrics(option.font);
            // The width is measured with TABs expanded at the same stop that paint uses, plus 8
            // pixels of slack, so the horizontal scroll range covers the last column.
            known = widths_.insert(
                text, metrics.size(Qt::TextSingleLine | Qt::TextExpandTabs, text, qRound(TabStop())).width() + 8);
        }
        return {*known, height_};
    }

private:
    const QLabel& heading_;
    // Both caches are mutable because sizeHint is const yet fills them on first use. A height of
    // -1 means not yet measured.
    mutable int height_ = -1;
    mutable QHash<QString, int> widths_;
};

// Paths reach the plain functions as the file system's bytes.
std::string PathBytes(const QString& path) { return QFile::encodeName(path).toStdString(); }
// decodeName reverses encodeName, so PathOf(PathBytes(p)) gives p back for any path the local file
// system encoding can hold.
QString PathOf(const std::string& bytes) { return QFile::decodeName(bytes.c_str()); }

// A sequence that FormatSequenceForList cannot format is listed as an empty row rather than being
// dropped, so rows and state entries stay in step.
QString ListText(const std::string& sequence) {
    return FromLatin1Text(FormatSequenceForList(sequence).value_or(std::string()));
}

// True for the two texts the report box shows when it holds no real path. The HTML switch must not
// give these an extension.
bool IsPlaceholder(const QString& text) {
    return text == QLatin1String(kNoOutputSelected) || text == QLatin1String(kOutputError);
}

}  // namespace

// Checks each UTF-16 unit of the path, so a line break anywhere in the name makes it true. Paths
// chosen in a dialog are checked here before they are stored.
bool ReportPathHoldsControl(const QString& path) {
    return std::any_of(path.cbegin(), path.cend(), [](QChar c) { return IsControlCharacter(c.unicode()); });
}

// Controls must exist before handlers are connected, because ConnectHandlers assigns callbacks to
// the members BuildControls creates.
BatchPanel::BatchPanel(BatchPanelHost& host, QWidget* parent)
    : QGroupBox(QStringLiteral("Batch Run"), parent), host_(host) {
    setObjectName(QStringLiteral("Batch"));
    BuildControls();
    ConnectHandlers();
}

// Where each control stands, in twips of the 8655 x 7335 frame.
void BatchPanel::BuildControls() {
    // Each group box is placed on the panel, and its own controls use twips measured from that
    // group box, not from the panel.
    Batch_FilePath = Place(new QGroupBox(QStringLiteral("Batch Sequence File (input)"), this), 120, 240, 8415, 660);
    batch_in = Place(new TextBox(Batch_FilePath), 120, 240, 5415, 315);
    batch_in->setText(QLatin1String(kNoInputSelected));
    batchFileBtn = Button(Batch_FilePath, QStringLiteral("Select File"), 5640, 210, 1215);
    newBatBtn = Button(Batch_FilePath, QStringLiteral("New"), 6930, 210, 660);
    editBatBtn = Button(Batch_FilePath, QStringLiteral("Edit"), 7665, 210, 630);
    // Edit, View, gridlines, the sequence buttons and Start begin disabled. UpdateBatchButtons or
    // the HTML switch enables them once a path or selection makes them usable.
    editBatBtn->setEnabled(false);

    Batch_OutputPath = Place(new QGroupBox(QStringLiteral("Output Path and File"), this), 120, 960, 8415, 960);
    batch_out = Place(new TextBox(Batch_OutputPath), 120, 240, 5415, 315);
    batch_out->setText(QLatin1String(kNoOutputSelected));
    outFileBtn = Button(Batch_OutputPath, QStringLiteral("Select File"), 5640, 210, 1215);
    viewBatBtn = Button(Batch_OutputPath, QStringLiteral("View"), 6930, 210, 1365);
    viewBatBtn->setEnabled(false);
    batchHTML = Place(new CheckBox(QStringLiteral("HTML"), Batch_OutputPath), 120, 615, 900, 255);
    chkBorder = Place(new CheckBox(QStringLiteral("Apply gridlines to data cells"), Batch_OutputPath), 1140, 615,
                      3000, 255);
    chkBorder->setEnabled(false);

    // The list lies under the whole of its column heading, so that its columns can stand under
    // the heading's words; its buttons and the plot-label editor come below it.
    Batch_Sequence = Place(new QGroupBox(QStringLiteral("Sequence"), this), 120, 1980, 8415, 3720);
    Label1 = Label(Batch_Sequence,
                   QStringLiteral("Plot#      Unit   Regen             Species/stock      Site              "
                                  "Rotation        Treatments"),
                   180, 240, 8115, 225);
    Batch_Seq = Place(new ListBox(Batch_Sequence), 120, 480, 8175, 1380);
    QFont listFont = Batch_Seq->font();
    listFont.setFamily(QStringLiteral("Times New Roman"));
    listFont.setStyleHint(QFont::Serif);
    Batch_Seq->setFont(listFont);
    // The delegate reads Label1's text and font each time it paints, so changing the heading text
    // moves the list's columns with it.
    Batch_Seq->setItemDelegate(new HeadingTabsDelegate(*Label1, Batch_Seq));
    Copy_Seq_Btn = Button(Batch_Sequence, QStringLiteral("Copy and Create New"), 120, 1935, 2665);
    Append_Make_Btn = Button(Batch_Sequence, QStringLiteral("Create Sequence To Append"), 2875, 1935, 2665);
    Append_Make_Btn->setEnabled(false);
    editSeqBtn = Button(Batch_Sequence, QStringLiteral("Edit Selected Sequence"), 5630, 1935, 2665);
    editSeqBtn->setEnabled(false);
    Del_Seq_Btn = Button(Batch_Sequence, QStringLiteral("Delete Selected Sequence"), 120, 2385, 2665);
    Del_Seq_Btn->setEnabled(false);
    PlotNum_btn = Button(Batch_Sequence, QStringLiteral("Edit Plot Number"), 2875, 2385, 2665);
    PlotNum_btn->setEnabled(false);
    Label8 = Label(Batch_Sequence,
                   QStringLiteral("Pressing DELETE will remove the Selected item. Pressing INSERT will let you add "
                                  "an item."),
                   120, 2835, 8175, 225);
    Label7 = Label(Batch_Sequence, QStringLiteral("Double Clicking on an item in the list will let you edit it."),
                   120, 3075, 8175, 225);
    Label9 = Label(Batch_Sequence, QStringLiteral("Enter Plot Number:"), 120, 3375, 1860, 255);
    plotn = Place(new TextBox(Batch_Sequence), 2040, 3330, 1800, 315);
    ok_btn = Button(Batch_Sequence, QStringLiteral("OK"), 3960, 3315, 735, 345);
    can_btn = Button(Batch_Sequence, QStringLiteral("Cancel"), 4800, 3315, 855, 345);
    // The plot-label row stays hidden until Edit Plot Number is pressed.
    ShowPlotLabelEditor(false);

    Progress = Place(new QGroupBox(QStringLiteral("Progress"), this), 120, 5760, 5655, 1500);
    Label(Progress, QStringLiteral("Softwood :"), 120, 300, 1065);
    // The softwood and hardwood bars run from 0 to 50 and the overall bar from 0 to 100. Whatever
    // feeds them during a run must keep to these ranges.
    SwdProg = Bar(Progress, 50, 270);
    Label(Progress, QStringLiteral("Hardwood :"), 120, 690, 1065);
    HwdProg = Bar(Progress, 50, 660);
    Label(Progress, QStringLiteral("Overall :"), 120, 1080, 1065);
    TotalProg = Bar(Progress, 100, 1050);

    Cancel_Btn_Bat = Button(this, QStringLiteral("Cancel"), 5940, 6765, 1215, 495);
    StartBtn_Bat = Button(this, QStringLiteral("Start"), 7320, 6765, 1215, 495);
    StartBtn_Bat->setEnabled(false);
}

void BatchPanel::ConnectHandlers() {
    // Any change in either path box, typed or set in code, recomputes which buttons are enabled.
    batch_in->onChange = [this] { UpdateBatchButtons(); };
    batch_out->onChange = [this] { UpdateBatchButtons(); };
    batchFileBtn->onClick = [this] { batchFileBtn_Click(); };
    newBatBtn->onClick = [this] { newBatBtn_Click(); };
    editBatBtn->onClick = [this] { editBatBtn_Click(); };
    outFileBtn->onClick = [this] { outFileBtn_Click(); };
    viewBatBtn->onClick = [this] { viewBatBtn_Click(); };
    batchHTML->onClick = [this] { batchHTML_Click(); };
    Batch_Seq->onClick = [this] { Batch_Seq_Click(); };
    connect(Batch_Seq, &QListWidget::itemDoubleClicked, this, [this] { Batch_Seq_DblClick(); });
    // DELETE and INSERT type no character, so the list's key handler never sees them.
    Batch_Seq->installEventFilter(this);
    Copy_Seq_Btn->onClick = [this] { Copy_Seq_Btn_Click(); };
    // Creating and editing sequences belong to the host window; the panel only passes the click
    // on.
    Append_Make_Btn->onClick = [this] { host_.CreateSequenceToAppend(); };
    editSeqBtn->onClick = [this] { host_.EditSelectedSequence(); };
    Del_Seq_Btn->onClick = [this] { Del_Seq_Btn_Click(); };
    PlotNum_btn->onClick = [this] { PlotNum_btn_Click(); };
    ok_btn->onClick = [this] { ok_btn_Click(); };
    can_btn->onClick = [this] { can_btn_Click(); };
    StartBtn_Bat->onClick = [this] { StartBtn_Bat_Click(); };
    Cancel_Btn_Bat->onClick = [this] { Cancel_Btn_Bat_Click(); };
}

bool BatchPanel::eventFilter(QObject* watched, QEvent* event) {
    // Only DELETE and INSERT pressed on the list are taken. Returning true keeps the list from
    // also acting on them, and every other event goes on to the base filter.
    if (watched == Batch_Seq && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Delete || key == Qt::Key_Insert) {
            Batch_Seq_KeyDown(key);
            return true;
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

// A message with no title is shown without an icon, and one with a title gets the exclamation
// icon. Every message has just the OK button.
void BatchPanel::Tell(const QString& text, const QString& title) {
    ShowMessage(this, {text, title, title.isEmpty() ? MessageIcon::None : MessageIcon::Exclamation,
                       MessageButtons::Ok});
}

void BatchPanel::ResetProgress() {
    SwdProg->setValue(0);
    HwdProg->setValue(0);
    TotalProg->setValue(0);
}

// ---- Batch sequence file ------------------------------------------------------------------

void BatchPanel::NewBatch() {
    FileDialogRequest request;
    request.title = QStringLiteral("Save As");
    request.fileName = dialogFileName_;
    request.filters = FileFilters(QLatin1String(kBatchFileFilter));
    request.defaultSuffix = QStringLiteral("kvb");
    request.confirmOverwrite = true;
    // confirmOverwrite asks before an existing file is replaced, because the new batch is written
    // over the chosen path.
    const FileDialogResult chosen = CurrentServices().files->Save(this, request);
    // A cancelled dialog leaves the list and its unsaved changes as they were, so that the
    // close question and Save still know about them.
    if (chosen.cancelled()) return;
    dialogFileName_ = chosen.path;
    batch_in->setText(chosen.path);
    // The new file holds only an output line for the default report, in the format the HTML box
    // selects, and no sequences.
    const std::string header = BatchFileText(batchHTML->value() ? "output default html" : "output default txt", {});
    QString error;
    if (!SaveFileBytes(chosen.path, header)) {
        Tell(QLatin1String(kSaveFailedText));
        return;
    }
    // The editor is awaited so that the sequences the user types are in the file when
    // LoadBatchFile reads it. If the editor cannot be started, the header file stays on disk but
    // is not loaded.
    if (EditTextFileAndWait(chosen.path, &error) == EditResult::Failed) {
        Tell(QLatin1String(kNewBatchFailedText));
        return;
    }
    LoadBatchFile(chosen.path);
    // LoadBatchFile sets the save path to this file, but New clears it again. After New,
    // SavePathWithoutAsking falls back to the input box's text.
    state.BatchModified = false;
    state.BatchSavePath.clear();
}

void BatchPanel::LoadBatchFile(const QString& path) {
    // The list is emptied in the widget and the state before anything is read, so a failed read
    // leaves an empty list rather than the previous file's sequences.
    host_.ShowBatchPanel();
    ResetProgress();
    batch_in->setText(path);
    Batch_Seq->clear();
    state.ClearSequences();

    const std::optional<std::string> bytes = ReadFileBytes(path);
    if (!bytes) {
        Tell(QLatin1String(kLoadFailedText));
        // The panel no longer shows what a save would write over another file.
        state.BatchModified = false;
        state.BatchSavePath.clear();
        // loadFailed_ keeps SavePathWithoutAsking from offering the input box's path, which now
        // names a file the panel could not read.
        loadFailed_ = true;
        UpdateBatchButtons();
        return;
    }
    const BatchFileContents contents = ReadBatchFile(*bytes);

    bool reportRefused = false;
    // A default report is made from the batch file's path; any other is the file's text. A
    // file that names no report at its place gets the default one: the report of the batch
    // loaded before is never kept, so that Start cannot write over it.
    const ReportSetting setting = ReportSettingOf(contents.output.value_or("default"), PathBytes(path));
    // A derived path came from the file system's own bytes. Only a path written in the file is
    // checked for control characters, and it is never put into the box.
    if (!setting.derived && HoldsControlCharacter(setting.path)) {
        // Not the report path of this batch: Start, and autorun, wait for one the user chooses.
        reportRefused = true;
        batch_out->setText(QLatin1String(kOutputError));
        Tell(QString::fromLatin1(kControlReadText).arg(QFileInfo(path).fileName()),
             QLatin1String(kBatchInputErrorTitle));
    } else {
        // Derived paths are decoded as file-system bytes, and written ones as the file's Latin-1
        // text. The HTML box changes only when the setting names a format.
        batch_out->setText(setting.derived ? PathOf(setting.path) : FromLatin1Text(setting.path));
        if (setting.html) batchHTML->setValue(*setting.html);
    }
    for (std::size_t i = 0; i < contents.sequences.size(); ++i) {
        // Each sequence is added to the state with its plot label and an empty third value. Its
        // list text is the reader's own, so the file's layout is shown as read.
        state.Append(contents.sequences[i], contents.plotLabels[i], std::string());
        Batch_Seq->addItem(FromLatin1Text(contents.listTexts[i]));
    }
    UpdateBatchButtons();

    // Lines left out and sequences that cannot run are named, with how many there are.
    state.LeftOut = contents.leftOut;
    state.HeaderNotes = contents.headerNotes;
    const bool linesLeftOut = !contents.leftOut.empty();
    const BatchLoadProblems problems = BatchLoadMessage(contents, AdvancedMode());
    const QString name = QFileInfo(path).fileName();
    if (!problems.messagePieces.empty()) {
        QString text;
        for (std::size_t i = 0; i < problems.messagePieces.size(); ++i) {
            // The file name is put between pieces, not before the first. Pieces [a, b, c] become a
            // + name + b + name + c.
            if (i > 0) text += name;
            text += FromLatin1Text(problems.messagePieces[i]);
        }
        // The autorun note is added only when the file asked to run and an unreadable line stopped
        // it. The default-report note names the report the box now shows.
        if (contents.autorun && contents.firstUnreadableLine != 0) text += QLatin1String(kNoAutorunText);
        if (!contents.output) text += QString::fromLatin1(kDefaultReportText).arg(batch_out->text());
        Tell(text, QLatin1String(kBatchInputErrorTitle));
    }
    if (contents.tooManySequences) {
        QString text = QString::fromLatin1(kTooManyLoadedText).arg(name).arg(kMaxSequences);
        // The autorun note is added here only when firstUnreadableLine is zero. In the other case
        // the problems message above carries it, so one file does not report it twice.
        if (contents.autorun && contents.firstUnreadableLine == 0) text += QLatin1String(kNoAutorunText);
        Tell(text, QLatin1String(kBatchInputErrorTitle));
    }
    // The list and the lines it could not show are the file: a save gives it back whole.
    loadFailed_ = false;
    state.BatchModified = false;
    // The save path is the file just read, so a save without asking writes back over it.
    state.BatchSavePath = PathBytes(path);
    // A batch that cannot run was named above: autorun would only refuse it once more. A run
    // of a file with lines left out would write a report without them.
    if (contents.autorun && !reportRefused && problems.cannotRun == 0 && !linesLeftOut && RunBatch) RunBatch(*this);
}

bool BatchPanel::SaveBatchFile(const QString& path) {
    // The default report is judged against the file being written, so that a save under
    // another name keeps the report where it is. Any other report path is written as text.
    std::string outputLine = BatchOutputLine(PathBytes(path), PathBytes(batch_out->text()));
    if (outputLine != "output default txt" && outputLine != "output default html") {
        const std::optional<std::string> report = ToLatin1Text(batch_out->text());
        // Each refusal returns false before the file is touched, so the state stays modified and
        // the file on disk keeps its old contents.
        if (!report) {
            Tell(QString::fromLatin1(kNotLatin1ReportText).arg(batch_out->text()), QStringLiteral("Save Error"));
            return false;
        }
        // A comma is refused because the reader would end the path there. For example, "out,1.txt"
        // would be read back as "out".
        if (report->find(',') != std::string::npos) {
            Tell(QString::fromLatin1(kCommaReportText).arg(batch_out->text()), QStringLiteral("Save Error"));
            return false;
        }
        if (HoldsControlCharacter(*report)) {
            Tell(QString::fromLatin1(kControlReportText).arg(batch_out->text(), QStringLiteral(" before saving")),
                 QStringLiteral("Save Error"));
            return false;
        }
        outputLine = "output " + *report;
    }
    // The state's sequences are written with the left-out lines and header notes, so lines the
    // list could not show are kept in the file.
    if (!SaveFileBytes(path, BatchFileText(outputLine, state.Sequences(), state.LeftOut, state.HeaderNotes))) {
        Tell(QLatin1String(kSaveFailedText));
        return false;
    }
    state.BatchModified = false;
    state.BatchSavePath = PathBytes(path);
    // A successful save makes the written path the batch in the input box and clears loadFailed_,
    // since the panel's contents now match a file.
    loadFailed_ = false;
    batch_in->setText(path);
    return true;
}

void BatchPanel::AppendRunToBatchFile(const QString& path) {
    const std::string woodType = host_.StandWoodType();
    const PlotRecord record = host_.StandRecord();
    const bool exists = QFileInfo::exists(path);
    // Loading the extended file would replace list changes not yet saved, and name its
    // left-out lines once more; the stand then joins the list as it stands, behind the lines
    // left out at the end of the file, as in the file.
    const bool keepList = (state.BatchModified || !state.LeftOut.empty()) && path == batch_in->text();
    // When the list is kept, a full list is refused before the file is written, so the file and
    // the list cannot end up holding different sequences.
    if (keepList && state.Count == kMaxSequences) {
        Tell(QString::fromLatin1(kListFullText).arg(kMaxSequences), QLatin1String(kBatchInputErrorTitle));
        return;
    }
    std::string bytes;
    if (exists) {
        const std::optional<std::string> old = ReadFileBytes(path);
        if (!old) {
            Tell(QLatin1String(kAppendFailedText));
            return;
        }
        const BatchFileContents contents = ReadBatchFile(*old);
        // The count comes from the file's own sequences, not from the list. For example, with
        // kMaxSequences sequences already in the file, nothing is written.
        if (contents.sequences.size() >= kMaxSequences) {
            Tell(QString::fromLatin1(kFileFullText).arg(QFileInfo(path).fileName()).arg(kMaxSequences),
                 QLatin1String(kBatchInputErrorTitle));
            return;
        }
        bytes = *old;
    }
    // A missing file starts from empty bytes, so the appended text alone makes the new file.
    // AppendedSequenceBytes is given the existing bytes so it can fit the new line to them.
    bytes += AppendedSequenceBytes(bytes, woodType, record.Text());
    if (!SaveFileBytes(path, bytes)) {
        Tell(QLatin1String(kAppendFailedText));
        return;
    }
    // The message names the path in full and says whether an existing file was extended or a new
    // one created.
    Tell(QLatin1String(exists ? kAppendedText : kCreatedText) + path);
    if (!keepList) {
        LoadBatchFile(path);
        return;
    }
    host_.ShowBatchPanel();
    // The appended stand gets a blank plot label, the same " " that is given in the line written
    // to the file.
    const std::string sequence = SequenceLineText({" ", woodType, record});
    state.Append(sequence, " ", std::string());
    Batch_Seq->addItem(ListText(sequence));
    UpdateBatchButtons();
}

void BatchPanel::NewBatchFile() {
    // Start is disabled at once, because the boxes are about to be emptied and NewBatch may be
    // cancelled.
    StartBtn_Bat->setEnabled(false);
    batch_in->setText(QString());
    batch_out->setText(QString());
    Batch_Seq->clear();
    state.ClearSequences();
    loadFailed_ = false;
    // The emptied list is no batch that Save or the close question could keep.
    state.BatchModified = false;
    state.BatchSavePath.clear();
    // If the Save As dialog is cancelled, the panel is left empty with no save path.
    NewBatch();
    UpdateBatchButtons();
}

QString BatchPanel::SavePathWithoutAsking() const {
    // The path of the last load or save comes first. Otherwise the input box's text is used,
    // unless the last load failed, in which case an empty string means the caller must ask for a
    // path.
    if (!state.BatchSavePath.empty()) return PathOf(state.BatchSavePath);
    return loadFailed_ ? QString() : batch_in->text();
}

QString BatchPanel::InputPath() const { return batch_in->text(); }

bool BatchPanel::StartEnabled() const { return StartBtn_Bat->isEnabled(); }

bool BatchPanel::Gridlines() const { return chkBorder->value(); }

void BatchPanel::ShowSequenceText(int position) {
    // Rewrites one row from the state after its sequence or plot label changed. The position must
    // be a valid row.
    Batch_Seq->item(position)->setText(ListText(state.Seqs[static_cast<std::size_t>(position)]));
}

// ---- Buttons ------------------------------------------------------------------------------

void BatchPanel::SetSequenceButtonsEnabled(bool enabled) {
    // Plot number, edit, delete and copy are enabled or disabled together, as they all act on the
    // selected sequence.
    for (CommandButton* button : {PlotNum_btn, editSeqBtn, Del_Seq_Btn, Copy_Seq_Btn}) button->setEnabled(enabled);
}

void BatchPanel::UpdateBatchButtons() {
    // BatchButtonsFor decides from the two paths as file-system bytes and whether a row is
    // selected. The panel only applies the result.
    const BatchButtons buttons =
        BatchButtonsFor(PathBytes(batch_in->text()), PathBytes(batch_out->text()), Batch_Seq->listIndex() >= 0);
    editBatBtn->setEnabled(buttons.editBatBtn);
    Append_Make_Btn->setEnabled(buttons.appendMakeBtn);
    // These four buttons are re-enabled whatever the paths are, which undoes a
    // SetBatchControlsEnabled(false).
    for (CommandButton* button : {batchFileBtn, newBatBtn, outFileBtn, Cancel_Btn_Bat}) button->setEnabled(true);
    viewBatBtn->setEnabled(buttons.viewBatBtn);
    StartBtn_Bat->setEnabled(buttons.startBtn);
    SetSequenceButtonsEnabled(buttons.sequenceButtons);
}

void BatchPanel::SetBatchControlsEnabled(bool enabled) {
    for (CommandButton* button : {StartBtn_Bat, Cancel_Btn_Bat, batchFileBtn, newBatBtn, outFileBtn})
        button->setEnabled(enabled);
    // The host's menus are switched with the panel's own controls, so one call locks or frees the
    // whole window.
    host_.SetMenusEnabled(enabled);
    viewBatBtn->setEnabled(enabled);
    editBatBtn->setEnabled(enabled);
}

void BatchPanel::batchFileBtn_Click() {
    FileDialogRequest request;
    request.title = QStringLiteral("Open");
    request.startFolder = ProgramFolder();
    request.fileName = dialogFileName_;
    request.filters = FileFilters(QLatin1String(kBatchFileFilter));
    const FileDialogResult chosen = CurrentServices().files->Open(this, request);
    if (chosen.cancelled()) return;
    // The chosen name is remembered for the next dialog even if the host then refuses to replace
    // the list.
    dialogFileName_ = chosen.path;
    // The host decides whether the current list may be given up, for example by asking about
    // unsaved changes, before anything is loaded.
    if (!host_.BatchListMayBeReplaced()) return;
    LoadBatchFile(chosen.path);
    UpdateBatchButtons();
}

void BatchPanel::newBatBtn_Click() {
    NewBatch();
    UpdateBatchButtons();
}

void BatchPanel::editBatBtn_Click() {
    const QString path = batch_in->text();
    if (!QFileInfo(path).isFile()) {
        Tell(QString::fromLatin1(kNoBatchFileText).arg(path), QLatin1String(kBatchInputErrorTitle));
        return;
    }
    // The list is loaded again from the edited file when the editor closes.
    if (!host_.BatchListMayBeReplaced()) return;
    // The list is copied before the editor opens, so changes made to it while the editor is open
    // can be found when it closes.
    const std::vector<std::string> before = state.Sequences();
    QString error;
    switch (EditTextFileAndWait(path, &error)) {
        case EditResult::Closed:
            // The file is reloaded after the edit unless the user chose to keep list changes the
            // saved file does not hold.
            if (!KeepListChangedDuringEdit(before)) LoadBatchFile(batch_in->text());
            return;
        case EditResult::AlreadyOpen:
            return;  // the Edit that opened that editor reloads the file when it closes
        case EditResult::Failed:
            Tell(QLatin1String(kEditorMissingText));
            return;
    }
}

// The list was changed while its file was open in the editor (a sequence deleted or copied
// meanwhile), and the file as saved does not hold those changes: loading it again would give
// them up without a word, so the user decides.
bool BatchPanel::KeepListChangedDuringEdit(const std::vector<std::string>& before) {
    // The list is not kept when nothing was modified or the sequences equal the copy taken before
    // the edit. It is also not kept when the file as saved already holds exactly the list's
    // sequences.
    if (!state.BatchModified || state.Sequences() == before) return false;
    const std::optional<std::string> bytes = ReadFileBytes(batch_in->text());
    if (bytes && ReadBatchFile(*bytes).sequences == state.Sequences()) return false;
    const MessageAnswer answer =
        ShowMessage(this, {QString::fromLatin1(kListChangedDuringEditText).arg(QFileInfo(batch_in->text()).fileName()),
                           QLatin1String(kBatchInputErrorTitle), MessageIcon::Exclamation, MessageButtons::YesNo});
    // Yes returns false and so reloads the file. No returns true and keeps the list.
    return answer == MessageAnswer::No;
}

void BatchPanel::outFileBtn_Click() {
    FileDialogRequest request;
    request.title = QStringLiteral("Save As");
    // The filter order follows the HTML box, so the dialog offers the current format first.
    request.filters = FileFilters(QLatin1String(batchHTML->value() ? kHtmlReportFilters : kTextReportFilters));
    request.confirmOverwrite = true;
    const FileDialogResult chosen = CurrentServices().files->Save(this, request);
    if (chosen.cancelled()) return;
    // A path with a control character is refused before it reaches the box. The empty second
    // argument leaves the message without the "before saving" ending.
    if (ReportPathHoldsControl(chosen.path)) {
        Tell(QString::fromLatin1(kControlReportText).arg(chosen.path, QString()), QLatin1String(kBatchInputErrorTitle));
        return;
    }
    batch_out->setText(chosen.path);
    // The HTML box follows the chosen extension, so picking a .htm name turns HTML on.
    batchHTML->setValue(IsHtmlExtension(ReportExtension(PathBytes(chosen.path))));
    state.BatchModified = true;
    UpdateBatchButtons();
}

void BatchPanel::viewBatBtn_Click() {
    const QString path = batch_out->text();
    if (!QFileInfo(path).isFile()) {
        Tell(QString::fromLatin1(kNoReportText).arg(path), QStringLiteral("View"));
        return;
    }
    QString error;
    if (EditTextFileAndWait(path, &error) == EditResult::Failed) Tell(QLatin1String(kEditorMissingText));
}

void BatchPanel::batchHTML_Click() {
    state.BatchModified = true;
    const bool html = batchHTML->value();
    // Gridlines apply only to HTML reports, so the gridlines box is usable only while HTML is on.
    chkBorder->setEnabled(html);
    const QString report = batch_out->text();
    // An empty box or a placeholder text is left as it is, but the state is still marked modified.
    if (report.isEmpty() || IsPlaceholder(report)) return;
    // The report keeps its name and takes the extension of the chosen format, as
    // WithReportExtension gives it.
    batch_out->setText(PathOf(WithReportExtension(PathBytes(report), html)));
}

// ---- Sequence list ------------------------------------------------------------------------

void BatchPanel::Batch_Seq_Click() { SetSequenceButtonsEnabled(Batch_Seq->count() > 0); }

void BatchPanel::Batch_Seq_DblClick() { host_.EditSelectedSequence(); }

void BatchPanel::Batch_Seq_KeyDown(int key) {
    // DELETE acts only with a row selected. INSERT acts only while the Create Sequence To Append
    // button is enabled.
    if (key == Qt::Key_Delete && Batch_Seq->listIndex() >= 0) Del_Seq_Btn_Click();
    // As its button: append mode needs a batch file to append to, or Append To Batch would
    // create a file named after the box's placeholder.
    else if (key == Qt::Key_Insert && Append_Make_Btn->isEnabled()) host_.CreateSequenceToAppend();
}

void BatchPanel::Del_Seq_Btn_Click() {
    state.BatchModified = true;
    const int index = Batch_Seq->listIndex();
    if (index < 0) return;
    // takeItem removes the row from the list and hands it back, so it is deleted here. The state
    // entry at the same index is removed next.
    delete Batch_Seq->takeItem(index);
    const int next = state.Delete(static_cast<std::size_t>(index));
    // state.Delete returns the row to select after the removal. A negative result means there is
    // none, and the buttons are recomputed for a list with no selection.
    if (next >= 0) Batch_Seq->setListIndex(next);
    else UpdateBatchButtons();
}

void BatchPanel::Copy_Seq_Btn_Click() {
    const int index = Batch_Seq->listIndex();
    if (index < 0) return;
    // A full list is refused by state.Copy, which returns false, and the widget is left unchanged.
    if (!state.Copy(static_cast<std::size_t>(index))) {
        Tell(QString::fromLatin1(kListFullText).arg(kMaxSequences), QLatin1String(kBatchInputErrorTitle));
        return;
    }
    // The copy is added at the end of the list. For example, copying from a list of 3 puts the new
    // row at index 3 and selects it.
    const std::size_t copy = state.Count - 1;
    Batch_Seq->addItem(ListText(state.Seqs[copy]));
    Batch_Seq->setListIndex(static_cast<int>(copy));
    state.BatchModified = true;
}

// ---- Plot-label editor --------------------------------------------------------------------

void BatchPanel::ShowPlotLabelEditor(bool shown) {
    // The label, text box, OK and Cancel are shown and hidden together as one editor row.
    for (QWidget* control : {static_cast<QWidget*>(Label9), static_cast<QWidget*>(plotn),
                             static_cast<QWidget*>(ok_btn), static_cast<QWidget*>(can_btn)})
        control->setVisible(shown);
}

void BatchPanel::PlotNum_btn_Click() {
    const int index = Batch_Seq->listIndex();
    if (index < 0) return;
    ShowPlotLabelEditor(true);
    const std::string& label = state.PlotNums[static_cast<std::size_t>(index)];
    // An empty label leaves whatever text the box holds. Otherwise the stored label is shown with
    // all of its text selected, so typing replaces it.
    if (!label.empty()) plotn->setText(FromLatin1Text(label));
    MoveFocusTo(plotn);
    if (!label.empty()) plotn->selectAllText();
}

void BatchPanel::ok_btn_Click() {
    const int index = Batch_Seq->listIndex();
    if (index < 0) {
        // The sequence the label was meant for is no longer selected: nothing is stored.
        can_btn_Click();
        return;
    }
    // The label must fit the file's Latin-1 text and pass PlotLabelRefusal. Either refusal keeps
    // the editor open with the typed text.
    const std::optional<std::string> label = ToLatin1Text(plotn->text());
    if (!label) {
        Tell(QLatin1String(kNotLatin1PlotText), QLatin1String(kBatchInputErrorTitle));
        return;
    }
    if (const std::string refusal = PlotLabelRefusal(*label); !refusal.empty()) {
        Tell(QString::fromLatin1(refusal), QLatin1String(kBatchInputErrorTitle));
        return;
    }
    state.BatchModified = true;
    const std::size_t position = static_cast<std::size_t>(index);
    // The label goes into the state and the row is redrawn from it. The editor is then cleared and
    // hidden, and the same row is selected again.
    state.SetPlotLabel(position, *label);
    ShowSequenceText(index);
    plotn->setText(QString());
    ShowPlotLabelEditor(false);
    Batch_Seq->setListIndex(index);
}

void BatchPanel::can_btn_Click() {
    plotn->setText(QString());
    ShowPlotLabelEditor(false);
}

// ---- Start, Cancel, Append To Batch -------------------------------------------------------

void BatchPanel::StartBtn_Bat_Click() {
    // The bars are cleared even when the run is refused below.
    ResetProgress();
    // Only the no-output placeholder is checked here; the error placeholder is not tested at this
    // point.
    if (batch_out->text() == QLatin1String(kNoOutputSelected)) {
        Tell(QLatin1String(kNoOutputText));
        return;
    }
    if (Batch_Seq->count() == 0) {
        Tell(QLatin1String(kNoSequencesText));
        return;
    }
    if (RunBatch) RunBatch(*this);
}

void BatchPanel::Cancel_Btn_Bat_Click() {
    if (CancelWaitingRun) {
        // The callback is cleared before it is called, so it runs once, and a new one it sets
        // while running is kept.
        std::exchange(CancelWaitingRun, nullptr)();
        return;
    }
    // With no run waiting, Cancel leaves the batch panel for the single-run panel.
    host_.ShowSingleRunPanel();
}

void BatchPanel::AppendToBatch_Mnu_Click() {
    FileDialogRequest request;
    request.title = QStringLiteral("Save As");
    request.startFolder = ProgramFolder();
    request.fileName = dialogFileName_;
    request.filters = FileFilters(QLatin1String(kBatchFileFilter));
    // Overwrite is not confirmed here, because an existing file is extended rather than replaced.
    request.confirmOverwrite = false;
    const FileDialogResult chosen = CurrentServices().files->Save(this, request);
    if (chosen.cancelled()) return;
    dialogFileName_ = chosen.path;
    AppendRunToBatchFile(chosen.path);
}

}  // namespace kvr

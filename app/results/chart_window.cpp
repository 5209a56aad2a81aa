#include "chart_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QPaintDevice>
#include <QScreen>

#include <cmath>
#include <utility>

#include "chart_export.h"
#include "chart_options_window.h"
#include "number_text.h"
#include "proportional_layout.h"
#include "results_window.h"
#include "services.h"
#include "twips.h"
#include "window_order.h"

namespace kvr {
namespace {

// The design layout (twips): the chart fills the left part, the buttons stand in a column
// along the right edge.
constexpr int kFormWidth = 10800;
constexpr int kFormHeight = 7200;
constexpr int kChartWidth = 8880;
constexpr int kButtonLeft = 9000;
constexpr int kButtonWidth = 1680;
constexpr int kButtonHeight = 495;
constexpr int kButtonTop = 240;
constexpr int kButtonStep = 720;

ChartRedraws& Redraws() {
    static ChartRedraws redraws;
    return redraws;
}

QPointer<Chart_Frm>& TheChartWindow() {
    static QPointer<Chart_Frm> window;
    return window;
}

// Whole twips of a screen length in pixels, rounded to the nearest with halves to even.
int TwipsHalfEven(double twips) { return static_cast<int>(std::nearbyint(twips)); }

QString ResultsTitle() { return ResultsWindow().Title->text(); }

}  // namespace

ChartRedraws SetChartRedraws(ChartRedraws redraws) { return std::exchange(Redraws(), std::move(redraws)); }

void CalcRes(int& width, int& height) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->geometry().size() : QSize(1024, 768);
    width = size.width();
    height = size.height();
}

QString DataPointMessage(const ChartDescription& chart, int series, int row) {
    const auto label = [&](int column) { return QString::fromStdString(chart.data.ColumnLabel(column)); };
    const auto value = [&](int column) {
        const double* cell = chart.data.Cell(row, column);
        return cell ? QString::fromStdString(GeneralForm(*cell)) : QString();
    };
    QString key, x, y;
    if (chart.LineMode()) {
        key = label(chart.XColumnOf(series));
        x = value(chart.XColumnOf(series));
        y = value(chart.YColumnOf(series));
    } else {
        key = label(chart.YColumnOf(series));
        x = QString::fromStdString(chart.data.RowLabel(row));
        y = value(chart.YColumnOf(series));
    }
    return "Series: " + key + "\nYear: " + x + "\nValue: " + y;
}

Chart_Frm::Chart_Frm(QWidget* parent) : QWidget(parent, Qt::Window) {
    SetWindowFont(this);
    setObjectName("Chart_Frm");
    setWindowTitle("Chart");
    setAttribute(Qt::WA_DeleteOnClose);
    SetInteriorSizeInTwips(this, kFormWidth, kFormHeight);

    Chart = new ChartControl(this);
    Chart->setObjectName("Chart");
    PlaceInTwips(Chart, 0, 0, kChartWidth, kFormHeight);
    Chart->onPointSelected = [this](int series, int row) { Chart_PointSelected(series, row); };

    struct ButtonSpec {
        CommandButton** button;
        const char* name;
        const char* caption;
        void (Chart_Frm::*click)();
    };
    const ButtonSpec buttons[] = {
        {&Axis, "Axis", "Chart Options", &Chart_Frm::Axis_Click},
        {&Line_Btn, "Line_Btn", "XY Plot (Line)", &Chart_Frm::Line_Btn_Click},
        {&Bar_Btn, "Bar_Btn", "Bar", &Chart_Frm::Bar_Btn_Click},
        {&FullScreen, "FullScreen", "Full Screen", &Chart_Frm::FullScreen_Click},
        {&Print_Btn, "Print_Btn", "Print Graph", &Chart_Frm::Print_Btn_Click},
        {&Copy_Btn, "Copy_Btn", "Copy Graph", &Chart_Frm::Copy_Btn_Click},
        {&Save_Btn, "Save_Btn", "Save Graph", &Chart_Frm::Save_Btn_Click},
        {&Close_Btn, "Close_Btn", "Close", &Chart_Frm::Close_Btn_Click},
    };
    int top = kButtonTop;
    for (const ButtonSpec& spec : buttons) {
        auto* button = new CommandButton(spec.caption, this);
        button->setObjectName(spec.name);
        button->onClick = [this, click = spec.click] { (this->*click)(); };
        PlaceInTwips(button, kButtonLeft, top, kButtonWidth, kButtonHeight);
        top += kButtonStep;
        *spec.button = button;
    }
    KeepProportional(this);

    // Loading: topmost, the normal layout remembered, then placed centred across and with its
    // middle at 0.85 of the screen's half height.
    MakeTopmost(this);
    SavedButtonLeft = PixelsToTwips(Close_Btn->x());
    SavedChartWidth = PixelsToTwips(Chart->width());
    SavedChartHeight = PixelsToTwips(Chart->height());
    SavedChartTop = PixelsToTwips(Chart->y());
    SavedFormWidth = PixelsToTwips(width());
    SavedFormHeight = PixelsToTwips(height());
    int screenWidth = 0, screenHeight = 0;
    CalcRes(screenWidth, screenHeight);
    const double formTop = PixelsToTwips(screenHeight) * 0.85 / 2 - PixelsToTwips(frameGeometry().height()) / 2.0;
    const double formLeft = PixelsToTwips(screenWidth) / 2.0 - PixelsToTwips(frameGeometry().width()) / 2.0;
    move(TwipsToPixels(TwipsHalfEven(formLeft)), TwipsToPixels(TwipsHalfEven(formTop)));

    Redraw();
}

Chart_Frm::~Chart_Frm() = default;

std::vector<CommandButton*> Chart_Frm::Buttons() const {
    return {Close_Btn, Line_Btn, Bar_Btn, FullScreen, Print_Btn, Copy_Btn, Save_Btn, Axis};
}

void Chart_Frm::Redraw() { Chart->Draw(chart_); }

QString Chart_Frm::NormalCaption() const { return standTitle_ ? *standTitle_ : ResultsTitle(); }

void Chart_Frm::ShowChart() {
    Redraw();
    if (fullScreenTag_ == "No") setWindowTitle(NormalCaption());
    BringToTop(this);
    // What stands above the chart stays above it when a graph brings the chart up: the chart
    // options and every window made topmost to stand above the chart (the definitions, for one).
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != this && window->isVisible() && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
            window->raise();
        }
    }
}

void Chart_Frm::Enable_Legend(bool enable) {
    EnableLegend(chart_, enable);
    Redraw();
}

void Chart_Frm::Axis_Click() {
    Chart_Opt& options = ChartOptionsWindow();
    options.show();
    options.Reload_Click();
    MakeTopmost(&options);
    options.raise();
}

void Chart_Frm::Line_Btn_Click() {
    if (!LineMode() && Redraws().LineGraph) Redraws().LineGraph();
}

void Chart_Frm::Bar_Btn_Click() {
    if (LineMode() && Redraws().BarGraph) Redraws().BarGraph();
}

void Chart_Frm::PlaceButtons(int left) {
    for (CommandButton* button : Buttons()) button->move(TwipsToPixels(left), button->y());
}

// The full-screen layout over whatever the proportional layout made of the maximized window:
// the button column at 12.5/15 of the screen width, the chart 11.5/15 of it wide and as tall
// as the window allows.
void Chart_Frm::ApplyFullScreenLayout() {
    int w = 0, h = 0;
    CalcRes(w, h);
    PlaceButtons(TwipsHalfEven(w * 12.5));
    const int chartWidth = TwipsToPixels(TwipsHalfEven(w * 11.5));
    const int chartHeight = std::min(TwipsToPixels(h * 15), height() - Chart->y());
    Chart->setGeometry(Chart->x(), Chart->y(), chartWidth, std::max(1, chartHeight));
}

void Chart_Frm::FullScreen_Click() {
    if (fullScreenTag_ == "No") {
        MakeNotTopmost(this);
        setWindowTitle(kFullScreenCaption);
        // Maximized as the desktop does it, and placed over the screen's free area as well for a
        // desktop without a window manager to do it. The inside's place is kept, not the
        // frame's: a maximized window's frame is drawn without its border, so its frame margins
        // differ from the normal window's, and the frame's place would come back a border off.
        normalPlace_ = geometry().topLeft();
        if (const QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->availableGeometry());
        setWindowState(windowState() | Qt::WindowMaximized);
        fullScreenTag_ = "Yes";
        ApplyFullScreenLayout();
    } else {
        MakeTopmost(this);
        PlaceButtons(SavedButtonLeft);
        PlaceInTwips(Chart, PixelsToTwips(Chart->x()), SavedChartTop, SavedChartWidth, SavedChartHeight);
        setWindowTitle(NormalCaption());
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
        fullScreenTag_ = "No";
        const QSize normalSize(TwipsToPixels(SavedFormWidth), TwipsToPixels(SavedFormHeight));
        if (normalPlace_) {
            setGeometry(QRect(*normalPlace_, normalSize));
        } else {
            resize(normalSize);
        }
        normalPlace_.reset();
    }
}

void Chart_Frm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The proportional layout has run (it watches the window's resizes first); a maximize that
    // the desktop finishes later must still end in the full-screen layout.
    if (fullScreenTag_ == "Yes") ApplyFullScreenLayout();
}

QImage Chart_Frm::EnlargedCopy() {
    const QImage picture = ChartPicture(chart_, ChartPictureSize());
    auto* data = new QMimeData;
    data->setImageData(picture);
    data->setText(ChartDataText(chart_));
    QApplication::clipboard()->setMimeData(data);
    return picture;
}

void Chart_Frm::Copy_Btn_Click() {
    EnlargedCopy();
    ShowMessage(this, {kCopyGraphMessage, {}, MessageIcon::None, MessageButtons::Ok});
}

void Chart_Frm::Print_Btn_Click() {
    const QPointer<Chart_Frm> self(this);
    const QImage picture = EnlargedCopy();
    const PrintResult result =
        CurrentServices().printer->Print("Chart", [&picture](QPainter& painter, const QRect&) {
            // The picture keeps its size of 10000 twips on paper of any resolution.
            const double side = kChartPictureTwips / 1440.0 * painter.device()->logicalDpiX();
            painter.drawImage(QRectF(0, 0, side, side), picture);
        });
    if (!result.printed) {
        ShowMessage(self, {QString(kNotPrintedMessage).arg(result.error), {}, MessageIcon::Exclamation,
                           MessageButtons::Ok});
        return;
    }
    ShowMessage(self, {kPrintedMessage, {}, MessageIcon::None, MessageButtons::Ok});
}

void Chart_Frm::Save_Btn_Click() {
    const QPointer<Chart_Frm> self(this);
    const QImage picture = EnlargedCopy();
    const QString text = ChartDataText(chart_);
    const std::optional<QString> name = CurrentServices().input->Ask(this, kSaveGraphPrompt, {}, {});
    // The window may have been closed while the input box was open: only copies are used below.
    // An empty answer is a cancel: nothing written, nothing said.
    if (!name || name->isEmpty()) return;
    if (!IsUsableExportName(*name)) {
        ShowMessage(self, {kExportNameMessage, "Save Error", MessageIcon::Exclamation, MessageButtons::Ok});
        return;
    }
    if (!SaveChartExport(*name, picture, text)) {
        ShowMessage(self, {kSaveErrorMessage, {}, MessageIcon::None, MessageButtons::Ok});
        return;
    }
    ShowMessage(self, {QString(kGraphSavedMessage).arg(*name), {}, MessageIcon::None, MessageButtons::Ok});
}

void Chart_Frm::Close_Btn_Click() {
    fullScreenTag_ = "Yes";
    FullScreen_Click();
    hide();
    if (Chart_Opt* options = ExistingChartOptionsWindow()) options->hide();
}

void Chart_Frm::Chart_PointSelected(int series, int row) {
    ShowMessage(this, {DataPointMessage(chart_, series, row), {}, MessageIcon::None, MessageButtons::Ok});
}

void Chart_Frm::closeEvent(QCloseEvent* event) {
    if (Chart_Opt* options = ExistingChartOptionsWindow(); options && options->isVisible()) options->hide();
    event->accept();
    // The window is destroyed once the close is done; from now on a graph makes a new one.
    if (TheChartWindow() == this) TheChartWindow() = nullptr;
}

Chart_Frm& ChartWindow() {
    QPointer<Chart_Frm>& window = TheChartWindow();
    if (!window) window = new Chart_Frm;
    return *window;
}

Chart_Frm* LoadedChartWindow() { return TheChartWindow().data(); }

}  // namespace kvr

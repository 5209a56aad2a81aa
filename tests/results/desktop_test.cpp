// The results window and the chart on a real X screen of 1280 x 1024 with a window manager
// (tests/support/under_window_manager.sh starts both): the chart window is topmost, so what
// opens while it shows must open above it, and the results window's graph buttons must stay
// free of it. What is on top is read off the screen itself: a window stands above the others
// where the screen shows its own pixels.
//
// KVR_SCREENSHOTS=folder also writes pictures of the screen with each standard graph and with
// a custom chart of ten series.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QElapsedTimer>
#include <QImage>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "chart_custom.h"
#include "chart_samples.h"
#include "chart_options_window.h"
#include "chart_window.h"
#include "definitions_window.h"
#include "desktop_test_main.h"
#include "grid_cells.h"
#include "results_window.h"
#include "test_data.h"

namespace kvr {
namespace {

// How long a loaded machine may take to show, frame, stack or draw a window. Every wait polls
// for what it waits for, so an idle machine does not wait that long.
constexpr int kPatience = 20000;

bool WaitUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms) return false;
        QTest::qWait(20);
    }
    return true;
}

bool Framed(const QWidget* window) { return window->frameGeometry().size() != window->size(); }

// Shown, and given time to be framed, stacked and drawn. (Whether Qt has learnt of the frame
// yet is no sign: it may learn it late.)
bool Settled(QWidget* window) {
    const bool ready = WaitUntil(
        [window] { return window->isVisible() && window->windowHandle() && window->windowHandle()->isExposed(); },
        kPatience);
    QTest::qWait(250);
    if (!ready) {
        std::fprintf(stderr, "%s not framed: shown %d, frame %d,%d %dx%d, inside %dx%d\n",
                     window->objectName().toLocal8Bit().constData(), window->isVisible(), window->frameGeometry().x(),
                     window->frameGeometry().y(), window->frameGeometry().width(), window->frameGeometry().height(),
                     window->width(), window->height());
    }
    return ready;
}

// The share of a window's inside that the screen shows as the window draws it: 1 when
// nothing covers it.
double ShareOnScreen(QWidget* window) {
    const QImage own = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect inside(window->mapToGlobal(QPoint(0, 0)), window->size());
    const QImage screen = QGuiApplication::primaryScreen()
                              ->grabWindow(0, inside.x(), inside.y(), inside.width(), inside.height())
                              .toImage()
                              .convertToFormat(QImage::Format_RGB32);
    if (screen.size() != own.size() || own.isNull()) return 0;
    qint64 same = 0;
    for (int y = 0; y < own.height(); ++y) {
        for (int x = 0; x < own.width(); ++x) same += own.pixel(x, y) == screen.pixel(x, y);
    }
    return static_cast<double>(same) / (static_cast<double>(own.width()) * own.height());
}

// The share of `window` the screen shows once the window manager has stacked and drawn it:
// what is on top may take a while to be drawn on a busy machine.
constexpr double kUncovered = 0.9;
double SettledShareOnScreen(QWidget* window) {
    double share = 0;
    WaitUntil([&] { return (share = ShareOnScreen(window)) > kUncovered; }, kPatience);
    return share;
}


void Screenshot(const QString& name) {
    const QByteArray folder = qgetenv("KVR_SCREENSHOTS");
    if (folder.isEmpty()) return;
    QTest::qWait(300);
    QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromLocal8Bit(folder) + "/" + name + ".png");
}

// Runs `open`, which shows a modal message; measures how much of the message the screen
// shows once it is up, whether it lies over the chart, and closes it.
struct ModalSeen {
    QRect frame;
    bool shown = false;
    bool overChart = false;
    double share = 0;
    Qt::WindowFlags flags;        // as the window system was told them
    const QWidget* owner = nullptr;  // the window it belongs to
    int captionRoom = 0;          // the message's width less the width of its caption's text
};

// A frame that offers no minimise or maximise button: a title and a close box only.
bool DialogFrame(Qt::WindowFlags flags) {
    return !(flags & Qt::WindowMinMaxButtonsHint) && flags.testFlag(Qt::CustomizeWindowHint) &&
           flags.testFlag(Qt::WindowCloseButtonHint);
}
ModalSeen SeeModal(const std::function<void()>& open, const QWidget* chart, const QString& picture) {
    ModalSeen seen;
    // Polls until the message is up (`open` returns only once it is closed; should it never
    // come, the test's time limit ends the test).
    auto* poll = new QTimer;
    poll->setInterval(50);
    QObject::connect(poll, &QTimer::timeout, [&seen, chart, poll, picture] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        poll->stop();
        seen.shown = Settled(modal);
        seen.frame = modal->frameGeometry();
        seen.flags = modal->windowHandle()->flags();
        seen.owner = modal->parentWidget() ? modal->parentWidget()->window() : nullptr;
        seen.captionRoom = modal->width() - modal->fontMetrics().horizontalAdvance(modal->windowTitle());
        seen.overChart = seen.frame.intersects(chart->frameGeometry());
        seen.share = SettledShareOnScreen(modal);
        Screenshot(picture);
        if (auto* box = qobject_cast<QMessageBox*>(modal)) box->done(QMessageBox::Ok);
        else modal->close();
    });
    poll->start();
    open();
    delete poll;
    return seen;
}

class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The window manager may start after this program: a window shown before it is up is
        // shown once more.
        QWidget probe;
        probe.resize(100, 100);
        bool framed = false;
        for (int tries = 0; tries < 10 && !framed; ++tries) {
            probe.show();
            framed = WaitUntil([&] { return Framed(&probe); }, 1000);
            probe.hide();
        }
        if (!framed) GTEST_SKIP() << "no window manager framed a window";
        if (QGuiApplication::primaryScreen()->size() != QSize(1280, 1024)) GTEST_SKIP() << "the screen is not 1280 x 1024";
    }
};

// The results window framed by the window manager, at its own size, maximised and made small:
// every figure and key of the grid shows whole.
TEST_F(DesktopTest, EveryFigureOfTheGridShowsWholeAtEveryWindowSize) {
    Output& out = ResultsWindow();
    out.ShowSingleRun("Softwood: Red Spruce     Unit: Imperial", "7 Years from Stump to Breast Height", "7",
                      "0\tS\t", test::WidestImperialRows(), Units::Imperial, "Red Spruce");
    ASSERT_TRUE(Settled(&out));
    const QSize design = out.size();
    const QPoint place = out.pos();
    EXPECT_EQ(test::CellsCut(*out.Table), std::vector<std::string>{});
    Screenshot("grid_design_size");
    out.showMaximized();
    WaitUntil([&] { return out.width() > design.width(); }, kPatience);
    QTest::qWait(250);
    EXPECT_EQ(test::CellsCut(*out.Table), std::vector<std::string>{}) << out.width();
    Screenshot("grid_maximised");
    out.showNormal();
    out.resize(design.width() / 2, design.height() / 2);
    WaitUntil([&] { return out.width() < design.width(); }, kPatience);
    QTest::qWait(250);
    EXPECT_EQ(test::CellsCut(*out.Table), std::vector<std::string>{}) << out.width();
    Screenshot("grid_small");
    // The window goes back where and as large as it was, for the tests after this one.
    out.resize(design);
    out.move(place);
    WaitUntil([&] { return out.size() == design && out.pos() == place; }, kPatience);
    out.hide();
}

TEST_F(DesktopTest, WhatOpensWhileTheChartShowsStandsAboveItAndTheGraphButtonsStayFree) {
    Output& out = ResultsWindow();
    out.ShowSingleRun("Softwood: Red Spruce     Unit: Metric", "7 Years from Stump to Breast Height", "7",
                      "0\tS\t", test::ReadGrid("grid_metric.txt"), Units::Metric, "Red Spruce");
    ASSERT_TRUE(Settled(&out));

    // Every graph leaves the graph buttons free: none lies under the chart.
    using Click = void (Output::*)();
    const std::pair<const char*, Click> graphs[] = {
        {"diameter", &Output::grphDiameter_Click},  {"basal_area", &Output::grphBa_Click},
        {"frequency", &Output::grphFrequency_Click}, {"height", &Output::grphHeight_Click},
        {"volume", &Output::grphVolume_Click},      {"mai", &Output::graphMai_Click},
        {"cumulative_mai", &Output::grphCumMai_Click}, {"cumulative_volume", &Output::grphCumVol_Click},
    };
    for (const auto& [name, click] : graphs) {
        (out.*click)();
        Chart_Frm* chart = LoadedChartWindow();
        ASSERT_NE(chart, nullptr);
        ASSERT_TRUE(Settled(chart));
        for (CommandButton* button : {out.btnGrphCust, out.btnGrphCol, out.graphMai, out.grphBa, out.grphCumMai,
                                      out.grphCumVol, out.grphDiameter, out.grphFrequency, out.grphHeight,
                                      out.grphVolume}) {
            const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
            EXPECT_FALSE(onScreen.intersects(chart->frameGeometry())) << name << ": " << button->text().toStdString();
            EXPECT_TRUE(QRect(QPoint(0, 0), QSize(1280, 1024)).contains(onScreen)) << button->text().toStdString();
        }
        Screenshot(QString("graph_") + name);
    }
    Chart_Frm& chart = *LoadedChartWindow();

    // A custom chart of ten series, for the pictures.
    Chart_Custom& custom = CustomChartDialog();
    out.btnGrphCust->click();
    ASSERT_TRUE(Settled(&custom));
    Screenshot("custom_dialog");
    for (std::size_t i = 0; i < 10; ++i) custom.YBoxes()[i]->setValue(true);
    custom.btnOK_Click();
    ASSERT_TRUE(Settled(&chart));
    Screenshot("custom_10_series");

    // Full Screen and back, four times: the window stands where it stood.
    const QRect normal = chart.frameGeometry();
    for (int trip = 0; trip < 4; ++trip) {
        chart.FullScreen->click();
        ASSERT_TRUE(WaitUntil([&] { return chart.frameGeometry().width() > normal.width(); }, kPatience));
        QTest::qWait(200);
        if (trip == 0) Screenshot("custom_10_series_full_screen");
        chart.FullScreen->click();
        WaitUntil([&] { return chart.frameGeometry() == normal; }, kPatience);
        EXPECT_EQ(chart.frameGeometry(), normal) << "round trip " << trip + 1;
    }

    // The chart put right over the middle of the results window, where its messages open.
    chart.move(out.frameGeometry().center() - QPoint(chart.frameGeometry().width() / 2, chart.frameGeometry().height() / 2));
    ASSERT_TRUE(Settled(&chart));
    ASSERT_TRUE(chart.frameGeometry().intersects(out.frameGeometry()));

    // After the round trips the chart is topmost still: the results window, activated and
    // raised, stays under it.
    out.activateWindow();
    out.raise();
    QTest::qWait(300);
    EXPECT_GT(SettledShareOnScreen(&chart), kUncovered) << "the results window covers the chart";

    // "Graph Selected Column(s)" with only SAGE selected: its message.
    out.Table->SetRow(1);
    out.Table->SetCol(1);
    const ModalSeen highlight = SeeModal([&] { out.btnGrphCol->click(); }, &chart, "message_sage_only");
    ASSERT_TRUE(highlight.shown);
    EXPECT_TRUE(highlight.overChart) << highlight.frame.x() << "," << highlight.frame.y() << " chart "
                                     << chart.frameGeometry().x() << "," << chart.frameGeometry().y();
    EXPECT_GT(highlight.share, kUncovered) << "the message about the SAGE column is covered";
    EXPECT_EQ(highlight.owner, &out) << "the message belongs to the window whose button asked for it";
    EXPECT_TRUE(DialogFrame(highlight.flags));

    // The message of a clicked data point.
    const ModalSeen point = SeeModal([&] { chart.Chart_PointSelected(0, 2); }, &chart, "message_data_point");
    ASSERT_TRUE(point.shown);
    EXPECT_GT(point.share, kUncovered) << "the data point's message is covered";
    EXPECT_TRUE(DialogFrame(point.flags));
    EXPECT_GT(point.captionRoom, 0) << "the data point's message has room for its caption";

    // The custom chart dialog and the definitions window, each where the chart stands.
    const QPoint middle = chart.frameGeometry().center();
    custom.move(middle - QPoint(custom.width() / 2, custom.height() / 2));
    out.btnGrphCust->click();
    ASSERT_TRUE(Settled(&custom));
    EXPECT_TRUE(custom.frameGeometry().intersects(chart.frameGeometry()));
    EXPECT_GT(SettledShareOnScreen(&custom), kUncovered) << "\"Custom Chart Options\" is covered";

    // Its own message (no Y variable) over it.
    custom.btnCancel_Click();
    out.btnGrphCust->click();
    ASSERT_TRUE(Settled(&custom));
    const ModalSeen noY = SeeModal([&] { custom.btnOK_Click(); }, &chart, "message_no_y_variable");
    ASSERT_TRUE(noY.shown);
    EXPECT_GT(noY.share, kUncovered) << "the custom dialog's message is covered";
    EXPECT_EQ(noY.owner, &custom);
    EXPECT_TRUE(DialogFrame(noY.flags));
    EXPECT_TRUE(DialogFrame(custom.windowHandle()->flags())) << "the custom dialog";

    // With the custom dialog open over the chart, the results window's message opens over the
    // results window, not over the custom dialog, and above the chart.
    out.btnGrphCust->click();
    ASSERT_TRUE(Settled(&custom));
    out.Table->SetRow(1);
    out.Table->SetCol(1);
    const ModalSeen ownMessage = SeeModal([&] { out.btnGrphCol->click(); }, &chart, "message_sage_only_custom_open");
    ASSERT_TRUE(ownMessage.shown);
    EXPECT_EQ(ownMessage.owner, &out);
    EXPECT_GT(ownMessage.share, kUncovered) << "the message is covered";
    EXPECT_LT((ownMessage.frame.center() - out.frameGeometry().center()).manhattanLength(), 60)
        << "centred over the results window";
    custom.btnCancel_Click();

    Help_defin& definitions = DefinitionsWindow();
    definitions.move(middle - QPoint(definitions.width() / 2, definitions.height() / 2));
    custom.Var_Defn_Mnu->trigger();
    ASSERT_TRUE(Settled(&definitions));
    EXPECT_TRUE(definitions.frameGeometry().intersects(chart.frameGeometry()));
    EXPECT_GT(SettledShareOnScreen(&definitions), kUncovered) << "the definitions window is covered";
    Screenshot("definitions_over_chart");

    // The chart's own questions and messages: Save Graph's name, Copy Graph's note.
    const ModalSeen saveName = SeeModal([&] { chart.Save_Btn->click(); }, &chart, "save_graph_name");
    ASSERT_TRUE(saveName.shown);
    EXPECT_GT(saveName.share, kUncovered) << "Save Graph's question is covered";
    EXPECT_TRUE(DialogFrame(saveName.flags));
    const ModalSeen copied = SeeModal([&] { chart.Copy_Btn->click(); }, &chart, "copy_graph_message");
    ASSERT_TRUE(copied.shown);
    EXPECT_GT(copied.share, kUncovered) << "Copy Graph's message is covered";
    EXPECT_TRUE(DialogFrame(copied.flags)) << "Copy Graph's message offers no minimise";

    // A new graph keeps the definitions window and the chart options above the chart.
    custom.hide();
    out.grphHeight->click();
    ASSERT_TRUE(Settled(&chart));
    EXPECT_GT(SettledShareOnScreen(&definitions), kUncovered) << "a new graph covers the definitions window";
    definitions.hide();
    chart.Axis->click();
    Chart_Opt& options = ChartOptionsWindow();
    options.move(middle - QPoint(options.width() / 2, options.height() / 2));
    ASSERT_TRUE(Settled(&options));
    ASSERT_TRUE(options.frameGeometry().intersects(chart.frameGeometry()));
    EXPECT_TRUE(DialogFrame(options.windowHandle()->flags())) << "the chart options";
    out.grphDiameter->click();
    ASSERT_TRUE(Settled(&chart));
    EXPECT_GT(SettledShareOnScreen(&options), kUncovered) << "a new graph covers the chart options";
    Screenshot("new_graph_under_the_chart_options");
    options.hide();

    definitions.hide();
    chart.Close_Btn->click();
    out.hide();
}

// The X window that shows `window` now: a window whose flags changed while it showed may be
// shown by another X window than the widget's own id tells.
QString XId(const QWidget* window) { return QString::number(window->windowHandle()->winId()); }

// What the window system says of a window: its WM_STATE ("Normal", "Iconic") and whether
// _NET_WM_STATE holds _NET_WM_STATE_HIDDEN.
struct XState {
    QString wmState;
    bool hidden = false;
};
XState ReadXState(const QWidget* window) {
    XState state;
    if (!window->windowHandle()) return state;
    QProcess xprop;
    xprop.start("xprop", {"-id", XId(window), "WM_STATE", "_NET_WM_STATE"});
    if (!xprop.waitForFinished(5000)) return state;
    const QString out = QString::fromLocal8Bit(xprop.readAllStandardOutput());
    if (out.contains("window state: Normal")) state.wmState = "Normal";
    else if (out.contains("window state: Iconic")) state.wmState = "Iconic";
    state.hidden = out.contains("_NET_WM_STATE_HIDDEN");
    return state;
}

// Shown, not minimised, and so said by the window system too.
bool ShownNormal(QWidget* window) {
    if (!window->isVisible() || window->windowState().testFlag(Qt::WindowMinimized) || !window->windowHandle() ||
        window->windowHandle()->windowStates().testFlag(Qt::WindowMinimized) || !window->windowHandle()->isExposed()) {
        return false;
    }
    const XState x = ReadXState(window);
    return x.wmState == "Normal" && !x.hidden;
}

// What the program and the window system say of a window's state, for a failure's message.
std::string Describe(QWidget* window) {
    const XState x = ReadXState(window);
    return QString("shown %1, state %2, window state %3, exposed %4, WM_STATE %5, hidden %6")
        .arg(window->isVisible())
        .arg(int(window->windowState()))
        .arg(window->windowHandle() ? int(window->windowHandle()->windowStates()) : -1)
        .arg(window->windowHandle() && window->windowHandle()->isExposed())
        .arg(x.wmState)
        .arg(x.hidden)
        .toStdString();
}

// Counts the times a window was minimised or unmapped by the window system.
class MinimiseWitness : public QObject {
public:
    int seen = 0;
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<QWidget*>(watched);
        if (window && ((event->type() == QEvent::WindowStateChange && window->windowState().testFlag(Qt::WindowMinimized)) ||
                       (event->type() == QEvent::Hide && event->spontaneous()))) {
            ++seen;
        }
        return false;
    }
};

// Openbox offers to minimise a message whatever frame it asks for, and takes the chart along.
// A modal message minimised there comes straight back with the chart, above it and active, and
// answers its OK.
TEST_F(DesktopTest, AMinimisedMessageComesBackWithTheChartAndAnswers) {
    if (QProcess::execute("sh", {"-c", "command -v xdotool >/dev/null"}) != 0) GTEST_SKIP() << "xdotool is not installed";
    Output& out = ResultsWindow();
    out.ShowSingleRun("Softwood: Red Spruce     Unit: Metric", "7 Years from Stump to Breast Height", "7",
                      "0\tS\t", test::ReadGrid("grid_metric.txt"), Units::Metric, "Red Spruce");
    ASSERT_TRUE(Settled(&out));
    out.grphDiameter->click();
    Chart_Frm* chartWindow = LoadedChartWindow();
    ASSERT_NE(chartWindow, nullptr);
    Chart_Frm& chart = *chartWindow;
    ASSERT_TRUE(Settled(&chart));

    // Copy Graph's message twice in a row (a message minimised a second time comes back as
    // well), then Save Graph's input box, answered with Cancel; then Copy Graph's message once
    // the user has minimised the results window: that window is left as the user left it.
    struct Case {
        const char* what;
        CommandButton* button;
        QDialogButtonBox::StandardButton answer;
        const char* picture;
        bool resultsMinimisedByUser;
    };
    const Case cases[] = {
        {"Copy Graph's message", chart.Copy_Btn, QDialogButtonBox::Ok, "copy_graph_message_back_after_minimise", false},
        {"Copy Graph's message, once more", chart.Copy_Btn, QDialogButtonBox::Ok, nullptr, false},
        {"Save Graph's input box", chart.Save_Btn, QDialogButtonBox::Cancel, "save_graph_name_back_after_minimise",
         false},
        {"Copy Graph's message, the results window minimised by the user", chart.Copy_Btn, QDialogButtonBox::Ok,
         "copy_graph_message_back_results_left_minimised", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.resultsMinimisedByUser) {
            ASSERT_EQ(QProcess::execute("xdotool", {"windowminimize", XId(&out)}), 0);
            ASSERT_TRUE(WaitUntil([&] { return ReadXState(&out).wmState == "Iconic"; }, kPatience)) << Describe(&out);
        }
        MinimiseWitness witness;
        bool up = false, minimisedSent = false, back = false, chartBack = false, ownerBack = false, onTop = false;
        bool answerable = false;
        double share = 0;
        auto* poll = new QTimer;
        poll->setInterval(50);
        QObject::connect(poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            poll->stop();
            modal->installEventFilter(&witness);
            up = Settled(modal);
            minimisedSent = QProcess::execute("xdotool", {"windowminimize", XId(modal)}) == 0;
            // Seen minimised first, then back.
            WaitUntil([&] { return witness.seen > 0; }, kPatience);
            back = WaitUntil([&] { return ShownNormal(modal); }, kPatience);
            // A dialog left minimised fails here already: the rest is not waited for as long.
            const int patience = back ? kPatience : 1000;
            chartBack = WaitUntil([&] { return ShownNormal(&chart); }, patience);
            if (!c.resultsMinimisedByUser) ownerBack = WaitUntil([&] { return ShownNormal(&out); }, patience);
            onTop = WaitUntil([&] { return QApplication::activeWindow() == modal; }, patience);
            share = back ? SettledShareOnScreen(modal) : ShareOnScreen(modal);
            if (c.picture) Screenshot(c.picture);
            // It answers: a click on its button closes it.
            auto* buttons = modal->findChild<QDialogButtonBox*>();
            QAbstractButton* button = buttons ? buttons->button(c.answer) : nullptr;
            answerable = button != nullptr;
            if (button) QTest::mouseClick(button, Qt::LeftButton);
            else modal->close();
        });
        poll->start();
        c.button->click();  // returns once the message or input box is answered
        delete poll;
        ASSERT_TRUE(up);
        ASSERT_TRUE(minimisedSent) << "xdotool could not minimise it";
        EXPECT_GT(witness.seen, 0) << "the window manager never minimised it";
        EXPECT_TRUE(back) << "it stays minimised";
        EXPECT_TRUE(chartBack) << "the chart stays minimised: " << Describe(&chart);
        if (c.resultsMinimisedByUser) {
            // Given the time a busy desktop takes to show a window again.
            QTest::qWait(1500);
            EXPECT_EQ(ReadXState(&out).wmState, "Iconic") << "the window the user minimised is shown again: "
                                                          << Describe(&out);
            EXPECT_FALSE(ShownNormal(&out));
            // The user brings it back.
            out.setWindowState(out.windowState() & ~Qt::WindowMinimized);
            out.showNormal();
            EXPECT_TRUE(WaitUntil([&] { return ShownNormal(&out); }, kPatience));
        } else {
            EXPECT_TRUE(ownerBack) << "the results window stays minimised";
        }
        EXPECT_TRUE(onTop) << "it is not the active window";
        EXPECT_GT(share, kUncovered) << "it is covered";
        EXPECT_TRUE(answerable);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "its button did not close it";
        EXPECT_TRUE(ShownNormal(&chart));
    }
    chart.Close_Btn->click();
    out.hide();
}

// A window the user minimised comes back when a command shows it again: a graph button brings
// up the chart the user had minimised, and a new run's table the results window the user had
// minimised. Left minimised, the button or Run would seem to do nothing.
TEST_F(DesktopTest, AWindowTheUserMinimisedComesBackWhenACommandShowsIt) {
    if (QProcess::execute("sh", {"-c", "command -v xdotool >/dev/null"}) != 0) GTEST_SKIP() << "xdotool is not installed";
    Output& out = ResultsWindow();
    const auto showRun = [&out] {
        out.ShowSingleRun("Softwood: Red Spruce     Unit: Metric", "7 Years from Stump to Breast Height", "7",
                          "0\tS\t", test::ReadGrid("grid_metric.txt"), Units::Metric, "Red Spruce");
    };
    showRun();
    ASSERT_TRUE(Settled(&out));
    out.grphDiameter->click();
    Chart_Frm* chart = LoadedChartWindow();
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(Settled(chart));

    struct Case {
        const char* what;
        QWidget* minimised;
        std::function<void()> command;
    };
    const Case cases[] = {
        {"a graph button, the chart minimised", chart, [&out] { out.grphHeight->click(); }},
        {"a new run, the results window minimised", &out, showRun},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(QProcess::execute("xdotool", {"windowminimize", XId(c.minimised)}), 0);
        // Minimised on the screen, and the program has learnt so (as it has long before a user
        // clicks again).
        ASSERT_TRUE(WaitUntil(
            [&] {
                const QWindow* handle = c.minimised->windowHandle();
                return ReadXState(c.minimised).wmState == "Iconic" &&
                       (c.minimised->windowState().testFlag(Qt::WindowMinimized) ||
                        (handle && handle->windowStates().testFlag(Qt::WindowMinimized)));
            },
            kPatience))
            << Describe(c.minimised);
        c.command();
        EXPECT_TRUE(WaitUntil([&] { return ShownNormal(c.minimised); }, kPatience))
            << "it stays minimised: " << Describe(c.minimised);
    }
    chart->Close_Btn->click();
    out.hide();
}

// What the screen shows of the chart control of `chart`: its plot, ticks and the pixels of
// series `series`.
test::PlotSeen SeenOnScreen(const Chart_Frm& chart, int series) {
    const QRect area(chart.Chart->mapToGlobal(QPoint(0, 0)), chart.Chart->size());
    const QImage shown =
        QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    return test::SeePlot(shown, SeriesColour(series));
}

// Answers a modal: an input box with `answer`, a message with OK.
void Answer(QWidget* modal, const QString& answer) {
    if (auto* input = qobject_cast<QInputDialog*>(modal)) {
        input->setTextValue(answer);
        input->accept();
    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        box->done(QMessageBox::Ok);
    } else {
        modal->close();
    }
}

// Runs `open`, answering every modal it raises.
void AnswerModals(const std::function<void()>& open, const QString& answer) {
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&answer] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) Answer(modal, answer);
    });
    poll.start();
    open();
}

// A stand whose sawlog volume peaks just below a multiple of 5 (69,613) and whose first
// frequency lies above 100,000 (108,852): the top point of each graph lies just below the end
// of its scale. In the window, full screen and the saved picture every point is whole inside
// the frame, and the Y axis shows the divisions the chart options show after Reload; so does
// the height graph drawn after a frequency graph.
TEST_F(DesktopTest, TheTopPointIsWholeAndTheDivisionsAreTheOptionsOnesEverywhere) {
    Output& out = ResultsWindow();
    std::vector<std::array<std::string, 25>> rows = test::ReadGrid("grid_metric.txt");
    rows.front()[7] = "108852";
    rows.back()[15] = "69613";
    out.ShowSingleRun("Softwood: White Pine     Unit: Metric", "7 Years from Stump to Breast Height", "7", "0\tS\t",
                      rows, Units::Metric, "White Pine");
    ASSERT_TRUE(Settled(&out));
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());

    struct Graph {
        const char* name;
        std::function<void()> draw;
        int series;       // the series of the top point
        double scaleEnd;  // the Y scale's end as the graphs give it; 0: not checked
    };
    const Graph graphs[] = {
        {"volume", [&] { out.grphVolume_Click(); }, 2, 69615},
        {"custom_total_frequency",
         [&] {
             std::string title;
             out.GraphCustom("SAGE,TF", title);
         },
         0, 108855},
        {"height_after_frequency",
         [&] {
             out.grphFrequency_Click();
             out.grphHeight_Click();
         },
         0, 0},
    };
    for (const Graph& graph : graphs) {
        SCOPED_TRACE(graph.name);
        graph.draw();
        Chart_Frm* chart = LoadedChartWindow();
        ASSERT_NE(chart, nullptr);
        // Wholly on the screen, where an earlier test may have moved it off.
        chart->move(40, 30);
        ASSERT_TRUE(Settled(chart));
        if (graph.scaleEnd > 0) {
            EXPECT_EQ(chart->Description().yAxis.scale.maximum, graph.scaleEnd);
        }

        chart->Axis->click();
        Chart_Opt& options = ChartOptionsWindow();
        ASSERT_TRUE(Settled(&options));
        options.Reload_Click();
        const int divisions = options.YDMaj->text().toInt();
        EXPECT_GT(divisions, 0);
        options.hide();

        // The window, then full screen: polled, as the window may still be drawing.
        const auto whole = [&](const test::PlotSeen& seen) {
            return seen.LeastInset() >= 2 && seen.yTicks == divisions + 1 && seen.seriesPixels > 50;
        };
        test::PlotSeen seen;
        WaitUntil([&] { return whole(seen = SeenOnScreen(*chart, graph.series)); }, kPatience);
        EXPECT_GE(seen.LeastInset(), 2) << "window: " << seen.Describe();
        EXPECT_EQ(seen.yTicks, divisions + 1) << "window: " << seen.Describe();
        Screenshot(QString("whole_%1_window").arg(graph.name));

        const QRect normal = chart->frameGeometry();
        chart->FullScreen->click();
        ASSERT_TRUE(WaitUntil([&] { return chart->frameGeometry().width() > normal.width(); }, kPatience));
        WaitUntil([&] { return whole(seen = SeenOnScreen(*chart, graph.series)); }, kPatience);
        EXPECT_GE(seen.LeastInset(), 2) << "full screen: " << seen.Describe();
        EXPECT_EQ(seen.yTicks, divisions + 1) << "full screen: " << seen.Describe();
        Screenshot(QString("whole_%1_full_screen").arg(graph.name));
        chart->FullScreen->click();
        WaitUntil([&] { return chart->frameGeometry() == normal; }, kPatience);

        const QString base = folder.filePath(graph.name);
        AnswerModals([&] { chart->Save_Btn->click(); }, base);
        const QImage saved(base + ".bmp");
        ASSERT_FALSE(saved.isNull()) << "Save Graph wrote " << (base + ".bmp").toStdString();
        seen = test::SeePlot(saved, SeriesColour(graph.series));
        EXPECT_GE(seen.LeastInset(), 2) << "picture: " << seen.Describe();
        EXPECT_EQ(seen.yTicks, divisions + 1) << "picture: " << seen.Describe();
        if (const QByteArray shots = qgetenv("KVR_SCREENSHOTS"); !shots.isEmpty()) {
            saved.save(QString::fromLocal8Bit(shots) + QString("/whole_%1_picture.png").arg(graph.name));
        }
    }
    LoadedChartWindow()->Close_Btn->click();
    out.hide();
}

// The X windows inside the X window of `window` (Qt's own window has none unless a child widget
// was made native).
int XChildWindows(const QWidget* window) {
    QProcess xwininfo;
    xwininfo.start("xwininfo", {"-children", "-id", XId(window)});
    if (!xwininfo.waitForFinished(5000)) return -1;
    const QString out = QString::fromLocal8Bit(xwininfo.readAllStandardOutput());
    const qsizetype at = out.indexOf(" child");
    if (at < 0) return 0;
    qsizetype start = at;
    while (start > 0 && out[start - 1].isDigit()) --start;
    return out.mid(start, at - start).toInt();
}

// What the user sees of the chart is the chart as it draws itself: the whole of it repainted,
// none of it an earlier chart.
bool ShowsItsOwnDrawing(QWidget* chart) {
    double share = 0;
    WaitUntil([&] { return (share = ShareOnScreen(chart)) > 0.97; }, kPatience);
    return share > 0.97;
}

// Runs `open`, which shows one modal after another; the first `minimiseFirst` of them are
// minimised through the window manager and answered once they are back; every one is answered
// (see Answer). Returns how many came back from minimised.
int AnswerAfterMinimising(const std::function<void()>& open, const QString& answer, int minimiseFirst) {
    int seen = 0, back = 0;
    QPointer<QWidget> last;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal == last) return;
        poll.stop();
        last = modal;
        if (Settled(modal) && seen++ < minimiseFirst) {
            QProcess::execute("xdotool", {"windowminimize", XId(modal)});
            WaitUntil([&] { return ReadXState(modal).wmState == "Iconic"; }, 3000);
            back += WaitUntil([&] { return ShownNormal(modal); }, kPatience);
        }
        Answer(modal, answer);
        poll.start();
    });
    poll.start();
    open();
    return back;
}

// A long stretch of use: Save Graph in full screen with its input box and its message
// minimised and back, out of full screen, Close, a new run and graph, Copy, Print and their
// messages, then a custom chart of all 24 series, full screen and back. Throughout, the chart
// shows its own drawing whole (repainted everywhere, no earlier chart left), full screen shows
// the legend's last row, and no part of the chart window is given an X window of its own.
TEST_F(DesktopTest, ALongStretchOfUseLeavesTheChartWholeAndItsPartsWithoutWindowsOfTheirOwn) {
    const bool xdotool = QProcess::execute("sh", {"-c", "command -v xdotool >/dev/null"}) == 0;
    Output& out = ResultsWindow();
    const auto run = [&](const char* grid, const char* title, Units units) {
        out.ShowSingleRun(title, "7 Years from Stump to Breast Height", "7", "0\tS\t", test::ReadGrid(grid), units,
                          "Red Spruce");
        ASSERT_TRUE(Settled(&out));
    };
    run("grid_metric.txt", "Softwood: Red Spruce     Unit: Metric", Units::Metric);
    out.grphVolume_Click();
    Chart_Frm& chart = *LoadedChartWindow();
    ASSERT_TRUE(Settled(&chart));
    const auto windowless = [&](const char* when) {
        for (QWidget* part : chart.findChildren<QWidget*>()) {
            EXPECT_FALSE(part->internalWinId()) << when << ": " << part->objectName().toStdString() << " is native";
        }
        EXPECT_EQ(XChildWindows(&chart), 0) << when;
    };
    const QRect normal = chart.frameGeometry();
    chart.FullScreen->click();
    ASSERT_TRUE(WaitUntil([&] { return chart.frameGeometry().width() > normal.width(); }, kPatience));
    EXPECT_TRUE(ShowsItsOwnDrawing(&chart)) << "full screen";

    QTemporaryDir folder;
    const int back = AnswerAfterMinimising([&] { chart.Save_Btn->click(); }, folder.filePath("stretch"), xdotool ? 2 : 0);
    if (xdotool) {
        EXPECT_EQ(back, 2) << "the input box and the message came back";
    }
    EXPECT_TRUE(QFile::exists(folder.filePath("stretch.bmp")));
    EXPECT_TRUE(ShowsItsOwnDrawing(&chart)) << "full screen after Save Graph";
    windowless("after Save Graph");
    chart.FullScreen->click();
    WaitUntil([&] { return chart.frameGeometry() == normal; }, kPatience);
    chart.Close_Btn->click();

    run("grid_imperial.txt", "Softwood: Red Spruce     Unit: Imperial", Units::Imperial);
    out.grphHeight_Click();
    ASSERT_TRUE(Settled(&chart));
    EXPECT_TRUE(ShowsItsOwnDrawing(&chart)) << "a new graph";
    AnswerAfterMinimising([&] { chart.Copy_Btn->click(); }, {}, 0);
    AnswerAfterMinimising([&] { chart.Print_Btn->click(); }, {}, 0);
    AnswerAfterMinimising([&] { chart.Chart_PointSelected(1, 2); }, {}, 0);

    Chart_Custom& custom = CustomChartDialog();
    out.btnGrphCust->click();
    ASSERT_TRUE(Settled(&custom));
    // Over the chart, so that the chart must repaint where it stood and elsewhere alike.
    custom.move(chart.frameGeometry().center() - QPoint(custom.width() / 2, custom.height() / 2));
    ASSERT_TRUE(Settled(&custom));
    for (CheckBox* box : custom.YBoxes()) box->setValue(true);
    custom.btnOK->click();
    ASSERT_TRUE(Settled(&chart));
    ASSERT_EQ(chart.Description().SeriesCount(), 24);
    EXPECT_TRUE(ShowsItsOwnDrawing(&chart)) << "24 series";
    Screenshot("stretch_24_series");

    chart.FullScreen->click();
    ASSERT_TRUE(WaitUntil([&] { return chart.frameGeometry().width() > normal.width(); }, kPatience));
    EXPECT_TRUE(ShowsItsOwnDrawing(&chart)) << "24 series full screen";
    // The legend's last row lies inside the chart, and the chart inside the window and the screen.
    const LegendPlace legend = PlaceLegend(chart.Description(), QSizeF(chart.Chart->size()));
    ASSERT_FALSE(legend.entries.empty());
    EXPECT_LE(legend.entries.back().swatch.bottom(), chart.Chart->height());
    const QRect control(chart.Chart->mapToGlobal(QPoint(0, 0)), chart.Chart->size());
    EXPECT_TRUE(QRect(chart.mapToGlobal(QPoint(0, 0)), chart.size()).contains(control));
    EXPECT_TRUE(QGuiApplication::primaryScreen()->geometry().contains(control));
    Screenshot("stretch_24_series_full_screen");
    windowless("24 series in full screen");
    chart.FullScreen->click();
    WaitUntil([&] { return chart.frameGeometry() == normal; }, kPatience);
    EXPECT_TRUE(ShowsItsOwnDrawing(&chart)) << "back from full screen";
    windowless("the end");
    chart.Close_Btn->click();
    custom.hide();
    out.hide();
}

// The charts of softwood and hardwood runs in both unit systems, with all 24 series, as lines
// and as bars, in the window and full screen: each shows its own drawing whole and its legend
// inside the window. KVR_SCREENSHOTS=folder takes every standard graph through the same and
// writes a picture of each.
TEST_F(DesktopTest, EveryRunsChartsShowWholeAsLinesAndBarsInTheWindowAndFullScreen) {
    const bool pictures = !qEnvironmentVariableIsEmpty("KVR_SCREENSHOTS");
    struct Run {
        const char* name;
        const char* grid;
        const char* title;
        Units units;
        const char* species;
    };
    const Run runs[] = {
        {"softwood_metric", "grid_metric.txt", "Softwood: Red Spruce     Unit: Metric", Units::Metric, "Red Spruce"},
        {"softwood_imperial", "grid_imperial.txt", "Softwood: Red Spruce     Unit: Imperial", Units::Imperial,
         "Red Spruce"},
        {"hardwood_metric", "grid_hardwood_metric.txt", "Hardwood: Red Oak     Land Capability: 3(SI=17.2m)     Unit: Metric",
         Units::Metric, "Red Oak"},
        {"hardwood_imperial", "grid_hardwood_imperial.txt",
         "Hardwood: Red Oak     Land Capability: 3(SI=56.4ft)     Unit: Imperial", Units::Imperial, "Red Oak"},
    };
    Output& out = ResultsWindow();
    Chart_Custom& custom = CustomChartDialog();
    using Click = void (Output::*)();
    std::vector<std::pair<QString, std::function<void()>>> graphs = {{"24_series", [&] {
        for (CheckBox* box : custom.YBoxes()) box->setValue(true);
        custom.btnOK_Click();
    }}};
    if (pictures) {
        const std::pair<const char*, Click> standard[] = {
            {"diameter", &Output::grphDiameter_Click},  {"basal_area", &Output::grphBa_Click},
            {"frequency", &Output::grphFrequency_Click}, {"height", &Output::grphHeight_Click},
            {"volume", &Output::grphVolume_Click},      {"mai", &Output::graphMai_Click},
            {"cumulative_mai", &Output::grphCumMai_Click}, {"cumulative_volume", &Output::grphCumVol_Click},
        };
        for (const auto& [name, click] : standard) graphs.emplace_back(name, [&out, click = click] { (out.*click)(); });
    }
    for (const Run& run : runs) {
        out.ShowSingleRun(run.title, "7 Years from Stump to Breast Height", "7", "0\tS\t", test::ReadGrid(run.grid),
                          run.units, run.species);
        ASSERT_TRUE(Settled(&out));
        for (const auto& [graph, draw] : graphs) {
            draw();
            Chart_Frm& chart = *LoadedChartWindow();
            ASSERT_TRUE(Settled(&chart));
            for (const bool lines : {true, false}) {
                if (!lines) chart.Bar_Btn->click();
                const QString name = QString("%1_%2_%3").arg(run.name, graph, lines ? "lines" : "bars");
                SCOPED_TRACE(name.toStdString());
                EXPECT_EQ(chart.LineMode(), lines);
                EXPECT_TRUE(ShowsItsOwnDrawing(&chart)) << "in the window";
                Screenshot(name);
                const QRect normal = chart.frameGeometry();
                chart.FullScreen->click();
                ASSERT_TRUE(WaitUntil([&] { return chart.frameGeometry().width() > normal.width(); }, kPatience));
                EXPECT_TRUE(ShowsItsOwnDrawing(&chart)) << "full screen";
                const QRect control(chart.Chart->mapToGlobal(QPoint(0, 0)), chart.Chart->size());
                EXPECT_TRUE(QRect(chart.mapToGlobal(QPoint(0, 0)), chart.size()).contains(control));
                const LegendPlace legend = PlaceLegend(chart.Description(), QSizeF(chart.Chart->size()));
                ASSERT_FALSE(legend.entries.empty());
                EXPECT_LE(legend.entries.back().swatch.bottom(), chart.Chart->height());
                Screenshot(name + "_full_screen");
                chart.FullScreen->click();
                WaitUntil([&] { return chart.frameGeometry() == normal; }, kPatience);
            }
            chart.Line_Btn->click();
        }
    }
    LoadedChartWindow()->Close_Btn->click();
    out.hide();
}

// A stand-in of the main window: its Run button where the windows raised above a chart stand.
struct MainStandIn {
    QWidget window;
    QPushButton* run = new QPushButton("Run", &window);
    int runs = 0;
    MainStandIn() {
        window.setObjectName("main");
        window.setWindowTitle("KVR");
        window.setGeometry(60, 80, 640, 480);
        run->setGeometry(40, 40, 200, 60);
        QObject::connect(run, &QPushButton::clicked, [this] { ++runs; });
    }
};

// No window of the program is left on top once the chart is gone, and the main window's Run
// button can be reached: with a window manager the main window comes forward when used; without
// one a click into it brings it forward.
void AfterTheChartClosesNothingStaysOnTop(bool windowManager) {
    MainStandIn main;
    main.window.show();
    ASSERT_TRUE(Settled(&main.window));

    Output& out = ResultsWindow();
    out.ShowSingleRun("Softwood: Red Spruce     Unit: Metric", "7 Years from Stump to Breast Height", "7", "0\tS\t",
                      test::ReadGrid("grid_metric.txt"), Units::Metric, "Red Spruce");
    ASSERT_TRUE(Settled(&out));
    out.grphHeight_Click();
    Chart_Frm* chart = LoadedChartWindow();
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(Settled(chart));

    // The definitions window and the custom dialog raised above the chart, over the Run button.
    Chart_Custom& custom = CustomChartDialog();
    out.btnGrphCust->click();
    ASSERT_TRUE(Settled(&custom));
    Help_defin& definitions = DefinitionsWindow();
    custom.Var_Defn_Mnu->trigger();
    ASSERT_TRUE(Settled(&definitions));
    const QPoint runAt = main.run->mapToGlobal(QPoint(0, 0));
    definitions.move(runAt - QPoint(20, 20));
    custom.move(runAt + QPoint(60, 10));
    ASSERT_TRUE(Settled(&definitions));
    ASSERT_TRUE(Settled(&custom));
    EXPECT_LT(ShareOnScreen(main.run), kUncovered) << "the Run button is covered to begin with";

    chart->Close_Btn->click();
    const auto onTop = [] {
        QStringList names;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window->windowHandle() &&
                (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) ||
                 window->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint))) {
                names << window->objectName();
            }
        }
        return names;
    };
    WaitUntil([&] { return onTop().isEmpty(); }, kPatience);
    EXPECT_TRUE(onTop().isEmpty()) << onTop().join(", ").toStdString() << " still always on top";
    Screenshot(windowManager ? "chart_closed_with_window_manager" : "chart_closed_without_window_manager");

    // The user clicks into the main window, away from its buttons.
    QTest::mouseClick(&main.window, Qt::LeftButton, {}, QPoint(main.window.width() - 20, main.window.height() - 20));
    if (windowManager) {
        // What the window manager does on that click.
        main.window.activateWindow();
        main.window.raise();
    }
    EXPECT_GT(SettledShareOnScreen(main.run), kUncovered) << "the Run button is still covered";
    Screenshot(windowManager ? "run_reached_with_window_manager" : "run_reached_without_window_manager");
    QTest::mouseClick(main.run, Qt::LeftButton);
    EXPECT_EQ(main.runs, 1);

    custom.hide();
    definitions.hide();
    out.hide();
}

TEST_F(DesktopTest, AfterAChartClosesNoWindowStaysOnTopAndRunCanBeReached) { AfterTheChartClosesNothingStaysOnTop(true); }

// The same on a bare X screen, with no window manager to frame, order or raise windows.
class BareDesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        QWidget probe;
        probe.resize(100, 100);
        probe.show();
        if (WaitUntil([&] { return Framed(&probe); }, 1000)) GTEST_SKIP() << "a window manager frames windows";
        if (QGuiApplication::primaryScreen()->size() != QSize(1280, 1024)) GTEST_SKIP() << "the screen is not 1280 x 1024";
    }
};

TEST_F(BareDesktopTest, AfterAChartClosesNoWindowStaysOnTopAndRunCanBeReached) {
    AfterTheChartClosesNothingStaysOnTop(false);
}

}  // namespace
}  // namespace kvr

int main(int argc, char** argv) {
    // A real X display only: the test measures what a window manager makes of the windows.
    return kvr::test::RunTestsOnDesktop(argc, argv, [] { QApplication::setApplicationName("KVR"); });
}

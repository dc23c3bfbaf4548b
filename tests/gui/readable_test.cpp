/*
 * Checks that what the windows show can be read: texts fit the room their controls leave, and
 * numbers too long for a readout stay reachable in full through tool tips and the clipboard. The
 * fit tests run once per language and compare a text's width in its widget's own font with the
 * space left for it. The readout tests set the number of variables by Trace().N, call FormShow,
 * and then feed known values through ReportBest and ReportCurrent. The tests on the main window's
 * fixture open child windows and compare their faces, sizes, positions and dialog texts.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include "compare/window/ComparisonWindow.h"
#include "gui/MainWindowFixture.h"
#include "language/Language.h"
#include "params/NumberText.h"
#include "params/window/param.h"
#include "widgets/Panel.h"
#include "results/window/StringGrid.h"
#include "results/window/isved.h"

namespace sodrava {
namespace {

// Measured in the font the widget really has, so a changed face or size shows up in the fit checks
// without any change here.
int Width(const QWidget* widget, const QString& text)
{
    return widget->fontMetrics().horizontalAdvance(text);
}

// The room a push button leaves its caption: its width less the style's margins and the icon.
int CaptionRoom(const QPushButton* button)
{
    const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
    // An icon costs its own width and 4 pixels more, a button without one loses nothing here. With
    // a margin of 3 and an icon 16 wide, a button of 75 leaves 75 - 6 - 20 = 49 pixels for the
    // caption.
    const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    return button->width() - 2 * margin - icon;
}

// In each language the texts fit their controls.
class Texts : public ::testing::TestWithParam<const char*> {
protected:
    // The language is set before the test body builds its window, so texts taken during
    // construction are already in it.
    void SetUp() override { UseLanguage(GetParam()); }
    // The choice outlives the window, and tests such as SaveDialogSpeaksLithuanian expect
    // Lithuanian without choosing a language themselves, so it has to be put back here.
    void TearDown() override { UseLanguage(""); }
};

INSTANTIATE_TEST_SUITE_P(BothLanguages, Texts, ::testing::Values("", "en"),
                         [](const auto& info) {
                             // A further language needs a name of its own here: a parameter with
                             // any text in it maps to English, and GoogleTest requires the names
                             // within a suite to be unique.
                             return std::string(*info.param ? "English" : "Lithuanian");
                         });

TEST_P(Texts, FitTheirControlsInTheResultsWindow)
{
    test::RecordingErrors errors;
    test::RecordingPresenter boxes;
    // The window is measured without being shown, so the positions and widths below are the ones
    // its constructor laid out.
    TIsvedimas w(errors, boxes, '.');
    // The face that CI installs, found as the tests find it.
    EXPECT_EQ(QFontInfo(w.Label1->font()).family(), QStringLiteral("Liberation Sans Narrow"));

    // Labels end before the control beside them.
    EXPECT_LE(w.Label1->x() + Width(w.Label1, w.Label1->text()), w.StringGrid1->x());
    EXPECT_LE(w.Label2->x() + Width(w.Label2, w.Label2->text()), w.StringGrid1->x());
    EXPECT_LE(Width(w.Label3, w.Label3->text()), w.Label3->width());
    // Captions centred in their panels; the projection's stays clear of the selector's "X".
    for (const Panel* panel : {w.Panel9, w.Panel10, w.Panel12})
        EXPECT_LE(Width(panel, panel->accessibleName()), panel->width()) << panel->accessibleName().toStdString();
    // A centred caption ends at half the sum of both widths. Panel9 is 248 wide and Label3 stands
    // at 179, so a caption of 100 pixels ends at 174 and passes, and one of 110 just touches the
    // label.
    EXPECT_LE((w.Panel9->width() + Width(w.Panel9, w.Panel9->accessibleName())) / 2, w.Label3->x());

    // Headings and the longest row label within the visible part of their cells.
    w.StringGrid1->SetCell(0, 1, QStringLiteral("X9999"));
    // Row 0 holds the headings. In row 1 only column 0 was given the long label, the other two
    // columns are checked with whatever they hold.
    for (int column = 0; column < 3; ++column)
        for (const int row : {0, 1}) {
            const QString text = w.StringGrid1->Cell(column, row);
            EXPECT_LE(Width(w.StringGrid1, text), w.StringGrid1->TextRect(column, row).width())
                << text.toStdString();
        }

    EXPECT_LE(Width(w.BitBtn1, w.BitBtn1->text()), CaptionRoom(w.BitBtn1));
    EXPECT_LE(Width(w.BitBtn2, w.BitBtn2->text()), CaptionRoom(w.BitBtn2));
    // The stopped run's mark at its longest ends before the buttons.
    EXPECT_LE(Width(w.Label4, StoppedRunText(15000)), w.Label4->width());
    EXPECT_LE(w.Label4->geometry().right(), w.BitBtn2->x());

    // The selector's widest item, variable 9999.
    w.ComboBox1->addItem(QStringLiteral("9999"));
    // The style computes the edit field from the option, not from the widget's own state. initFrom
    // fills in the fields common to all widgets, such as the rectangle, while editable belongs to
    // combo boxes and is set separately.
    QStyleOptionComboBox option;
    option.initFrom(w.ComboBox1);
    option.editable = false;
    // The edit field leaves out the frame and the arrow, so its width, and not the box's 48
    // pixels, is what an item's text can use.
    const QRect field = w.ComboBox1->style()->subControlRect(
        QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, w.ComboBox1);
    EXPECT_LE(Width(w.ComboBox1, QStringLiteral("9999")), field.width());
}

TEST_P(Texts, FitTheirControlsInTheParametersDialog)
{
    test::TempDir folder;
    test::RecordingErrors errors;
    auto* dialog = new TParametrai(nullptr, ConfigFile(folder / "bkonfig.ini", '.'), &errors);
    EXPECT_EQ(QFontInfo(dialog->font()).family(), QStringLiteral("Liberation Serif"));

    const QList<QLabel*> labels = dialog->findChildren<QLabel*>();
    // The exact count keeps the loop below from passing on an empty list; a label added to the
    // dialog has to be counted here as well.
    ASSERT_EQ(labels.size(), 3);
    for (const QLabel* label : labels)  // the spin edits stand at 152
        EXPECT_LE(label->x() + Width(label, label->text()), 152) << label->text().toStdString();

    const auto* grid = dialog->findChild<QTableWidget*>(QStringLiteral("StringGrid1"));
    const QHeaderView* header = grid->horizontalHeader();
    // The margin is needed on both sides of a heading: with a margin of 4, a heading of 60 pixels
    // needs a section at least 68 wide.
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int column = 0; column < 3; ++column) {
        const QString heading = grid->horizontalHeaderItem(column)->text();
        EXPECT_LE(Width(header, heading) + 2 * margin, header->sectionSize(column))
            << heading.toStdString();
    }
    // These are object names, which findChild matches exactly; renaming a button in the dialog
    // means renaming it here.
    for (const char* name : {"BitBtn1", "BitBtn2"}) {
        const auto* button = dialog->findChild<QPushButton*>(QLatin1String(name));
        EXPECT_LE(Width(button, button->text()), CaptionRoom(button)) << name;
    }
    dialog->close();
}

TEST(Readouts, ShowTheirWholeTextAsToolTipAndCopyFromTheGrid)
{
    test::RecordingErrors errors;
    test::RecordingPresenter boxes;
    TIsvedimas w(errors, boxes, '.');
    w.show();
    // N has to be set before FormShow, which fills the selector and the row labels from it. Seven
    // variables are more than the five rows in sight, so the copying below also covers rows that
    // are not shown.
    w.Trace().N = 7;
    w.FormShow();
    const double point[7] = {-0.123456789012345, 2, 3, 4, 5, 6, 7.25};
    w.ReportBest(-1.23456789012345e-300, point, 7);
    // The same point is reported as best and as current, so columns 1 and 2 hold equal texts; that
    // is why the dragged range further down repeats each value.
    w.ReportCurrent(0.5, point, 7);
    EXPECT_EQ(w.Edit1->toolTip(), QStringLiteral("-1.23456789012345E-300"));
    EXPECT_EQ(w.Edit2->toolTip(), QStringLiteral("0.5"));

    StringGrid& grid = *w.StringGrid1;
    // A tool tip normally waits for the pointer to rest. Sending the event directly makes it
    // appear at once, so its text can be read straight after. The local position tells the grid
    // which cell is meant, the global one where on the screen.
    QHelpEvent help(QEvent::ToolTip, grid.CellRect(1, 1).center(),
                    grid.mapToGlobal(grid.CellRect(1, 1).center()));
    QApplication::sendEvent(&grid, &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("-0.123456789012345"));

    // A heading selects its whole column, unseen rows too.
    QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.CellRect(1, 0).center());
    QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
    // The copy holds the seven values of column 1 without the heading and without a line break at
    // the end.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("-0.123456789012345\n2\n3\n4\n5\n6\n7.25"));

    // A dragged range, as tab-separated lines.
    QTest::mousePress(&grid, Qt::LeftButton, {}, grid.CellRect(0, 1).center());
    // No button changes during a move, so the event's button is NoButton, while the left one is
    // listed as held; that is what makes this a drag and not a hover.
    QMouseEvent drag(QEvent::MouseMove, grid.CellRect(2, 2).center(),
                     grid.mapToGlobal(grid.CellRect(2, 2).center()), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&grid, &drag);
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, grid.CellRect(2, 2).center());
    QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
    // Both corners belong to the range: from column 0, row 1 to column 2, row 2 gives two lines of
    // three cells.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("X1\t-0.123456789012345\t-0.123456789012345\nX2\t2\t2"));

    QTest::keyClick(&grid, Qt::Key_A, Qt::ControlModifier);
    // Seven rows are joined by six line breaks; with the heading row there would be seven.
    EXPECT_EQ(grid.SelectedText().count(QLatin1Char('\n')), 6);
}

// What a line edit shows of its text from the start: the text up to where its room ends.
QString ShownPart(QLineEdit& box)
{
    // With the cursor at 0 the line edit scrolls back to the start of its text, and the centre of
    // the cursor's rectangle marks where the first character begins.
    box.setCursorPosition(0);
    const int start = box.inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    // The room runs from there to the right edge: text starting at 4 in a box whose contents end
    // at 83 has 79 pixels.
    const int room = box.contentsRect().right() - start;
    const QFontMetrics metrics = box.fontMetrics();
    QString shown;
    for (const QChar c : box.text()) {
        // The whole prefix is measured each time instead of adding up single characters, so
        // kerning between neighbours is counted. If not even the first character fits, the result
        // is empty.
        if (metrics.horizontalAdvance(shown + c) > room)
            break;
        shown += c;
    }
    return shown;
}

// The tool tip must hold the full number, and the box must show all of its own, perhaps shortened,
// text. A text without an ellipsis is then parsed back and compared with the value, which catches
// a number that was cut so that it reads as another.
TEST(Readouts, NeverCutInsideANumber)
{
    test::RecordingErrors errors;
    test::RecordingPresenter boxes;
    TIsvedimas w(errors, boxes, ',');
    w.show();
    w.Trace().N = 1;
    w.FormShow();
    const double point[1] = {0.5};
    for (const double value : {1.79823117086687e-8, -1.23456789012345e-300, 123456789012345.0,
                               -0.00012345678901234, 0.5, 1e300}) {
        const QString whole = QString::fromStdString(FormatNumber(value, ','));
        w.ReportBest(value, point, 1);
        w.ReportCurrent(value, point, 1);
        for (QLineEdit* box : {w.Edit1, w.Edit2}) {
            SCOPED_TRACE(whole.toStdString());
            EXPECT_EQ(box->toolTip(), whole);
            const QString text = box->text();
            EXPECT_EQ(ShownPart(*box).toStdString(), text.toStdString());  // all of it in sight
            // 0x2026 is the ellipsis. A text ending in it shows that it is incomplete and cannot
            // be parsed as a number, so the numeric checks are skipped.
            if (text.endsWith(QChar(0x2026)))
                continue;
            // The same number to the digits shown, its exponent kept.
            const std::optional<double> shown = ParseReal(text.toStdString(), ',');
            ASSERT_TRUE(shown);
            // The tolerance is a thousandth of the value, whatever its magnitude. For
            // 123456789012345 a text of 1,235E14 passes, while 1,2E14 is too far off.
            EXPECT_NEAR(*shown, value, std::abs(value) * 1e-3);
            if (whole.contains(QLatin1Char('E'))) {
                EXPECT_TRUE(text.contains(QLatin1Char('E')));
            }
            // Shortening is only for numbers that need it: one that takes less than half of the
            // box, as 0,5 should, must appear unchanged.
            if (Width(box, whole) < box->width() / 2) {
                EXPECT_EQ(text, whole);
            }
        }
    }
}

using ResultsWindows = test::MainWindow;

using Faces = test::MainWindow;

// The windows' text in one face wherever it shows: a menu or a window of its own takes none
// from its parent, so each would otherwise fall back to the toolkit's.
TEST_F(Faces, MenusAndWindowsShowTheMainWindowsFaceAndTheDialogItsSerif)
{
    // QFontInfo reports the font actually found on the system, while QFont would only repeat the
    // family that was asked for. The menu bar's face is the reference for the others.
    const QFontInfo bar(bayes->menuBar()->font());
    EXPECT_EQ(bar.family().toStdString(), "Liberation Sans Narrow");
    // The windows are opened before the list is gathered, because findChildren returns only what
    // already exists.
    bayes->Ex1->trigger();
    bayes->Run->trigger();
    bayes->Palyginti1Click();
    bayes->Parametrai1->trigger();
    QList<QWidget*> shown{bayes->CurrentResults(), bayes->CurrentResults()->Edit1};
    for (QMenu* menu : bayes->findChildren<QMenu*>())
        shown << menu;
    for (ComparisonWindow* window : bayes->findChildren<ComparisonWindow*>())
        shown << window << window->StartButton;
    // A lower bound, so that new menus do not break the test. Two widgets of the results window
    // and two of one comparison window leave at least four menus.
    ASSERT_GE(shown.size(), 8);
    for (const QWidget* widget : shown) {
        const QFontInfo face(widget->font());
        EXPECT_EQ(face.family().toStdString(), bar.family().toStdString())
            << widget->metaObject()->className();
        EXPECT_EQ(face.pixelSize(), bar.pixelSize()) << widget->metaObject()->className();
    }
    const QList<TParametrai*> dialogs = bayes->findChildren<TParametrai*>();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(QFontInfo(dialogs.front()->font()).family(), QStringLiteral("Liberation Serif"));
    // The message after the check is evaluated only on failure, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.texts.empty()) << errors.texts.front();
}

// Twelve runs open twelve windows. The first must stand in the centre, each later one a title
// bar's height further right and down, and one that would not fit whole inside the area goes back
// to the centre.
TEST_F(ResultsWindows, KeepTheirSizeAndStepDownFromThePreviousUntilTheFrameEnds)
{
    bayes->Ex1->trigger();
    const QRect area = bayes->MdiArea->viewport()->rect();
    QPoint expected;
    bool wrapped = false;
    for (int run = 0; run < 12; ++run) {
        bayes->Run->trigger();
        QMdiSubWindow* frame = Windows().back();
        // Equal minimum and maximum sizes mean that the user cannot resize the frame.
        EXPECT_EQ(frame->minimumSize(), frame->maximumSize());
        EXPECT_EQ(frame->size(), frame->maximumSize());
        const int step = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frame);
        const QPoint centre((area.width() - frame->width()) / 2,
                            (area.height() - frame->height()) / 2);
        // In an area of 700 by 500, a frame of 540 by 380 starts at (80, 60). With a step of 25 it
        // goes to (105, 85) and (130, 110); at (155, 135) it would reach down to 515, so the
        // fourth run returns to the centre.
        if (run == 0 || !area.contains(QRect(expected, frame->size()))) {
            wrapped = wrapped || run > 0;
            expected = centre;
        }
        EXPECT_EQ(frame->pos(), expected) << run;
        // Counted from where the frame really stands, so one misplaced frame does not make all the
        // later ones fail as well.
        expected = frame->pos() + QPoint(step, step);
    }
    // Had no frame reached the edge, the return to the centre would have gone untested; a larger
    // area or a smaller step may need more runs.
    EXPECT_TRUE(wrapped);
    EXPECT_TRUE(errors.texts.empty()) << errors.texts.front();
}

TEST_F(ResultsWindows, OpenAsNormalChildrenWhileAnotherIsMaximised)
{
    bayes->Ex1->trigger();
    bayes->Run->trigger();
    // Taken before anything is maximised, as the size that later windows are compared with.
    const QSize fixed = Windows().back()->size();
    bayes->Palyginti1Click();
    ComparisonWindow* comparison = Comparisons().back();
    // By default QMdiArea maximises the next window activated while the active one is maximised.
    // The results windows must not follow that, since their size is fixed.
    comparison->showMaximized();
    ASSERT_TRUE(comparison->isMaximized());
    for (int run = 0; run < 3; ++run) {
        // The comparison window is made active again before each run, so each new window opens
        // over it and not over the previous results window.
        comparison->activateWindow();
        bayes->Run->trigger();
        QCoreApplication::processEvents();
        // One window was opened before the loop, so run 0 ends with two and run 2 with four.
        EXPECT_EQ(Windows().size(), run + 2);
        for (QMdiSubWindow* frame : Windows()) {
            EXPECT_FALSE(frame->isMaximized()) << run;
            EXPECT_EQ(frame->size(), fixed) << run;
            EXPECT_TRUE(frame->windowFlags() & Qt::WindowTitleHint) << run;
        }
    }
    EXPECT_TRUE(errors.texts.empty()) << errors.texts.front();
}

TEST_F(ResultsWindows, SaveDialogSpeaksLithuanian)
{
    bayes->Ex1->trigger();
    bayes->Run->trigger();
    // The call that opens the dialog is handed over as a function, and the dialog's title, button
    // texts and label texts come back for the checks.
    const auto [title, buttons, labels] =
        test::ReadFileDialog([&] { bayes->CurrentResults()->SaugotiBMPformatu1Click(); });
    EXPECT_EQ(title, QStringLiteral("Išsaugoti kaip"));
    EXPECT_TRUE(buttons.contains(QStringLiteral("Išsaugoti"))) << buttons.join(',').toStdString();
    EXPECT_TRUE(buttons.contains(QStringLiteral("Atšaukti"))) << buttons.join(',').toStdString();
    for (const char* label : {"Failo vardas:", "Failo tipas:", "Ieškoti:"})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(label))) << labels.join(',').toStdString();
}

}  // namespace
}  // namespace sodrava

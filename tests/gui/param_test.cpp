/*
 * Drives the settings dialog with simulated mouse and key events on an ini file in a temporary
 * directory, and compares the file's exact text afterwards. A typical test writes a file or leaves
 * it missing, opens the dialog, types into a spin box or a cell, clicks BitBtn1 and reads the file
 * back. The fixture owns the path and the objects that record errors and answer questions, and the
 * dialog gets pointers to those two. A successful save or a cancel closes the dialog and schedules
 * its deletion, while a refused or declined save must leave both the dialog and the file as they
 * were.
 */
#include "params/window/param.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/RunStart.h"
#include "params/ProfileFile.h"
#include "params/window/SpinEdit.h"
#include "gui/GuiSupport.h"
#include "support/TestSupport.h"

namespace sodrava {
namespace {

// Refuses every save after the first `allowed` ones, the way a full disk would at the rename.
class RefuseSavesAfter : public FileSteps {
public:
    explicit RefuseSavesAfter(int allowed) : allowed_(allowed) {}
    bool Rename(const std::filesystem::path& from,
                const std::filesystem::path& to) const override
    {
        // Every attempt is counted, refused ones included, and a refused rename does not touch the
        // disk. With allowed_ at 0 the first attempt makes saves_ 1, and 1 <= 0 already refuses
        // it. The counter is mutable because Rename is const.
        return ++saves_ <= allowed_ && FileSteps::Rename(from, to);
    }

private:
    int allowed_;
    mutable int saves_ = 0;
};

// The lines a save writes for variables that were never given a value, with both ends included:
// DefaultRows(9, 10) gives six lines, XZ9 to XP10. The order within a variable is XZ, XV, XP, and
// the exact comparisons below depend on it.
std::string DefaultRows(int from, int to)
{
    std::string rows;
    for (int i = from; i <= to; ++i) {
        const std::string n = std::to_string(i);
        rows += "XZ" + n + "=0\nXV" + n + "=1\nXP" + n + "=0\n";
    }
    return rows;
}

class ParamTest : public ::testing::Test {
protected:
    // A dialog on the test's file, active so that clicks move the focus; errors are recorded.
    QPointer<TParametrai> Open()
    {
        QPointer<TParametrai> dialog =
            new TParametrai(nullptr, ConfigFile(file_, ','), &errors_, &questions_);
        dialog->activateWindow();
        // An EXPECT, since ASSERT cannot be used in a function that returns a value; a window that
        // fails to activate is reported and the test goes on.
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        return dialog;
    }

    static SpinEdit* Spin(TParametrai* dialog, const char* name)
    {
        return dialog->findChild<SpinEdit*>(QLatin1String(name));
    }
    static QLineEdit* SpinBox(TParametrai* dialog, const char* name)
    {
        // The line edit inside the spin edit is what takes the keys. An unknown name makes Spin
        // return null, and this would dereference it.
        return Spin(dialog, name)->findChild<QLineEdit*>();
    }
    static QPushButton* Button(TParametrai* dialog, const char* name)
    {
        return dialog->findChild<QPushButton*>(QLatin1String(name));
    }
    static QTableWidget* Grid(TParametrai* dialog)
    {
        return dialog->findChild<QTableWidget*>(QStringLiteral("StringGrid1"));
    }

    static void TypeInto(QLineEdit* box, const QString& text)
    {
        // Focus comes first, so that a later click on a button takes it away and triggers what the
        // box does on losing it. Selecting everything makes the typed text replace the old one.
        // Keys arrive one by one, so the dialog also sees each partial text: "10" passes through
        // "1".
        box->setFocus(Qt::MouseFocusReason);
        box->selectAll();
        QTest::keyClicks(box, text);
    }

    static void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // A closed dialog is freed at the next turn of the event loop.
    static bool Destroyed(const QPointer<TParametrai>& dialog)
    {
        // The null receiver means every object, so a deletion that was posted is carried out here.
        // A dialog that was not closed has none waiting and its pointer stays set, which lets the
        // tests use a false result as proof that it is still open.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return dialog.isNull();
    }

    std::string Contents() const { return test::ReadFile(file_); }

    // Has to stay above file_, whose initialiser builds the path from it; members are initialised
    // in order of declaration.
    test::TempDir dir_;
    std::filesystem::path file_ = dir_ / "bkonfig.ini";
    test::RecordingErrors errors_;
    test::AnsweringQuestion questions_;
};

TEST_F(ParamTest, WindowHasTheCaptionsPlacesAndSizesOfTheForm)
{
    const QPointer<TParametrai> dialog = Open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Parametrai"));
    EXPECT_EQ(dialog->size(), QSize(236, 278));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    EXPECT_FALSE(dialog->windowFlags() & (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                          Qt::WindowMinMaxButtonsHint));

    QStringList captions;
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        captions << label->text();
    // The labels come back in child order, so this fixes their number and sequence as well as
    // their texts.
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Iteracijų skaičius:"),
                                     QStringLiteral("Pradinių iteracijų skaičius:"),
                                     QStringLiteral("Parametrų skaičius:")}));

    // Bounds of 0 and 0 mean no limit here: other tests type -5 and 14995 into SpinEdit1 and find
    // them saved. SpinEdit3 has real bounds, applied when the focus leaves it.
    const struct {
        const char* name;
        QRect place;
        int min, max;
    } spins[] = {{"SpinEdit1", {152, 9, 67, 24}, 0, 0},
                 {"SpinEdit2", {152, 37, 67, 24}, 0, 0},
                 {"SpinEdit3", {152, 65, 67, 24}, 3, 9999}};
    for (const auto& s : spins) {
        const SpinEdit* spin = Spin(dialog, s.name);
        ASSERT_NE(spin, nullptr) << s.name;
        EXPECT_EQ(spin->geometry(), s.place) << s.name;
        EXPECT_EQ(spin->MinValue(), s.min) << s.name;
        EXPECT_EQ(spin->MaxValue(), s.max) << s.name;
    }

    const QTableWidget* grid = Grid(dialog);
    EXPECT_EQ(grid->size(), QSize(232, 134));
    EXPECT_EQ(grid->columnCount(), 3);
    EXPECT_EQ(grid->rowCount(), 3);  // a row for each variable
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(grid->columnWidth(column), 74);
    EXPECT_EQ(grid->rowHeight(0), 16);
    // Cell takes the column first and counts the heading as row 0, while the grid's own calls take
    // the row first and start at the first variable. Cell(1, 3) is therefore item(2, 1) of the
    // grid.
    EXPECT_EQ(dialog->Cell(0, 0), QStringLiteral("Apatinė  riba"));
    EXPECT_EQ(dialog->Cell(1, 0), QStringLiteral("Viršutinė riba"));
    EXPECT_EQ(dialog->Cell(2, 0), QStringLiteral("Pradinės r."));

    const QPushButton* save = Button(dialog, "BitBtn1");
    const QPushButton* cancel = Button(dialog, "BitBtn2");
    EXPECT_EQ(save->text(), QStringLiteral("Įvesti"));
    EXPECT_EQ(save->geometry(), QRect(12, 5, 99, 30));
    EXPECT_TRUE(save->isDefault());
    EXPECT_FALSE(save->icon().isNull());
    EXPECT_EQ(cancel->text(), QStringLiteral("Atšaukti"));
    EXPECT_EQ(cancel->geometry(), QRect(115, 4, 94, 30));
    EXPECT_FALSE(cancel->icon().isNull());
    dialog->close();
}

TEST_F(ParamTest, WithoutAFileShowsTheDefaultsAndSavingCreatesItInTheWritersOrder)
{
    const QPointer<TParametrai> dialog = Open();
    EXPECT_EQ(Spin(dialog, "SpinEdit1")->Text(), QStringLiteral("20"));
    EXPECT_EQ(Spin(dialog, "SpinEdit2")->Text(), QStringLiteral("5"));
    EXPECT_EQ(Spin(dialog, "SpinEdit3")->Text(), QStringLiteral("3"));
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(dialog->Cell(0, row), QStringLiteral("0"));
        EXPECT_EQ(dialog->Cell(1, row), QStringLiteral("1"));
        EXPECT_EQ(dialog->Cell(2, row), QStringLiteral("0"));
    }
    // Asking for a row past the last one gives an empty text.
    EXPECT_EQ(dialog->Cell(0, 4), QString());

    Click(Button(dialog, "BitBtn1"));
    // A new file gets IT, LT and N first and then the rows. Where a file exists, its keys keep
    // their places and just the missing ones are appended in this order.
    EXPECT_EQ(Contents(), "[Parametrai]\nIT=20\nLT=5\nN=3\n" + DefaultRows(1, 3));
    EXPECT_TRUE(errors_.texts.empty());
    EXPECT_TRUE(Destroyed(dialog));
}

// Without a chosen function the smallest N is 3, so the 2 from the file is raised on loading and
// the third row shows the XV3 that the file already had.
TEST_F(ParamTest, NTwoInTheFileShowsThreeRowsAndSavesThree)
{
    test::WriteFile(file_, "[Parametrai]\nN=2\nXZ1=-1\nXV3=7\n");
    const QPointer<TParametrai> dialog = Open();
    EXPECT_EQ(Spin(dialog, "SpinEdit3")->Text(), QStringLiteral("3"));
    EXPECT_EQ(dialog->Cell(0, 1), QStringLiteral("-1"));
    EXPECT_EQ(dialog->Cell(1, 3), QStringLiteral("7"));
    Click(Button(dialog, "BitBtn1"));
    // N, XZ1 and XV3 stay where the file had them, with N now 3. The missing keys follow in the
    // writer's order, which skips the two row keys already present: after IT and LT come XV1 and
    // XP1, without another XZ1.
    EXPECT_EQ(Contents(), "[Parametrai]\nN=3\nXZ1=-1\nXV3=7\nIT=20\nLT=5\n"
                          "XV1=1\nXP1=0\nXZ2=0\nXV2=1\nXP2=0\nXZ3=0\nXP3=0\n");
}

// An F key in the file lifts the lower bound of 3: N stays 2 on screen and in the saved file, and
// no third row is written.
TEST_F(ParamTest, NTwoIsKeptWhenAFunctionIsChosen)
{
    test::WriteFile(file_, "[Parametrai]\nN=2\nF=branin\n");
    const QPointer<TParametrai> dialog = Open();
    EXPECT_EQ(Spin(dialog, "SpinEdit3")->Text(), QStringLiteral("2"));
    Click(Button(dialog, "BitBtn1"));
    EXPECT_NE(Contents().find("N=2\n"), std::string::npos) << Contents();
    EXPECT_EQ(Contents().find("XZ3"), std::string::npos) << Contents();
}

TEST_F(ParamTest, SpinEditTextsAreWrittenAsTheirValue)
{
    const struct {
        const char* typed;
        const char* written;
    } cases[] = {{"-5", "IT=-5\n"}, {"-", "IT=0\n"}, {"+12", "IT=12\n"}};
    for (const auto& c : cases) {
        // Each case starts without a file, so the dialog shows its defaults and IT is the first
        // key written.
        std::filesystem::remove(file_);
        const QPointer<TParametrai> dialog = Open();
        TypeInto(SpinBox(dialog, "SpinEdit1"), QString::fromLatin1(c.typed));
        Click(Button(dialog, "BitBtn1"));
        // 13 is the length of "[Parametrai]" with its line break. For "-5" the first 13 + 6 = 19
        // characters are compared, which leaves out the keys after IT.
        EXPECT_EQ(Contents().substr(0, 13 + std::string(c.written).size()),
                  "[Parametrai]\n" + std::string(c.written))
            << c.typed;
        EXPECT_TRUE(Destroyed(dialog));
    }
}

TEST_F(ParamTest, ClickingSavePullsTheTypedNIntoTheRangeFirst)
{
    const QPointer<TParametrai> dialog = Open();
    TypeInto(SpinBox(dialog, "SpinEdit3"), QStringLiteral("10000"));
    // The click moves the focus out of the box before the button acts, and losing the focus pulls
    // 10000 down to 9999. The rows follow the corrected N, so XP9999 is present.
    Click(Button(dialog, "BitBtn1"));
    EXPECT_TRUE(Contents().starts_with("[Parametrai]\nIT=20\nLT=5\nN=9999\n"));
    EXPECT_TRUE(ProfileSection(Contents(), "Parametrai").Find("XP9999").has_value());
    EXPECT_TRUE(errors_.texts.empty());
    EXPECT_TRUE(Destroyed(dialog));
}

TEST_F(ParamTest, EnterInTheBoxSavesTheTypedNUnchanged)
{
    const QPointer<TParametrai> dialog = Open();
    QLineEdit* box = SpinBox(dialog, "SpinEdit3");
    TypeInto(box, QStringLiteral("10000"));
    // Return activates the default button while the focus stays in the box, so the range is not
    // applied: N is saved as 10000 with that many rows. This is the counterpart of the click test
    // above.
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_TRUE(Contents().starts_with("[Parametrai]\nIT=20\nLT=5\nN=10000\n"));
    EXPECT_TRUE(ProfileSection(Contents(), "Parametrai").Find("XP10000").has_value());
    EXPECT_TRUE(errors_.texts.empty());
    EXPECT_TRUE(Destroyed(dialog));
}

TEST_F(ParamTest, ARefusedWriteIsReportedAndLeavesTheDialogOpen)
{
    test::WriteFile(file_, "[Parametrai]\nIT=7\n");
    const QPointer<TParametrai> dialog = Open();
    {
        // All keys are one save: refused, it leaves the file exactly as it was.
        const RefuseSavesAfter refuse(0);
        // Declared after refuse, so it is destroyed first and the replaced steps are not used once
        // refuse is gone. The end of the block restores ordinary saving for the second click.
        const ScopedFileSteps steps(refuse);
        Click(Button(dialog, "BitBtn1"));
    }
    // Comparing the whole list also shows that the failure is reported once, not once for each
    // key.
    EXPECT_EQ(errors_.texts, std::vector<std::string>{"Unable to write to " + file_.string()});
    EXPECT_EQ(Contents(), "[Parametrai]\nIT=7\n");
    EXPECT_FALSE(Destroyed(dialog));

    // It can be saved again.
    Click(Button(dialog, "BitBtn1"));
    // IT keeps the 7 from the file; LT, N and the rows were missing and are appended.
    EXPECT_EQ(Contents(), "[Parametrai]\nIT=7\nLT=5\nN=3\n" + DefaultRows(1, 3));
    EXPECT_TRUE(Destroyed(dialog));
}

// A loaded value with a line break made the save fail with "Unable to write to" after a part of
// the keys had been written.
TEST_F(ParamTest, ALoadedLineBreakMakesTheSaveNameItsKeyAndWriteNothing)
{
    // The carriage return sits inside the value of XZ2, and the expected message shows it as the
    // two characters \r.
    const std::string before = "[Parametrai]\nN=3\nXZ2=0\r5\n";
    test::WriteFile(file_, before);
    const QPointer<TParametrai> dialog = Open();
    Click(Button(dialog, "BitBtn1"));
    EXPECT_EQ(errors_.texts,
              std::vector<std::string>{"XZ2: reikšmės su eilutės lūžiu įrašyti negalima ('0\\r5')"});
    EXPECT_EQ(Contents(), before);
    EXPECT_FALSE(Destroyed(dialog));
    // A refused save leaves the dialog open, so the test closes it itself.
    dialog->close();
}

TEST_F(ParamTest, CancelAndEscCloseWithoutTouchingTheFile)
{
    // The file lacks LT, N and the rows, which a save would add, so an unchanged text at the end
    // shows that none of the four ways out saved anything.
    const std::string before = "[Parametrai]\r\nIT=9\r\n";
    test::WriteFile(file_, before);
    QPointer<TParametrai> dialog = Open();
    TypeInto(SpinBox(dialog, "SpinEdit1"), QStringLiteral("44"));
    Click(Button(dialog, "BitBtn2"));
    EXPECT_TRUE(Destroyed(dialog));

    dialog = Open();
    TypeInto(SpinBox(dialog, "SpinEdit1"), QStringLiteral("44"));
    QTest::keyClick(SpinBox(dialog, "SpinEdit1"), Qt::Key_Escape);
    EXPECT_TRUE(Destroyed(dialog));

    // Esc in the grid, and in a cell's editor once the edit is dropped.
    dialog = Open();
    QTableWidget* grid = Grid(dialog);
    grid->setFocus(Qt::MouseFocusReason);
    grid->setCurrentCell(0, 0);
    QTest::keyClick(grid->viewport(), Qt::Key_7);
    // The focus widget is looked up again for each key. The first Esc goes to the cell editor
    // opened by the 7 and drops the edit; the second goes to whatever has the focus after that and
    // closes the dialog.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(Destroyed(dialog));
    EXPECT_EQ(Contents(), before);
}

TEST_F(ParamTest, RowsThatComeWithARaisedNStartAsMissingKeysRead)
{
    const QPointer<TParametrai> dialog = Open();
    TypeInto(SpinBox(dialog, "SpinEdit3"), QStringLiteral("7"));
    const QTableWidget* grid = Grid(dialog);
    // The rows grow while N is being typed, before the box loses the focus or anything is saved.
    ASSERT_EQ(grid->rowCount(), 7);
    for (int row = 0; row < 7; ++row)
        EXPECT_FALSE(grid->isRowHidden(row)) << row;
    EXPECT_EQ(dialog->Cell(0, 7), QStringLiteral("0"));
    EXPECT_EQ(dialog->Cell(1, 7), QStringLiteral("1"));
    EXPECT_EQ(dialog->Cell(2, 7), QStringLiteral("0"));
    Click(Button(dialog, "BitBtn1"));
    EXPECT_EQ(Contents(), "[Parametrai]\nIT=20\nLT=5\nN=7\n" + DefaultRows(1, 7));
}

TEST_F(ParamTest, RowsThatComeWithARaisedNTakeTheKeysTheFileHolds)
{
    // The file holds row 4 although its N is 3. Raising N has to bring up those values rather than
    // 0, 1 and 0, or the next save would overwrite them.
    test::WriteFile(file_, "[Parametrai]\nN=3\nXZ4=-2.5\nXV4=7\nXP4=1.25\n");
    const QPointer<TParametrai> dialog = Open();
    TypeInto(SpinBox(dialog, "SpinEdit3"), QStringLiteral("5"));
    EXPECT_EQ(dialog->Cell(0, 4), QStringLiteral("-2.5"));
    EXPECT_EQ(dialog->Cell(1, 4), QStringLiteral("7"));
    EXPECT_EQ(dialog->Cell(2, 4), QStringLiteral("1.25"));
    EXPECT_EQ(dialog->Cell(0, 5), QStringLiteral("0"));  // no key: as a missing key reads
    EXPECT_EQ(dialog->Cell(1, 5), QStringLiteral("1"));
}

TEST_F(ParamTest, LoweringNHidesRowsThatComeBackAsTheyWere)
{
    std::string rows;
    for (int i = 1; i <= 8; ++i) {
        const std::string n = std::to_string(i);
        rows += "XZ" + n + "=-" + n + "\nXV" + n + "=" + n + "\nXP" + n + "=0\n";
    }
    test::WriteFile(file_, "[Parametrai]\nN=8\n" + rows);
    const QPointer<TParametrai> dialog = Open();
    const QTableWidget* grid = Grid(dialog);
    // Typing 10 passes through 1.
    TypeInto(SpinBox(dialog, "SpinEdit3"), QStringLiteral("1"));
    // With N at 1 the rows from index 1 on are hidden but not removed, so their texts survive
    // until N grows again.
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(grid->isRowHidden(row), row >= 1) << row;
    // Adds a 0 behind the 1 to make 10, without TypeInto, which would replace the text.
    QTest::keyClicks(SpinBox(dialog, "SpinEdit3"), QStringLiteral("0"));
    ASSERT_EQ(grid->rowCount(), 10);
    EXPECT_EQ(dialog->Cell(1, 8), QStringLiteral("8"));
    EXPECT_EQ(dialog->Cell(1, 9), QStringLiteral("1"));
    Click(Button(dialog, "BitBtn1"));
    // The eight rows come back with the file's own values, and rows 9 and 10 start from the
    // defaults. N changes in its place; the keys the file lacked go to the end.
    EXPECT_EQ(Contents(), "[Parametrai]\nN=10\n" + rows + "IT=20\nLT=5\n" + DefaultRows(9, 10));
}

TEST_F(ParamTest, EveryRowIsShownScrolledToAndEditableAndTheRestSavedUnchanged)
{
    std::string file = "[Parametrai]\nN=8\n";
    for (int i = 1; i <= 8; ++i) {
        const std::string n = std::to_string(i);
        file += "XZ" + n + "=0.5\nXV" + n + "=abc" + n + "\nXP" + n + "=-" + n + ",25\n";
    }
    test::WriteFile(file_, file);
    const QPointer<TParametrai> dialog = Open();
    QTableWidget* grid = Grid(dialog);
    for (int row = 0; row < 8; ++row)
        EXPECT_FALSE(grid->isRowHidden(row)) << row;
    EXPECT_EQ(dialog->Cell(1, 8), QStringLiteral("abc8"));
    EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
    // The grid is 134 pixels high and a row takes 16, but the heading needs room too, so fewer
    // than eight rows fit and the last one has to be scrolled to.
    const int rowsInSight = grid->viewport()->height() / grid->rowHeight(0);
    EXPECT_GE(rowsInSight, 5);
    EXPECT_LT(rowsInSight, 8);

    grid->setFocus();
    grid->setCurrentCell(7, 2);
    EXPECT_TRUE(grid->viewport()->rect().contains(grid->visualItemRect(grid->item(7, 2))));
    QTest::keyClick(grid->viewport(), Qt::Key_7);  // typing opens the cell's editor
    // The click takes the focus from the open editor, which commits the 7 before the save reads
    // the cells. The abc texts are no numbers, so this save also asks, and the default answer lets
    // it go on.
    Click(Button(dialog, "BitBtn1"));
    std::string expected = file;
    // The 9 is the length of "XP8=-8,25". Grid cell (7, 2) is the XP value of variable 8, and
    // typing replaces the old text instead of adding to it.
    expected.replace(expected.find("XP8=-8,25"), 9, "XP8=7");
    EXPECT_EQ(Contents(), expected + "IT=20\nLT=5\n");
}

TEST_F(ParamTest, EditedCellsAreSavedAsTyped)
{
    const QPointer<TParametrai> dialog = Open();
    QTableWidget* grid = Grid(dialog);
    grid->setFocus();
    grid->setCurrentCell(1, 0);
    QTest::keyClick(grid->viewport(), Qt::Key_1);  // typing opens the cell's editor
    // The first key went to the viewport and opened the editor; the editor now has the focus and
    // takes the rest. The cell is saved as the text 1e5, not as 100000.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("e5"));
    Click(Button(dialog, "BitBtn1"));  // the open editor is committed when the focus leaves it
    EXPECT_NE(Contents().find("\nXZ2=1e5\n"), std::string::npos) << Contents();
}

// "abc", "0,25" under a period and IT 99999 were saved without a word and refused, in English and
// naming no cell, at the next run. Each cell is now marked as the run start will read it, and a
// save of such cells asks first; the cells are still written as typed.
TEST_F(ParamTest, CellsTheRunWillNotReadAreMarkedAndTheirSaveAsked)
{
    test::WriteFile(file_, "[Parametrai]\nXZ1=0.25\nXV1=abc\nXP2=\n");
    const QPointer<TParametrai> dialog = Open();
    QTableWidget* grid = Grid(dialog);
    const QString where = QString::fromStdString(file_.string());
    const auto refusal = [&](int column, int row) { return dialog->CellRefusal(column, row); };
    EXPECT_EQ(refusal(0, 1), QString());  // a period beside the comma reads
    EXPECT_EQ(refusal(1, 1), "XV1 in " + where + ": 'abc' is not a valid floating point value");
    // A key that is present but empty is refused, unlike a missing key, which reads as the
    // default.
    EXPECT_EQ(refusal(2, 2), "XP2 in " + where + ": '' is not a valid floating point value");
    EXPECT_EQ(grid->item(0, 1)->toolTip(), refusal(1, 1));
    // item(0, 0) holds a readable number at this point and so gives the unmarked background to
    // compare with.
    EXPECT_NE(grid->item(0, 1)->background(), grid->item(0, 0)->background());

    // While typing.
    grid->item(0, 1)->setText(QStringLiteral("2,5"));
    // Correcting the cell removes both its tooltip and its colour at once, without a save.
    EXPECT_EQ(grid->item(0, 1)->toolTip(), QString());
    EXPECT_EQ(grid->item(0, 1)->background(), grid->item(0, 0)->background());
    // The exponent has no digits, so the text is refused although its beginning is a number.
    grid->item(0, 0)->setText(QStringLiteral("1,5e"));
    EXPECT_EQ(grid->item(0, 0)->toolTip(),
              "XZ1 in " + where + ": '1,5e' is not a valid floating point value");

    const std::string before = Contents();
    // Declining has to write nothing and keep the dialog open, so that the cells can still be
    // corrected.
    questions_.answer = false;
    Click(Button(dialog, "BitBtn1"));
    ASSERT_EQ(questions_.asked.size(), 1);
    EXPECT_TRUE(questions_.asked[0].contains(refusal(0, 1))) << questions_.asked[0].toStdString();
    EXPECT_EQ(Contents(), before);
    EXPECT_FALSE(Destroyed(dialog));

    questions_.answer = true;
    Click(Button(dialog, "BitBtn1"));
    // The list still holds the first question, so 2 means that the second click asked once more.
    EXPECT_EQ(questions_.asked.size(), 2);
    EXPECT_NE(Contents().find("\nXZ1=1,5e\n"), std::string::npos) << Contents();
    EXPECT_TRUE(Destroyed(dialog));
}

TEST_F(ParamTest, BudgetsNoMethodTakesAreMarkedAndTheirSaveAsked)
{
    const QPointer<TParametrai> dialog = Open();
    EXPECT_EQ(dialog->BudgetRefusal(), QString());
    TypeInto(SpinBox(dialog, "SpinEdit1"), QStringLiteral("99999"));
    const QString refusal = dialog->BudgetRefusal();
    EXPECT_TRUE(refusal.contains(QStringLiteral("IT = 99999, LT = 5"))) << refusal.toStdString();
    EXPECT_EQ(Spin(dialog, "SpinEdit1")->toolTip(), refusal);
    questions_.answer = false;
    Click(Button(dialog, "BitBtn1"));
    ASSERT_EQ(questions_.asked.size(), 1);
    EXPECT_TRUE(questions_.asked[0].contains(refusal));
    // A declined save does not even create the file.
    EXPECT_FALSE(std::filesystem::exists(file_));
    // With LT at 5 this makes 14995 + 5 = 15000, which is taken. The save then goes through
    // without a question, so the count below stays at 1.
    TypeInto(SpinBox(dialog, "SpinEdit1"), QStringLiteral("14995"));
    EXPECT_EQ(dialog->BudgetRefusal(), QString());
    Click(Button(dialog, "BitBtn1"));
    EXPECT_EQ(questions_.asked.size(), 1);
    EXPECT_NE(Contents().find("IT=14995\n"), std::string::npos);
}

// With a method chosen, IT and LT are marked exactly when its run would refuse them, with the
// run's own words, and the save asks naming the key the refusal is about.
TEST_F(ParamTest, BudgetsAreCheckedByTheChosenMethodsOwnLimits)
{
    struct Case {
        Method method;
        const char* IT;
        const char* LT;
        const char* refusedKey;  // null: the run takes them
    };
    const Case cases[] = {
        {Method::Mig1, "15000", "0", "IT"},     // past Mig1's 14999, within the slots
        {Method::Exkor, "20", "1", "LT"},       // Exkor's grid needs LT >= 2
        {Method::NloptBobyqa, "0", "5", "IT"},  // a library method makes at least one trial
        {Method::NloptBobyqa, "100", "20000", nullptr},  // and does not read LT
        {Method::Bayes, "20", "5", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(TraitsOf(c.method).name) + " IT " + c.IT + " LT " + c.LT);
        const QPointer<TParametrai> dialog = Open();
        dialog->UseMethod(c.method);
        TypeInto(SpinBox(dialog, "SpinEdit1"), QString::fromLatin1(c.IT));
        TypeInto(SpinBox(dialog, "SpinEdit2"), QString::fromLatin1(c.LT));
        // What the run start says of the same settings.
        SearchTrace trace;
        trace.IT = std::stoi(c.IT);
        MainFields fields;
        fields.LT = std::stoi(c.LT);
        // Matches the dialog: the file is either still missing or was saved by an earlier case,
        // and both give an N of 3.
        fields.N = 3;
        std::string refused;
        try {
            CheckRunSettings(c.method, trace, fields);
        } catch (const SettingsError& error) {
            refused = error.what();
        }
        // Checks the table against the run's own rules first, so a wrong table entry is told apart
        // from a dialog that disagrees with the run.
        EXPECT_EQ(refused.empty(), c.refusedKey == nullptr) << refused;
        EXPECT_EQ(dialog->BudgetRefusal().toStdString(), refused);
        // The tooltip is on LT as well, even when the refusal is about IT.
        EXPECT_EQ(Spin(dialog, "SpinEdit2")->toolTip().toStdString(), refused);
        questions_.asked.clear();
        questions_.answer = false;
        Click(Button(dialog, "BitBtn1"));
        if (c.refusedKey) {
            ASSERT_EQ(questions_.asked.size(), 1);
            // The trailing space makes the key match as a whole word.
            EXPECT_TRUE(
                questions_.asked[0].contains(QStringLiteral("Langelio %1 ").arg(c.refusedKey)))
                << questions_.asked[0].toStdString();
            // The declined save left this dialog open; in the other branch the save has closed it
            // already.
            dialog->close();
        } else {
            EXPECT_TRUE(questions_.asked.empty());
        }
        // Delivers the pending deletion before the next case opens its dialog.
        QTest::qWait(0);
    }
}

// A loaded value in another code page goes back byte for byte.
TEST_F(ParamTest, CellBytesThatAreNotUtf8SurviveASave)
{
    // The two bytes are not valid UTF-8, and the space after them also ends the hex escape, which
    // would otherwise take in the 1. Just the file's own length is compared, because the save
    // appends the missing keys.
    const std::string file = "[Parametrai]\nXZ1=\xE0\xE8 1\n";
    test::WriteFile(file_, file);
    const QPointer<TParametrai> dialog = Open();
    Click(Button(dialog, "BitBtn1"));
    EXPECT_EQ(Contents().substr(0, file.size()), file);
}

TEST_F(ParamTest, TwoDialogsSaveTheirOwnContentsAndTheLastWins)
{
    const QPointer<TParametrai> first = Open();
    const QPointer<TParametrai> second = Open();
    TypeInto(SpinBox(first, "SpinEdit1"), QStringLiteral("100"));
    TypeInto(SpinBox(second, "SpinEdit2"), QStringLiteral("9"));
    // The click moves the focus out of the typed box only in an active window, so each dialog is
    // activated before its button is clicked.
    second->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(second));
    Click(Button(second, "BitBtn1"));
    EXPECT_EQ(Contents().substr(0, 28), "[Parametrai]\nIT=20\nLT=9\nN=3\n");
    first->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(first));
    Click(Button(first, "BitBtn1"));
    // The first dialog loaded its values before the second saved, so it puts LT back from 9 to 5:
    // a save writes the dialog's contents over the file's and does not merge them.
    EXPECT_EQ(Contents(), "[Parametrai]\nIT=100\nLT=5\nN=3\n" + DefaultRows(1, 3));
    EXPECT_TRUE(Destroyed(first));
    EXPECT_TRUE(Destroyed(second));
}

}  // namespace
}  // namespace sodrava

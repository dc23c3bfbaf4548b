// The "&Funkcija" menu and what a run on a chosen function shows: the items and the keys they
// write, the dialogs of the formula and the program, the function's box, the caption, the f*
// line and the gap to it.
#include <gtest/gtest.h>

#include <cmath>
#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QSpinBox>
#include <QValueAxis>

#include <sys/stat.h>

#include "app/window/FunctionDialogs.h"
#include "app/window/FunctionMenu.h"
#include "app/window/bajes.h"
#include "functions/Catalogue.h"
#include "gui/MainWindowFixture.h"
#include "params/ConfigFile.h"
#include "params/NumberText.h"
#include "params/window/SpinEdit.h"
#include "params/window/param.h"
#include "results/window/isved.h"

namespace sodrava {
namespace {

// The helpers read the settings file back rather than trusting the menu's own state, so a test
// sees what was really written. WriteSettings changes that file without telling the menu, so a
// test calls Refresh() after it wherever the menu has to agree with the file.
class FunctionMenuTest : public test::MainWindow {
protected:
    // Opens the file anew on each call, so it sees the latest write. The fallback text tells an
    // absent key from one that is present but empty: choosing the method's own function leaves F
    // present with no text. Values come back as raw text, so a number written with a comma is
    // compared with its comma.
    std::string Key(const std::string& key)
    {
        return ConfigFile(ConfigFilePath(), '.').ReadText(key, "<missing>");
    }
    // Finds the menu item by the name it writes to F, not by its caption; the BBOB submenu's items
    // are found here too. Callers use the result unchecked, so the name must be one from the
    // catalogue.
    QAction* Item(const std::string& name)
    {
        for (const auto& [item, itemName] : bayes->Funkcija1->catalogueItems)
            if (itemName == name)
                return item;
        return nullptr;
    }
    // Handles pending events first, then searches the main window's descendants, so a dialog is
    // found only if it has the main window as an ancestor. Returns null when there is none, which
    // callers assert before using it.
    template <class Dialog>
    Dialog* OpenDialog()
    {
        QApplication::processEvents();
        return bayes->findChild<Dialog*>();
    }
};

TEST_F(FunctionMenuTest, ListsTheChoicesWithTheMethodsFunctionChecked)
{
    QStringList texts;
    // A separator becomes "|", so the comparison fixes the grouping as well as the order; the BBOB
    // submenu counts as one entry here.
    for (const QAction* item : bayes->Funkcija1->actions())
        texts << (item->isSeparator() ? QStringLiteral("|") : item->text());
    EXPECT_EQ(texts, (QStringList{"Metodo funkcija", "|", "cos-sum", "sin-product", "|",
                                  "Branin (2)", "Goldstein-Price (2)", "Six-hump camel (2)",
                                  "Hartmann 3 (3)", "Hartmann 6 (6)", "Shekel 5 (4)",
                                  "Shekel 7 (4)", "Shekel 10 (4)", "Rastrigin (n)", "Ackley (n)",
                                  "Griewank (n)", "Rosenbrock (n)", "Schwefel (n)", "Levy (n)",
                                  "Styblinski-Tang (n)", "BBOB", "|", QStringLiteral("Formulė…"),
                                  QStringLiteral("Išorinė programa…"), "|",
                                  QStringLiteral("Naudoti funkcijos sritį")}));
    EXPECT_TRUE(bayes->Funkcija1->MetodoFunkcija1->isChecked());
    EXPECT_FALSE(bayes->Funkcija1->NaudotiSriti1->isEnabled());
}

TEST_F(FunctionMenuTest, ChoosingAnItemWritesItsNameAndTheMenuFollowsTheFile)
{
    // IT is set only to show that choosing a function leaves the other keys alone.
    WriteSettings("[Parametrai]\nIT=7\n");
    Item("hartmann3")->trigger();
    EXPECT_EQ(Key("F"), "hartmann3");
    EXPECT_EQ(Key("IT"), "7");
    EXPECT_TRUE(Item("hartmann3")->isChecked());
    EXPECT_FALSE(bayes->Funkcija1->MetodoFunkcija1->isChecked());
    EXPECT_TRUE(bayes->Funkcija1->NaudotiSriti1->isEnabled());

    bayes->Funkcija1->MetodoFunkcija1->trigger();
    EXPECT_EQ(Key("F"), "");
    EXPECT_TRUE(bayes->Funkcija1->MetodoFunkcija1->isChecked());

    // Edited elsewhere: the menu shows the file when it opens; an unknown name checks nothing.
    WriteSettings("[Parametrai]\nF=levy\n");
    // Called directly in place of opening the menu, which is when the file is read again.
    bayes->Funkcija1->Refresh();
    EXPECT_TRUE(Item("levy")->isChecked());
    WriteSettings("[Parametrai]\nF=nope\n");
    bayes->Funkcija1->Refresh();
    // The loop covers MetodoFunkcija1 as well: an unknown name must not pass for the method's own
    // function.
    for (const QAction* item : bayes->Funkcija1->actions())
        EXPECT_FALSE(item->isChecked()) << item->text().toStdString();
}

TEST_F(FunctionMenuTest, BbobSubmenuChoosesTheFunctionItsInstanceAndItsBox)
{
    FunctionMenu* menu = bayes->Funkcija1;
    QStringList texts;
    // The submenu also holds entries that are not functions; skipping separators and actions
    // without text leaves just the 24 functions to count.
    for (const QAction* item : menu->Bbob1->actions())
        if (!item->isSeparator() && !item->text().isEmpty())
            texts << item->text();
    ASSERT_EQ(texts.size(), 24);
    EXPECT_EQ(texts.front(), "BBOB f1 Sphere (n)");
    EXPECT_EQ(texts[6], "BBOB f7 Step ellipsoid (n)");

    WriteSettings("[Parametrai]\nN=4\nFI=12\n");
    menu->Refresh();
    EXPECT_EQ(menu->Egzempliorius1->value(), 12);
    Item("bbob-f7")->trigger();
    EXPECT_EQ(Key("F"), "bbob-f7");
    EXPECT_TRUE(Item("bbob-f7")->isChecked());
    // Changing the instance writes FI at once, with no dialog to accept, and must not disturb the
    // chosen F.
    menu->Egzempliorius1->setValue(110);
    EXPECT_EQ(Key("FI"), "110");
    EXPECT_EQ(Key("F"), "bbob-f7");

    menu->Refresh();
    menu->NaudotiSriti1->trigger();
    EXPECT_EQ(Key("N"), "4");
    // The first and the last coordinate for N=4, to show that the box is repeated over every
    // dimension. The start point is the middle, (-5 + 5) / 2 = 0.
    for (const char* i : {"1", "4"}) {
        EXPECT_EQ(Key(std::string("XZ") + i), "-5");
        EXPECT_EQ(Key(std::string("XV") + i), "5");
        EXPECT_EQ(Key(std::string("XP") + i), "0");
    }
    EXPECT_TRUE(errors.texts.empty());
}

TEST_F(FunctionMenuTest, AnUnreadableSettingsFileChecksNothingAndIsLeftToTheRun)
{
    std::filesystem::create_directories(config.Path() / "sodrava");
    // A FIFO stands where the settings file should be. A plain open for reading would wait for a
    // writer that never comes, so code that simply opened it would hang here instead of failing.
    ASSERT_EQ(::mkfifo((config.Path() / "sodrava" / "bkonfig.ini").c_str(), 0600), 0);
    bayes->Funkcija1->Refresh();
    // Refreshing stays silent about a file it can't read; the error appears once, when a run needs
    // the settings.
    EXPECT_TRUE(errors.texts.empty());
    for (const QAction* item : bayes->Funkcija1->actions())
        EXPECT_FALSE(item->isChecked()) << item->text().toStdString();
    EXPECT_FALSE(bayes->Funkcija1->NaudotiSriti1->isEnabled());
    bayes->Run->trigger();
    EXPECT_EQ(errors.texts.size(), 1u);
}

TEST_F(FunctionMenuTest, FunctionsBoxWritesNTheBoundsAndTheCentre)
{
    // N=5 disagrees with Branin's two variables on purpose, so N must be overwritten. The centres
    // follow from the bounds: (-5 + 10) / 2 = 2.5 and (0 + 15) / 2 = 7.5.
    WriteSettings("[Parametrai]\nN=5\nF=branin\nXZ5=9\n");
    // The box action is disabled while the method's own function is chosen, so the menu has to
    // take in F from the file before the action is triggered.
    bayes->Funkcija1->Refresh();
    bayes->Funkcija1->NaudotiSriti1->trigger();
    EXPECT_EQ(Key("N"), "2");
    EXPECT_EQ(Key("XZ1"), "-5");
    EXPECT_EQ(Key("XV1"), "10");
    EXPECT_EQ(Key("XP1"), "2.5");
    EXPECT_EQ(Key("XZ2"), "0");
    EXPECT_EQ(Key("XV2"), "15");
    EXPECT_EQ(Key("XP2"), "7.5");
    EXPECT_EQ(Key("XZ5"), "9");  // beyond N: left alone

    // A function of any dimension keeps N.
    WriteSettings("[Parametrai]\nN=3\nF=rastrigin\n");
    bayes->Funkcija1->Refresh();
    bayes->Funkcija1->NaudotiSriti1->trigger();
    EXPECT_EQ(Key("N"), "3");
    EXPECT_EQ(Key("XZ3"), "-5.12");
    EXPECT_EQ(Key("XV3"), "5.12");
    EXPECT_EQ(Key("XP3"), "0");
    // Bounds are written up to N only, so no key for a fourth coordinate appears.
    EXPECT_EQ(Key("XZ4"), "<missing>");
    EXPECT_TRUE(errors.texts.empty());
}

// An open "Parametrai" wrote the old N and a [0, 1] box back over the function's box.
TEST_F(FunctionMenuTest, FunctionsBoxIsShownByEveryOpenDialogSoItsSaveKeepsIt)
{
    // All 20 coordinates get a [0, 1] box, so any stale cell or stale N in a dialog differs from
    // Branin's values.
    std::string rows;
    for (int i = 1; i <= 20; ++i)
        rows += "XZ" + std::to_string(i) + "=0\nXV" + std::to_string(i) + "=1\n";
    WriteSettings("[Parametrai]\nIT=30\nN=20\n" + rows);
    // Each trigger opens a dialog of its own; two are needed to show that the new box reaches
    // every open one, not just the latest.
    bayes->Parametrai1->trigger();
    bayes->Parametrai1->trigger();
    const QList<TParametrai*> dialogs = bayes->findChildren<TParametrai*>();
    ASSERT_EQ(dialogs.size(), 2);
    Item("branin")->trigger();
    bayes->Funkcija1->NaudotiSriti1->trigger();
    for (const TParametrai* dialog : dialogs) {
        EXPECT_EQ(dialog->findChild<SpinEdit*>(QStringLiteral("SpinEdit3"))->Value(), 2);
        // Cell takes the column first (0 lower bound, 1 upper bound, 2 start point) and then the
        // coordinate, counted from 1.
        EXPECT_EQ(dialog->Cell(0, 1), "-5");
        EXPECT_EQ(dialog->Cell(1, 2), "15");
        EXPECT_EQ(dialog->Cell(2, 2), "7.5");
    }
    // Saving writes the dialog's N and box along with the changed IT, so values left over from
    // before the box was applied would come back into the file here.
    dialogs.front()->findChild<SpinEdit*>(QStringLiteral("SpinEdit1"))->SetValue(44);
    dialogs.front()->BitBtn1Click();
    EXPECT_EQ(Key("IT"), "44");
    EXPECT_EQ(Key("N"), "2");
    EXPECT_EQ(Key("XZ1"), "-5");
    EXPECT_EQ(Key("XV1"), "10");
    EXPECT_EQ(Key("XP1"), "2.5");
    EXPECT_EQ(Key("XV2"), "15");
    EXPECT_EQ(Key("XP2"), "7.5");
    EXPECT_TRUE(errors.texts.empty());
}

TEST_F(FunctionMenuTest, FunctionsBoxWritesTheUsersDecimalSeparator)
{
    // Assigning alone would build the new window before the old one is destroyed; the reset keeps
    // two main windows from existing at once.
    bayes.reset();
    bayes = std::make_unique<TBayes>(MainWindowSetup{&errors, test::GoldenFile("nrfile.txt"), ','});
    WriteSettings("[Parametrai]\nF=sin-product\n");
    bayes->Funkcija1->Refresh();
    bayes->Funkcija1->NaudotiSriti1->trigger();
    EXPECT_EQ(Key("N"), "3");
    EXPECT_EQ(Key("XZ1"), "-1,5");
    EXPECT_EQ(Key("XV3"), "1,5");
    EXPECT_EQ(Key("XP2"), "0");
    // The run start reads them back.
    bayes->Ex1->trigger();
    bayes->Run->trigger();
    ASSERT_TRUE(errors.texts.empty()) << errors.texts.front();
    // The bounds arrive as -1.5, which shows that "-1,5" was read whole and not cut at the comma.
    EXPECT_EQ(bayes->CurrentResults()->Trace().Lower, (std::vector<double>{-1.5, -1.5, -1.5}));
}

TEST_F(FunctionMenuTest, FormulaDialogShowsWhyATextIsRefusedAndWritesOneThatIsTaken)
{
    // FX is set but F is not: the dialog offers the stored formula even while another function is
    // chosen.
    WriteSettings("[Parametrai]\nN=2\nFX=x1\n");
    bayes->Funkcija1->Formule1->trigger();
    auto* dialog = OpenDialog<FormulaDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->FormulaEdit->text(), "x1");
    EXPECT_TRUE(bayes->Funkcija1->MetodoFunkcija1->isChecked());  // until it is accepted

    // The position in the message counts characters from 1, spaces included: in "x1 + * x2" the
    // second operator is the sixth.
    dialog->FormulaEdit->setText(QStringLiteral("x1 + * x2"));
    dialog->Buttons->button(QDialogButtonBox::Ok)->click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->ErrorLabel->text(),
              QStringLiteral("Formulė neteisinga ties 6 simboliu: netikėtas operatorius „*“."));
    EXPECT_EQ(Key("F"), "<missing>");

    // This text is well formed; it is refused because N in the settings is 2. The same dialog is
    // still open after the first refusal and takes another try.
    dialog->FormulaEdit->setText(QStringLiteral("x1 + x3"));
    dialog->Buttons->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(dialog->ErrorLabel->text(),
              QStringLiteral("Formulėje yra kintamasis x3, o N = 2: galimi x1..x2."));

    dialog->FormulaEdit->setText(QStringLiteral("(x1 - 0.5)^2 + x2"));
    dialog->Buttons->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(Key("F"), "formula");
    EXPECT_EQ(Key("FX"), "(x1 - 0.5)^2 + x2");
    EXPECT_TRUE(bayes->Funkcija1->Formule1->isChecked());
    EXPECT_TRUE(errors.texts.empty());
}

TEST_F(FunctionMenuTest, FormulaDialogShowsAWrappedErrorWhole)
{
    // The long one on a label shown for the first time, and again on one laid out for a line.
    const std::string wrapped =
        "Formulė neteisinga ties 41 simboliu: nežinoma funkcija „logaritmas_dešimtainis“, "
        "galimos sin, cos, tan, exp, log, sqrt, abs ir kitos.";
    const std::vector<std::string> refusals = {wrapped, "Trumpa klaida.", wrapped};
    std::size_t next = 0;
    // The first callback stands in for the real check. Each click on OK uses up the next refusal,
    // so there may be no more clicks than texts; as no text is ever taken, the second callback has
    // nothing to do.
    FormulaDialog dialog(bayes.get(), QStringLiteral("x1"),
                         [&](const std::string&) { return refusals[next++]; },
                         [](const std::string&) {});
    dialog.show();
    for (const std::string& refusal : refusals) {
        dialog.Buttons->button(QDialogButtonBox::Ok)->click();
        // Lets the layout react to the new text, as otherwise the label would be measured at its
        // previous size.
        QApplication::processEvents();
        const QLabel* label = dialog.ErrorLabel;
        const QRect room = label->contentsRect();
        // Wraps the text at the label's actual width with height to spare, giving the height it
        // really needs. The width check catches a single word too long to wrap.
        const QRect needed = label->fontMetrics().boundingRect(
            QRect(0, 0, room.width(), 10000), Qt::TextWordWrap, label->text());
        EXPECT_EQ(label->text().toStdString(), refusal);
        EXPECT_LE(needed.height(), room.height()) << refusal;
        EXPECT_LE(needed.width(), room.width()) << refusal;
    }
}

TEST_F(FunctionMenuTest, CancelledDialogLeavesTheChoice)
{
    WriteSettings("[Parametrai]\nF=ackley\n");
    // Choosing this item only opens the dialog; F changes when the dialog is accepted, so
    // cancelling has nothing to undo.
    bayes->Funkcija1->IsorinePrograma1->trigger();
    auto* dialog = OpenDialog<ProgramDialog>();
    ASSERT_NE(dialog, nullptr);
    dialog->Buttons->button(QDialogButtonBox::Cancel)->click();
    EXPECT_EQ(Key("F"), "ackley");
    EXPECT_TRUE(Item("ackley")->isChecked());
}

TEST_F(FunctionMenuTest, ProgramDialogWritesTheCommandAndTheTimeLimit)
{
    bayes.reset();
    bayes = std::make_unique<TBayes>(MainWindowSetup{&errors, test::GoldenFile("nrfile.txt"), ','});
    WriteSettings("[Parametrai]\nFP=./old\nFT=2,5\n");
    bayes->Funkcija1->IsorinePrograma1->trigger();
    auto* dialog = OpenDialog<ProgramDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->CommandEdit->text(), "./old");
    EXPECT_EQ(dialog->TimeLimitEdit->value(), 2.5);

    // A command of spaces alone counts as empty: it is refused in the dialog and nothing is
    // written.
    dialog->CommandEdit->setText(QStringLiteral("   "));
    dialog->Buttons->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(dialog->ErrorLabel->text(), QStringLiteral("Įrašykite programos komandą."));
    EXPECT_EQ(Key("F"), "<missing>");

    dialog->CommandEdit->setText(QStringLiteral("python3 model.py --fast"));
    dialog->TimeLimitEdit->setValue(12.5);
    dialog->Buttons->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(Key("F"), "program");
    EXPECT_EQ(Key("FP"), "python3 model.py --fast");
    EXPECT_EQ(Key("FT"), "12,5");
    EXPECT_TRUE(bayes->Funkcija1->IsorinePrograma1->isChecked());
}

TEST_F(FunctionMenuTest, RunOnAChosenFunctionNamesItAndDrawsItsLeastValue)
{
    WriteSettings("[Parametrai]\nIT=60\nN=3\nF=hartmann3\n");
    bayes->Ex1->trigger();
    bayes->Run->trigger();
    ASSERT_TRUE(errors.texts.empty()) << errors.texts.front();
    TIsvedimas* window = bayes->CurrentResults();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Isvedimas Mig1 — Hartmann 3"));

    // Compared exactly below, so it must be the same double as the level the chart draws.
    const double fStar = -3.862779787332663;
    const QList<QAbstractSeries*> series = window->Chart1->chart()->series();
    ASSERT_EQ(series.size(), 3);  // the values, the best so far, the level
    // The cast relies on the level being added last, after the two series of the run's values.
    const auto* level = static_cast<QLineSeries*>(series.back());
    ASSERT_EQ(level->count(), 2);
    EXPECT_EQ(level->at(0).y(), fStar);
    EXPECT_EQ(level->at(1).y(), fStar);
    const auto* axisY = static_cast<QValueAxis*>(window->Chart1->chart()->axes(Qt::Vertical)[0]);
    // No trial need come near f*, so an axis fitted to the values alone could leave the line below
    // the visible range.
    EXPECT_LE(axisY->min(), fStar);

    const SearchTrace& trace = window->Trace();
    const double best = trace.Values[trace.BestTrial];
    // The tooltip gives the best value in full, then f* to 15 significant digits, then the
    // difference taken from the unrounded numbers.
    EXPECT_EQ(window->Edit1->toolTip(),
              QString::fromStdString(FormatNumber(best, '.')) +
                  QStringLiteral("\nf* = -3.86277978733266, skirtumas nuo f* = ") +
                  QString::fromStdString(FormatNumber(best - fStar, '.')));
    // A best a rounding below the rounded f* has no gap, as in the comparison.
    const double below = std::nextafter(fStar, -HUGE_VAL);
    window->ReportBest(below, trace.Points[trace.BestTrial], 3);
    EXPECT_TRUE(window->Edit1->toolTip().endsWith(QStringLiteral("skirtumas nuo f* = 0")))
        << window->Edit1->toolTip().toStdString();

    // The method's own function: no suffix, no line.
    WriteSettings("[Parametrai]\nIT=20\n");
    // The run reads the settings itself, so no Refresh() is needed. It opens another results
    // window, which is why CurrentResults() is asked again.
    bayes->Run->trigger();
    TIsvedimas* own = bayes->CurrentResults();
    EXPECT_EQ(own->windowTitle(), QStringLiteral("Isvedimas Mig1"));
    EXPECT_EQ(own->Chart1->chart()->series().size(), 2);
    EXPECT_EQ(own->Edit1->toolTip(), QString::fromStdString(FormatNumber(
                                         own->Trace().Values[own->Trace().BestTrial], '.')));
}

TEST_F(FunctionMenuTest, RefusedFunctionIsShownInTheErrorBox)
{
    // Hartmann 6 needs six variables and N is 3. The run refuses with a single message that gives
    // the name as written in F, not the menu caption.
    WriteSettings("[Parametrai]\nN=3\nF=hartmann6\n");
    bayes->Run->trigger();
    ASSERT_EQ(errors.texts.size(), 1u);
    EXPECT_EQ(errors.texts[0],
              "Netinkamas kintamųjų skaičius N = 3: funkcijai hartmann6 leidžiama ne mažiau kaip 6.");
}

}  // namespace
}  // namespace sodrava

// sodrava-screenshots: the README's pictures of the desktop, taken offscreen in Lithuanian and in
// English: `make screenshots` writes them into data/.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QMdiSubWindow>
#include <QMenu>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

#include "app/window/bajes.h"
#include "compare/window/ComparisonWindow.h"
#include "contours/window/FunctionView.h"
#include "compare/window/GroupSelector.h"
#include "compare/window/SettingsForm.h"
#include "language/Language.h"
#include "results/window/TrialPace.h"
#include "results/window/isved.h"
#include "widgets/QtMessages.h"

namespace sodrava {
namespace {

// A picture must show a finished run, never an error box over it.
class Refusing : public ErrorSink {
public:
    // Only the text is kept, the latest report replacing an earlier one. Nothing is thrown here,
    // inside the window's own call: Check does that once control is back in TakeAll.
    void Report(const std::exception& error) override { failure_ = error.what(); }
    // After a run: the error it met, if any, ends the pictures.
    void Check()
    {
        if (!failure_.empty())
            throw std::runtime_error(failure_);
    }

private:
    std::string failure_;
};

// Nobody sits at an offscreen run to close a message box, so its text is dropped.
class Dropping : public MessagePresenter {
public:
    void Show(const MessageBox&) override {}
};

// The file is truncated, so no key of the preceding picture lives on: the second settings drop the
// first's LT and bounds. The temporary stream closes at the end of its statement, so the text is
// on disk before a window is made.
void WriteSettings(const std::filesystem::path& config, const std::string& text)
{
    std::filesystem::create_directories(config / "sodrava");
    std::ofstream(config / "sodrava" / "bkonfig.ini") << text;
}

// Paints the widget itself rather than copying the screen, and drops the alpha channel. The path
// is printed only after the write succeeded.
void Save(QWidget& widget, const std::filesystem::path& file)
{
    if (!widget.grab()
             .toImage()
             .convertToFormat(QImage::Format_RGB32)
             .save(QString::fromStdString(file.string())))
        throw std::runtime_error("cannot write " + file.string());
    std::cout << file.string() << '\n';
}

// The first entry whose text contains the part, case-sensitive, so text around the name does not
// matter. Throws rather than returning null, so callers trigger the result unchecked.
QAction* Item(const QMenu& menu, const QString& part)
{
    for (QAction* item : menu.actions())
        if (item->text().contains(part))
            return item;
    throw std::runtime_error("no menu item " + part.toStdString());
}

// The main window after a Bayes run, a library method's results with the best so far, the
// function view of a run, a replay held between two trials and a finished comparison.
void TakeAll(const std::filesystem::path& folder, const std::string& suffix)
{
    // The user's own settings and window places stay out of the pictures and untouched, and
    // neither language's pictures inherit the other's choices.
    QTemporaryDir home;
    const std::filesystem::path config = QDir(home.path()).absolutePath().toStdString();
    // Set before a window is made, and overwriting: the second call must replace the first call's
    // directory, which was deleted with its QTemporaryDir.
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    Refusing errors;
    Dropping boxes;
    // Looked for beside the executable, whatever the working directory; this needs the
    // QApplication to exist.
    const std::filesystem::path nrfile =
        std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / "nrfile.txt";
    {
        WriteSettings(config, "[Parametrai]\nIT=500\nLT=10\nN=3\nXZ1=-1.5\nXV1=1.5\nXZ2=-1.5\n"
                              "XV2=1.5\nXZ3=-1.5\nXV3=1.5\n");
        TBayes window(MainWindowSetup{&errors, nrfile, '.', &boxes});
        window.show();
        window.Bajesas1->trigger();
        // The method is chosen first, then run. The trigger comes back when the run is over, so
        // the errors can be checked on the next line.
        window.Run->trigger();
        errors.Check();
        QCoreApplication::processEvents();
        Save(window, folder / ("screenshot" + suffix + ".png"));
    }
    {
        WriteSettings(config, "[Parametrai]\nIT=500\nN=3\nF=hartmann3\n");
        TBayes window(MainWindowSetup{&errors, nrfile, '.', &boxes});
        window.show();
        Item(*window.KitiMetodai1, QStringLiteral("CMA-ES"))->trigger();
        window.Run->trigger();
        errors.Check();
        TIsvedimas* results = window.CurrentResults();
        results->RodytiGeriausia1->trigger();
        QCoreApplication::processEvents();
        // With its frame and caption, as the user sees it.
        Save(*results->parentWidget(), folder / ("results-best-so-far" + suffix + ".png"));
    }
    {
        WriteSettings(config, "[Parametrai]\nIT=120\nLT=10\nN=2\nF=branin\nXZ1=-5\nXV1=10\nXZ2=0\n"
                              "XV2=15\n");
        TBayes window(MainWindowSetup{&errors, nrfile, '.', &boxes});
        window.show();
        window.BayesP1->trigger();
        window.Run->trigger();
        errors.Check();
        TIsvedimas* results = window.CurrentResults();
        results->FunkcijosVaizdas1->trigger();
        auto* view = results->findChild<FunctionView*>();
        if (view == nullptr)
            throw std::runtime_error("no function view");
        // Its grid comes from a thread of its own.
        QElapsedTimer waited;
        waited.start();
        // Events must be handled here for the view to get on, in slices of at most 10 ms. After 60
        // seconds the wait ends and the view is pictured as it stands.
        while (!view->Settled() && waited.elapsed() < 60000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            view->Follow();
        }
        QCoreApplication::processEvents();
        // The cast gives null when the view is not inside an MDI frame; then the view alone is
        // saved.
        QWidget* frame = qobject_cast<QMdiSubWindow*>(view->parentWidget());
        Save(frame != nullptr ? *frame : *view, folder / ("function-view" + suffix + ".png"));
    }
    {
        WriteSettings(config, "[Parametrai]\nIT=60\nLT=10\nN=2\nF=branin\nXZ1=-5\nXV1=10\nXZ2=0\n"
                              "XV2=15\n");
        TBayes window(MainWindowSetup{&errors, nrfile, '.', &boxes});
        window.show();
        window.Bajesas1->trigger();
        window.Run->trigger();
        errors.Check();
        TIsvedimas* run = window.CurrentResults();
        // Its replay stepped to trial 25 and held there, as a class follows it.
        QTimer::singleShot(0, [&] {
            TIsvedimas* replay = window.CurrentResults();
            replay->Pace()->SetSpeed(2);
            // The replay pointer is copied, since the timer's function and its local are gone when
            // Held arrives. The references are to TakeAll's own variables, which outlive the
            // replay.
            QObject::connect(replay->Pace(), &TrialPace::Held, replay, [&, replay] {
                // Put off to the event loop, so that the step is not made from within the signal
                // that announced the hold. At 24 trials it steps once more and waits for the next
                // Held; at 25 it takes the picture.
                QTimer::singleShot(0, replay, [&, replay] {
                    if (replay->Trace().TrialCount < 25) {
                        replay->Pace()->Step();
                        return;
                    }
                    Save(*replay->parentWidget(), folder / ("replay-paused" + suffix + ".png"));
                    // Released at full speed, or the replay would stay held and the trigger below
                    // would never return.
                    replay->Pace()->SetSpeed(TrialPace::kFullSpeed);
                    replay->Pace()->SetPaused(false);
                });
            });
        });
        run->Pakartoti1->trigger();
        errors.Check();
    }
    {
        TBayes window(MainWindowSetup{&errors, nrfile, '.', &boxes});
        window.show();
        window.Palyginti1Click();
        auto* comparison = window.findChild<ComparisonWindow*>();
        if (!comparison)
            throw std::runtime_error("no comparison window");
        comparison->resize(1024, 740);
        compare::CompareOptions options;
        // Two methods on two functions, three runs each: 12 runs, one job at a time.
        options.methods = {"lpmin", "bayes"};
        options.functions = {"branin", "hartmann3"};
        options.dims = {3};
        options.runs = 3;
        options.budget = 200;
        options.lt = 5;
        options.jobs = 1;
        comparison->Settings->SetOptions(options);
        QEventLoop finished;
        // Connected before the start, so the signal cannot be missed.
        QObject::connect(comparison, &ComparisonWindow::Finished, &finished, &QEventLoop::quit);
        comparison->StartClick();
        // Without a running comparison nothing would end the loop below.
        if (!comparison->Running())
            throw std::runtime_error("the comparison did not start");
        finished.exec();
        QComboBox* function = comparison->ConvergenceFunction->Function;
        // Found by the item's data, not by its visible text.
        function->setCurrentIndex(function->findData(QStringLiteral("hartmann3")));
        QCoreApplication::processEvents();
        Save(*comparison, folder / ("comparison" + suffix + ".png"));
    }
}

}  // namespace
}  // namespace sodrava

int main(int argc, char** argv)
{
    // Must precede QApplication, which picks its platform when constructed. A platform already set
    // in the environment is respected.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // QApplication has taken its own options out of argv by now, so the first argument left is the
    // folder.
    const std::filesystem::path folder = argc > 1 ? argv[1] : "data";
    std::filesystem::create_directories(folder);
    try {
        sodrava::UseLanguage("");
        // The language is set before the windows are made, and the suffix keeps the sets apart:
        // screenshot.png, then screenshot-en.png.
        sodrava::TakeAll(folder, "");
        sodrava::UseLanguage("en");
        sodrava::TakeAll(folder, "-en");
    } catch (const std::exception& error) {
        std::cerr << "sodrava-screenshots: " << error.what() << '\n';
        return 1;
    }
    return 0;
}

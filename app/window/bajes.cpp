#include "app/window/bajes.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QStringList>
#include <QStyle>
#include <algorithm>
#include <exception>

#include "language/window/QtTr.h"
#include "app/window/FunctionMenu.h"
#include "language/Tr.h"
#include "language/window/DesktopLanguage.h"
#include "app/MethodTraits.h"
#include "compare/JobList.h"
#include "compare/window/ComparisonWindow.h"
#include "functions/FunctionSettings.h"
#include "numerics/SequenceData.h"
#include "params/ConfigFile.h"
#include "params/UserDecimalSeparator.h"
#include "params/window/param.h"
#include "widgets/DesktopSettings.h"
#include "widgets/Faces.h"
#include "widgets/PresentationSize.h"
#include "widgets/RunInput.h"
#include "widgets/ProgramIcon.h"
#include "results/window/isved.h"

namespace sodrava {

namespace {

const QString kPlaceKey = QStringLiteral("mainWindow");

// Centres a window of the given outer size in an area.
QPoint Centred(const QRect& area, const QSize& size)
{
    return area.topLeft() + QPoint((area.width() - size.width()) / 2,
                                   (area.height() - size.height()) / 2);
}

// A run's boxes as they come; its note of an early end is kept for its window's status line.
class NotingPresenter : public MessagePresenter {
public:
    explicit NotingPresenter(MessagePresenter* boxes) : boxes_(boxes) {}
    void Show(const MessageBox& box) override { ShowMessage(boxes_, box); }
    void Note(const MessageBox& box) override { note = box.text; }

    std::string note;

private:
    MessagePresenter* boxes_;
};

}  // namespace

TBayes::TBayes(MainWindowSetup setup)
    : ownErrors_(setup.errors ? nullptr : std::make_unique<ErrorBoxSink>(this)),
      errors_(setup.errors ? setup.errors : ownErrors_.get()),
      messages_(setup.messages ? setup.messages : &ownBoxes_),
      questions_(setup.questions ? setup.questions : &ownQuestions_),
      restart_(std::move(setup.restart)),
      nrfile_(setup.nrfile.empty() ? SequenceFilePath() : std::move(setup.nrfile)),
      decimalSeparator_(setup.decimalSeparator.value_or(UserDecimalSeparator()))
{
    ApplyStoredPresentationScale();
    setWindowTitle(QStringLiteral("Sodrava"));
    // Its subwindows and dialogs take it from here.
    setWindowIcon(ProgramIcon());
    // Menus, boxes and windows of their own take no face from a parent: they take the
    // program's; this window had taken its own before.
    QApplication::setFont(LayoutSans(11));
    setFont(LayoutSans(11));

    MdiArea = new QMdiArea(this);
    // A results window keeps its fixed size and its title bar whatever state the others are in.
    MdiArea->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    setCentralWidget(MdiArea);
    StatusBar1 = statusBar();
    Choice1 = new QLabel(StatusBar1);
    StatusBar1->addPermanentWidget(Choice1);

    QMenuBar* MainMenu1 = menuBar();
    Metodas1 = MainMenu1->addMenu(QTr("&Metodas"));
    Bajesas1 = Metodas1->addAction(QStringLiteral("&Bayes"), this, &TBayes::Bajesas1Click);
    Exkoras1 = Metodas1->addAction(QStringLiteral("&Exkor"), this, &TBayes::Exkoras1Click);
    Ex1 = Metodas1->addAction(QStringLiteral("&Mig1"), this, &TBayes::Ex1Click);
    LPmin1 = Metodas1->addAction(QStringLiteral("&LPmin"), this, &TBayes::LPmin1Click);
    methodItems_ = {{Bajesas1, Method::Bayes}, {Exkoras1, Method::Exkor}, {Ex1, Method::Mig1},
                    {LPmin1, Method::Lpmin}};
    Metodas1->addSeparator();
    BayesP1 = AddMethodItem(Metodas1, QTr("Bayes-&P (P-algoritmas)"), Method::BayesP);
    BayesPL1 = AddMethodItem(Metodas1, QTr("Bayes-P + vietinė paieška"), Method::BayesPL);
    KitiMetodai1 = Metodas1->addMenu(QTr("&Kiti metodai"));
    // Every method of the table without an item of its own, in table order.
    for (const MethodTraits& traits : AllMethods())
        if (std::none_of(methodItems_.begin(), methodItems_.end(),
                         [&](const auto& item) { return item.second == traits.method; }))
            AddMethodItem(KitiMetodai1, QString::fromUtf8(traits.name), traits.method);
    for (const auto& [item, method] : methodItems_)
        item->setCheckable(true);
    Bajesas1->setChecked(true);
    Funkcija1 = new FunctionMenu(this, *errors_, decimalSeparator_);
    MainMenu1->addMenu(Funkcija1);
    // Its dialogs would otherwise write back the N and rows the menu has just replaced.
    connect(Funkcija1, &FunctionMenu::VariablesWritten, this, [this](const ConfigFile& settings) {
        for (TParametrai* dialog : findChildren<TParametrai*>(Qt::FindDirectChildrenOnly))
            dialog->ShowVariables(settings);
    });
    Parametrai1 = MainMenu1->addAction(QTr("&Parametrai"), this,
                                       &TBayes::Parametrai1Click);
    // In both languages, so that a reader of either finds it.
    Kalba1 = MainMenu1->addMenu(QStringLiteral("&Kalba / Language"));
    AddLanguageItems(*Kalba1, [this] { LanguageChosen(); });
    Run = MainMenu1->addAction(QTr("Pradėti skaičiavimus(&RUN)"), this,
                               &TBayes::RunClick);
    Palyginti1 = MainMenu1->addAction(QTr("Pa&lyginti metodus…"), this,
                                      &TBayes::Palyginti1Click);
    Ieiti1 = MainMenu1->addAction(QTr("&Išeiti"), this, &TBayes::Ieiti1Click);

    resize(kWidth, kHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(Centred(screen->availableGeometry(), size()));
    RestorePlace(*this, kPlaceKey);
    // A function is chosen in the menu, in its dialogs or in "Parametrai"'s file.
    connect(Funkcija1, &QMenu::triggered, this, &TBayes::ShowChoice);
    ShowChoice();
    AddPresentationKeys();
}

void TBayes::AddPresentationKeys()
{
    const auto add = [this](const QKeySequence& keys, int direction) {
        auto* shortcut = new QShortcut(keys, this);
        // In every window of the program, its dialogs too, and while a run goes on.
        shortcut->setContext(Qt::ApplicationShortcut);
        RunInputGate::LetThrough(shortcut);
        connect(shortcut, &QShortcut::activated, this,
                [this, direction] { ChangePresentationSize(direction); });
    };
    add(QKeySequence::ZoomIn, 1);
    add(QKeySequence(Qt::CTRL | Qt::Key_Equal), 1);  // the plus key without Shift
    add(QKeySequence::ZoomOut, -1);
    add(QKeySequence(Qt::CTRL | Qt::Key_0), 0);
}

void TBayes::ChangePresentationSize(int direction)
{
    const double scale =
        direction == 0 ? 1.0 : NextPresentationScale(PresentationScale(), direction);
    SetPresentationScale(scale);
    const FloatFlagsGuard textLayout;
    StatusBar1->showMessage(QTr("Pristatymo dydis: %1 %").arg(qRound(scale * 100)));
}

void TBayes::ShowChoice()
{
    const FloatFlagsGuard textLayout;
    QString text = QString::fromUtf8(TraitsOf(CheckedMethod()).name);
    try {
        const std::string function =
            FunctionTitle(ReadFunctionSettings(ConfigFile(ConfigFilePath(), decimalSeparator_)));
        text += QStringLiteral(" · ") +
                (function.empty() ? QTr("metodo funkcija") : QString::fromStdString(function));
    } catch (const std::exception&) {
        // A file the run will refuse: the run says why, the method alone is shown meanwhile.
    }
    Choice1->setText(text);
    // An open "Parametrai" checks IT and LT against the method the next run takes.
    for (TParametrai* dialog : findChildren<TParametrai*>())
        dialog->UseMethod(CheckedMethod());
}

TBayes::~TBayes() = default;

TIsvedimas* TBayes::CurrentResults() const { return current_; }

Method TBayes::CheckedMethod() const
{
    if (Ex1->isChecked())
        return Method::Mig1;
    if (Exkoras1->isChecked())
        return Method::Exkor;
    if (Bajesas1->isChecked())
        return Method::Bayes;
    for (const auto& [item, method] : methodItems_)
        if (item->isChecked() && item != LPmin1)
            return method;
    return Method::Lpmin;
}

void TBayes::CheckOnly(QAction* item)
{
    for (const auto& [method, _] : methodItems_)
        method->setChecked(method == item);
    // Closed, the submenu would hide which method is chosen.
    QAction* others = KitiMetodai1->menuAction();
    others->setCheckable(true);
    others->setChecked(KitiMetodai1->actions().contains(item));
    if (Choice1)
        ShowChoice();
}

QAction* TBayes::AddMethodItem(QMenu* menu, const QString& text, Method method)
{
    QAction* item = menu->addAction(text);
    connect(item, &QAction::triggered, this, [this, item] { CheckOnly(item); });
    methodItems_.emplace_back(item, method);
    return item;
}

void TBayes::Choose(Method method)
{
    for (const auto& [item, itemMethod] : methodItems_)
        if (itemMethod == method)
            item->trigger();
}

void TBayes::Bajesas1Click() { CheckOnly(Bajesas1); }
void TBayes::Exkoras1Click() { CheckOnly(Exkoras1); }
void TBayes::Ex1Click() { CheckOnly(Ex1); }
void TBayes::LPmin1Click() { CheckOnly(LPmin1); }

void TBayes::Parametrai1Click()
{
    Guarded(*errors_, [this] {
        auto* dialog = new TParametrai(this);  // the main window owns it
        dialog->UseMethod(CheckedMethod());
    });
}

void TBayes::Ieiti1Click() { close(); }

QPoint TBayes::NextPlace(const QSize& size, int step) const
{
    const QRect area = MdiArea->viewport()->rect();
    if (current_) {
        // Lower and to the right of the latest one, so earlier runs stay in sight.
        const QRect next(current_->parentWidget()->pos() + QPoint(step, step), size);
        if (area.contains(next))
            return next.topLeft();
    }
    return Centred(area, size);
}

TIsvedimas* TBayes::NewResultsWindow()
{
    const FloatFlagsGuard showing;
    auto* window = new TIsvedimas(*errors_, *messages_, decimalSeparator_);
    // No system menu and no caption buttons: the window closes with its own "Išeiti".
    QMdiSubWindow* frame =
        MdiArea->addSubWindow(window, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    // Not resizable: the controls keep their places, and the close button stays in sight.
    frame->setFixedSize(frame->sizeHint());
    frame->move(NextPlace(frame->size(), frame->style()->pixelMetric(QStyle::PM_TitleBarHeight,
                                                                     nullptr, frame)));
    frame->showNormal();
    current_ = window;
    return window;
}

void TBayes::RunClick()
{
    ShowChoice();
    RunInNewWindow([this](TIsvedimas& window) {
        RunIn(window, CheckedMethod(), ConfigFile(ConfigFilePath(), decimalSeparator_));
    });
}

void TBayes::RunInNewWindow(const std::function<void(TIsvedimas&)>& run)
{
    run_.BeginRun();
    Guarded(*errors_, [&] { run(*NewResultsWindow()); });
    if (run_.EndRun())
        close();
}

void TBayes::Palyginti1Click()
{
    Guarded(*errors_, [this] {
        auto* window =
            new ComparisonWindow(ComparisonWindowSetup{errors_, ConfigFilePath(), nrfile_,
                                                       decimalSeparator_, messages_, questions_},
                                 this);
        window->setAttribute(Qt::WA_DeleteOnClose);
        connect(window, &ComparisonWindow::ReplayRequested, this, &TBayes::ReplayJob);
        PlaceComparison(*window);
        window->show();
    });
}

void TBayes::PlaceComparison(ComparisonWindow& window) const
{
    const QScreen* screen = this->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect(QPoint(), window.size());
    // Room for the title bar and the border the window manager adds.
    const int frame = style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const QSize room = (area.size() - QSize(frame, frame)).expandedTo(QSize(1, 1));
    window.resize(DesktopSettings()
                      .value(ComparisonWindow::kSizeKey, window.size())
                      .toSize()
                      .boundedTo(room));
    // Below and to the right of the latest one still open, back to the centre where it would
    // leave the screen.
    QPoint place = Centred(area, window.size());
    for (const ComparisonWindow* other :
         findChildren<ComparisonWindow*>(Qt::FindDirectChildrenOnly))
        if (other != &window && other->isVisible())
            place = other->pos() + QPoint(frame, frame);
    if (!area.contains(QRect(place, window.size() + QSize(frame, frame))))
        place = Centred(area, window.size());
    window.move(place);
}

void TBayes::ReplayJob(const compare::JobInput& input, int speed)
{
    if (run_.Running())
        return;
    RunInNewWindow([&](TIsvedimas& window) {
        window.SetReplayedRun(input.job.run);
        // At full speed the replay is drawn as a live run is, with nothing added.
        if (speed < TrialPace::kFullSpeed)
            window.PaceTrials(speed);
        RunIn(window, input.job.method, ConfigFile::FromText(input.settings, '.'));
    });
}

void TBayes::ReplayRun(Method method, const ConfigFile& config)
{
    if (run_.Running())
        return;
    RunInNewWindow([&](TIsvedimas& window) {
        window.PaceTrials(0);
        window.Pace()->SetPaused(true);
        RunIn(window, method, config);
    });
}

void TBayes::RunIn(TIsvedimas& window, Method method, const ConfigFile& config)
{
    StatusBar1->clearMessage();
    boxes_->BeginRun();
    std::exception_ptr failure;
    QString reason;
    std::unique_ptr<RunObjective> objective;
    NotingPresenter presenter(messages_);
    try {
        RunContext context{window.Trace(), window, config, nrfile_};
        context.messages = &presenter;
        context.collectProgramStderr = true;  // no terminal to show it: into the error box
        context.stop = &window.Stop();
        context.keepObjective = &objective;
        StartRun(method, context, fields_);
    } catch (const std::exception& error) {
        failure = std::current_exception();
        reason = QString::fromUtf8(error.what());
    } catch (...) {
        failure = std::current_exception();
    }
    // A time-out is said when it happens; the program's end sequence follows apart.
    programEnds_.Add(std::move(objective));
    // The last state is on screen before the error box, if any, covers it.
    window.EndRun();
    if (!reason.isEmpty())
        window.ShowEndReason(reason);
    else if (!presenter.note.empty())
        window.ShowEndReason(FinishedRunText(window.Trace().TrialCount) + QStringLiteral(". ") +
                             QString::fromStdString(presenter.note));
    {
        const FloatFlagsGuard textLayout;
        QStringList notes;
        if (window.Trace().Stopped)
            notes << StoppedRunText(window.Trace().TrialCount);
        else if (!failure)
            notes << FinishedRunText(window.Trace().TrialCount);
        for (const std::string& warning : RunSettingsWarnings(config))
            notes << QString::fromStdString(warning);
        if (const int notShown = boxes_->EndRun(); notShown > 0)
            notes << QTr("Nerodyta pranešimų: %1").arg(notShown);
        if (!notes.isEmpty())
            StatusBar1->showMessage(notes.join(QStringLiteral(". ")));
    }
    if (failure)
        std::rethrow_exception(failure);
    // The settings as the run read them: the same trials again, whatever the file holds by then.
    if (!window.Trace().Stopped) {
        window.Pakartoti1->setEnabled(true);
        connect(&window, &TIsvedimas::ReplayAsked, this,
                [this, method, config] { ReplayRun(method, config); });
    }
}

bool TBayes::MayLeaveComparisons()
{
    QString question;
    for (const ComparisonWindow* window : findChildren<ComparisonWindow*>()) {
        const QString asked = window->LeavingQuestion();
        if (window->Running()) {  // weighs more than an unsaved one
            question = asked;
            break;
        }
        if (question.isEmpty())
            question = asked;
    }
    return question.isEmpty() || questions_->Ask(question);
}

void TBayes::LanguageChosen()
{
    // Every text is made with its window: the program starts again to speak the new language.
    if (!restart_ || run_.Running()) {
        ShowMessage(messages_, ChangeAtNextStart());
        return;
    }
    if (questions_->Ask(
            QTr("Kalba pasikeis paleidus programą iš naujo. Paleisti ją iš naujo dabar?")) &&
        close())
        restart_();
}

void TBayes::closeEvent(QCloseEvent* event)
{
    // While a run goes the close waits for its end, and asks then; a paced replay, which could
    // wait for ever, ends at full speed.
    if (run_.Running() && current_ && current_->Pace()) {
        current_->Pace()->SetSpeed(TrialPace::kFullSpeed);
        current_->Pace()->SetPaused(false);
    }
    if (!run_.Running() && !MayLeaveComparisons()) {
        event->ignore();
        return;
    }
    run_.Close(event);
    if (event->isAccepted())
        KeepPlace(*this, kPlaceKey);
}

}  // namespace sodrava

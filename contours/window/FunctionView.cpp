/*
 * Shows the function of a run as contours over two chosen coordinates and keeps them up to date
 * while the run goes on. StartGrid fixes a plane through the best trial and hands it to a
 * SliceJob; a timer calls Follow, which collects the finished grid, tracks the best trial and asks
 * for repaints. When the best leaves the plane, pending_ remembers that a new grid is due until
 * StartGrid clears it. job_ is non-null from the start of a grid until Follow has taken its result
 * or failure.
 */
#include "contours/window/FunctionView.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

#include "app/SearchTrace.h"
#include "contours/window/ColourBar.h"
#include "contours/window/ContourMap.h"
#include "language/window/QtTr.h"
#include "numerics/FloatFlags.h"
#include "widgets/RunInput.h"

namespace sodrava {

namespace {

constexpr int kFollowMs = 100;
// Measured from the start of the previous grid, not from its end. It holds back grids caused by a
// moving best; a choice in a selector starts one at once.
constexpr qint64 kRecomputeMs = 500;
constexpr int kResolutions[] = {30, 60, 120};

// Items read 1..N but carry 0..N-1 as data, so an item's index equals its coordinate.
// ChooseCoordinates relies on this when it passes a coordinate to setCurrentIndex.
QComboBox* CoordinateBox(int N, int chosen, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    for (int k = 1; k <= N; ++k)
        box->addItem(QString::number(k), k - 1);
    box->setCurrentIndex(chosen);
    return box;
}

}  // namespace

FunctionView::FunctionView(const SearchTrace& trace, FunctionSettings function, Method method,
                           char decimalSeparator, const QString& caption, QWidget* parent)
    : QWidget(parent, Qt::Window), trace_(trace), function_(std::move(function)), method_(method)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QTr("Funkcijos vaizdas") + QStringLiteral(" — ") + caption);
    // It touches nothing of the run: its selectors work while the run goes on.
    RunInputGate::LetThrough(this);

    AcrossBox = CoordinateBox(trace.N, 0, this);
    UpBox = CoordinateBox(trace.N, 1, this);
    ResolutionBox = new QComboBox(this);
    for (const int nodes : kResolutions)
        ResolutionBox->addItem(QStringLiteral("%1 × %1").arg(nodes), nodes);
    const bool program = SliceCallsProgram(function_);
    // Both constants have to be among kResolutions, or findData gives -1 and the box is left
    // without a choice.
    ResolutionBox->setCurrentIndex(
        ResolutionBox->findData(program ? kProgramResolution : kDefaultResolution));
    ResolutionBox->setEnabled(!program);
    Status = new QLabel(this);
    Note = new QLabel(QTr("Kiti kintamieji – kaip geriausiame iki šiol taške"), this);
    Note->setVisible(trace.N > 2);
    Map = new ContourMap(trace, decimalSeparator, this);
    Bar = new ColourBar(decimalSeparator, this);

    auto* choices = new QHBoxLayout;
    choices->addWidget(new QLabel(QTr("X ašis:"), this));
    choices->addWidget(AcrossBox);
    choices->addSpacing(8);
    choices->addWidget(new QLabel(QTr("Y ašis:"), this));
    choices->addWidget(UpBox);
    choices->addSpacing(8);
    choices->addWidget(new QLabel(QTr("Tinklelis:"), this));
    choices->addWidget(ResolutionBox);
    choices->addStretch();
    choices->addWidget(Status);
    auto* picture = new QHBoxLayout;
    picture->addWidget(Map, 1);
    picture->addWidget(Bar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addLayout(picture, 1);
    layout->addWidget(Note);

    // activated is emitted for the user's choices and not for setCurrentIndex, so swapping the
    // other selector in ChooseCoordinates does not start a second grid.
    connect(AcrossBox, &QComboBox::activated, this, [this] { ChooseCoordinates(AcrossBox); });
    connect(UpBox, &QComboBox::activated, this, [this] { ChooseCoordinates(UpBox); });
    connect(ResolutionBox, &QComboBox::activated, this, [this] { StartGrid(); });
    timer_ = new QTimer(this);
    connect(timer_, &QTimer::timeout, this, &FunctionView::Follow);
    timer_->start(kFollowMs);
    // The best has to be known before StartGrid, which lays the plane through it.
    best_.Follow(trace_);
    Map->SetBest(best_.Trial());
    StartGrid();
}

FunctionView::~FunctionView() = default;

QString FunctionView::ProgramQuestion(int N)
{
    const int calls = kProgramResolution * kProgramResolution;
    return (N > 2 ? QTr("Funkcijos vaizdas kvies programą kiekviename tinklelio taške: %1 "
                        "iškvietimų (%2 × %2) šalia paleidimo ir tiek pat kaskart, kai pasislenka "
                        "geriausias taškas. Rodyti?")
                  : QTr("Funkcijos vaizdas kvies programą kiekviename tinklelio taške: %1 "
                        "iškvietimų (%2 × %2) šalia paleidimo. Rodyti?"))
        .arg(calls)
        .arg(kProgramResolution);
}

// plane_ still holds the pair before the change. With X on 1 and Y on 2, choosing 2 for X puts Y
// on 1, so the axes swap.
void FunctionView::ChooseCoordinates(QComboBox* changed)
{
    QComboBox* other = changed == AcrossBox ? UpBox : AcrossBox;
    // Two different coordinates: the other selector takes the one given up.
    if (changed->currentData().toInt() == other->currentData().toInt())
        other->setCurrentIndex(changed == AcrossBox ? plane_.across : plane_.up);
    StartGrid();
}

void FunctionView::StartGrid()
{
    const FloatFlagsGuard ownArithmetic;
    plane_ = PlaneThroughBest(trace_, best_.Trial(), AcrossBox->currentData().toInt(),
                              UpBox->currentData().toInt(), ResolutionBox->currentData().toInt());
    // The map gets the plane before its grid exists, so the trials move to the new axes without
    // waiting for the job.
    Map->SetPlane(plane_);
    job_.reset();  // a grid no longer wanted is stopped first
    job_ = std::make_unique<SliceJob>(function_, method_, plane_);
    pending_ = false;
    sinceStart_.start();
    Status->setText(QTr("Skaičiuojama…"));
}

// Compares exactly, as any difference in a held coordinate means another slice. With two variables
// nothing is held, so the answer is always false and a moving best never causes a new grid.
bool FunctionView::BestOffPlane() const
{
    const int best = best_.Trial();
    if (best < 0 || !trace_.Points[best])
        return false;
    for (int i = 0; i < trace_.N; ++i)
        if (i != plane_.across && i != plane_.up && trace_.Points[best][i] != plane_.base[i])
            return true;
    return false;
}

void FunctionView::Follow()
{
    const FloatFlagsGuard viewArithmetic;
    if (job_ && job_->Ready()) {
        if (std::optional<SliceGrid>& grid = job_->Grid()) {
            // The levels are chosen before the grid is moved away, and the bar gets its copy
            // before the map takes them over.
            ContourLevels levels = ChooseLevels(grid->values, kBands);
            Bar->SetLevels(levels);
            Map->SetGrid(std::move(*grid), std::move(levels));
            Status->clear();
        } else {
            Status->setText(QString::fromStdString(job_->Failure()));
        }
        job_.reset();
    }
    if (best_.Follow(trace_)) {
        Map->SetBest(best_.Trial());
        // Once set, the flag stays even if a later best lies on the plane again; StartGrid clears
        // it.
        pending_ = pending_ || BestOffPlane();
    }
    if (Map->DrawnTrials() != trace_.TrialCount)
        Map->update();
    // A running job is left to finish, so a best that moves often cannot keep restarting it. If a
    // grid started at 0 ms takes 200, the next waits for the first tick from 500 ms on; if it
    // takes 800, the next starts in the tick that collects it.
    if (pending_ && !job_ && sinceStart_.elapsed() >= kRecomputeMs)
        StartGrid();
}

bool FunctionView::Settled() const { return !job_ && !pending_ && Map->HasGrid(); }

void FunctionView::closeEvent(QCloseEvent* event)
{
    // Emitted while the view still exists; WA_DeleteOnClose deletes it after the close is
    // accepted.
    emit Closed();
    QWidget::closeEvent(event);
}

}  // namespace sodrava

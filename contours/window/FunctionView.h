#pragma once
#include <QElapsedTimer>
#include <QWidget>

#include <memory>

#include "contours/Slice.h"
#include "contours/SliceJob.h"

class QComboBox;
class QLabel;
class QTimer;

namespace sodrava {

class ColourBar;
class ContourMap;

// "Funkcijos vaizdas": the run's function over two chosen coordinates, the others at the best
// point so far, as filled contours with the trials drawn on as they come. Its grid is evaluated
// on a thread of its own with a function of its own, so the run goes on as before; a best that
// moves off the plane brings a new grid, at most one every half second.
class FunctionView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBands = 10;
    static constexpr int kDefaultResolution = 60;
    // For a program, whose every node is a call: the grid the user agreed to, not to be changed.
    static constexpr int kProgramResolution = 30;

    // trace: the run's, which outlives the view; caption: its results window's.
    FunctionView(const SearchTrace& trace, FunctionSettings function, Method method,
                 char decimalSeparator, const QString& caption, QWidget* parent = nullptr);

    // What the user is asked before a program's view opens: how many calls a grid costs.
    static QString ProgramQuestion(int N);
    ~FunctionView() override;

    // Takes a grid that is ready, the trials counted since and a best that moved; the view's
    // timer calls it during a run and after.
    void Follow();
    // Whether the grid drawn is that of the plane through the latest best, with nothing pending.
    bool Settled() const;

    QComboBox* AcrossBox;      // "X ašis:" 1..N
    QComboBox* UpBox;          // "Y ašis:" 1..N
    QComboBox* ResolutionBox;  // "Tinklelis:" nodes along each coordinate
    QLabel* Status;
    QLabel* Note;  // for N > 2: where the other variables are held
    ContourMap* Map;
    ColourBar* Bar;

signals:
    // The user closed the view (not its results window).
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ChooseCoordinates(QComboBox* changed);
    void StartGrid();
    // The best point has left the plane of the grid: another coordinate than the two differs.
    bool BestOffPlane() const;

    const SearchTrace& trace_;
    FunctionSettings function_;
    Method method_;
    SlicePlane plane_;
    BestSoFar best_;
    std::unique_ptr<SliceJob> job_;
    bool pending_ = false;
    QElapsedTimer sinceStart_;
    QTimer* timer_;
};

}  // namespace sodrava

/*
 * Runs whole calculations from the main window with real message boxes on screen, then checks what
 * the boxes showed and what the status bar says afterwards. A calculation does not return from
 * trigger() while a box is open, so the answers come from a timer that fires in the box's own
 * event loop. One test counts the messages of a first run with the fixture's recorder and measures
 * later runs against that number; the other stops a run partway through.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include "widgets/QtMessages.h"
#include "gui/MainWindowFixture.h"
#include "results/window/isved.h"

namespace sodrava {
namespace {

struct SeenBox {
    QString caption, text, checkBox;
    QMessageBox::Icon icon;
    QList<QAbstractButton*>::size_type buttons;
    Qt::CursorShape cursor;
};

// The user at the boxes: notes each one and presses OK, ticking the check box on the first.
class User : public QObject {
public:
    explicit User(bool tickFirst) : tickFirst_(tickFirst)
    {
        connect(&timer_, &QTimer::timeout, this, &User::Answer);
        // Keeps firing as long as this object lives, so one User has to go out of scope before the
        // next is created, or both would answer.
        timer_.start(1);
    }
    std::vector<SeenBox> seen;

private:
    void Answer()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Ticks also arrive when no box is up or it is not shown yet; a later tick picks it up.
        if (!box || !box->isVisible())
            return;
        const QCursor* cursor = QGuiApplication::overrideCursor();
        // Noted before the click, because OK ends the box. With no override cursor set, the arrow
        // is recorded.
        seen.push_back({box->windowTitle(), box->text(),
                        box->checkBox() ? box->checkBox()->text() : QString(), box->icon(),
                        box->buttons().size(), cursor ? cursor->shape() : Qt::ArrowCursor});
        if (tickFirst_ && seen.size() == 1 && box->checkBox())
            box->checkBox()->setChecked(true);
        box->button(QMessageBox::Ok)->click();
    }

    bool tickFirst_;
    QTimer timer_;
};

class MessageBoxes : public test::MainWindow {
protected:
    void SetUp() override
    {
        test::MainWindow::SetUp();
        // Coordinates 4 to 20 do not change the objective: each line search on them warns.
        WriteSettings("[Parametrai]\nIT=200\nLT=5\nN=20\n");
        bayes->Exkoras1->trigger();
    }

    QtMessagePresenter presenter{nullptr};
};

TEST_F(MessageBoxes, ATickedBoxHidesTheRestOfTheRunAndTheStatusBarCountsThem)
{
    std::size_t messages = 0;
    {
        bayes->Run->trigger();
        messages = boxes.boxes.size();
    }
    // Three or more are needed, so that hiding after the first box leaves several to count.
    ASSERT_GT(messages, 2u);
    bayes->UseMessageBoxes(presenter);

    {
        const User user(true);
        bayes->Run->trigger();
        ASSERT_EQ(user.seen.size(), 1u);
        const SeenBox& box = user.seen.front();
        EXPECT_EQ(box.caption, QStringLiteral("Klaida"));
        EXPECT_EQ(box.text, QStringLiteral("WARNING: variation of function is too small or too large"));
        EXPECT_EQ(box.icon, QMessageBox::Critical);
        EXPECT_EQ(box.buttons, 1);
        EXPECT_EQ(box.checkBox, QStringLiteral("Daugiau nerodyti per šį skaičiavimą"));
        EXPECT_EQ(box.cursor, Qt::ArrowCursor);
        // The box that was shown does not count as hidden: 3 messages would give 2 here.
        EXPECT_EQ(bayes->StatusBar1->currentMessage(),
                  FinishedRunText(bayes->CurrentResults()->Trace().TrialCount) +
                      QStringLiteral(". Nerodyta pranešimų: %1").arg(messages - 1));
    }
    {
        // The next run shows its boxes again.
        const User user(false);
        bayes->Run->trigger();
        EXPECT_EQ(user.seen.size(), messages);
        EXPECT_EQ(bayes->StatusBar1->currentMessage(),
                  FinishedRunText(bayes->CurrentResults()->Trace().TrialCount));
    }
    // The streamed front() is evaluated just when the expectation fails, and then the list has an
    // element.
    EXPECT_TRUE(errors.texts.empty()) << errors.texts.front();
}

// Passes each box on and, at the given one, stops the run as the user's "Sustabdyti" does.
class StoppingAtBox : public MessagePresenter {
public:
    StoppingAtBox(MessagePresenter& next, TBayes& bayes, int at) : next_(next), bayes_(bayes), at_(at) {}
    void Show(const MessageBox& box) override
    {
        next_.Show(box);
        // Equality makes the click happen once, although later messages still pass through here.
        if (++boxes == at_)
            bayes_.CurrentResults()->BitBtn2->click();
    }
    int boxes = 0;

private:
    MessagePresenter& next_;
    TBayes& bayes_;
    int at_;
};

TEST_F(MessageBoxes, AStoppedRunWithHiddenBoxesSaysBothInTheStatusBar)
{
    bayes->UseMessageBoxes(presenter);
    StoppingAtBox stopping(presenter, *bayes, 5);
    // Messages now reach the counter first and the presenter second, so hidden ones are counted
    // too.
    bayes->UseMessages(stopping);
    const User user(true);
    bayes->Run->trigger();
    const SearchTrace& trace = bayes->CurrentResults()->Trace();
    ASSERT_TRUE(trace.Stopped);
    ASSERT_EQ(user.seen.size(), 1u);
    // The run may report more before it stops, so 5 is a lower bound; with exactly 5, the status
    // bar says 4 hidden.
    ASSERT_GE(stopping.boxes, 5);
    EXPECT_EQ(bayes->StatusBar1->currentMessage(),
              StoppedRunText(trace.TrialCount) +
                  QStringLiteral(". Nerodyta pranešimų: %1").arg(stopping.boxes - 1));
    EXPECT_TRUE(errors.texts.empty()) << errors.texts.front();
}

}  // namespace
}  // namespace sodrava

/*
 * Types into a spin edit in a real window and checks its text and value: which characters it
 * keeps, how the text is read as an integer, how stepping works and when the range is enforced.
 * The range acts on values set by the program, on steps and on leaving the box, but not on reading
 * Value(), so a typed number outside it stays readable until the focus moves. A range with equal
 * ends, as the box has at first, means no limit.
 */
#include "params/window/SpinEdit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <climits>
#include <memory>

namespace sodrava {
namespace {

// Records the keys that reach a widget.
class KeyRecorder : public QObject {
public:
    QList<int> keys;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Presses only, so one key click, a press and a release, adds one entry.
        if (event->type() == QEvent::KeyPress)
            keys.push_back(static_cast<QKeyEvent*>(event)->key());
        return false;
    }
};

// A window holding the spin edit and a second box to move the focus to.
class SpinEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The window is the parent of the layout and both boxes and deletes them, so the fixture
        // holds plain pointers to them.
        window_ = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window_.get());
        spin_ = new SpinEdit(window_.get(), ',');
        other_ = new QLineEdit(window_.get());
        layout->addWidget(spin_);
        layout->addWidget(other_);
        window_->show();
        window_->activateWindow();
        // A widget has the keyboard focus only in an active window, so the focus checks need this
        // wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        edit_ = spin_->findChild<QLineEdit*>();
        ASSERT_NE(edit_, nullptr);
    }

    void Type(const QString& text)
    {
        // Real key events are sent, since setting the text directly would bypass the filtering of
        // keys.
        edit_->setFocus();
        edit_->clear();
        QTest::keyClicks(edit_, text);
    }

    void LeaveBox()
    {
        // Taking the focus away is what makes the spin edit apply its range.
        other_->setFocus(Qt::TabFocusReason);
        ASSERT_FALSE(edit_->hasFocus());
    }

    std::unique_ptr<QWidget> window_;
    SpinEdit* spin_ = nullptr;
    QLineEdit* edit_ = nullptr;
    QLineEdit* other_ = nullptr;
};

TEST_F(SpinEditTest, TypingKeepsOnlyDigitsSignsAndTheDecimalSeparator)
{
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"12a3", "123"},
        {"-5", "-5"},
        {"+1,5", "+1,5"},
        {"1.5e3 x", "153"},  // the separator here is the comma
    };
    for (const auto& c : cases) {
        Type(QString::fromLatin1(c.typed));
        EXPECT_EQ(spin_->Text(), QString::fromLatin1(c.kept)) << c.typed;
    }
    // Control keys still edit the text.
    Type(QStringLiteral("123"));
    // "123" loses its last digit to Backspace, the cursor goes to the front, and Delete takes the
    // 1, which leaves "2".
    QTest::keyClick(edit_, Qt::Key_Backspace);
    QTest::keyClick(edit_, Qt::Key_Home);
    QTest::keyClick(edit_, Qt::Key_Delete);
    EXPECT_EQ(spin_->Text(), QStringLiteral("2"));
}

TEST_F(SpinEditTest, ValueIsTheTextAsAnIntegerOrTheMinimum)
{
    spin_->SetRange(3, 9999);
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"42", 42},       {"-5", -5},   {"+7", 7},        {"10000", 10000},  // read unlimited
        {"-", 3},         {"", 3},      {"1,5", 3},       {"99999999999", 3},
        {"2147483647", INT_MAX},
    };
    // Integers come back even outside 3..9999. A text that is no integer, or is too large for an
    // int like 99999999999, gives the minimum 3.
    for (const auto& c : cases) {
        Type(QString::fromLatin1(c.text));
        EXPECT_EQ(spin_->Value(), c.value) << '"' << c.text << '"';
    }
}

TEST_F(SpinEditTest, ValueSetByTheProgramIsPulledIntoTheRangeUnlessMinimumEqualsMaximum)
{
    spin_->SetValue(-5);
    EXPECT_EQ(spin_->Text(), QStringLiteral("-5"));  // 0..0: no limit
    spin_->SetRange(3, 9999);
    spin_->SetValue(2);
    EXPECT_EQ(spin_->Text(), QStringLiteral("3"));
    spin_->SetValue(10000);
    EXPECT_EQ(spin_->Text(), QStringLiteral("9999"));
}

TEST_F(SpinEditTest, ArrowsAndCursorKeysStepByOneWithinTheRange)
{
    spin_->SetRange(3, 9999);
    spin_->SetValue(9998);
    edit_->setFocus();
    QTest::keyClick(edit_, Qt::Key_Up);
    // The first Up goes from 9998 to 9999, and this one has to stay there.
    QTest::keyClick(edit_, Qt::Key_Up);
    EXPECT_EQ(spin_->Text(), QStringLiteral("9999"));
    QTest::keyClick(edit_, Qt::Key_Down);
    EXPECT_EQ(spin_->Text(), QStringLiteral("9998"));

    // A text that is not an integer steps from the minimum.
    Type(QStringLiteral("-"));
    // "-" reads as 3, and one step down would be 2, so the range brings it back to 3.
    QTest::keyClick(edit_, Qt::Key_Down);
    EXPECT_EQ(spin_->Text(), QStringLiteral("3"));

    const auto buttons = spin_->findChildren<QToolButton*>();
    ASSERT_EQ(buttons.size(), 2);
    // The buttons are told apart by their arrows, so the order in which they were created does not
    // matter.
    QToolButton* up = buttons[0]->arrowType() == Qt::UpArrow ? buttons[0] : buttons[1];
    QToolButton* down = up == buttons[0] ? buttons[1] : buttons[0];
    QTest::mouseClick(up, Qt::LeftButton);
    QTest::mouseClick(up, Qt::LeftButton);
    // Two steps up from 3 give 5, and this one gives 4.
    QTest::mouseClick(down, Qt::LeftButton);
    EXPECT_EQ(spin_->Text(), QStringLiteral("4"));
    EXPECT_TRUE(edit_->hasFocus());
}

TEST_F(SpinEditTest, StepsWithoutLimitSaturateAtTheIntegerRange)
{
    spin_->SetValue(INT_MAX);
    edit_->setFocus();
    // INT_MAX + 1 would overflow a signed int, so the step must stop without a range to stop it.
    QTest::keyClick(edit_, Qt::Key_Up);
    EXPECT_EQ(spin_->Value(), INT_MAX);
    spin_->SetValue(INT_MIN);
    QTest::keyClick(edit_, Qt::Key_Down);
    EXPECT_EQ(spin_->Value(), INT_MIN);
}

TEST_F(SpinEditTest, LeavingTheBoxPullsAnIntegerIntoTheRange)
{
    spin_->SetRange(3, 9999);
    const struct {
        const char* typed;
        const char* afterLeaving;
    } cases[] = {
        {"10000", "9999"},
        {"2", "3"},
        {"-", "-"},      // reads as the minimum, which is in range: left alone
        {"1,5", "1,5"},
        {"17", "17"},
    };
    for (const auto& c : cases) {
        Type(QString::fromLatin1(c.typed));
        LeaveBox();
        EXPECT_EQ(spin_->Text(), QString::fromLatin1(c.afterLeaving)) << c.typed;
    }

    spin_->SetRange(0, 0);
    Type(QStringLiteral("-5"));
    LeaveBox();
    EXPECT_EQ(spin_->Text(), QStringLiteral("-5"));
}

TEST_F(SpinEditTest, EnterKeepsTheTypedTextAndReachesTheWindow)
{
    spin_->SetRange(3, 9999);
    Type(QStringLiteral("10000"));
    KeyRecorder recorder;
    window_->installEventFilter(&recorder);
    QTest::keyClick(edit_, Qt::Key_Return);
    // The key must travel on from the line edit to the window, and arrive there once.
    EXPECT_EQ(recorder.keys, QList<int>{Qt::Key_Return});
    // Enter does not count as leaving the box: 10000 stays although the maximum is 9999.
    EXPECT_EQ(spin_->Text(), QStringLiteral("10000"));
    EXPECT_EQ(spin_->Value(), 10000);
}

}  // namespace
}  // namespace sodrava

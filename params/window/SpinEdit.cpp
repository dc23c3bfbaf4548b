/*
 * Joins a line edit and two arrow buttons into an integer box whose only store of the number is
 * the text itself. Value parses that text anew on every call, SetValue limits a number and writes
 * it back, and Step goes through both. eventFilter sees the line edit's events first: it turns Up
 * and Down into steps, stops characters that Accepts rejects and applies the range when the user
 * leaves the box.
 */
#include "params/window/SpinEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

#include "params/NumberText.h"

namespace sodrava {

namespace {

constexpr int kArrowWidth = 15;

QToolButton* MakeArrow(QWidget* parent, Qt::ArrowType arrow)
{
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    // The arrows hand the focus to the text box, which alone validates on leaving.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedWidth(kArrowWidth);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    return button;
}

}  // namespace

SpinEdit::SpinEdit(QWidget* parent, char decimalSeparator)
    : QWidget(parent),
      edit_(new QLineEdit(this)),
      up_(MakeArrow(this, Qt::UpArrow)),
      down_(MakeArrow(this, Qt::DownArrow)),
      decimalSeparator_(decimalSeparator)
{
    auto* arrows = new QVBoxLayout;
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    arrows->addWidget(up_);
    arrows->addWidget(down_);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(edit_);
    row->addLayout(arrows);

    setFocusProxy(edit_);
    edit_->installEventFilter(this);
    // pressed comes before clicked, so the text box has the focus by the time the step changes its
    // text.
    for (QToolButton* arrow : {up_, down_})
        connect(arrow, &QToolButton::pressed, edit_, [this] { edit_->setFocus(Qt::MouseFocusReason); });
    connect(up_, &QToolButton::clicked, this, [this] { Step(1); });
    connect(down_, &QToolButton::clicked, this, [this] { Step(-1); });
    connect(edit_, &QLineEdit::textChanged, this, &SpinEdit::TextChanged);
    SetValue(0);
}

// Leaves the shown text alone; a new range counts from the next SetValue, step or loss of focus.
void SpinEdit::SetRange(int minValue, int maxValue)
{
    minValue_ = minValue;
    maxValue_ = maxValue;
}

int SpinEdit::Value() const
{
    return ParseInteger(edit_->text().toStdString()).value_or(minValue_);
}

void SpinEdit::SetValue(int value) { edit_->setText(QString::number(Limited(value))); }

QString SpinEdit::Text() const { return edit_->text(); }

// Expects a minimum that is not above the maximum.
int SpinEdit::Limited(int value) const
{
    if (minValue_ == maxValue_)
        return value;
    if (value < minValue_)
        return minValue_;
    return value > maxValue_ ? maxValue_ : value;
}

// A text that is no integer steps from the minimum: with 3 to 9, "abc" and Up give 4.
void SpinEdit::Step(int delta)
{
    // Saturates instead of wrapping at the ends of the integer range.
    const long long next = static_cast<long long>(Value()) + delta;
    SetValue(static_cast<int>(std::clamp<long long>(next, std::numeric_limits<int>::min(),
                                                    std::numeric_limits<int>::max())));
}

// Codes below 0x20 and 0x7f let control keys such as Backspace through; whether the characters
// together form a number is left to Value.
bool SpinEdit::Accepts(QChar c) const
{
    const char16_t code = c.unicode();
    return (code >= u'0' && code <= u'9') || code == u'+' || code == u'-' ||
           code == char16_t(static_cast<unsigned char>(decimalSeparator_)) || code < 0x20 ||
           code == 0x7f;
}

bool SpinEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != edit_)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Up: Step(1); return true;
        case Qt::Key_Down: Step(-1); return true;
        // Left to the line edit, which passes it on to the window's default button.
        case Qt::Key_Return:
        case Qt::Key_Enter: return false;
        default: break;
        }
        // Keys without text, such as Home, pass because all_of is true for an empty string.
        const QString text = key->text();
        if (!std::all_of(text.begin(), text.end(), [this](QChar c) { return Accepts(c); })) {
            QApplication::beep();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        // A context menu or another application taking the focus is not leaving the box.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            // Only a number outside the range is rewritten: with 3 to 9, "12" becomes "9", while
            // "007" stays as typed.
            const int value = Value();
            if (Limited(value) != value)
                SetValue(value);
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace sodrava

#pragma once
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace sodrava {

// An integer box with up and down arrows that keeps the text the user typed until the focus
// leaves it: Enter does not normalise it, and a text that is not an integer reads as the minimum.
// When minimum and maximum are equal nothing is limited.
class SpinEdit : public QWidget {
    Q_OBJECT

public:
    SpinEdit(QWidget* parent, char decimalSeparator);

    int MinValue() const { return minValue_; }
    int MaxValue() const { return maxValue_; }
    void SetRange(int minValue, int maxValue);

    // The text as an integer, or the minimum when it is not one.
    int Value() const;
    // Pulled into the range first.
    void SetValue(int value);
    QString Text() const;

signals:
    // Whenever the text changes: typed, stepped or set.
    void TextChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int Limited(int value) const;
    void Step(int delta);
    bool Accepts(QChar c) const;

    QLineEdit* edit_;
    QToolButton* up_;
    QToolButton* down_;
    char decimalSeparator_;
    int minValue_ = 0;
    int maxValue_ = 0;
};

}  // namespace sodrava

#pragma once
#include <QSpinBox>

namespace sodrava {

// A spin box that never drops what was typed in favour of the value before: a whole number out
// of its range is pulled to the nearer end, any other text keeps the shown value, and either way
// a note says so. The box's accessible name names it in the note.
class RangeSpin : public QSpinBox {
    Q_OBJECT
public:
    RangeSpin(int least, int most, int value, QWidget* parent = nullptr);

    // The value once what stands typed in the box is taken in, as leaving the box takes it.
    int Settled();

signals:
    void Pulled(const QString& note);

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace sodrava

#pragma once
#include <QString>

class QFontMetrics;
class QLineEdit;

namespace sodrava {

// A number as a readout of `room` pixels shows it: its readout text `whole` when it fits, else the
// same value with fewer significant digits (the exponent kept), else cut with an ellipsis. Never a
// number cut short without a sign of it.
QString FittedNumber(double value, const QString& whole, char decimalSeparator,
                     const QFontMetrics& metrics, int room);

// The width a line edit shows its text in.
int TextRoom(const QLineEdit& box);

}  // namespace sodrava

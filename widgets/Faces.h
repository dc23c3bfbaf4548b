#pragma once
#include <QFont>
#include <QString>
#include <QStringList>

namespace sodrava {

// The faces the windows are laid out for. The layout's own faces ("MS Sans Serif", "Times New
// Roman") are not on a Debian machine, and its default sans is too wide for the controls; these
// come with fonts-liberation (scripts/install-deps): Liberation Sans Narrow and Liberation Serif,
// which has the metrics of Times New Roman.
inline QFont LayoutSans(int pixelSize)
{
    QFont face;
    face.setFamilies({QStringLiteral("Liberation Sans Narrow")});
    face.setPixelSize(pixelSize);
    return face;
}

inline QFont LayoutSerif(int pixelSize)
{
    QFont face;
    face.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")});
    face.setPixelSize(pixelSize);
    return face;
}

}  // namespace sodrava

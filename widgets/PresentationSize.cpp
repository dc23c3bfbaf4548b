#include "widgets/PresentationSize.h"

#include <QApplication>
#include <QBackingStore>
#include <QScreen>
#include <QWidget>
#include <QWindow>
// Qt offers a scale for the whole program only through QT_SCALE_FACTOR before it starts; this
// one changes while it runs.
#include <private/qhighdpiscaling_p.h>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "widgets/DesktopSettings.h"

namespace sodrava {

namespace {

constexpr std::array kScales{1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0};
const char* const kScaleKey = "presentationScale";
const char* const kInEffect = "sodravaPresentationScale";

double Offered(double scale) { return std::clamp(scale, kScales.front(), kScales.back()); }

}  // namespace

double PresentationScale()
{
    const QVariant scale = qApp->property(kInEffect);
    return scale.isValid() ? scale.toDouble() : 1.0;
}

double StoredPresentationScale()
{
    bool number = false;
    const double scale = DesktopSettings().value(kScaleKey, 1.0).toDouble(&number);
    return number ? Offered(scale) : 1.0;
}

double NextPresentationScale(double scale, int direction)
{
    if (direction > 0) {
        const auto* next = std::upper_bound(kScales.begin(), kScales.end(), scale);
        return next == kScales.end() ? kScales.back() : *next;
    }
    const auto* next = std::lower_bound(kScales.begin(), kScales.end(), scale);
    return next == kScales.begin() ? kScales.front() : *(next - 1);
}

namespace {

void Apply(double scale)
{
    if (scale == PresentationScale())
        return;
    // The screens' units change under the windows: each is given back its size in them.
    std::vector<std::pair<QWidget*, QSize>> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->windowHandle())
            windows.emplace_back(window, window->size());
    for (QScreen* screen : QGuiApplication::screens())
        QHighDpiScaling::setScreenFactor(screen, scale);
    if (!qApp->property(kInEffect).isValid())
        // A projector plugged in later takes the size too.
        QObject::connect(qApp, &QGuiApplication::screenAdded, qApp, [](QScreen* screen) {
            QHighDpiScaling::setScreenFactor(screen, PresentationScale());
        });
    qApp->setProperty(kInEffect, scale);
    for (const auto& [window, size] : windows) {
        window->windowHandle()->resize(size);
        window->resize(size);
        // The size is the same in the new units, so the painter's store would keep its old
        // pixels (the rest of a grown window left black on X): one of another size is made
        // again whole, and painted whole, at the next paint.
        if (QBackingStore* store = window->backingStore())
            store->resize(QSize(1, 1));
        window->update();
    }
}

}  // namespace

void SetPresentationScale(double scale)
{
    scale = Offered(scale);
    DesktopSettings().setValue(kScaleKey, scale);
    Apply(scale);
}

void ApplyStoredPresentationScale() { Apply(StoredPresentationScale()); }

}  // namespace sodrava

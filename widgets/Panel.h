#pragma once
#include <QString>
#include <QWidget>
#include <vector>

namespace sodrava {

enum class Bevel { None, Raised, Lowered };
enum class Align { Top, Bottom, Left, Right, Client };

// A bevelled panel in the button-face colour with a centred caption. It places the children it
// is told to align the way the window designer lays them out: strips along the top and the
// bottom, then columns at the left and the right, then one child filling what is left; each
// bevel takes one pixel off every side of that area.
class Panel : public QWidget {
    Q_OBJECT
public:
    Panel(QWidget* parent, Bevel outer, Bevel inner = Bevel::None, const QString& caption = {});

    // extent: the height of a top or bottom strip, the width of a left or right column.
    void Arrange(QWidget* child, Align align, int extent = 0);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Placement {
        QWidget* child;
        Align align;
        int extent;
    };

    void Layout();

    Bevel outer_;
    Bevel inner_;
    QString caption_;
    std::vector<Placement> placements_;
};

}  // namespace sodrava

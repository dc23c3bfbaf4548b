#pragma once
#include <QWidget>

#include "compare/window/ChartModel.h"

namespace sodrava {

// Shows a chart model; it paints through the same routine as the picture files.
class ChartWidget : public QWidget {
    Q_OBJECT
public:
    explicit ChartWidget(QWidget* parent = nullptr);

    void SetModel(ChartModel model);
    const ChartModel& Model() const { return model_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ChartModel model_;
};

}  // namespace sodrava

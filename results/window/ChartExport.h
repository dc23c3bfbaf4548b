#pragma once
#include <QImage>

class QWidget;

namespace sodrava {

class MessagePresenter;
class SaveFilePrompt;

enum class PictureFormat { Bmp, Jpeg };

// The chart's complete drawing, as it paints itself on screen, at its current size.
QImage RenderChart(QWidget& chart);

// One item of the chart's menu: asks for a name, renders the chart, writes the picture (with
// ReplaceFileAtomically, so a failure never leaves a partial picture) and reports success or
// failure in an information box through messages. Cancelling does nothing; a failure while
// rendering reaches the caller.
void ExportChart(QWidget& chart, SaveFilePrompt& prompt, PictureFormat format,
                 MessagePresenter& messages);

}  // namespace sodrava

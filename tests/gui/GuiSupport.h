#pragma once
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include "widgets/QtMessages.h"
#include "widgets/Question.h"
#include "support/TestSupport.h"

namespace sodrava::test {

// Records what the windows' handlers would show in the error box.
class RecordingErrors : public ErrorSink {
public:
    void Report(const std::exception& error) override
    {
        texts.emplace_back(error.what());
        if (whileShown)
            whileShown();
    }
    std::vector<std::string> texts;
    std::function<void()> whileShown;  // what happens while the box would be open
};

inline const QRgb kWhite = qRgb(255, 255, 255);
inline const QRgb kBlack = qRgb(0, 0, 0);
inline const QRgb kRed = qRgb(255, 0, 0);

// Answers every question with `answer` and keeps what was asked.
class AnsweringQuestion : public Question {
public:
    bool Ask(const QString& text) override
    {
        asked << text;
        return answer;
    }
    bool answer = true;
    QStringList asked;
};

// A bitmap as a plot surface starts: white with a one-pixel black frame.
inline QImage BlankFrame(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int x = 0; x < width; ++x) {
        image.setPixel(x, 0, kBlack);
        image.setPixel(x, height - 1, kBlack);
    }
    for (int y = 0; y < height; ++y) {
        image.setPixel(0, y, kBlack);
        image.setPixel(width - 1, y, kBlack);
    }
    return image;
}

// What a file dialog shows: its title and the texts of its visible buttons and labels.
struct FileDialogTexts {
    QString title;
    QStringList buttons;
    QStringList labels;
};

// Reads the file dialog that `open` shows, then cancels it.
inline FileDialogTexts ReadFileDialog(const std::function<void()>& open)
{
    FileDialogTexts texts;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = true;
        texts.title = dialog->windowTitle();
        for (const QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->isVisible() && !button->text().isEmpty())
                texts.buttons << button->text();
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            if (label->isVisible())
                texts.labels << label->text();
        dialog->reject();
    });
    open();
    if (!seen)
        texts.title = QStringLiteral("(no file dialog)");
    return texts;
}

}  // namespace sodrava::test

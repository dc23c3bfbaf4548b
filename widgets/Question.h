#pragma once
#include <QString>

class QWidget;

namespace sodrava {

// A yes-or-no question before something is lost; tests answer it themselves.
class Question {
public:
    virtual ~Question() = default;
    virtual bool Ask(const QString& text) = 0;
};

// The question as a modal box over a window, "Ne" the default answer.
class QuestionBox : public Question {
public:
    explicit QuestionBox(QWidget* parent) : parent_(parent) {}
    bool Ask(const QString& text) override;

private:
    QWidget* parent_;
};

}  // namespace sodrava

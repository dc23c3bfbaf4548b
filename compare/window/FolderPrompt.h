#pragma once
#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <optional>

namespace sodrava {

// Asks the user for a folder to write into; nothing when cancelled. Tests stand in for it.
class FolderPrompt {
public:
    virtual ~FolderPrompt() = default;
    virtual std::optional<std::filesystem::path> Execute() = 0;
};

// Qt's folder dialog; it starts where the last choice was.
class FolderDialog : public FolderPrompt {
public:
    explicit FolderDialog(QWidget* parent) : parent_(parent) {}
    std::optional<std::filesystem::path> Execute() override;

private:
    QPointer<QWidget> parent_;
    QString last_;
};

}  // namespace sodrava

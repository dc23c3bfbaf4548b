#pragma once
#include <gtest/gtest.h>

#include <QList>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/window/bajes.h"
#include "compare/window/ComparisonWindow.h"
#include "gui/GuiSupport.h"
#include "numerics/Errors.h"
#include "support/BatchSupport.h"
#include "support/TestSupport.h"

namespace sodrava::test {

// The main window over a configuration folder of its own and the reference "nrfile.txt".
class MainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearFloatErrors();
        const char* previous = std::getenv("XDG_CONFIG_HOME");
        savedConfigHome_ = previous ? std::optional<std::string>(previous) : std::nullopt;
        setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
        bayes = std::make_unique<TBayes>(
            MainWindowSetup{&errors, GoldenFile("nrfile.txt"), '.', &boxes, &questions});
        bayes->show();
    }

    void TearDown() override
    {
        // Goes first, so the window's destructor still sees the temporary folder.
        bayes.reset();
        if (savedConfigHome_)
            setenv("XDG_CONFIG_HOME", savedConfigHome_->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }

    void WriteSettings(const std::string& text)
    {
        std::filesystem::create_directories(config.Path() / "sodrava");
        WriteFile(config.Path() / "sodrava" / "bkonfig.ini", text);
    }

    void UseGolden(const std::string& name) { WriteSettings(ReadFile(GoldenFile(name))); }

    QList<QMdiSubWindow*> Windows() const { return bayes->MdiArea->subWindowList(); }
    // In the order they were opened; a closed one is listed until it is deleted.
    QList<ComparisonWindow*> Comparisons() const
    {
        return bayes->findChildren<ComparisonWindow*>(Qt::FindDirectChildrenOnly);
    }

    TempDir config;
    RecordingErrors errors;
    RecordingPresenter boxes;  // the boxes of its runs and exports
    AnsweringQuestion questions;
    // Declared after the recorders it points to, so it is destroyed before them.
    std::unique_ptr<TBayes> bayes;

private:
    std::optional<std::string> savedConfigHome_;
};

}  // namespace sodrava::test

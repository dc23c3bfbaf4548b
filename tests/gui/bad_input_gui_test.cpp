// Every error and refusal through the desktop program, offscreen: the error box shows the batch
// tool's text, a refused run leaves its window as it was created, and "bkonfig.ini" is untouched.
#include <gtest/gtest.h>

#include <QStatusBar>
#include <QString>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/window/bajes.h"
#include "gui/GuiSupport.h"
#include "numerics/Errors.h"
#include "results/window/isved.h"
#include "support/BadInputs.h"
#include "support/TestSupport.h"

namespace sodrava::test {
namespace {

// Points the one place of "bkonfig.ini" into a folder of the test's own.
class ConfigHome {
public:
    explicit ConfigHome(const std::filesystem::path& folder)
    {
        if (const char* previous = std::getenv("XDG_CONFIG_HOME"))
            saved_ = previous;
        setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    }
    ~ConfigHome()
    {
        if (saved_)
            setenv("XDG_CONFIG_HOME", saved_->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }
    ConfigHome(const ConfigHome&) = delete;
    ConfigHome& operator=(const ConfigHome&) = delete;

private:
    std::optional<std::string> saved_;
};

void Choose(TBayes& bayes, Method method) { bayes.Choose(method); }

class BadInputThroughTheDesktopProgram : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputThroughTheDesktopProgram, ShowsTheMessageAndKeepsTheSettings)
{
    const BadInput& input = GetParam();
    TempDir home;
    TempDir files;
    const ConfigHome place(home.Path());
    const auto config = home / "sodrava" / "bkonfig.ini";
    const auto settings = PlaceSettings(input, config);
    RecordingPresenter boxes;
    RecordingErrors errors;
    ClearFloatErrors();

    TBayes bayes(MainWindowSetup{&errors, PlaceSequenceFile(input, files.Path()), input.separator,
                                 &boxes});
    bayes.show();
    Choose(bayes, input.method);
    bayes.RunClick();

    if (input.error) {
        EXPECT_EQ(errors.texts, std::vector<std::string>{WithConfig(*input.error, config)});
    } else {
        EXPECT_TRUE(errors.texts.empty()) << errors.texts.front();
    }
    // A default taken for a malformed value is said where the run's notes are.
    const QString status = bayes.StatusBar1->currentMessage();
    if (input.warning) {
        EXPECT_TRUE(status.contains(QString::fromStdString(WithConfig(*input.warning, config))))
            << status.toStdString();
    } else {
        EXPECT_FALSE(status.contains(QStringLiteral("is used"))) << status.toStdString();
    }
    const TIsvedimas* window = bayes.CurrentResults();
    ASSERT_NE(window, nullptr);
    // The reason stays in the window once the box is gone.
    EXPECT_TRUE(window->Label4->isVisibleTo(window));
    if (!input.error) {
        EXPECT_EQ(window->Label4->text(), window->Trace().Stopped
                                              ? StoppedRunText(window->Trace().TrialCount)
                                              : FinishedRunText(window->Trace().TrialCount));
    }
    if (input.error && !errors.texts.empty()) {
        EXPECT_EQ(window->Label4->toolTip().toStdString(), errors.texts.front());
        const QString line = QString::fromStdString(errors.texts.front()).simplified();
        EXPECT_TRUE(line.startsWith(window->Label4->text().chopped(1)) ||
                    window->Label4->text() == line)
            << window->Label4->text().toStdString();
    }
    // A run refused before its method keeps the window's design caption.
    EXPECT_EQ(window->windowTitle(),
              input.began ? QString::fromUtf8(TraitsOf(input.method).caption)
                          : QStringLiteral("Išvedimas"));
    if (!input.began || input.trials >= 0) {
        EXPECT_EQ(window->Trace().TrialCount, input.began ? input.trials : 0);
    }
    if (settings) {
        EXPECT_EQ(ReadFile(config), *settings);
    } else {
        EXPECT_EQ(std::filesystem::is_directory(config), input.config == ConfigKind::Folder);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BadInputThroughTheDesktopProgram,
                         ::testing::ValuesIn(BadInputs()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sodrava::test

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "support/TestSupport.h"

extern char** environ;

namespace sodrava {
namespace {

using namespace std::chrono_literals;

// A child process of this test; killed on the way out if it is still running.
class Child {
public:
    // Its output is dropped; its error output and the descriptors of this process stay open.
    Child(const std::vector<std::string>& arguments, const std::vector<std::string>& environment)
    {
        std::vector<char*> argv, envp;
        for (const std::string& a : arguments)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (const std::string& e : environment)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child()
    {
        if (pid_ > 0 && !status_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool Started() const { return pid_ > 0; }
    // The wait status once the process has ended within the time given.
    std::optional<int> Wait(std::chrono::milliseconds limit)
    {
        for (auto waited = 0ms; !status_ && waited < limit; waited += 50ms) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_)
                status_ = status;
            else
                std::this_thread::sleep_for(50ms);
        }
        return status_;
    }
    void Terminate()
    {
        if (!status_)
            kill(pid_, SIGTERM);
        Wait(5s);
    }

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

std::vector<std::string> Environment(const std::vector<std::string>& replaced)
{
    std::vector<std::string> result;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        bool keep = true;
        for (const std::string& r : replaced)
            keep = keep && r.substr(0, r.find('=')) != name;
        if (keep)
            result.push_back(text);
    }
    result.insert(result.end(), replaced.begin(), replaced.end());
    return result;
}

std::string Property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property)
{
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 256);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (!reply)
        return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection,
                              xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
                              nullptr),
        &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// The mapped top-level window captioned "Sodrava", if any.
std::optional<xcb_window_t> MainWindow(xcb_connection_t* connection, xcb_window_t root)
{
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr), &std::free);
    if (!tree)
        return std::nullopt;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
            xcb_get_window_attributes_reply(
                connection, xcb_get_window_attributes(connection, children[i]), nullptr),
            &std::free);
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
            Property(connection, children[i], XCB_ATOM_WM_NAME) == "Sodrava")
            return children[i];
    }
    return std::nullopt;
}

TEST(DesktopProgram, StartsUnderXvfbShowsItsMainWindowAndClosesCleanly)
{
    const std::string program = std::string(SODRAVA_BINARY_DIR) + "/app/sodrava";
    ASSERT_TRUE(std::filesystem::exists(program)) << program;
    const char* xvfb = "/usr/bin/Xvfb";
    ASSERT_TRUE(std::filesystem::exists(xvfb)) << "Xvfb is missing: run scripts/install-deps";

    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    Child server({xvfb, "-displayfd", std::to_string(ready[1]), "-nolisten", "tcp", "-screen", "0",
                  "1024x768x24"},
                 Environment({}));
    close(ready[1]);
    ASSERT_TRUE(server.Started());
    std::string number;
    for (char ch; read(ready[0], &ch, 1) == 1 && ch != '\n';)
        number += ch;
    close(ready[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";
    const std::string display = ":" + number;

    const test::TempDir home;
    Child sodrava({program},
                  Environment({"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb",
                               "XDG_CONFIG_HOME=" + home.Path().string(),
                               "XDG_RUNTIME_DIR=" + home.Path().string()}));
    ASSERT_TRUE(sodrava.Started());

    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    ASSERT_EQ(xcb_connection_has_error(connection), 0);
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> closing(connection,
                                                                                &xcb_disconnect);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    std::optional<xcb_window_t> window;
    for (auto waited = 0ms; !window && waited < 20s; waited += 100ms) {
        ASSERT_FALSE(sodrava.Wait(0ms)) << "the program ended by itself";
        window = MainWindow(connection, root);
        if (!window)
            std::this_thread::sleep_for(100ms);
    }
    ASSERT_TRUE(window) << "no main window appeared";

    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, *window), nullptr),
        &std::free);
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->width, 685);
    EXPECT_EQ(geometry->height, 508);

    // Closed the way a window manager closes it.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = *window;
    message.type = Atom(connection, "WM_PROTOCOLS");
    message.data.data32[0] = Atom(connection, "WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, *window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);

    const std::optional<int> status = sodrava.Wait(10s);
    ASSERT_TRUE(status) << "the program did not end after its main window was closed";
    EXPECT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    server.Terminate();
}

}  // namespace
}  // namespace sodrava

/*
 * Starts the built program on a virtual X server and checks, as a second X client, that its main
 * window appears at the expected size and that the program exits with status 0 once asked to
 * close. The test polls the children of the root window for the caption, reads the geometry and
 * then sends the close message itself. Replies from xcb are allocated with malloc, so each is held
 * by a unique_ptr that calls free.
 */
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TestSupport.h"

namespace sodrava {
namespace {

using namespace std::chrono_literals;
using test::Child;
using test::Environment;

// Reads a property of any type as raw bytes. The length of 256 counts 4-byte units, so at most
// 1024 bytes come back. The result is empty when the property is not set or the request fails, for
// example because the window has just gone.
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

// Gives the number the server uses for a name. The 0 asks it to create an unknown name, so
// XCB_ATOM_NONE comes back only when the request fails.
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
    // Only direct children of the root are searched; a window manager that wrapped the window in
    // its own frame would move it out of reach.
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr), &std::free);
    if (!tree)
        return std::nullopt;
    // Points into the reply, so tree has to stay alive through the loop.
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
            xcb_get_window_attributes_reply(
                connection, xcb_get_window_attributes(connection, children[i]), nullptr),
            &std::free);
        // The attributes are null if the window vanished after the tree was read, and it is then
        // passed over. A window created but not yet shown is not viewable, so it is not taken too
        // early.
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
    const test::XvfbServer server;
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start: run scripts/install-deps";
    const std::string display = server.Display();

    const test::TempDir home;
    // The program gets the virtual display, and its configuration and runtime folders point into
    // the temporary folder instead of the user's own.
    Child sodrava({program},
                  Environment({"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb",
                               "XDG_CONFIG_HOME=" + home.Path().string(),
                               "XDG_RUNTIME_DIR=" + home.Path().string()}));
    ASSERT_TRUE(sodrava.Started());

    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    // xcb_connect returns an object even when it fails, so the error has to be asked for.
    ASSERT_EQ(xcb_connection_has_error(connection), 0);
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> closing(connection,
                                                                                &xcb_disconnect);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    std::optional<xcb_window_t> window;
    // Tries every 100 ms until about 20 s of sleeping have passed. Each pass also checks that the
    // program is still running, so an early exit fails at once instead of after the full wait.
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
    // By X convention, a WM_PROTOCOLS message whose first item is WM_DELETE_WINDOW asks the
    // program to close the window itself, so its own closing code runs.
    message.type = Atom(connection, "WM_PROTOCOLS");
    message.data.data32[0] = Atom(connection, "WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server sends the event to the client that created the window.
    xcb_send_event(connection, 0, *window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
    // Requests are buffered; without the flush the message could sit here while the wait below
    // runs out.
    xcb_flush(connection);

    const std::optional<int> status = sodrava.Wait(10s);
    ASSERT_TRUE(status) << "the program did not end after its main window was closed";
    // The status is in the form waitpid gives, and its exit code means something only if the
    // program ended by exiting rather than by a signal.
    EXPECT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
}

}  // namespace
}  // namespace sodrava

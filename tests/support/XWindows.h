#pragma once

#include <QDeadlineTimer>
#include <QRect>
#include <QThread>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>
#include <xcb/xcb.h>

// The test's display as the window manager shows it to the user, read and
// driven through the window manager's own properties and messages.
class XDisplay {
public:
    using Window = xcb_window_t;

    XDisplay() : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (!xcb_connection_has_error(m_connection))
            m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }
    ~XDisplay() { xcb_disconnect(m_connection); }
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    bool Connected() const { return m_root != XCB_WINDOW_NONE; }

    xcb_atom_t Atom(const char* name) const
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }

    // A property of 32-bit items (windows, atoms); empty when the window has none.
    std::vector<uint32_t> Property(Window window, const char* name) const
    {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, Atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 4096),
            nullptr);
        std::vector<uint32_t> items;
        if (reply && reply->format == 32) {
            const auto* first = static_cast<const uint32_t*>(xcb_get_property_value(reply));
            items.assign(first, first + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
        return items;
    }

    // The managed windows from the bottom of the stack to its top.
    std::vector<Window> Stacking() const { return Property(m_root, "_NET_CLIENT_LIST_STACKING"); }

    // Where the stack puts a window: higher is nearer the top; -1 when it is not managed.
    int StackPosition(Window window) const
    {
        const std::vector<Window> stack = Stacking();
        const auto found = std::find(stack.begin(), stack.end(), window);
        return found == stack.end() ? -1 : int(found - stack.begin());
    }

    Window Active() const
    {
        const std::vector<uint32_t> active = Property(m_root, "_NET_ACTIVE_WINDOW");
        return active.empty() ? Window(XCB_WINDOW_NONE) : active.front();
    }

    // A state of _NET_WM_STATE, such as "_NET_WM_STATE_HIDDEN" (minimised).
    bool HasState(Window window, const char* state) const
    {
        const std::vector<uint32_t> states = Property(window, "_NET_WM_STATE");
        return std::find(states.begin(), states.end(), Atom(state)) != states.end();
    }

    bool WindowManagerRuns() const
    {
        const std::vector<uint32_t> check = Property(m_root, "_NET_SUPPORTING_WM_CHECK");
        if (check.empty())
            return false;
        // A window manager that ended may leave the property naming a window that is gone.
        xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, check.front()), nullptr);
        const bool runs = reply != nullptr;
        std::free(reply);
        return runs;
    }

    // What a window manager sends the program when the user clicks the close box.
    void SendCloseBox(Window window) const
    {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = Atom("WM_PROTOCOLS");
        event.data.data32[0] = Atom("WM_DELETE_WINDOW");
        event.data.data32[1] = XCB_CURRENT_TIME;
        // Checked, so the server has taken it before this connection may go:
        // a request only flushed was sometimes lost on a loaded machine.
        std::free(xcb_request_check(m_connection,
                                    xcb_send_event_checked(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                                                           reinterpret_cast<const char*>(&event))));
    }

    // The process that shows the window, as it tells; 0 when it does not.
    uint32_t Pid(Window window) const
    {
        const std::vector<uint32_t> pid = Property(window, "_NET_WM_PID");
        return pid.empty() ? 0 : pid.front();
    }

    // A window of the process pid that the window manager takes on and that
    // was not in the stack before; none when no such window comes in time.
    Window NewWindow(const std::vector<Window>& before, qint64 pid, int milliseconds) const
    {
        Window found = XCB_WINDOW_NONE;
        WaitUntil(milliseconds, [&] {
            for (Window window : Stacking()) {
                if (std::find(before.begin(), before.end(), window) == before.end() && Pid(window) == pid)
                    found = window;
            }
            return found != XCB_WINDOW_NONE;
        });
        return found;
    }

    // The window with the frame the window manager drew round it, on the root
    // window; empty when the window is gone.
    QRect FrameRect(Window window) const
    {
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
        xcb_translate_coordinates_reply_t* origin = xcb_translate_coordinates_reply(
            m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr);
        QRect frame;
        if (geometry && origin) {
            frame = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
            const std::vector<uint32_t> extents = Property(window, "_NET_FRAME_EXTENTS");  // left, right, top, bottom
            if (extents.size() == 4)
                frame.adjust(-int(extents[0]), -int(extents[2]), int(extents[1]), int(extents[3]));
        }
        std::free(geometry);
        std::free(origin);
        return frame;
    }

    // The whole screen, as the root window covers it.
    QRect ScreenRect() const { return FrameRect(m_root); }

    // Polls until done() or the time is out; done()'s last answer.
    static bool WaitUntil(int milliseconds, const std::function<bool()>& done)
    {
        const QDeadlineTimer deadline(milliseconds);
        while (!done()) {
            if (deadline.hasExpired())
                return false;
            QThread::msleep(50);
        }
        return true;
    }

private:
    xcb_connection_t* m_connection;
    Window m_root = XCB_WINDOW_NONE;
};

#pragma once

// How long a program's GUI thread goes without serving its events, seen from outside: a thread
// of the benchmark pings one of the program's windows (_NET_WM_PING, which the toolkit answers
// from its event loop) back to back, every millisecond, and keeps the longest wait for an answer.
// A wait includes one round trip through the X server, which serves one client at a time: a
// server busy with a large grab holds the answer back as well. A probe made without a program
// pings a window of its own, so it measures the server alone; the two side by side tell a
// stalled GUI thread from a stalled server.

#include <xcb/xcb.h>

#include <poll.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace tavrinox::bench {

class GuiThreadStallProbe {
public:
    using Clock = std::chrono::steady_clock;

    // pid 0: the server alone.
    explicit GuiThreadStallProbe(long pid) : c_(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(c_)) {
            return;
        }
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        root_ = screen->root;
        protocols_ = atom("WM_PROTOCOLS");
        ping_ = atom("_NET_WM_PING");
        pidAtom_ = atom("_NET_WM_PID");
        if (pid == 0) {
            target_ = xcb_generate_id(c_);
            xcb_create_window(c_, 0, target_, root_, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, 0,
                              nullptr);
        }
        // The toolkit answers by sending the ping to the root for its structure listeners.
        const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(c_);
        if (pid != 0) {
            // The toolkit leaves pings to some of its hidden windows unanswered: the first window
            // that answers is the one pinged.
            std::vector<xcb_window_t> candidates;
            findWindows(root_, std::uint32_t(pid), 3, candidates);
            for (xcb_window_t w : candidates) {
                target_ = w;
                if (ping(++serial_, Clock::now() + std::chrono::seconds(1))) {
                    break;
                }
                target_ = 0;
            }
        }
        if (!target_) {
            return;
        }
        thread_ = std::thread([this] { run(); });
    }
    ~GuiThreadStallProbe()
    {
        running_ = false;
        if (thread_.joinable()) {
            thread_.join();
        }
        xcb_disconnect(c_);
    }
    GuiThreadStallProbe(const GuiThreadStallProbe&) = delete;
    GuiThreadStallProbe& operator=(const GuiThreadStallProbe&) = delete;

    bool isAvailable() const { return thread_.joinable(); }

    // Starts a new measurement.
    void begin()
    {
        std::lock_guard lock(mutex_);
        longest_ = {};
        begun_ = Clock::now();
    }

    // The longest wait since begin(), an unanswered ping counted up to now; -1 without a probe.
    double longestMs()
    {
        if (!isAvailable()) {
            return -1;
        }
        std::lock_guard lock(mutex_);
        Clock::duration longest = longest_;
        if (outstanding_) {
            longest = std::max(longest, Clock::now() - std::max(sent_, begun_));
        }
        return std::chrono::duration<double, std::milli>(longest).count();
    }

private:
    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, std::uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : 0;
        std::free(r);
        return a;
    }

    bool listHas(xcb_window_t w, xcb_atom_t property, xcb_atom_t type, std::uint32_t value)
    {
        xcb_get_property_reply_t* r =
            xcb_get_property_reply(c_, xcb_get_property(c_, 0, w, property, type, 0, 64), nullptr);
        bool has = false;
        if (r && r->format == 32) {
            const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(r));
            const int n = xcb_get_property_value_length(r) / 4;
            has = std::find(values, values + n, value) != values + n;
        }
        std::free(r);
        return has;
    }

    // The windows of the process that take pings, a few levels down (window managers frame them).
    void findWindows(xcb_window_t parent, std::uint32_t pid, int depth, std::vector<xcb_window_t>& found)
    {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c_, xcb_query_tree(c_, parent), nullptr);
        if (!tree) {
            return;
        }
        std::vector<xcb_window_t> children(xcb_query_tree_children(tree),
                                           xcb_query_tree_children(tree) + xcb_query_tree_children_length(tree));
        std::free(tree);
        for (xcb_window_t w : children) {
            if (listHas(w, pidAtom_, XCB_ATOM_CARDINAL, pid) && listHas(w, protocols_, XCB_ATOM_ATOM, ping_)) {
                found.push_back(w);
            } else if (depth > 1) {
                findWindows(w, pid, depth - 1, found);
            }
        }
    }

    // Sends one ping and waits for its answer until the deadline; false without one.
    bool ping(std::uint32_t serial, Clock::time_point deadline)
    {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = target_;
        event.type = protocols_;
        event.data.data32[0] = ping_;
        event.data.data32[1] = serial;  // stands in for the timestamp; echoed back
        event.data.data32[2] = target_;
        xcb_send_event(c_, 0, target_, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
        xcb_flush(c_);
        return awaitAnswer(serial, deadline);
    }

    void run()
    {
        while (running_) {
            {
                std::lock_guard lock(mutex_);
                sent_ = Clock::now();
                outstanding_ = true;
            }
            if (!ping(++serial_, Clock::time_point::max())) {
                return;
            }
            {
                std::lock_guard lock(mutex_);
                outstanding_ = false;
                if (Clock::now() > begun_) {
                    longest_ = std::max(longest_, Clock::now() - std::max(sent_, begun_));
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // False when the probe must stop (asked to, or the connection or window is gone) or the
    // deadline passed.
    bool awaitAnswer(std::uint32_t serial, Clock::time_point deadline)
    {
        pollfd fd{xcb_get_file_descriptor(c_), POLLIN, 0};
        while (running_ && Clock::now() < deadline) {
            while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
                const std::uint8_t type = e->response_type & 0x7f;
                bool answered = false;
                if (type == XCB_CLIENT_MESSAGE) {
                    const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e);
                    answered = m->type == protocols_ && m->data.data32[0] == ping_ && m->data.data32[1] == serial;
                }
                std::free(e);
                if (type == 0) {
                    return false;  // the window is gone
                }
                if (answered) {
                    return true;
                }
            }
            if (xcb_connection_has_error(c_)) {
                return false;
            }
            poll(&fd, 1, 20);
        }
        return false;
    }

    xcb_connection_t* c_;
    xcb_window_t root_ = 0;
    xcb_window_t target_ = 0;
    xcb_atom_t protocols_ = 0, ping_ = 0, pidAtom_ = 0;
    std::uint32_t serial_ = 0;
    std::atomic<bool> running_ = true;
    std::thread thread_;
    std::mutex mutex_;
    Clock::time_point begun_ = Clock::now(), sent_;
    Clock::duration longest_{};
    bool outstanding_ = false;
};

} // namespace tavrinox::bench

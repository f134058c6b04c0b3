// The windows under a real window manager: openbox on a display of its own,
// started by scripts/window-manager.sh, which names it in
// QUORVANE_WM_DISPLAY. What the window manager makes of the windows is read
// back from the X server: the frame it puts around each, whom a box belongs
// to, which buttons it may offer, the stacking order and the minimised state.
// Without that display every case is skipped.

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QTest>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/state.h"
#include "tests/support/row_name.h"
#include "tests/ui/modal_answerer.h"
#include "ui/about.h"
#include "ui/error_handler.h"
#include "ui/num1.h"

namespace quorvane::ui::testing {
namespace {

// ---- The X server's view ------------------------------------------------------------

xcb_connection_t* connection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_window_t rootWindow() { return xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root; }

xcb_atom_t atom(const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection(), xcb_intern_atom(connection(), 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t result = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return result;
}

// The 32-bit values of a window's property; empty when it is not set.
std::vector<std::uint32_t> property(xcb_window_t window, const char* name) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection(), xcb_get_property(connection(), 0, window, atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
        nullptr);
    std::vector<std::uint32_t> values;
    if (reply != nullptr && reply->format == 32) {
        const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

bool holds(const std::vector<std::uint32_t>& values, std::uint32_t value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

xcb_window_t xWindow(const QWidget& widget) { return static_cast<xcb_window_t>(widget.windowHandle()->winId()); }

// The frame the window manager has put around a window, on the root window;
// empty while there is none.
QRect frameOf(const QWidget& widget) {
    const xcb_window_t window = xWindow(widget);
    const std::vector<std::uint32_t> extents = property(window, "_NET_FRAME_EXTENTS");  // left, right, top, bottom
    if (extents.size() != 4) return {};
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection(), xcb_get_geometry(connection(), window), nullptr);
    xcb_translate_coordinates_reply_t* origin = xcb_translate_coordinates_reply(
        connection(), xcb_translate_coordinates(connection(), window, rootWindow(), 0, 0), nullptr);
    QRect frame;
    if (geometry != nullptr && origin != nullptr) {
        frame = QRect(origin->dst_x - static_cast<int>(extents[0]), origin->dst_y - static_cast<int>(extents[2]),
                      geometry->width + static_cast<int>(extents[0] + extents[1]),
                      geometry->height + static_cast<int>(extents[2] + extents[3]));
    }
    std::free(geometry);
    std::free(origin);
    return frame;
}

// The desktop's work area, as the window manager announces it.
QRect workArea() {
    const std::vector<std::uint32_t> area = property(rootWindow(), "_NET_WORKAREA");
    if (area.size() < 4) return {};
    return {static_cast<int>(area[0]), static_cast<int>(area[1]), static_cast<int>(area[2]), static_cast<int>(area[3])};
}

// The gaps left and right of the frame differ by at most a pixel, and so do
// those above and below it.
bool centred(const QRect& frame) {
    const QRect area = workArea();
    if (frame.isEmpty() || area.isEmpty()) return false;
    return std::abs((frame.left() - area.left()) - (area.right() - frame.right())) <= 1 &&
           std::abs((frame.top() - area.top()) - (area.bottom() - frame.bottom())) <= 1;
}

std::string describe(const QRect& frame) {
    const QRect area = workArea();
    return "frame " + std::to_string(frame.x()) + "," + std::to_string(frame.y()) + " " +
           std::to_string(frame.width()) + "x" + std::to_string(frame.height()) + " on a work area of " +
           std::to_string(area.width()) + "x" + std::to_string(area.height());
}

// Framed and centred, and still so a moment later (a position asked for
// before the frame came must not win afterwards).
void expectFramedAndCentred(const QWidget& window) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return centred(frameOf(window)); }, 5000)) << describe(frameOf(window));
    QTest::qWait(300);
    EXPECT_TRUE(centred(frameOf(window))) << describe(frameOf(window));
}

// ICCCM WM_STATE: 1 normal, 3 minimised (iconic).
std::uint32_t wmState(const QWidget& window) {
    const std::vector<std::uint32_t> state = property(xWindow(window), "WM_STATE");
    return state.empty() ? 0 : state[0];
}

void sendToRoot(xcb_window_t window, const char* type, std::uint32_t first, std::uint32_t second = 0) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atom(type);
    message.data.data32[0] = first;
    message.data.data32[1] = second;
    xcb_send_event(connection(), 0, rootWindow(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection());
}

// The Motif hints a window asks for: flags, functions, decorations.
constexpr std::uint32_t kMotifFunctionMinimise = 1U << 3;
constexpr std::uint32_t kMotifFunctionMaximise = 1U << 4;
constexpr std::uint32_t kMotifDecorationMinimise = 1U << 5;
constexpr std::uint32_t kMotifDecorationMaximise = 1U << 6;

// ---- The fixture -------------------------------------------------------------------

// Puts the program's windows on the window manager's display; false when
// there is none.
bool onWindowManagerDisplay() {
    static const bool available = [] {
        const QByteArray display = qgetenv("QUORVANE_WM_DISPLAY");
        if (display.isEmpty()) return false;
        qputenv("DISPLAY", display);
        qputenv("QT_QPA_PLATFORM", "xcb");
        testApplication();
        return connection() != nullptr;
    }();
    return available;
}

class UnderWindowManager : public ::testing::Test {
public:
    void SetUp() override {
        if (!onWindowManagerDisplay())
            GTEST_SKIP() << "no window manager display (scripts/window-manager.sh starts one)";
        answerer = std::make_unique<ModalAnswerer>();
        form = std::make_unique<TForm1>(state);
        about = std::make_unique<TAboutBox>(form.get());
        form->setAboutBox(about.get());
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    void TearDown() override {
        about.reset();
        form.reset();
        answerer.reset();
    }

    ReconcileState state;
    std::unique_ptr<ModalAnswerer> answerer;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<TAboutBox> about;
};

TEST_F(UnderWindowManager, Issue9_MainWindowFrameStandsCentred) {
    expectFramedAndCentred(*form);
    // The frame holds the caption bar: the window itself stands lower.
    const QRect frame = frameOf(*form);
    EXPECT_GT(form->geometry().top(), frame.top());
}

// ---- The boxes ---------------------------------------------------------------------

struct BoxRow {
    const char* name;
    std::function<void(UnderWindowManager&)> open;
    std::function<QString()> caption;
    int openings = 1;  // how often the box opens
};

void PrintTo(const BoxRow& row, std::ostream* out) { *out << row.name; }

class OwnedBox : public UnderWindowManager, public ::testing::WithParamInterface<BoxRow> {};

TEST_P(OwnedBox, Issue9_IsOwnedCentredStaysAboveAndCannotBeMinimisedAway) {
    const xcb_window_t mainWindow = xWindow(*form);
    int seen = 0;
    answerer->onOpen = [&](QWidget& box) {
        if (box.windowTitle() != GetParam().caption()) return;
        ++seen;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !frameOf(box).isEmpty(); }, 5000));
        const xcb_window_t window = xWindow(box);

        // Owned by the main window.
        EXPECT_EQ(property(window, "WM_TRANSIENT_FOR"), std::vector<std::uint32_t>({mainWindow}));

        // It asks for no minimise or maximise button; the window manager
        // offers no maximising and no resizing of a fixed box.
        const std::vector<std::uint32_t> motif = property(window, "_MOTIF_WM_HINTS");
        ASSERT_GE(motif.size(), 3U);
        EXPECT_EQ(motif[1] & (kMotifFunctionMinimise | kMotifFunctionMaximise), 0U);
        EXPECT_EQ(motif[2] & (kMotifDecorationMinimise | kMotifDecorationMaximise), 0U);
        const std::vector<std::uint32_t> actions = property(window, "_NET_WM_ALLOWED_ACTIONS");
        EXPECT_TRUE(holds(actions, atom("_NET_WM_ACTION_CLOSE")));
        EXPECT_FALSE(holds(actions, atom("_NET_WM_ACTION_MAXIMIZE_HORZ")));
        EXPECT_FALSE(holds(actions, atom("_NET_WM_ACTION_MAXIMIZE_VERT")));
        EXPECT_FALSE(holds(actions, atom("_NET_WM_ACTION_RESIZE")));

        // Centred on the screen as a whole.
        expectFramedAndCentred(box);

        // Activating the main window leaves the box above it.
        sendToRoot(mainWindow, "_NET_ACTIVE_WINDOW", 2 /* from a pager */, XCB_CURRENT_TIME);
        QTest::qWait(300);
        const std::vector<std::uint32_t> stacking = property(rootWindow(), "_NET_CLIENT_LIST_STACKING");
        const auto mainAt = std::find(stacking.begin(), stacking.end(), mainWindow);
        const auto boxAt = std::find(stacking.begin(), stacking.end(), window);
        ASSERT_NE(mainAt, stacking.end());
        ASSERT_NE(boxAt, stacking.end());
        EXPECT_GT(boxAt - stacking.begin(), mainAt - stacking.begin());  // listed bottom to top

        // Minimised anyway (openbox offers it on every dialog), the box comes
        // back at once, and with it the main window.
        sendToRoot(window, "WM_CHANGE_STATE", 3 /* IconicState */);
        QTest::qWait(500);
        EXPECT_TRUE(QTest::qWaitFor([&] { return wmState(box) == 1 && wmState(*form) == 1; }, 5000))
            << "box " << wmState(box) << ", main window " << wmState(*form);
        EXPECT_TRUE(box.isVisible());
        box.activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == box.windowHandle(); }, 5000));
    };
    GetParam().open(*this);
    EXPECT_EQ(seen, GetParam().openings);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

void enterTenTwentyThirtyForThirty(UnderWindowManager& test) {
    for (const char* text : {"10", "20", "30"}) {
        QTest::keyClicks(test.form->Edit1, QString::fromLatin1(text));
        QTest::keyClick(test.form->Edit1, Qt::Key_Return);
    }
    QTest::keyClicks(test.form->SumStr, QStringLiteral("30"));
}

INSTANTIATE_TEST_SUITE_P(
    UnderWindowManager, OwnedBox,
    ::testing::Values(
        BoxRow{"Information", [](UnderWindowManager& test) { QTest::mouseClick(test.form->Run1, Qt::LeftButton); },
               [] { return QStringLiteral("Information"); }},
        BoxRow{"Confirmation",
               [](UnderWindowManager& test) {
                   enterTenTwentyThirtyForThirty(test);
                   test.answerer->replies = {Reply::Escape};
                   QTest::mouseClick(test.form->Run1, Qt::LeftButton);
               },
               [] { return QStringLiteral("Confirm"); }},
        BoxRow{"Error",
               [](UnderWindowManager& test) {
                   QTest::keyClicks(test.form->Edit1, QStringLiteral("1/2"));
                   QTest::keyClick(test.form->Edit1, Qt::Key_Return);
                   QTest::keyClicks(test.form->SumStr, QStringLiteral("1"));
                   QTest::mouseClick(test.form->Run1, Qt::LeftButton);
               },
               [] { return applicationTitle(); }},
        BoxRow{"About", [](UnderWindowManager& test) { test.form->About1->trigger(); },
               [] { return QStringLiteral("About"); }},
        BoxRow{"AboutAgain",
               [](UnderWindowManager& test) {
                   test.form->About1->trigger();
                   test.form->About1->trigger();  // the same box, shown again
               },
               [] { return QStringLiteral("About"); }, 2}),
    quorvane::testsupport::rowName<BoxRow>);

}  // namespace
}  // namespace quorvane::ui::testing

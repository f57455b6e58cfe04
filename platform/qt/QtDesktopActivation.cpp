/*
 * Sends the window manager a _NET_ACTIVE_WINDOW request, and hears its WM_TAKE_FOCUS offers
 * through a native event filter. DesktopFocusOffers installs that filter on the application for as
 * long as it lives. Both paths reach the X server through Qt's X11 native interface and share the
 * atoms that AtomsOf caches for each connection. Without TK_HAVE_XCB the request does nothing, and
 * the filter lets every event pass.
 */
#include "platform/qt/QtDesktopActivation.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>

#if defined(TK_HAVE_XCB)
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>
#endif

namespace platform
{

namespace
{

#if defined(TK_HAVE_XCB)
// The X server connection of the application; null on another platform.
xcb_connection_t* X11Connection()
{
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Interns the name with only_if_exists 0, so the server creates an atom it lacks; no reply gives
// XCB_ATOM_NONE. Each call waits for the server's reply.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    xcb_atom_t atom = XCB_ATOM_NONE;
    if (reply)
    {
        atom = reply->atom;
        free(reply);
    }
    return atom;
}

// The atoms, read once from the server the connection belongs to.
struct Atoms
{
    xcb_atom_t m_Protocols = XCB_ATOM_NONE;
    xcb_atom_t m_TakeFocus = XCB_ATOM_NONE;
    xcb_atom_t m_ActiveWindow = XCB_ATOM_NONE;
};

// The cache is keyed by the connection pointer: a new connection makes three round trips again,
// while the same one returns the atoms it already read.
const Atoms& AtomsOf(xcb_connection_t* connection)
{
    static xcb_connection_t* known = nullptr;
    static Atoms atoms;
    if (known != connection)
    {
        atoms.m_Protocols = Atom(connection, "WM_PROTOCOLS");
        atoms.m_TakeFocus = Atom(connection, "WM_TAKE_FOCUS");
        atoms.m_ActiveWindow = Atom(connection, "_NET_ACTIVE_WINDOW");
        known = connection;
    }
    return atoms;
}
#endif

} // namespace

void AskDesktopActivation(QWidget* top, uint32_t time)
{
#if defined(TK_HAVE_XCB)
    xcb_connection_t* connection = X11Connection();
    // A widget with no native window yet has id 0, which gives the request no window to name.
    if (!connection || !top || !top->internalWinId())
    {
        return;
    }
    const xcb_setup_t* setup = xcb_get_setup(connection);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    // The message goes to the root of the first screen the server lists.
    if (!screens.rem)
    {
        return;
    }
    // The request of a pager, which speaks for the author: the window
    // manager grants it whichever program is active.
    constexpr uint32_t kSourcePager = 2;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    // Format 32 makes data32 three 32-bit values: the source, the author's time, and the
    // requester's active window, none here.
    event.format = 32;
    event.window = static_cast<xcb_window_t>(top->internalWinId());
    event.type = AtomsOf(connection).m_ActiveWindow;
    event.data.data32[0] = kSourcePager;
    event.data.data32[1] = time;
    event.data.data32[2] = XCB_NONE;
    // With propagate 0 and the substructure masks, the message reaches whoever selects those on
    // the root, which is the window manager.
    xcb_send_event(connection, 0, screens.data->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    // Flushing sends the request now, instead of at Qt's next flush.
    xcb_flush(connection);
#else
    (void)top;
    (void)time;
#endif
}

class DesktopFocusOffers::Filter : public QAbstractNativeEventFilter
{
public:
    explicit Filter(Handler handler) : m_Handler(std::move(handler)) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
#if defined(TK_HAVE_XCB)
        if (eventType != "xcb_generic_event_t")
        {
            return false;
        }
        auto* generic = static_cast<xcb_generic_event_t*>(message);
        // The high bit marks an event sent by another client, as the window manager's offers are;
        // masking it keeps them.
        if ((generic->response_type & 0x7F) != XCB_CLIENT_MESSAGE)
        {
            return false;
        }
        auto* event = reinterpret_cast<xcb_client_message_event_t*>(generic);
        xcb_connection_t* connection = X11Connection();
        if (!connection || event->format != 32)
        {
            return false;
        }
        const Atoms& atoms = AtomsOf(connection);
        // An offer is a WM_PROTOCOLS message whose first value is WM_TAKE_FOCUS; its second value
        // is the time.
        if (event->type == atoms.m_Protocols && event->data.data32[0] == atoms.m_TakeFocus)
        {
            m_Handler(event->window, event->data.data32[1]);
        }
#else
        (void)eventType;
        (void)message;
#endif
        // Qt reads the offer too (the time of it).
        return false;
    }

private:
    Handler m_Handler;
};

DesktopFocusOffers::DesktopFocusOffers(Handler handler) : m_pFilter(std::make_unique<Filter>(std::move(handler)))
{
    // The constructor needs a running application to install on.
    QCoreApplication::instance()->installNativeEventFilter(m_pFilter.get());
}

DesktopFocusOffers::~DesktopFocusOffers()
{
    // The application may already be gone by the time this object is destroyed; then there is no
    // filter to remove.
    if (QCoreApplication* app = QCoreApplication::instance())
    {
        app->removeNativeEventFilter(m_pFilter.get());
    }
}

} // namespace platform

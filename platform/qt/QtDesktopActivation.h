#pragma once

// What the editor asks of, and hears from, the desktop's window manager about
// the activation, beyond what Qt does. Only one program holds the activation;
// a program may take it from another only by asking the window manager, and
// Qt's own request names the program as its source, which a window manager
// that prevents focus stealing turns down for a dialog whose owner is not
// active. A window that takes no focus of its own (a disabled window with its
// dialog in front) is offered the focus by the window manager when the author
// clicks it, picks it from a list, or restores it; the author's choice is then
// handed on to the dialog as a request of the author's own. Both work on X11;
// elsewhere the request does nothing and no offer is heard.

#include <cstdint>
#include <functional>
#include <memory>

class QWidget;

namespace platform
{

// Asks the window manager to activate the top-level widget for the author,
// who acted at the time given (the desktop's clock; 0 for now).
void AskDesktopActivation(QWidget* top, uint32_t time);

// Tells the desktop's native window id and the time of every offer of the
// focus that the window manager makes to a window of the program, while it lives.
class DesktopFocusOffers
{
public:
    using Handler = std::function<void(uintptr_t nativeId, uint32_t time)>;
    explicit DesktopFocusOffers(Handler handler);
    ~DesktopFocusOffers();

private:
    class Filter;
    std::unique_ptr<Filter> m_pFilter;
};

} // namespace platform

#pragma once

#include <string>

#include "FormEvents.h"
#include "Scene.h"
#include "Surface.h"
#include "Twips.h"

namespace worm {

// What the game asks of its one top-level window.
class Window : public Surface {
public:
    virtual void attach(const Scene& scene, FormEvents& handlers) = 0;

    virtual void setCaption(const std::string& caption) = 0;
    virtual std::string caption() const = 0;

    // The client area in whole pixels; the width is 0 while minimised.
    virtual int clientWidth() const = 0;
    virtual int clientHeight() const = 0;
    virtual void setClientSize(int width, int height) = 0;
    // The outer size set below never leaves less client area than this.
    virtual void setMinimumClientSize(int width, int height) = 0;
    virtual void setOuterHeight(int twips) = 0;
    virtual void setOuterWidth(int twips) = 0;

    virtual void show() = 0;
    virtual void close() = 0;
    virtual bool closed() const = 0;

    // Handles the events that are pending, then waits up to maxWait seconds
    // for another one to arrive.
    virtual void handlePendingEvents(double maxWait) = 0;

    // A modal box titled "Worm" with one OK button and no icon.
    virtual void messageBox(const std::string& prompt) = 0;
};

}  // namespace worm

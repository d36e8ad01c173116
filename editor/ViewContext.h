#pragma once

#include "ViewDialogs.h"
#include "ViewMenus.h"

#include <functional>

namespace kavorex
{
class KavorexProcessor;

// What a piece of the main view (a menu with its dialogs, a drag) may use of
// the view: the processor, the view's menus and dialogs, and a way to make the
// view follow a change of the kit at once.
struct ViewContext
{
    KavorexProcessor& processor;
    ViewMenus& menus;
    ViewDialogs& dialogs;
    std::function<void()> syncKit;
};
} // namespace kavorex

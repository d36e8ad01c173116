#pragma once

#include "ViewContext.h"

namespace kavorex
{
// The preset bar's options menu: undo and redo, the engine settings, the
// window size and the skin.
class OptionsMenu
{
public:
    // The two requests reach the editor, which sets them on the view.
    struct Requests
    {
        const std::function<void()>& scaleChanged;
        const std::function<void()>& skinChanged;
    };

    OptionsMenu (ViewContext context, bool modern, Requests requests)
        : view (std::move (context)), modern (modern), requests (requests)
    {}

    juce::PopupMenu build() const;
    void show (juce::Component& button);
    void handle (int result);

private:
    ViewContext view;
    const bool modern;
    Requests requests;
};
} // namespace kavorex

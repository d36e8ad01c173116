#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kavorex
{
// The about card over the darkened view, in the current skin's style. Its two
// children take their own clicks: the donation text, which can be selected and
// copied but not edited, and the link to the maker's web site. A click anywhere
// else hides the overlay.
class AboutOverlay : public juce::Component
{
public:
    AboutOverlay();

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    // Escape closes it too, also from inside the donation text (read-only, it passes the key on).
    bool keyPressed (const juce::KeyPress&) override;

    static constexpr int kCardWidth = 600;
    static constexpr int kCardHeight = 440;

    // The texts of the card below the logo, top to bottom.
    static const char* const kVersionLine;
    static const char* const kInspirationLine;
    static const char* const kCreditLine;
    static const char* const kMakerLine;
    static const char* const kTrademarkLine;
    static const char* const kDonationText;

    juce::HyperlinkButton link;
    juce::TextEditor donationText;
    juce::Rectangle<int> card;

private:
    void paintCard (juce::Graphics&, bool modern);
    void paintLines (juce::Graphics&, bool modern);
};
} // namespace kavorex

// kavorex-screenshot: paints the main view into PNG files, for the README and
// for checking the look by eye. Needs an X display only for the library's
// start-up (xvfb-run is enough); no window is opened.
//
//   kavorex-screenshot [--scale PERCENT] [--out FOLDER] [--about]
//
// Writes kavorex-modern.png (SYNTH page), kavorex-modern-fx.png (FX page) and
// kavorex-retro.png at PERCENT of the design size (50..200, default 100),
// then kit mode with a factory kit as kavorex-kit-modern.png and
// kavorex-kit-retro.png; with --about also kavorex-about-modern.png and
// kavorex-about-retro.png.

#include "plugin/KavorexProcessor.h"
#include "editor/MainView.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

using namespace kavorex;

namespace
{
struct Options
{
    int scale = 100;
    bool about = false;
    juce::File folder = juce::File::getCurrentWorkingDirectory();
};

bool parse (const juce::StringArray& args, Options& options)
{
    for (int i = 0; i < args.size(); ++i)
    {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--scale" && hasValue && args[i + 1].containsOnly ("0123456789") && args[i + 1].length() <= 3)
            options.scale = args[++i].getIntValue();
        else if (args[i] == "--about")
            options.about = true;
        else if (args[i] == "--out" && hasValue)
            options.folder = juce::File::getCurrentWorkingDirectory().getChildFile (args[++i]);
        else
            return false;
    }
    return options.scale >= 50 && options.scale <= 200;
}

bool writePng (MainView& view, float scale, const juce::File& file)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt (MainView::kBaseWidth * scale),
                       juce::roundToInt (MainView::kBaseHeight * scale), true);
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        view.paintEntireComponent (g, true);
    }
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    const bool written = out.openedOk() && png.writeImageToStream (image, out);
    std::cout << (written ? "wrote " : "could not write ") << file.getFullPathName() << "\n";
    return written;
}
} // namespace

int main (int argc, char** argv)
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));
    Options options;
    if (! parse (args, options))
    {
        std::cerr << "usage: kavorex-screenshot [--scale 50..200] [--out FOLDER] [--about]\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI gui;
    if (! options.folder.createDirectory())
        return 1;
    const float scale = static_cast<float> (options.scale) / 100.0f;

    KavorexProcessor processor;
    bool ok = true;
    {
        MainView modern (processor, true);
        modern.setVisible (true);
        ok &= writePng (modern, scale, options.folder.getChildFile ("kavorex-modern.png"));
        modern.setPage (2);
        ok &= writePng (modern, scale, options.folder.getChildFile ("kavorex-modern-fx.png"));
        if (options.about)
        {
            modern.aboutOverlay.setVisible (true);
            ok &= writePng (modern, scale, options.folder.getChildFile ("kavorex-about-modern.png"));
        }
    }
    {
        MainView retro (processor, false);
        retro.setVisible (true);
        ok &= writePng (retro, scale, options.folder.getChildFile ("kavorex-retro.png"));
        if (options.about)
        {
            retro.aboutOverlay.setVisible (true);
            ok &= writePng (retro, scale, options.folder.getChildFile ("kavorex-about-retro.png"));
        }
    }

    // Kit mode: a factory kit with its snare selected for editing.
    processor.loadFactoryKit (0);
    processor.selectPad (1);
    for (const bool modern : { true, false })
    {
        MainView view (processor, modern);
        view.setVisible (true);
        view.syncKit();
        ok &= writePng (view, scale,
                        options.folder.getChildFile (modern ? "kavorex-kit-modern.png" : "kavorex-kit-retro.png"));
    }
    return ok ? 0 : 1;
}

// The standalone program: the library's standalone window around the
// processor, with its Options button (audio and MIDI settings, saving and
// loading a state) and its properties file ~/.config/Kavorex.settings, which
// keeps the device setup and the plug-in state between starts. What it adds to
// the library's own application is that only one copy runs: a second start
// brings the first window to the front (StandaloneInstance).

#include "StandaloneInstance.h"

#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include <iostream>

namespace kavorex
{

class StandaloneApp : public juce::JUCEApplication
{
public:
    StandaloneApp()
    {
        // The library's own choices, so that settings saved by an earlier
        // version are found again.
        juce::PropertiesFile::Options options;
        options.applicationName = getApplicationName();
        options.filenameSuffix = ".settings";
        options.osxLibrarySubFolder = "Application Support";
        options.folderName = "~/.config";
        appProperties.setStorageParameters (options);
    }

    const juce::String getApplicationName() override { return JucePlugin_Name; }
    const juce::String getApplicationVersion() override { return JucePlugin_VersionString; }
    // The library's own check of this kind cannot reach the first copy on
    // Linux (it only quits silently); StandaloneInstance does it instead.
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted (const juce::String&) override {}

    void initialise (const juce::String&) override
    {
        instance = std::make_unique<StandaloneInstance> (getApplicationName(), [this] { raiseWindow(); });
        switch (instance->claim())
        {
            case StandaloneInstance::Start::first: break;
            case StandaloneInstance::Start::raisedOther:
                std::cout << "Kavorex is already running: its window was brought to the front." << std::endl;
                quit();
                return;
            case StandaloneInstance::Start::otherUnreachable: refuseSecondCopy(); return;
        }

        mainWindow = std::make_unique<juce::StandaloneFilterWindow> (
            getApplicationName(),
            juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
            appProperties.getUserSettings(), false);
        mainWindow->setVisible (true);
    }

    void shutdown() override
    {
        // Also on an interrupt (Ctrl+C in a terminal), which quits without
        // asking systemRequestedQuit first.
        if (mainWindow != nullptr)
            mainWindow->pluginHolder->savePluginState();
        mainWindow = nullptr;
        appProperties.saveIfNeeded();
        instance = nullptr;
    }

    void systemRequestedQuit() override
    {
        if (mainWindow != nullptr)
            mainWindow->pluginHolder->savePluginState();

        if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
        {
            juce::Timer::callAfterDelay (100, [] {
                if (auto* app = juce::JUCEApplicationBase::getInstance())
                    app->systemRequestedQuit();
            });
        }
        else
        {
            quit();
        }
    }

private:
    void raiseWindow()
    {
        if (mainWindow == nullptr)
            return;
        if (mainWindow->isMinimised())
            mainWindow->setMinimised (false);
        mainWindow->toFront (true);
    }

    // Another copy holds the devices but does not answer (it is starting or
    // hangs): say so rather than open a second window that finds them taken.
    void refuseSecondCopy()
    {
        const juce::String text = "Kavorex is already running, but did not answer. Close the running "
                                  "Kavorex (or end it) and start it again.";
        std::cerr << text << std::endl;
        juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                          .withIconType (juce::MessageBoxIconType::WarningIcon)
                                          .withTitle ("Kavorex")
                                          .withMessage (text)
                                          .withButton ("OK"),
                                      [] (int) { juce::JUCEApplicationBase::quit(); });
    }

    juce::ApplicationProperties appProperties;
    std::unique_ptr<StandaloneInstance> instance;
    std::unique_ptr<juce::StandaloneFilterWindow> mainWindow;
};

} // namespace kavorex

juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new kavorex::StandaloneApp();
}

/*
 * Declares the owner of one editor run. The caller supplies the folder and three services in
 * Environment, which holds them by reference, so they must outlive this object. Member order
 * matters: m_settings comes before m_sounds, which reads it, and m_sounds comes before the
 * printer, the preview and the sound setup window built from it.
 */
#pragma once

#include "editor/gui/editorwindow.h"
#include "editor/gui/macroprinter.h"
#include "editor/gui/printpreviewwindow.h"
#include "platform/inisettingsstore.h"
#include "sounds/eventsounds.h"
#include "sounds/gui/soundsetupwindow.h"

#include <memory>

class DesktopLauncher;
class SoundPlayer;
class UserMessages;

// Quillmark for one run: its settings, sounds and printer, the editor window
// and the windows it opens.
class QuillmarkApplication final
{
public:
    struct Environment
    {
        QString programFolder;
        UserMessages &messages;
        SoundPlayer &soundPlayer;
        DesktopLauncher &desktop;
    };

    explicit QuillmarkApplication(const Environment &environment);
    Q_DISABLE_COPY_MOVE(QuillmarkApplication)

    EditorWindow &editor() { return *m_editor; }
    PrintPreviewWindow &preview() { return m_preview; }
    SoundSetupWindow &soundSetup() { return m_soundSetup; }
    SettingsStore &settings() { return m_settings; }

private:
    IniSettingsStore m_settings;
    EventSounds m_sounds;
    MacroPrinter m_printer;
    PrintPreviewWindow m_preview;
    SoundSetupWindow m_soundSetup;
    // This is a pointer so the editor can be made after every other member. Being declared last,
    // it is also destroyed first.
    std::unique_ptr<EditorWindow> m_editor;
};

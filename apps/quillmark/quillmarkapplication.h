#pragma once

#include "editorwindow.h"
#include "eventsounds.h"
#include "inisettingsstore.h"
#include "macroprinter.h"
#include "printpreviewwindow.h"
#include "soundsetupwindow.h"

#include <memory>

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
        // Replacements for the desktop's dialogs and actions; empty ones stay the desktop's.
        EditorHooks hooks = {};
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
    std::unique_ptr<EditorWindow> m_editor;
};

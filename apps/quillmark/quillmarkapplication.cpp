#include "quillmarkapplication.h"

QuillmarkApplication::QuillmarkApplication(const Environment &environment)
    : m_sounds(QuillmarkSounds, m_settings, environment.soundPlayer, environment.programFolder)
    , m_printer(m_sounds, environment.messages, environment.programFolder)
    , m_preview(m_printer, m_sounds)
    , m_soundSetup(SoundSetupWindow::Program::Quillmark, m_sounds, environment.messages)
{
    EditorHooks hooks = environment.hooks;
    if (!hooks.print)
        hooks.print = [this](const QString &report) { m_printer.print(m_editor.get(), report); };
    if (!hooks.preview)
        hooks.preview = [this](const QString &report) { m_preview.showReport(report); };
    if (!hooks.showSoundSetup)
        hooks.showSoundSetup = [this] { m_soundSetup.openFromMenu(); };
    m_editor = std::make_unique<EditorWindow>(
        EditorServices{m_sounds, m_settings, environment.messages, environment.programFolder}, hooks);
}

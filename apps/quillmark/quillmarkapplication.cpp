/*
 * Builds the editor's helpers in member order, then wires the editor's print, preview and
 * sound-setup requests to the printer and to the two windows this object owns.
 */
#include "quillmarkapplication.h"

QuillmarkApplication::QuillmarkApplication(const Environment &environment)
    : m_sounds(QuillmarkSounds, m_settings, environment.soundPlayer, environment.programFolder)
    , m_printer(m_sounds, environment.messages, environment.programFolder)
    , m_preview(m_printer, m_sounds)
    , m_soundSetup(SoundSetupWindow::Program::Quillmark, m_sounds, environment.messages)
{
    // This is made in the constructor body, after every member it is handed has been constructed.
    m_editor = std::make_unique<EditorWindow>(EditorServices{m_sounds, m_settings, environment.messages,
                                                             environment.desktop, environment.programFolder});
    // A lambda is used because the printer also takes the editor as parent. The editor is the
    // context object, so the connection ends with it.
    QObject::connect(m_editor.get(), &EditorWindow::printRequested, m_editor.get(),
                     [this](const QString &report) { m_printer.print(m_editor.get(), report); });
    QObject::connect(m_editor.get(), &EditorWindow::previewRequested, &m_preview, &PrintPreviewWindow::showReport);
    QObject::connect(m_editor.get(), &EditorWindow::soundSetupRequested, &m_soundSetup,
                     &SoundSetupWindow::openFromMenu);
}

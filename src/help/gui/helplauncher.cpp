/*
 * Owns at most one help viewer and keeps the tooltip preference for it.
 */
#include "helplauncher.h"

#include "help/gui/helptopics.h"
#include "help/gui/helpviewer.h"
#include "platform/gui/tooltips.h"

HelpLauncher::HelpLauncher(SettingsStore &settings, const QString &programFolder, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_programFolder(programFolder)
{
}

HelpLauncher::~HelpLauncher()
{
    // Closing before the viewer is destroyed lets it store its geometry.
    closeViewer();
}

void HelpLauncher::showTopic(const QString &page)
{
    // The old viewer closes first and stores its geometry; replacing the pointer then destroys it,
    // so the new one starts without history.
    closeViewer();
    m_viewer = std::make_unique<HelpViewer>(m_settings, m_programFolder);
    Tooltips::apply(m_viewer.get(), m_tooltipsOn);
    connect(m_viewer.get(), &HelpViewer::closed, this, &HelpLauncher::viewerClosed);
    m_viewer->openAt(HelpTopics::address(m_programFolder, page));
}

void HelpLauncher::closeViewer()
{
    if (m_viewer && m_viewer->isVisible())
        m_viewer->close();
}

void HelpLauncher::setTooltipsOn(bool on)
{
    m_tooltipsOn = on;
    // Later viewers take m_tooltipsOn when showTopic creates them.
    if (m_viewer)
        Tooltips::apply(m_viewer.get(), on);
}

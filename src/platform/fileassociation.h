#pragma once

#include "platform/settingsstore.h"

#include <QByteArray>
#include <QString>

#include <functional>

// Associates macro files (*.cro) with this TRB the freedesktop way, per user:
// a MIME type in $XDG_DATA_HOME/mime/packages, a desktop entry that runs TRB
// with the file, and that entry as the type's default handler. The user's
// wish is kept in the settings store ("Macro"/"DoSet").
//
// The system tools (update-mime-database, xdg-mime) run with argument lists;
// every step is tried whatever the others did. Failures are not reported to
// the user; the operations return false after any failed step.
namespace SettingKeys {
inline constexpr SettingKey MacroSet{"Macro", "Set", ""};
// "Yes" when macro files are to be associated with TRB.
inline constexpr SettingKey MacroDoSet{"Macro", "DoSet", ""};
} // namespace SettingKeys

class FileAssociation
{
public:
    static inline const QString MimeType = QStringLiteral("application/x-torlund-macro");
    static inline const QString Glob = QStringLiteral("*.cro");
    static inline const QString Comment = QStringLiteral("RirAded Viewer File");
    static inline const QString DesktopId = QStringLiteral("torlund-trb.desktop");
    static inline const QString IconName = QStringLiteral("torlund-trb");
    static inline const QString PackageFileName = QStringLiteral("torlund-cro.xml");

    // For the running program.
    explicit FileAssociation(SettingsStore &settings);
    FileAssociation(SettingsStore &settings, const QString &executable);

    // A PNG picture installed as the icon of macro files and of the entry;
    // without one only the icon name is written.
    void setIconPng(const QByteArray &png) { m_iconPng = [png] { return png; }; }
    // The same, drawn only when the association is written: encoding a
    // picture costs more than most starts of TRB ever need.
    void setIconPngSource(std::function<QByteArray()> source) { m_iconPng = std::move(source); }

    QString executable() const { return m_executable; }

    // "Macro"/"DoSet" is exactly "Yes".
    bool isWanted() const;
    // *.cro files are of our type, and the type's default handler is our
    // desktop entry, which runs this executable with the file.
    bool isInPlace() const;

    // Installs the type, the icon and the desktop entry, makes the entry the
    // default handler and stores "Done" under "Macro"/"Set".
    bool write();
    // Takes all of it away again, deletes "Macro"/"Set" and stores "NO" under
    // "Macro"/"DoSet".
    bool remove();

    // The user switches the association on: write it and keep the wish.
    bool switchOn();
    // At start-up: write it silently when it is wanted but not in place.
    // Gives the wish.
    bool restoreIfWanted();

    // Where the pieces go, under the user's data and configuration folders.
    static QString packagePath();
    static QString desktopEntryPath();
    static QString iconPath();
    static QString mimeAppsListPath();

private:
    QByteArray desktopEntryText() const;
    bool mimeTypeInstalled() const;
    bool entryRunsThisExecutable() const;
    bool removeHandlerFromMimeApps() const;

    SettingsStore &m_settings;
    QString m_executable;
    std::function<QByteArray()> m_iconPng;
};

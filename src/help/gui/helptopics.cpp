#include "helptopics.h"

#include <QDir>

namespace HelpTopics {

QUrl address(const QString &programFolder, const QString &page)
{
    // Resolving keeps the anchor and encodes whatever the folder's name holds.
    return QUrl::fromLocalFile(QDir(programFolder).absolutePath() + QLatin1Char('/')).resolved(QUrl(page));
}

} // namespace HelpTopics

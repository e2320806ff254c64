#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <functional>

// The layers of the house, bottom first. A file may include from its own
// folder and from folders before it; the windows of a folder live in its gui/
// subfolder, and what is not a window never includes a window. README, "For
// developers", gives the same rule.
namespace LayerRules {

inline const QStringList &layers()
{
    static const QStringList order = {QStringLiteral("platform"), QStringLiteral("x10"), QStringLiteral("store"),
                                      QStringLiteral("sounds"), QStringLiteral("help"), QStringLiteral("panel"),
                                      QStringLiteral("macros"), QStringLiteral("groups"), QStringLiteral("timers"),
                                      QStringLiteral("bridge"), QStringLiteral("control"), QStringLiteral("editor"),
                                      QStringLiteral("shell"), QStringLiteral("apps")};
    return order;
}

// Where a path rooted at src/ (or starting with "apps/") stands.
struct Place
{
    int rank = -1;
    bool window = false;
};

inline Place placeOf(const QString &path)
{
    const QStringList parts = path.split(u'/');
    Place place;
    place.rank = int(layers().indexOf(parts.first()));
    // TRB's windowless program stands on the cores alone, like logic.
    const bool windowlessProgram = parts.first() == u"apps" && parts.value(1) == u"trbservice";
    place.window = parts.first() == u"shell" || (parts.first() == u"apps" && !windowlessProgram)
        || (parts.size() > 2 && parts.at(1) == u"gui");
    return place;
}

// Whether a Qt header belongs to a module with windows or pixels in it.
using IsGuiHeader = std::function<bool(const QString &header)>;

// Every include of one file that breaks the rules, as readable lines.
inline QStringList faultsOfFile(const QString &path, const QString &text, const IsGuiHeader &isGuiHeader)
{
    static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])"),
                                            QRegularExpression::MultilineOption);
    const Place from = placeOf(path);
    QStringList faults;
    if (from.rank < 0)
        return {path + QStringLiteral(" is in no layer: add its folder to the layers")};
    for (auto match = include.globalMatch(text); match.hasNext();) {
        const auto m = match.next();
        const QString header = m.captured(2);
        if (m.captured(1) == u"<") {
            if (!from.window && isGuiHeader(header))
                faults << QStringLiteral("%1 includes <%2>, a Qt Gui or Widgets header, outside a window").arg(path, header);
            continue;
        }
        if (!header.contains(u'/'))
            continue; // its own folder
        const Place to = placeOf(header);
        if (to.rank < 0)
            continue; // not ours
        if (to.rank > from.rank)
            faults << QStringLiteral("%1 includes %2 from a higher layer").arg(path, header);
        else if (to.window && !from.window)
            faults << QStringLiteral("%1 includes the window %2 from logic").arg(path, header);
    }
    return faults;
}

// One library or program as the build links it.
struct Target
{
    QString name;
    QString folder; // rooted at src/ or "apps/..."
    bool window = false;
    QStringList links;
};

inline bool isGuiModule(const QString &link)
{
    static const QSet<QString> modules = {QStringLiteral("Qt6::Gui"), QStringLiteral("Qt6::Widgets"),
                                          QStringLiteral("Qt6::Multimedia"), QStringLiteral("Qt6::PrintSupport")};
    return modules.contains(link);
}

// Links that point up, logic that links a window module, and cycles.
inline QStringList faultsOfLinks(const QList<Target> &targets)
{
    QHash<QString, Target> byName;
    for (const Target &target : targets)
        byName.insert(target.name, target);
    QStringList faults;
    for (const Target &target : targets) {
        const Place from = placeOf(target.folder);
        for (const QString &link : target.links) {
            if (!target.window && isGuiModule(link))
                faults << QStringLiteral("%1 links %2 but holds no window").arg(target.name, link);
            if (!byName.contains(link))
                continue;
            const Place to = placeOf(byName.value(link).folder);
            if (to.rank > from.rank)
                faults << QStringLiteral("%1 links %2 from a higher layer").arg(target.name, link);
        }
    }
    // Depth first; a target met again while on the path closes a cycle.
    QHash<QString, int> state; // 1 on the path, 2 done
    std::function<void(const QString &, QStringList &)> visit = [&](const QString &name, QStringList &path) {
        state[name] = 1;
        path << name;
        for (const QString &link : byName.value(name).links) {
            if (!byName.contains(link))
                continue;
            if (state.value(link) == 1)
                faults << QStringLiteral("libraries form a cycle: %1 -> %2").arg(path.join(QStringLiteral(" -> ")), link);
            else if (state.value(link) == 0)
                visit(link, path);
        }
        path.removeLast();
        state[name] = 2;
    };
    for (const Target &target : targets) {
        QStringList path;
        if (state.value(target.name) == 0)
            visit(target.name, path);
    }
    return faults;
}

// "name folder window|logic link;link;..." per line, as the build writes it.
inline QList<Target> parseLinks(const QString &text)
{
    QList<Target> targets;
    for (const QString &line : text.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(u' ');
        if (fields.size() < 3)
            continue;
        Target target{fields.at(0), fields.at(1), fields.at(2) == u"window", {}};
        if (target.folder.startsWith(u"src/"))
            target.folder.remove(0, 4);
        if (fields.size() > 3)
            target.links = fields.at(3).split(u';', Qt::SkipEmptyParts);
        targets << target;
    }
    return targets;
}

} // namespace LayerRules

/*
 * Finds shipped resource folders by trying fixed roots in order, and resolves folder paths from
 * the settings against them.
 */
#include "shell/resource_paths.h"

#include "data_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

QString resourceFolder(const QString& name) {
    QStringList roots;
    const QString env = qEnvironmentVariable("TAMSEL_RESOURCE_DIR");
    if (!env.isEmpty())
        roots << env;
    const QString program = QString::fromStdString(programFolder().string());
    roots << program << program + QStringLiteral("/../share/tamsel");
#ifdef TAMSEL_SOURCE_DIR
    roots << QStringLiteral(TAMSEL_SOURCE_DIR);
#endif
    for (const QString& root : roots) {
        const QString candidate = QDir::cleanPath(root + QLatin1Char('/') + name);
        // The first root holding a directory of that name wins; later roots are not consulted.
        if (QFileInfo(candidate).isDir())
            return candidate;
    }
    return {};
}

QString resolveProgramRelative(const QString& folder) {
    QString f = folder;
    f.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // An empty path stays empty and an absolute one is only cleaned, not checked for existence.
    if (f.isEmpty() || QDir::isAbsolutePath(f))
        return QDir::cleanPath(f);
    while (f.startsWith(QLatin1String("./")))
        f.remove(0, 2);
    while (f.endsWith(QLatin1Char('/')))
        f.chop(1);
    // Example: ".\skins\" becomes "skins" and is looked up as resourceFolder("skins").
    return resourceFolder(f);
}

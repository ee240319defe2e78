// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include <Zentrav/translation.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTranslator>

#include <dlfcn.h>

namespace Zentrav {

namespace {

// The installed translations, found from wherever the library itself was loaded, so that an
// installed tree can be moved as a whole.
QString installedDirectory()
{
    Dl_info info {};
    if (dladdr(reinterpret_cast<const void *>(&installTranslation), &info) == 0 || !info.dli_fname)
        return QString();
    const QDir libraryDir = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteDir();
    return QDir::cleanPath(libraryDir.filePath(QStringLiteral(ZENTRAV_TRANSLATIONS_FROM_LIBDIR)));
}

} // namespace

bool installTranslation(const QLocale &locale, const QString &directory)
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return false;
    static QPointer<QTranslator> installed;
    auto *translator = new QTranslator(application);
    const QString from = directory.isEmpty() ? installedDirectory() : directory;
    if (!translator->load(locale, QStringLiteral("zentravcalendar"), QStringLiteral("_"), from)) {
        delete translator;
        return false;
    }
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    installed = translator;
    return QCoreApplication::installTranslator(translator);
}

} // namespace Zentrav

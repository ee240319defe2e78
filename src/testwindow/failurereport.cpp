#include "failurereport.h"

#include <Zentrav/failure.h>

#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <typeinfo>

using namespace Zentrav;

namespace {

QPointer<QObject> reportBox;
bool reporting = false;

} // namespace

FailureReport::Kind FailureReport::classify(const std::exception *failure)
{
    if (dynamic_cast<const ConversionFailure *>(failure))
        return { 1, QStringLiteral("Conversion failure") };
    if (dynamic_cast<const OverflowFailure *>(failure))
        return { 2, QStringLiteral("Arithmetic overflow") };
    if (dynamic_cast<const InvalidArgumentFailure *>(failure))
        return { 3, QStringLiteral("Invalid argument") };
    if (dynamic_cast<const std::bad_alloc *>(failure))
        return { 4, QStringLiteral("Out of memory") };
    return { 9, QStringLiteral("Unexpected failure") };
}

QString FailureReport::description(const std::exception *failure)
{
    if (const auto *known = dynamic_cast<const Failure *>(failure))
        return known->description();
    if (failure)
        return QString::fromLocal8Bit(failure->what());
    return QStringLiteral("An unknown failure stopped the program.");
}

QString FailureReport::text(const std::exception *failure)
{
    const Kind kind = classify(failure);
    return QStringLiteral("Failure %1: %2\r\n\r\n%3")
            .arg(kind.number)
            .arg(kind.name, description(failure));
}

bool FailureReport::isShowing()
{
    return reporting;
}

bool FailureReport::belongsToReport(const QObject *object)
{
    for (const QObject *o = object; o; o = o->parent()) {
        if (o == reportBox.data())
            return true;
    }
    return false;
}

void FailureReport::showAndExit(const std::exception *failure)
{
    const int code = classify(failure).number;
    const QString message = text(failure);
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    std::fflush(stderr);
    if (!reporting && qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        reporting = true;
        QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), message,
                        QMessageBox::Ok);
        box.setObjectName(QStringLiteral("failureReport"));
        reportBox = &box;
        box.exec();
    }
    std::fflush(stdout);
    // Straight out: no handler may run after the failure, and nothing is kept to be saved.
    std::_Exit(code);
}

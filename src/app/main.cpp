#include "form1.h"
#include "guardedapplication.h"

#include <QTimer>

int main(int argc, char *argv[])
{
    GuardedApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("zentrav-testprogram"));
    QGuiApplication::setApplicationDisplayName(Form1::caption());
    Form1 window;
    // Shown from the event loop, so that start-up runs inside the guarded event dispatch.
    QTimer::singleShot(0, &window, [&window] { window.show(); });
    return app.exec();
}

#include <QTest>

class TstAppointmentstore : public QObject
{
    Q_OBJECT
};

QTEST_GUILESS_MAIN(TstAppointmentstore)
#include "tst_appointmentstore.moc"

#include <QTest>

class TstTimetext : public QObject
{
    Q_OBJECT
};

QTEST_GUILESS_MAIN(TstTimetext)
#include "tst_timetext.moc"

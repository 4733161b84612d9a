/*
 * Plays the game through a seeded random player, one data row per seed from 1 to 4, and fails if
 * the run reports any failure text or makes no plays.
 */
#include <QtTest>

#include "randomplay.h"

using namespace vostrel;

class RandomPlayTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { installFontSubstitutes(); }

    void seededPlayersLoseNothing_data() {
        QTest::addColumn<quint64>("seed");
        for (quint64 seed : {1u, 2u, 3u, 4u}) QTest::newRow(qPrintable(QString::number(seed))) << seed;
    }
    void seededPlayersLoseNothing() {
        QFETCH(quint64, seed);
        test::RandomPlayer player(seed);
        const test::Summary s = player.run(1500);
        // Logged before the checks, so the summary still shows when a check below fails and
        // returns.
        qInfo("%s", s.text().c_str());
        QVERIFY2(s.failure.empty(), s.failure.c_str());
        QVERIFY(s.plays > 0);
    }
};

QTEST_MAIN(RandomPlayTest)
#include "randomplay_test.moc"

#include <QtTest>

#include <QDialog>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/linkopener.h"
#include "platform/messagebox.h"
#include "platform/pacer.h"
#include "platform/settingsstore.h"
#include "players/records.h"

using namespace vostrel;

class PlatformTest : public QObject {
    Q_OBJECT

private slots:
    void settingsRoundTripThroughTheIniFile() {
        QTemporaryDir dir;
        MODvostrel mod;
        mod.currentSlot = "3";
        mod.record = {4500, 500, 80, 35, 12, 30, "Jo & \"Co\", [x]=@y"};
        {
            QtSettingsStore store(dir.path());
            saveslot(mod, store);
            QCOMPARE(store.fileName("Marvet"), dir.path() + "/Marvet/Marvet.ini");
        }
        // saveslot flushed: a store opened afresh reads it from disk
        QtSettingsStore again(dir.path());
        MODvostrel back;
        loadslot(back, again, 3);
        QVERIFY(back.record == mod.record);
        QCOMPARE(QString::fromStdString(slotname(again, 3)), QString::fromStdString(mod.record.currentPlayer));
    }

    void handEditedFileNeverBreaksTheRead() {
        QTemporaryDir dir;
        QDir().mkpath(dir.path() + "/Marvet");
        QFile f(dir.path() + "/Marvet/Marvet.ini");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[player1]\nbank=12,5\ncurrentplayer=Ann, Bob\nreelspeed=@Variant(\\0\\0\\0\\x7f\\xff)\n"
                "games=\"\nwager=" + QByteArray(100000, '9') + "\n[player2\nbank=7\n");
        f.close();
        QtSettingsStore store(dir.path());
        MODvostrel mod;
        loadslot(mod, store, 1);
        QCOMPARE(mod.record.bank, 0);
        QCOMPARE(mod.record.reelSpeed, std::int16_t{0});
        QCOMPARE(mod.record.totalWagered, 0);
        QCOMPARE(QString::fromStdString(mod.record.currentPlayer), QString("Ann,Bob"));
    }

    void messageLineBreaks() {
        QCOMPARE(messageLines("A\rB\r\nC\n"), QString("A\nB\nC\n"));
        QCOMPARE(messageLines("error to x\r\n\r\n5"), QString("error to x\n\n5"));
    }

    void messageBoxShowsPlainUnwrappedLinesModally() {
        QString seenText, seenTitle;
        int seenIcon = -1;
        bool wraps = true, plain = false, modal = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(box);
            auto* label = box->findChild<QLabel*>("messageText");
            QVERIFY(label);
            seenText = label->text();
            wraps = label->wordWrap();
            plain = label->textFormat() == Qt::PlainText;
            seenTitle = box->windowTitle();
            seenIcon = box->property("messageIcon").toInt();
            modal = box->isModal();
            QTest::keyClick(box, Qt::Key_Return);  // OK is the default button
        });
        const std::string longLine(150, 'x');
        QtMessageBox().show("<b>one</b>\rtwo\r\n" + longLine, MessageIcon::Critical, "");
        QCOMPARE(seenText, QString("<b>one</b>\ntwo\n") + QString::fromStdString(longLine));
        QVERIFY(!wraps);
        QVERIFY(plain);
        QVERIFY(modal);
        QCOMPARE(seenTitle, QString());
        QCOMPARE(seenIcon, int(MessageIcon::Critical));
    }

    void linkThatCannotBeHandedOverGivesZero() {
        DesktopLinkOpener opener;
        QCOMPARE(opener.open("").result, 0);
        QCOMPARE(opener.open("not a link at all").result, 0);
    }

    void pacerStepsKeepTheirCadence() {
        using namespace std::chrono;
        using Clock = EventLoopPacer::Clock;
        const Clock::time_point due{milliseconds(1000)};
        const microseconds step(200);
        struct Case {
            microseconds late;  // how long after `due` the next step is asked for
            microseconds next;  // when it is due, after `due`
        } cases[] = {
            {microseconds(0), step},                                   // on time
            {microseconds(-150), step},                                // early: still one step on
            {microseconds(70), step},                                  // a sleep that overshot is made up
            {microseconds(5000), step},                                // so is a painted frame
            {microseconds(Pacer::kFrameMicros + 1), microseconds(Pacer::kFrameMicros + 1) + step},  // a stall is not
            {milliseconds(100), milliseconds(100) + step},             // nor a pause
        };
        for (const Case& c : cases) QCOMPARE(EventLoopPacer::nextStepDue(due, due + c.late, step) - due, c.next);
    }

    void pacerYieldRunsPendingEvents() {
        bool ran = false;
        QTimer::singleShot(0, [&] { ran = true; });
        EventLoopPacer pacer;
        pacer.pause(0);
        QVERIFY(!ran);
        pacer.yield();
        QVERIFY(ran);
    }
};

QTEST_MAIN(PlatformTest)
#include "platform_test.moc"

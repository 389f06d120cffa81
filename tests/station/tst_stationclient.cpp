// The client against a real Mosquitto broker started by the test on 127.0.0.1: state at
// connection, a broker that is down and one that restarts, credentials, TLS, and a flood
// while the GUI thread does not listen.
#include <QtTest>

#include <thread>

#include "station/stationclient.h"
#include "station/stationmodel.h"
#include "testbroker.h"

namespace
{

constexpr int ConnectWaitMs = 60000;

QStringList captured;

void capture(QtMsgType, const QMessageLogContext &, const QString &text)
{
    captured << text;
}

QString topic(const char *leaf)
{
    return QStringLiteral("station/") + QLatin1String(leaf);
}

// A client whose messages go to a model, as the console wires them.
struct Feed {
    explicit Feed(const TestBroker &broker, QVariantMap entries = {})
        : client(settings(broker, entries)), model(QStringLiteral("station"))
    {
        QObject::connect(&client, &StationClient::messageReceived, &model,
                         &StationModel::handleMessage);
        client.start();
    }
    static StationSettings settings(const TestBroker &broker, QVariantMap entries)
    {
        if (!entries.contains(QStringLiteral("Broker")))
            entries.insert(QStringLiteral("Broker"), broker.url());
        entries.insert(QStringLiteral("ClientId"),
                       QStringLiteral("test-%1").arg(QCoreApplication::applicationPid()));
        return StationSettings::fromEntries(entries, broker.folder(), {}, {});
    }
    bool connected() const { return client.state() == StationClient::Connected; }
    StationClient client;
    StationModel model;
};

} // namespace

class tst_StationClient : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        captured.clear();
        m_previous = qInstallMessageHandler(capture);
    }
    void cleanup() { qInstallMessageHandler(m_previous); }
    void brokerDownAtStartAndRestarted();
    void credentials_data();
    void credentials();
    void tls_data();
    void tls();
    void floodStaysBounded();

private:
    QtMessageHandler m_previous = nullptr;
};

// The console starts while the broker is down and connects when it comes: the retained state
// arrives at once. After the broker restarts (without persistence it remembers nothing of the
// console) the console subscribes again.
void tst_StationClient::brokerDownAtStartAndRestarted()
{
    TestBroker broker;
    QVERIFY(broker.start());
    broker.stop();
    Feed feed(broker);
    QTRY_VERIFY_WITH_TIMEOUT(feed.client.detail().contains("cannot connect"), ConnectWaitMs);
    QCOMPARE(feed.client.state(), StationClient::Connecting);

    QVERIFY(broker.restart());
    QVERIFY(broker.publish(topic("camera/2/verdict"), R"({"verdict":"NG","reason":"缺角"})", true));
    QTRY_COMPARE_WITH_TIMEOUT(feed.model.camera(2).reason, QStringLiteral("缺角"), ConnectWaitMs);

    QSignalSpy states(&feed.client, &StationClient::stateChanged);
    QVERIFY(broker.restart());
    QTRY_VERIFY_WITH_TIMEOUT(!states.isEmpty() && feed.connected(), ConnectWaitMs);
    QVERIFY(broker.publish(topic("camera/2/verdict"), R"({"verdict":"OK"})"));
    QTRY_COMPARE(feed.model.camera(2).verdict, StationMessage::Ok);
}

void tst_StationClient::credentials_data()
{
    QTest::addColumn<QVariantMap>("entries");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("right") << QVariantMap{{"User", "op"}, {"Password", "Gr3en-Light"}} << true;
    QTest::newRow("inUrl") << QVariantMap{{"Broker", "mqtt://op:Gr3en-Light@127.0.0.1:%1"}} << true;
    QTest::newRow("wrongPassword")
        << QVariantMap{{"User", "op"}, {"Password", "Red-Light-9"}} << false;
    QTest::newRow("none") << QVariantMap() << false;
}

void tst_StationClient::credentials()
{
    QFETCH(QVariantMap, entries);
    QFETCH(bool, accepted);
    TestBroker broker;
    QVERIFY(broker.requirePassword(QStringLiteral("op"), QStringLiteral("Gr3en-Light")));
    QVERIFY(broker.start());
    if (entries.contains(QStringLiteral("Broker")))
        entries[QStringLiteral("Broker")] =
            entries.value(QStringLiteral("Broker")).toString().arg(broker.port());
    Feed feed(broker, entries);
    if (accepted) {
        QTRY_VERIFY_WITH_TIMEOUT(feed.connected(), ConnectWaitMs);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(feed.client.detail().contains(QStringLiteral("refused")),
                                 ConnectWaitMs);
        QVERIFY(!captured.filter(QStringLiteral("refused")).isEmpty());
    }
    // Neither password reaches the log or the state the title bar shows.
    for (const QString &secret : {QStringLiteral("Gr3en-Light"), QStringLiteral("Red-Light-9")}) {
        QVERIFY(!feed.client.detail().contains(secret));
        QVERIFY2(captured.filter(secret).isEmpty(), qPrintable(captured.join(QLatin1Char('\n'))));
    }
}

void tst_StationClient::tls_data()
{
    QTest::addColumn<QString>("consoleAuthority");
    QTest::addColumn<QString>("subjectNames");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("trusted") << "lineCA"
                             << "IP:127.0.0.1" << true;
    QTest::newRow("otherAuthority") << "otherCA"
                                    << "IP:127.0.0.1" << false;
    QTest::newRow("madeOutToAnotherHost") << "lineCA"
                                          << "DNS:elsewhere.invalid" << false;
}

void tst_StationClient::tls()
{
    QFETCH(QString, consoleAuthority);
    QFETCH(QString, subjectNames);
    QFETCH(bool, accepted);
    TestBroker broker;
    QVERIFY(broker.makeAuthority(QStringLiteral("lineCA")));
    QVERIFY(broker.makeAuthority(QStringLiteral("otherCA")));
    QVERIFY(broker.useTls(QStringLiteral("lineCA"), subjectNames));
    QVERIFY(broker.start());
    Feed feed(broker, {{QStringLiteral("CAFile"), consoleAuthority + QStringLiteral(".crt")}});
    if (accepted) {
        QTRY_VERIFY_WITH_TIMEOUT(feed.connected(), ConnectWaitMs);
        QVERIFY(broker.publish(topic("camera/4/verdict"), R"({"verdict":"NG"})"));
        QTRY_COMPARE(feed.model.camera(4).verdict, StationMessage::Ng);
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(!captured.filter(QStringLiteral("not trusted")).isEmpty(),
                             ConnectWaitMs);
    QCOMPARE(feed.client.state(), StationClient::Connecting);
    // The console goes on: its event loop still turns.
    bool turned = false;
    QTimer::singleShot(0, [&turned] { turned = true; });
    QTRY_VERIFY(turned);
}

void tst_StationClient::floodStaysBounded()
{
    TestBroker broker;
    QVERIFY(broker.start());
    Feed feed(broker);
    QTRY_VERIFY_WITH_TIMEOUT(feed.connected(), ConnectWaitMs);

    // The GUI thread does not look while more arrives than may wait for it.
    const int sent = StationClient::MaxPendingMessages + 5000;
    QByteArray lines;
    for (int i = 1; i < sent; ++i)
        lines += R"({"verdict":"OK","reason":")" + QByteArray::number(i) + "\"}\n";
    lines += R"({"verdict":"NG","reason":"last"})";
    QVERIFY(broker.publish(topic("camera/1/verdict"), {}, false, {}, lines));
    for (int i = 0;
         i < ConnectWaitMs / 10 && feed.client.pendingCount() + feed.client.droppedCount() < sent;
         ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    QVERIFY(feed.client.pendingCount() <= StationClient::MaxPendingMessages);
    QVERIFY(feed.client.droppedCount() > 0);

    // What was kept is the newest.
    QTRY_COMPARE_WITH_TIMEOUT(feed.model.camera(1).reason, QStringLiteral("last"), ConnectWaitMs);
    QVERIFY(!captured.filter(QStringLiteral("fell behind")).isEmpty());
}

QTEST_GUILESS_MAIN(tst_StationClient)
#include "tst_stationclient.moc"

// The client against a real Mosquitto broker started by the test on 127.0.0.1: state at
// connection, a broker that is down and one that restarts, credentials, TLS, and a flood
// while the GUI thread does not listen.
#include <QtTest>

#include <chrono>
#include <thread>

#include "station/stationclient.h"
#include "station/stationmodel.h"
#include "testbroker.h"

namespace
{

constexpr int ConnectWaitMs = 60000;
const QString Prefix = QStringLiteral("station");

QStringList captured;
QtMessageHandler previousHandler = nullptr;

void capture(QtMsgType, const QMessageLogContext &, const QString &text)
{
    captured << text;
}

StationSettings settingsFor(const TestBroker &broker, QVariantMap entries = QVariantMap())
{
    if (!entries.contains(QStringLiteral("Broker")))
        entries.insert(QStringLiteral("Broker"), broker.url());
    entries.insert(QStringLiteral("ClientId"),
                   QStringLiteral("test-%1").arg(QCoreApplication::applicationPid()));
    return StationSettings::fromEntries(entries, broker.folder(), QStringLiteral("host"),
                                        QStringLiteral("user"));
}

// A client whose messages go to a model, as the console wires them.
struct Feed {
    explicit Feed(const StationSettings &settings) : client(settings), model(Prefix)
    {
        QObject::connect(&client, &StationClient::messageReceived, &model,
                         &StationModel::handleMessage);
    }
    StationClient client;
    StationModel model;
};

QString topic(const char *leaf)
{
    return Prefix + QLatin1Char('/') + QLatin1String(leaf);
}

} // namespace

class tst_StationClient : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void retainedStateArrivesAtStart();
    void brokerDownAtStart();
    void brokerRestartResubscribes();
    void credentials_data();
    void credentials();
    void tls_data();
    void tls();
    void floodStaysBounded();
};

void tst_StationClient::init()
{
    captured.clear();
    previousHandler = qInstallMessageHandler(capture);
}

void tst_StationClient::cleanup()
{
    qInstallMessageHandler(previousHandler);
}

void tst_StationClient::retainedStateArrivesAtStart()
{
    TestBroker broker;
    QVERIFY(broker.start());
    QVERIFY(broker.publish(topic("camera/2/verdict"), R"({"verdict":"NG","reason":"缺角"})", true));
    QVERIFY(broker.publish(topic("camera/2/name"), "侧面", true));
    QVERIFY(broker.publish(topic("counts"), R"({"good":7,"bad":1,"unknown":0})", true));

    Feed feed(settingsFor(broker));
    feed.client.start();
    QTRY_COMPARE_WITH_TIMEOUT(feed.model.counts().good, qint64(7), ConnectWaitMs);
    QTRY_COMPARE(feed.model.camera(2).verdict, StationMessage::Ng);
    QCOMPARE(feed.model.camera(2).reason, QStringLiteral("缺角"));
    QTRY_COMPARE(feed.model.camera(2).name, QStringLiteral("侧面"));
    QCOMPARE(feed.client.state(), StationClient::Connected);
}

void tst_StationClient::brokerDownAtStart()
{
    TestBroker broker;
    QVERIFY(broker.start());
    const StationSettings settings = settingsFor(broker);
    broker.stop();

    Feed feed(settings);
    feed.client.start();
    QTRY_VERIFY_WITH_TIMEOUT(feed.client.detail().contains(QStringLiteral("cannot connect")),
                             ConnectWaitMs);
    QCOMPARE(feed.client.state(), StationClient::Connecting);

    QVERIFY(broker.restart());
    QTRY_COMPARE_WITH_TIMEOUT(feed.client.state(), StationClient::Connected, ConnectWaitMs);
    QVERIFY(broker.publish(topic("camera/5/verdict"), R"({"verdict":"OK"})", true));
    QTRY_COMPARE(feed.model.camera(5).verdict, StationMessage::Ok);
}

void tst_StationClient::brokerRestartResubscribes()
{
    TestBroker broker;
    QVERIFY(broker.start());
    Feed feed(settingsFor(broker));
    QSignalSpy states(&feed.client, &StationClient::stateChanged);
    feed.client.start();
    QTRY_COMPARE_WITH_TIMEOUT(feed.client.state(), StationClient::Connected, ConnectWaitMs);
    QVERIFY(broker.publish(topic("camera/1/verdict"), R"({"verdict":"NG"})"));
    QTRY_COMPARE(feed.model.camera(1).verdict, StationMessage::Ng);

    // The broker forgets everything (no persistence); only a new subscription brings the next
    // message.
    states.clear();
    QVERIFY(broker.restart());
    QTRY_VERIFY_WITH_TIMEOUT(!states.isEmpty() && feed.client.state() == StationClient::Connected,
                             ConnectWaitMs);
    QVERIFY(broker.publish(topic("camera/1/verdict"), R"({"verdict":"OK"})"));
    QTRY_COMPARE(feed.model.camera(1).verdict, StationMessage::Ok);
}

void tst_StationClient::credentials_data()
{
    QTest::addColumn<QString>("brokerUrl");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("right") << QString() << QStringLiteral("op") << QStringLiteral("Gr3en-Light")
                           << true;
    QTest::newRow("inUrl") << QStringLiteral("mqtt://op:Gr3en-Light@127.0.0.1:%1") << QString()
                           << QString() << true;
    QTest::newRow("wrongPassword")
        << QString() << QStringLiteral("op") << QStringLiteral("Red-Light-9") << false;
    QTest::newRow("none") << QString() << QString() << QString() << false;
}

void tst_StationClient::credentials()
{
    QFETCH(QString, brokerUrl);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, accepted);

    TestBroker broker;
    QVERIFY(broker.requirePassword(QStringLiteral("op"), QStringLiteral("Gr3en-Light")));
    QVERIFY(broker.start());
    QVariantMap entries;
    if (!brokerUrl.isEmpty())
        entries.insert(QStringLiteral("Broker"), brokerUrl.arg(broker.port()));
    if (!user.isEmpty())
        entries.insert(QStringLiteral("User"), user);
    if (!password.isEmpty())
        entries.insert(QStringLiteral("Password"), password);
    Feed feed(settingsFor(broker, entries));
    feed.client.start();
    if (accepted) {
        QTRY_COMPARE_WITH_TIMEOUT(feed.client.state(), StationClient::Connected, ConnectWaitMs);
        QVERIFY(broker.publish(topic("camera/3/verdict"), R"({"verdict":"OK"})", true,
                               {QStringLiteral("-u"), QStringLiteral("op"), QStringLiteral("-P"),
                                QStringLiteral("Gr3en-Light")}));
        QTRY_COMPARE(feed.model.camera(3).verdict, StationMessage::Ok);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(feed.client.detail().contains(QStringLiteral("refused")),
                                 ConnectWaitMs);
        QCOMPARE(feed.client.state(), StationClient::Connecting);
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

    QTest::newRow("trusted") << QStringLiteral("lineCA") << QStringLiteral("IP:127.0.0.1") << true;
    QTest::newRow("otherAuthority")
        << QStringLiteral("otherCA") << QStringLiteral("IP:127.0.0.1") << false;
    QTest::newRow("madeOutToAnotherHost")
        << QStringLiteral("lineCA") << QStringLiteral("DNS:elsewhere.invalid") << false;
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
    Feed feed(settingsFor(broker,
                          {{QStringLiteral("CAFile"), consoleAuthority + QStringLiteral(".crt")}}));
    feed.client.start();
    if (accepted) {
        QTRY_COMPARE_WITH_TIMEOUT(feed.client.state(), StationClient::Connected, ConnectWaitMs);
        QVERIFY(broker.publish(topic("camera/4/verdict"), R"({"verdict":"NG"})", true));
        QTRY_COMPARE(feed.model.camera(4).verdict, StationMessage::Ng);
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(!captured.filter(QStringLiteral("not trusted")).isEmpty(),
                             ConnectWaitMs);
    QVERIFY(feed.client.detail().contains(QStringLiteral("not trusted")));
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
    Feed feed(settingsFor(broker));
    feed.client.start();
    QTRY_COMPARE_WITH_TIMEOUT(feed.client.state(), StationClient::Connected, ConnectWaitMs);

    // The GUI thread does not look while more arrives than may wait for it.
    const int sent = StationClient::MaxPendingMessages + 5000;
    QByteArray lines;
    for (int i = 1; i < sent; ++i)
        lines += QByteArrayLiteral(R"({"verdict":"OK","reason":")") + QByteArray::number(i) +
                 QByteArrayLiteral("\"}\n");
    lines += QByteArrayLiteral(R"({"verdict":"NG","reason":"last"})") + '\n';
    QVERIFY(broker.publishLines(topic("camera/1/verdict"), lines));
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(ConnectWaitMs);
    while (feed.client.pendingCount() + feed.client.droppedCount() < sent &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    QVERIFY(feed.client.pendingCount() <= StationClient::MaxPendingMessages);
    QVERIFY(feed.client.droppedCount() > 0);

    // What was kept is the newest: the last message shows.
    QTRY_COMPARE_WITH_TIMEOUT(feed.model.camera(1).reason, QStringLiteral("last"), ConnectWaitMs);
    QCOMPARE(feed.model.camera(1).verdict, StationMessage::Ng);
    QVERIFY(!captured.filter(QStringLiteral("fell behind")).isEmpty());
}

QTEST_GUILESS_MAIN(tst_StationClient)
#include "tst_stationclient.moc"

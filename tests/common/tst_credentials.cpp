#include <QtTest>

#include "common/credentials.h"

class tst_Credentials : public QObject
{
    Q_OBJECT

private slots:
    void masked_data();
    void masked();
    void secretEntry_data();
    void secretEntry();
};

void tst_Credentials::masked_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("rtsp") << "rtsp://op:s3cret@10.1.2.3:554/main"
                          << "rtsp://op:***@10.1.2.3:554/main";
    QTest::newRow("atInPassword") << "rtsp://op:p@ss@host/x"
                                  << "rtsp://op:***@host/x";
    QTest::newRow("emptyPassword") << "http://op:@host/x"
                                   << "http://op:***@host/x";
    QTest::newRow("userOnly") << "rtsp://op@host/x"
                              << "rtsp://op@host/x";
    QTest::newRow("noCredentials") << "rtsp://127.0.0.1:8554/cam1"
                                   << "rtsp://127.0.0.1:8554/cam1";
    QTest::newRow("inALogLine") << "channel 3: rtsp://a:b@h/1 lost; grid http://c:d@h/2"
                                << "channel 3: rtsp://a:***@h/1 lost; grid http://c:***@h/2";
    QTest::newRow("portIsNotAPassword") << "mqtt://127.0.0.1:1883"
                                        << "mqtt://127.0.0.1:1883";
}

void tst_Credentials::masked()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(Credentials::masked(text), expected);
    QVERIFY(!Credentials::masked(text).contains(QStringLiteral("s3cret")));
}

void tst_Credentials::secretEntry_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("secret");

    QTest::newRow("password") << "Station/Password"
                              << "x" << true;
    QTest::newRow("emptyPassword") << "Station/Password" << QString() << false;
    QTest::newRow("otherCase") << "station/password"
                               << "x" << true;
    QTest::newRow("urlWithPassword") << "Channel01/Source"
                                     << "rtsp://u:p@h/1" << true;
    QTest::newRow("urlWithUserOnly") << "Channel01/Source"
                                     << "rtsp://u@h/1" << false;
    QTest::newRow("plainValue") << "Station/User"
                                << "operator" << false;
}

void tst_Credentials::secretEntry()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(bool, secret);
    QCOMPARE(Credentials::isSecretEntry(key, value), secret);
}

QTEST_GUILESS_MAIN(tst_Credentials)
#include "tst_credentials.moc"

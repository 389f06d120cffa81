#include <QTemporaryDir>
#include <QtTest>

#include "../testsupport.h"
#include "common/config/setupconfig.h"
#include "video/channelconfig.h"

namespace
{

QStringList g_warnings;

void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtWarningMsg && text.startsWith(QLatin1String("ChannelConfig:")))
        g_warnings << text;
}

} // namespace

class tst_ChannelConfig : public QObject
{
    Q_OBJECT

private slots:
    void readsTheChannelSections_data();
    void readsTheChannelSections();
};

void tst_ChannelConfig::readsTheChannelSections_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("gridSource");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("warnings");

    const QString layout = QStringLiteral("[Camera]\nType=16\nIndex=0\n");
    QTest::newRow("noSection") << layout << 1 << ""
                               << ""
                               << "" << 0;
    QTest::newRow("allKeys") << layout + "[Channel03]\nSource=rtsp://127.0.0.1:8554/main\n"
                                         "GridSource=rtsp://127.0.0.1:8554/sub\nName=Press 3\n"
                             << 3 << "rtsp://127.0.0.1:8554/main"
                             << "rtsp://127.0.0.1:8554/sub"
                             << "Press 3" << 0;
    QTest::newRow("unpaddedSectionNamesNoChannel") << "[Channel1]\nSource=test:red\n"
                                                   << 1 << ""
                                                   << ""
                                                   << "" << 0;
    QTest::newRow("blanksAroundValue") << "[Channel05]\nSource =   test:smpte   \n"
                                       << 5 << "test:smpte"
                                       << ""
                                       << "" << 0;
    QTest::newRow("commaInName") << "[Channel04]\nSource=test:blue\nName=Line 2, left\n"
                                 << 4 << "test:blue"
                                 << ""
                                 << "Line 2, left" << 0;
    QTest::newRow("quotedUrlWithComma") << "[Channel06]\nSource=\"rtsp://127.0.0.1/a,b\"\n"
                                        << 6 << "rtsp://127.0.0.1/a,b"
                                        << ""
                                        << "" << 0;
    QTest::newRow("passwordKeptForUse") << "[Channel07]\nSource=rtsp://op:s3cret@127.0.0.1:8554/x\n"
                                        << 7 << "rtsp://op:s3cret@127.0.0.1:8554/x"
                                        << ""
                                        << "" << 0;
    QTest::newRow("chineseName") << "[Channel08]\nSource=test:green\nName=上料工位\n"
                                 << 8 << "test:green"
                                 << ""
                                 << "上料工位" << 0;
    QTest::newRow("misspeltKey") << "[Channel09]\nSorce=test:red\n"
                                 << 9 << ""
                                 << ""
                                 << "" << 1;
    QTest::newRow("gridWithoutSource") << "[Channel10]\nGridSource=test:red\nName=Idle\n"
                                       << 10 << ""
                                       << "test:red"
                                       << "Idle" << 1;
}

void tst_ChannelConfig::readsTheChannelSections()
{
    QFETCH(QString, ini);
    QFETCH(int, number);
    QFETCH(QString, source);
    QFETCH(QString, gridSource);
    QFETCH(QString, name);
    QFETCH(int, warnings);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(TestSupport::writeFile(dir.path() + QStringLiteral("/config/SetupConfig.ini"),
                                   ini.toUtf8()));
    SetupConfig *store = SetupConfig::instance();
    store->setAppDir(dir.path());

    g_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
    const QVector<ChannelConfig::Channel> channels = ChannelConfig::read(*store);
    qInstallMessageHandler(previous);

    QCOMPARE(channels.size(), int(ChannelConfig::ChannelCount));
    for (int i = 0; i < channels.size(); ++i)
        QCOMPARE(channels.at(i).number, i + 1);
    const ChannelConfig::Channel &channel = channels.at(number - 1);
    QCOMPARE(channel.source, source);
    QCOMPARE(channel.gridSource, gridSource);
    QCOMPARE(channel.name, name);
    QCOMPARE(channel.isConfigured(), !source.isEmpty());
    QVERIFY2(g_warnings.size() == warnings, qPrintable(g_warnings.join(QLatin1Char('\n'))));
}

QTEST_MAIN(tst_ChannelConfig)
#include "tst_channelconfig.moc"

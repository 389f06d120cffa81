#include <QtTest>

#include "video/videosource.h"

Q_DECLARE_METATYPE(VideoSource::Kind)
Q_DECLARE_METATYPE(VideoProblem)

class tst_VideoSource : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
};

void tst_VideoSource::parse_data()
{
    using Kind = VideoSource::Kind;
    QTest::addColumn<QString>("text");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<VideoProblem>("problem");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("shown");

    const QString base = QStringLiteral("/srv/console/config");
    const VideoProblem none = VideoProblem::None;

    QTest::newRow("empty") << "" << Kind::None << none << ""
                           << "";
    QTest::newRow("rtsp") << "rtsp://127.0.0.1:8554/stream1" << Kind::Rtsp << none
                          << "rtsp://127.0.0.1:8554/stream1"
                          << "rtsp://127.0.0.1:8554/stream1";
    QTest::newRow("rtspPasswordMaskedWhenShown")
        << "rtsp://op:s3cret@127.0.0.1:8554/main" << Kind::Rtsp << none
        << "rtsp://op:s3cret@127.0.0.1:8554/main"
        << "rtsp://op:***@127.0.0.1:8554/main";
    QTest::newRow("schemeInCapitals")
        << "RTSP://127.0.0.1/x" << Kind::Rtsp << none << "RTSP://127.0.0.1/x"
        << "RTSP://127.0.0.1/x";
    QTest::newRow("mjpegOverHttp") << "http://127.0.0.1:8080/video.mjpg" << Kind::Http << none
                                   << "http://127.0.0.1:8080/video.mjpg"
                                   << "http://127.0.0.1:8080/video.mjpg";
    QTest::newRow("rtspWithoutHost")
        << "rtsp:///stream" << Kind::Invalid << VideoProblem::MalformedUrl << ""
        << "rtsp:///stream";
    QTest::newRow("portOutOfRange")
        << "rtsp://127.0.0.1:70000/x" << Kind::Invalid << VideoProblem::MalformedUrl << ""
        << "rtsp://127.0.0.1:70000/x";
    QTest::newRow("portZero") << "rtsp://127.0.0.1:0/x" << Kind::Invalid
                              << VideoProblem::MalformedUrl << ""
                              << "rtsp://127.0.0.1:0/x";
    QTest::newRow("blankInsideUrl")
        << "rtsp://127.0.0.1/a b" << Kind::Invalid << VideoProblem::MalformedUrl << ""
        << "rtsp://127.0.0.1/a b";
    QTest::newRow("malformedKeepsPasswordMasked")
        << "http://op:s3cret@/x" << Kind::Invalid << VideoProblem::MalformedUrl << ""
        << "http://op:***@/x";
    QTest::newRow("unknownScheme")
        << "ftp://127.0.0.1/video.mp4" << Kind::Invalid << VideoProblem::UnknownScheme << ""
        << "ftp://127.0.0.1/video.mp4";
    QTest::newRow("separatorWithoutScheme")
        << "://127.0.0.1/x" << Kind::Invalid << VideoProblem::MalformedUrl << ""
        << "://127.0.0.1/x";
    QTest::newRow("controlCharacter")
        << QStringLiteral("rtsp://127.0.0.1/\x01x") << Kind::Invalid << VideoProblem::MalformedUrl
        << "" << QStringLiteral("rtsp://127.0.0.1/\x01x");
    QTest::newRow("absolutePath") << "/var/video/line2.mp4" << Kind::File << none
                                  << "/var/video/line2.mp4"
                                  << "/var/video/line2.mp4";
    QTest::newRow("relativePathFromBase")
        << "clips/../clips/a.mkv" << Kind::File << none << base + "/clips/a.mkv"
        << "clips/../clips/a.mkv";
    QTest::newRow("garbageIsAFileName") << "#!@%&" << Kind::File << none << base + "/#!@%&"
                                        << "#!@%&";
    QTest::newRow("fileUrl") << "file:///var/video/a%20b.mp4" << Kind::File << none
                             << "/var/video/a b.mp4"
                             << "file:///var/video/a%20b.mp4";
    QTest::newRow("fileUrlWithBlank")
        << "file:///var/video/a b.mp4" << Kind::File << none << "/var/video/a b.mp4"
        << "file:///var/video/a b.mp4";
    QTest::newRow("fileUrlOtherHost")
        << "file://nas/var/a.mp4" << Kind::Invalid << VideoProblem::MalformedUrl << ""
        << "file://nas/var/a.mp4";
    QTest::newRow("fileUrlWithoutPath")
        << "file://" << Kind::Invalid << VideoProblem::MalformedUrl << ""
        << "file://";
    QTest::newRow("testBall") << "test:ball" << Kind::Test << none << "ball"
                              << "test:ball";
    QTest::newRow("testUnknownPattern")
        << "test:plaid" << Kind::Invalid << VideoProblem::UnknownPattern << ""
        << "test:plaid";
    QTest::newRow("testPatternCase")
        << "test:Red" << Kind::Invalid << VideoProblem::UnknownPattern << ""
        << "test:Red";
}

void tst_VideoSource::parse()
{
    QFETCH(QString, text);
    QFETCH(VideoSource::Kind, kind);
    QFETCH(VideoProblem, problem);
    QFETCH(QString, location);
    QFETCH(QString, shown);

    const VideoSource source = VideoSource::parse(text, QStringLiteral("/srv/console/config"));
    QCOMPARE(source.kind(), kind);
    QCOMPARE(source.problem(), problem);
    QCOMPARE(source.location(), location);
    QCOMPARE(source.shown(), shown);
    QCOMPARE(source.isPlayable(),
             kind != VideoSource::Kind::None && kind != VideoSource::Kind::Invalid);
}

QTEST_MAIN(tst_VideoSource)
#include "tst_videosource.moc"

// The program's font and Chinese texts as start-up installs them.

#include "support/testmain.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPainterPath>
#include <QPushButton>
#include <QRawFont>
#include <QTranslator>

namespace {

// Dark pixels of a widget as shown.
int Ink(QWidget &widget)
{
    const QImage image = widget.grab().toImage();
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += qGray(image.pixel(x, y)) < 128;
    return ink;
}

} // namespace

class TestProgramFont : public QObject
{
    Q_OBJECT

private slots:
    void everySignIsDrawn_data();
    void everySignIsDrawn();
    void chineseTextsLoadedOnce();
};

void TestProgramFont::everySignIsDrawn_data()
{
    QTest::addColumn<QString>("sign");
    QTest::newRow("degree Celsius") << QStringLiteral("℃");
    QTest::newRow("times") << QStringLiteral("×");
    QTest::newRow("em dash") << QStringLiteral("—");
    QTest::newRow("full-width colon") << QStringLiteral("：");
    QTest::newRow("roman two") << QStringLiteral("Ⅱ");
    QTest::newRow("ideograph") << QStringLiteral("穗");
}

// The font has a glyph of its own for each sign (Qt falls back to no other font for a glyph that is there but
// empty), and the glyph shows ink on the screen.
void TestProgramFont::everySignIsDrawn()
{
    QFETCH(QString, sign);
    const QFont font = QApplication::font();
    QCOMPARE(QFontInfo(font).family(), QString::fromLatin1(ProgramFontFamily));
    const QRawFont raw = QRawFont::fromFont(font);
    QVERIFY(raw.supportsCharacter(sign.at(0)));
    const QList<quint32> glyphs = raw.glyphIndexesForString(sign);
    QVERIFY(!glyphs.isEmpty() && glyphs[0] != 0);
    QVERIFY(!raw.pathForGlyph(glyphs[0]).isEmpty());

    QLabel label(sign);
    label.resize(40, 30);
    label.show();
    QVERIFY(Ink(label) > 0);
}

void TestProgramFont::chineseTextsLoadedOnce()
{
    // The test's main has installed them as the program's does; a second call loads nothing more.
    QVERIFY(InstallChineseTranslation(*qApp));
    QCOMPARE(qApp->findChildren<QTranslator *>().size(), 1);
    QCOMPARE(QLocale().name(), QStringLiteral("zh_CN"));
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
    QCOMPARE(QLocale().toString(QDate(2014, 3, 7), QStringLiteral("MMMM")), QStringLiteral("三月"));
}

QST_TEST_MAIN(TestProgramFont)
#include "test_programfont.moc"

// The program's font and Chinese texts as start-up installs them.

#include "support/printcapture.h"
#include "support/testmain.h"

#include <QDialogButtonBox>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <QPushButton>
#include <QRawFont>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTranslator>

#include <algorithm>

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

QString ReadSource(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The text of the string literals of a C++ source (comments and character literals skipped), and the
// characters it names by number (QChar(0x2014)).
QString CppTexts(const QString &source)
{
    QString texts;
    const qsizetype n = source.size();
    auto skipQuoted = [&](qsizetype i, QChar quote, bool keep) {
        for (++i; i < n && source[i] != quote; ++i) {
            if (source[i] == QLatin1Char('\\'))
                ++i;
            else if (keep)
                texts += source[i];
        }
        return i + 1;
    };
    for (qsizetype i = 0; i < n;) {
        const QStringView rest = QStringView(source).mid(i);
        if (rest.startsWith(u"//")) {
            i = source.indexOf(QLatin1Char('\n'), i);
            i = i < 0 ? n : i;
        } else if (rest.startsWith(u"/*")) {
            i = source.indexOf(QStringLiteral("*/"), i + 2);
            i = i < 0 ? n : i + 2;
        } else if (source[i] == QLatin1Char('"')) {
            i = skipQuoted(i, QLatin1Char('"'), true);
        } else if (source[i] == QLatin1Char('\'') && !(i > 0 && source[i - 1].isLetterOrNumber())) {
            i = skipQuoted(i, QLatin1Char('\''), false);
        } else {
            ++i;
        }
    }
    const QRegularExpression named(QStringLiteral("QChar\\(0x([0-9A-Fa-f]{4})\\)"));
    for (const QRegularExpressionMatch &m : named.globalMatch(source))
        texts += QChar(char16_t(m.captured(1).toUShort(nullptr, 16)));
    return texts;
}

// Every character the program shows or prints: its texts in src/, the rows delivered with the database,
// Qt's standard buttons as translated, and a table of what users type into names, drugs and amounts.
QString ProgramCharacters()
{
    QString all;
    QDirIterator sources(QStringLiteral(QST_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                         QDir::Files, QDirIterator::Subdirectories);
    while (sources.hasNext())
        all += CppTexts(ReadSource(sources.next()));
    const QString delivered = ReadSource(QStringLiteral(QST_SOURCE_DIR "/resources/delivered.sql"));
    for (const QRegularExpressionMatch &m : QRegularExpression(QStringLiteral("'([^']*)'")).globalMatch(delivered))
        all += m.captured(1);
    QDialogButtonBox buttons(QDialogButtonBox::StandardButtons(0xFFFFFFFF));
    for (const QAbstractButton *button : buttons.buttons())
        all += button->text();
    all += QStringLiteral("℃×—…·～／，。、；：？！（）【】《》“”‘’　０１２３４５６７８９ＡＺａｚ¥￥%0123456789"
                          "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                          "人厂方长金门生青胶见贝车页风飞马鱼鸟麦黄齐龙龟");
    QList<QChar> distinct;
    for (const QChar c : all)
        if (c.isPrint() && !c.isSurrogate() && !distinct.contains(c))
            distinct << c;
    std::sort(distinct.begin(), distinct.end());
    return QString(distinct.constData(), distinct.size());
}

QString WithoutBlanks(QString text)
{
    text.removeIf([](QChar c) { return c.isSpace(); });
    return text;
}

QFont ProgramFont(bool bold)
{
    QFont font = QApplication::font();
    font.setBold(bold);
    return font;
}

// A label of the windows showing the text in the font, as shown.
QImage Drawn(const QFont &font, const QString &text)
{
    QLabel label(text);
    label.setFont(font);
    label.adjustSize();
    return label.grab().toImage();
}

} // namespace

class TestProgramFont : public QObject
{
    Q_OBJECT

private slots:
    void everySignIsDrawn_data();
    void everySignIsDrawn();
    void everyCharacterOfTheProgramHasAGlyph();
    void printedTextReadsAsPrinted_data();
    void printedTextReadsAsPrinted();
    void eachGlyphHasOneCodePoint();
    void drawnAsNotoSansCjkSc();
    void carriesItsLicence();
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
    QTest::newRow("ideograph drawn like a radical") << QStringLiteral("方");
    QTest::newRow("full-width tilde") << QStringLiteral("～");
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

// Both faces draw every character of every text the program has, so none is left to another font.
void TestProgramFont::everyCharacterOfTheProgramHasAGlyph()
{
    const QString characters = ProgramCharacters();
    for (const QChar c : QStringLiteral("处方笺确定"))
        QVERIFY2(characters.contains(c), qPrintable(characters));
    for (const bool bold : {false, true}) {
        const QFont font = ProgramFont(bold);
        QCOMPARE(QFontInfo(font).family(), QString::fromLatin1(ProgramFontFamily));
        const QFontMetrics metrics(font);
        const QRawFont raw = QRawFont::fromFont(font);
        QString missing;
        for (const QChar c : characters) {
            const QList<quint32> glyph = raw.glyphIndexesForString(QString(c));
            if (!metrics.inFont(c) || glyph.isEmpty() || glyph[0] == 0 ||
                (!c.isSpace() && raw.pathForGlyph(glyph[0]).isEmpty()))
                missing += c;
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
    }
}

void TestProgramFont::printedTextReadsAsPrinted_data()
{
    QTest::addColumn<bool>("bold");
    QTest::newRow("regular") << false;
    QTest::newRow("bold") << true;
}

// Printed to a PDF, every character of the program reads back as itself: 方 as 方, not as the radical ⽅
// whose glyph Noto shares; the radical itself, which the font leaves to the system's fonts, too.
void TestProgramFont::printedTextReadsAsPrinted()
{
    QFETCH(bool, bold);
    const QString characters = ProgramCharacters() + QStringLiteral("⽅⼈");
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("characters.pdf"));
    QStringList lines;
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        QPainter painter(&printer);
        painter.setFont(ProgramFont(bold));
        const int lineHeight = painter.fontMetrics().height() * 3 / 2;
        const int perPage = painter.viewport().height() / lineHeight - 1;
        for (qsizetype at = 0; at < characters.size(); at += 30) {
            const QString line = WithoutBlanks(characters.mid(at, 30));
            if (lines.size() && lines.size() % perPage == 0)
                printer.newPage();
            painter.drawText(0, lineHeight * (lines.size() % perPage + 1), line);
            lines << line;
        }
    }
    const QString read = PrintCapture::PdfText(pdf);
    QStringList readLines = read.split(QRegularExpression(QStringLiteral("[\\n\\f]")), Qt::SkipEmptyParts);
    for (QString &line : readLines)
        line = WithoutBlanks(line);
    readLines.removeAll(QString());
    QCOMPARE(readLines, lines);
}

// Qt names each glyph in a PDF's text map after the lowest code point that reaches it: with one code point per
// glyph, that is the one printed.
void TestProgramFont::eachGlyphHasOneCodePoint()
{
    for (const bool bold : {false, true}) {
        const QRawFont raw = QRawFont::fromFont(ProgramFont(bold));
        QString all;
        // Qt itself draws the no-break space (which the font leaves out) with the space's glyph.
        for (char16_t c = 0x20; c < 0xFFFE; ++c)
            if (!QChar::isSurrogate(c) && c != 0xA0)
                all += QChar(c);
        const QList<quint32> glyphs = raw.glyphIndexesForString(all);
        QCOMPARE(glyphs.size(), all.size());
        QHash<quint32, QChar> first;
        QStringList shared;
        for (qsizetype i = 0; i < all.size(); ++i) {
            if (glyphs[i] == 0)
                continue;
            if (const auto it = first.constFind(glyphs[i]); it != first.constEnd())
                shared << QStringLiteral("U+%1 and U+%2")
                              .arg(it->unicode(), 4, 16, QLatin1Char('0'))
                              .arg(all[i].unicode(), 4, 16, QLatin1Char('0'));
            else
                first.insert(glyphs[i], all[i]);
        }
        QVERIFY2(shared.isEmpty(), qPrintable(shared.join(QStringLiteral(", "))));
        // The radicals that shared a glyph are gone, their characters stay.
        QVERIFY(!raw.supportsCharacter(QChar(0x2F45)) && raw.supportsCharacter(QChar(u'方')));
    }
}

// The windows are laid out for Noto Sans CJK SC at 9 points: the same metrics, the same pixels.
void TestProgramFont::drawnAsNotoSansCjkSc()
{
    const QString characters = ProgramCharacters();
    for (const bool bold : {false, true}) {
        const QFont font = ProgramFont(bold);
        QFont noto = font;
        noto.setFamilies({QStringLiteral("Noto Sans CJK SC")});
        QCOMPARE(QFontInfo(noto).family(), QStringLiteral("Noto Sans CJK SC"));
        QCOMPARE(QFontInfo(font).bold(), bold);
        const QFontMetricsF ours(font), theirs(noto);
        QCOMPARE(ours.height(), theirs.height());
        QCOMPARE(ours.ascent(), theirs.ascent());
        QCOMPARE(ours.descent(), theirs.descent());
        QCOMPARE(ours.leading(), theirs.leading());
        QCOMPARE(ours.horizontalAdvance(characters), theirs.horizontalAdvance(characters));
        const QString sample = QStringLiteral("青穗堂社区门诊 处方价 ¥12.50 体温37.5℃ ×2盒 口服，每日三次。");
        QCOMPARE(Drawn(font, sample), Drawn(noto, sample));
    }
}

// The licence of the font it is made from, and a name of its own (the licence reserves the original's).
void TestProgramFont::carriesItsLicence()
{
    QFile licence(QStringLiteral(":/fonts/OFL.txt"));
    QVERIFY(licence.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(licence.readAll());
    QVERIFY(text.contains(QStringLiteral("SIL OPEN FONT LICENSE Version 1.1")));
    QVERIFY(text.contains(QStringLiteral("Copyright 2014-2021 Adobe (http://www.adobe.com/), with Reserved Font Name "
                                         "'Source'.")));
    const QRawFont raw = QRawFont::fromFont(QApplication::font());
    QCOMPARE(raw.familyName(), QString::fromLatin1(ProgramFontFamily));
    QVERIFY(!raw.familyName().contains(QStringLiteral("Source")) && !raw.familyName().contains(QStringLiteral("Noto")));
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

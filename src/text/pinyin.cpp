#include "text/text.h"

#include <QHash>

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <memory>

namespace {

// One transliterator for the process: creating it is far dearer than using it.
icu::Transliterator *HanToLatin()
{
    static std::unique_ptr<icu::Transliterator> instance = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> t(
            icu::Transliterator::createInstance("Han-Latin; Latin-ASCII", UTRANS_FORWARD, status));
        if (U_FAILURE(status))
            t.reset();
        return t;
    }();
    return instance.get();
}

// The initial of one Chinese character, 0 when it has none. Transliterating is slow, and names are looked
// up on every keystroke, so each character's initial is worked out once.
char16_t InitialOf(uint codePoint)
{
    static QHash<uint, char16_t> known;
    auto found = known.constFind(codePoint);
    if (found != known.constEnd())
        return *found;
    char16_t initial = 0;
    if (icu::Transliterator *translit = HanToLatin()) {
        icu::UnicodeString piece{UChar32(codePoint)};
        translit->transliterate(piece);
        for (int i = 0; i < piece.length(); ++i) {
            const UChar c = piece.charAt(i);
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
                initial = QChar(c).toLower().unicode();
                break;
            }
        }
    }
    known.insert(codePoint, initial);
    return initial;
}

} // namespace

// Character by character: each Chinese character gives the first letter of its reading, any other
// character gives nothing, so a Latin letter or digit never shifts the letters of the names after it.
QString PinyinInitials(const QString &text)
{
    QString result;
    for (uint cp : text.toUcs4()) {
        if (QChar::script(cp) != QChar::Script_Han)
            continue;
        if (const char16_t initial = InitialOf(cp))
            result += QChar(initial);
    }
    return result;
}

#include "text/text.h"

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

} // namespace

// Character by character: each Chinese character gives the first letter of its reading, any other
// character gives nothing, so a Latin letter or digit never shifts the letters of the names after it.
QString PinyinInitials(const QString &text)
{
    icu::Transliterator *translit = HanToLatin();
    QString result;
    const QList<uint> codePoints = text.toUcs4();
    for (uint cp : codePoints) {
        if (QChar::script(cp) != QChar::Script_Han || !translit)
            continue;
        icu::UnicodeString piece{UChar32(cp)};
        translit->transliterate(piece);
        for (int i = 0; i < piece.length(); ++i) {
            const UChar c = piece.charAt(i);
            if (c < 128 && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
                result += QChar(c).toLower();
                break;
            }
        }
    }
    return result;
}

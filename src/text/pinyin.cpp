#include "text/text.h"

#include <QHash>

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <memory>
#include <mutex>

namespace {

// One transliterator for the process (creating it is far dearer than using it), and each character's initial once
// worked out (names are looked up on every keystroke). Any thread may ask: both are used under the lock, and they
// are never destroyed, so that a thread still at work while the process's statics go finds them whole.
struct Initials
{
    std::mutex mutex;
    std::unique_ptr<icu::Transliterator> hanToLatin;
    QHash<uint, char16_t> known;
};

Initials &Known()
{
    static Initials &initials = *[] {
        auto *made = new Initials;
        UErrorCode status = U_ZERO_ERROR;
        made->hanToLatin.reset(icu::Transliterator::createInstance("Han-Latin; Latin-ASCII", UTRANS_FORWARD, status));
        if (U_FAILURE(status))
            made->hanToLatin.reset();
        return made;
    }();
    return initials;
}

// The initial of one Chinese character, 0 when it has none.
char16_t InitialOf(uint codePoint)
{
    Initials &initials = Known();
    std::lock_guard lock(initials.mutex);
    auto found = initials.known.constFind(codePoint);
    if (found != initials.known.constEnd())
        return *found;
    char16_t initial = 0;
    if (initials.hanToLatin) {
        icu::UnicodeString piece{UChar32(codePoint)};
        initials.hanToLatin->transliterate(piece);
        for (int i = 0; i < piece.length(); ++i) {
            const UChar c = piece.charAt(i);
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
                initial = QChar(c).toLower().unicode();
                break;
            }
        }
    }
    initials.known.insert(codePoint, initial);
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

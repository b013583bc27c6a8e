/*
 * Rewrites SQL written in Jet's dialect into a form SQLite accepts, and supplies helpers for
 * putting numbers and names into SQL text. The statement is cut into tokens first, so that an & or
 * # inside a quoted string is never taken for an operator or a date mark. TranslateJetSql then
 * marks operand bounds by token index and writes the tokens out again with the additions around
 * them. SqlNumber and HasRefusedNumber work as a pair: one plants a marker character in place of a
 * refused number, the other finds it in the finished statement.
 */
#include "db/jetsql.h"

#include "text/text.h"

#include <QRegularExpression>

#include <vector>

namespace {

// A control character that the tokenizer passes through as Other, so it is still in the statement
// after TranslateJetSql.
constexpr QChar RefusedNumberMarker(0x0001);

// Word covers names, keywords, numbers and bracketed names. Other is one character at a time,
// which is why brackets and operators can be recognised by comparing the token's whole text.
enum class Kind { Word, Literal, Space, Other };

struct Token
{
    Kind kind;
    QString text;
};

bool IsWordChar(QChar c)
{
    // The dot counts, so t.name and 1.5 each stay one token and are wrapped whole as an operand.
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.') || c.unicode() > 127;
}

// The length of the number that begins a word and is followed by a word of letters ("0and" gives 1);
// 0 when the word is a name, a plain number or a number with an exponent ("1e5").
int NumberBeforeWord(const QString &word)
{
    int k = 0;
    while (k < word.size() && word[k].isDigit() && word[k].unicode() < 128)
        ++k;
    if (k == 0)
        return 0;
    // A fraction is taken only when a digit follows the dot: "1.5and" gives 3, while "1.and" stops
    // at the dot and gives 0.
    if (k + 1 < word.size() && word[k] == QLatin1Char('.') && word[k + 1].isDigit()) {
        ++k;
        while (k < word.size() && word[k].isDigit() && word[k].unicode() < 128)
            ++k;
    }
    if (k >= word.size() || !word[k].isLetter())
        return 0;
    const QString rest = word.mid(k);
    // Never destroyed: a list's thread may still translate when the program ends.
    static const QRegularExpression &exponent = *new QRegularExpression(QStringLiteral("^[eE][0-9]*$"));
    if (exponent.match(rest).hasMatch())
        return 0;
    return k;
}

std::vector<Token> Tokenize(const QString &sql)
{
    std::vector<Token> tokens;
    int i = 0;
    const int n = sql.size();
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'')) {
            int j = i + 1;
            while (j < n) {
                if (sql[j] == QLatin1Char('\'')) {
                    // A doubled quote is an escaped one and does not end the literal: 'it''s' is
                    // one token.
                    if (j + 1 < n && sql[j + 1] == QLatin1Char('\'')) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            tokens.push_back({Kind::Literal, sql.mid(i, j + 1 - i)});
            i = j + 1;
        } else if (c == QLatin1Char('#')) {
            // A date literal: #...# with no quote inside.
            const int close = sql.indexOf(QLatin1Char('#'), i + 1);
            const QString inner = close > 0 ? sql.mid(i + 1, close - i - 1) : QString();
            // A quote between the marks means that the second # may belong to a later string
            // literal, so the first is then kept as a plain character.
            if (close > 0 && !inner.contains(QLatin1Char('\'')) && !inner.isEmpty()) {
                tokens.push_back({Kind::Literal, QLatin1Char('\'') + inner.trimmed() + QLatin1Char('\'')});
                i = close + 1;
            } else {
                tokens.push_back({Kind::Other, QString(c)});
                ++i;
            }
        } else if (c.isSpace()) {
            int j = i;
            while (j < n && sql[j].isSpace())
                ++j;
            tokens.push_back({Kind::Space, sql.mid(i, j - i)});
            i = j;
        } else if (c == QLatin1Char('[')) {
            const int close = sql.indexOf(QLatin1Char(']'), i + 1);
            // A bracketed name may hold spaces or operators and still be one token; without its
            // closing bracket it takes the rest of the text.
            const int end = close < 0 ? n : close + 1;
            tokens.push_back({Kind::Word, sql.mid(i, end - i)});
            i = end;
        } else if (IsWordChar(c)) {
            int j = i;
            while (j < n && IsWordChar(sql[j]))
                ++j;
            const QString word = sql.mid(i, j - i);
            // Jet reads "0and" as the number 0 then the word "and"; SQLite refuses it, so they are parted.
            const int number = NumberBeforeWord(word);
            if (number > 0) {
                tokens.push_back({Kind::Word, word.left(number)});
                tokens.push_back({Kind::Space, QStringLiteral(" ")});
                tokens.push_back({Kind::Word, word.mid(number)});
            } else {
                tokens.push_back({Kind::Word, word});
            }
            i = j;
        } else {
            tokens.push_back({Kind::Other, QString(c)});
            ++i;
        }
    }
    return tokens;
}

// The nearest token before i that is not white space, or -1 when there is none; token i itself is
// not looked at.
int PreviousSolid(const std::vector<Token> &t, int i)
{
    for (--i; i >= 0; --i)
        if (t[i].kind != Kind::Space)
            return i;
    return -1;
}

int NextSolid(const std::vector<Token> &t, int i)
{
    for (++i; i < int(t.size()); ++i)
        if (t[i].kind != Kind::Space)
            return i;
    return -1;
}

// The span [first, last] of the operand ending at token i (a word, a literal or a call / bracket).
std::pair<int, int> OperandBefore(const std::vector<Token> &t, int i)
{
    if (t[i].kind == Kind::Other && t[i].text == QLatin1String(")")) {
        int depth = 0;
        for (int j = i; j >= 0; --j) {
            if (t[j].text == QLatin1String(")"))
                ++depth;
            else if (t[j].text == QLatin1String("(") && --depth == 0) {
                const int before = PreviousSolid(t, j);
                // Only a word that touches the bracket is taken as a function name: Left(a,2) is
                // one operand from Left on, but in "and (a)" the operand starts at the bracket.
                if (before >= 0 && before == j - 1 && t[before].kind == Kind::Word)
                    return {before, i};
                return {j, i};
            }
        }
    }
    return {i, i};
}

std::pair<int, int> OperandAfter(const std::vector<Token> &t, int i)
{
    // Mirrors OperandBefore: the span runs to the matching closing bracket, and an unbalanced one
    // falls back to the single token.
    int open = -1;
    if (t[i].kind == Kind::Word && i + 1 < int(t.size()) && t[i + 1].text == QLatin1String("("))
        open = i + 1;
    else if (t[i].text == QLatin1String("("))
        open = i;
    if (open >= 0) {
        int depth = 0;
        for (int j = open; j < int(t.size()); ++j) {
            if (t[j].text == QLatin1String("("))
                ++depth;
            else if (t[j].text == QLatin1String(")") && --depth == 0)
                return {i, j};
        }
    }
    return {i, i};
}

} // namespace

// Jet's & treats Null as empty text, whereas SQLite's || gives null if either side is null, hence
// the ifnull. For example a&b becomes (ifnull(a,'')||ifnull(b,'')). Tokens are never inserted or
// removed after this point, so the four mark arrays stay in step with them.
QString TranslateJetSql(const QString &sql)
{
    std::vector<Token> t = Tokenize(sql);

    // a&b&c: every operand wrapped once, then the & turned into ||.
    std::vector<bool> wrapStart(t.size(), false), wrapEnd(t.size(), false);
    std::vector<bool> groupStart(t.size(), false), groupEnd(t.size(), false);
    bool any = false;
    for (int i = 0; i < int(t.size()); ++i) {
        if (t[i].kind != Kind::Other || t[i].text != QLatin1String("&"))
            continue;
        const int l = PreviousSolid(t, i), r = NextSolid(t, i);
        // An & without an operand on one side stays as it is.
        if (l < 0 || r < 0)
            continue;
        auto [lf, ll] = OperandBefore(t, l);
        auto [rf, rl] = OperandAfter(t, r);
        // The marks are flags, not counts: in a&b&c, b is the right operand of the first & and the
        // left of the second, yet gets one ifnull.
        wrapStart[lf] = wrapEnd[ll] = true;
        wrapStart[rf] = wrapEnd[rl] = true;
        t[i].text = QStringLiteral("||");
        any = true;
    }
    if (any) {
        // Mark the outer bounds of each chain so that the whole concatenation is one operand.
        for (int i = 0; i < int(t.size()); ++i) {
            if (t[i].text != QLatin1String("||"))
                continue;
            // No check for -1 is needed: only the loop above makes a token "||", and only with an
            // operand on both sides. A || already in the source is two tokens of one character
            // each and is not matched here.
            int l = PreviousSolid(t, i);
            l = OperandBefore(t, l).first;
            const int prevOp = PreviousSolid(t, l);
            if (prevOp < 0 || t[prevOp].text != QLatin1String("||"))
                groupStart[l] = true;
            int r = NextSolid(t, i);
            r = OperandAfter(t, r).second;
            const int nextOp = NextSolid(t, r);
            if (nextOp < 0 || t[nextOp].text != QLatin1String("||"))
                groupEnd[r] = true;
        }
    }

    QString out;
    out.reserve(sql.size() + 32);
    for (int i = 0; i < int(t.size()); ++i) {
        // The group opens outside the wrap and closes after it, so Left(a&b,1)&c nests properly:
        // (ifnull(Left((ifnull(a,'')||ifnull(b,'')),1),'')||ifnull(c,'')).
        if (groupStart[i])
            out += QLatin1Char('(');
        if (wrapStart[i])
            out += QLatin1String("ifnull(");
        out += t[i].text;
        if (wrapEnd[i])
            out += QLatin1String(",'')");
        if (groupEnd[i])
            out += QLatin1Char(')');
    }

    // delete * from -> delete from (outside literals: a literal never starts with "delete").
    static const QRegularExpression &deleteStar = *new QRegularExpression(
        QStringLiteral("^(\\s*delete)\\s*\\*\\s*(from\\b)"), QRegularExpression::CaseInsensitiveOption);
    // The pattern is anchored to the start of the statement, so a * elsewhere, as in count(*), is
    // left alone.
    out.replace(deleteStar, QStringLiteral("\\1 \\2"));
    return out;
}

QString SqlNumber(const QString &text)
{
    const QString number = NormalizedNumberText(text);
    if (!number.isEmpty())
        return number;
    // An empty string here would silently drop the value from the statement being built; the
    // marker lets the caller test the whole text once with HasRefusedNumber.
    return QString(RefusedNumberMarker);
}

bool HasRefusedNumber(const QString &sql)
{
    return sql.contains(RefusedNumberMarker);
}

QString QuoteSqlIdentifier(const QString &name)
{
    // Quotes inside the name are doubled so that they cannot end it early: a"b becomes "a""b". The
    // replacement works on a copy, because replace changes the string it is called on.
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

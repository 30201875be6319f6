/*
 * Compiles a pattern text into one list of tokens per path component, then matches a path
 * component by component. The path is split the way the pattern was, so empty components never
 * count. Each plain component is matched by a wildcard scan with backtracking to the last "*". A
 * "**" component recursively tries every number of components it could take. A hidden name is
 * refused unless its pattern component starts with a literal dot.
 */
#include "host/glob_pattern.h"

namespace zorel::host {

namespace {

bool isSpecial(QChar c) {
    return c == u'\\' || c == u'*' || c == u'?' || c == u'[' || c == u']';
}

bool sameChar(QChar a, QChar b, Qt::CaseSensitivity cs) {
    return cs == Qt::CaseSensitive ? a == b : a.toCaseFolded() == b.toCaseFolded();
}

} // namespace

GlobPattern::GlobPattern(const QString& pattern) : m_text(pattern) {
    // Split with empty parts skipped, so "/a//b/" gives the components "a" and "b", and only the
    // leading slash is kept, as m_absolute.
    m_absolute = pattern.startsWith(u'/');
    for (const QString& part : pattern.split(u'/', Qt::SkipEmptyParts))
        m_components.append(parseComponent(part));
}

QString GlobPattern::escape(const QString& path) {
    QString escaped;
    escaped.reserve(path.size());
    for (QChar c : path) {
        // Example: "notes/[draft]*.md" becomes "notes/\[draft\]\*.md", which the parser reads back
        // as literals only.
        if (isSpecial(c))
            escaped += u'\\';
        escaped += c;
    }
    return escaped;
}

GlobPattern::Component GlobPattern::parseComponent(const QString& text) {
    Component component;
    // Only a whole component counts as "**"; inside "a**b" the stars collapse below into a single
    // "*".
    if (text == u"**") {
        component.anyDepth = true;
        return component;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A trailing backslash has no next character and falls through to the last branch as a
        // literal backslash.
        if (c == u'\\' && i + 1 < text.size()) {
            component.tokens.append({Token::Literal, text[++i], {}, false});
        } else if (c == u'?') {
            component.tokens.append({Token::AnyChar, {}, {}, false});
        } else if (c == u'*') {
            if (component.tokens.isEmpty() || component.tokens.last().kind != Token::AnyRun)
                component.tokens.append({Token::AnyRun, {}, {}, false});
        } else if (c == u'[') {
            // The search starts one past the first member, so in "[]a]" the first "]" is a member;
            // without a closing "]" the "[" is a literal.
            const qsizetype close = text.indexOf(u']', i + 2);
            if (close < 0) {
                component.tokens.append({Token::Literal, c, {}, false});
                continue;
            }
            Token token{Token::Class, {}, {}, false};
            qsizetype j = i + 1;
            if (text[j] == u'!') {
                token.negated = true;
                ++j;
            }
            for (; j < close; ++j) {
                // A range needs a character on both sides, so in "[a-]" the "-" is a member; a
                // reversed range such as "z-a" adds nothing.
                if (j + 2 < close && text[j + 1] == u'-') {
                    for (int x = text[j].unicode(); x <= text[j + 2].unicode(); ++x)
                        token.classChars += QChar(char16_t(x));
                    j += 2;
                } else {
                    token.classChars += text[j];
                }
            }
            component.tokens.append(token);
            i = close;
        } else {
            component.tokens.append({Token::Literal, c, {}, false});
        }
    }
    return component;
}

bool GlobPattern::matchToken(const Token& token, QChar c, Qt::CaseSensitivity cs) {
    switch (token.kind) {
    case Token::Literal:
        return sameChar(token.literal, c, cs);
    case Token::AnyChar:
        return true;
    case Token::Class: {
        bool inClass = false;
        for (QChar member : token.classChars)
            inClass = inClass || sameChar(member, c, cs);
        // Comparing with the negation flag flips the answer for "[!...]" without a second loop.
        return inClass != token.negated;
    }
    case Token::AnyRun:
        break;
    }
    return false;
}

bool GlobPattern::matchTokens(const QList<Token>& tokens, qsizetype t, QStringView name,
                              qsizetype n, Qt::CaseSensitivity cs) {
    // Classic wildcard matching with one backtrack point for the latest "*".
    qsizetype starToken = -1;
    qsizetype starName = 0;
    while (n < name.size()) {
        if (t < tokens.size() && tokens[t].kind == Token::AnyRun) {
            starToken = t++;
            starName = n;
        } else if (t < tokens.size() && matchToken(tokens[t], name[n], cs)) {
            ++t;
            ++n;
        } else if (starToken >= 0) {
            // On a mismatch the latest "*" takes one more character. Example: "*b" against "ab":
            // "*" first takes nothing and "b" fails on "a"; then "*" takes "a" and "b" matches
            // "b".
            t = starToken + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    // Stars left over match nothing, so "a*" also matches "a".
    while (t < tokens.size() && tokens[t].kind == Token::AnyRun)
        ++t;
    return t == tokens.size();
}

bool GlobPattern::matchComponent(const Component& component, QStringView name,
                                 Qt::CaseSensitivity cs) {
    // A class or "?" cannot match a leading dot, and neither can "*": only a first Literal token
    // ".", which "\." also gives.
    if (name.startsWith(u'.')) {
        const bool literalDot = !component.tokens.isEmpty() &&
                                component.tokens.first().kind == Token::Literal &&
                                component.tokens.first().literal == u'.';
        if (!literalDot)
            return false;
    }
    return matchTokens(component.tokens, 0, name, 0, cs);
}

bool GlobPattern::matchFrom(qsizetype p, const QList<QStringView>& names, qsizetype n,
                            Qt::CaseSensitivity cs) const {
    while (p < m_components.size()) {
        const Component& component = m_components[p];
        if (component.anyDepth) {
            // "**" takes zero or more components, none of them hidden.
            for (qsizetype k = n; k <= names.size(); ++k) {
                if (matchFrom(p + 1, names, k, cs))
                    return true;
                if (k < names.size() && names[k].startsWith(u'.'))
                    return false;
            }
            return false;
        }
        if (n >= names.size() || !matchComponent(component, names[n], cs))
            return false;
        ++p;
        ++n;
    }
    return n == names.size();
}

bool GlobPattern::matches(const QString& path, Qt::CaseSensitivity cs) const {
    return matches(path.startsWith(u'/'), QStringView(path).split(u'/', Qt::SkipEmptyParts), cs);
}

bool GlobPattern::matches(bool absolute, const QList<QStringView>& components,
                          Qt::CaseSensitivity cs) const {
    // An absolute pattern never matches a relative path, and a relative pattern never matches an
    // absolute one.
    return absolute == m_absolute && matchFrom(0, components, 0, cs);
}

} // namespace zorel::host

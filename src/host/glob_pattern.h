#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace zorel::host {

// A glob pattern over absolute paths. "?" matches one character and "*" any run of
// characters, neither of them "/", so "*" stays inside one path component; a component
// "**" matches any number of components; "[...]" is a character class ("[!...]" negated);
// a backslash makes the next character literal. A path component that begins with "."
// is matched only by a pattern component that begins with a literal ".".
class GlobPattern {
public:
    explicit GlobPattern(const QString& pattern);

    // The pattern that matches exactly `path`: every special character escaped.
    static QString escape(const QString& path);

    bool matches(const QString& path, Qt::CaseSensitivity caseSensitivity) const;
    // The same for a path already cut into its components, so that one path can be
    // matched against many patterns with a single split (and no copy of its names).
    bool matches(bool absolute, const QList<QStringView>& components,
                 Qt::CaseSensitivity caseSensitivity) const;
    const QString& text() const { return m_text; }

private:
    struct Token {
        enum Kind { Literal, AnyChar, AnyRun, Class } kind;
        QChar literal;
        QString classChars; // for Class: single characters and "a-z" ranges, flattened
        bool negated = false;
    };
    struct Component {
        bool anyDepth = false; // "**"
        QList<Token> tokens;
    };

    static Component parseComponent(const QString& text);
    static bool matchComponent(const Component& component, QStringView name,
                               Qt::CaseSensitivity cs);
    static bool matchTokens(const QList<Token>& tokens, qsizetype t, QStringView name, qsizetype n,
                            Qt::CaseSensitivity cs);
    static bool matchToken(const Token& token, QChar c, Qt::CaseSensitivity cs);
    bool matchFrom(qsizetype patternIndex, const QList<QStringView>& names, qsizetype nameIndex,
                   Qt::CaseSensitivity cs) const;

    QString m_text;
    bool m_absolute = false;
    QList<Component> m_components;
};

} // namespace zorel::host

#include "editor/format/detail/html_nesting.h"

#include <QByteArrayView>

#include <algorithm>
#include <cctype>
#include <initializer_list>

namespace zorel::editor::format {

namespace {

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isOneOf(QByteArrayView name, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* candidate) {
        return name.compare(QByteArrayView(candidate), Qt::CaseInsensitive) == 0;
    });
}

// Elements that never stay open, or that the next element of their kind (or the end of
// their parent) closes: they do not deepen the tree.
bool deepensTree(QByteArrayView name) {
    return !isOneOf(name, {"area",  "base", "br",    "col",   "embed",  "hr",       "img",
                           "input", "link", "meta",  "param", "source", "track",    "wbr",
                           "p",     "li",   "dt",    "dd",    "option", "optgroup", "tr",
                           "td",    "th",   "thead", "tbody", "tfoot",  "colgroup", "caption",
                           "rb",    "rt",   "rtc",   "rp",    "html",   "head",     "body"});
}

// Elements whose content is text up to their own end tag.
bool holdsRawText(QByteArrayView name) {
    return isOneOf(name, {"script", "style", "textarea", "title", "xmp", "iframe", "noembed",
                          "noframes", "noscript", "plaintext"});
}

class NestingBound {
public:
    NestingBound(const QByteArray& html, int maxDepth) : m_html(html), m_maxDepth(maxDepth) {}

    QByteArray run() {
        const qsizetype size = m_html.size();
        qsizetype copied = 0; // what is in m_result, or would be when nothing changes
        for (qsizetype pos = m_html.indexOf('<'); pos >= 0 && pos < size;
             pos = m_html.indexOf('<', pos)) {
            if (QByteArrayView(m_html).sliced(pos).startsWith("<!--")) {
                const qsizetype end = m_html.indexOf("-->", pos + 4);
                pos = end < 0 ? size : end + 3;
                continue;
            }
            const bool closing = pos + 1 < size && m_html[pos + 1] == '/';
            const qsizetype nameStart = pos + (closing ? 2 : 1);
            if (nameStart >= size || !isAsciiLetter(m_html[nameStart])) {
                ++pos;
                continue;
            }
            qsizetype nameEnd = nameStart;
            while (nameEnd < size && std::isalnum(static_cast<unsigned char>(m_html[nameEnd])))
                ++nameEnd;
            const QByteArrayView name =
                QByteArrayView(m_html).sliced(nameStart, nameEnd - nameStart);
            const qsizetype tagEnd = endOfTag(nameEnd);
            if (closing) {
                if (deepensTree(name)) {
                    if (m_dropped > 0) {
                        --m_dropped;
                        drop(copied, pos, tagEnd);
                    } else {
                        m_depth = std::max(0, m_depth - 1);
                    }
                }
                pos = tagEnd;
                continue;
            }
            const bool selfClosing = tagEnd >= 2 && m_html[tagEnd - 2] == '/';
            if (holdsRawText(name)) {
                pos = endOfRawText(name, tagEnd);
                continue;
            }
            if (deepensTree(name) && !selfClosing) {
                if (m_depth < m_maxDepth) {
                    ++m_depth;
                } else {
                    ++m_dropped;
                    drop(copied, pos, tagEnd);
                }
            }
            pos = tagEnd;
        }
        if (copied == 0)
            return m_html;
        m_result += QByteArrayView(m_html).sliced(copied);
        return m_result;
    }

private:
    // Leaves the tag in [start, end) out of the result, which holds the HTML up to `copied`.
    void drop(qsizetype& copied, qsizetype start, qsizetype end) {
        if (m_result.isEmpty())
            m_result.reserve(m_html.size());
        m_result += QByteArrayView(m_html).sliced(copied, start - copied);
        copied = end;
    }

    // Just past the ">" that ends the tag whose name ends at `from`, quoted attribute
    // values skipped (a quote starts one only right after "=").
    qsizetype endOfTag(qsizetype from) const {
        char quote = 0;
        char previous = 0; // the last character other than white space
        for (qsizetype pos = from; pos < m_html.size(); ++pos) {
            const char c = m_html[pos];
            if (quote) {
                if (c == quote)
                    quote = 0;
                continue;
            }
            if ((c == '"' || c == '\'') && previous == '=')
                quote = c;
            else if (c == '>')
                return pos + 1;
            if (!std::isspace(static_cast<unsigned char>(c)))
                previous = c;
        }
        return m_html.size();
    }

    qsizetype endOfRawText(QByteArrayView name, qsizetype from) const {
        const QByteArray endTag = "</" + name.toByteArray();
        for (qsizetype pos = m_html.indexOf("</", from); pos >= 0;
             pos = m_html.indexOf("</", pos + 2)) {
            if (QByteArrayView(m_html)
                    .sliced(pos)
                    .first(std::min(m_html.size() - pos, endTag.size()))
                    .compare(endTag, Qt::CaseInsensitive) == 0)
                return endOfTag(pos + endTag.size());
        }
        return m_html.size();
    }

    const QByteArray& m_html;
    const int m_maxDepth;
    int m_depth = 0;
    int m_dropped = 0; // start tags left out whose end tags are still to come
    QByteArray m_result;
};

} // namespace

QByteArray withBoundedNesting(const QByteArray& html, int maxDepth) {
    return NestingBound(html, maxDepth).run();
}

} // namespace zorel::editor::format

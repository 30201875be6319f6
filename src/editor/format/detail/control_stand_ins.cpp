#include "editor/format/detail/control_stand_ins.h"

#include <QRegularExpression>

namespace zorel::editor::format {

namespace {

constexpr char16_t firstControl = 0x80;
constexpr char16_t lastControl = 0x9F;
constexpr char16_t firstStandIn = 0xF780;

// In UTF-8 a C1 control is 0xC2 followed by 0x80 to 0x9F; its stand-in is 0xEF 0x9E
// followed by the same byte.
constexpr char controlLead = char(0xC2);
constexpr char standInLead[] = "\xEF\x9E";

bool isControlTail(char byte) {
    const auto value = static_cast<unsigned char>(byte);
    return value >= firstControl && value <= lastControl;
}

// Whether the HTML holds a character of the stand-ins' range, as it is or as a reference
// (raw inline HTML passes references through).
bool holdsStandIn(const QByteArray& utf8) {
    for (qsizetype at = utf8.indexOf(standInLead); at >= 0; at = utf8.indexOf(standInLead, at + 1))
        if (at + 2 < utf8.size() && isControlTail(utf8[at + 2]))
            return true;
    if (!utf8.contains("&#"))
        return false;
    static const QRegularExpression reference(
        QStringLiteral("&#(?:[xX]0*[fF]7[89][0-9a-fA-F]|0*(?:633[6-8][0-9]|6339[01]))(?![0-9])"));
    return reference.match(QString::fromUtf8(utf8)).hasMatch();
}

void restoreIn(QString& text) {
    for (QChar& c : text)
        if (c.unicode() >= firstStandIn &&
            c.unicode() <= firstStandIn + (lastControl - firstControl))
            c = QChar(char16_t(c.unicode() - firstStandIn + firstControl));
}

} // namespace

bool replaceC1ControlsByStandIns(QByteArray& utf8Html) {
    qsizetype at = utf8Html.indexOf(controlLead);
    while (at >= 0 && !(at + 1 < utf8Html.size() && isControlTail(utf8Html[at + 1])))
        at = utf8Html.indexOf(controlLead, at + 1);
    if (at < 0 || holdsStandIn(utf8Html))
        return false;
    QByteArray replaced;
    replaced.reserve(utf8Html.size() + 64);
    qsizetype copied = 0;
    for (; at >= 0; at = utf8Html.indexOf(controlLead, at + 1)) {
        if (at + 1 >= utf8Html.size() || !isControlTail(utf8Html[at + 1]))
            continue;
        replaced += QByteArrayView(utf8Html).sliced(copied, at - copied);
        replaced += standInLead;
        replaced += utf8Html[at + 1];
        copied = at + 2;
    }
    replaced += QByteArrayView(utf8Html).sliced(copied);
    utf8Html = std::move(replaced);
    return true;
}

void restoreC1Controls(HtmlTree& tree) {
    restoreIn(tree.text);
    for (HtmlTree::Attribute& attribute : tree.attributes)
        restoreIn(attribute.value);
}

} // namespace zorel::editor::format

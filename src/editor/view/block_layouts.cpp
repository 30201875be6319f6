/*
 * Keeps a tree of BlockBox layouts in step with the document and lays out only what is needed.
 * makeBox builds boxes for a node tree, resize and arrange give them widths and positions, and
 * reconcile matches a new document against the boxes so that shared nodes keep theirs. Text blocks
 * start with an estimated height and get real layout lazily, through layOutRange for the visible
 * band or layOutAt for one position; height changes push later siblings down and are reported as a
 * shift for what lies above the view. Each change widens a damage band that takeDamage hands out
 * and resets, and the lookup functions walk the same tree to turn document positions into placed
 * boxes.
 */
#include "editor/view/block_layouts.h"

#include "editor/view/image_cache.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <limits>

namespace zorel::editor::view {

namespace {

constexpr double codeBorder = 1;
// Serves both as the bottom of open-ended damage and as the reset value of an empty damage band.
constexpr double infinity = std::numeric_limits<double>::infinity();
// A picture the document cannot show (an address on the network, say) keeps a small box.
constexpr double missingImageHeight = 24;
// Height given to an image whose picture is not loaded and whose attributes lack a usable size.
constexpr double estimatedImageHeight = 240;
// How many blocks are laid out before those far from the view release their text.
constexpr int layoutsBeforeSweep = 1500;

BoxKind kindOf(const Node& node) {
    if (node.isTextblock())
        return BoxKind::Text;
    if (node.type() == NodeType::HorizontalRule)
        return BoxKind::Rule;
    if (node.type() == NodeType::Image)
        return BoxKind::Image;
    return BoxKind::Container;
}

bool isList(const Node& node) {
    return node.type() == NodeType::BulletList || node.type() == NodeType::OrderedList;
}

} // namespace

// Tells the items of a list whether the list is tight; true when that changed for any.
bool BlockLayouts::markTightItems(BlockBox& list) {
    if (!isList(list.node))
        return false;
    // A list without a tight attribute counts as tight.
    const bool tight = list.node.attrs().value(QLatin1String("tight")).toBool(true);
    bool changed = false;
    for (auto& item : list.children) {
        if (item->tightItem != tight) {
            item->tightItem = tight;
            changed = true;
        }
    }
    return changed;
}

// Binary search over the children's offsets, which placeChild keeps increasing: with offsets 0, 5
// and 12, targets 5 to 11 give 1 and anything below 5 gives 0. A box without children also gives
// 0, so callers check for children first.
int BlockBox::childIndexAtOffset(int target) const {
    auto it = std::upper_bound(children.begin(), children.end(), target,
                               [](int value, const auto& child) { return value < child->offset; });
    return std::max(0, int(it - children.begin()) - 1);
}

// Returns the child count when no child reaches below target; relies on children being placed top
// to bottom.
int BlockBox::childIndexAtY(double target) const {
    auto it = std::lower_bound(
        children.begin(), children.end(), target,
        [](const auto& child, double value) { return child->y + child->height <= value; });
    return int(it - children.begin());
}

BlockLayouts::BlockLayouts(const EditorViewStyle& style, ImageCache& images)
    : m_style(style), m_images(images) {}

BlockLayouts::~BlockLayouts() = default;

BlockLook BlockLayouts::lookFor(const BlockBox& box) const {
    const Node& node = box.node;
    // Plain-text blocks use the code font at the code size; headings clamp a missing or
    // out-of-range level into 1 to 6 to pick their style; any other text block uses body text,
    // muted inside a quote.
    if (isPlainTextBlockType(node.type())) {
        const QFont font = m_style.codeFont(m_style.codeBlockPx);
        return {font, m_style.bodyText, m_style.codeBlockPx * m_style.codeLineHeight, false, true};
    }
    if (node.type() == NodeType::Heading) {
        const int level = std::clamp(node.attrs().value(QLatin1String("level")).toInt(1), 1, 6);
        const auto& heading = m_style.headings[level - 1];
        const double px = heading.sizeRem * EditorViewStyle::rem;
        return {m_style.textFont(px, heading.weight), m_style.headingText, px * m_style.lineHeight,
                true, false};
    }
    return {m_style.textFont(m_style.bodyPx), box.quoted ? m_style.mutedText : m_style.bodyText,
            m_style.bodyPx * m_style.lineHeight, true, false};
}

// Builds the box and, for containers, every box below it; geometry stays zero until resize and
// arrange run, which setDocument and reconcileChildren do right after.
std::unique_ptr<BlockBox> BlockLayouts::makeBox(const Node& node, Quoting quoting) {
    auto box = std::make_unique<BlockBox>(node);
    box->quoted = quoting == Quoting::Inside;
    box->kind = kindOf(node);
    switch (node.type()) {
    case NodeType::Blockquote:
        box->padding = QMarginsF(m_style.quoteBar + m_style.quotePaddingX, m_style.quotePaddingY,
                                 m_style.quotePaddingX, m_style.quotePaddingY);
        break;
    case NodeType::BulletList:
    case NodeType::OrderedList:
        box->padding = QMarginsF(m_style.listIndent, 0, 0, 0);
        break;
    case NodeType::CodeBlock: {
        const double x = m_style.codePaddingX + codeBorder;
        const double y = m_style.codePaddingY + codeBorder;
        box->padding = QMarginsF(x, y, x, y);
        break;
    }
    case NodeType::SourceBlock: {
        // Room above the text for the label that names what the source is.
        const double x = m_style.codePaddingX + codeBorder;
        const double y = m_style.codePaddingY + codeBorder;
        // The label adds one line of label text to the top padding.
        box->padding = QMarginsF(x, y + m_style.sourceLabelPx * m_style.lineHeight, x, y);
        break;
    }
    default:
        break;
    }
    if (box->kind == BoxKind::Container) {
        box->children.reserve(size_t(node.childCount()));
        // A child is quoted inside a blockquote and anywhere below one.
        const Quoting children =
            box->quoted || node.type() == NodeType::Blockquote ? Quoting::Inside : Quoting::Outside;
        for (const Node& child : node.content())
            box->children.push_back(makeBox(child, children));
        markTightItems(*box);
    }
    return box;
}

void BlockLayouts::setDocument(const Node& doc) {
    // The first document builds the whole tree at the current width and damages everything.
    if (!m_root) {
        m_root = makeBox(doc, Quoting::Outside);
        resize(*m_root, m_width);
        damage(0, infinity);
        return;
    }
    // Later documents are reconciled only when the root is a different node instance, with the
    // root taken to stand at the top of the document.
    if (!m_root->node.sameInstance(doc))
        reconcile(*m_root, doc, 0);
}

void BlockLayouts::damage(double top, double bottom) {
    m_damageTop = std::min(m_damageTop, top);
    m_damageBottom = std::max(m_damageBottom, bottom);
}

std::optional<std::pair<double, double>> BlockLayouts::takeDamage() {
    // An empty band, as left by the reset below, has its top above its bottom.
    if (m_damageTop > m_damageBottom)
        return std::nullopt;
    const std::pair<double, double> band{m_damageTop, m_damageBottom};
    m_damageTop = infinity;
    m_damageBottom = -infinity;
    return band;
}

void BlockLayouts::setWidth(double width) {
    // A width below 1 is treated as 1, and an unchanged width does nothing.
    width = std::max(1.0, width);
    if (width == m_width)
        return;
    m_width = width;
    if (m_root)
        resize(*m_root, width);
    damage(0, infinity);
}

// Gives a box a new width: its text must be laid out again, and until then its height is
// the old height, which is the best estimate there is.
void BlockLayouts::resize(BlockBox& box, double width) {
    box.width = width;
    switch (box.kind) {
    // A container passes its content width down, then restacks its children since their heights
    // may have changed.
    case BoxKind::Container:
        for (auto& child : box.children)
            resize(*child, box.contentWidth());
        arrange(box, 0);
        return;
    case BoxKind::Text:
        // A text block drops its layout; a new box, whose height is still zero, gets an estimate,
        // while any other keeps its old height.
        box.text.reset();
        if (box.height == 0)
            box.height = estimateTextHeight(box);
        return;
    case BoxKind::Image:
    case BoxKind::Rule:
        measureLeaf(box);
        return;
    }
}

// `top` is where the box stands in the document; what a change may repaint is recorded
// from it.
bool BlockLayouts::reconcile(BlockBox& box, const Node& node, double top) {
    const double before = box.height;
    // A leaf's old area is damaged first, since its content may change even when its height does
    // not.
    if (box.kind != BoxKind::Container)
        damage(top, top + box.height);
    switch (box.kind) {
    case BoxKind::Container:
        box.node = node;
        reconcileChildren(box, node, top + box.padding.top());
        // When a list's tightness flipped, its items place their blocks with new gaps, so each
        // item and then the list is restacked and everything below repaints.
        if (markTightItems(box)) {
            for (auto& item : box.children)
                arrange(*item, 0);
            arrange(box, 0);
            damage(top, infinity);
        }
        break;
    case BoxKind::Text: {
        // A text block whose type and attributes are unchanged keeps its old height as the
        // estimate; only a change of look re-estimates it.
        const bool lookChanged = box.node.type() != node.type() || box.node.attrs() != node.attrs();
        box.node = node;
        box.text.reset();
        if (lookChanged)
            box.height = estimateTextHeight(box);
        break;
    }
    case BoxKind::Image:
        // Changed attributes force the picture to be loaded again; until then measuring falls back
        // to the size attributes.
        if (box.node.attrs() != node.attrs())
            box.imageLoaded = false;
        box.node = node;
        measureLeaf(box);
        break;
    case BoxKind::Rule:
        box.node = node;
        break;
    }
    // A height change damages everything below the box; the result reports it to the calling
    // level.
    if (box.height != before)
        damage(top, infinity);
    return box.height != before;
}

// Matches the children to the new node's: those it shares at the start and the end keep
// their boxes untouched, the changed ones between are reconciled in place (or made anew),
// and the boxes after them only move.
void BlockLayouts::reconcileChildren(BlockBox& box, const Node& node, double contentTop) {
    auto& children = box.children;
    const int oldCount = int(children.size());
    const int newCount = node.childCount();
    // Children that are the same node instances at both ends keep their boxes untouched. Example:
    // old children A B C D and new A X Y D give a prefix of 1, a suffix of 1 and middles of 2 and
    // 2.
    int prefix = 0;
    while (prefix < std::min(oldCount, newCount) &&
           children[size_t(prefix)]->node.sameInstance(node.child(prefix)))
        ++prefix;
    int suffix = 0;
    // Bounded so that the suffix never overlaps the prefix.
    while (suffix < std::min(oldCount, newCount) - prefix &&
           children[size_t(oldCount - 1 - suffix)]->node.sameInstance(
               node.child(newCount - 1 - suffix)))
        ++suffix;
    const int oldMiddle = oldCount - prefix - suffix;
    const int newMiddle = newCount - prefix - suffix;
    const Quoting quoting =
        box.quoted || box.node.type() == NodeType::Blockquote ? Quoting::Inside : Quoting::Outside;
    auto fresh = [&](const Node& child) {
        auto made = makeBox(child, quoting);
        resize(*made, box.contentWidth());
        return made;
    };
    const int paired = std::min(oldMiddle, newMiddle);
    // Middle children pair up by index: a box of the same node type is reconciled in place, any
    // other is replaced by a fresh box sized to the content width.
    for (int i = prefix; i < prefix + paired; ++i) {
        const Node& child = node.child(i);
        auto& existing = children[size_t(i)];
        if (existing->node.type() == child.type()) {
            reconcile(*existing, child, contentTop + existing->y);
        } else {
            damage(contentTop + existing->y, infinity);
            existing = fresh(child);
        }
    }
    // When the count changes, damage starts at the last kept child before the middle, or at the
    // top when there is none.
    if (oldMiddle != newMiddle) {
        const double at = prefix == 0 ? 0 : children[size_t(prefix - 1)]->y;
        damage(contentTop + at, infinity);
    }
    // Extra new children go in after the paired ones; surplus old boxes are erased.
    if (newMiddle > oldMiddle) {
        std::vector<std::unique_ptr<BlockBox>> added;
        for (int i = prefix + paired; i < prefix + newMiddle; ++i)
            added.push_back(fresh(node.child(i)));
        children.insert(children.begin() + prefix + paired, std::make_move_iterator(added.begin()),
                        std::make_move_iterator(added.end()));
    } else if (oldMiddle > newMiddle) {
        children.erase(children.begin() + prefix + paired, children.begin() + prefix + oldMiddle);
    }
    // Places the middle children and moves the suffix by however far its first box moved; a
    // nonzero move implies a box exists at that index.
    if (arrangeChanged(box, prefix, prefix + newMiddle) != 0)
        damage(contentTop + children[size_t(prefix + newMiddle)]->y, infinity);
}

double BlockLayouts::estimateTextHeight(const BlockBox& box) const {
    const BlockLook look = lookFor(box);
    const double textWidth = std::max(1.0, box.contentWidth());
    // Code counts one line per newline plus one; other text assumes each unit of content size
    // takes half the font's pixel size. Example: content size 200 at 16 px is 1600 px, which at a
    // 600 px width rounds up to 3 lines.
    int lines = 1;
    if (look.code) {
        for (const Node& child : box.node.content())
            if (child.isText())
                lines += int(child.textValue().count(u'\n'));
    } else {
        const double averageAdvance = look.font.pixelSize() * 0.5;
        const double textLength = box.node.content().size() * averageAdvance;
        lines = std::max(1, int(std::ceil(textLength / textWidth)));
    }
    // Padding is added because box heights cover the whole box, not just its content.
    return lines * look.lineHeight + box.padding.top() + box.padding.bottom();
}

void BlockLayouts::measureLeaf(BlockBox& box) {
    if (box.kind == BoxKind::Rule) {
        // A rule is its margin above and below plus one pixel of line.
        box.height = 2 * m_style.ruleMargin + 1;
        return;
    }
    // An image: its picture scaled down to the column, never up.
    if (!box.imageLoaded) {
        // Before loading, width and height attributes, read as text, give the height scaled down
        // to the box: 1200 by 800 in a 600 px box gives 400. Without both, the fixed estimate is
        // used.
        const auto& attrs = box.node.attrs();
        const double w = attrs.value(QLatin1String("width")).toString().toDouble();
        const double h = attrs.value(QLatin1String("height")).toString().toDouble();
        box.height = (w > 0 && h > 0) ? h * std::min(1.0, box.width / w) : estimatedImageHeight;
        return;
    }
    // A loaded picture that came back null keeps the small box.
    if (box.image.isNull()) {
        box.height = missingImageHeight;
        return;
    }
    const QSizeF natural = m_images.displaySize(box.image);
    // The natural width counts as at least 1 for the division, and the height is rounded to whole
    // pixels.
    const double scale = std::min(1.0, box.width / std::max(1.0, natural.width()));
    box.height = std::round(natural.height() * scale);
}

bool BlockLayouts::layOutLeaf(BlockBox& box) {
    const double before = box.height;
    if (box.kind == BoxKind::Text) {
        // Each text layout counts toward the next sweep in layOutRange.
        box.text =
            std::make_unique<TextBlockLayout>(box.node, lookFor(box), m_style, box.contentWidth());
        ++m_layoutsSinceSweep;
        box.height = box.text->height() + box.padding.top() + box.padding.bottom();
    } else if (box.kind == BoxKind::Image) {
        // The picture comes from the image cache by its src attribute; once the flag is set it is
        // not fetched again until reconcile clears it.
        box.image = m_images.image(box.node.attrs().value(QLatin1String("src")).toString());
        box.imageLoaded = true;
        measureLeaf(box);
    }
    return box.height != before;
}

// Places one child below the one before it, with the margins between them, and at its
// document offset.
void BlockLayouts::placeChild(BlockBox& container, int index) {
    // Needs the child before it already placed, since y and offset are built from it; arrange and
    // arrangeChanged go in index order for this reason.
    BlockBox& child = *container.children[size_t(index)];
    child.x = 0;
    switch (child.node.type()) {
    case NodeType::Heading: {
        const int level =
            std::clamp(child.node.attrs().value(QLatin1String("level")).toInt(1), 1, 6);
        child.marginTop = m_style.headings[level - 1].above * EditorViewStyle::rem;
        child.marginBottom = m_style.headings[level - 1].below * EditorViewStyle::rem;
        break;
    }
    case NodeType::Blockquote:
        child.marginTop = child.marginBottom = m_style.quoteMargin;
        break;
    case NodeType::Image:
        child.marginTop = child.marginBottom = m_style.imageMargin;
        break;
    case NodeType::HorizontalRule:
    case NodeType::ListItem:
        child.marginTop = child.marginBottom = 0;
        break;
    default:
        // Blocks inside an item of a tight list sit close together.
        child.marginTop = 0;
        // The container here is the parent box, so plain blocks inside an item of a tight list get
        // the smaller gap.
        child.marginBottom = container.tightItem ? m_style.itemGap : m_style.blockGap;
        break;
    }
    if (index == 0) {
        child.y = 0;
        child.offset = 0;
        return;
    }
    const BlockBox& before = *container.children[size_t(index - 1)];
    // Items of a list are spaced by the gap their tightness picks, ignoring margins; elsewhere
    // adjacent margins collapse to the larger one.
    const double gap = isList(container.node)
                           ? (child.tightItem ? m_style.itemGap : m_style.blockGap)
                           : std::max(before.marginBottom, child.marginTop);
    child.y = before.y + before.height + gap;
    // Offsets add up node sizes, so each child's offset is where it starts in its parent's
    // content.
    child.offset = before.offset + before.node.nodeSize();
}

void BlockLayouts::arrange(BlockBox& container, int fromIndex) {
    for (int i = std::max(0, fromIndex); i < int(container.children.size()); ++i)
        placeChild(container, i);
    updateHeight(container);
}

void BlockLayouts::updateHeight(BlockBox& container) {
    const auto& children = container.children;
    // The last child's bottom margin is not part of the height; only padding is added.
    const double contentHeight =
        children.empty() ? 0 : children.back()->y + children.back()->height;
    container.height = container.padding.top() + contentHeight + container.padding.bottom();
}

// Places the child at `index` again and moves every child after it by as much as it moved:
// their spacing among themselves did not change.
double BlockLayouts::shiftFrom(BlockBox& container, int index) {
    auto& children = container.children;
    // Past the last child only the height needs updating, and nothing moved.
    if (index >= int(children.size())) {
        updateHeight(container);
        return 0;
    }
    BlockBox& first = *children[size_t(index)];
    const double oldY = first.y;
    const int oldOffset = first.offset;
    placeChild(container, index);
    const double dy = first.y - oldY;
    const int dOffset = first.offset - oldOffset;
    if (dy != 0 || dOffset != 0) {
        for (size_t i = size_t(index) + 1; i < children.size(); ++i) {
            children[i]->y += dy;
            children[i]->offset += dOffset;
        }
    }
    updateHeight(container);
    // The distance moved lets callers decide whether anything below must repaint.
    return dy;
}

// Only children in [from, to) are placed afresh; those after follow by a single shift.
double BlockLayouts::arrangeChanged(BlockBox& container, int from, int to) {
    for (int i = std::max(0, from); i < std::min(to, int(container.children.size())); ++i)
        placeChild(container, i);
    return shiftFrom(container, to);
}

// top and bottom are document coordinates; the result is how much boxes above top grew, so the
// caller can keep the visible content where it was.
double BlockLayouts::layOutRange(double top, double bottom) {
    if (!m_root)
        return 0;
    const double shift = layOutChildren(*m_root, m_root->padding.top(), top, bottom);
    // Text laid out far from where the view stands goes again after a while (its height
    // stays), so that reading through a long note does not keep every line in memory.
    if (m_layoutsSinceSweep > layoutsBeforeSweep) {
        // The kept window reaches four times the view, at least 4000 px, beyond each side, in
        // coordinates after the shift: an 800 px view keeps 4000 px above and below.
        const double keep = std::max(bottom - top, 1000.0) * 4;
        releaseText(*m_root, m_root->padding.top(), top + shift - keep, bottom + shift + keep);
        m_layoutsSinceSweep = 0;
    }
    return shift;
}

void BlockLayouts::releaseText(BlockBox& container, double contentTop, double top, double bottom) {
    for (auto& child : container.children) {
        const double childTop = contentTop + child->y;
        // Containers are always searched, since their children may lie outside the window even
        // when they do not; a leaf loses its layout only when wholly outside and without preedit
        // text.
        const bool far = childTop + child->height < top || childTop > bottom;
        if (child->kind == BoxKind::Container)
            releaseText(*child, childTop + child->padding.top(), top, bottom);
        else if (far && child->text && child->text->preeditOffset() < 0)
            child->text.reset();
    }
}

double BlockLayouts::layOutChildren(BlockBox& container, double contentTop, double top,
                                    double bottom) {
    double shift = 0;
    // Children below one that grew move down by the growth so far; their spacing stays.
    double moved = 0;
    auto& children = container.children;
    // Starts at the first child reaching below top; the ones before it are above the band and
    // untouched.
    size_t i = size_t(container.childIndexAtY(top - contentTop));
    for (; i < children.size(); ++i) {
        BlockBox& child = *children[i];
        // moved is applied before the check, so the child that stops the loop is already shifted
        // and the tail loop starts after it.
        child.y += moved;
        const double childTop = contentTop + child.y;
        if (childTop >= bottom) {
            ++i;
            break;
        }
        const double before = child.height;
        if (child.kind == BoxKind::Container) {
            shift += layOutChildren(child, childTop + child.padding.top(), top, bottom);
        } else if (child.needsLayout()) {
            layOutLeaf(child);
            // Growth of a box starting above the band is what moves the content in view.
            if (childTop < top)
                shift += child.height - before;
            // A changed height repaints everything below; otherwise only the box itself.
            damage(childTop, child.height != before ? infinity : childTop + child.height);
        }
        moved += child.height - before;
    }
    // Children below the band get the total growth and the container its new height; a container's
    // growth is then picked up by its parent's loop.
    if (moved != 0) {
        for (; i < children.size(); ++i)
            children[i]->y += moved;
        updateHeight(container);
    }
    return shift;
}

} // namespace zorel::editor::view

namespace zorel::editor::view {

namespace {

bool isLeafBox(const BlockBox& box) {
    return box.kind != BoxKind::Container;
}

QPointF contentOrigin(const BlockBox& box, QPointF origin) {
    return origin + QPointF(box.padding.left(), box.padding.top());
}

// Visits, in document order and at every depth, each box from the first reaching below top to the
// last starting above bottom, with its origin and its document start; a container's content starts
// one position after its start, past its opening token.
void visitIn(const BlockBox& container, QPointF origin, int contentStart, int depth, double top,
             double bottom, const std::function<void(const PlacedBox&)>& visit) {
    const auto& children = container.children;
    for (int i = container.childIndexAtY(top - origin.y()); i < int(children.size()); ++i) {
        const BlockBox& child = *children[size_t(i)];
        const QPointF childOrigin = origin + QPointF(child.x, child.y);
        if (childOrigin.y() >= bottom)
            break;
        const int start = contentStart + child.offset;
        visit({&child, childOrigin, start, depth, &container, i});
        if (child.kind == BoxKind::Container)
            visitIn(child, contentOrigin(child, childOrigin), start + 1, depth + 1, top, bottom,
                    visit);
    }
}

// First leaf starting at or after minStart in document order: children ending at or before
// minStart are skipped, and a leaf starting before it, which contains it, is passed over.
std::optional<PlacedBox> firstLeafFrom(const BlockBox& container, QPointF origin, int contentStart,
                                       int depth, int minStart) {
    const auto& children = container.children;
    for (int i = container.childIndexAtOffset(minStart - contentStart); i < int(children.size());
         ++i) {
        const BlockBox& child = *children[size_t(i)];
        const int start = contentStart + child.offset;
        if (start + child.node.nodeSize() <= minStart)
            continue;
        const QPointF childOrigin = origin + QPointF(child.x, child.y);
        if (isLeafBox(child)) {
            if (start >= minStart)
                return PlacedBox{&child, childOrigin, start, depth, &container, i};
            continue;
        }
        if (auto found = firstLeafFrom(child, contentOrigin(child, childOrigin), start + 1,
                                       depth + 1, minStart))
            return found;
    }
    return std::nullopt;
}

// The mirror search: the last leaf ending at or before maxEnd, going backwards from the child at
// maxEnd.
std::optional<PlacedBox> lastLeafBefore(const BlockBox& container, QPointF origin, int contentStart,
                                        int depth, int maxEnd) {
    const auto& children = container.children;
    if (children.empty())
        return std::nullopt;
    for (int i = container.childIndexAtOffset(maxEnd - contentStart); i >= 0; --i) {
        const BlockBox& child = *children[size_t(i)];
        const int start = contentStart + child.offset;
        if (start >= maxEnd)
            continue;
        const QPointF childOrigin = origin + QPointF(child.x, child.y);
        if (isLeafBox(child)) {
            if (start + child.node.nodeSize() <= maxEnd)
                return PlacedBox{&child, childOrigin, start, depth, &container, i};
            continue;
        }
        if (auto found = lastLeafBefore(child, contentOrigin(child, childOrigin), start + 1,
                                        depth + 1, maxEnd))
            return found;
    }
    return std::nullopt;
}

} // namespace

void BlockLayouts::forEachIn(double top, double bottom,
                             const std::function<void(const PlacedBox&)>& visit) const {
    // The root is the document, whose content starts at position 0.
    if (m_root)
        visitIn(*m_root, contentOrigin(*m_root, QPointF()), 0, 0, top, bottom, visit);
}

// Descends by offset to the deepest box holding pos. A text block or container holds it only
// strictly inside its tokens, while an image or rule also holds the position just before it: a
// paragraph starting at 10 with size 7 is found for 11 to 16 but not for 10. On a boundary the
// deepest container found so far, or none, is returned.
std::optional<PlacedBox> BlockLayouts::boxAt(int pos) const {
    if (!m_root)
        return std::nullopt;
    std::optional<PlacedBox> found;
    const BlockBox* container = m_root.get();
    QPointF origin = contentOrigin(*m_root, QPointF());
    int contentStart = 0;
    int depth = 0;
    while (!container->children.empty()) {
        const int index = container->childIndexAtOffset(pos - contentStart);
        const BlockBox& child = *container->children[size_t(index)];
        const int start = contentStart + child.offset;
        const int end = start + child.node.nodeSize();
        const QPointF childOrigin = origin + QPointF(child.x, child.y);
        const PlacedBox placed{&child, childOrigin, start, depth, container, index};
        if (isLeafBox(child) && child.kind != BoxKind::Text)
            return pos >= start && pos < end ? std::optional(placed) : found;
        if (pos <= start || pos >= end)
            return found;
        found = placed;
        if (child.kind == BoxKind::Text)
            return found;
        container = &child;
        origin = contentOrigin(child, childOrigin);
        contentStart = start + 1;
        ++depth;
    }
    return found;
}

std::optional<PlacedBox> BlockLayouts::textBlockAt(int pos) const {
    auto found = boxAt(pos);
    if (found && found->box->kind == BoxKind::Text)
        return found;
    return std::nullopt;
}

// A dir above zero searches forward from pos, any other value backwards.
std::optional<PlacedBox> BlockLayouts::nextLeafBox(int pos, int dir) const {
    if (!m_root)
        return std::nullopt;
    const QPointF origin = contentOrigin(*m_root, QPointF());
    return dir > 0 ? firstLeafFrom(*m_root, origin, 0, 0, pos)
                   : lastLeafBefore(*m_root, origin, 0, 0, pos);
}

double BlockLayouts::layOutAt(int pos, double viewTop) {
    if (!m_root)
        return 0;
    return layOutAtIn(*m_root, m_root->padding.top(), 0, pos, viewTop);
}

// Lays out only the leaf on the path to pos. A height change moves later siblings and updates the
// container's height, which the level above sees as its own child's change, so it climbs to the
// root; the returned shift counts only a leaf starting above viewTop.
double BlockLayouts::layOutAtIn(BlockBox& container, double contentTop, int contentStart, int pos,
                                double viewTop) {
    if (container.children.empty())
        return 0;
    const int index = container.childIndexAtOffset(pos - contentStart);
    BlockBox& child = *container.children[size_t(index)];
    const int start = contentStart + child.offset;
    const double childTop = contentTop + child.y;
    const double before = child.height;
    double shift = 0;
    if (child.kind == BoxKind::Container) {
        // A container is entered only when pos lies strictly inside it.
        if (pos > start && pos < start + child.node.nodeSize())
            shift = layOutAtIn(child, childTop + child.padding.top(), start + 1, pos, viewTop);
    } else if (child.needsLayout()) {
        layOutLeaf(child);
        if (childTop < viewTop)
            shift = child.height - before;
        damage(childTop, child.height != before ? infinity : childTop + child.height);
    }
    if (child.height != before)
        shiftFrom(container, index + 1);
    return shift;
}

void BlockLayouts::changeTextBlockAt(
    int pos, const std::function<bool(BlockBox&, int contentStart)>& change) {
    if (m_root)
        changeIn(*m_root, m_root->padding.top(), 0, pos, change);
}

// Finds the text block strictly containing pos and lets change edit it, given where the block's
// content starts; change returns whether the box must repaint. A height change at any level moves
// later siblings and damages everything below.
void BlockLayouts::changeIn(BlockBox& container, double contentTop, int contentStart, int pos,
                            const std::function<bool(BlockBox&, int contentStart)>& change) {
    if (container.children.empty())
        return;
    const int index = container.childIndexAtOffset(pos - contentStart);
    BlockBox& child = *container.children[size_t(index)];
    const int start = contentStart + child.offset;
    if (pos <= start || pos >= start + child.node.nodeSize())
        return;
    const double childTop = contentTop + child.y;
    const double before = child.height;
    if (child.kind == BoxKind::Container) {
        changeIn(child, childTop + child.padding.top(), start + 1, pos, change);
    } else if (child.kind == BoxKind::Text) {
        if (change(child, start + 1))
            damage(childTop, childTop + std::max(before, child.height));
    }
    if (child.height != before) {
        shiftFrom(container, index + 1);
        damage(childTop, infinity);
    }
}

void BlockLayouts::scrollCodeBlockTo(int pos) {
    // Keeps the caret 8 px inside either edge of a laid-out plain-text block. Example: 400 px
    // visible, scrolled 0, caret at 450: 450 exceeds 392, so the scroll becomes 58, then is
    // clamped between 0 and the text width past the visible part plus the margin.
    changeTextBlockAt(pos, [&](BlockBox& box, int contentStart) {
        if (!isPlainTextBlockType(box.node.type()) || !box.text)
            return false;
        constexpr double margin = 8;
        const double visible = box.contentWidth();
        const double x = box.text->caretRect(pos - contentStart).left();
        double scroll = box.scrollX;
        if (x - scroll < margin)
            scroll = x - margin;
        else if (x - scroll > visible - margin)
            scroll = x - visible + margin;
        const double limit = std::max(0.0, box.text->naturalWidth() - visible + margin);
        const double before = box.scrollX;
        box.scrollX = std::clamp(scroll, 0.0, limit);
        return box.scrollX != before;
    });
}

bool BlockLayouts::scrollCodeBlockBy(int pos, double dx) {
    bool moved = false;
    changeTextBlockAt(pos, [&](BlockBox& box, int) {
        if (!isPlainTextBlockType(box.node.type()) || !box.text)
            return false;
        // Scrolling by a delta allows 2 px past the text and stops at 0 on the left; moved tells
        // whether the scroll actually changed.
        const double limit = std::max(0.0, box.text->naturalWidth() - box.contentWidth() + 2);
        const double next = std::clamp(box.scrollX + dx, 0.0, limit);
        moved = next != box.scrollX;
        box.scrollX = next;
        return moved;
    });
    return moved;
}

void BlockLayouts::setPreedit(int pos, const QString& text) {
    // A block without layout is laid out first so the preedit has text to go into; the height is
    // then recomputed and the block always repainted, while changeIn handles any height change.
    // releaseText keeps a block with preedit text.
    changeTextBlockAt(pos, [&](BlockBox& box, int contentStart) {
        if (!box.text)
            layOutLeaf(box);
        box.text->setPreedit(pos - contentStart, text);
        box.height = box.text->height() + box.padding.top() + box.padding.bottom();
        return true;
    });
}

} // namespace zorel::editor::view

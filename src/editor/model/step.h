#pragma once

#include "editor/model/mark.h"
#include "editor/model/node.h"
#include "editor/model/slice.h"
#include "editor/model/step_map.h"

#include <QJsonValue>

#include <memory>
#include <optional>

namespace zorel::editor {

class Step;
using StepPtr = std::shared_ptr<const Step>;

// The outcome of applying a step: the new document, or why the step does not apply.
struct StepResult {
    std::optional<Node> doc;
    QString failure;

    static StepResult ok(Node doc) { return StepResult{std::move(doc), {}}; }
    static StepResult fail(QString why) { return StepResult{std::nullopt, std::move(why)}; }
    static StepResult fromReplace(const Node& doc, int from, int to, const Slice& slice);
};

// One atomic, invertible change of a document.
class Step {
public:
    virtual ~Step() = default;
    virtual StepResult apply(const Node& doc) const = 0;
    virtual StepMap getMap() const { return StepMap(); }
    // The step that undoes this one; `doc` is the document this step was applied to.
    virtual StepPtr invert(const Node& doc) const = 0;
    // This step moved through a mapping, or none when its range was deleted.
    virtual StepPtr map(const Mapping& mapping) const = 0;
};

// What a replace step may replace. A structural step may only move node boundaries, never
// overwrite content; that keeps it from deleting text it was not meant to.
enum class Replacing { Content, Structure };

// Replaces [from, to) with a slice.
class ReplaceStep : public Step {
public:
    ReplaceStep(int from, int to, Slice slice, Replacing replacing = Replacing::Content)
        : from(from), to(to), slice(std::move(slice)), replacing(replacing) {}
    StepResult apply(const Node& doc) const override;
    StepMap getMap() const override;
    StepPtr invert(const Node& doc) const override;
    StepPtr map(const Mapping& mapping) const override;

    const int from, to;
    const Slice slice;
    const Replacing replacing;
};

// Replaces [from, to) with a slice while keeping [gapFrom, gapTo), which moves into the
// slice at `insert`: how content is wrapped, lifted or retyped without being rebuilt.
class ReplaceAroundStep : public Step {
public:
    ReplaceAroundStep(int from, int to, int gapFrom, int gapTo, Slice slice, int insert,
                      Replacing replacing = Replacing::Content)
        : from(from), to(to), gapFrom(gapFrom), gapTo(gapTo), slice(std::move(slice)),
          insert(insert), replacing(replacing) {}
    StepResult apply(const Node& doc) const override;
    StepMap getMap() const override;
    StepPtr invert(const Node& doc) const override;
    StepPtr map(const Mapping& mapping) const override;

    const int from, to, gapFrom, gapTo;
    const Slice slice;
    const int insert;
    const Replacing replacing;
};

class AddMarkStep : public Step {
public:
    AddMarkStep(int from, int to, Mark mark) : from(from), to(to), mark(std::move(mark)) {}
    StepResult apply(const Node& doc) const override;
    StepPtr invert(const Node& doc) const override;
    StepPtr map(const Mapping& mapping) const override;

    const int from, to;
    const Mark mark;
};

class RemoveMarkStep : public Step {
public:
    RemoveMarkStep(int from, int to, Mark mark) : from(from), to(to), mark(std::move(mark)) {}
    StepResult apply(const Node& doc) const override;
    StepPtr invert(const Node& doc) const override;
    StepPtr map(const Mapping& mapping) const override;

    const int from, to;
    const Mark mark;
};

// Sets one attribute of the node at `pos`.
class AttrStep : public Step {
public:
    AttrStep(int pos, QString key, QJsonValue value)
        : pos(pos), key(std::move(key)), value(std::move(value)) {}
    StepResult apply(const Node& doc) const override;
    StepPtr invert(const Node& doc) const override;
    StepPtr map(const Mapping& mapping) const override;

    const int pos;
    const QString key;
    const QJsonValue value;
};

} // namespace zorel::editor

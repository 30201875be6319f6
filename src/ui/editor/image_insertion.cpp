/*
 * Lets the user pick one image file through the host and turns it into a data address for the
 * editor. pickImageAddress awaits three host calls in turn: the open dialog, a file stat and the
 * file read. It logs and returns nothing on a failure, an empty pick, or a file over
 * maxImageBytes. insertPickedImage awaits that address and, if the editor still exists, focuses it
 * and runs the insert-image command.
 */
#include "ui/editor/image_insertion.h"

#include "editor/commands/insert_commands.h"
#include "editor/view/editor_view.h"
#include "store/store_log.h"

namespace zorel::ui {

namespace {

constexpr const char* logPrefix = "Image insert error:";

host::DialogOptions imageDialog() {
    host::DialogOptions options;
    options.directory = false;
    options.multiple = false;
    options.filters = {{QStringLiteral("Image"),
                        {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                         QStringLiteral("gif"), QStringLiteral("webp"), QStringLiteral("svg")}}};
    return options;
}

QString tooLarge(const QString& path, qint64 bytes) {
    // The size is shown in units of 1024*1024 bytes with one decimal; for example, 15728640 bytes
    // gives "15.0 MB".
    return QStringLiteral("%1 is %2 MB; images larger than 10 MB are not inserted")
        .arg(path)
        .arg(double(bytes) / (1024 * 1024), 0, 'f', 1);
}

} // namespace

QCoro::Task<std::optional<QString>> pickImageAddress(host::HostServices& host) {
    auto asking = host.showOpenDialog(imageDialog());
    const host::Result<QStringList> picked = co_await asking;
    if (!picked.ok()) {
        store::logFailure(logPrefix, picked.error());
        co_return std::nullopt;
    }
    // An empty list means the panel was dismissed without a choice, which is not logged.
    if (picked.value().isEmpty())
        co_return std::nullopt;
    const QString path = picked.value().first();

    // Refused before reading, so that a huge file is never loaded.
    auto sizing = host.statFiles({path});
    const QList<host::Result<host::FileStamp>> stamps = co_await sizing;
    // A failed or empty stat does not stop the insert; the size is then checked only after
    // reading.
    if (!stamps.isEmpty() && stamps.first().ok() && stamps.first().value().size > maxImageBytes) {
        store::logFailure(logPrefix, tooLarge(path, stamps.first().value().size));
        co_return std::nullopt;
    }
    auto reading = host.readFileBytes(path);
    const host::Result<QByteArray> bytes = co_await reading;
    if (!bytes.ok()) {
        store::logFailure(logPrefix, bytes.error());
        co_return std::nullopt;
    }
    if (bytes.value().size() > maxImageBytes) { // grew since it was measured
        store::logFailure(logPrefix, tooLarge(path, bytes.value().size()));
        co_return std::nullopt;
    }
    co_return editor::commands::imageDataAddress(path, bytes.value());
}

QCoro::Task<void> insertPickedImage(host::HostServices& host,
                                    QPointer<editor::view::EditorView> editor) {
    auto picking = pickImageAddress(host);
    const std::optional<QString> address = co_await picking;
    // The editor is a guarded pointer, so if it was destroyed while the panel was open the picked
    // image is dropped.
    if (!address || !editor)
        co_return;
    editor->focusDocument();
    editor->runCommand(editor::commands::insertImage(*address));
}

} // namespace zorel::ui

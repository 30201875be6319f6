#pragma once

#include "host/host_services.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <optional>

namespace zorel::editor::view {
class EditorView;
}

namespace zorel::ui {

// A note holds its images as data addresses: a file larger than this is refused, since a
// note is not an image store and every keystroke writes the whole note again.
inline constexpr qint64 maxImageBytes = 10 * 1024 * 1024;

// Asks for one image file through the host's open panel and reads it into a data address.
// None when the user cancels or the file cannot be used; a failure goes to the log as
// "Image insert error:" with the reason.
QCoro::Task<std::optional<QString>> pickImageAddress(host::HostServices& host);

// Picks an image and puts it at the editor's selection, giving the document the focus.
QCoro::Task<void> insertPickedImage(host::HostServices& host,
                                    QPointer<editor::view::EditorView> editor);

} // namespace zorel::ui

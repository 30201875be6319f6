#include "host/open_dialog.h"

#include <QCoro/QCoroSignal>
#include <QFileDialog>

namespace zorel::host {

namespace {

QString nameFilter(const DialogFilter& filter) {
    QStringList patterns;
    for (const QString& extension : filter.extensions)
        patterns << QStringLiteral("*.") + extension;
    return filter.name + QStringLiteral(" (") + patterns.join(u' ') + u')';
}

} // namespace

QCoro::Task<QStringList> FileDialogPresenter::pick(DialogOptions options) {
    // Deleted by us once its answer is read: the coroutine resumes after the dialog has
    // closed, so it must still be there then. It also goes if its window goes first.
    auto* dialog = new QFileDialog(m_window);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    if (options.directory) {
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
    } else {
        dialog->setFileMode(options.multiple ? QFileDialog::ExistingFiles
                                             : QFileDialog::ExistingFile);
    }
    QStringList filters;
    for (const DialogFilter& filter : options.filters)
        filters << nameFilter(filter);
    if (!filters.isEmpty())
        dialog->setNameFilters(filters);

    QPointer<QFileDialog> guard(dialog);
    dialog->open();
    auto finished = qCoro(dialog, &QFileDialog::finished);
    const auto result = co_await finished;
    if (!guard)
        co_return QStringList{};
    QStringList picked;
    if (result == QDialog::Accepted)
        picked = guard->selectedFiles();
    guard->deleteLater();
    if (!options.multiple && picked.size() > 1)
        picked = picked.mid(0, 1);
    co_return picked;
}

} // namespace zorel::host

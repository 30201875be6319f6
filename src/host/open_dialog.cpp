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
    auto* dialog = new QFileDialog(m_window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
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
    const int result = co_await qCoro(dialog, &QFileDialog::finished);
    if (!guard || result != QDialog::Accepted)
        co_return QStringList{};
    QStringList picked = guard->selectedFiles();
    if (!options.multiple && picked.size() > 1)
        picked = picked.mid(0, 1);
    co_return picked;
}

} // namespace zorel::host

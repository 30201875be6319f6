/*
 * Checks the link dialog and the image insertion started from the formatting toolbar, on a note
 * with one plain paragraph and one paragraph holding a link. The link tests open the dialog with
 * the link button, fill its address and label fields, confirm, and compare the serialised note.
 * The image tests hand the fixture's `dialog` a list of picked paths and wait for the insertion to
 * finish. `LogCapture` collects the diagnostic entries written when a pick cannot be used.
 */
#include "toolbar_fixture.h"

#include "ui/editor/link_dialog.h"
#include "ui/editor/toolbar_button.h"

#include <QLineEdit>
#include <QPushButton>

using namespace zorel;
using namespace zorel::testing;

namespace {

// Collects the entries of the interface's diagnostic log while it lives.
class LogCapture {
public:
    // `qInstallMessageHandler` takes a plain function pointer, so the handler cannot capture this
    // object. The entries therefore go to a static list, which is emptied here so each capture
    // starts with none. The handler being replaced is kept so it can be put back on destruction.
    LogCapture() {
        s_entries.clear();
        m_previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext& context, const QString& message) {
                // Only messages of the "zorel.ui" category are kept. Every other message is
                // dropped while the capture lives rather than passed on to the previous handler.
                if (QLatin1String(context.category) == QLatin1String("zorel.ui"))
                    s_entries << message;
            });
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    const QStringList& entries() const { return s_entries; }

private:
    static inline QStringList s_entries;
    QtMessageHandler m_previous;
};

class LinkAndImage : public ToolbarTest {
protected:
    LinkAndImage() {
        vault.write("N.md", "some words here\n\n[a link](https://x.org) end");
        openVault();
        open("N.md");
    }
    // This uses `EXPECT_NE` because a fatal assertion cannot be used in a function that returns a
    // value. A missing dialog fails the test, and the caller gets null.
    ui::LinkDialog* openDialog() {
        QTest::mouseClick(toolbar->button("link"), Qt::LeftButton);
        ui::LinkDialog* dialog = toolbar->linkDialog();
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    void fill(ui::LinkDialog* dialog, const QString& address, const QString& text) {
        dialog->addressField()->setText(address);
        dialog->textField()->setText(text);
    }
    // Clicks "Insert image" and waits until the pick is answered and `done` holds.
    void insertImage(const std::function<bool()>& done) {
        // The pick count is read before the click, so the wait ends only once this click's pick
        // has been asked for and `done` holds. The cancelled-pick case passes a `done` that is
        // always true, so it waits for the request alone.
        const int shown = dialog->shown;
        QTest::mouseClick(toolbar->button("image"), Qt::LeftButton);
        EXPECT_TRUE(waitUntil([&] { return dialog->shown > shown && done(); }));
        settle();
    }
};

TEST_F(LinkAndImage, TheDialogOpensWithTheLinkAtTheSelectionAndTheFocusInItsAddress) {
    cursorAfter("a li");
    ui::LinkDialog* dialog = openDialog();
    // The dialog is a backdrop covering the whole window, with a 360 px box on it. With the cursor
    // inside the link, the address field holds that link's address and the label field is empty.
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->geometry(), window.rect());
    EXPECT_EQ(dialog->box()->width(), 360);
    EXPECT_EQ(dialog->addressField()->text(), "https://x.org");
    EXPECT_EQ(dialog->addressField()->placeholderText(), "https://...");
    EXPECT_EQ(dialog->textField()->placeholderText(), "Link label");
    EXPECT_EQ(dialog->textField()->text(), "");
    EXPECT_TRUE(dialog->addressField()->hasFocus());
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());

    cursorAfter("some");
    dialog = openDialog();
    EXPECT_EQ(dialog->addressField()->text(), "https://");
    // Enter and Escape mean nothing here.
    QTest::keyClick(dialog->addressField(), Qt::Key_Return);
    QTest::keyClick(dialog->addressField(), Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    // A press on the backdrop outside the box closes it without doing anything.
    const QString before = editorText();
    // The point (3, 3) lies on the backdrop outside the box, and the note must be unchanged after
    // the press closes the dialog.
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(editorText(), before);
}

TEST_F(LinkAndImage, ConfirmingInsertsTextAsALinkOrLinksTheSelection) {
    struct Case {
        const char* name;
        const char* selected; // empty: the cursor after "some "
        QString address;
        QString text;
        QString written; // the first paragraph afterwards
    };
    // The two refused rows use an address whose scheme is turned down and an address with no
    // scheme at all, while "./docs.md" is accepted as a relative address. At the cursor, the link
    // or the plain label is inserted right before "words", with no space added.
    const std::vector<Case> cases = {
        {"display text at the cursor", "", "./docs.md", "Docs", "some [Docs](./docs.md)words here"},
        {"refused address with display text: plain text", "", "javascript:alert(1)", "Docs",
         "some Docswords here"},
        {"a selection takes the link, the text is ignored", "words", "https://a.org", "ignored",
         "some [words](https://a.org) here"},
        {"a refused address changes nothing", "words", "example.org/a", "", "some words here"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const editor::Node before = editor()->state().doc();
        // When a case names no selection, the cursor goes after "some ", which is where the
        // inserted text appears in the expected paragraph.
        if (QString(c.selected).isEmpty())
            cursorAfter("some ");
        else
            selectText(c.selected);
        ui::LinkDialog* dialog = openDialog();
        fill(dialog, c.address, c.text);
        QTest::mouseClick(dialog->insertButton(), Qt::LeftButton);
        EXPECT_FALSE(dialog->isVisible());
        // Only the first paragraph is compared, taken as the text before the first blank line.
        EXPECT_EQ(editorText().section("\n\n", 0, 0), c.written);
        EXPECT_TRUE(editor()->hasFocus());
        editor()->replaceDocument(before);
    }
    // Without display text the cursor inside a link gives that link the new address.
    cursorAfter("a li");
    ui::LinkDialog* dialog = openDialog();
    fill(dialog, "https://y.org", "");
    QTest::mouseClick(dialog->insertButton(), Qt::LeftButton);
    EXPECT_EQ(editorText().section("\n\n", 1, 1), "[a link](https://y.org) end");
}

TEST_F(LinkAndImage, AnImageIsPickedReadAndEmbeddedAsADataAddress) {
    // Every case uses the same bytes, so the media type in the data address comes from the file
    // name's extension alone. "photo.JPG" shows that an upper-case extension counts too.
    const QByteArray bytes("\x89PNG fake bytes", 15);
    struct Case {
        const char* file;
        const char* mediaType;
    };
    for (const Case& c : {Case{"photo.JPG", "image/jpeg"}, Case{"a.webp", "image/webp"},
                          Case{"logo.svg", "image/svg+xml"}, Case{"x.png", "image/png"}}) {
        SCOPED_TRACE(c.file);
        const editor::Node before = editor()->state().doc();
        // The pick answers with the one path just written into the vault.
        dialog->picks = {vault.write(c.file, bytes)};
        cursorAfter("some words here");
        insertImage([&] { return editorText().contains("data:"); });
        // The request must be for one file, not a directory, under a single "Image" filter with
        // six extensions.
        EXPECT_EQ(dialog->lastOptions.directory, false);
        EXPECT_EQ(dialog->lastOptions.multiple, false);
        ASSERT_EQ(dialog->lastOptions.filters.size(), 1);
        EXPECT_EQ(dialog->lastOptions.filters[0].name, "Image");
        EXPECT_EQ(dialog->lastOptions.filters[0].extensions,
                  (QStringList{"png", "jpg", "jpeg", "gif", "webp", "svg"}));
        // The expected address is the media type followed by the bytes in base64, and the image is
        // inserted with empty alt text.
        const QString src = QStringLiteral("data:%1;base64,%2")
                                .arg(c.mediaType, QString::fromLatin1(bytes.toBase64()));
        EXPECT_TRUE(editorText().contains("![](" + src + ")")) << editorText().toStdString();
        EXPECT_TRUE(editor()->hasFocus());
        editor()->replaceDocument(before);
    }
}

TEST_F(LinkAndImage, ACancelledPickAFailedReadOrAHugeFileInsertsNothing) {
    // The capture is made before all three picks, so its entries count up across them: none after
    // the cancel, one after the missing file and two after the huge one.
    LogCapture log;
    const QString before = editorText();

    dialog->picks = {};
    insertImage([] { return true; });
    EXPECT_EQ(editorText(), before);
    EXPECT_TRUE(log.entries().isEmpty());

    // This path lies in the vault with no file behind it, so reading it fails and an "Image insert
    // error: " entry is logged.
    dialog->picks = {vault.path("missing.png")};
    insertImage([&] { return log.entries().size() == 1; });
    EXPECT_EQ(editorText(), before);
    ASSERT_EQ(log.entries().size(), 1);
    EXPECT_TRUE(log.entries()[0].startsWith("Image insert error: "))
        << log.entries()[0].toStdString();

    // A file one byte over 10 MiB is refused the same way as an unreadable one: nothing is
    // inserted and one more entry is logged.
    dialog->picks = {vault.write("huge.png", QByteArray(10 * 1024 * 1024 + 1, 'x'))};
    insertImage([&] { return log.entries().size() == 2; });
    EXPECT_EQ(editorText(), before);
    ASSERT_EQ(log.entries().size(), 2);
    EXPECT_TRUE(log.entries()[1].startsWith("Image insert error: "))
        << log.entries()[1].toStdString();
}

} // namespace

#include "platform/messagebox.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/desktopwindow.h"

namespace vostrel {

QString messageLines(std::string_view text) {
    QString s = QString::fromUtf8(text.data(), qsizetype(text.size()));
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

namespace {

// A box that Qt places as one of its own, in the middle of the screen, and
// that becomes transient for its owner only then, before it is mapped: Qt
// would centre a box that has a transient parent over that window instead.
class OwnedBox final : public QDialog {
public:
    explicit OwnedBox(QWidget* owner) : owner_(owner) {}

protected:
    void showEvent(QShowEvent* e) override {
        QDialog::showEvent(e);
        if (owner_) standAbove(this, owner_);
    }

private:
    QPointer<QWidget> owner_;
};

}  // namespace

void QtMessageBox::speakFor(QWidget* table) { table_ = table; }

void QtMessageBox::show(std::string_view text, MessageIcon icon, std::string_view title) {
    // Our own box rather than QMessageBox: the game's texts are laid out line by
    // line and must not be wrapped, and they are never markup.
    OwnedBox box(table_ && table_->isVisible() ? topBlocker(table_) : nullptr);
    box.setObjectName(QStringLiteral("messageBox"));
    box.setWindowTitle(QString::fromUtf8(title.data(), qsizetype(title.size())));
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint);

    auto* row = new QHBoxLayout;
    if (icon != MessageIcon::None) {
        const QStyle::StandardPixmap which =
            icon == MessageIcon::Critical ? QStyle::SP_MessageBoxCritical : QStyle::SP_MessageBoxInformation;
        auto* picture = new QLabel;
        picture->setObjectName(QStringLiteral("messageIcon"));
        picture->setPixmap(box.style()->standardIcon(which).pixmap(32, 32));
        picture->setAlignment(Qt::AlignTop);
        row->addWidget(picture);
    }
    auto* label = new QLabel(messageLines(text));
    label->setObjectName(QStringLiteral("messageText"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(label, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setDefault(true);
    ok->setFocus();
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);

    auto* column = new QVBoxLayout(&box);
    column->addLayout(row);
    column->addWidget(buttons);
    column->setSizeConstraint(QLayout::SetFixedSize);
    box.setProperty("messageIcon", int(icon));
    if (title.empty()) keepTitleEmpty(&box);
    box.exec();
}

}  // namespace vostrel

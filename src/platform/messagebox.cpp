#include "platform/messagebox.h"

#include <QMessageBox>

namespace vostrel {

QString messageLines(std::string_view text) {
    QString s = QString::fromUtf8(text.data(), qsizetype(text.size()));
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

void QtMessageBox::show(std::string_view text, MessageIcon icon, std::string_view title) {
    QMessageBox::Icon qicon = QMessageBox::NoIcon;
    if (icon == MessageIcon::Critical) qicon = QMessageBox::Critical;
    if (icon == MessageIcon::Information) qicon = QMessageBox::Information;
    QMessageBox box(qicon, QString::fromUtf8(title.data(), qsizetype(title.size())),
                    messageLines(text), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);  // game texts and names are never markup
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

}  // namespace vostrel

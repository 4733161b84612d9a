#include "widgets/controls3d.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "widgets/controls.h"

namespace vostrel {

namespace {

const QColor kShadow(0x80, 0x80, 0x80);
const QColor kHighlight(0xFF, 0xFF, 0xFF);

// Text flags for every caption: no Qt::TextShowMnemonic, so "&" stays "&".
// A caption is one line; a long one takes a smaller font (fitFont).
constexpr int kPlainCentred = Qt::AlignCenter;

}  // namespace

void drawBevel3D(QPainter& p, const QRect& r, bool sunken) {
    fillBevel(p, r, 1, Qt::black, Qt::black);
    // Just inside the black edge all round: the shadow meets it with no gap.
    const QRect in = r.adjusted(1, 1, -1, -1);
    if (sunken)
        fillBevel(p, in, 1, kShadow, QColor());
    else
        fillBevel(p, in, 2, kHighlight, kShadow);
}

// ---- Command3D ----------------------------------------------------------------------

Command3D::Command3D(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

void Command3D::setCaption(const QString& caption) {
    caption_ = caption;
    setAccessibleName(caption);
    update();
}

void Command3D::setPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

void Command3D::setForeColor(const QColor& c) {
    foreColor_ = c;
    update();
}

QSize Command3D::sizeHint() const {
    if (!picture_.isNull()) return picture_.size() + QSize(8, 8);
    return fontMetrics().size(0, caption_) + QSize(16, 10);
}

void Command3D::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const bool sunken = isDown();
    p.fillRect(rect(), palette().color(QPalette::Button));
    drawBevel3D(p, rect(), sunken);
    // The face moves a pixel down and right while pressed, as a real key would.
    const QRect face = rect().adjusted(3, 3, -3, -3).translated(sunken ? 1 : 0, sunken ? 1 : 0);
    if (!picture_.isNull()) {
        const QPoint at(face.x() + (face.width() - picture_.width()) / 2,
                        face.y() + (face.height() - picture_.height()) / 2);
        p.drawPixmap(at, picture_);
    } else {
        p.setFont(fitFont(font(), caption_, face.width() - 4));
        p.setPen(isEnabled() ? foreColor_ : kShadow);
        p.drawText(face, kPlainCentred, caption_);
    }
    if (hasFocus()) {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(face.adjusted(1, 1, -2, -2));
    }
}

void Command3D::keyPressEvent(QKeyEvent* e) {
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (enter && takesEnter_) {
        if (!e->isAutoRepeat()) click();  // held down, it presses once, as Space does
        return;
    }
    QAbstractButton::keyPressEvent(e);
}

// ---- Frame3D ----------------------------------------------------------------------

Frame3D::Frame3D(QWidget* parent) : QWidget(parent) {}

void Frame3D::setCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void Frame3D::setForeColor(const QColor& c) {
    foreColor_ = c;
    update();
}

void Frame3D::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setFont(font());
    const QFontMetrics fm(font());
    const int top = fm.height() / 2;
    // Etched edge: a shadow line with a highlight line beside it.
    const QRect edge = rect().adjusted(0, top, -2, -2);
    p.setPen(kShadow);
    p.drawRect(edge);
    p.setPen(kHighlight);
    p.drawRect(edge.translated(1, 1));
    if (caption_.isEmpty()) return;
    const int textWidth = fm.horizontalAdvance(caption_);
    const QRect label(8, 0, std::min(textWidth + 6, width() - 16), fm.height());
    p.fillRect(label, palette().color(QPalette::Window));
    p.setPen(isEnabled() ? foreColor_ : kShadow);
    p.drawText(label, Qt::AlignCenter, caption_);
}

// ---- Option3D ---------------------------------------------------------------------

Option3D::Option3D(Option3DGroup* group, int index, QWidget* parent)
    : QWidget(parent), group_(group), index_(index) {
    setFocusPolicy(Qt::StrongFocus);
    if (group_) group_->members_.push_back(this);
}

Option3D::~Option3D() {
    if (!group_) return;
    auto& m = group_->members_;
    m.erase(std::remove(m.begin(), m.end(), this), m.end());
}

void Option3D::setCaption(const QString& caption) {
    caption_ = caption;
    setAccessibleName(caption);
    update();
}

void Option3D::setForeColor(const QColor& c) {
    foreColor_ = c;
    update();
}

void Option3D::setValue(bool selected) {
    if (!selected) {
        if (value_) {
            value_ = false;
            update();
        }
        return;
    }
    if (value_) return;
    if (group_) {
        for (Option3D* o : group_->members_) {
            if (o != this && o->value_) {
                o->value_ = false;
                o->update();
            }
        }
    }
    value_ = true;
    update();
    // Last statement on purpose: the handler may yield, and the window that owns
    // this option may be closed and released meanwhile.
    emit clicked(index_);
}

void Option3D::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int d = 12;
    const QRectF dot(1.5, (height() - d) / 2.0 + 0.5, d, d);
    // A sunken round well: shadow on the upper left, highlight on the lower right.
    p.setPen(QPen(kShadow, 1));
    p.setBrush(Qt::white);
    p.drawEllipse(dot);
    p.setPen(QPen(kHighlight, 1));
    p.setBrush(Qt::NoBrush);
    p.drawArc(dot.adjusted(-1, -1, 1, 1), -135 * 16, 180 * 16);
    if (value_) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawEllipse(dot.center(), 2.5, 2.5);
    }
    // Nothing below fills: the focus rectangle lies around the caption, and a
    // brush left over from the dot would black out the player's own name.
    p.setBrush(Qt::NoBrush);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QRect text = rect().adjusted(d + 6, 0, 0, 0);
    p.setFont(fitFont(font(), caption_, text.width() - 2));  // room for the focus rectangle
    p.setPen(isEnabled() ? foreColor_ : kShadow);
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, caption_);
    if (hasFocus()) {
        const QRect used = p.boundingRect(text, Qt::AlignLeft | Qt::AlignVCenter, caption_);
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.drawRect(used.adjusted(-1, 0, 1, 0).intersected(rect().adjusted(0, 0, -1, -1)));
    }
}

void Option3D::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) pressed_ = true;
}

void Option3D::mouseReleaseEvent(QMouseEvent* e) {
    const bool click = pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    pressed_ = false;
    if (click) setValue(true);  // nothing after it: see setValue
}

bool Option3D::takesArrows() const {
    return (focusPolicy() & Qt::TabFocus) && isEnabled() && !isHidden();
}

void Option3D::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Space && !e->isAutoRepeat()) {
        setValue(true);
        return;
    }
    int step = 0;
    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up: step = -1; break;
    case Qt::Key_Right:
    case Qt::Key_Down: step = 1; break;
    default: break;
    }
    if (step == 0 || !group_ || !takesArrows()) {
        QWidget::keyPressEvent(e);
        return;
    }
    // No wrapping: a row of options may run from one extreme to the other (the
    // reel speeds go from fastest to slowest), and one press past an end must
    // not jump to the other.
    const std::vector<Option3D*>& members = group_->members_;
    const auto at = std::find(members.begin(), members.end(), this) - members.begin();
    Option3D* to = this;
    for (auto i = at + step; i >= 0 && i < std::ssize(members); i += step) {
        if (members[static_cast<std::size_t>(i)]->takesArrows()) {
            to = members[static_cast<std::size_t>(i)];
            break;
        }
    }
    to->setFocus(Qt::OtherFocusReason);
    to->setValue(true);  // nothing after it: see setValue
}

}  // namespace vostrel

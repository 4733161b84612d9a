#pragma once
// Our 3-D controls: a bevelled push button, a captioned frame and option
// buttons that work in groups. Captions are always drawn as plain text: a
// player's name can reach them, so an "&" is shown as it is and never becomes
// an access key, and nothing in a caption is read as markup.
#include <QAbstractButton>
#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

class QPainter;

namespace vostrel {

// Draws the raised (or, pressed, sunken) bevel around `r`.
void drawBevel3D(QPainter& p, const QRect& r, bool sunken);

// A 3-D push button showing a caption or a picture. Space, Return and the
// keypad's Enter press it while it has the focus, as on any desktop button.
class Command3D : public QAbstractButton {
    Q_OBJECT
public:
    explicit Command3D(QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    QString caption() const { return caption_; }
    void setPicture(const QPixmap& picture);
    const QPixmap& picture() const { return picture_; }
    void setForeColor(const QColor& c);
    QColor foreColor() const { return foreColor_; }

    QSize sizeHint() const override;

    // Off in a window whose default button takes Enter wherever the focus is;
    // Space still presses this one.
    void setTakesEnter(bool takes) { takesEnter_ = takes; }

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    QString caption_;  // kept apart from QAbstractButton::text(), which would make a mnemonic
    bool takesEnter_ = true;
    QPixmap picture_;
    QColor foreColor_{Qt::black};
};

// A frame with a caption set into its top edge; children are laid out inside it.
class Frame3D : public QWidget {
    Q_OBJECT
public:
    explicit Frame3D(QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    QString caption() const { return caption_; }
    void setForeColor(const QColor& c);
    QColor foreColor() const { return foreColor_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString caption_;
    QColor foreColor_{Qt::black};
};

class Option3D;

// The options that exclude each other: at most one of them is selected.
class Option3DGroup : public QObject {
    Q_OBJECT
public:
    explicit Option3DGroup(QObject* parent = nullptr) : QObject(parent) {}

private:
    friend class Option3D;
    std::vector<Option3D*> members_;
};

// One option button of a control array. It reports `clicked(index)` every time
// it becomes selected, whether the player clicked it or code chose it, and at
// once: the windows rely on their handlers having run when setValue returns.
//
// Space selects the focused option. The arrow keys move the focus to the
// neighbouring option of the group and select it, as a click there would:
// Left and Up to the one made before, Right and Down to the one made after.
// They do not wrap: at either end the focused option stays, and is selected
// if it is not yet. Only options that Tab can reach take part, so a group kept
// out of the Tab chain stays out of the arrows too.
class Option3D : public QWidget {
    Q_OBJECT
public:
    Option3D(Option3DGroup* group, int index, QWidget* parent = nullptr);
    ~Option3D() override;

    void setCaption(const QString& caption);
    QString caption() const { return caption_; }
    void setForeColor(const QColor& c);
    QColor foreColor() const { return foreColor_; }

    bool value() const { return value_; }
    // true selects this option and deselects the rest of its group; becoming
    // selected emits clicked(index) before returning. Selecting the option that
    // is already selected reports nothing.
    void setValue(bool selected);

signals:
    void clicked(int index);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    bool takesArrows() const;

    QPointer<Option3DGroup> group_;
    int index_;
    QString caption_;
    QColor foreColor_{Qt::black};
    bool value_ = false;
    bool pressed_ = false;
};

}  // namespace vostrel

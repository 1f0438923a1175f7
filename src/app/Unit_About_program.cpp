// SPDX-License-Identifier: MIT
#include "app/Unit_About_program.h"

#include "app/help_commands.h"
#include "app/pictures.h"
#include "app/platform.h"
#include "build_info.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStringList>
#include <QTimer>

namespace {

// Each list element becomes one line of the memo text, and the empty QString() gives an empty
// line. QUIMBRELL_VERSION is joined in at compile time, so it must expand to a string literal.
QString Description_text() {
    const QStringList lines = {
        QStringLiteral(" О программе."),
        QStringLiteral(" Перед Вами русская версия программы «Quimbrell " QUIMBRELL_VERSION
                       "», позволяющая рассчитывать "),
        QStringLiteral("Г-образные сглаживающие фильтры на реактивных элементах, предназначенные для "),
        QStringLiteral(" "),
        QStringLiteral(" "),
        QString(),
        QStringLiteral(" Авторы программы — разработчики проекта "),
        QStringLiteral("Quimbrell."),
        QStringLiteral(" Web site: ") + quimbrell::Site_address().toString(),
    };
    // join puts one newline between elements and none after the last, so the memo text does not
    // end in a blank line.
    return lines.join(u'\n');
}

// Built like Description_text. Each element is one line, and the empty QString() separates the
// hardware part from the software part.
QString Requirements_text() {
    const QStringList lines = {
        QStringLiteral(" Системные требования."),
        QStringLiteral(" Рекомендуемые требования к оборудованию."),
        QStringLiteral(" Компьютер с процессором семейств Intel® Pentium® / Celeron® или совместимым с ними "),
        QStringLiteral("процессором, тактовая частота которого составляет не менее 200 МГц, или более мощным."),
        QStringLiteral(" Оперативная память: 32 Мбайт."),
        QStringLiteral(" Свободное место на диске: 2 Мбайт."),
        QStringLiteral(" Видеоплата и монитор с разрешением не менее 800 x 600 точек."),
        QStringLiteral(" Клавиатура, мышь или другое указательное устройство."),
        QString(),
        QStringLiteral(" Рекомендуемые требования к системному программному обеспечению."),
        QStringLiteral(" Операционная система Microsoft Windows© 98 Second Edition, Microsoft Windows© Millennium, "),
        QStringLiteral("Windows© 2000 Professional, Windows© XP Home Edition, Windows© XP Professional, Windows© "),
        QStringLiteral("2003 Server, Windows© Vista Starter, Windows© Vista Home Basic, Windows© Vista Home Premium, "),
        QStringLiteral("Windows© Vista Business, Windows© Vista Enterprise, Windows© Vista Ultimate."),
        QStringLiteral(" Так как программа имеет русскоязычный интерфейс, операционная система должна "),
        QStringLiteral("обеспечивать необходимую языковую поддержку."),
    };
    return lines.join(u'\n');
}

// Times New Roman where it exists, its metric twin Liberation Serif elsewhere.
QFont Times_font(int pixel_size) {
    QFont font;
    font.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")});
    // The serif style hint lets font matching fall back to some serif face when neither listed
    // family is installed.
    font.setStyleHint(QFont::Serif);
    // A pixel size, not a point size, so the text keeps to the fixed pixel geometry of its label
    // whatever the screen's logical DPI.
    font.setPixelSize(pixel_size);
    return font;
}

// Only WindowText changes, the role a QLabel draws its text with. The label's other colours stay
// those of the dialog's palette.
void Set_text_colour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

void Set_hint(QWidget* widget, const QString& hint) {
    widget->setStatusTip(hint);
    widget->setToolTip(hint);
}

// The geometry is absolute within the fixed-size dialog, and no layout moves it.
QPlainTextEdit* Make_memo(QWidget* parent, const char* name, const QRect& geometry, const QString& text) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(QLatin1String(name));
    memo->setGeometry(geometry);
    memo->setReadOnly(true);
    // Read-only, yet its text can be selected with mouse and keyboard and copied.
    memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // With the vertical bar always shown, the text width never changes when the text starts or
    // stops overflowing, so the wrapping stays put.
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves focus on instead of being swallowed by the memo, so the tab order from one memo to
    // the other takes effect.
    memo->setTabChangesFocus(true);
    memo->setPlainText(text);
    return memo;
}

QLabel* Make_picture(QWidget* parent, const char* name, const QRect& geometry, const QString& resource) {
    auto* picture = new QLabel(parent);
    picture->setObjectName(QLatin1String(name));
    picture->setGeometry(geometry);
    picture->setAlignment(Qt::AlignCenter);
    // The picture is rendered at 43×43 logical pixels, scaled by the parent's device pixel ratio
    // so it stays sharp on dense screens. It sits centred in the 49×49 label with a 3-pixel margin
    // on each side.
    picture->setPixmap(quimbrell::Render_picture(resource, parent->devicePixelRatioF(), QSize(43, 43)));
    // The hand cursor and hint mark the picture as clickable. The click itself arrives through
    // TAbout_program::eventFilter, which the constructor installs.
    picture->setCursor(Qt::PointingHandCursor);
    Set_hint(picture, QStringLiteral("Закрыть окно"));
    return picture;
}

}  // namespace

// The flags ask for a title, system menu, minimise and close buttons but no maximise button. With
// setFixedSize this keeps the 536×341 layout of absolutely placed children from being resized.
TAbout_program::TAbout_program(quimbrell::Platform& platform, QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                  Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      platform_(platform) {
    setObjectName(QStringLiteral("About_program"));
    setWindowTitle(QStringLiteral("О программе"));
    setStatusTip(QStringLiteral("О программе"));
    setWindowIcon(QIcon(quimbrell::Render_picture(QStringLiteral(":/pictures/about_icon.svg"), 1.0, QSize(16, 16))));
    setModal(true);
    setFixedSize(536, 341);
    setSizeGripEnabled(false);
    // A white leaflet with a blue link and a navy clock where the palette is
    // light; in a dark palette its own ground and colours, so that all reads.
    QPalette ground = palette();
    // Lightness runs from 0 to 255. A Base colour with lightness 40, as in a dark theme, counts as
    // dark and becomes the window colour; a light Base gives plain white.
    const bool dark = ground.color(QPalette::Base).lightness() < 128;
    ground.setColor(QPalette::Window, dark ? ground.color(QPalette::Base) : QColor(Qt::white));
    setPalette(ground);
    setAutoFillBackground(true);
    const QColor link_colour = dark ? ground.color(QPalette::Link) : QColor(0, 0, 255);
    const QColor clock_colour = dark ? ground.color(QPalette::Text) : QColor(0, 0, 128);

    // Back to front.
    About_program_Image1 = Make_picture(this, "About_program_Image1", QRect(136, 280, 49, 49),
                                        QStringLiteral(":/pictures/about_arrow_right.svg"));
    // The two arrow pictures flank the clock along the bottom, and a click on either closes the
    // dialog.
    About_program_Image2 = Make_picture(this, "About_program_Image2", QRect(352, 280, 49, 49),
                                        QStringLiteral(":/pictures/about_arrow_left.svg"));
    // Memo1 holds the description and Memo2 the requirements, stacked at the same width.
    About_program_Memo1 = Make_memo(this, "About_program_Memo1", QRect(8, 8, 521, 97), Description_text());
    About_program_Memo2 = Make_memo(this, "About_program_Memo2", QRect(8, 112, 521, 129), Requirements_text());

    // The link label shows the same site address that ends the description. A click on it goes to
    // Visit_site.
    About_program_StaticText2 = new QLabel(quimbrell::Site_address().toString(), this);
    About_program_StaticText2->setObjectName(QStringLiteral("About_program_StaticText2"));
    About_program_StaticText2->setGeometry(144, 245, 249, 23);
    About_program_StaticText2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont link_font = Times_font(16);
    link_font.setBold(true);
    link_font.setUnderline(true);
    About_program_StaticText2->setFont(link_font);
    Set_text_colour(About_program_StaticText2, link_colour);
    About_program_StaticText2->setCursor(Qt::PointingHandCursor);
    Set_hint(About_program_StaticText2, QStringLiteral("Посетить сайт автора"));

    // The clock shows this placeholder until the timer's first timeout, one second after it
    // starts. From then on the slot rewrites it every second.
    About_program_StaticText1 = new QLabel(QStringLiteral("Время"), this);
    About_program_StaticText1->setObjectName(QStringLiteral("About_program_StaticText1"));
    About_program_StaticText1->setGeometry(192, 288, 153, 35);
    About_program_StaticText1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    About_program_StaticText1->setFont(Times_font(27));
    Set_text_colour(About_program_StaticText1, clock_colour);
    About_program_StaticText1->setCursor(Qt::CrossCursor);
    Set_hint(About_program_StaticText1, QStringLiteral("Системное время"));

    // Only these three labels are watched. The clock label has a cross cursor but no click
    // handler.
    for (QLabel* clickable : {About_program_Image1, About_program_Image2, About_program_StaticText2})
        clickable->installEventFilter(this);

    // The timer is a child of the dialog, so it stops and is deleted together with it.
    About_program_Timer1 = new QTimer(this);
    About_program_Timer1->setObjectName(QStringLiteral("About_program_Timer1"));
    About_program_Timer1->setInterval(1000);
    connect(About_program_Timer1, &QTimer::timeout, this, &TAbout_program::About_program_Timer1Timer);
    About_program_Timer1->start();

    // Focus starts in the description memo, and Tab goes from there to the requirements memo.
    setTabOrder(About_program_Memo1, About_program_Memo2);
    About_program_Memo1->setFocus();

    // Centred on the desktop, not over the owner.
    QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // With no parent the primary screen is used, which can still be null, hence the check. The
    // fixed size is already set, so on a 1920×1040 area (centre 959,519) the dialog (rect centre
    // 267,170) moves to 692,349.
    if (screen) move(screen->availableGeometry().center() - rect().center());
}

void TAbout_program::About_program_Timer1Timer() {
    // Called by the timer once a second. Each call replaces the whole label text with what the
    // platform returns.
    About_program_StaticText1->setText(platform_.Long_time_text());
}

void TAbout_program::About_program_StaticText2Click() { quimbrell::Visit_site(platform_, this); }

// reject closes the modal dialog and ends its exec with a Rejected result. Both arrows do the
// same.
void TAbout_program::About_program_Image1Click() { reject(); }

void TAbout_program::About_program_Image2Click() { reject(); }

bool TAbout_program::eventFilter(QObject* watched, QEvent* event) {
    // Acting on release, not press, lets a user cancel by moving off the widget before letting go,
    // since the position check then fails.
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The cast holds because the filter is installed only on QLabels.
        const auto* widget = static_cast<QWidget*>(watched);
        if (mouse->button() == Qt::LeftButton && widget->rect().contains(mouse->position().toPoint())) {
            if (watched == About_program_Image1) About_program_Image1Click();
            else if (watched == About_program_Image2) About_program_Image2Click();
            else if (watched == About_program_StaticText2) About_program_StaticText2Click();
            // Returning true consumes the release, so the label does not see it. Any other event,
            // button or position goes on to QDialog's handling.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

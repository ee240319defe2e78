// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "plainmessagebox.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QScreen>
#include <QSpacerItem>
#include <QStyle>

#include <algorithm>

PlainMessageBox::PlainMessageBox(const QString &title, const QString &text, QWidget *parent)
    : QMessageBox(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent)
{
    makeRoomForCaption();
}

int PlainMessageBox::captionWidth() const
{
    // Window managers draw captions in fonts of their own, most of them bold: the platform's
    // title font made bold errs on the wide side.
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const int text = QFontMetrics(font).horizontalAdvance(windowTitle());
    // Beside the caption: the window's icon, its minimize, maximize and close buttons, each about
    // as wide as the bar is high, and the caption's margins.
    const int bar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    return text + 5 * bar;
}

bool PlainMessageBox::event(QEvent *event)
{
    // Before the base class, which lays the box out again on these.
    switch (event->type()) {
    case QEvent::WindowTitleChange:
    case QEvent::FontChange:
    case QEvent::StyleChange:
        makeRoomForCaption();
        break;
    default:
        break;
    }
    const bool result = QMessageBox::event(event);
    if (event->type() == QEvent::StyleChange)
        clearButtonIcons();
    return result;
}

void PlainMessageBox::showEvent(QShowEvent *event)
{
    // The screen is known now; the base class sizes the box to its layout.
    makeRoomForCaption();
    clearButtonIcons();
    QMessageBox::showEvent(event);
}

void PlainMessageBox::clearButtonIcons()
{
    for (QAbstractButton *button : buttons())
        button->setIcon(QIcon());
}

void PlainMessageBox::makeRoomForCaption()
{
    auto *grid = qobject_cast<QGridLayout *>(layout());
    if (!grid)
        return;
    int wanted = captionWidth();
    if (const QScreen *s = screen()) {
        // The frame's borders take a little of the screen's width too.
        const int borders = std::max(0, frameGeometry().width() - width());
        wanted = std::min(wanted, s->availableGeometry().width() - borders);
    }
    const QMargins margins = grid->contentsMargins();
    const int room = std::max(0, wanted - margins.left() - margins.right());
    // The base class makes a new layout when some of its contents change.
    if (m_captionRoomLayout != grid) {
        m_captionRoom = new QSpacerItem(room, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
        grid->addItem(m_captionRoom, 0, 0, 1, std::max(1, grid->columnCount()));
        m_captionRoomLayout = grid;
    } else if (m_captionRoom->sizeHint().width() != room) {
        m_captionRoom->changeSize(room, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
        grid->invalidate();
    }
}

// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "scopemenu.h"

#include <Zentrav/calendar.h>

#include <QAction>
#include <QPointer>

namespace Zentrav {

namespace {

constexpr EditScope scopes[]
        = { EditScope::ThisOccurrence, EditScope::ThisAndFollowing, EditScope::AllOccurrences };

} // namespace

ScopeMenu::ScopeMenu(bool removal, QWidget *parent)
    : QMenu(parent)
{
    setObjectName(QStringLiteral("scopeMenu"));
    const QString title = question(removal);
    setTitle(title);
    setWindowTitle(title);
    setAccessibleName(title);
    for (const EditScope scope : scopes) {
        QAction *action = addAction(entryText(scope));
        action->setData(int(scope));
    }
    // An entry may be triggered without the menu's own keys or pointer (an assistive
    // technology's press action): that answers the question too, and closes it.
    connect(this, &QMenu::triggered, this, [this](QAction *action) {
        m_chosen = action;
        if (isVisible())
            close();
    });
}

QString ScopeMenu::question(bool removal)
{
    return removal ? Calendar::tr("Remove which occurrences?")
                   : Calendar::tr("Change which occurrences?");
}

QString ScopeMenu::entryText(EditScope scope)
{
    switch (scope) {
    case EditScope::ThisOccurrence:
        return Calendar::tr("Only this occurrence");
    case EditScope::ThisAndFollowing:
        return Calendar::tr("This and following occurrences");
    case EditScope::AllOccurrences:
        break;
    }
    return Calendar::tr("All occurrences");
}

void ScopeMenu::showEvent(QShowEvent *event)
{
    QMenu::showEvent(event);
    // A question, not a context menu: Enter at once takes the safest answer.
    if (!actions().isEmpty())
        setActiveAction(actions().constFirst());
}

std::optional<EditScope> ScopeMenu::ask(QPoint globalPos)
{
    // The nested event loop may end with the menu gone (its parent deleted meanwhile).
    const QPointer<ScopeMenu> guard(this);
    m_chosen = nullptr;
    QAction *chosen = exec(globalPos);
    if (!guard)
        return std::nullopt;
    if (!chosen)
        chosen = m_chosen;
    if (!chosen)
        return std::nullopt;
    return EditScope(chosen->data().toInt());
}

} // namespace Zentrav

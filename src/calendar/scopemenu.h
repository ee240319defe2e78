// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <Zentrav/appointmentroles.h>

#include <QMenu>

#include <optional>

namespace Zentrav {

// The question a change (or a removal) of an occurrence of a series asks before anything is
// written: only this occurrence, this and the following ones, or all of them. A menu, so that it
// opens where the change was made, answers the keyboard (the first entry is active at once,
// arrows and Enter choose, Escape cancels) and closes on a click outside; its title names the
// question for assistive technologies.
class ScopeMenu : public QMenu
{
    Q_OBJECT

public:
    ScopeMenu(bool removal, QWidget *parent);

    // Runs the menu at a point of the screen and waits for the answer; none when it was
    // cancelled.
    std::optional<EditScope> ask(QPoint globalPos);

    // The question and the entries' texts, in the order the menu lists them.
    static QString question(bool removal);
    static QString entryText(EditScope scope);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QAction *m_chosen = nullptr; // the entry triggered while it ran
};

} // namespace Zentrav

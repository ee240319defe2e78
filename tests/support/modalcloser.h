// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <functional>

// Closes every modal dialog or message box as it appears, after handing it to an optional
// inspector. Modal dialogs run their own event loop, so the check runs from a timer.
class ModalCloser : public QObject
{
public:
    using Inspector = std::function<void(QWidget *modal)>;

    explicit ModalCloser(Inspector inspect = {})
        : m_inspect(std::move(inspect))
    {
        connect(&m_timer, &QTimer::timeout, this, &ModalCloser::poll);
        m_timer.start(5);
    }

    int closed() const { return m_closed; }
    void setInspector(Inspector inspect) { m_inspect = std::move(inspect); }
    // Called from an inspector: leave this modal open for now; it is inspected again later.
    void leaveOpen() { m_leaveOpen = true; }

    static void close(QWidget *modal)
    {
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            box->done(QMessageBox::Ok);
        else if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    }

private:
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        QPointer<QWidget> guard(modal);
        m_leaveOpen = false;
        if (m_inspect)
            m_inspect(modal);
        // The inspector may have closed it on its own; close what is left.
        if (guard && guard->isVisible() && !m_leaveOpen) {
            close(guard);
            ++m_closed;
        }
    }

    Inspector m_inspect;
    QTimer m_timer;
    int m_closed = 0;
    bool m_leaveOpen = false;
};

// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

#include <Zentrav/zentravcalendar_export.h>

namespace Zentrav {

/// The failures that stop a call.
///
/// Each kind is its own class so that a program's failure report can map kinds to numbers in
/// one table; the description says what went wrong in words.
class ZENTRAVCALENDAR_EXPORT Failure : public std::exception
{
public:
    /// A failure that says what went wrong in \p description.
    explicit Failure(const QString &description);

    /// What went wrong, in words.
    QString description() const { return m_description; }
    /// \reimp The description in UTF-8.
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_description;
    QByteArray m_utf8;
};

/// The calendar component refused an argument (a date and time that is not a finite number or
/// lies outside 1 January 1601 to 31 December 9999).
class ZENTRAVCALENDAR_EXPORT InvalidArgumentFailure : public Failure
{
public:
    using Failure::Failure;
};

/// A text could not be read as the value it should hold.
class ZENTRAVCALENDAR_EXPORT ConversionFailure : public Failure
{
public:
    using Failure::Failure;
};

/// An integer result does not fit its type.
class ZENTRAVCALENDAR_EXPORT OverflowFailure : public Failure
{
public:
    using Failure::Failure;
};

} // namespace Zentrav

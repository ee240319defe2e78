// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QSharedData>
#include <QString>
#include <QVariant>

namespace Zentrav {

// What only some appointments have (those read from a model, mostly), kept behind one shared
// pointer so that the others do not pay for it: Appointment holds it, and so may the store.
class AppointmentExtras : public QSharedData
{
public:
    QString location;
    QVariant identifier;
    quint32 color = 0; // 0xAARRGGBB, 0 for none

    bool isEmpty() const { return location.isEmpty() && !identifier.isValid() && color == 0; }
};

} // namespace Zentrav

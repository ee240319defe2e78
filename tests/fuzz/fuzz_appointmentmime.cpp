// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "appointmentmime.h"
#include "fuzzinput.h"

#include <QLocale>

using namespace Zentrav;

namespace {

// Both the failure detail and the key by which check compares appointments before and after the
// round trip: a field missing here could be lost without notice.
QString describe(const Appointment &a)
{
    return QStringLiteral("%1 %2 %3 %4/%5/%6/%7 #%8")
            .arg(a.start().toLinearMSecs())
            .arg(a.end().toLinearMSecs())
            .arg(a.isFullDay())
            .arg(a.subject(), a.note(), a.location(), a.resource())
            .arg(a.color(), 0, 16);
}

// What the reader takes is within its bounds, and what it took is written and read back as it
// was; anything else is refused, never half read.
void check(const QByteArray &bytes)
{
    const std::optional<std::vector<Appointment>> read = AppointmentMime::read(bytes);
    if (!read)
        return;
    FUZZ_CHECK(bytes.size() <= AppointmentMime::MaximumBytes, QString::number(bytes.size()));
    // An empty list has to come back as a refusal, not as an empty vector.
    FUZZ_CHECK(!read->empty() && qsizetype(read->size()) <= AppointmentMime::MaximumCount,
               QString::number(read->size()));
    for (const Appointment &a : *read) {
        FUZZ_CHECK(a.id() == 0 && !a.identifier().isValid(), describe(a));
        FUZZ_CHECK(a.start().isValid() && a.end().isValid(), describe(a));
        // Validity is checked first because toLinearMSecs throws on an invalid time. Equal start
        // and end pass.
        FUZZ_CHECK(a.end().toLinearMSecs() >= a.start().toLinearMSecs(), describe(a));
        for (const QString &text : { a.subject(), a.note(), a.location(), a.resource() })
            FUZZ_CHECK(text.size() <= AppointmentMime::MaximumTextLength, describe(a));
    }
    // Values are compared, not bytes, so input may be encoded differently from what write
    // produces.
    const std::optional<std::vector<Appointment>> again
            = AppointmentMime::read(AppointmentMime::write(*read));
    // The sizes must match before the loop below, which indexes both lists with the same i.
    FUZZ_CHECK(again && again->size() == read->size(), QStringLiteral("not read back"));
    for (size_t i = 0; i < read->size(); ++i)
        FUZZ_CHECK(describe((*again)[i]) == describe((*read)[i]),
                   describe((*read)[i]) + QStringLiteral(" came back as ") + describe((*again)[i]));
    const QString text = AppointmentMime::plainText(*read, QLocale::c());
    // Line breaks only separate appointments: three give exactly two, so one inside a subject or a
    // trailing one would fail here.
    FUZZ_CHECK(text.count(u'\n') == qsizetype(read->size()) - 1, text.left(200));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    check(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}

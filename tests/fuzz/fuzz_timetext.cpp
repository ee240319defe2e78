// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "fuzzinput.h"
#include "timetext.h"
#include <Zentrav/failure.h>

#include <optional>
#include <vector>

using namespace Zentrav;

namespace {

// The minutes since midnight that a text of the form H:MM, HH:MM, H.MM or HH.MM stands for,
// worked out on its own so that the conversion has something to be compared against.
std::optional<int> expectedMinutes(QStringView text)
{
    auto isAsciiDigit = [](QChar c) {
        return c.unicode() >= u'0' && c.unicode() <= u'9';
    };
    auto value = [](QChar c) {
        return int(c.unicode() - u'0');
    };
    qsizetype separator = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u':' || text[i] == u'.') {
            separator = i;
            break;
        }
    }
    if (separator < 1 || separator > 2 || text.size() != separator + 3)
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i != separator && !isAsciiDigit(text[i]))
            return std::nullopt;
    }
    const int hours = separator == 1 ? value(text[0]) : value(text[0]) * 10 + value(text[1]);
    const int minutes = value(text[separator + 1]) * 10 + value(text[separator + 2]);
    if (hours > 23 || minutes > 59)
        return std::nullopt;
    return hours * 60 + minutes;
}

void check(QStringView text)
{
    const std::optional<int> expected = expectedMinutes(text);
    const auto shown = [&] {
        return text.left(40).toString();
    };
    try {
        const DateTime result = timeTextToDateTime(text);
        FUZZ_CHECK(expected.has_value(), QStringLiteral("accepted \"%1\"").arg(shown()));
        const double days = result.days();
        FUZZ_CHECK(days >= 0.0 && days < 1.0,
                   QStringLiteral("\"%1\" gave %2").arg(shown()).arg(days));
        // A whole number of minutes, held as exactly the double that dividing it by 1440 gives,
        // so that equal times from different texts compare equal; and the minutes written.
        const long long minutes = std::llround(days * 1440.0);
        FUZZ_CHECK(days == double(minutes) / 1440.0,
                   QStringLiteral("\"%1\" gave %2").arg(shown()).arg(days, 0, 'g', 17));
        FUZZ_CHECK(minutes == *expected,
                   QStringLiteral("\"%1\" gave %2 minutes, not %3")
                           .arg(shown())
                           .arg(minutes)
                           .arg(*expected));
        FUZZ_CHECK(result.isTimeOnly() && result.msecsOfDay() == qint64(*expected) * 60'000,
                   QStringLiteral("\"%1\" gave %2").arg(shown()).arg(result.msecsOfDay()));
    } catch (const ConversionFailure &failure) {
        FUZZ_CHECK(!expected.has_value(), QStringLiteral("refused \"%1\"").arg(shown()));
        FUZZ_CHECK(!failure.description().isEmpty(), shown());
    } catch (const std::exception &other) {
        fuzzFail("only ConversionFailure may escape", QString::fromUtf8(other.what()));
    } catch (...) {
        fuzzFail("only ConversionFailure may escape");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The bytes as UTF-8 text (invalid sequences become replacement characters) ...
    const QByteArray utf8(reinterpret_cast<const char *>(data), qsizetype(size));
    check(QString::fromUtf8(utf8));

    // ... and as raw UTF-16 code units, lone surrogates and all.
    std::vector<char16_t> units(size / 2);
    if (!units.empty())
        std::memcpy(units.data(), data, units.size() * sizeof(char16_t));
    check(QStringView(units.data(), qsizetype(units.size())));
    return 0;
}

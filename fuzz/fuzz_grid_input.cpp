// Fuzzes the window's cell rules, a reader of outside input like the file readers: cells
// typed or pasted into the grid of a small cash flow, Calculate among them. A cell may be
// refused only with EDocumentMessage and Calculate may fail only with an exception; and
// whatever the rules take and Calculate leaves must save as a document that reads back
// whole, row for row. Anything else (a crash, a hang, a sanitizer report, a saved file
// that does not read back) is a fault.
//
// The input is a script of cells, one per line: a row byte, a column byte, a flags byte,
// then the cell's text. The row is taken modulo the rows + 1 (the line below the last
// appends a row, as moving there does), the column modulo the five edited columns.
// Flags: bit 0 pasted (else typed, as the cell's editor delivers it: a date within the
// editor's range, an amount of nine digits and two decimals, a number of three digits),
// bit 1 the answer to a question the cell asks (keep, change the compounding), bit 2
// Calculate after the cell, bit 3 sort rows out of order when calculating.
#include "buf_tamsel.h"
#include "calculate_command.h"
#include "grid_rules.h"
#include "tamsel_file_codec.h"
#include "tamsel_file_read_write.h"
#include "value_ranges.h"
#include "xml_read_write.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

namespace {

using C = TGridRules::Column;

constexpr int kMaxCells = 64; // a script longer than this is cut: each cell costs a rule run

TBufferInputClass startRow(EventType type, double date, double amount, const char* amountText,
                           int number) {
    TBufferInputClass r;
    r.eventType = type;
    r.eventIndex = type == EventType::Payment ? 1 : 0;
    r.date = date;
    r.scheduledDate = date;
    r.amount = amount;
    r.amountText = amountText;
    r.number = static_cast<std::int16_t>(number);
    r.numberText = number < 0 ? "Unknown" : std::to_string(number);
    r.valueUnknown = number < 0 ? -1 : 0;
    r.period = Frequency::Monthly;
    r.compounding = Frequency::Monthly;
    r.enteredCompounding = Frequency::Monthly;
    r.rateChangeCompounding = -1;
    return r;
}

// 200,000 on 1/1/2025 at 6.5 %, payments of 1,500 from 2/1/2025, their number Unknown.
void startDocument(TbufTamsel& doc) {
    doc.setNominalRate(6.5);
    doc.setCompounding(Frequency::Monthly);
    doc.addRow(startRow(EventType::Loan, serialFromCivil(2025, 1, 1), 200000, "200000", 1), true);
    doc.addRow(startRow(EventType::Payment, serialFromCivil(2025, 2, 1), 1500, "1500", -1), false);
    doc.rebaseFirstRow();
    doc.buildRowList();
}

[[noreturn]] void fault(const std::string& what) {
    std::fprintf(stderr, "fuzz_grid_input: %s\n", what.c_str());
    std::abort();
}

// The document as Save writes it must read back, every row of it.
void requireSavesWhole(const TbufTamsel& doc) {
    const std::string bytes = TTamselFileReadWrite(doc.textFormat().regional())
                                  .fileBytes(doc.gatherFileData(), doc.rows().items);
    TXMLReadWrite reader(doc.textFormat().regional());
    TTamselFileData data = doc.gatherFileData();
    try {
        const TXMLReadWrite::Header header = reader.parseHeader(bytes, data);
        if (header.eventCount != doc.rowCount())
            fault("the saved file holds " + std::to_string(header.eventCount) + " rows of " +
                  std::to_string(doc.rowCount()));
        Frequency carried =
            data.computeMethod == ComputeMethod::Canadian ? data.canadianBasis : data.compounding;
        for (int i = 0; i < header.eventCount; ++i)
            (void)reader.readEvent(i, carried, data);
    } catch (const EDocumentFileError& e) {
        fault(std::string("the saved file does not read back: ") + e.what());
    }
}

class Script {
public:
    explicit Script(TbufTamsel& doc) : m_doc(doc), m_rules(doc) {}

    void cell(std::uint8_t rowByte, std::uint8_t columnByte, std::uint8_t flags,
              std::string_view text) {
        const int n = m_doc.rowCount();
        const int row = 1 + rowByte % (n + 1);
        const bool pasted = (flags & 1) != 0;
        const bool yes = (flags & 2) != 0;
        try {
            if (row == n + 1)
                m_rules.appendRow(m_lines);
            else
                write(row, C::EventColumn + columnByte % 5, pasted, yes, text);
        } catch (const EDocumentMessage&) {
            // refused, as the window shows it
        }
        m_rules.afterEdit();
        if ((flags & 4) != 0)
            calculate((flags & 8) != 0);
    }

    void calculate(bool sort) {
        try {
            calculateDocument(m_doc, sort);
        } catch (const std::exception&) {
            // the window shows the message; the rows are as they were
        }
        requireSavesWhole(m_doc);
    }

private:
    void write(int row, int column, bool pasted, bool yes, std::string_view text) {
        const TBufferInputClass before = m_doc.row(row)->duplicate();
        std::optional<TGridRules::CellValue> v;
        if (column == C::EventColumn || column == C::PeriodColumn) {
            v = TGridRules::CellValue{false, static_cast<double>(text.empty() ? 0 : text[0])};
        } else if (pasted) {
            v = m_rules.pastedValue(column, text);
        } else {
            v = typed(column, text);
        }
        if (!v)
            return;
        switch (column) {
        case C::EventColumn: {
            const std::size_t choices = m_rules.eventChoices(row).size();
            if (choices > 0)
                m_rules.writeEvent(row, static_cast<int>(v->value) % static_cast<int>(choices),
                                   before);
            break;
        }
        case C::DateColumn:
            if (m_rules.writeDate(row, v->value, m_dateChecking)) {
                m_dateChecking = false;
                m_rules.answerDateQuestion(row, yes, before);
            }
            break;
        case C::AmountColumn:
            m_rules.writeAmount(row, v->unknown, v->value);
            break;
        case C::NumberColumn:
            if (m_rules.writeNumber(row, v->unknown, static_cast<int>(v->value), m_dateChecking)
                    .askDateSequence) {
                if (yes)
                    m_dateChecking = false;
                m_rules.answerNumberQuestion(row, yes);
            }
            break;
        case C::PeriodColumn:
            if (m_rules.writePeriod(row, static_cast<int>(v->value) % 11))
                m_rules.answerCompoundingQuestion(row, yes);
            break;
        default:
            break;
        }
    }

    // What the cell's editor hands over for a typed text.
    std::optional<TGridRules::CellValue> typed(int column, std::string_view text) const {
        const TRowTextFormat& format = m_doc.textFormat();
        const std::string t(text);
        TGridRules::CellValue v;
        if (column != C::DateColumn && (t == "U" || t == "u")) {
            v.unknown = true;
            return v;
        }
        switch (column) {
        case C::DateColumn:
            if (!format.parseDate(t, v.value))
                return std::nullopt;
            v.value = std::clamp(v.value, value_ranges::kFirstDate, value_ranges::kLastDate);
            return v;
        case C::AmountColumn:
            if (!format.parseNumber(t, v.value) || !std::isfinite(v.value))
                return std::nullopt;
            v.value = std::round(std::clamp(v.value, -999999999.99, 999999999.99) * 100) / 100;
            return v;
        case C::NumberColumn: {
            int number = 0;
            if (!format.parseInteger(t, number))
                return std::nullopt;
            v.value = std::clamp(number, 0, 999);
            return v;
        }
        default:
            return std::nullopt;
        }
    }

    TbufTamsel& m_doc;
    TGridRules m_rules;
    int m_lines = TGridRules::linesForDocument(2);
    bool m_dateChecking = true;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ::setenv("TAMSEL_LOCALE", "en_US.UTF-8", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TbufTamsel doc(nullptr);
    startDocument(doc);
    Script script(doc);
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t at = 0;
    for (int cells = 0; at + 3 <= input.size() && cells < kMaxCells; ++cells) {
        std::size_t end = input.find('\n', at + 3);
        if (end == std::string_view::npos)
            end = input.size();
        const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(input[i]); };
        script.cell(byte(at), byte(at + 1), byte(at + 2), input.substr(at + 3, end - at - 3));
        at = end + 1;
    }
    script.calculate(false);
    return 0;
}

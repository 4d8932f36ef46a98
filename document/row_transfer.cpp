#include "row_transfer.h"

#include "grid_rules.h"
#include "tamsel_file_read_write.h"
#include "xml_read_write.h"

std::string TRowTransfer::toBytes(const TbufTamsel& doc,
                                  const std::vector<TBufferInputClass>& rows) {
    TTamselFileData data = doc.gatherFileData();
    // The ".tm1" flavour holds every option, so no document is refused.
    data.fileKind = FileKind::Tm1;
    return TTamselFileReadWrite(doc.textFormat().regional()).fileBytes(data, rows);
}

std::vector<TBufferInputClass> TRowTransfer::fromBytes(const TbufTamsel& doc,
                                                       std::string_view bytes) {
    TTamselFileData data = doc.gatherFileData();
    TXMLReadWrite reader(doc.textFormat().regional());
    const TXMLReadWrite::Header header = reader.parseHeader(bytes, data);
    Frequency carried =
        data.computeMethod == ComputeMethod::Canadian ? data.canadianBasis : data.compounding;
    std::vector<TBufferInputClass> rows;
    for (int i = 0; i < header.eventCount; ++i) {
        std::optional<TBufferInputClass> r = reader.readEvent(i, carried, data);
        if (!r)
            break;
        rows.push_back(std::move(*r));
    }
    return rows;
}

std::string TRowTransfer::plainText(const TGridRules& rules, int first, int last) {
    std::string text;
    for (int line = first; line <= last; ++line) {
        for (int c = TGridRules::EventColumn; c < TGridRules::ColumnCount; ++c) {
            if (c > TGridRules::EventColumn)
                text += '\t';
            text += rules.cellText(line, c);
        }
        text += '\n';
    }
    return text;
}

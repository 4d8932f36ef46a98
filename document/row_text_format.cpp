#include "row_text_format.h"

#include <cmath>

std::string TRowTextFormat::dateText(double serial) const { return m_masks.formatDate(serial); }

bool TRowTextFormat::parseDate(const std::string& text, double& serial) const {
    try {
        serial = m_masks.parseDate(text);
        return true;
    } catch (const EConvertError&) {
        return false;
    }
}

std::string TRowTextFormat::generalNumber(double value) const {
    return formatGeneralNumber(value, regional());
}

bool TRowTextFormat::parseNumber(const std::string& text, double& value) const {
    const RegionalSettings& rs = regional();
    std::string plain;
    const std::string& sep = rs.thousandsSeparator;
    const bool dropSeparators = !sep.empty() && sep != rs.decimalSeparator;
    for (std::size_t i = 0; i < text.size();) {
        if (dropSeparators && text.compare(i, sep.size(), sep) == 0) {
            i += sep.size();
            continue;
        }
        plain += text[i++];
    }
    try {
        value = ::parseNumber(plain, rs);
        return std::isfinite(value);
    } catch (const EConvertError&) {
        return false;
    }
}

bool TRowTextFormat::parseInteger(const std::string& text, int& value) const {
    try {
        value = ::parseInteger(text);
        return true;
    } catch (const EConvertError&) {
        return false;
    }
}

std::string TRowTextFormat::amountText(double value) const {
    EditFormat money = m_masks.moneyFormat();
    if (wholeDollar)
        money.decimals = 0;
    return m_masks.formatWith(value, money);
}

std::string TRowTextFormat::maskedNumber(const std::string& mask, double value) const {
    const auto dot = mask.find('.');
    const int decimals = dot == std::string::npos ? 0 : static_cast<int>(mask.size() - dot - 1);
    return m_masks.formatNumber(value, decimals, mask.find(',') != std::string::npos);
}

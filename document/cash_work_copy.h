// A calculation of its own beside a document: the document's compute settings, text format
// and a copy of its rows, so that queries and plans can calculate, trim and re-solve
// without touching the document the user sees.
#pragma once

#include "cash_buffer.h"

class TCashWorkCopy : public TCash_Buffer {
public:
    explicit TCashWorkCopy(const TCash_Buffer& doc) {
        computeSettings() = doc.computeSettings();
        setEnteredCompounding(doc.enteredCompounding());
        setDefaultCompounding(doc.defaultCompounding());
        setTextFormat(doc.sharedTextFormat());
        doc.snapshot(rows());
        rows().monthEndRule = doc.rows().monthEndRule;
    }
};

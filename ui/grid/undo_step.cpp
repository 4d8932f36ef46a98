/*
 * Runs the window's single Undo item over a QUndoStack. TUndoStep records a change that has
 * already been made, and a step with no redo caption leaves the stack once it is undone. The free
 * functions use the stack's index to pick what to take: the step below the index to undo, else the
 * step at the index to redo. TRowsState snapshots the document's rows and settings, and
 * TRowsUndoStep applies its before or after snapshot through a callback.
 */
#include "grid/undo_step.h"

#include <QUndoStack>

#include <tuple>

TUndoStep::TUndoStep(const QString& undoCaption, const QString& redoCaption)
    : m_redoCaption(redoCaption) {
    setText(undoCaption);
}

void TUndoStep::undo() {
    undoStep();
    // A step without a redo ends as it is undone.
    if (!canRedo())
        setObsolete(true);
}

void TUndoStep::redo() {
    // QUndoStack::push calls redo() once. That first call only clears m_done, because the change
    // was made before the push; later redos run redoStep.
    if (m_done) {
        m_done = false;
        return;
    }
    redoStep();
}

namespace {

const TUndoStep* stepAt(const QUndoStack& stack, int index) {
    return index >= 0 && index < stack.count()
               ? dynamic_cast<const TUndoStep*>(stack.command(index))
               : nullptr;
}

} // namespace

QString undoItemCaption(const QUndoStack& stack, const QString& idle) {
    // The command just below index() is the one undo would take. Failing that, the command at
    // index() is an undone step waiting to be redone.
    if (const TUndoStep* step = stepAt(stack, stack.index() - 1))
        return step->undoCaption();
    if (const TUndoStep* step = stepAt(stack, stack.index()))
        return step->redoCaption();
    return idle;
}

bool undoItemEnabled(const QUndoStack& stack) {
    return stack.canUndo() || stack.canRedo();
}

void takeUndoStep(QUndoStack& stack) {
    const bool undoing = stack.canUndo();
    const int at = undoing ? stack.index() - 1 : stack.index();
    if (at < 0 || at >= stack.count())
        return;
    auto* step = const_cast<TUndoStep*>(stepAt(stack, at));
    // A command that is not a TUndoStep is taken without an allowed() check. A refusing step
    // leaves the stack as it is.
    if (step != nullptr && !step->allowed(undoing))
        return;
    if (undoing)
        stack.undo();
    else
        stack.redo();
}

// ---------------------------------------------------------------------------------

TRowsState TRowsState::of(const TbufTamsel& doc, bool withPointsFees) {
    TRowsState s;
    s.rows.reserve(static_cast<std::size_t>(doc.rowCount()));
    // Document rows are numbered from 1 to rowCount(), and each is stored in order through
    // duplicate().
    for (int k = 1; k <= doc.rowCount(); ++k)
        s.rows.push_back(doc.row(k)->duplicate());
    s.compounding = doc.compounding();
    s.enteredCompounding = doc.enteredCompounding();
    s.paymentFrequency = doc.paymentFrequency();
    s.method = doc.computeMethod();
    if (withPointsFees) {
        s.pointsFees.emplace();
        s.pointsFees->loadFrom(doc);
    }
    return s;
}

void TRowsState::restoreTo(TbufTamsel& doc) const {
    if (pointsFees)
        pointsFees->applyTo(doc);
    TBufferInputsList& list = doc.rows();
    list.items.clear();
    for (const TBufferInputClass& r : rows)
        list.items.push_back(r.duplicate());
    list.renumber();
    doc.setCompounding(compounding);
    doc.setEnteredCompounding(enteredCompounding);
    doc.setPaymentFrequency(paymentFrequency);
    doc.setComputeMethod(method);
}

namespace {

auto fieldsOf(const TBufferInputClass& r) {
    return std::tie(r.eventType, r.eventIndex, r.date, r.dateText, r.amount, r.amountText,
                    r.number, r.numberText, r.period, r.compounding, r.enteredCompounding,
                    r.endDate, r.endDateText, r.description, r.seriesKind, r.specialSeries,
                    r.valueUnknown, r.rateUnknown, r.rateChangeCompounding, r.simpleInterest);
}

} // namespace

bool TRowsState::sameRowsAs(const TRowsState& other) const {
    if (rows.size() != other.rows.size() || compounding != other.compounding ||
        enteredCompounding != other.enteredCompounding ||
        paymentFrequency != other.paymentFrequency || method != other.method)
        return false;
    // Only the fields tied in fieldsOf and whether a series is present are compared. The series
    // contents and pointsFees are not, so states that differ only there count as the same.
    for (std::size_t k = 0; k < rows.size(); ++k)
        if (fieldsOf(rows[k]) != fieldsOf(other.rows[k]) ||
            rows[k].series.has_value() != other.rows[k].series.has_value())
            return false;
    return true;
}

TRowsUndoStep::TRowsUndoStep(const QString& undoCaption, const QString& redoCaption,
                             TRowsState before, TRowsState after, Apply apply)
    : TUndoStep(undoCaption, redoCaption), m_before(std::move(before)),
      m_after(std::move(after)), m_apply(std::move(apply)) {}

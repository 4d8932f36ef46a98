// The steps of a calculator window's undo stack. The window shows one Undo item: it
// takes the step on top of the stack back, or, once that step was undone, does it again
// when the step can be redone ("&Redo Delete"). A step that cannot be redone leaves the
// stack as it is undone, and the item reads "&Undo", disabled.
#pragma once

#include "buf_tamsel.h"
#include "points_fees.h"

#include <QString>
#include <QUndoCommand>

#include <functional>
#include <optional>
#include <vector>

class QUndoStack;

class TUndoStep : public QUndoCommand {
public:
    // `undoCaption` is the item's caption while the step can be undone; `redoCaption`,
    // when not empty, its caption once it was undone.
    TUndoStep(const QString& undoCaption, const QString& redoCaption);

    QString undoCaption() const { return text(); }
    QString redoCaption() const { return m_redoCaption; }
    bool canRedo() const { return !m_redoCaption.isEmpty(); }

    void undo() final;
    void redo() final;
    // Whether the step may be taken now (a refusal has been shown when not).
    virtual bool allowed(bool undoing) {
        (void)undoing;
        return true;
    }

protected:
    virtual void undoStep() = 0;
    virtual void redoStep() = 0;

private:
    QString m_redoCaption;
    // Pushing a step runs redo(): the change it records has already been made.
    bool m_done = true;
};

// The caption the one Undo item shows for `stack`: the next step back or forth, else
// `idle` ("&Undo"). Whether there is a step to take.
QString undoItemCaption(const QUndoStack& stack, const QString& idle);
bool undoItemEnabled(const QUndoStack& stack);
// Takes the next step back, or forth when the top step was undone.
void takeUndoStep(QUndoStack& stack);

// What a cell edit or a row dialog may change: the rows and the settings they carry.
struct TRowsState {
    std::vector<TBufferInputClass> rows;
    Frequency compounding = Frequency::Monthly;
    Frequency enteredCompounding = Frequency::Monthly;
    Frequency paymentFrequency = Frequency::Monthly;
    ComputeMethod method = ComputeMethod::Normal;
    std::optional<TPointsFees> pointsFees;

    static TRowsState of(const TbufTamsel& doc, bool withPointsFees = false);
    // Puts the document back into this state (the caller refreshes the windows).
    void restoreTo(TbufTamsel& doc) const;
    bool sameRowsAs(const TRowsState& other) const;
};

// A step that puts the rows back as they were and, redone, as they became. `apply` puts
// a state into the document and refreshes the windows.
class TRowsUndoStep : public TUndoStep {
public:
    using Apply = std::function<void(const TRowsState&)>;
    TRowsUndoStep(const QString& undoCaption, const QString& redoCaption, TRowsState before,
                  TRowsState after, Apply apply);

protected:
    void undoStep() override { m_apply(m_before); }
    void redoStep() override { m_apply(m_after); }

private:
    TRowsState m_before;
    TRowsState m_after;
    Apply m_apply;
};

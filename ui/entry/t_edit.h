#pragma once
// The window's single-line amount field: QLineEdit with the classic toolkit's
// click, exit, key-press and clear behaviour, so handlers can rely on them.
//
// "The classic toolkit", here and in the other headers, is the Windows desktop
// toolkit this calculator was first written in (Delphi's VCL): its edits raise
// change on every clear, click on a mouse press, exit on a focus move inside the
// window, and hand each typed character to a key-press handler before inserting
// it. The handlers were written against those rules, so our widgets keep them.

#include <QLineEdit>

class QAction;

class TEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TEdit(QWidget* parent = nullptr);

    // Empties the field and raises Change every time, also when it was empty
    // (Qt's clear() raises nothing for an empty field).
    void ClearRaisingChange();

    // The selection as it stood when the field last lost the focus, or the live
    // one while it has the focus: a menu command can still copy it.
    QString keptSelectedText() const;

    // A text that is no amount counts as 0 everywhere; the field says so with a
    // mark and a tooltip rather than let a pasted "1 500 рублей" pass for nothing.
    bool IsMarkedUnreadable() const;
    static const QString kUnreadableToolTip;
    // A right amount that cannot serve as it stands (a court order's duty above the
    // order's limit) is marked too, and the note says why: as the field's tooltip and
    // its accessible description, so that neither the eye nor a screen reader has a
    // bare icon to go by. An empty note takes the mark away.
    void SetNotice(const QString& note);
    QString Notice() const { return notice_; }
    bool IsMarkedWithNotice() const;
    // Selects the whole text, and keeps that selection for keptSelectedText() while
    // the field has no focus (Qt's selectAll() would be dropped with it).
    void SelectAllKept();

signals:
    // The text changed, typed or written from code (equal writes raise nothing).
    void Change();
    // Left mouse button pressed inside the field.
    void Click();
    // The focus moved from this field to another control of the same window.
    void Exit();
    // A character is about to be inserted; setting key to 0 drops it.
    void KeyPress(char16_t& key);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void UpdateUnreadableMark();
    // The tooltip and description the marks call for, or the field's own without one.
    void ExplainMarks();

    QAction* unreadableMark_ = nullptr;
    QAction* noticeMark_ = nullptr;
    QString notice_;
    bool explained_ = false; // the tooltip is a mark's, the field's own kept below
    QString ownToolTip_;
    bool described_ = false; // the description is the notice, the field's own kept below
    QString ownDescription_;
    int keptStart_ = -1;
    int keptLength_ = 0;
};

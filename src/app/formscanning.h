#pragma once
// TfScanning: the loading-progress window shown while a library item's font files are
// read. Not modal: it stays on top of the main window while the fill lets events run, so
// its Cancel button (or closing it) stops the fill before the next file.

#include "app/fill/ovlibraryfill.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

class TfScanning : public QDialog, public TOVFillProgress {
    Q_OBJECT
public:
    // The first one made becomes fScanning.
    explicit TfScanning(QWidget *Parent = nullptr);
    ~TfScanning() override;

    // Clears Cancelled, sets the range to Maximum files, position 0, empty label, shows
    // the window centred on its owner and the busy cursor. Maximum -1 (folders still being
    // listed) makes the bar a busy one until SetCount.
    void Start(int Maximum) override;
    // The range becomes Count files, position 0, empty label.
    void SetCount(int Count) override;
    // Label := FileName, position := Position; then pending events run once.
    void Step(const QString &FileName, int Position) override;
    // Pending events run once; the window stays as it is.
    void Idle() override;
    // Hides the window, restores the cursor and brings the owner to the front.
    void Finish() override;

    bool Cancelled() const override { return FCancelled; }
    void ClearCancelled() override { FCancelled = false; }
    void SetCancelled(bool Value) { FCancelled = Value; }

    QLabel *lFontName = nullptr;
    QProgressBar *pbProgress = nullptr;
    QPushButton *btnCancel = nullptr;

protected:
    void closeEvent(QCloseEvent *Event) override;
    void reject() override;

private:
    void CenterOnOwner();

    bool FCancelled = false;
};

// The one progress window; created by the program's entry, lives for the whole run.
extern TfScanning *fScanning;

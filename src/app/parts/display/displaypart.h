#pragma once
// TOVDisplayPart: how the preview list draws its samples. It owns the sample box and its
// history menu, the colour swatches, the size box, the style and smoothing buttons on the
// tool bar, the sort order and what a row's title shows, with the View menu in step. The
// list holds the values while the program runs; they reach the settings when the window
// closes (StoreSettings), the title options at once.
//
//     TOVDisplayPart Display(Window, *pToolbar, Preview.View());
//     Display.ShowTitleOptions();   // once the settings are read
//     Display.ShowSettings();       // when the window first shows
//     Display.StoreSettings();      // when it closes

#include "ui/windowcontrols.h"

#include <QObject>
#include <QString>

#include <utility>
#include <vector>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;
class QWidget;
class TOVFontListView;
class TOVPngButton;
class TOVSkin;

class TOVDisplayPart : public QObject {
    Q_OBJECT
public:
    // The most entries the sample history keeps, and how many Clear History leaves.
    static constexpr int MaxSamples = 8;
    static constexpr int KeptSamples = 3;
    // The sample box as designed, and how far it may shrink in a narrow window: the tool
    // bar as designed ends 12 pixels after the style buttons (at 840) and the room for the
    // delete button, and the window is never narrower than the bar can hold.
    static constexpr int DesignedSampleWidth = 363;
    static constexpr int MinSampleWidth = 160;
    static constexpr int DesignedToolbarWidth = 840 + 12 + OVToolbarEndSpace;
    static constexpr int MinToolbarWidth =
        DesignedToolbarWidth - (DesignedSampleWidth - MinSampleWidth);

    // The controls are made on Toolbar at their designed places.
    TOVDisplayPart(QWidget &Window, QWidget &Toolbar, TOVFontListView &View);
    ~TOVDisplayPart() override;

    // The row titles' options from the settings.
    void ShowTitleOptions();
    // Colours, size, style, smoothing and the sample text from the settings, with the
    // controls and the history menu in step.
    void ShowSettings();
    // The list's values and the sample text into the settings: a size typed but not yet
    // taken counts, and so does the text shown, whether or not its box was left.
    void StoreSettings();

    // --- The sample text and its history -----------------------------------------------------
    // The sample box's text as the history keeps it (lines joined by line feeds, no line
    // end at its end) goes into Samples: an entry equal to it in any letter case becomes
    // the one shown last; else it goes first, the fifth entry making room in a full
    // history, so the three oldest stay. An empty text is not kept.
    void CommitSampleText();
    // The history menu under the sample box.
    void ShowSampleHistory();
    // The sample box takes history entry Index, which becomes the one shown last.
    void ChooseSample(int Index);
    // Puts Text in the sample box whole, however long; typing then makes it no longer
    // than the box holds or Text is.
    void ShowSampleText(const QString &Text);
    // Drops entries from the front until KeptSamples are left.
    void ClearSampleHistory();
    // The history menu's items follow Samples.
    void ShowSampleItems();
    // What a printout takes: the sample box's text, its number of lines, the size box's text.
    QString SampleText() const;
    int SampleLines() const;
    QString SizeText() const;

    // --- Size, colours, styles ---------------------------------------------------------------
    // The size box's step (Ctrl+Up, Ctrl+Down, Ctrl+wheel): the list takes size + Delta
    // when it accepts it.
    void StepFontSize(int Delta);
    // The colour swatches show the preview list's colours.
    void ShowColors();
    // The View menu reads the list when it opens.
    void UpdateViewMenu();

    void ApplySkin(const TOVSkin &Skin, qreal Ratio);

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void CreateActions();
    void CreateToolbar();
    void CreateMenus();
    // The sample box gives up width in a narrow tool bar, and what lies right of it up to
    // the delete button's room moves along.
    void FitToolbar();
    bool SampleTextEvent(QEvent *Event);
    bool ListEvent(QEvent *Event);
    // The size box: a typed size is taken once typing pauses and when it ends; then the
    // box shows the list's size.
    void ApplyFontSizeText();
    void FollowFontSize();
    void ToggleStyle(int Member, QAction *Action);
    void AskColor(bool Background);
    void acSortExecute();

    QWidget &FWindow;
    QWidget &FToolbar;
    TOVFontListView &FView;
    QFrame *pSampleText = nullptr;
    QPlainTextEdit *mSampleText = nullptr;
    TOVPngButton *btnSamples = nullptr;
    QLabel *lColor = nullptr, *lSize = nullptr, *lStyles = nullptr;
    QToolButton *sFontColor = nullptr, *sBackColor = nullptr, *iDefColor = nullptr,
                *iExcColor = nullptr;
    QComboBox *cbFontSize = nullptr;
    TOVPngButton *btnBold = nullptr, *btnItalic = nullptr, *btnUnderline = nullptr,
                 *btnAntiAlias = nullptr;
    QMenu *pmSamples = nullptr;
    QList<QAction *> FSampleItems; // mSample1 .. mSample8
    QAction *mClearHistory = nullptr;
    QMenu *miSortBy = nullptr;
    QAction *miShowFileName = nullptr, *miShowFullPath = nullptr, *miShowEngName = nullptr;
    QAction *acBold = nullptr, *acItalic = nullptr, *acUnderline = nullptr,
            *acAntiAliasing = nullptr, *acFontColor = nullptr, *acBackColor = nullptr,
            *acFontSize = nullptr, *acIncFontSize = nullptr, *acDecFontSize = nullptr,
            *acFocusSampleText = nullptr, *acSortByName = nullptr, *acSortByFile = nullptr,
            *acSortByPath = nullptr, *acSortBySize = nullptr, *acSortByType = nullptr;
    // The controls between the sample box and the delete button's room, with their
    // designed places (taken at the first fit, when every part has placed its own).
    std::vector<std::pair<QWidget *, int>> FRightOfSample;
    // The sample box's width before a narrow window takes from it.
    int FSampleWidth = DesignedSampleWidth;
    qsizetype FSampleLimit; // the most the sample box lets one type
};

#pragma once
// TfProperties: the naming-table facts of one font: full, family, subfamily and PostScript
// names, version, legal notice and trademark, for each language the font has names in,
// and its file name, folder, size and format, and its colour glyph formats. The dialog
// reads its own record from the file, so a collection member shows its own names.

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TOVFontInfo;
class TOVElidedLabel;
class TOVVariationsPage;
class TOVLabel;

class TfProperties : public QDialog {
    Q_OBJECT
public:
    explicit TfProperties(QWidget *Owner = nullptr);
    ~TfProperties() override;

    // Reads the font (FileName, or "metrics.pfm|outline.pfb" for Type 1, at the member
    // Offset; of a variable font the named instance Instance, 0 the default) and fills
    // the dialog, a variable font's axes and instances on a page of their own. Throws
    // EOVFontError for a file that cannot be read; false when it holds no font face (a
    // Type 1 pair that is not complete).
    bool Fill(const QString &FileName, quint32 Offset, int Instance = 0);
    // Fill, then the dialog shown modally.
    void ShowProperties(const QString &FileName, quint32 Offset, int Instance = 0);
    // The name fields from group GroupIndex; -1 or an index past the groups takes the
    // default group.
    void ShowNames(int GroupIndex);

    const TOVFontInfo *Record() const { return FRecord.get(); }

    QComboBox *cbLangs = nullptr;
    QComboBox *cbCmaps = nullptr;
    QTabWidget *pcProperties = nullptr;
    TOVLabel *lFullName = nullptr;
    QLabel *lType = nullptr;
    QLabel *iTypeIcon = nullptr;
    QLabel *lFamilyName = nullptr;
    QLabel *lSubfamilyName = nullptr;
    QLabel *lVersion = nullptr;
    QLabel *lPSName = nullptr;
    QLabel *lCopyright = nullptr;
    QPlainTextEdit *mCopyright = nullptr;
    QLabel *lTrademark = nullptr;
    QPlainTextEdit *mTrademark = nullptr;
    QLabel *lFileName = nullptr;
    TOVElidedLabel *lFileLocation = nullptr;
    QLabel *lFileSize = nullptr;
    // The colour glyph formats and how they are drawn; hidden for a font without any.
    QLabel *lColorGlyphs = nullptr;
    QPushButton *btnOk = nullptr;
    TOVVariationsPage *tsVariations = nullptr; // a tab of a variable font only

    void cbLangsChange();

private:
    void ShowType1Names();
    std::unique_ptr<TOVFontInfo> FRecord;
};

// The Properties command for a record of a list: the dialog for the file the record was
// read from, at its offset. A font that cannot be read any more gets a message instead.
void OVShowProperties(QWidget *Owner, TOVFontInfo &Record);

#include "ui/langmanager.h"

#include "fontlib/textfile.h"
#include "platform/oslocale.h"
#include "ui/datafolder.h"
#include "ui/langkeys.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMetaProperty>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolBox>
#include <QWidget>

#include <functional>

TOVLangManager *OFLang = nullptr;

namespace {

const QString ResHeader = u"[RES]"_qs;

bool IsComment(const QString &Line) {
    return Line.startsWith(u';');
}

bool IsHeader(const QString &Line) {
    return Line.startsWith(u'[');
}

// The string part ends at the first section header other than "[RES]".
bool StartsFormPart(const QString &Line) {
    return IsHeader(Line) && Line.compare(ResHeader, Qt::CaseInsensitive) != 0;
}

// Blanks and control characters, as the file's own trimming counts them.
QString TrimBlanks(const QString &Text) {
    qsizetype from = 0, to = Text.size();
    while (from < to && Text[from].unicode() <= u' ')
        ++from;
    while (to > from && Text[to - 1].unicode() <= u' ')
        --to;
    return Text.mid(from, to - from);
}

bool WriteProperty(QObject *Object, const char *Name, const QString &Value) {
    const QMetaObject *meta = Object->metaObject();
    const int index = meta->indexOfProperty(Name);
    if (index < 0)
        return false;
    QMetaProperty property = meta->property(index);
    if (!property.isWritable() || property.metaType().id() != QMetaType::QString)
        return false;
    return property.write(Object, Value);
}

// A page of a tab widget or tool box shows its caption on the tab.
bool SetPageCaption(QWidget *Page, const QString &Value) {
    auto *stack = qobject_cast<QStackedWidget *>(Page->parentWidget());
    if (stack) {
        if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget())) {
            const int index = tabs->indexOf(Page);
            if (index >= 0) {
                tabs->setTabText(index, Value);
                return true;
            }
        }
    }
    for (QWidget *w = Page->parentWidget(); w && w != Page->window(); w = w->parentWidget()) {
        if (auto *box = qobject_cast<QToolBox *>(w)) {
            const int index = box->indexOf(Page);
            if (index >= 0) {
                box->setItemText(index, Value);
                return true;
            }
        }
    }
    return false;
}

void SetCaption(QObject *Object, const QString &Value) {
    if (auto *action = qobject_cast<QAction *>(Object))
        return action->setText(Value);
    if (auto *menu = qobject_cast<QMenu *>(Object))
        return menu->setTitle(Value);
    if (auto *widget = qobject_cast<QWidget *>(Object)) {
        if (SetPageCaption(widget, Value))
            return;
    }
    for (const char *name : {"caption", "text", "title"})
        if (WriteProperty(Object, name, Value))
            return;
    if (auto *widget = qobject_cast<QWidget *>(Object))
        widget->setWindowTitle(Value);
}

void SetHint(QObject *Object, const QString &Value) {
    if (auto *action = qobject_cast<QAction *>(Object))
        return action->setToolTip(Value);
    if (auto *widget = qobject_cast<QWidget *>(Object))
        return widget->setToolTip(Value);
    WriteProperty(Object, "toolTip", Value);
}

void SetTextHint(QObject *Object, const QString &Value) {
    if (auto *combo = qobject_cast<QComboBox *>(Object))
        return combo->setPlaceholderText(Value);
    WriteProperty(Object, "placeholderText", Value);
}

// The item texts of a control, as setters in item order.
using TItemSetter = std::function<void(const QString &)>;

QList<TItemSetter> ItemsOf(QObject *Object) {
    QList<TItemSetter> items;
    if (auto *combo = qobject_cast<QComboBox *>(Object)) {
        for (int i = 0; i < combo->count(); ++i)
            items << [combo, i](const QString &v) {
                combo->setItemText(i, v);
            };
    } else if (auto *list = qobject_cast<QListWidget *>(Object)) {
        for (int i = 0; i < list->count(); ++i)
            items << [list, i](const QString &v) {
                list->item(i)->setText(v);
            };
    } else if (auto *view = qobject_cast<QAbstractItemView *>(Object)) {
        QAbstractItemModel *model = view->model();
        const QModelIndex root = view->rootIndex();
        for (int i = 0; model && i < model->rowCount(root); ++i)
            items << [model, root, i](const QString &v) {
                model->setData(model->index(i, 0, root), v, Qt::DisplayRole);
            };
    } else if (auto *group = qobject_cast<QButtonGroup *>(Object)) {
        for (QAbstractButton *button : group->buttons())
            items << [button](const QString &v) {
                button->setText(v);
            };
    } else if (auto *tabs = qobject_cast<QTabWidget *>(Object)) {
        for (int i = 0; i < tabs->count(); ++i)
            items << [tabs, i](const QString &v) {
                tabs->setTabText(i, v);
            };
    } else if (auto *bar = qobject_cast<QTabBar *>(Object)) {
        for (int i = 0; i < bar->count(); ++i)
            items << [bar, i](const QString &v) {
                bar->setTabText(i, v);
            };
    } else if (auto *toolBar = qobject_cast<QToolBar *>(Object)) {
        for (QAction *action : toolBar->actions())
            if (!action->isSeparator())
                items << [action](const QString &v) {
                    action->setText(v);
                };
    } else if (auto *widget = qobject_cast<QWidget *>(Object)) {
        for (QAbstractButton *button : widget->findChildren<QAbstractButton *>())
            items << [button](const QString &v) {
                button->setText(v);
            };
    }
    return items;
}

void SetItems(QObject *Object, const QStringList &Pieces) {
    const QList<TItemSetter> items = ItemsOf(Object);
    for (qsizetype i = 0; i < items.size() && i < Pieces.size(); ++i)
        items[i](Pieces[i]);
}

void SetColumns(QObject *Object, const QStringList &Pieces) {
    auto *view = qobject_cast<QAbstractItemView *>(Object);
    QAbstractItemModel *model = view ? view->model() : nullptr;
    if (!model)
        return;
    for (int i = 0; i < model->columnCount(view->rootIndex()) && i < Pieces.size(); ++i)
        model->setHeaderData(i, Qt::Horizontal, Pieces[i], Qt::DisplayRole);
}

const QStringList &CaptionKinds() {
    static const QStringList kinds = {
        u"Caption"_qs,  u"Label"_qs,      u"OVLabel"_qs,     u"CheckBox"_qs,
        u"Button"_qs,   u"Menu"_qs,       u"RadioButton"_qs, u"TabSheet"_qs,
        u"GroupBox"_qs, u"RadioGroup"_qs, u"Action"_qs,      u"PngButton"_qs,
    };
    return kinds;
}

const QStringList &HintKinds() {
    static const QStringList kinds = {u"Hint"_qs, u"OVLabelHint"_qs, u"PngHint"_qs};
    return kinds;
}

const QStringList &ItemKinds() {
    static const QStringList kinds = {u"RadioGroupItems"_qs, u"ComboBox"_qs, u"ButtonBar"_qs,
                                      u"ListBox"_qs};
    return kinds;
}

// Kinds are compared exactly: "button" is not "Button".
void ApplyKind(const QString &Kind, QObject *Object, const QString &Value) {
    if (CaptionKinds().contains(Kind, Qt::CaseSensitive))
        SetCaption(Object, Value);
    else if (Kind == u"ToolButton")
        SetCaption(Object, u' ' + TrimBlanks(Value) + u' ');
    else if (HintKinds().contains(Kind, Qt::CaseSensitive))
        SetHint(Object, Value);
    else if (Kind == u"TextHint")
        SetTextHint(Object, Value);
    else if (ItemKinds().contains(Kind, Qt::CaseSensitive))
        SetItems(Object, Value.split(u';', Qt::KeepEmptyParts));
    else if (Kind == u"ListViewCols")
        SetColumns(Object, Value.split(u';', Qt::KeepEmptyParts));
}

qsizetype IndexOfText(const QStringList &List, const QString &Text) {
    for (qsizetype i = 0; i < List.size(); ++i)
        if (List[i].compare(Text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QObject *FindComponent(QWidget *Form, const QString &Name) {
    const QList<QObject *> owned = Form->findChildren<QObject *>();
    for (QObject *object : owned)
        if (object->objectName().compare(Name, Qt::CaseInsensitive) == 0)
            return object;
    return nullptr;
}

} // namespace

TOVLangManager::TOVLangManager(const QString &Language, const QString &Folder)
    : LangFolder(Folder) {
    ScanLanguages();
    if (!Language.isEmpty())
        LoadLanguage(Language);
}

QStringList TOVLangManager::FormKinds() {
    return CaptionKinds() + QStringList{u"ToolButton"_qs, u"TextHint"_qs, u"ListViewCols"_qs} +
           HintKinds() + ItemKinds();
}

QString TOVLangManager::BaseFolder() const {
    return LangFolder.isEmpty() ? OVDataFolder() : LangFolder;
}

void TOVLangManager::ScanLanguages() {
    Languages.clear();
    const QDir dir(QDir(BaseFolder()).filePath(u"lang"_qs));
    const QStringList files =
        dir.entryList({u"*.lang"_qs}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    for (const QString &file : files)
        Languages.append(file.left(file.size() - 5)); // without ".lang"
}

void TOVLangManager::LoadLanguage(const QString &Name) {
    if (Languages.isEmpty())
        return;
    StringTable.clear();
    FormTable.clear();
    FCurrent.clear();

    qsizetype index = IndexOfText(Languages, Name);
    if (index < 0)
        index = IndexOfText(Languages, u"english"_qs);
    if (index < 0)
        index = 0;
    const QString language = Languages[index];
    const QString path = QDir(BaseFolder()).filePath(u"lang/"_qs + language + u".lang"_qs);
    const QStringList lines = OVLoadTextLines(path, TOVTextFallback::tfAnsi);
    FCurrent = language;

    qsizetype formStart = 0;
    while (formStart < lines.size() && !StartsFormPart(lines[formStart]))
        ++formStart;
    if (formStart == lines.size())
        return; // no window section: the file gives nothing
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (line.isEmpty() || IsComment(line))
            continue;
        (i < formStart ? StringTable : FormTable).append(line);
    }
}

QString TOVLangManager::GetString(const QString &Key) const {
    for (const QString &line : StringTable) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0 || QStringView(line).left(eq).compare(Key, Qt::CaseInsensitive) != 0)
            continue;
        // Texts are kept whole, however long they grow.
        QString text = line.mid(eq + 1);
        text.replace(u"\\n"_qs, u"\n"_qs, Qt::CaseInsensitive);
        text.replace(u"\\t"_qs, u"\t"_qs, Qt::CaseInsensitive);
        return text;
    }
    return QString::fromLatin1(OVNoStringMarker);
}

QLocale TOVLangManager::Locale() const {
    const QString value = GetString(QString::fromLatin1(LK_LOCALE)).trimmed();
    if (value.isEmpty() || value == QLatin1String(OVNoStringMarker))
        return QLocale::c();
    bool isNumber = false;
    const uint id = value.toUInt(&isNumber);
    if (isNumber) {
        const QString name = id > 0 && id <= 0xFFFF ? OVLocaleForLangID(quint16(id)) : QString();
        return name.isEmpty() ? QLocale::c() : QLocale(name);
    }
    // QLocale makes the C locale of a name it does not know.
    return QLocale(value);
}

Qt::LayoutDirection TOVLangManager::Direction() const {
    const QString value = GetString(QString::fromLatin1(LK_DIRECTION)).trimmed();
    return value.compare(u"rtl"_qs, Qt::CaseInsensitive) == 0 ? Qt::RightToLeft
                                                              : Qt::LayoutDirectionAuto;
}

void TOVLangManager::TranslateForm(const QString &FormName, QWidget *Form) const {
    if (!Form)
        return;
    const QString header = u'[' + FormName + u']';
    qsizetype i = 0;
    while (i < FormTable.size() &&
           !(IsHeader(FormTable[i]) && FormTable[i].compare(header, Qt::CaseInsensitive) == 0))
        ++i;
    for (++i; i < FormTable.size() && !IsHeader(FormTable[i]); ++i) {
        const QString &line = FormTable[i];
        const qsizetype eq = line.indexOf(u'=');
        const QString key = eq < 0 ? line : line.left(eq);
        const QString value = eq < 0 ? QString() : line.mid(eq + 1);
        if (key.compare(u"Form.Caption"_qs, Qt::CaseInsensitive) == 0) {
            Form->setWindowTitle(value);
            continue;
        }
        const qsizetype dot = key.indexOf(u'.');
        if (dot < 0)
            continue;
        QObject *component = FindComponent(Form, key.mid(dot + 1));
        if (component)
            ApplyKind(key.left(dot), component, value);
    }
}

QString LangStr(const QString &Key) {
    return OFLang ? OFLang->GetString(Key) : QString::fromLatin1(OVNoStringMarker);
}

QString LangFormat(const QString &Key, const TOVFormatArgs &Args) {
    const QString text = LangStr(Key);
    QString filled;
    return OVFormat(text, Args, filled) ? filled : text;
}

#include "app/library/libraryfile.h"

#include "app/library/libraryxml.h"
#include "fontlib/textfile.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <optional>

namespace X = OVLibraryXml;

namespace {

// The first element nested deeper than a library can be, found by a streaming read that
// stops there: a deep document never reaches the tree parser (whose time grows with the
// depth) or the recursive writer. Reading errors are left to the tree parser to report.
std::optional<std::pair<qint64, qint64>> TooDeep(const QByteArray &Bytes) {
    QXmlStreamReader reader(Bytes);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > X::MaxDepth)
                return std::pair{reader.lineNumber(), reader.columnNumber()};
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    return std::nullopt;
}

// Attributes in a fixed order so that a saved file is the same bytes every time.
QList<QDomAttr> OrderedAttributes(const QDomElement &Element) {
    QList<QDomAttr> result;
    const QDomNamedNodeMap map = Element.attributes();
    for (int i = 0; i < map.count(); ++i)
        result.append(map.item(i).toAttr());
    auto rank = [](const QString &Name) {
        if (Name == X::Name)
            return 0;
        if (Name == X::Expanded)
            return 1;
        return 2;
    };
    std::sort(result.begin(), result.end(), [&](const QDomAttr &A, const QDomAttr &B) {
        const int ra = rank(A.name()), rb = rank(B.name());
        return ra != rb ? ra < rb : A.name() < B.name();
    });
    return result;
}

// Recursive, which is safe because reading refuses documents deeper than X::MaxDepth and
// no change through the library nests deeper than its shape.
void WriteNode(QXmlStreamWriter &W, const QDomNode &Node) {
    switch (Node.nodeType()) {
    case QDomNode::ElementNode: {
        const QDomElement e = Node.toElement();
        if (e.firstChild().isNull())
            W.writeEmptyElement(e.tagName());
        else
            W.writeStartElement(e.tagName());
        for (const QDomAttr &a : OrderedAttributes(e))
            W.writeAttribute(a.name(), a.value());
        if (!e.firstChild().isNull()) {
            for (QDomNode c = e.firstChild(); !c.isNull(); c = c.nextSibling())
                WriteNode(W, c);
            W.writeEndElement();
        }
        break;
    }
    case QDomNode::TextNode:
    case QDomNode::CDATASectionNode:
        W.writeCharacters(Node.nodeValue());
        break;
    case QDomNode::CommentNode:
        W.writeComment(Node.nodeValue());
        break;
    case QDomNode::ProcessingInstructionNode: {
        const QDomProcessingInstruction pi = Node.toProcessingInstruction();
        // The declaration is written by the writer itself.
        if (pi.target() != u"xml")
            W.writeProcessingInstruction(pi.target(), pi.data());
        break;
    }
    default:
        break;
    }
}

} // namespace

EOVLibraryError::EOVLibraryError(const QString &AFileName, const QString &AMessage, int ALine,
                                 int AColumn)
    : std::runtime_error((ALine > 0 ? QStringLiteral("%1, line %2, column %3: %4")
                                          .arg(AFileName)
                                          .arg(ALine)
                                          .arg(AColumn)
                                          .arg(AMessage)
                                    : QStringLiteral("%1: %2").arg(AFileName, AMessage))
                             .toStdString())
    , FileName(AFileName)
    , Message(AMessage)
    , Line(ALine)
    , Column(AColumn) {}

QDomDocument OVReadLibraryFile(const QString &Path) {
    QByteArray bytes;
    try {
        bytes = OVLoadFileBytes(Path);
    } catch (const EOVFileError &e) {
        throw EOVLibraryError(Path, e.Message);
    }
    if (const auto where = TooDeep(bytes))
        throw EOVLibraryError(
            Path, QStringLiteral("elements nested deeper than %1 levels").arg(X::MaxDepth),
            int(where->first), int(where->second));
    QString message;
    int line = 0, column = 0;
    QDomDocument document;
    if (!document.setContent(bytes, &message, &line, &column))
        throw EOVLibraryError(Path, message, line, column);
    return document;
}

QByteArray OVLibraryFileBytes(const QDomDocument &Document) {
    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument(X::Version);
    for (QDomNode n = Document.firstChild(); !n.isNull(); n = n.nextSibling())
        WriteNode(w, n);
    w.writeEndDocument();
    // The writer stops at a character XML cannot carry and leaves a document that no
    // reader takes: better nothing than that.
    if (w.hasError())
        return {};
    // The writer ends an empty root element with an extra blank line; one line end it is.
    while (bytes.endsWith("\n\n"))
        bytes.chop(1);
    return bytes;
}

QString OVWriteLibraryFile(const QString &Path, const QDomDocument &Document) {
    const QByteArray bytes = OVLibraryFileBytes(Document);
    if (bytes.isEmpty())
        return QStringLiteral("Cannot write file: the library holds text that XML "
                              "cannot store: %1")
            .arg(Path);
    try {
        OVSaveFileBytes(Path, bytes);
    } catch (const EOVFileError &e) {
        return QString::fromStdString(e.what());
    }
    return {};
}

#include "support/recorddump.h"

#include "fontlib/layoutfeatures.h"
#include "fontlib/variations.h"

#include <QCollator>

namespace {

QString Names(const TTTFNameInfo &G) {
    QStringList d{QString::number(G.PlatformID),
                  QString::number(G.EncodingID),
                  QString::number(G.LanguageID),
                  G.Notice,
                  G.FamilyName,
                  G.SubfamilyName,
                  G.UniqueID,
                  G.FullName,
                  G.Version,
                  G.PostScriptName,
                  G.Trademark};
    for (const auto &[id, text] : G.OtherNames)
        d << QStringLiteral("%1=%2").arg(id).arg(text);
    return d.join(u'|');
}

QString Numbers(const QList<qint32> &Values) {
    QStringList d;
    for (const qint32 v : Values)
        d << QString::number(v);
    return d.join(u',');
}

// The axes, named instances and STAT names of a variable font.
QStringList Variations(const TOVVariations &V) {
    QStringList d;
    for (const TOVVariationAxis &a : V.Axes)
        d << QStringLiteral("axis %1 %2 %3 %4 %5 %6")
                 .arg(a.Tag)
                 .arg(a.Min)
                 .arg(a.Default)
                 .arg(a.Max)
                 .arg(a.Flags)
                 .arg(a.NameID);
    for (const TOVNamedInstance &i : V.Instances)
        d << QStringLiteral("instance %1 %2 %3")
                 .arg(i.SubfamilyNameID)
                 .arg(i.PostScriptNameID)
                 .arg(Numbers(i.Coordinates));
    d << u"stat order "_qs + Numbers(QList<qint32>(V.StatOrder.begin(), V.StatOrder.end()));
    for (const TOVStatName &n : V.StatNames) {
        QStringList values;
        for (const TOVStatName::TValue &v : n.Values)
            values << QStringLiteral("%1:%2:%3:%4")
                          .arg(v.Axis)
                          .arg(v.Value)
                          .arg(v.RangeMin)
                          .arg(v.RangeMax);
        d << QStringLiteral("stat %1 %2 %3 %4")
                 .arg(n.Format)
                 .arg(values.join(u' '))
                 .arg(n.NameID)
                 .arg(n.Elidable);
    }
    d << QStringLiteral("elided %1").arg(V.ElidedFallbackNameID);
    return d;
}

} // namespace

QStringList OVDescribeRecord(const TOVFontInfo &R) {
    QStringList d;
    d << u"file "_qs + R.FileName() << u"size "_qs + QString::number(R.FileSize())
      << u"date "_qs + QString::number(R.FileDate(), 'g', 17)
      << u"format "_qs + QString::number(int(R.Format()))
      << u"offset "_qs + QString::number(R.Offset()) + u" member "_qs +
             QString::number(R.MemberIndex())
      << u"flags "_qs + QString::number(R.Selected()) + QString::number(R.Installed()) +
             QString::number(R.Loaded()) + QString::number(R.AutoUnload())
      << u"collection "_qs + QString::number(R.CollectionIndex()) << u"tags "_qs + R.Tags()
      << u"own name "_qs + R.OwnName()
      << u"loaded "_qs + QString::number(R.NamesLoaded()) + QString::number(R.EncodingsLoaded()) +
             QString::number(R.FullyRead())
      << u"names "_qs + QString::number(R.NamesCount())
      << QStringLiteral("instance %1 flavor %2 wrapped %3 coordinates %4")
             .arg(R.InstanceIndex())
             .arg(R.SfntFlavor())
             .arg(int(R.WrappedFormat()))
             .arg(Numbers(R.DesignCoordinates()))
      << u"known "_qs + R.KnownName().value_or(QStringLiteral("(to choose)"));
    if (const TAdobeType1Info *t = R.Type1Info())
        d << u"type1 "_qs + QStringList{t->Notice, QString::number(t->Italic),
                                        QString::number(t->Bold), t->PfbFileName,
                                        QString::number(t->PfbFileSize)}
                                .join(u'|');
    else
        d << QStringLiteral("type1 none");
    if (const auto v = R.Variations())
        d << Variations(*v);
    QStringList languages;
    for (const int i : R.Languages().Indexes())
        languages << QString::number(i);
    d << u"languages "_qs + languages.join(u',');
    if (const auto f = R.LayoutFeatures())
        for (const TOVLayoutFeature &x : f->Features)
            d << QStringLiteral("feature %1 %2 %3 %4 %5 %6%7")
                     .arg(OVTagText(x.Tag))
                     .arg(x.NameID)
                     .arg(x.FirstParamNameID)
                     .arg(x.NamedParameters)
                     .arg(x.Alternates)
                     .arg(x.InGsub)
                     .arg(x.InGpos);
    // Loaded: asking for them reads nothing.
    TOVFontInfo &loaded = const_cast<TOVFontInfo &>(R);
    if (R.NamesLoaded())
        for (int i = 0; i < R.NamesCount(); ++i)
            d << u"group "_qs + Names(loaded.GetNames(i));
    if (R.EncodingsLoaded())
        for (int i = 0; i < loaded.GetEncodingsCount(); ++i)
            d << QStringLiteral("pair %1 %2")
                     .arg(loaded.GetEncodings(i).PlatformID)
                     .arg(loaded.GetEncodings(i).EncodingID);
    return d;
}

QStringList OVDescribeUse(TOVFontInfo &R) {
    QStringList d;
    // A record keeps sort keys exactly when the reader gave it tables.
    R.SetSortKey(TOVSortKeyKind::skPath, R.FileName(), QCollator().sortKey(R.FileName()));
    d << u"keeps keys "_qs +
             QString::number(R.CachedSortKey(TOVSortKeyKind::skPath, R.FileName()) != nullptr);
    // As the program asks: the names chosen, the encodings (read again when missing).
    d << u"name "_qs + R.GetName() << u"english "_qs + R.GetEngName()
      << u"default group "_qs + QString::number(R.GetDefaultNameIndex());
    if (R.Format() != TFontFileFormat::ffType1) {
        try {
            const int pairs = R.GetEncodingsCount();
            for (int i = 0; i < pairs; ++i)
                d << QStringLiteral("encoding %1 %2")
                         .arg(R.GetEncodings(i).PlatformID)
                         .arg(R.GetEncodings(i).EncodingID);
        } catch (const EOVFontError &e) {
            d << QStringLiteral("encodings error %1").arg(e.ErrorCode);
        }
    }
    return d;
}

QStringList OVDescribeRead(TOVFontFileRead &Read, bool Use) {
    QStringList d;
    d << u"read "_qs + Read.FileName
      << QStringLiteral("collection %1 last kept %2 unopened %3 face table %4")
             .arg(Read.Collection)
             .arg(Read.LastKept)
             .arg(Read.Unopened)
             .arg(Read.TableFaces);
    // The faces of one variable font hold one set of axes and instances.
    QList<const TOVVariations *> shared;
    for (const auto &face : Read.Faces)
        if (const TOVVariations *v = face->Variations().get(); v && !shared.contains(v))
            shared << v;
    d << QStringLiteral("variations held %1").arg(shared.size());
    if (Read.Error) {
        try {
            std::rethrow_exception(Read.Error);
        } catch (const EOVFontError &e) {
            d << QStringLiteral("error %1 %2 %3").arg(e.ErrorCode).arg(e.FileName, e.Message);
        } catch (...) {
            d << QStringLiteral("error of another kind");
        }
    }
    for (const auto &face : Read.Faces) {
        d << OVDescribeRecord(*face);
        if (Use)
            d << OVDescribeUse(*face);
    }
    return d;
}

QStringList OVDescribeList(const TOVFontList &List) {
    QStringList d;
    for (int i = 0; i < List.Count(); ++i)
        d << QStringLiteral("-- %1").arg(i) << OVDescribeRecord(*List[i]);
    return d;
}

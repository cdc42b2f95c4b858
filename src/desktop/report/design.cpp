// Reading a design from its JSON text. The reader is strict: a key it does
// not know, a value of the wrong type or a name used twice is an error, so a
// slip in a design shows when it is loaded rather than on paper.
#include "desktop/report/report.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QSet>
#include <QSvgRenderer>

namespace calvetra::report {
namespace {

// Every error reads "where: what" and is thrown as a ReportError, for example "object Title:
// unknown key \"colr\"". Being noreturn, it lets callers such as kindOf end without a return.
[[noreturn]] void fail(const QString &where, const QString &what)
{
    throw ReportError((where + QStringLiteral(": ") + what).toStdString());
}

// Only keys that are present are checked; a missing key passes here and is caught, if it is
// required, by the reader of that key. The first unknown key stops the load.
void allowOnly(const QJsonObject &object, const QString &where, std::initializer_list<const char *> keys)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (const char *key : keys)
            known = known || it.key() == QLatin1String(key);
        if (!known)
            fail(where, QStringLiteral("unknown key \"%1\"").arg(it.key()));
    }
}

// An absent key gives an undefined value, which fails isString, so every key read through text is
// required, and an empty string is refused too.
QString text(const QJsonObject &object, const QString &where, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString() || value.toString().isEmpty())
        fail(where, QStringLiteral("\"%1\" must be a non-empty text").arg(QLatin1String(key)));
    return value.toString();
}

// isDouble holds for every JSON number, integers included. An absent key fails, so numbers read
// here are required unless the caller checks contains first.
double number(const QJsonValue &value, const QString &where, const char *key)
{
    if (!value.isDouble())
        fail(where, QStringLiteral("\"%1\" must be a number").arg(QLatin1String(key)));
    return value.toDouble();
}

double nonNegative(const QJsonValue &value, const QString &where, const char *key)
{
    const double n = number(value, where, key);
    if (n < 0)
        fail(where, QStringLiteral("\"%1\" must not be negative").arg(QLatin1String(key)));
    return n;
}

bool boolean(const QJsonValue &value, const QString &where, const char *key)
{
    if (!value.isBool())
        fail(where, QStringLiteral("\"%1\" must be true or false").arg(QLatin1String(key)));
    return value.toBool();
}

// A non-string value turns into an empty string, which QColor::fromString does not accept, so both
// checks reject it. The accepted forms are those QColor::fromString reads, such as "#B0C4DE".
QColor colour(const QJsonValue &value, const QString &where, const char *key)
{
    const QColor c = QColor::fromString(value.toString());
    if (!value.isString() || !c.isValid())
        fail(where, QStringLiteral("\"%1\" must be a colour such as \"#B0C4DE\"").arg(QLatin1String(key)));
    return c;
}

// "none" or a colour.
QColor fillOf(const QJsonValue &value, const QString &where)
{
    // "none" returns a default-constructed, invalid QColor; any other value must be a valid
    // colour.
    if (value.toString() == QLatin1String("none"))
        return QColor();
    return colour(value, where, "fill");
}

// "none" keeps the default Frame. An object sets visible to true and overrides colour and width
// only where it has them, leaving the Frame defaults for the rest.
Frame frameOf(const QJsonValue &value, const QString &where)
{
    Frame frame;
    if (value.toString() == QLatin1String("none"))
        return frame;
    if (!value.isObject())
        fail(where, QStringLiteral("\"frame\" must be \"none\" or an object"));
    const QJsonObject o = value.toObject();
    allowOnly(o, where + QStringLiteral(" frame"), {"colour", "width"});
    frame.visible = true;
    if (o.contains(QLatin1String("colour")))
        frame.colour = colour(o.value(QLatin1String("colour")), where, "colour");
    if (o.contains(QLatin1String("width")))
        frame.width = nonNegative(o.value(QLatin1String("width")), where, "width");
    return frame;
}

// Writes into the font it is given, so keys that are absent keep the values already in the font.
// Size must be above zero, which refuses 0 where nonNegative would accept it.
void readFont(const QJsonValue &value, const QString &where, ReportFont &font)
{
    if (!value.isObject())
        fail(where, QStringLiteral("\"font\" must be an object"));
    const QJsonObject o = value.toObject();
    allowOnly(o, where + QStringLiteral(" font"), {"family", "size", "bold", "italic", "colour"});
    if (o.contains(QLatin1String("family")))
        font.family = text(o, where, "family");
    if (o.contains(QLatin1String("size"))) {
        font.pixelSize = number(o.value(QLatin1String("size")), where, "size");
        if (font.pixelSize <= 0)
            fail(where, QStringLiteral("\"size\" must be positive"));
    }
    if (o.contains(QLatin1String("bold")))
        font.bold = boolean(o.value(QLatin1String("bold")), where, "bold");
    if (o.contains(QLatin1String("italic")))
        font.italic = boolean(o.value(QLatin1String("italic")), where, "italic");
    if (o.contains(QLatin1String("colour")))
        font.colour = colour(o.value(QLatin1String("colour")), where, "colour");
}

QImage pictureFrom(const QJsonObject &o, const QString &where)
{
    const QString source = text(o, where, "source");
    // The suffix test is case-sensitive: "logo.SVG" goes down the image path, where a "pixels" key
    // is refused.
    if (source.endsWith(QLatin1String(".svg"))) {
        // A drawing becomes a picture of the size the design gives it.
        const QJsonArray pixels = o.value(QLatin1String("pixels")).toArray();
        // toInt gives 0 for a value that is not an integer, so "pixels": ["120", 80] fails like a
        // zero does. With [120, 80], the drawing is rendered to fill a transparent 120 by 80
        // image.
        if (pixels.size() != 2 || pixels[0].toInt() <= 0 || pixels[1].toInt() <= 0)
            fail(where, QStringLiteral("a drawing needs \"pixels\": [width, height]"));
        QSvgRenderer renderer(source);
        if (!renderer.isValid())
            fail(where, QStringLiteral("cannot read the drawing %1").arg(source));
        QImage image(pixels[0].toInt(), pixels[1].toInt(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter, QRectF(image.rect()));
        return image;
    }
    if (o.contains(QLatin1String("pixels")))
        fail(where, QStringLiteral("\"pixels\" is for drawings only"));
    // Any other file is read as an image at its own size; "pixels" is refused for it above.
    QImage image(source);
    if (image.isNull())
        fail(where, QStringLiteral("cannot read the picture %1").arg(source));
    return image;
}

// Only the three kind names are known, matched exactly and case-sensitively.
ObjectKind kindOf(const QString &name, const QString &where)
{
    if (name == QLatin1String("memo"))
        return ObjectKind::Memo;
    if (name == QLatin1String("shape"))
        return ObjectKind::Shape;
    if (name == QLatin1String("picture"))
        return ObjectKind::Picture;
    fail(where, QStringLiteral("unknown kind \"%1\"").arg(name));
}

// The design's defaults for the object's kind, overlaid by the object's own
// keys; a font is overlaid key by key.
QJsonObject withDefaults(const QJsonObject &object, const QJsonObject &defaults)
{
    // The defaults are looked up by the object's "kind" text, and an unknown or missing kind gives
    // an empty object. Only "font" is merged one level deep. For example, a default font
    // {"family":"Tahoma","size":12} with an own font {"bold":true} yields all three keys, while an
    // own "frame" replaces the default frame whole.
    QJsonObject merged = defaults.value(object.value(QLatin1String("kind")).toString()).toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key() == QLatin1String("font") && merged.value(it.key()).isObject() && it.value().isObject()) {
            QJsonObject font = merged.value(it.key()).toObject();
            const QJsonObject own = it.value().toObject();
            for (auto f = own.begin(); f != own.end(); ++f)
                font.insert(f.key(), f.value());
            merged.insert(it.key(), font);
        } else {
            merged.insert(it.key(), it.value());
        }
    }
    return merged;
}

ReportObject readObject(const QJsonObject &raw, const QJsonObject &defaults)
{
    ReportObject object;
    // The name and kind come from the raw object, not the merged one, so the defaults can supply
    // neither.
    object.name = text(raw, QStringLiteral("object"), "name");
    const QString where = QStringLiteral("object ") + object.name;
    object.kind = kindOf(text(raw, where, "kind"), where);
    // allowOnly runs on the merged object, so a key in the defaults that the kind does not allow
    // is reported at each object using those defaults, under that object's name.
    const QJsonObject o = withDefaults(raw, defaults);

    switch (object.kind) {
    case ObjectKind::Memo:
        allowOnly(o, where, {"name", "kind", "left", "top", "width", "height", "fill", "frame", "font", "align",
                             "valign", "text", "clipped", "gapX", "gapY", "lineHeight", "expressions"});
        break;
    case ObjectKind::Shape:
        allowOnly(o, where, {"name", "kind", "left", "top", "width", "height", "fill", "frame"});
        break;
    case ObjectKind::Picture:
        allowOnly(o, where, {"name", "kind", "left", "top", "width", "height", "fill", "frame", "source", "pixels",
                             "centred"});
        break;
    }

    // All four are required after the merge, so they may come from the defaults. Width and height
    // must be zero or more; left and top may be negative.
    object.geometry = QRectF(number(o.value(QLatin1String("left")), where, "left"),
                             number(o.value(QLatin1String("top")), where, "top"),
                             nonNegative(o.value(QLatin1String("width")), where, "width"),
                             nonNegative(o.value(QLatin1String("height")), where, "height"));
    if (o.contains(QLatin1String("fill")))
        object.fill = fillOf(o.value(QLatin1String("fill")), where);
    if (o.contains(QLatin1String("frame")))
        object.frame = frameOf(o.value(QLatin1String("frame")), where);

    if (object.kind == ObjectKind::Memo) {
        if (o.contains(QLatin1String("font")))
            readFont(o.value(QLatin1String("font")), where, object.font);
        if (o.contains(QLatin1String("align"))) {
            // A non-string value turns into an empty string and fails with the same message as an
            // unknown word.
            const QString a = o.value(QLatin1String("align")).toString();
            if (a == QLatin1String("left"))
                object.hAlign = HAlign::Left;
            else if (a == QLatin1String("centre"))
                object.hAlign = HAlign::Centre;
            else if (a == QLatin1String("right"))
                object.hAlign = HAlign::Right;
            else
                fail(where, QStringLiteral("\"align\" must be left, centre or right"));
        }
        if (o.contains(QLatin1String("valign"))) {
            const QString a = o.value(QLatin1String("valign")).toString();
            if (a == QLatin1String("top"))
                object.vAlign = VAlign::Top;
            else if (a == QLatin1String("middle"))
                object.vAlign = VAlign::Middle;
            else if (a == QLatin1String("bottom"))
                object.vAlign = VAlign::Bottom;
            else
                fail(where, QStringLiteral("\"valign\" must be top, middle or bottom"));
        }
        if (o.contains(QLatin1String("text"))) {
            if (!o.value(QLatin1String("text")).isString())
                fail(where, QStringLiteral("\"text\" must be a text"));
            object.setText(o.value(QLatin1String("text")).toString());
        }
        if (o.contains(QLatin1String("clipped")))
            object.clipped = boolean(o.value(QLatin1String("clipped")), where, "clipped");
        if (o.contains(QLatin1String("gapX")))
            object.gapX = nonNegative(o.value(QLatin1String("gapX")), where, "gapX");
        if (o.contains(QLatin1String("gapY")))
            object.gapY = nonNegative(o.value(QLatin1String("gapY")), where, "gapY");
        if (o.contains(QLatin1String("lineHeight")))
            object.lineHeight = nonNegative(o.value(QLatin1String("lineHeight")), where, "lineHeight");
        if (o.contains(QLatin1String("expressions")))
            object.expressions = boolean(o.value(QLatin1String("expressions")), where, "expressions");
    } else if (object.kind == ObjectKind::Picture) {
        // Source is optional; a picture object without it keeps the ReportObject's default
        // picture.
        if (o.contains(QLatin1String("source")))
            object.picture = pictureFrom(o, where);
        if (o.contains(QLatin1String("centred")))
            object.centred = boolean(o.value(QLatin1String("centred")), where, "centred");
    }
    return object;
}

// The names set is shared by the whole design, so a name may appear only once among all objects
// and bands on every page. The object is read first, so its own errors come before a
// duplicate-name error.
std::vector<ReportObject> readObjects(const QJsonValue &value, const QString &where, const QJsonObject &defaults,
                                      QSet<QString> &names)
{
    if (!value.isArray())
        fail(where, QStringLiteral("\"objects\" must be a list"));
    std::vector<ReportObject> objects;
    for (const QJsonValue &item : value.toArray()) {
        if (!item.isObject())
            fail(where, QStringLiteral("an object must be a JSON object"));
        ReportObject object = readObject(item.toObject(), defaults);
        if (names.contains(object.name))
            fail(where, QStringLiteral("the name %1 is used twice").arg(object.name));
        names.insert(object.name);
        objects.push_back(std::move(object));
    }
    return objects;
}

Band readBand(const QJsonObject &o, const QJsonObject &defaults, QSet<QString> &names)
{
    Band band;
    band.name = text(o, QStringLiteral("band"), "name");
    const QString where = QStringLiteral("band ") + band.name;
    // The band's name is entered in the set before its objects are read, so an object inside it
    // cannot reuse the band's name.
    allowOnly(o, where, {"name", "kind", "height", "allowSplit", "objects"});
    if (names.contains(band.name))
        fail(where, QStringLiteral("the name %1 is used twice").arg(band.name));
    names.insert(band.name);
    const QString kind = text(o, where, "kind");
    if (kind == QLatin1String("reportTitle"))
        band.kind = BandKind::ReportTitle;
    else if (kind == QLatin1String("masterData"))
        band.kind = BandKind::MasterData;
    else if (kind == QLatin1String("footer"))
        band.kind = BandKind::Footer;
    else
        fail(where, QStringLiteral("unknown band kind \"%1\"").arg(kind));
    // Height is required and must not be negative; allowSplit is optional.
    band.height = nonNegative(o.value(QLatin1String("height")), where, "height");
    if (o.contains(QLatin1String("allowSplit")))
        band.allowSplit = boolean(o.value(QLatin1String("allowSplit")), where, "allowSplit");
    if (o.contains(QLatin1String("objects")))
        band.objects = readObjects(o.value(QLatin1String("objects")), where, defaults, names);
    return band;
}

Page readPage(const QJsonObject &o, const QJsonObject &defaults, QSet<QString> &names)
{
    Page page;
    page.name = text(o, QStringLiteral("page"), "name");
    const QString where = QStringLiteral("page ") + page.name;
    allowOnly(o, where, {"name", "paper", "orientation", "margins", "objects", "bands"});
    // Paper is required and "A4" is the only value accepted; the size is then set from QPageSize
    // rather than read.
    if (text(o, where, "paper") != QLatin1String("A4"))
        fail(where, QStringLiteral("the paper must be A4"));
    page.paper = QPageSize::A4;
    const QString orientation = text(o, where, "orientation");
    if (orientation == QLatin1String("portrait"))
        page.orientation = QPageLayout::Portrait;
    else if (orientation == QLatin1String("landscape"))
        page.orientation = QPageLayout::Landscape;
    else
        fail(where, QStringLiteral("the orientation must be portrait or landscape"));
    // A missing or non-array value becomes an empty array and fails the size check. Each of the
    // four values must be a number that is not negative.
    const QJsonArray margins = o.value(QLatin1String("margins")).toArray();
    if (margins.size() != 4)
        fail(where, QStringLiteral("\"margins\" must be [left, top, right, bottom] in mm"));
    page.marginsMm = QMarginsF(nonNegative(margins[0], where, "margins"), nonNegative(margins[1], where, "margins"),
                               nonNegative(margins[2], where, "margins"), nonNegative(margins[3], where, "margins"));
    // A page may hold neither objects nor bands, but not both.
    if (o.contains(QLatin1String("objects")) && o.contains(QLatin1String("bands")))
        fail(where, QStringLiteral("a page holds either objects or bands"));
    if (o.contains(QLatin1String("objects")))
        page.objects = readObjects(o.value(QLatin1String("objects")), where, defaults, names);
    if (o.contains(QLatin1String("bands"))) {
        const QJsonValue bands = o.value(QLatin1String("bands"));
        if (!bands.isArray())
            fail(where, QStringLiteral("\"bands\" must be a list"));
        for (const QJsonValue &band : bands.toArray()) {
            if (!band.isObject())
                fail(where, QStringLiteral("a band must be a JSON object"));
            page.bands.push_back(readBand(band.toObject(), defaults, names));
        }
    }
    return page;
}

}

// A parse error reports Qt's message with the byte offset where parsing stopped. Every other error
// is thrown by the readers, so a Report is returned only when the whole design has been read.
Report Report::fromJson(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        fail(QStringLiteral("design"), error.errorString() + QStringLiteral(" at offset ") + QString::number(error.offset));
    if (!document.isObject())
        fail(QStringLiteral("design"), QStringLiteral("must be a JSON object"));
    const QJsonObject root = document.object();
    allowOnly(root, QStringLiteral("design"), {"name", "defaults", "pages"});

    Report report;
    report.m_name = text(root, QStringLiteral("design"), "name");
    // A missing or non-object "defaults" becomes an empty object, so every object then uses only
    // its own keys.
    const QJsonObject defaults = root.value(QLatin1String("defaults")).toObject();
    allowOnly(defaults, QStringLiteral("defaults"), {"memo", "shape", "picture"});
    // A missing or non-array "pages" becomes an empty array and is reported as "has no pages".
    const QJsonArray pages = root.value(QLatin1String("pages")).toArray();
    if (pages.isEmpty())
        fail(QStringLiteral("design"), QStringLiteral("has no pages"));
    QSet<QString> names;
    for (const QJsonValue &page : pages) {
        if (!page.isObject())
            fail(QStringLiteral("design"), QStringLiteral("a page must be a JSON object"));
        report.m_pages.push_back(readPage(page.toObject(), defaults, names));
    }
    return report;
}

// The file is read whole. A path that cannot be opened fails with the path itself as the place of
// the error.
Report Report::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(path, QStringLiteral("cannot be opened"));
    return fromJson(file.readAll());
}

}

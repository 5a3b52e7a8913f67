/*
 * Reads RTF into a QTextDocument at a cursor. The run loop splits the bytes into groups, control
 * words, symbols and text, and keeps a stack with one State per open group; words and characters
 * are routed first by the destination of the innermost group. Visible text gathers in a pending
 * run and must be flushed before the cursor moves or something else is inserted. Paragraphs, rows
 * and cells are opened late, when content for them arrives. Closing a group finishes the picture,
 * field, font entry or numbering it held.
 */
#include "RtfReader.h"

#include "Cp1252.h"
#include "RichTextFormat.h"
#include "RtfCodePages.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <string_view>
#include <vector>

using namespace RichTextFormat;

namespace {

// Bounds for untrusted input. Deeper groups are still balanced but their content is skipped.
constexpr int MaxDepth = 4096;
// Bound for the stored bytes of one picture; a larger one is marked as skipped and counted as
// unreadable.
constexpr qsizetype MaxPictureBytes = 32 * 1024 * 1024;
constexpr qint64 MaxDecodedPixelBytes = 256LL * 1024 * 1024; // all pictures of one read together
// Further fonts are ignored by storeFont(), and text that names them gets no font family.
constexpr int MaxFonts = 4096;
constexpr int MaxColors = 4096;
// Content after the 63rd cell of a row stays in that last cell.
constexpr int MaxColumns = 63;
// Also bounds how many paragraph numberings are kept.
constexpr int MaxRows = 10000;
// Counted in characters; what follows is dropped while the field itself is still read.
constexpr qsizetype MaxFieldInstruction = 64 * 1024;
constexpr int MaxTabs = 64;
constexpr int MaxTwips = 31680 * 4; // 88 inches: beyond any page
constexpr int MaxFontHalfPoints = 3276;

// What the words and characters of a group are for. Inner groups inherit it with the State copy,
// so everything nested in a skipped group is skipped as well until the group that set it closes.
enum class Dest {
    Normal,
    Skip,
    FontTable,
    ColorTable,
    Picture,
    FieldInstruction,
    Object, // only its \result is read
    ShapePropertyName, // the text is the name of a shape's property (\sn)
    ListTable, // the lists and their levels (\listtable)
    ListLevelText, // a level's label template (\leveltext)
    ListOverrideTable, // which list each \ls number names (\listoverridetable)
    ParagraphNumbering, // the older numbering of a paragraph (\pn)
    NumberingText, // the text before or after its number (\pntxtb, \pntxta)
};

struct TabStop
{
    int twips = 0;
    QTextOption::TabType type = QTextOption::LeftTab;
};

// The settings in force in one group. openGroup() copies the whole struct and closeGroup() drops
// the copy, which is how a change made inside a group ends with it. The character and paragraph
// defaults match what \plain and \pard restore, so a new default has to be changed in both places.
struct State
{
    Dest dest = Dest::Normal;
    int uc = 1;
    int field = -1; // index into the field stack, inherited by inner groups
    // character
    int font = -1;
    // Font sizes are in half points: 24 is 12 points.
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    // Colours are indexes into the colour table; 0 leaves the document's own colour.
    int foreground = 0;
    int background = 0;
    int verticalAlign = 0; // 1 super, -1 sub
    // Hidden characters are dropped by text(), so they neither open a paragraph nor count in a
    // list.
    bool hidden = false;
    bool inShape = false;
    QFont::Capitalization caps = QFont::MixedCase;
    // paragraph
    int align = 0; // 0 left, 1 centre, 2 right, 3 justified
    int leftIndent = 0;
    int rightIndent = 0;
    int firstIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    // Its sign and lineMultiple together choose the meaning; see blockFormat().
    int lineSpacing = 0;
    bool lineMultiple = false;
    bool inTable = false;
    int listOverride = 0; // \ls: the list the paragraph belongs to (0: none)
    int listLevel = 0; // \ilvl
    int numbering = -1; // \pn: index into the numberings read, -1 none
    // The label as written for readers without lists (\listtext, \pntext): a paragraph of a list
    // we know shows the label its list makes instead.
    bool inListText = false;
    QList<TabStop> tabs;
    // Set by an alignment word and used up by the next tab position.
    QTextOption::TabType nextTabType = QTextOption::LeftTab;
};

// One open \field group. Its instruction is collected as plain characters, parseInstruction() then
// decides whether it is a text field or a linked picture, and finishField() completes it when the
// group closes.
struct FieldContext
{
    QString instruction;
    bool textField = false;
    QString data;
    bool linkedPicture = false;
    QString pictureFile;
    QString pictureSwitches; // as written, e.g. "\\d \\* MERGEFORMATINET"
    // Numbered from 1 in the order the instructions are read, so neighbouring fields with equal
    // data can be told apart.
    int key = 0;
    bool hasResult = false;
    // Set once a \pict in the result has supplied the picture, so finishField() does not read the
    // linked file as well.
    bool pictureInserted = false;
    int setting = 0;
};

// Collects one \pict group. The size and format words may come in varying order, so nothing is
// decoded before finishPicture().
struct PictureContext
{
    PictureKind kind = NoPicture;
    // The data passed its bound; further hex digits are ignored.
    bool skip = false;
    int width = 0;
    int height = 0;
    int goalWidth = 0;
    int goalHeight = 0;
    // Scales are percentages applied to the goal size or to the natural size.
    int scaleX = 100;
    int scaleY = 100;
    int setting = 0;
    QByteArray data;
    // The first hex digit of a byte, waiting for the second; -1 when none waits.
    int nibble = -1;
};

// A list label's template as written: a byte stands for its character in the label's font, a
// value below 9 for the number of that level.
struct LabelText
{
    // The flag lies above the 16 bits of a character code, so one int can hold either kind: the
    // byte 0xB7 is kept as 0x100B7.
    QList<int> units; // a byte as RawByte | byte, else the character's code
    static constexpr int RawByte = 0x10000;
};

// The values are the numbers \levelnfc carries and are stored unchecked; a value not listed here
// is shown as a decimal number.
enum NumberFormat {
    Decimal = 0,
    UpperRoman = 1,
    LowerRoman = 2,
    UpperLetter = 3,
    LowerLetter = 4,
    LeadingZero = 22,
    Bullet = 23,
    NoNumber = 255,
};

// One level of a list, as its definition gives it. The label is built from this when a paragraph
// of the level gets its first character.
struct ListLevel
{
    int format = Decimal;
    int startAt = 1;
    int follow = 0; // after the label: 0 a tab, 1 a space, 2 nothing
    int font = -1;
    LabelText text;
};

// Also the limit below which a unit of a label template is a level number and not a character.
constexpr int MaxListLevels = 9;
constexpr int MaxLists = 1024;

// The level vector grows with each \listlevel up to MaxListLevels, so a list may define fewer
// levels than a paragraph asks for.
struct ListDefinition
{
    int id = 0;
    std::vector<ListLevel> levels;
};

// The older numbering of one paragraph: a bullet, or a number between two texts.
struct Numbering
{
    bool bullet = false;
    bool continuation = false; // a paragraph of a numbered item that shows no label
    // Counted from 0, while \pnlvl counts from 1.
    int level = 0;
    int format = Decimal;
    int startAt = 1;
    int font = -1;
    LabelText before;
    LabelText after;
};

// Answers -1 for a character that is no hex digit; callers test for it before combining two
// digits.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// ASCII letters alone, whatever the locale, as control words are made of these.
bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Keeps lengths from the input small enough for later arithmetic and layout; the sign survives,
// since indents may be negative.
int clampTwips(int value)
{
    return std::clamp(value, -MaxTwips, MaxTwips);
}

// A device-independent bitmap as stored in RTF lacks the file header a BMP reader wants.
QByteArray bmpFromDib(const QByteArray &dib)
{
    // Forty bytes are the smallest header accepted, and the reads below reach up to byte 35.
    if (dib.size() < 40)
        return {};
    // Put together byte by byte as little-endian, so neither alignment nor the host's byte order
    // matters.
    auto u32 = [&](int at) {
        return quint32(quint8(dib[at])) | quint32(quint8(dib[at + 1])) << 8
            | quint32(quint8(dib[at + 2])) << 16 | quint32(quint8(dib[at + 3])) << 24;
    };
    auto u16 = [&](int at) {
        return quint16(quint8(dib[at]) | quint8(dib[at + 1]) << 8);
    };
    const quint32 headerSize = u32(0);
    // Later header versions are longer than 40 bytes, but the header must lie within the data.
    if (headerSize < 40 || headerSize > quint32(dib.size()))
        return {};
    const quint16 bitCount = u16(14);
    const quint32 compression = u32(16);
    quint32 colorsUsed = u32(32);
    // Zero stands for a full palette at 8 bits or fewer: 4 bits make 16 entries.
    if (colorsUsed == 0 && bitCount <= 8)
        colorsUsed = 1u << bitCount;
    if (colorsUsed > 256)
        return {};
    // With compression 3 and the 40-byte header three 32-bit colour masks follow the header;
    // longer headers hold them inside.
    quint32 masks = (compression == 3 && headerSize == 40) ? 12 : 0;
    // Where the pixels start in the finished file. A 40-byte header with 8 bits and no palette
    // count gives 14 + 40 + 256 * 4 = 1078.
    const quint64 offset = 14ull + headerSize + masks + colorsUsed * 4ull;
    // The offset counts the 14 bytes of the file header, which the data does not have yet, hence
    // the same amount on the right side.
    if (offset > quint64(dib.size()) + 14)
        return {};
    QByteArray bmp;
    bmp.reserve(dib.size() + 14);
    // The header is "BM", the file size, four reserved zero bytes and the pixel offset, numbers
    // lowest byte first.
    const quint32 fileSize = quint32(dib.size() + 14);
    bmp.append("BM", 2);
    for (int i = 0; i < 4; ++i)
        bmp.append(char((fileSize >> (8 * i)) & 0xFF));
    bmp.append(4, '\0');
    for (int i = 0; i < 4; ++i)
        bmp.append(char((offset >> (8 * i)) & 0xFF));
    bmp.append(dib);
    return bmp;
}

// Every control word the reader acts on, with the handler that takes it. Several words that mean
// the same here share one entry (the underline styles, \par \sect \page, ...).
enum class Kw : quint8 {
    Unknown,
    // pictures
    PngBlip,
    JpegBlip,
    DibBitmap,
    Metafile, // formats we do not draw
    PicW,
    PicH,
    PicWGoal,
    PicHGoal,
    PicScaleX,
    PicScaleY,
    QoSetting,
    Bin,
    // font and colour tables
    F,
    FCharset,
    Cpg,
    Red,
    Green,
    Blue,
    // destinations
    FontTable,
    ColorTable,
    Pict,
    Field,
    FldInst,
    FldRslt,
    SkippedDestination,
    Object,
    Result,
    Shp,
    ShapeGroup, // \shpinst, \sp: their content is read
    Sn,
    Sv,
    ShpTxt,
    ShpRslt,
    ShpPict,
    // document
    Deff,
    Ansi,
    Mac,
    Pc,
    Pca,
    AnsiCpg,
    // characters
    U,
    Uc,
    Par,
    Chftn,
    Line,
    Tab,
    EmDash,
    EnDash,
    Bullet,
    LQuote,
    RQuote,
    LDblQuote,
    RDblQuote,
    Space,
    // character formatting
    Plain,
    V,
    Caps,
    SCaps,
    Fs,
    B,
    I,
    Ul,
    UlNone,
    Strike,
    Cf,
    Background,
    Super,
    Sub,
    NoSuperSub,
    // paragraph formatting
    Pard,
    Ql,
    Qc,
    Qr,
    Qj,
    Li,
    Ri,
    Fi,
    Sb,
    Sa,
    Sl,
    SlMult,
    Tqr,
    Tqc,
    TqDec,
    Tx,
    // tables
    Trowd,
    CellX,
    InTbl,
    Cell,
    Row,
    // lists
    ListTable,
    ListOverrideTable,
    List,
    ListId,
    ListLevel,
    LevelNfc,
    LevelStartAt,
    LevelFollow,
    LevelText,
    LevelNumbers,
    ListName,
    ListOverride,
    Ls,
    Ilvl,
    ListText,
    PnText,
    Pn,
    PnLvlBlt,
    PnLvlBody,
    PnLvlCont,
    PnLvl,
    PnFormat, // the number formats, told apart by name
    PnStart,
    PnF,
    PnTxtB,
    PnTxtA,
};

// Which function takes a word in ordinary text. None marks words that act just where controlWord()
// or the handler of a special destination looks for them; elsewhere they do nothing.
enum class Handler : quint8 { None, Destination, Document, Characters, Format, Paragraph, Table };

struct Keyword
{
    std::string_view name;
    Kw kw;
    Handler handler;
};

// The order is free, as keyword() searches a sorted copy, but a name must not appear twice: the
// search would find one of the two entries.
constexpr Keyword Keywords[] = {
    {"pngblip", Kw::PngBlip, Handler::None},
    {"jpegblip", Kw::JpegBlip, Handler::None},
    {"dibitmap", Kw::DibBitmap, Handler::None},
    {"wmetafile", Kw::Metafile, Handler::None},
    {"emfblip", Kw::Metafile, Handler::None},
    {"macpict", Kw::Metafile, Handler::None},
    {"wbitmap", Kw::Metafile, Handler::None},
    {"pmmetafile", Kw::Metafile, Handler::None},
    {"picw", Kw::PicW, Handler::None},
    {"pich", Kw::PicH, Handler::None},
    {"picwgoal", Kw::PicWGoal, Handler::None},
    {"pichgoal", Kw::PicHGoal, Handler::None},
    {"picscalex", Kw::PicScaleX, Handler::None},
    {"picscaley", Kw::PicScaleY, Handler::None},
    {"qosetting", Kw::QoSetting, Handler::None},
    {"bin", Kw::Bin, Handler::None},
    {"fcharset", Kw::FCharset, Handler::None},
    {"cpg", Kw::Cpg, Handler::None},
    {"red", Kw::Red, Handler::None},
    {"green", Kw::Green, Handler::None},
    {"blue", Kw::Blue, Handler::None},

    {"fonttbl", Kw::FontTable, Handler::Destination},
    {"colortbl", Kw::ColorTable, Handler::Destination},
    {"pict", Kw::Pict, Handler::Destination},
    {"field", Kw::Field, Handler::Destination},
    {"fldinst", Kw::FldInst, Handler::Destination},
    {"fldrslt", Kw::FldRslt, Handler::Destination},
    {"stylesheet", Kw::SkippedDestination, Handler::Destination},
    {"info", Kw::SkippedDestination, Handler::Destination},
    {"header", Kw::SkippedDestination, Handler::Destination},
    {"footer", Kw::SkippedDestination, Handler::Destination},
    {"headerl", Kw::SkippedDestination, Handler::Destination},
    {"headerr", Kw::SkippedDestination, Handler::Destination},
    {"headerf", Kw::SkippedDestination, Handler::Destination},
    {"footerl", Kw::SkippedDestination, Handler::Destination},
    {"footerr", Kw::SkippedDestination, Handler::Destination},
    {"footerf", Kw::SkippedDestination, Handler::Destination},
    {"footnote", Kw::SkippedDestination, Handler::Destination},
    {"listtable", Kw::ListTable, Handler::Destination},
    {"listoverridetable", Kw::ListOverrideTable, Handler::Destination},
    {"listtext", Kw::ListText, Handler::Destination},
    {"pntext", Kw::PnText, Handler::Destination},
    {"pn", Kw::Pn, Handler::Destination},
    {"revtbl", Kw::SkippedDestination, Handler::Destination},
    {"rsidtbl", Kw::SkippedDestination, Handler::Destination},
    {"filetbl", Kw::SkippedDestination, Handler::Destination},
    {"xe", Kw::SkippedDestination, Handler::Destination},
    {"tc", Kw::SkippedDestination, Handler::Destination},
    {"nonshppict", Kw::SkippedDestination, Handler::Destination},
    {"template", Kw::SkippedDestination, Handler::Destination},
    {"docvar", Kw::SkippedDestination, Handler::Destination},
    {"userprops", Kw::SkippedDestination, Handler::Destination},
    {"pgdsctbl", Kw::SkippedDestination, Handler::Destination},
    {"fchars", Kw::SkippedDestination, Handler::Destination},
    {"lchars", Kw::SkippedDestination, Handler::Destination},
    {"pnseclvl", Kw::SkippedDestination, Handler::Destination},
    {"objdata", Kw::SkippedDestination, Handler::Destination},
    {"annotation", Kw::SkippedDestination, Handler::Destination},
    {"atnid", Kw::SkippedDestination, Handler::Destination},
    {"atnauthor", Kw::SkippedDestination, Handler::Destination},
    {"datafield", Kw::SkippedDestination, Handler::Destination},
    {"formfield", Kw::SkippedDestination, Handler::Destination},
    {"nonesttables", Kw::SkippedDestination, Handler::Destination},
    {"object", Kw::Object, Handler::Destination},
    {"result", Kw::Result, Handler::Destination},
    {"shp", Kw::Shp, Handler::Destination},
    {"shpinst", Kw::ShapeGroup, Handler::Destination},
    {"sp", Kw::ShapeGroup, Handler::Destination},
    {"sn", Kw::Sn, Handler::Destination},
    {"sv", Kw::Sv, Handler::Destination},
    {"shptxt", Kw::ShpTxt, Handler::Destination},
    {"shprslt", Kw::ShpRslt, Handler::Destination},
    {"shppict", Kw::ShpPict, Handler::Destination},

    {"deff", Kw::Deff, Handler::Document},
    {"ansi", Kw::Ansi, Handler::Document},
    {"mac", Kw::Mac, Handler::Document},
    {"pc", Kw::Pc, Handler::Document},
    {"pca", Kw::Pca, Handler::Document},
    {"ansicpg", Kw::AnsiCpg, Handler::Document},

    {"u", Kw::U, Handler::Characters},
    {"uc", Kw::Uc, Handler::Characters},
    {"par", Kw::Par, Handler::Characters},
    {"sect", Kw::Par, Handler::Characters},
    {"page", Kw::Par, Handler::Characters},
    {"chftn", Kw::Chftn, Handler::Characters},
    {"line", Kw::Line, Handler::Characters},
    {"lbr", Kw::Line, Handler::Characters},
    {"column", Kw::Line, Handler::Characters},
    {"tab", Kw::Tab, Handler::Characters},
    {"emdash", Kw::EmDash, Handler::Characters},
    {"endash", Kw::EnDash, Handler::Characters},
    {"bullet", Kw::Bullet, Handler::Characters},
    {"lquote", Kw::LQuote, Handler::Characters},
    {"rquote", Kw::RQuote, Handler::Characters},
    {"ldblquote", Kw::LDblQuote, Handler::Characters},
    {"rdblquote", Kw::RDblQuote, Handler::Characters},
    {"emspace", Kw::Space, Handler::Characters},
    {"enspace", Kw::Space, Handler::Characters},
    {"qmspace", Kw::Space, Handler::Characters},

    {"plain", Kw::Plain, Handler::Format},
    {"v", Kw::V, Handler::Format},
    {"caps", Kw::Caps, Handler::Format},
    {"scaps", Kw::SCaps, Handler::Format},
    {"f", Kw::F, Handler::Format},
    {"fs", Kw::Fs, Handler::Format},
    {"b", Kw::B, Handler::Format},
    {"i", Kw::I, Handler::Format},
    {"ul", Kw::Ul, Handler::Format},
    {"uld", Kw::Ul, Handler::Format},
    {"uldb", Kw::Ul, Handler::Format},
    {"uldash", Kw::Ul, Handler::Format},
    {"uldashd", Kw::Ul, Handler::Format},
    {"uldashdd", Kw::Ul, Handler::Format},
    {"ulw", Kw::Ul, Handler::Format},
    {"ulwave", Kw::Ul, Handler::Format},
    {"ulth", Kw::Ul, Handler::Format},
    {"ulhwave", Kw::Ul, Handler::Format},
    {"ululdbwave", Kw::Ul, Handler::Format},
    {"ulnone", Kw::UlNone, Handler::Format},
    {"strike", Kw::Strike, Handler::Format},
    {"striked", Kw::Strike, Handler::Format},
    {"cf", Kw::Cf, Handler::Format},
    {"highlight", Kw::Background, Handler::Format},
    {"cb", Kw::Background, Handler::Format},
    {"chcbpat", Kw::Background, Handler::Format},
    {"super", Kw::Super, Handler::Format},
    {"up", Kw::Super, Handler::Format},
    {"sub", Kw::Sub, Handler::Format},
    {"dn", Kw::Sub, Handler::Format},
    {"nosupersub", Kw::NoSuperSub, Handler::Format},

    {"pard", Kw::Pard, Handler::Paragraph},
    {"ql", Kw::Ql, Handler::Paragraph},
    {"qc", Kw::Qc, Handler::Paragraph},
    {"qr", Kw::Qr, Handler::Paragraph},
    {"qj", Kw::Qj, Handler::Paragraph},
    {"li", Kw::Li, Handler::Paragraph},
    {"ri", Kw::Ri, Handler::Paragraph},
    {"fi", Kw::Fi, Handler::Paragraph},
    {"sb", Kw::Sb, Handler::Paragraph},
    {"sa", Kw::Sa, Handler::Paragraph},
    {"sl", Kw::Sl, Handler::Paragraph},
    {"slmult", Kw::SlMult, Handler::Paragraph},
    {"tqr", Kw::Tqr, Handler::Paragraph},
    {"tqc", Kw::Tqc, Handler::Paragraph},
    {"tqdec", Kw::TqDec, Handler::Paragraph},
    {"tx", Kw::Tx, Handler::Paragraph},
    {"tb", Kw::Tx, Handler::Paragraph},

    {"trowd", Kw::Trowd, Handler::Table},
    {"cellx", Kw::CellX, Handler::Table},
    {"intbl", Kw::InTbl, Handler::Table},
    {"cell", Kw::Cell, Handler::Table},
    {"nestcell", Kw::Cell, Handler::Table},
    {"row", Kw::Row, Handler::Table},
    {"nestrow", Kw::Row, Handler::Table},

    {"ls", Kw::Ls, Handler::Paragraph},
    {"ilvl", Kw::Ilvl, Handler::Paragraph},
    // inside the list tables and \pn only
    {"list", Kw::List, Handler::None},
    {"listid", Kw::ListId, Handler::None},
    {"listlevel", Kw::ListLevel, Handler::None},
    {"levelnfc", Kw::LevelNfc, Handler::None},
    {"levelstartat", Kw::LevelStartAt, Handler::None},
    {"levelfollow", Kw::LevelFollow, Handler::None},
    {"leveltext", Kw::LevelText, Handler::None},
    {"levelnumbers", Kw::LevelNumbers, Handler::None},
    {"listname", Kw::ListName, Handler::None},
    {"listoverride", Kw::ListOverride, Handler::None},
    {"pnlvlblt", Kw::PnLvlBlt, Handler::None},
    {"pnlvlbody", Kw::PnLvlBody, Handler::None},
    {"pnlvlcont", Kw::PnLvlCont, Handler::None},
    {"pnlvl", Kw::PnLvl, Handler::None},
    {"pndec", Kw::PnFormat, Handler::None},
    {"pnucrm", Kw::PnFormat, Handler::None},
    {"pnlcrm", Kw::PnFormat, Handler::None},
    {"pnucltr", Kw::PnFormat, Handler::None},
    {"pnlcltr", Kw::PnFormat, Handler::None},
    {"pnstart", Kw::PnStart, Handler::None},
    {"pnf", Kw::PnF, Handler::None},
    {"pntxtb", Kw::PnTxtB, Handler::None},
    {"pntxta", Kw::PnTxtA, Handler::None},
};

// The table entry of a control word, or one of Kw::Unknown.
const Keyword &keyword(QByteArrayView word)
{
    using Table = std::array<Keyword, std::size(Keywords)>;
    // Built on the first call and kept for the program's lifetime.
    static const Table sorted = [] {
        Table t;
        std::copy(std::begin(Keywords), std::end(Keywords), t.begin());
        std::sort(t.begin(), t.end(),
                  [](const Keyword &a, const Keyword &b) { return a.name < b.name; });
        return t;
    }();
    static constexpr Keyword unknown {{}, Kw::Unknown, Handler::None};
    const std::string_view name(word.data(), size_t(word.size()));
    // The binary search gives the first name not less than the word, which may be a different one,
    // so the names are compared once more. Case counts: "Par" is not "par".
    const auto it
        = std::lower_bound(sorted.begin(), sorted.end(), name,
                           [](const Keyword &k, std::string_view n) { return k.name < n; });
    return it != sorted.end() && it->name == name ? *it : unknown;
}

// How the bytes of a font are read. symbolFace is set for fonts with charset 2 and for Symbol
// itself, and makes private-use codes shrink to their low byte.
struct FontCodePage
{
    int codePage = 0;
    bool symbolFace = false;
};

// The state of a single read: it is built, run once and dropped. The input is a view and the
// cursor a reference, so both must outlive it, and the caller's cursor ends up where the reading
// stopped.
class Reader
{
public:
    Reader(QByteArrayView input, QTextCursor &cursor, RtfReadResult *result)
        : m_in(input)
        , m_cursor(cursor)
        , m_result(result)
    { }

    void run();

private:
    // tokens
    void controlWord(QByteArrayView word, bool hasParam, int param);
    // One handler for each destination that reads control words, and one for each kind of
    // control word of the text.
    void pictureWord(Kw kw, bool hasParam, int param);
    void fontTableWord(Kw kw, int param);
    void colorTableWord(Kw kw, int param);
    void instructionWord(Kw kw, int param);
    void destinationWord(Kw kw);
    void documentWord(Kw kw, int param);
    void characterWord(Kw kw, int param);
    void formatWord(Kw kw, bool hasParam, int param, bool on);
    void paragraphWord(Kw kw, int param, bool on);
    void tableWord(Kw kw);
    void listTableWord(Kw kw, int param);
    void listOverrideWord(Kw kw, int param);
    void numberingWord(QByteArrayView word, Kw kw, int param);
    void labelTextWord(Kw kw, int param);
    LabelText *labelTarget();
    void labelUnit(int unit);
    void startParagraphContent();
    QString listLabel(int *font);
    const ListDefinition *listLevel();
    QString numberingLabel(int *font);
    QString labelCharacters(const LabelText &text, int font, int from,
                            const std::function<QString(int)> &number);
    FontCodePage pageOfFont(int font);
    void skipBinary(bool hasParam, int param);
    void controlSymbol(char c);
    void text(QChar c);
    void openGroup();
    void closeGroup();

    // content
    void flushText();
    void ensureParagraph();
    void endParagraph();
    void applyBlockFormat();
    QTextBlockFormat blockFormat() const;
    QTextCharFormat charFormat();
    void enterTableCell();
    void leaveTable();
    void nextCell();
    void endRow();

    void finishPicture();
    void insertImage(const QImage &image, int widthTwips, int heightTwips, PictureKind kind,
                     const QByteArray &data, const QString &fileName, int setting,
                     const QString &switches = {});
    void insertLinkedPicture(const FieldContext &field);
    void finishField(int index);
    void parseInstruction(FieldContext &field);
    QImage decode(const QByteArray &data, const char *format);

    void byteText(unsigned char byte);
    int codePage();
    void storeFont();
    void fontTableText(QChar c);
    void colorTableEnd();

    // The reference is good until a group opens or closes, as either changes the vector behind it.
    State &st() { return m_stack.back(); }

    QByteArrayView m_in;
    qsizetype m_pos = 0;
    QTextCursor &m_cursor;
    // May be null, so it is tested before a problem is recorded.
    RtfReadResult *m_result;

    // The bottom element is the state of the document group; closeGroup() leaves it in place, so
    // st() has something to answer during the whole run.
    std::vector<State> m_stack;
    // While above 0 braces are just counted, and nothing but \bin is acted on.
    int m_overflow = 0; // groups opened beyond MaxDepth
    int m_skipChars = 0;
    int m_footnotes = 0; // footnote marks shown so far
    // The shape being read: the name of its current property, and whether its picture or text
    // box was shown (then its fallback, \shprslt, is not).
    QString m_shapeProperty;
    bool m_shapeShown = false;

    // Characters of one format not yet in the document. The cursor's position does not include
    // them until flushText().
    QString m_pending;
    QTextCharFormat m_pendingFormat;
    // Set whenever something charFormat() depends on may have changed; forgetting it leaves later
    // text in the old format.
    bool m_formatDirty = true;
    QTextCharFormat m_format;

    bool m_paragraphPending = false; // a \par was read; the next content opens a paragraph
    // Whether the paragraph at the cursor has been opened for content since the last \par; run()
    // needs it to treat the end of the text.
    bool m_paragraphTouched = false;

    QHash<int, QString> m_fonts;
    int m_defaultFont = 0;
    int m_fontNumber = 0;
    QString m_fontName;

    // Code pages: of the document, of each font (0: the document's), of the font table entry
    // being read. A symbol face other than Symbol keeps its codes, which the drawing maps.
    RtfCodePages::Decoder m_decoder;
    int m_documentCodePage = 1252;
    QHash<int, FontCodePage> m_fontCodePages;
    FontCodePage m_entryCodePage;
    int m_cachedFont = std::numeric_limits<int>::min(); // the font m_cachedCodePage belongs to
    FontCodePage m_cachedCodePage;
    // Survives from one byteText() call to the next; run() clears it when something other than a
    // further byte follows.
    int m_lead = -1; // a lead byte waiting for its trail byte
    int m_leadCodePage = 0;

    QList<QColor> m_colors; // invalid: the automatic colour
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorSet = false;

    std::vector<FieldContext> m_fields;
    // Keys of the text fields that showed some text; finishField() gives the others a mark.
    QSet<int> m_keysWithText;
    int m_nextFieldKey = 1;
    std::vector<PictureContext> m_pictures; // one per open \pict group (normally one)

    QTextTable *m_table = nullptr;
    // The table grows ahead of need, so its own row count is no measure of the rows read.
    int m_rowsUsed = 0; // rows of m_table that hold content; those after them are spare
    int m_row = 0;
    int m_column = 0;
    bool m_rowPending = false;
    bool m_cellPending = false;
    int m_rowCells = 0; // \cellx of the row definition in force

    // Shared by the decoded pictures of this read, embedded and linked; a picture that does not
    // fit is treated as unreadable.
    qint64 m_decodedBudget = MaxDecodedPixelBytes;
    int m_imageCounter = 0;

    // Lists. A paragraph of a list shows the label its list's level makes of the counters, unless
    // the file wrote the label itself (\listtext, \pntext). Counters count every paragraph of a
    // list, labelled either way, so both kinds of label agree.
    std::vector<ListDefinition> m_lists;
    QHash<int, int> m_listById; // list id -> index into m_lists
    QHash<int, int> m_overrides; // \ls number -> list id
    // The list named by the \listoverride entry being read, waiting for the \ls number.
    int m_overrideListId = 0;
    // The last number given on each level, and whether the level has begun. A level not started
    // takes its start value next, which is how deeper levels restart.
    struct Counters
    {
        std::array<int, MaxListLevels> value {};
        std::array<bool, MaxListLevels> started {};
    };
    QHash<int, Counters> m_counters; // by list id
    Counters m_numberingCounters; // of the older numbering, levels 1 to 9 at 0 to 8
    std::vector<Numbering> m_numberings;
    bool m_numberingAfter = false; // the text being read follows the number (\pntxta)
    bool m_paragraphStarted = false; // the paragraph's first character was read
    int m_writtenLabel = -1; // where the paragraph's label as written starts, -1 none
    bool m_paragraphLabelled = false; // the paragraph shows the label its list made
};

// The main loop: takes one token at a time and leaves its meaning to controlWord(),
// controlSymbol(), text() and byteText(). Handlers may move m_pos forward themselves, as \bin does
// for its data, so the position has to stand just behind the token before they are called.
void Reader::run()
{
    m_stack.reserve(64);
    m_stack.push_back(State {});
    // The edit block turns the whole reading into one undo step and holds back layout work until
    // the end.
    m_cursor.beginEditBlock();
    if (m_cursor.hasSelection())
        m_cursor.removeSelectedText();
    m_fontName.reserve(32);

    // Skip to the first group: looksLikeRtf checked it is there.
    while (m_pos < m_in.size() && m_in[m_pos] != '{')
        ++m_pos;
    bool started = false;

    while (m_pos < m_in.size()) {
        const char c = m_in[m_pos++];
        if (m_lead >= 0
            && (c == '{' || c == '}'
                || (c == '\\' && (m_pos >= m_in.size() || m_in[m_pos] != '\''))))
            m_lead = -1; // a lead byte without its trail byte is dropped
        switch (c) {
        case '{':
            // The first brace pushes nothing, so the stack has size 1 inside the document group,
            // and a closing brace at that size is the end of the document.
            if (!started) {
                started = true; // the document group itself: keep the base state
                break;
            }
            openGroup();
            break;
        case '}':
            if (m_stack.size() <= 1 && m_overflow == 0) {
                m_pos = m_in.size(); // the document group ends: ignore what follows
                break;
            }
            closeGroup();
            break;
        case '\\': {
            if (m_pos >= m_in.size())
                break;
            const char n = m_in[m_pos];
            if (isLetter(n)) {
                const qsizetype start = m_pos;
                // At most 32 letters make a word; letters beyond that are read as text.
                while (m_pos < m_in.size() && isLetter(m_in[m_pos]) && m_pos - start < 32)
                    ++m_pos;
                const QByteArrayView word = m_in.sliced(start, m_pos - start);
                bool hasParam = false;
                bool negative = false;
                qint64 value = 0;
                // A minus sign belongs to the word just when a digit follows: \li-720 is a
                // negative indent, while in \b-x the hyphen is text.
                if (m_pos < m_in.size() && m_in[m_pos] == '-' && m_pos + 1 < m_in.size()
                    && m_in[m_pos + 1] >= '0' && m_in[m_pos + 1] <= '9') {
                    negative = true;
                    ++m_pos;
                }
                int digits = 0;
                while (m_pos < m_in.size() && m_in[m_pos] >= '0' && m_in[m_pos] <= '9') {
                    // Ten digits cannot overflow 64 bits; further ones are consumed but not
                    // counted in.
                    if (digits < 10)
                        value = value * 10 + (m_in[m_pos] - '0');
                    ++digits;
                    ++m_pos;
                    hasParam = true;
                }
                // One blank ends a control word and belongs to it; a second blank is text.
                if (m_pos < m_in.size() && m_in[m_pos] == ' ')
                    ++m_pos;
                // Brings a number such as 9999999999 down to 2147483647 before it becomes an int.
                value
                    = std::clamp<qint64>(negative ? -value : value, std::numeric_limits<int>::min(),
                                         std::numeric_limits<int>::max());
                // In groups beyond the depth limit \bin must still jump over its bytes, since a
                // brace among them would upset the counting.
                if (m_overflow == 0)
                    controlWord(word, hasParam, int(value));
                else if (word == "bin" && hasParam && value > 0)
                    m_pos += std::min<qint64>(value, m_in.size() - m_pos);
            } else {
                ++m_pos;
                if (m_overflow == 0)
                    controlSymbol(n);
            }
            break;
        }
        // Line ends of the file carry no meaning in RTF; paragraphs come from \par.
        case '\r':
        case '\n':
            break;
        default:
            if (m_overflow != 0)
                break;
            // ASCII reads the same in the usual pages and takes the short way. Bytes of the Symbol
            // face need its table, and a byte after a lead byte may be below 0x80 and still belong
            // to the pair.
            if (quint8(c) < 0x80 && m_lead < 0
                && (st().dest != Dest::Normal || codePage() != RtfCodePages::SymbolCodePage))
                text(QChar(char16_t(c)));
            else
                byteText(quint8(c));
            break;
        }
    }

    // Truncated input: close what is open so fields and pictures still land.
    while (m_stack.size() > 1)
        closeGroup();
    // Pending text goes in before the formats are applied and before the table is left, as both
    // work at the cursor.
    flushText();
    // After a final \par no further paragraph was opened, so the cursor still stands in the
    // finished one; applying the present state would overwrite its format.
    if (m_paragraphTouched || !m_paragraphPending)
        applyBlockFormat();
    // Also removes the spare rows of a table that the text ends in.
    if (m_table)
        leaveTable();
    m_cursor.endEditBlock();
}

// Starts a group with a copy of the outer state. Past the depth limit the group is merely counted,
// so that its closing brace can be matched.
void Reader::openGroup()
{
    if (m_stack.size() >= MaxDepth || m_overflow > 0) {
        ++m_overflow;
        return;
    }
    m_stack.push_back(m_stack.back());
    // A new group resets the count of fallback characters still to skip.
    m_skipChars = 0;
}

// Ends a group: finishes what it held, then drops its state. Pictures are finished while the state
// is still on the stack, because they ask it for their field, shape and table; a field is finished
// after the pop, because its mark or picture belongs to the text around it.
void Reader::closeGroup()
{
    if (m_overflow > 0) {
        --m_overflow;
        return;
    }
    if (m_stack.size() <= 1)
        return;
    // A copy, since it is still needed after the pop.
    const State closing = m_stack.back();
    const State &outer = m_stack[m_stack.size() - 2];
    if (closing.dest == Dest::Normal
        && (closing.halfPoints != outer.halfPoints || closing.font != outer.font
            || closing.bold != outer.bold || closing.italic != outer.italic
            || closing.underline != outer.underline || closing.strike != outer.strike
            || closing.foreground != outer.foreground || closing.background != outer.background
            || closing.verticalAlign != outer.verticalAlign || closing.field != outer.field))
        m_formatDirty = true;

    // Groups inside \pict inherit its destination; the picture ends with the outermost one, whose
    // outer group is no picture. The tests below follow the same pattern.
    if (closing.dest == Dest::Picture && outer.dest != Dest::Picture) {
        finishPicture();
    } else if (closing.dest == Dest::FontTable && outer.dest != Dest::FontTable) {
        // A font table written without inner groups may end without ";".
        storeFont();
    } else if (closing.dest == Dest::FontTable) {
        // For an entry such as {\f1 Arial} without ";". When the semicolon was there, the name is
        // already stored and the number known.
        if (!m_fonts.contains(m_fontNumber))
            storeFont();
        m_fontName.clear();
    } else if (closing.dest == Dest::FieldInstruction && outer.dest != Dest::FieldInstruction
               && closing.field >= 0) {
        // The instruction is complete here, and the result, which follows it, can already carry
        // the field's data.
        parseInstruction(m_fields[size_t(closing.field)]);
    } else if (closing.dest == Dest::ParagraphNumbering && outer.dest != Dest::ParagraphNumbering) {
        // The numbering is a property of the paragraph that holds the group.
        m_stack[m_stack.size() - 2].numbering = int(m_numberings.size() - 1);
    }
    // The group that opened the field is closing. Flushing first records that the field had text,
    // which finishField() asks for.
    if (closing.field >= 0 && closing.field != outer.field) {
        flushText();
        m_stack.pop_back();
        finishField(closing.field);
        m_skipChars = 0;
        return;
    }
    m_stack.pop_back();
    m_skipChars = 0;
}

void Reader::controlSymbol(char c)
{
    switch (c) {
    case '\\':
    case '{':
    case '}':
        text(QChar(char16_t(c)));
        break;
    case '~':
        text(QChar(0x00A0));
        break;
    case '_':
        text(QChar(0x2011));
        break;
    case '-': // optional hyphen: nothing to show
        break;
    case '\'': {
        // Two characters must be left in the input for the hex digits.
        if (m_pos + 1 < m_in.size() + 1 && m_pos + 2 <= m_in.size()) {
            const int hi = hexValue(m_in[m_pos]);
            const int lo = hexValue(m_in[m_pos + 1]);
            // Without two hex digits just the \' is dropped, and what follows is read as text.
            if (hi >= 0 && lo >= 0) {
                m_pos += 2;
                // Goes through byteText(), because the character depends on the font's code page
                // and may need a second byte.
                byteText((unsigned char)(hi * 16 + lo));
                break;
            }
        }
        break;
    }
    case '*':
        // An ignorable destination: unless we know it, it is skipped.
        if (m_pos < m_in.size()) {
            // Looks ahead without moving m_pos, so a known word is read in the normal way
            // afterwards.
            qsizetype p = m_pos;
            while (p < m_in.size() && (m_in[p] == ' ' || m_in[p] == '\r' || m_in[p] == '\n'))
                ++p;
            if (p + 7 < m_in.size() && m_in.sliced(p).startsWith("\\fldinst"))
                break;
            if (p + 9 < m_in.size() && m_in.sliced(p).startsWith("\\shppict"))
                break;
            if (p + 9 < m_in.size() && m_in.sliced(p).startsWith("\\shpinst"))
                break;
            if (p + 10 < m_in.size() && m_in.sliced(p).startsWith("\\qosetting"))
                break;
            // The list tables and the older numbering are read for the labels they make.
            if (p + 1 < m_in.size() && m_in[p] == '\\') {
                // The whole name is compared here: "pn" must not match "pnseclvl", which is
                // skipped.
                qsizetype end = p + 1;
                while (end < m_in.size() && isLetter(m_in[end]) && end - p < 32)
                    ++end;
                const QByteArrayView name = m_in.sliced(p + 1, end - p - 1);
                if (name == "listtable" || name == "listoverridetable" || name == "pn")
                    break;
            }
        }
        // Affects this group and those inside it; the text after its closing brace is read as
        // before.
        st().dest = Dest::Skip;
        break;
    // A backslash before a line end means \par. Of a CR LF pair the CR is taken here and the LF
    // ignored by run(), so one paragraph ends, not two.
    case '\r':
    case '\n':
        // Sent through controlWord(), so that the rules for destinations and for fallback
        // characters hold here as well.
        controlWord("par", false, 0);
        break;
    case '\t':
        controlWord("tab", false, 0);
        break;
    default:
        break;
    }
}

// Jumps over the raw data of \bin, which may contain braces and backslashes that must not be
// parsed. A length beyond the input stops at its end.
void Reader::skipBinary(bool hasParam, int param)
{
    if (hasParam && param > 0)
        m_pos += std::min<qint64>(param, m_in.size() - m_pos);
}

// Decides in this order: the destination, then \bin, then fallback skipping, then the kind of
// word. A special destination thus sees its words before the general rules do, and a word without
// meaning there is dropped.
void Reader::controlWord(QByteArrayView w, bool hasParam, int param)
{
    const Keyword &k = keyword(w);
    State &s = st();
    switch (s.dest) {
    case Dest::Skip:
        // Even in skipped content the binary data has to be jumped over, or its bytes would be
        // taken for braces.
        if (k.kw == Kw::Bin)
            skipBinary(hasParam, param);
        return;
    case Dest::Picture:
        return pictureWord(k.kw, hasParam, param);
    case Dest::Object:
        // Inside \object nothing counts until \result turns its group back into ordinary text.
        if (k.kw == Kw::Result)
            s.dest = Dest::Normal;
        return;
    case Dest::FontTable:
        return fontTableWord(k.kw, param);
    case Dest::ColorTable:
        return colorTableWord(k.kw, param);
    case Dest::ListTable:
        return listTableWord(k.kw, param);
    case Dest::ListOverrideTable:
        return listOverrideWord(k.kw, param);
    case Dest::ParagraphNumbering:
        return numberingWord(w, k.kw, param);
    case Dest::ListLevelText:
    case Dest::NumberingText:
        return labelTextWord(k.kw, param);
    case Dest::Normal:
    case Dest::FieldInstruction:
    case Dest::ShapePropertyName:
        break;
    }

    if (k.kw == Kw::Bin) {
        skipBinary(hasParam, param);
        // A \bin with its data counts as one fallback character.
        if (m_skipChars > 0)
            --m_skipChars;
        return;
    }
    // Fallback characters of \uN are skipped, a control word counting as one.
    if (m_skipChars > 0 && k.kw != Kw::U) {
        --m_skipChars;
        return;
    }
    // Tested ahead of the instruction, so the setting is found both there and elsewhere in the
    // field.
    if (k.kw == Kw::QoSetting) {
        if (s.field >= 0)
            m_fields[size_t(s.field)].setting = param;
        return;
    }
    if (s.dest == Dest::FieldInstruction)
        return instructionWord(k.kw, param);

    // Switches follow the RTF rule: \b and \b1 turn bold on, \b0 turns it off.
    const bool on = !hasParam || param != 0;
    switch (k.handler) {
    case Handler::Destination:
        return destinationWord(k.kw);
    case Handler::Document:
        return documentWord(k.kw, param);
    case Handler::Characters:
        return characterWord(k.kw, param);
    case Handler::Format:
        return formatWord(k.kw, hasParam, param, on);
    case Handler::Paragraph:
        return paragraphWord(k.kw, param, on);
    case Handler::Table:
        return tableWord(k.kw);
    case Handler::None:
        return;
    }
}

// Notes the properties of the \pict being read. destinationWord() pushes its context as it sets
// the destination, so back() exists here.
void Reader::pictureWord(Kw kw, bool hasParam, int param)
{
    PictureContext &p = m_pictures.back();
    switch (kw) {
    case Kw::PngBlip:
        p.kind = Png;
        break;
    case Kw::JpegBlip:
        p.kind = Jpeg;
        break;
    case Kw::DibBitmap:
        p.kind = Dib;
        break;
    // Such data is still read past, but finishPicture() counts the picture as unreadable.
    case Kw::Metafile:
        p.kind = NoPicture;
        break;
    case Kw::PicW:
        p.width = param;
        break;
    case Kw::PicH:
        p.height = param;
        break;
    case Kw::PicWGoal:
        p.goalWidth = clampTwips(param);
        break;
    case Kw::PicHGoal:
        p.goalHeight = clampTwips(param);
        break;
    case Kw::PicScaleX:
        // The lower limit keeps a scale of 0 from making the picture vanish.
        p.scaleX = std::clamp(param, 1, 1000);
        break;
    case Kw::PicScaleY:
        p.scaleY = std::clamp(param, 1, 1000);
        break;
    case Kw::QoSetting:
        p.setting = param;
        break;
    case Kw::Bin:
        if (hasParam && param > 0) {
            // The length is cut to what the input still holds.
            const qsizetype n = std::min<qint64>(param, m_in.size() - m_pos);
            if (p.data.size() + n <= MaxPictureBytes)
                p.data.append(m_in.sliced(m_pos, n).data(), n);
            else
                p.skip = true;
            // Moves on even when the data was refused, so that reading resumes behind it.
            m_pos += n;
        }
        break;
    default:
        break;
    }
}

// \f begins an entry and clears the code page, so that a font without \fcharset does not take over
// the one before it. A \cpg after \fcharset replaces the page the charset gave; 0 is ignored.
void Reader::fontTableWord(Kw kw, int param)
{
    if (kw == Kw::F) {
        m_fontNumber = param;
        m_entryCodePage = {};
    } else if (kw == Kw::FCharset) {
        m_entryCodePage.codePage = RtfCodePages::fromCharset(param);
        m_entryCodePage.symbolFace = param == 2;
    } else if (kw == Kw::Cpg && param > 0) {
        m_entryCodePage.codePage = param;
    }
}

// Collects one colour. m_colorSet tells an entry with components from an empty one, which stands
// for the automatic colour; missing components count as 0.
void Reader::colorTableWord(Kw kw, int param)
{
    if (kw == Kw::Red)
        m_red = std::clamp(param, 0, 255), m_colorSet = true;
    else if (kw == Kw::Green)
        m_green = std::clamp(param, 0, 255), m_colorSet = true;
    else if (kw == Kw::Blue)
        m_blue = std::clamp(param, 0, 255), m_colorSet = true;
}

void Reader::instructionWord(Kw kw, int param)
{
    // Only characters count in an instruction.
    switch (kw) {
    case Kw::U: {
        // RTF writes the code as a signed 16-bit number: -10179 is 55357, or 0xD83D.
        const int code = param < 0 ? param + 65536 : param;
        if (code >= 0 && code <= 0xFFFF)
            text(QChar(char16_t(code)));
        // Set after the character, which would otherwise be swallowed as its own fallback.
        m_skipChars = st().uc;
        break;
    }
    case Kw::Uc:
        st().uc = std::clamp(param, 0, 10);
        break;
    // Tabs become blanks and typographic quotes straight ones, so parseInstruction() can split the
    // arguments.
    case Kw::Tab:
        text(QChar(u' '));
        break;
    case Kw::LQuote:
    case Kw::RQuote:
        text(QChar(u'\''));
        break;
    case Kw::LDblQuote:
    case Kw::RDblQuote:
        text(QChar(u'"'));
        break;
    default:
        break;
    }
}

// Turns the current group into the destination the word names, mostly by setting its dest. The
// change lasts until the group closes, and closeGroup() then does the finishing work.
void Reader::destinationWord(Kw kw)
{
    State &s = st();
    switch (kw) {
    case Kw::FontTable:
        s.dest = Dest::FontTable;
        m_fontName.clear();
        break;
    case Kw::ColorTable:
        s.dest = Dest::ColorTable;
        m_red = m_green = m_blue = 0;
        m_colorSet = false;
        break;
    case Kw::Pict:
        flushText();
        s.dest = Dest::Picture;
        m_pictures.push_back(PictureContext {});
        break;
    case Kw::Field:
        flushText();
        // Bounds the fields open at one time: finished ones are removed, so a document may hold
        // more than this in sequence.
        if (m_fields.size() < 1024) {
            m_fields.push_back(FieldContext {});
            s.field = int(m_fields.size() - 1);
            m_formatDirty = true;
        } else {
            s.dest = Dest::Skip;
        }
        break;
    case Kw::FldInst:
        // Without an enclosing field there is no context to collect the instruction in.
        s.dest = s.field >= 0 ? Dest::FieldInstruction : Dest::Skip;
        break;
    // The result is read as ordinary text; the field index in the state ties it to its field.
    case Kw::FldRslt:
        if (s.field >= 0)
            m_fields[size_t(s.field)].hasResult = true;
        break;
    case Kw::SkippedDestination:
        s.dest = Dest::Skip;
        break;
    case Kw::Object:
        // \object keeps its \result, which a later group names.
        s.dest = Dest::Object;
        break;
    // A shape shows its picture (the property "pib") or its text box where it stands.
    case Kw::Shp:
        // Inherited by the groups of the shape, so \sv, \shptxt and the picture know they belong
        // to one.
        s.inShape = true;
        m_shapeShown = false;
        break;
    case Kw::ShapeGroup:
        break;
    case Kw::Sn:
        s.dest = Dest::ShapePropertyName;
        m_shapeProperty.clear();
        break;
    case Kw::Sv:
        // A property's value is skipped unless it is the shape's picture, whose \pict group then
        // follows as usual.
        if (!(s.inShape && m_shapeProperty == u"pib"))
            s.dest = Dest::Skip;
        break;
    case Kw::ShpTxt:
        if (s.inShape)
            m_shapeShown = true;
        break;
    case Kw::ShpRslt:
        // The fallback repeats what the shape has already shown; if nothing could be shown, it is
        // read in its place.
        if (s.inShape && m_shapeShown)
            s.dest = Dest::Skip;
        break;
    case Kw::Result:
    case Kw::ShpPict:
        s.dest = Dest::Normal;
        break;
    case Kw::ListTable:
        s.dest = Dest::ListTable;
        break;
    case Kw::ListOverrideTable:
        s.dest = Dest::ListOverrideTable;
        break;
    case Kw::ListText:
    case Kw::PnText:
        // The text stays in the document for now; startParagraphContent() removes it when the list
        // supplies its own label.
        s.inListText = true;
        break;
    case Kw::Pn:
        // At the limit the last entry is reused, so back() is the numbering being read in both
        // cases.
        if (m_numberings.size() < size_t(MaxRows))
            m_numberings.emplace_back();
        else
            m_numberings.back() = {};
        s.dest = Dest::ParagraphNumbering;
        break;
    default:
        break;
    }
}

void Reader::documentWord(Kw kw, int param)
{
    switch (kw) {
    case Kw::Deff:
        m_defaultFont = param;
        break;
    case Kw::Mac:
        m_documentCodePage = 10000;
        break;
    case Kw::Pc:
        m_documentCodePage = 437;
        break;
    case Kw::Pca:
        m_documentCodePage = 850;
        break;
    case Kw::AnsiCpg:
        // A missing, zero or negative page number reads as Windows-1252.
        m_documentCodePage = param > 0 ? param : 1252;
        break;
    case Kw::Ansi:
        m_documentCodePage = 1252;
        break;
    default:
        return;
    }
    // The cached page may rest on the default font or on the document's page, both of which may
    // just have changed.
    m_cachedFont = std::numeric_limits<int>::min();
}

void Reader::characterWord(Kw kw, int param)
{
    switch (kw) {
    case Kw::Uc:
        // The upper limit keeps a wrong count from swallowing long stretches of text.
        st().uc = std::clamp(param, 0, 10);
        break;
    case Kw::U: {
        int code = param;
        if (code < 0)
            code += 65536;
        if (code >= 0xF020 && code <= 0xF0FF) {
            // A symbol face's code as the private-use character Word writes for it.
            codePage();
            if (m_cachedCodePage.codePage == RtfCodePages::SymbolCodePage)
                code = RtfCodePages::symbolCharacter((unsigned char)(code & 0xFF)).unicode();
            else if (m_cachedCodePage.symbolFace)
                code &= 0xFF;
        }
        if (code >= 0 && code <= 0xFFFF)
            text(QChar(char16_t(code)));
        // Set after the character itself, as text() would count it as a fallback.
        m_skipChars = st().uc;
        break;
    }
    case Kw::Par:
        endParagraph();
        break;
    case Kw::Chftn: {
        // The mark of a footnote in the text (the notes themselves are left out).
        const QString number = QString::number(++m_footnotes);
        for (const QChar c : number)
            text(c);
        break;
    }
    case Kw::Line:
        // A line break inside the paragraph: block format and list label are not started anew.
        text(QChar::LineSeparator);
        break;
    case Kw::Tab:
        text(QChar(u'\t'));
        break;
    case Kw::EmDash:
        text(QChar(0x2014));
        break;
    case Kw::EnDash:
        text(QChar(0x2013));
        break;
    case Kw::Bullet:
        text(QChar(0x2022));
        break;
    case Kw::LQuote:
        text(QChar(0x2018));
        break;
    case Kw::RQuote:
        text(QChar(0x2019));
        break;
    case Kw::LDblQuote:
        text(QChar(0x201C));
        break;
    case Kw::RDblQuote:
        text(QChar(0x201D));
        break;
    case Kw::Space:
        text(QChar(u' '));
        break;
    default:
        break;
    }
}

// Changes the character state of the current group. Nothing is flushed here: the flag at the end
// makes text() compare formats at the next character, so pairs such as \b\b0 without text between
// them leave no trace.
void Reader::formatWord(Kw kw, bool hasParam, int param, bool on)
{
    State &s = st();
    switch (kw) {
    case Kw::Plain:
        // -1 means the default font of \deff, looked up when the format is built.
        s.font = -1;
        s.halfPoints = 24;
        s.bold = s.italic = s.underline = s.strike = false;
        s.foreground = s.background = 0;
        s.verticalAlign = 0;
        s.hidden = false;
        s.caps = QFont::MixedCase;
        break;
    case Kw::V:
        s.hidden = on;
        return; // hidden text is left out, not drawn in another format
    case Kw::Caps:
    case Kw::SCaps:
        s.caps = !on ? QFont::MixedCase : kw == Kw::Caps ? QFont::AllUppercase : QFont::SmallCaps;
        break;
    case Kw::F:
        s.font = param;
        break;
    case Kw::Fs:
        // Between 1 and 1638 points; \fs without a number gives 12 points.
        s.halfPoints = hasParam ? std::clamp(param, 2, MaxFontHalfPoints) : 24;
        break;
    case Kw::B:
        s.bold = on;
        break;
    case Kw::I:
        s.italic = on;
        break;
    case Kw::Ul:
        // The underline styles are shown as one plain line.
        s.underline = on;
        break;
    case Kw::UlNone:
        s.underline = false;
        break;
    case Kw::Strike:
        s.strike = on;
        break;
    case Kw::Cf:
        s.foreground = param;
        break;
    case Kw::Background:
        s.background = param;
        break;
    case Kw::Super:
        s.verticalAlign = on ? 1 : 0;
        break;
    case Kw::Sub:
        s.verticalAlign = on ? -1 : 0;
        break;
    case Kw::NoSuperSub:
        s.verticalAlign = 0;
        break;
    default:
        return;
    }
    m_formatDirty = true;
}

// Stores paragraph settings without touching the document. A block gets the values in force when
// its \par or \cell is read, so a setting may come after the paragraph's first text.
void Reader::paragraphWord(Kw kw, int param, bool on)
{
    State &s = st();
    switch (kw) {
    case Kw::Pard:
        s.align = 0;
        s.leftIndent = s.rightIndent = s.firstIndent = 0;
        s.spaceBefore = s.spaceAfter = 0;
        s.lineSpacing = 0;
        s.lineMultiple = false;
        // The next text of this group is outside a table unless \intbl follows, which makes
        // ensureParagraph() leave an open one.
        s.inTable = false;
        s.listOverride = 0;
        s.listLevel = 0;
        s.numbering = -1;
        s.tabs.clear();
        s.nextTabType = QTextOption::LeftTab;
        break;
    case Kw::Ql:
        s.align = 0;
        break;
    case Kw::Qc:
        s.align = 1;
        break;
    case Kw::Qr:
        s.align = 2;
        break;
    case Kw::Qj:
        s.align = 3;
        break;
    case Kw::Li:
        s.leftIndent = clampTwips(param);
        break;
    case Kw::Ri:
        s.rightIndent = clampTwips(param);
        break;
    case Kw::Fi:
        s.firstIndent = clampTwips(param);
        break;
    case Kw::Sb:
        // Space before and after cannot be negative, unlike the indents.
        s.spaceBefore = std::clamp(param, 0, MaxTwips);
        break;
    case Kw::Sa:
        s.spaceAfter = std::clamp(param, 0, MaxTwips);
        break;
    case Kw::Sl:
        s.lineSpacing = clampTwips(param);
        break;
    case Kw::SlMult:
        s.lineMultiple = on;
        break;
    case Kw::Tqr:
        s.nextTabType = QTextOption::RightTab;
        break;
    case Kw::Tqc:
        s.nextTabType = QTextOption::CenterTab;
        break;
    case Kw::TqDec:
        s.nextTabType = QTextOption::DelimiterTab;
        break;
    case Kw::Tx:
        if (s.tabs.size() < MaxTabs)
            s.tabs.append(TabStop {std::clamp(param, 0, MaxTwips), s.nextTabType});
        // An alignment word holds for one tab position, even when that position was beyond the
        // limit.
        s.nextTabType = QTextOption::LeftTab;
        break;
    case Kw::Ls:
        s.listOverride = param;
        break;
    case Kw::Ilvl:
        s.listLevel = std::clamp(param, 0, MaxListLevels - 1);
        break;
    default:
        break;
    }
}

void Reader::tableWord(Kw kw)
{
    switch (kw) {
    case Kw::Trowd:
        // Starts a new row definition; the \cellx words after it are counted afresh.
        m_rowCells = 0;
        break;
    case Kw::CellX:
        // The cell positions themselves are not kept; their number gives the columns of a table
        // about to be created.
        m_rowCells = std::min(m_rowCells + 1, MaxColumns);
        break;
    case Kw::InTbl:
        st().inTable = true;
        break;
    case Kw::Cell:
        nextCell();
        break;
    case Kw::Row:
        endRow();
        break;
    default:
        break;
    }
}

// Fills the last list and its last level, relying on the order in the file: \list, its \listlevel
// groups, the properties of each. Words that come before a level exists are ignored.
void Reader::listTableWord(Kw kw, int param)
{
    State &s = st();
    // Points into vectors that may move, so it is not used after a list or level has been added.
    ListLevel *level = !m_lists.empty() && !m_lists.back().levels.empty()
        ? &m_lists.back().levels.back()
        : nullptr;
    switch (kw) {
    case Kw::List:
        if (m_lists.size() < size_t(MaxLists))
            m_lists.emplace_back();
        else
            m_lists.back() = {};
        break;
    case Kw::ListId:
        if (!m_lists.empty()) {
            // Paragraphs reach the list through its id, which may stand after the levels.
            m_lists.back().id = param;
            m_listById.insert(param, int(m_lists.size() - 1));
        }
        break;
    case Kw::ListLevel:
        // Levels past the ninth are read into the ninth and never shown.
        if (!m_lists.empty() && m_lists.back().levels.size() < size_t(MaxListLevels))
            m_lists.back().levels.emplace_back();
        break;
    case Kw::LevelNfc:
        if (level)
            level->format = param;
        break;
    case Kw::LevelStartAt:
        // Bounded so that counting on from the start value cannot overflow.
        if (level)
            level->startAt = std::clamp(param, 0, 32767);
        break;
    case Kw::LevelFollow:
        if (level)
            level->follow = param;
        break;
    case Kw::F:
        if (level)
            level->font = param;
        break;
    case Kw::LevelText:
        if (level) {
            level->text = {};
            s.dest = Dest::ListLevelText;
        } else {
            s.dest = Dest::Skip;
        }
        break;
    // Skipped, since the placeholders are recognised by their value in the template itself.
    case Kw::LevelNumbers:
    case Kw::ListName:
        s.dest = Dest::Skip;
        break;
    default:
        break;
    }
}

// Builds the map from \ls numbers to list ids. The id has to come before the number within an
// entry: \listid5 followed by \ls2 maps 2 to 5.
void Reader::listOverrideWord(Kw kw, int param)
{
    if (kw == Kw::ListOverride)
        m_overrideListId = 0;
    else if (kw == Kw::ListId)
        m_overrideListId = param;
    else if (kw == Kw::Ls && m_overrides.size() < MaxLists)
        m_overrides.insert(param, m_overrideListId);
}

// Fills the numbering begun by the enclosing \pn group, whose State index is set when the group
// closes. The word itself is needed because the number formats share one Kw.
void Reader::numberingWord(QByteArrayView word, Kw kw, int param)
{
    Numbering &n = m_numberings.back();
    switch (kw) {
    case Kw::PnLvlBlt:
        n.bullet = true;
        break;
    case Kw::PnLvlBody:
        n.level = 0;
        break;
    case Kw::PnLvlCont:
        n.continuation = true;
        break;
    case Kw::PnLvl:
        // \pnlvl1 is index 0 of the counters; larger values stop at the ninth level.
        n.level = std::clamp(param - 1, 0, MaxListLevels - 1);
        break;
    case Kw::PnFormat:
        n.format = word == "pnucrm" ? UpperRoman
            : word == "pnlcrm"      ? LowerRoman
            : word == "pnucltr"     ? UpperLetter
            : word == "pnlcltr"     ? LowerLetter
                                    : Decimal;
        break;
    case Kw::PnStart:
        n.startAt = std::clamp(param, 0, 32767);
        break;
    case Kw::PnF:
        n.font = param;
        break;
    case Kw::PnTxtB:
    case Kw::PnTxtA:
        // Remembers for labelTarget() which of the two texts the next characters go to.
        m_numberingAfter = kw == Kw::PnTxtA;
        (m_numberingAfter ? n.after : n.before) = {};
        st().dest = Dest::NumberingText;
        break;
    default:
        break;
    }
}

// The template that characters read now belong to, or null when there is none, in which case
// labelUnit() drops them.
LabelText *Reader::labelTarget()
{
    if (st().dest == Dest::ListLevelText) {
        if (m_lists.empty() || m_lists.back().levels.empty())
            return nullptr;
        return &m_lists.back().levels.back().text;
    }
    if (m_numberings.empty())
        return nullptr;
    return m_numberingAfter ? &m_numberings.back().after : &m_numberings.back().before;
}

void Reader::labelUnit(int unit)
{
    if (m_skipChars > 0) {
        --m_skipChars;
        return;
    }
    LabelText *target = labelTarget();
    // Sixty-four units are far more than a label needs; the rest is ignored.
    if (target && target->units.size() < 64)
        target->units.append(unit);
}

void Reader::labelTextWord(Kw kw, int param)
{
    if (m_skipChars > 0 && kw != Kw::U) {
        --m_skipChars;
        return;
    }
    if (kw == Kw::U) {
        m_skipChars = 0;
        labelUnit(param < 0 ? param + 65536 : param);
        m_skipChars = st().uc;
    } else if (kw == Kw::Uc) {
        st().uc = std::clamp(param, 0, 10);
    }
}

// The same choice as codePage(), but for a label's font, which is not the current one, and without
// the cache. An unknown font, -1 included, reads in the document's page.
FontCodePage Reader::pageOfFont(int font)
{
    FontCodePage page = m_fontCodePages.value(font);
    if (page.codePage == 0)
        page.codePage = m_documentCodePage;
    if (!m_decoder.knows(page.codePage))
        page.codePage = 1252;
    return page;
}

QString formatNumber(int value, int format)
{
    switch (format) {
    case UpperRoman:
    case LowerRoman: {
        // Roman numerals cover 1 to 3999; other values are written as digits.
        if (value < 1 || value > 3999)
            break;
        // The subtractive pairs are entries of their own, so taking the largest fitting value
        // again and again is enough: 1994 becomes M, CM, XC, IV.
        static const char *const symbols[]
            = {"M", "CM", "D", "CD", "C", "XC", "L", "XL", "X", "IX", "V", "IV", "I"};
        static const int values[] = {1000, 900, 500, 400, 100, 90, 50, 40, 10, 9, 5, 4, 1};
        QString roman;
        for (int i = 0; i < 13; ++i) {
            for (; value >= values[i]; value -= values[i])
                roman += QLatin1String(symbols[i]);
        }
        return format == LowerRoman ? roman.toLower() : roman;
    }
    case UpperLetter:
    case LowerLetter: {
        if (value < 1)
            break;
        // 27 is "aa", 53 "aaa": the letter repeated, as word processors count.
        const QChar letter(char16_t((format == UpperLetter ? u'A' : u'a') + (value - 1) % 26));
        // No more than ten letters: 300 would need twelve N but shows ten.
        return QString(std::min((value - 1) / 26 + 1, 10), letter);
    }
    case LeadingZero:
        // 7 gives "07", 12 stays "12".
        return value >= 0 && value < 10 ? QStringLiteral("0%1").arg(value) : QString::number(value);
    case Bullet:
    case NoNumber:
        return {};
    default:
        break;
    }
    return QString::number(value);
}

// The characters of a label template from unit `from` on, in the label's font; a number
// placeholder (below 9) is replaced by `number` of that level.
QString Reader::labelCharacters(const LabelText &text, int font, int from,
                                const std::function<QString(int)> &number)
{
    const FontCodePage page = pageOfFont(font);
    QString label;
    for (qsizetype i = from; i < text.units.size(); ++i) {
        const int unit = text.units.at(i);
        const bool raw = unit & LabelText::RawByte;
        int code = unit & 0xFFFF;
        // Tested ahead of the raw flag, because a level number may be written as a byte, \'00
        // standing for the first level. The template \'02\'00. read from unit 1 thus gives the
        // number and a full stop.
        if (code < MaxListLevels) {
            label += number(code);
            continue;
        }
        if (code >= 0xF020 && code <= 0xF0FF && (page.symbolFace || !raw))
            code &= 0xFF; // a symbol face's code as a private-use character
        // Applies to raw bytes and to codes just reduced; codes from 0x100 on are already
        // characters.
        if (page.codePage == RtfCodePages::SymbolCodePage && code < 0x100)
            label += RtfCodePages::symbolCharacter((unsigned char)code);
        else if (raw)
            label += m_decoder.single(page.codePage, (unsigned char)code);
        else
            label += QChar(char16_t(code));
    }
    return label;
}

// The list of the paragraph when it defines the paragraph's level, else null.
const ListDefinition *Reader::listLevel()
{
    const State &s = st();
    if (s.listOverride <= 0)
        return nullptr;
    // Two steps: the \ls number gives a list id, the id an index. An unknown number gives -1, for
    // which normally no list is found.
    const auto found = m_listById.constFind(m_overrides.value(s.listOverride, -1));
    if (found == m_listById.cend())
        return nullptr;
    const ListDefinition &list = m_lists[size_t(*found)];
    // A level the list does not define means no label of our own, so a label written in the file
    // stays.
    return s.listLevel < int(list.levels.size()) ? &list : nullptr;
}

// The label of the paragraph's list level, counted; empty for a paragraph outside a known list.
QString Reader::listLabel(int *font)
{
    // Counts the paragraph and builds its label. It must run once per paragraph, since a second
    // call would count twice.
    const ListDefinition *known = listLevel();
    if (!known)
        return {};
    const ListDefinition &list = *known;
    const int listId = list.id;
    const int k = st().listLevel;
    // Kept by list and not by \ls number, so different overrides of one list go on counting
    // together.
    Counters &c = m_counters[listId];
    c.value[size_t(k)]
        = c.started[size_t(k)] ? c.value[size_t(k)] + 1 : list.levels[size_t(k)].startAt;
    c.started[size_t(k)] = true;
    // Deeper levels restart below a new number: after 1.1, 1.2 and 2 comes 2.1.
    for (size_t deeper = size_t(k) + 1; deeper < size_t(MaxListLevels); ++deeper)
        c.started[deeper] = false;
    const ListLevel &level = list.levels[size_t(k)];
    *font = level.font;
    // The first unit of the template is its length.
    QString label = labelCharacters(level.text, level.font, 1, [&](int n) {
        // A placeholder for a level the list lacks shows nothing.
        if (n >= int(list.levels.size()))
            return QString();
        // An outer level that has had no paragraph yet shows its start value but is not marked as
        // started.
        const int value
            = c.started[size_t(n)] ? c.value[size_t(n)] : list.levels[size_t(n)].startAt;
        return formatNumber(value, list.levels[size_t(n)].format);
    });
    // Decided before the separator is added, so that an empty label does not leave a lone tab.
    if (label.isEmpty())
        return {};
    if (level.follow == 0)
        label += u'\t';
    else if (level.follow == 1)
        label += u' ';
    return label;
}

// The label of the paragraph's older numbering, counted.
QString Reader::numberingLabel(int *font)
{
    const Numbering &n = m_numberings[size_t(st().numbering)];
    *font = n.font;
    // A continuation leaves the counters alone, and the next numbered paragraph goes on from the
    // last number.
    if (n.continuation)
        return {};
    QString number;
    // Bullets do not count either.
    if (!n.bullet) {
        Counters &c = m_numberingCounters;
        const size_t k = size_t(n.level);
        c.value[k] = c.started[k] ? c.value[k] + 1 : n.startAt;
        c.started[k] = true;
        for (size_t deeper = k + 1; deeper < size_t(MaxListLevels); ++deeper)
            c.started[deeper] = false;
        number = formatNumber(c.value[k], n.format);
    }
    // These templates have no level placeholders: a unit below 9 in them yields nothing.
    const auto none = [](int) {
        return QString();
    };
    const QString label = labelCharacters(n.before, n.font, 0, none) + number
        + labelCharacters(n.after, n.font, 0, none);
    return label.isEmpty() ? QString() : label + u'\t';
}

// The first character of a paragraph: a paragraph of a list counts, and shows its label unless the
// file wrote one.
void Reader::startParagraphContent()
{
    // Set before the label is made, so the counting happens once; endParagraph() and nextCell()
    // clear it.
    m_paragraphStarted = true;
    const State &s = st();
    int font = -1;
    QString label;
    // A list given by \ls takes precedence over the older numbering when a paragraph has both.
    if (s.listOverride > 0) {
        label = listLabel(&font);
    } else if (s.numbering >= 0 && size_t(s.numbering) < m_numberings.size()) {
        label = numberingLabel(&font);
    } else {
        m_numberingCounters = {}; // the older numbering restarts after a paragraph outside it
        return;
    }
    // No label could be made: the one written in the file, if there was one, remains.
    if (label.isEmpty())
        return;
    // The written label may still be pending and has to be in the document before it can be
    // removed.
    flushText();
    ensureParagraph();
    if (m_writtenLabel >= 0 && m_writtenLabel < m_cursor.position()
        && m_writtenLabel >= m_cursor.block().position()) {
        // Selects from the end of the written label back to its start; the new label then goes in
        // at the same place.
        m_cursor.setPosition(m_writtenLabel, QTextCursor::KeepAnchor);
        m_cursor.removeSelectedText();
    }
    QTextCharFormat f = charFormat();
    // The label is no part of a field that begins the paragraph, so it must not carry the field's
    // data or key.
    f.clearProperty(FieldData);
    f.clearProperty(FieldKey);
    const auto family = m_fonts.constFind(font);
    // A label without a known font keeps the one of the text.
    if (family != m_fonts.cend())
        f.setFontFamilies(QStringList {*family});
    m_cursor.insertText(label, f);
    // A written label that turns up later in this paragraph is dropped by text().
    m_paragraphLabelled = true;
}

// Takes one decoded character wherever it belongs. For visible text the order matters: fallback
// characters are counted off first, hidden ones dropped, then the label is settled, and last the
// character joins the pending run.
void Reader::text(QChar c)
{
    State &s = st();
    switch (s.dest) {
    case Dest::Skip:
    case Dest::Object:
        return;
    case Dest::ShapePropertyName:
        // Blanks are left out so that the name compares equal to "pib" however it is spaced.
        if (m_shapeProperty.size() < 64 && !c.isSpace())
            m_shapeProperty.append(c);
        return;
    case Dest::ListTable:
    case Dest::ListOverrideTable:
    case Dest::ParagraphNumbering:
        return;
    case Dest::ListLevelText:
    case Dest::NumberingText:
        if (c == u';' && st().dest == Dest::ListLevelText)
            st().dest = Dest::Skip; // the template ends; the rest of its group is not text
        else
            labelUnit(c.unicode());
        return;
    case Dest::FontTable:
        fontTableText(c);
        return;
    case Dest::ColorTable:
        // The semicolon ends a colour; other characters in the table mean nothing.
        if (c == u';')
            colorTableEnd();
        return;
    case Dest::Picture: {
        PictureContext &p = m_pictures.back();
        const int v = c.unicode() < 128 ? hexValue(char(c.unicode())) : -1;
        // Blanks and other characters between the hex digits are passed over.
        if (v < 0 || p.skip)
            return;
        // Two digits make a byte: "4" waits here as 4, and a following "D" appends 0x4D.
        if (p.nibble < 0) {
            p.nibble = v;
        } else {
            if (p.data.size() < MaxPictureBytes)
                p.data.append(char(p.nibble * 16 + v));
            else
                p.skip = true;
            p.nibble = -1;
        }
        return;
    }
    case Dest::FieldInstruction:
        if (m_skipChars > 0) {
            --m_skipChars;
            return;
        }
        if (s.field >= 0 && m_fields[size_t(s.field)].instruction.size() < MaxFieldInstruction)
            m_fields[size_t(s.field)].instruction.append(c);
        return;
    case Dest::Normal:
        break;
    }
    if (m_skipChars > 0) {
        --m_skipChars;
        return;
    }
    // Comes after the fallback count, so hidden text still uses up its fallback characters.
    if (s.hidden)
        return;
    if (s.inListText) {
        // Written before the paragraph's list is known (the \ls often follows it): kept until
        // the paragraph's own text shows whether the list makes the label instead.
        if (m_paragraphLabelled)
            return;
        if (m_writtenLabel < 0) {
            flushText();
            ensureParagraph();
            // Noted after the flush and the opening of the paragraph, as both can move the cursor.
            m_writtenLabel = m_cursor.position();
        }
    } else if (!m_paragraphStarted) {
        startParagraphContent();
    }
    // The format is worked out at the start of a run or after a change. An equal result keeps the
    // run going, so switching bold on and off again does not split it.
    if (m_formatDirty || m_pending.isEmpty()) {
        const QTextCharFormat f = charFormat();
        if (!m_pending.isEmpty() && f != m_pendingFormat)
            flushText();
        if (m_pending.isEmpty())
            m_pendingFormat = f;
    }
    // Opens the paragraph, row or cell that was waiting for content, once per run.
    if (m_pending.isEmpty())
        ensureParagraph();
    m_pending.append(c);
}

void Reader::fontTableText(QChar c)
{
    if (c == u';') {
        storeFont();
    } else if (m_fontName.size() < 256) {
        m_fontName.append(c);
    }
}

// Ends a font table entry. The name is cleared first and an empty one ignored, so a second call
// for the same entry changes nothing.
void Reader::storeFont()
{
    const QString name = m_fontName.trimmed();
    m_fontName.clear();
    if (name.isEmpty() || m_fonts.size() >= MaxFonts)
        return;
    m_fonts.insert(m_fontNumber, name);
    FontCodePage page = m_entryCodePage;
    // The name decides, not the charset: Symbol gets its table, whereas other symbol faces read as
    // Windows-1252 and keep symbolFace, so their codes stay as they are.
    if (name.compare(u"Symbol", Qt::CaseInsensitive) == 0)
        page = {RtfCodePages::SymbolCodePage, true};
    else if (page.codePage == RtfCodePages::SymbolCodePage)
        page.codePage = 1252;
    m_fontCodePages.insert(m_fontNumber, page);
    // The font cached may be the one just defined.
    m_cachedFont = std::numeric_limits<int>::min();
}

// The page in which the current font's bytes are read: the font's own, else the document's, else
// 1252 if iconv lacks it. It is asked for nearly each character of the text, hence the cache of
// the last font.
int Reader::codePage()
{
    const int font = st().font < 0 ? m_defaultFont : st().font;
    if (font != m_cachedFont) {
        m_cachedFont = font;
        m_cachedCodePage = m_fontCodePages.value(font);
        if (m_cachedCodePage.codePage == 0)
            m_cachedCodePage.codePage = m_documentCodePage;
        if (!m_decoder.knows(m_cachedCodePage.codePage))
            m_cachedCodePage.codePage = 1252;
    }
    return m_cachedCodePage.codePage;
}

void Reader::byteText(unsigned char byte)
{
    const Dest dest = st().dest;
    // Kept as a byte, because the font of the label may not be known yet; labelCharacters()
    // decodes it later.
    if (dest == Dest::ListLevelText || dest == Dest::NumberingText) {
        labelUnit(LabelText::RawByte | byte);
        return;
    }
    // Elsewhere the characters that matter are ASCII, so the page makes no difference.
    if (dest != Dest::Normal && dest != Dest::FieldInstruction && dest != Dest::FontTable) {
        const char c = char(byte);
        text(fromCp1252(QByteArrayView(&c, 1)).at(0));
        return;
    }
    if (dest != Dest::FontTable && m_skipChars > 0) {
        // A fallback byte of \uN: each counts, a lead byte as much as a trail byte.
        --m_skipChars;
        // Skipping breaks up a pair: a lead byte from before must not join a byte that comes
        // after.
        m_lead = -1;
        return;
    }
    // A font's name is written in the page of its own entry, not in that of the surrounding text.
    int page = m_entryCodePage.codePage;
    if (dest != Dest::FontTable)
        page = codePage();
    else if (page == 0 || page == RtfCodePages::SymbolCodePage || !m_decoder.knows(page))
        page = 1252;
    if (m_lead >= 0) {
        const int lead = m_lead;
        m_lead = -1;
        // The font may have changed since the lead byte; a pair is made within one page. In 932
        // the bytes 0x82 and 0xA0 together give one hiragana.
        if (page == m_leadCodePage) {
            const QString pair = m_decoder.pair(page, (unsigned char)lead, byte);
            if (!pair.isEmpty()) {
                for (const QChar c : pair)
                    text(c);
                return;
            }
        }
        // Not a pair of this code page: the lead byte is dropped, this byte read on its own.
    }
    // Nothing is shown yet: the character depends on the next byte.
    if (RtfCodePages::isLeadByte(page, byte)) {
        m_lead = byte;
        m_leadCodePage = page;
        return;
    }
    text(m_decoder.single(page, byte));
}

// A table normally opens with a lone ";", which stores an invalid QColor at index 0, the automatic
// colour. The components are reset so that they do not leak into the next entry.
void Reader::colorTableEnd()
{
    if (m_colors.size() < MaxColors)
        m_colors.append(m_colorSet ? QColor(m_red, m_green, m_blue) : QColor());
    m_red = m_green = m_blue = 0;
    m_colorSet = false;
}

// The character format of the current state, rebuilt when m_formatDirty is set and otherwise taken
// from m_format.
QTextCharFormat Reader::charFormat()
{
    if (!m_formatDirty)
        return m_format;
    const State &s = st();
    QTextCharFormat f;
    const QString family = m_fonts.value(s.font < 0 ? m_defaultFont : s.font);
    if (!family.isEmpty())
        f.setFontFamilies(QStringList {family});
    f.setFontPointSize(s.halfPoints / 2.0);
    if (s.bold)
        f.setFontWeight(QFont::Bold);
    if (s.italic)
        f.setFontItalic(true);
    if (s.underline)
        f.setFontUnderline(true);
    if (s.strike)
        f.setFontStrikeOut(true);
    // Index 0, an index beyond the table and an automatic entry set no colour, so the text keeps
    // the document's default.
    if (s.foreground > 0 && s.foreground < m_colors.size() && m_colors[s.foreground].isValid())
        f.setForeground(m_colors[s.foreground]);
    if (s.background > 0 && s.background < m_colors.size() && m_colors[s.background].isValid())
        f.setBackground(m_colors[s.background]);
    if (s.caps != QFont::MixedCase)
        f.setFontCapitalization(s.caps);
    if (s.verticalAlign > 0)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (s.verticalAlign < 0)
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (s.field >= 0) {
        // The innermost text field gives its data to the text.
        for (int i = s.field; i >= 0; --i) {
            // Lower indexes are the enclosing fields, as the inner ones are finished and removed
            // first.
            const FieldContext &fc = m_fields[size_t(i)];
            if (fc.textField) {
                f.setProperty(FieldData, fc.data);
                f.setProperty(FieldKey, fc.key);
                break;
            }
        }
    }
    m_format = f;
    m_formatDirty = false;
    return f;
}

QTextBlockFormat Reader::blockFormat() const
{
    const State &s = m_stack.back();
    QTextBlockFormat f;
    // In the order of State::align, 0 to 3.
    static const Qt::Alignment aligns[]
        = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
    f.setAlignment(aligns[s.align]);
    // Twips become document units: 720 / 15 = 48.
    if (s.leftIndent)
        f.setLeftMargin(s.leftIndent / TwipsPerUnit);
    if (s.rightIndent)
        f.setRightMargin(s.rightIndent / TwipsPerUnit);
    if (s.firstIndent)
        f.setTextIndent(s.firstIndent / TwipsPerUnit);
    if (s.spaceBefore)
        f.setTopMargin(s.spaceBefore / TwipsPerUnit);
    if (s.spaceAfter)
        f.setBottomMargin(s.spaceAfter / TwipsPerUnit);
    // \sl360 with \slmult1 gives 150 percent of a line; \sl240 without it means at least 16 units,
    // and \sl-240 exactly 16.
    if (s.lineSpacing != 0) {
        if (s.lineMultiple && s.lineSpacing > 0)
            f.setLineHeight(s.lineSpacing * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
        else if (s.lineSpacing > 0)
            f.setLineHeight(s.lineSpacing / TwipsPerUnit, QTextBlockFormat::MinimumHeight);
        else
            f.setLineHeight(-s.lineSpacing / TwipsPerUnit, QTextBlockFormat::FixedHeight);
    }
    if (!s.tabs.isEmpty()) {
        QList<QTextOption::Tab> tabs;
        tabs.reserve(s.tabs.size());
        for (const TabStop &t : s.tabs)
            tabs.append(
                QTextOption::Tab(t.twips / TwipsPerUnit, t.type,
                                 t.type == QTextOption::DelimiterTab ? QChar(u'.') : QChar()));
        f.setTabPositions(tabs);
    }
    return f;
}

// Formats the block at the cursor from the state as it is now, so it has to be called before a
// following \pard changes that state.
void Reader::applyBlockFormat()
{
    m_cursor.setBlockFormat(blockFormat());
}

void Reader::flushText()
{
    if (m_pending.isEmpty())
        return;
    m_cursor.insertText(m_pending, m_pendingFormat);
    m_pending.clear();
    // Tells finishField() that this field shows text and needs no mark.
    if (m_pendingFormat.hasProperty(FieldKey))
        m_keysWithText.insert(m_pendingFormat.property(FieldKey).toInt());
}

// Brings the cursor to where the next content belongs: out of a table, into a new one, to the next
// row or cell, or into a new paragraph. The pending flags set by \par, \cell and \row are acted on
// here, which is why an ending by itself creates nothing.
void Reader::ensureParagraph()
{
    const bool inTable = st().inTable;
    if (m_table && !inTable) {
        leaveTable();
        // The cursor now stands in the paragraph behind the table, so a new one would leave an
        // empty line.
        m_paragraphPending = false;
    } else if (inTable && !m_table) {
        // The table goes after the paragraph just ended: it needs no paragraph of its own.
        m_paragraphPending = false;
        enterTableCell();
    } else if (inTable && m_rowPending) {
        m_paragraphPending = false;
        enterTableCell();
    } else if (inTable && m_cellPending) {
        m_paragraphPending = false;
        m_cellPending = false;
        // A row with more cells than the table has columns widens the whole table.
        if (m_column >= m_table->columns() && m_table->columns() < MaxColumns)
            m_table->appendColumns(1);
        // At the column limit the content goes to the last cell.
        m_column = std::min(m_column, m_table->columns() - 1);
        m_cursor = m_table->cellAt(m_row, m_column).firstCursorPosition();
    }
    if (m_paragraphPending) {
        // Starts with the present formats; the block format is set again when the paragraph ends.
        m_cursor.insertBlock(blockFormat(), charFormat());
        m_paragraphPending = false;
    }
    m_paragraphTouched = true;
}

// Finishes the paragraph at the cursor but leaves opening the next to the next content, so a final
// \par adds no empty paragraph.
void Reader::endParagraph()
{
    flushText();
    // Needed for an empty paragraph: in \par\par the second one opens the block the first left
    // pending.
    ensureParagraph();
    applyBlockFormat();
    m_paragraphPending = true;
    m_paragraphTouched = false;
    m_paragraphStarted = false;
    m_writtenLabel = -1;
    m_paragraphLabelled = false;
}

void Reader::enterTableCell()
{
    if (!m_table) {
        QTextTableFormat tf;
        tf.setBorder(1);
        tf.setCellPadding(2);
        tf.setCellSpacing(0);
        tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        // The \cellx count sets the columns, with 1 as the least. insertTable() moves the cursor
        // into the first cell.
        m_table = m_cursor.insertTable(1, std::max(1, m_rowCells), tf);
        m_rowsUsed = 1;
        m_row = 0;
        m_column = 0;
        m_rowPending = false;
        return;
    }
    if (m_rowPending) {
        if (m_rowsUsed >= MaxRows) {
            // Too many rows: the rest goes into the last row's last cell.
            m_rowPending = false;
            return;
        }
        // Every change to a table's rows rebuilds its whole cell grid, so rows are added in
        // doubling batches and the unused ones removed when the table ends: the cost of a table
        // then grows with its cells, not with their square.
        if (m_rowsUsed == m_table->rows())
            m_table->appendRows(std::min(m_rowsUsed, MaxRows - m_rowsUsed));
        // With four rows used out of four the table has just grown to eight; this row gets index
        // 4, and five are in use.
        m_row = m_rowsUsed++;
        m_column = 0;
        m_rowPending = false;
        m_cellPending = false;
        m_cursor = m_table->cellAt(m_row, 0).firstCursorPosition();
    }
}

// Ends the table and puts the cursor into the paragraph behind it. Pending text is flushed first,
// as it belongs to the last cell.
void Reader::leaveTable()
{
    flushText();
    // The spare rows must go before the last position is asked for, or the cursor would come from
    // one of them.
    if (m_table->rows() > m_rowsUsed)
        m_table->removeRows(m_rowsUsed, m_table->rows() - m_rowsUsed);
    m_cursor = m_table->lastCursorPosition();
    m_cursor.movePosition(QTextCursor::NextBlock);
    m_table = nullptr;
    m_rowPending = false;
}

// Ends the cell at the cursor. The move to the next one is just noted, and ensureParagraph()
// carries it out.
void Reader::nextCell()
{
    flushText();
    if (!st().inTable && !m_table)
        st().inTable = true; // \cell outside \intbl: take it as a table anyway
    // Enters the cell even when it had no text, so that an empty cell still takes up its column.
    ensureParagraph();
    if (!m_table)
        return;
    applyBlockFormat();
    m_paragraphPending = false;
    m_paragraphStarted = false;
    m_writtenLabel = -1;
    m_paragraphLabelled = false;
    // The next cell is entered when content comes: after the last cell of a row comes \row.
    if (m_column + 1 < MaxColumns) {
        ++m_column;
        m_cellPending = true;
    }
}

// Notes that a row ended. The next content in a table starts a new row; content outside leaves the
// table, so no empty row is added at the end.
void Reader::endRow()
{
    flushText();
    if (!m_table)
        return;
    // The \cell before \row moved into a cell past the last one of this row: that is fine, the
    // next row starts afresh.
    m_rowPending = true;
    m_cellPending = false;
    m_paragraphPending = false;
}

// Decodes picture data in a given format; a null image stands for data that cannot be read or is
// too large.
QImage Reader::decode(const QByteArray &data, const char *format)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // The size comes from the picture's header, so the budget is checked before memory is spent on
    // pixels.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return {};
    // Four bytes a pixel, so 1000 by 500 pixels cost 2000000; in 64 bits the product of two large
    // sides does not overflow.
    const qint64 bytes = qint64(size.width()) * size.height() * 4;
    if (bytes > m_decodedBudget)
        return {};
    QImage image = reader.read();
    // A picture that failed to decode does not use up the budget.
    if (!image.isNull())
        m_decodedBudget -= bytes;
    return image;
}

void Reader::finishPicture()
{
    if (m_pictures.empty())
        return;
    // Taken off the stack at once, so the early returns below leave no stale context behind.
    PictureContext p = std::move(m_pictures.back());
    m_pictures.pop_back();
    if (p.kind == NoPicture || p.skip) {
        // A picture in a format we do not draw (a metafile, say) or beyond our bounds.
        if (m_result)
            ++m_result->unreadablePictures;
        return;
    }
    QImage image;
    // The bytes as they stood in the RTF are kept for writing back; a bitmap keeps no file header.
    QByteArray stored = p.data;
    if (p.kind == Png)
        image = decode(p.data, "png");
    else if (p.kind == Jpeg)
        image = decode(p.data, "jpeg");
    else if (p.kind == Dib) {
        const QByteArray bmp = bmpFromDib(p.data);
        if (!bmp.isEmpty())
            image = decode(bmp, "bmp");
    }
    if (image.isNull()) {
        if (m_result)
            ++m_result->unreadablePictures;
        return;
    }
    // Size on the page: the goal size in twips, else the picture's own pixels at 96 dpi.
    int w = p.goalWidth > 0 ? p.goalWidth : clampTwips(image.width() * 15);
    // At 96 dpi a pixel is 15 twips: 100 pixels are 1500.
    int h = p.goalHeight > 0 ? p.goalHeight : clampTwips(image.height() * 15);
    // A scale of 50 turns 1500 into 750; 64 bits hold the product before the division.
    w = clampTwips(int(qint64(w) * p.scaleX / 100));
    h = clampTwips(int(qint64(h) * p.scaleY / 100));

    QString fileName;
    QString switches;
    // The first picture in the result of a linked picture field stands for the linked file: it
    // takes over the name and switches, and the file is not read.
    if (st().field >= 0) {
        FieldContext &fc = m_fields[size_t(st().field)];
        if (fc.linkedPicture && !fc.pictureInserted) {
            fileName = fc.pictureFile;
            switches = fc.pictureSwitches;
            fc.pictureInserted = true;
            // The picture's own setting counts before that of the field.
            if (p.setting == 0)
                p.setting = fc.setting;
        }
    }
    insertImage(image, w, h, p.kind, stored, fileName, p.setting, switches);
    if (st().inShape)
        m_shapeShown = true;
}

// Inserts a decoded picture at the cursor. The pixels become a resource of the document, while the
// image format carries its name, its size and what a writer needs to store it again.
void Reader::insertImage(const QImage &image, int widthTwips, int heightTwips, PictureKind kind,
                         const QByteArray &data, const QString &fileName, int setting,
                         const QString &switches)
{
    flushText();
    ensureParagraph();
    QTextDocument *doc = m_cursor.document();
    // Names only need to be unique within the document.
    QString name;
    // The counter starts afresh with each read, but the document may hold pictures of an earlier
    // one, so names in use are passed over.
    do {
        name = QStringLiteral("qoimage:%1").arg(++m_imageCounter);
    } while (doc->resource(QTextDocument::ImageResource, QUrl(name)).isValid());
    doc->addResource(QTextDocument::ImageResource, QUrl(name), QVariant(image));
    QTextImageFormat f;
    f.setName(name);
    // At least one twip, so that a size of zero or less cannot reach the layout.
    f.setWidth(std::max(1, widthTwips) / TwipsPerUnit);
    f.setHeight(std::max(1, heightTwips) / TwipsPerUnit);
    f.setProperty(ImageFileName, fileName);
    if (!switches.isEmpty())
        f.setProperty(ImageSwitches, switches);
    f.setProperty(ImageSetting, setting);
    // A picture read from its linked file has no stored bytes; its file name is enough.
    if (kind != NoPicture) {
        f.setProperty(ImageKind, int(kind));
        f.setProperty(ImageData, data);
    }
    m_cursor.insertImage(f);
    m_formatDirty = true;
}

// Reads the picture file a field names, for a field whose result held no picture.
void Reader::insertLinkedPicture(const FieldContext &field)
{
    QImage image;
    const QString &path = field.pictureFile;
    QFileInfo info(path);
    if (!path.isEmpty() && info.isFile()) {
        QImageReader reader(path);
        const QSize size = reader.size();
        // The same budget as for embedded pictures, again checked before decoding.
        if (size.isValid() && qint64(size.width()) * size.height() * 4 <= m_decodedBudget) {
            image = reader.read();
            if (!image.isNull())
                m_decodedBudget -= qint64(size.width()) * size.height() * 4;
        }
    }
    if (image.isNull()) {
        // The path is handed back for the caller to report, and a grey square stands in, so that
        // the link keeps its place and its name.
        if (m_result)
            m_result->missingImages.append(path);
        image = QImage(32, 32, QImage::Format_RGB32);
        image.fill(QColor(0xC0, 0xC0, 0xC0));
    }
    insertImage(image, image.width() * 15, image.height() * 15, NoPicture, {}, path, field.setting,
                field.pictureSwitches);
}

// Sorts an instruction into text field, linked picture or neither; a field of another kind just
// shows its result.
void Reader::parseInstruction(FieldContext &field)
{
    QStringView inst = QStringView(field.instruction).trimmed();
    // The word must stand alone or be followed by a blank; alone, it makes a field with empty
    // data.
    if (inst.startsWith(QLatin1String("QFIELD"), Qt::CaseSensitive)
        && (inst.size() == 6 || inst.at(6) == u' ')) {
        field.textField = true;
        // Exactly one blank separates the word from the data; the data keeps its own blanks.
        QStringView raw = QStringView(field.instruction);
        // Works on the untrimmed text: after QFIELD one blank is removed, so two blanks and "a"
        // give the data " a".
        const qsizetype at = raw.indexOf(QLatin1String("QFIELD"));
        QStringView rest = raw.mid(at + 6);
        if (rest.startsWith(u' '))
            rest = rest.mid(1);
        field.data = rest.toString();
        field.key = m_nextFieldKey++;
        // The result comes next and must be written with the field's data and key.
        m_formatDirty = true;
    } else if (inst.startsWith(QLatin1String("INCLUDEPICTURE"), Qt::CaseInsensitive)) {
        field.linkedPicture = true;
        // The file name is the first argument that is not a switch, wherever the switches
        // stand; \\c and \\* take an argument of their own.
        QStringView rest = inst.mid(14);
        QStringList switches;
        bool argumentOfSwitch = false;
        bool haveFile = false;
        while (true) {
            while (!rest.isEmpty() && rest.front().isSpace())
                rest = rest.mid(1);
            if (rest.isEmpty())
                break;
            qsizetype length;
            QStringView value;
            if (rest.front() == u'"') {
                // A missing closing quote makes the rest of the instruction the file name.
                const qsizetype end = rest.indexOf(u'"', 1);
                length = end < 0 ? rest.size() : end + 1;
                // The value leaves out the quotes, while length covers them, so the next token
                // starts behind the closing one.
                value = rest.mid(1, (end < 0 ? rest.size() : end) - 1);
            } else {
                length = 0;
                while (length < rest.size() && !rest.at(length).isSpace())
                    ++length;
                value = rest.left(length);
            }
            const QStringView token = rest.left(length);
            rest = rest.mid(length);
            // The token still has its quotes, so a quoted path that begins with a backslash is not
            // taken for a switch.
            const bool isSwitch = token.size() >= 2 && token.front() == u'\\';
            if (isSwitch || argumentOfSwitch) {
                switches.append(token.toString());
                // For \d "a.png" \* MERGEFORMATINET the file is a.png and the switches are \d \*
                // MERGEFORMATINET.
                argumentOfSwitch = isSwitch
                    && (token.compare(u"\\c", Qt::CaseInsensitive) == 0 || token == u"\\*");
            } else if (!haveFile) {
                field.pictureFile = value.toString();
                haveFile = true;
            }
        }
        field.pictureSwitches = switches.join(u' ');
    }
}

// Completes a field whose group has closed: an empty text field gets its mark, and a linked
// picture not yet shown is loaded.
void Reader::finishField(int index)
{
    FieldContext &field = m_fields[size_t(index)];
    // The field's own group is closed and popped: we are back in the outer state.
    if (field.textField) {
        // A field with no visible text keeps a mark, so it can still be found and filled.
        if (!m_keysWithText.contains(field.key)) {
            // Starts from the format around the field, whose field properties, if there are some,
            // are replaced by this field's own.
            QTextCharFormat f = charFormat();
            f.setProperty(FieldData, field.data);
            f.setProperty(FieldKey, field.key);
            f.setProperty(FieldMark, true);
            ensureParagraph();
            m_cursor.insertText(QString(QChar(EmptyFieldMark)), f);
        }
    } else if (field.linkedPicture && !field.pictureInserted) {
        field.pictureInserted = true;
        insertLinkedPicture(field);
    }
    m_formatDirty = true;
    // Fields close innermost first, so this one is normally the last, and removing it leaves the
    // indexes of the outer ones valid.
    if (index == int(m_fields.size()) - 1)
        m_fields.pop_back();
}

} // namespace

// Accepts blanks and then a byte-order mark before the group. run() looks for the first brace
// itself, so the two need not agree on what was skipped.
bool RtfReader::looksLikeRtf(QByteArrayView rtf)
{
    qsizetype i = 0;
    while (i < rtf.size() && (rtf[i] == ' ' || rtf[i] == '\t' || rtf[i] == '\r' || rtf[i] == '\n'))
        ++i;
    // A byte-order mark (of UTF-8) written before the group by some editors.
    if (rtf.sliced(i).startsWith("\xEF\xBB\xBF"))
        i += 3;
    return rtf.sliced(i).startsWith("{\\rtf");
}

// False means the document was not touched. Once reading has begun the answer is true, even for
// truncated input, whose open groups run() closes itself; problems with pictures are reported
// through result, which may be null.
bool RtfReader::read(QByteArrayView rtf, QTextCursor &cursor, RtfReadResult *result)
{
    if (!looksLikeRtf(rtf) || cursor.isNull())
        return false;
    Reader reader(rtf, cursor, result);
    reader.run();
    return true;
}

/*
 * Rewrites a help page's HTML into a small, properly nested subset of it, with caps on tables,
 * lists, pictures, lines and formatting. PrepareHelpPage passes on a refused read's reason, or
 * decodes the bytes for a Converter, which makes one pass: Run splits the input into characters,
 * entities and tags, and the tag handlers change state or write structure. Lists and tables sit on
 * a stack, the open paragraph lies in the innermost box, and inline tags lie in that, so closing
 * has to run from the inside out. Past the caps on tables, lists and lines, structure is flattened
 * and its text kept.
 */
#include "ui/help/help_markup.h"

#include "ui/common/translation.h"

#include <QByteArrayView>
#include <QChar>
#include <QStringConverter>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace quorvane {
namespace {

// Invisible, but a line may wrap at it; it is put into long unbroken runs so that they cannot
// force the page wide.
constexpr char16_t kZeroWidthSpace = 0x200B;
constexpr char32_t kReplacement = 0xFFFD;

// The no-break space is not among these, so it is never collapsed.
bool IsHtmlSpace(char32_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool IsAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsAsciiAlnum(QChar c) {
    return IsAsciiLetter(c) || (c >= u'0' && c <= u'9');
}

bool IsMark(char32_t c) {
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return false;
    }
}

// Characters that a page may not hold: controls other than white space.
bool IsDropped(char32_t c) {
    return (c < 0x20 && !IsHtmlSpace(c)) || (c >= 0x7F && c <= 0x9F);
}

// The code point at in[i], advancing i past it; a lone surrogate is U+FFFD.
char32_t NextCodePoint(QStringView in, qsizetype& i) {
    // Needs i below in.size(). The pair D83D DE00 becomes the one code point 1F600 and moves i by
    // two; anything else moves it by one.
    const QChar c = in[i++];
    if (c.isHighSurrogate() && i < in.size() && in[i].isLowSurrogate())
        return QChar::surrogateToUcs4(c, in[i++]);
    return c.isSurrogate() ? kReplacement : c.unicode();
}

void AppendCodePoint(QString& out, char32_t c) {
    if (QChar::requiresSurrogates(c)) {
        out += QChar(QChar::highSurrogate(c));
        out += QChar(QChar::lowSurrogate(c));
    } else {
        out += QChar(static_cast<char16_t>(c));
    }
}

// One character as markup reads it back; a quote is escaped only where it
// would end an attribute's value.
void AppendEscapedChar(QString& out, char32_t c, bool inAttribute) {
    switch (c) {
    case u'&':
        out += u"&amp;";
        break;
    case u'<':
        out += u"&lt;";
        break;
    case u'>':
        out += u"&gt;";
        break;
    case u'"':
        if (inAttribute) {
            out += u"&quot;";
            break;
        }
        [[fallthrough]];
    default:
        AppendCodePoint(out, c);
    }
}

// Goes by UTF-16 unit: the halves of a surrogate pair pass through unchanged one after the other,
// so the pair survives. Quotes are escaped too, so the result fits inside an attribute.
void AppendEscaped(QString& out, QStringView text) {
    for (const QChar c : text)
        AppendEscapedChar(out, c.unicode(), true);
}

// An entity as the page wrote it: a character, or a name that Qt knows and we
// pass on; nothing when the '&' is text.
struct Entity {
    qsizetype End = 0;
    char32_t Char = 0;     // when nonzero, the character it stands for
    QStringView Name = {}; // otherwise the name, letters and digits only
};

// Needs in[at] to be the '&'. The closing ';' is required, so "AT&T" stays text; a caller that
// gets nothing writes the '&' and goes on after it.
std::optional<Entity> ReadEntity(QStringView in, qsizetype at) {
    constexpr qsizetype kLongestName = 32;
    const qsizetype size = in.size();
    qsizetype i = at + 1;
    if (i < size && in[i] == u'#') {
        ++i;
        const bool hex = i < size && (in[i] == u'x' || in[i] == u'X');
        if (hex)
            ++i;
        const qsizetype digits = i;
        char32_t value = 0;
        // Eight digits at most keep value within 32 bits, even for FFFFFFFF; a ninth stays unread,
        // fails the ';' test below and makes it all text. For "&#x41;" value becomes 4, then 4 *
        // 16 + 1 = 65, the letter A.
        while (i < size && i - digits < 8) {
            int d = -1;
            if (in[i] >= u'0' && in[i] <= u'9')
                d = in[i].unicode() - u'0';
            else if (hex && in[i] >= u'a' && in[i] <= u'f')
                d = in[i].unicode() - u'a' + 10;
            else if (hex && in[i] >= u'A' && in[i] <= u'F')
                d = in[i].unicode() - u'A' + 10;
            if (d < 0)
                break;
            value = value * (hex ? 16 : 10) + char32_t(d);
            ++i;
        }
        if (i == digits || i >= size || in[i] != u';')
            return std::nullopt;
        // Zero would read as "a name" in Entity, and surrogates and values past 10FFFF are no
        // characters.
        if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            value = kReplacement;
        return Entity{i + 1, value};
    }
    const qsizetype name = i;
    // Reads one character past the limit, so that a name too long can be told from one that just
    // fits.
    while (i < size && i - name <= kLongestName && IsAsciiAlnum(in[i]))
        ++i;
    if (i == name || i - name > kLongestName || i >= size || in[i] != u';')
        return std::nullopt;
    const QStringView word = in.sliced(name, i - name);
    // Resolved here and not passed on, so that they get the same escaping and counting as the
    // characters themselves.
    static constexpr std::pair<std::u16string_view, char32_t> kBasic[] = {
        {u"amp", u'&'},  {u"lt", u'<'},    {u"gt", u'>'},
        {u"quot", u'"'}, {u"apos", u'\''}, {u"nbsp", 0xA0}};
    for (const auto& [basic, c] : kBasic) {
        if (word == QStringView(basic))
            return Entity{i + 1, c};
    }
    return Entity{i + 1, 0, word};
}

// Plain text from markup text: entities read, controls dropped, white space
// collapsed, at most maxChars long.
QString PlainText(QStringView in, qsizetype maxChars) {
    QString out;
    // A gap is only noted, and written before the next character that is kept, so white space at
    // either end vanishes: "  a   b " gives "a b".
    bool space = false;
    for (qsizetype i = 0; i < in.size() && out.size() < maxChars;) {
        char32_t c = 0;
        if (in[i] == u'&') {
            const auto entity = ReadEntity(in, i);
            if (entity && entity->Char) {
                c = entity->Char;
                i = entity->End;
            } else {
                // A name outside the basic ones keeps its '&' as a plain character and the rest
                // follows as text, so "&copy;" stays those six characters.
                c = u'&';
                ++i;
            }
        } else {
            c = NextCodePoint(in, i);
        }
        if (IsHtmlSpace(c)) {
            space = !out.isEmpty();
            continue;
        }
        if (IsDropped(c))
            continue;
        if (space)
            out += u' ';
        space = false;
        AppendCodePoint(out, c);
    }
    return out;
}

// One tag as the page wrote it, with the attributes that a help page keeps.
struct Tag {
    bool End = false;
    bool SelfClosing = false;
    QString Name; // lower case
    qsizetype Next = 0;
    // Views into the page, valid only while its text lives. An absent attribute and an empty one
    // look alike here, which is why the border has a flag of its own.
    QStringView Href, AnchorName, Src, Alt, Border, Colspan;
    bool HasBorder = false;
};

bool EndsName(QChar c) {
    return IsHtmlSpace(c.unicode()) || c == u'/' || c == u'>';
}

// The tag that starts at in[at] == '<', if it is one and ends within
// kMaxTagLength; a '<' that starts none is text.
std::optional<Tag> ReadTag(QStringView in, qsizetype at) {
    // The limit covers the whole tag, so an unclosed quote cannot make one tag scan the rest of
    // the page.
    const qsizetype size = std::min(in.size(), at + kMaxTagLength);
    Tag tag;
    qsizetype i = at + 1;
    if (i < size && in[i] == u'/') {
        tag.End = true;
        ++i;
    }
    if (i >= size || !IsAsciiLetter(in[i]))
        return std::nullopt;
    for (; i < size && !EndsName(in[i]); ++i) {
        // A longer name is cut at 16 characters, which no name known here reaches, so it is simply
        // unknown.
        if (tag.Name.size() < 16)
            tag.Name += in[i].toLower();
    }
    while (i < size) {
        const QChar c = in[i];
        if (c == u'>') {
            tag.Next = i + 1;
            return tag;
        }
        if (IsHtmlSpace(c.unicode())) {
            ++i;
            continue;
        }
        if (c == u'/') {
            ++i;
            // Only a '/' right before the '>' closes the element; another is skipped like white
            // space.
            tag.SelfClosing = i < size && in[i] == u'>';
            continue;
        }
        // A stray '=' gives an empty name here but is itself consumed below, so every turn of the
        // loop moves forward.
        const qsizetype nameStart = i;
        while (i < size && !EndsName(in[i]) && in[i] != u'=')
            ++i;
        const QStringView name = in.sliced(nameStart, i - nameStart);
        while (i < size && IsHtmlSpace(in[i].unicode()))
            ++i;
        QStringView value;
        if (i < size && in[i] == u'=') {
            ++i;
            while (i < size && IsHtmlSpace(in[i].unicode()))
                ++i;
            if (i < size && (in[i] == u'"' || in[i] == u'\'')) {
                // Inside quotes a '>' belongs to the value.
                const QChar quote = in[i++];
                const qsizetype valueStart = i;
                while (i < size && in[i] != quote)
                    ++i;
                if (i >= size)
                    return std::nullopt;
                value = in.sliced(valueStart, i - valueStart);
                ++i;
            } else {
                const qsizetype valueStart = i;
                while (i < size && !IsHtmlSpace(in[i].unicode()) && in[i] != u'>')
                    ++i;
                value = in.sliced(valueStart, i - valueStart);
            }
        }
        // An end tag's attributes are read only to find its real '>'.
        if (tag.End)
            continue;
        const auto is = [&](const char16_t* wanted) {
            return name.compare(QStringView(wanted), Qt::CaseInsensitive) == 0;
        };
        // When an attribute is repeated the last one wins; name and id share a field, so the same
        // goes for them.
        if (is(u"href"))
            tag.Href = value;
        else if (is(u"name") || is(u"id"))
            tag.AnchorName = value;
        else if (is(u"src"))
            tag.Src = value;
        else if (is(u"alt"))
            tag.Alt = value;
        else if (is(u"colspan"))
            tag.Colspan = value;
        else if (is(u"border")) {
            tag.Border = value;
            tag.HasBorder = true;
        }
    }
    return std::nullopt;
}

// A span as written, clamped to 1..kMaxCellSpan.
int Span(QStringView value) {
    int span = 0;
    for (const QChar c : value.trimmed()) {
        if (c < u'0' || c > u'9')
            break;
        // Clamping at each digit keeps the number from overflowing, however many digits there are.
        // "0", "x" and an empty value all end up as 1.
        span = std::min(span * 10 + (c.unicode() - u'0'), kMaxCellSpan);
    }
    return std::clamp(span, 1, kMaxCellSpan);
}

// The values are indexes into kInlineTags and m_wantedCount, so a new kind needs its tag at the
// same position there.
enum class Inline { Bold, Italic, Underline, Code, Kbd, Sub, Sup, Strike, Link };

// The tags written for each kind, in the order of Inline.
constexpr std::array<QStringView, 9> kInlineTags = {u"b",   u"i",   u"u", u"code", u"kbd",
                                                    u"sub", u"sup", u"s", u"a"};

std::optional<Inline> InlineOf(const QString& name) {
    static constexpr std::pair<std::u16string_view, Inline> kNames[] = {
        {u"b", Inline::Bold},     {u"strong", Inline::Bold},   {u"i", Inline::Italic},
        {u"em", Inline::Italic},  {u"cite", Inline::Italic},   {u"dfn", Inline::Italic},
        {u"var", Inline::Italic}, {u"u", Inline::Underline},   {u"ins", Inline::Underline},
        {u"code", Inline::Code},  {u"tt", Inline::Code},       {u"samp", Inline::Code},
        {u"kbd", Inline::Kbd},    {u"sub", Inline::Sub},       {u"sup", Inline::Sup},
        {u"s", Inline::Strike},   {u"strike", Inline::Strike}, {u"del", Inline::Strike},
        {u"a", Inline::Link}};
    for (const auto& [tag, kind] : kNames) {
        if (name == QStringView(tag))
            return kind;
    }
    return std::nullopt;
}

// Elements that end a paragraph, and that the page keeps only as that.
bool IsBlockBoundary(const QString& name) {
    static constexpr std::u16string_view kNames[] = {
        u"address", u"article", u"aside",  u"blockquote", u"body",       u"caption",
        u"center",  u"details", u"div",    u"fieldset",   u"figcaption", u"figure",
        u"footer",  u"form",    u"header", u"legend",     u"main",       u"nav",
        u"section", u"summary", u"html",   u"head",       u"option",     u"select"};
    return std::any_of(std::begin(kNames), std::end(kNames),
                       [&](std::u16string_view known) { return QStringView(known) == name; });
}

bool IsHeading(const QString& name) {
    // The length is tested first, so an empty name is never indexed.
    return name.size() == 2 && name[0] == u'h' && name[1] >= u'1' && name[1] <= u'6';
}

// Converts one page once: the input is held as a view and must outlive the object, and Run does
// not reset the position, output or counters.
class Converter {
public:
    explicit Converter(QStringView in) : m_in(in) { m_out.reserve(in.size() + in.size() / 4); }

    QString Run();

private:
    enum class Box { List, Item, Table, Row, Cell };
    // An element open in the output, with the end tag that CloseTo will write for it, a string
    // literal that needs no owner.
    struct Open {
        Box Kind;
        const char16_t* Close;
    };

    void Tagged(const Tag& tag);
    void StartTag(const Tag& tag);
    void EndTag(const Tag& tag);
    // The text of an element whose content is not markup, up to its end tag.
    QStringView RawText(const QString& name);

    void Char(char32_t c);
    void NamedEntity(QStringView name);
    void BeforeText();

    void SyncInlines();
    void CloseInlines();
    void Want(Inline kind, QStringView href = {});
    void Unwant(Inline kind);

    void EndBlock();
    void StartBlock(const QString& name);
    void EnsureFlow();
    void Push(Box kind, const char16_t* open, const char16_t* close);
    void CloseTo(qsizetype index);
    qsizetype Find(Box kind, std::initializer_list<Box> stops) const;
    bool InTable() const { return Find(Box::Table, {}) >= 0; }

    void StartList(const QString& name);
    void EndList();
    void StartItem(const QString& name);
    void StartTable(const Tag& tag);
    void EndTable();
    void StartRow();
    void StartCell(const Tag& tag);
    // A row and a cell of the table open now, whatever tables are text.
    void TableRow();
    void TableCell(const Tag& tag);
    // Ends the paragraph, or the line of text that stands outside one.
    void BlockBoundary();
    // Counts a new line or paragraph; false, with a space instead, past the limit.
    bool SpendLine();
    void FlatLineBreak();
    void FlatSeparator();
    void LineBreak();

    QStringView m_in;
    qsizetype m_at = 0;
    QString m_out;
    QString m_title;
    bool m_titleTaken = false;

    QString m_block; // the paragraph, heading or pre open now; empty for none
    // Outermost first. It holds at most one table, since a table inside another is shown as text.
    std::vector<Open> m_boxes;
    // Lists met but not written; EndList uses these up first, so that their end tags do not close
    // a real list.
    int m_ignoredLists = 0;
    int m_flatTables = 0; // tables shown as text, open now
    // Counts over the whole page, as are those of images, items, format runs and lines; none of
    // them goes down.
    int m_cells = 0;
    int m_columns = 0; // in the table row open now
    int m_images = 0;
    int m_items = 0;
    int m_formatRuns = 0;
    int m_lines = 0;

    // Inline formatting: what the page has open, and what the output has.
    std::vector<Inline> m_wanted;
    // How many elements of each kind are open: a b inside a strong adds no second tag, and its end
    // does not end the bold.
    std::array<int, kInlineTags.size()> m_wantedCount{};
    QString m_wantedHref;
    std::vector<Inline> m_emitted;
    QString m_emittedHref;

    // False at the start of a line, where a pending space is dropped and a flat table's row needs
    // no break.
    bool m_lineHasText = false;
    // White space seen but not yet written, so that a run of it becomes one space.
    bool m_pendingSpace = false;
    // Set by an opening pre, since a newline right after that tag is not part of its text.
    bool m_skipNewline = false;
    // Characters written since the last place where the line may wrap.
    int m_run = 0;
    // Combining marks since the last character that was not one.
    int m_marks = 0;
    qsizetype m_nextGt = -1; // the next '>' at or after m_at; in.size() when none
};

QString Converter::Run() {
    const qsizetype size = m_in.size();
    while (m_at < size) {
        const QChar c = m_in[m_at];
        if (c == u'&') {
            const auto entity = ReadEntity(m_in, m_at);
            if (!entity) {
                Char(u'&');
                ++m_at;
            } else {
                m_at = entity->End;
                if (entity->Char)
                    Char(entity->Char);
                else
                    NamedEntity(entity->Name);
            }
            continue;
        }
        if (c == u'\r' && m_at + 1 < size && m_in[m_at + 1] == u'\n') {
            ++m_at; // the '\n' that follows ends the line
            continue;
        }
        if (c != u'<') {
            Char(NextCodePoint(m_in, m_at));
            continue;
        }
        const QStringView rest = m_in.sliced(m_at);
        // Comments are tested before other declarations because they may contain a '>'. One that
        // never ends swallows the rest of the page.
        if (rest.startsWith(u"<!--")) {
            const qsizetype close = m_in.indexOf(u"-->", m_at + 4);
            m_at = close < 0 ? size : close + 3;
            continue;
        }
        if (rest.startsWith(u"<!") || rest.startsWith(u"<?")) {
            const qsizetype close = m_in.indexOf(u'>', m_at);
            m_at = close < 0 ? size : close + 1;
            continue;
        }
        // A tag that cannot end in time is text; knowing where the next '>'
        // is keeps a page of unfinished tags from being read again and again.
        if (m_nextGt < m_at) {
            m_nextGt = m_in.indexOf(u'>', m_at);
            if (m_nextGt < 0)
                m_nextGt = size;
        }
        std::optional<Tag> tag;
        // The nearest '>' may lie in a quoted value, so this test only rules tags out; ReadTag
        // finds the real end.
        if (m_nextGt < size && m_nextGt - m_at < kMaxTagLength)
            tag = ReadTag(m_in, m_at);
        if (!tag) {
            Char(u'<');
            ++m_at;
            continue;
        }
        // Moved on before the tag is handled, because RawText reads from m_at.
        m_at = tag->Next;
        Tagged(*tag);
    }
    // Closes whatever the page left open, so the output nests properly even when the input stops
    // halfway.
    EndBlock();
    CloseTo(0);
    // The head is put together last, because a title may be met anywhere in the page.
    QString page = QStringLiteral("<html><head><title>");
    AppendEscaped(page, m_title);
    page += u"</title></head><body>";
    page += m_out;
    page += u"</body></html>";
    return page;
}

void Converter::Tagged(const Tag& tag) {
    if (tag.End)
        EndTag(tag);
    else
        StartTag(tag);
}

// Called with m_at just past the start tag, and leaves it past the end tag. With no end tag, the
// rest of the page is the element's content.
QStringView Converter::RawText(const QString& name) {
    const QString close = QStringLiteral("</") + name;
    const qsizetype start = m_at;
    qsizetype end = m_in.indexOf(close, m_at, Qt::CaseInsensitive);
    if (end < 0) {
        m_at = m_in.size();
        return m_in.sliced(start);
    }
    const qsizetype gt = m_in.indexOf(u'>', end);
    m_at = gt < 0 ? m_in.size() : gt + 1;
    return m_in.sliced(start, end - start);
}

void Converter::StartTag(const Tag& tag) {
    const QString& name = tag.Name;
    if (name == u"title" || name == u"style" || name == u"script" || name == u"textarea") {
        // Closed in its own tag, it has no content, and looking for an end tag would swallow what
        // follows.
        if (tag.SelfClosing)
            return;
        const QStringView text = RawText(name);
        // The first title with any text wins; style and script are read only to be skipped.
        if (name == u"title" && !m_titleTaken) {
            m_title = PlainText(text, kMaxHelpTitle);
            m_titleTaken = !m_title.isEmpty();
        } else if (name == u"textarea") {
            // A text field's words, shown as words: none of it is markup.
            BlockBoundary();
            for (qsizetype i = 0; i < text.size();)
                Char(NextCodePoint(text, i));
            BlockBoundary();
        }
        return;
    }
    if (const auto kind = InlineOf(name)) {
        if (*kind != Inline::Link) {
            Want(*kind);
            return;
        }
        // An anchor is written at once, since it holds no text and would be lost if it waited for
        // some. EnsureFlow first puts one met between cells inside a cell.
        if (!tag.AnchorName.isEmpty()) {
            EnsureFlow();
            // An anchor inside a link's tag would nest one link in another.
            if (std::find(m_emitted.begin(), m_emitted.end(), Inline::Link) != m_emitted.end())
                CloseInlines();
            m_out += u"<a name=\"";
            AppendEscaped(m_out, PlainText(tag.AnchorName, kMaxTagLength));
            m_out += u"\"></a>";
        }
        if (!tag.Href.isEmpty())
            Want(Inline::Link, tag.Href);
        return;
    }
    if (name == u"br") {
        LineBreak();
    } else if (name == u"hr") {
        if (!SpendLine())
            return;
        EndBlock();
        EnsureFlow();
        m_out += u"<hr>";
    } else if (name == u"p" || name == u"pre" || IsHeading(name)) {
        StartBlock(name);
    } else if (name == u"ul" || name == u"ol" || name == u"dl") {
        StartList(name);
    } else if (name == u"li" || name == u"dt" || name == u"dd") {
        StartItem(name);
    } else if (name == u"table") {
        StartTable(tag);
    } else if (name == u"tr") {
        StartRow();
    } else if (name == u"td" || name == u"th") {
        StartCell(tag);
    } else if (name == u"img") {
        const QString src = PlainText(tag.Src, kMaxTagLength);
        // With no source, or past the cap on pictures, the alternative text stands in and is
        // escaped and wrapped like any other.
        if (src.isEmpty() || m_images >= kMaxHelpImages) {
            const QString alt = PlainText(tag.Alt, kMaxTagLength);
            for (qsizetype i = 0; i < alt.size();)
                Char(NextCodePoint(alt, i));
            return;
        }
        ++m_images;
        BeforeText();
        m_out += u"<img src=\"";
        AppendEscaped(m_out, src);
        m_out += u"\">";
        // A picture counts as text, so a space after it is kept.
        m_lineHasText = true;
        m_run = 0;
        m_marks = 0;
    } else if (IsBlockBoundary(name)) {
        BlockBoundary();
    }
    // Every other element is dropped, its text kept.
}

void Converter::EndTag(const Tag& tag) {
    const QString& name = tag.Name;
    if (const auto kind = InlineOf(name)) {
        Unwant(*kind);
    } else if (name == u"p" || name == u"pre" || IsHeading(name)) {
        // Any heading's end tag closes any heading, so an h2 ended as h3 does not run on; a p or
        // pre needs its own.
        if (m_block == name || (IsHeading(name) && IsHeading(m_block)))
            EndBlock();
    } else if (name == u"ul" || name == u"ol" || name == u"dl") {
        EndList();
    } else if (name == u"li" || name == u"dt" || name == u"dd") {
        // Stopping at a list protects the outer item: right after an inner list opens, a stray end
        // of li does not close the item around it.
        const qsizetype item = Find(Box::Item, {Box::List, Box::Cell, Box::Table});
        if (item >= 0)
            CloseTo(item);
        else
            EndBlock();
    } else if (name == u"table") {
        EndTable();
    } else if (name == u"tr") {
        if (m_flatTables > 0) {
            FlatLineBreak();
        } else if (const qsizetype row = Find(Box::Row, {Box::Table}); row >= 0) {
            CloseTo(row);
        }
    } else if (name == u"td" || name == u"th") {
        if (m_flatTables > 0) {
            FlatSeparator();
        } else if (const qsizetype cell = Find(Box::Cell, {Box::Table}); cell >= 0) {
            CloseTo(cell);
        }
    } else if (IsBlockBoundary(name)) {
        BlockBoundary();
    }
}

void Converter::BeforeText() {
    // The cell comes first: opening one closes the inline tags, so tags written earlier would land
    // outside it.
    EnsureFlow();
    SyncInlines();
}

void Converter::Char(char32_t c) {
    const bool pre = m_block == u"pre";
    if (IsHtmlSpace(c)) {
        m_run = 0;
        m_marks = 0;
        if (!pre) {
            m_pendingSpace = true;
            return;
        }
        // Run has already dropped the '\r' of a "\r\n" pair, so one seen here is a line end of its
        // own.
        const bool newline = c == u'\n' || c == u'\r';
        if (newline && m_skipNewline) {
            m_skipNewline = false;
            return;
        }
        BeforeText();
        m_out += newline ? u'\n' : c == u'\t' ? u'\t' : u' ';
        m_lineHasText = !newline;
        m_skipNewline = false;
        return;
    }
    m_skipNewline = false;
    if (IsDropped(c))
        return;
    const bool mark = IsMark(c);
    // Marks past the cap are dropped, so that one letter cannot carry an endless stack of them.
    if (mark && ++m_marks > kMaxCombiningMarks)
        return;
    if (!mark)
        m_marks = 0;
    BeforeText();
    // The page's own chance to wrap starts a new run, so none is added beside it.
    if (c == kZeroWidthSpace) {
        m_run = 0;
    } else {
        // Never before a combining mark, which belongs to the letter before it.
        if (m_run >= kMaxUnbrokenRun && !mark) {
            // Written before the character that would exceed the cap: with a cap of 4, abcdefghi
            // is split into abcd, efgh and i.
            m_out += QChar(kZeroWidthSpace);
            m_run = 0;
        }
        ++m_run;
    }
    AppendEscapedChar(m_out, c, false);
    m_lineHasText = true;
}

// Counts as one character of the run, however long its name. The name is letters and digits only,
// so it needs no escaping.
void Converter::NamedEntity(QStringView name) {
    m_skipNewline = false;
    m_marks = 0;
    BeforeText();
    if (m_run >= kMaxUnbrokenRun) {
        m_out += QChar(kZeroWidthSpace);
        m_run = 0;
    }
    ++m_run;
    m_out += u'&';
    m_out += name;
    m_out += u';';
    m_lineHasText = true;
}

// Only records the wish: SyncInlines writes the tag when text or a line break comes, so an empty
// element leaves no trace.
void Converter::Want(Inline kind, QStringView href) {
    const auto index = static_cast<std::size_t>(kind);
    if (kind == Inline::Link) {
        // Links do not nest: the inner one takes over.
        Unwant(Inline::Link);
        m_wantedHref = PlainText(href, kMaxTagLength);
    }
    if (m_wantedCount[index]++ == 0)
        m_wanted.push_back(kind);
}

// Removes a kind wherever it stands in the list, not just the innermost, so overlapping elements
// are accepted. An end tag with no start is ignored.
void Converter::Unwant(Inline kind) {
    const auto index = static_cast<std::size_t>(kind);
    if (m_wantedCount[index] == 0)
        return;
    if (kind == Inline::Link)
        m_wantedCount[index] = 1;
    if (--m_wantedCount[index] == 0)
        m_wanted.erase(std::find(m_wanted.begin(), m_wanted.end(), kind));
}

// Touches only what has been written. m_wanted stays, so a b around two paragraphs is opened again
// in the second.
void Converter::CloseInlines() {
    while (!m_emitted.empty()) {
        m_out += u"</";
        m_out += kInlineTags[static_cast<std::size_t>(m_emitted.back())];
        m_out += u'>';
        m_emitted.pop_back();
    }
}

// Brings the open tags in line with m_wanted: keeps the start they share, closes the rest and
// opens what is missing. Take b, i, "x", end of b, "y", end of i: at "y" the output has b and i
// open while only i is wanted. They differ from the first entry, so both close and i opens anew,
// leaving x bold italic and y italic.
void Converter::SyncInlines() {
    if (m_formatRuns >= kMaxFormatRuns) {
        // Formatting no longer changes: what is open stays until the block ends.
        if (m_pendingSpace && m_lineHasText) {
            m_out += u' ';
            m_run = 0;
        }
        m_pendingSpace = false;
        return;
    }
    std::size_t same = 0;
    // A link to another target is another link, so it is closed and reopened although its kind
    // matches.
    while (same < m_emitted.size() && same < m_wanted.size() && m_emitted[same] == m_wanted[same] &&
           (m_wanted[same] != Inline::Link || m_emittedHref == m_wantedHref))
        ++same;
    while (m_emitted.size() > same) {
        m_out += u"</";
        m_out += kInlineTags[static_cast<std::size_t>(m_emitted.back())];
        m_out += u'>';
        m_emitted.pop_back();
    }
    // The space between words goes outside what starts with the next word.
    if (m_pendingSpace && m_lineHasText) {
        m_out += u' ';
        m_run = 0;
    }
    m_pendingSpace = false;
    for (std::size_t i = same; i < m_wanted.size(); ++i) {
        const Inline kind = m_wanted[i];
        ++m_formatRuns;
        if (kind == Inline::Link) {
            m_out += u"<a href=\"";
            AppendEscaped(m_out, m_wantedHref);
            m_out += u"\">";
            m_emittedHref = m_wantedHref;
        } else {
            m_out += u'<';
            m_out += kInlineTags[static_cast<std::size_t>(kind)];
            m_out += u'>';
        }
        m_emitted.push_back(kind);
    }
}

// Leaves the output directly inside the innermost box at the start of a line. With no block open,
// it still closes the inline tags and resets the line.
void Converter::EndBlock() {
    CloseInlines();
    if (!m_block.isEmpty()) {
        m_out += u"</";
        m_out += m_block;
        m_out += u'>';
        m_block.clear();
    }
    m_lineHasText = false;
    m_pendingSpace = false;
    m_skipNewline = false;
    m_run = 0;
    m_marks = 0;
}

// The line is spent before the old block ends, so past the limit nothing is closed and the text
// runs on.
void Converter::StartBlock(const QString& name) {
    if (!SpendLine())
        return;
    EndBlock();
    EnsureFlow();
    m_out += u'<';
    m_out += name;
    m_out += u'>';
    m_block = name;
    // Set last, because EndBlock, and any box that EnsureFlow opens, clears it.
    m_skipNewline = name == u"pre";
}

// Text cannot stand directly in a table or row. Right after a table opens, the first test adds a
// row, and the second then sees that row and adds a cell, so their order matters. At the cap on
// cells, TableCell ends the table instead and the text follows it.
void Converter::EnsureFlow() {
    if (!m_boxes.empty() && m_boxes.back().Kind == Box::Table)
        TableRow();
    if (!m_boxes.empty() && m_boxes.back().Kind == Box::Row)
        TableCell(Tag{});
}

void Converter::Push(Box kind, const char16_t* open, const char16_t* close) {
    EndBlock();
    m_out += open;
    m_boxes.push_back({kind, close});
}

// Closes boxes until index of them are left: Find's result closes the box it names, and one more
// than that keeps the box but empties it. Find's -1 does nothing.
void Converter::CloseTo(qsizetype index) {
    if (index < 0)
        return;
    EndBlock();
    while (static_cast<qsizetype>(m_boxes.size()) > index) {
        m_out += m_boxes.back().Close;
        m_boxes.pop_back();
    }
}

// The innermost open box of that kind, or -1 when there is none or one of stops is met first on
// the way out.
qsizetype Converter::Find(Box kind, std::initializer_list<Box> stops) const {
    for (qsizetype i = static_cast<qsizetype>(m_boxes.size()) - 1; i >= 0; --i) {
        const Box here = m_boxes[static_cast<std::size_t>(i)].Kind;
        if (here == kind)
            return i;
        if (std::find(stops.begin(), stops.end(), here) != stops.end())
            return -1;
    }
    return -1;
}

void Converter::StartList(const QString& name) {
    const auto depth = std::count_if(m_boxes.begin(), m_boxes.end(),
                                     [](const Open& open) { return open.Kind == Box::List; });
    // Past the depth limit the list is not written, and its items join the list around it.
    if (depth >= kMaxListDepth || m_items >= kMaxListItems) {
        ++m_ignoredLists;
        BlockBoundary();
        return;
    }
    EndBlock();
    EnsureFlow();
    if (name == u"ul")
        Push(Box::List, u"<ul>", u"</ul>");
    else if (name == u"ol")
        Push(Box::List, u"<ol>", u"</ol>");
    else
        Push(Box::List, u"<dl>", u"</dl>");
}

void Converter::EndList() {
    if (m_ignoredLists > 0) {
        --m_ignoredLists;
        BlockBoundary();
        return;
    }
    // Stopping at the cell keeps a stray end tag in it from closing a list that holds the whole
    // table.
    CloseTo(Find(Box::List, {Box::Cell, Box::Table}));
}

void Converter::StartItem(const QString& name) {
    if (m_items >= kMaxListItems) {
        // The lists open here end, and every item from now on is a line.
        for (qsizetype list = Find(Box::List, {Box::Cell, Box::Table}); list >= 0;
             list = Find(Box::List, {Box::Cell, Box::Table})) {
            CloseTo(list);
            // Counted as ignored, so that their end tags are still paired when they come.
            ++m_ignoredLists;
        }
        BlockBoundary();
        return;
    }
    const qsizetype list = Find(Box::List, {Box::Cell, Box::Table});
    if (list < 0) {
        BlockBoundary();
        return;
    }
    ++m_items;
    // Ends an earlier item left without its end tag, along with all it holds.
    CloseTo(list + 1);
    if (name == u"li")
        Push(Box::Item, u"<li>", u"</li>");
    else if (name == u"dt")
        Push(Box::Item, u"<dt>", u"</dt>");
    else
        Push(Box::Item, u"<dd>", u"</dd>");
}

void Converter::StartTable(const Tag& tag) {
    // The count pairs these tables' end tags, so that an inner one does not close the real table
    // around it.
    if (m_flatTables > 0 || InTable() || m_cells >= kMaxHelpTableCells) {
        ++m_flatTables;
        FlatLineBreak();
        return;
    }
    EndBlock();
    EnsureFlow();
    // A border or none: its width is ours.
    const bool border = tag.HasBorder && tag.Border.trimmed() != u"0";
    // A border attribute with no value gives a border; the value "0" gives none.
    Push(Box::Table,
         border ? u"<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">"
                : u"<table cellspacing=\"0\" cellpadding=\"3\">",
         u"</table>");
    m_columns = 0;
}

void Converter::EndTable() {
    if (m_flatTables > 0) {
        --m_flatTables;
        FlatLineBreak();
        return;
    }
    CloseTo(Find(Box::Table, {}));
}

void Converter::StartRow() {
    if (m_flatTables > 0)
        FlatLineBreak();
    else
        TableRow();
}

void Converter::TableRow() {
    const qsizetype table = Find(Box::Table, {});
    if (table < 0) {
        EndBlock();
        return;
    }
    // Ends an earlier row left open, with its cell and any list in it.
    CloseTo(table + 1);
    Push(Box::Row, u"<tr>", u"</tr>");
    m_columns = 0;
}

void Converter::StartCell(const Tag& tag) {
    if (m_flatTables > 0)
        FlatSeparator();
    else
        TableCell(tag);
}

void Converter::TableCell(const Tag& tag) {
    const qsizetype table = Find(Box::Table, {});
    if (table < 0) {
        FlatSeparator();
        return;
    }
    if (m_cells >= kMaxHelpTableCells) {
        // The rest of this table goes on as lines of text.
        CloseTo(table);
        // The table just closed goes on as text, and this gives its own end tag something to end.
        m_flatTables = 1;
        FlatSeparator();
        return;
    }
    const int colspan = Span(tag.Colspan);
    qsizetype row = Find(Box::Row, {Box::Table});
    // With a cap of 10 columns and 9 used, a colspan of 2 would make 11, so the cell goes to a new
    // row and m_columns restarts at 2.
    if (row < 0 || m_columns + colspan > kMaxTableColumns) {
        TableRow();
        row = static_cast<qsizetype>(m_boxes.size()) - 1;
    }
    // Ends the row's previous cell, which may lack an end tag.
    CloseTo(row + 1);
    ++m_cells;
    m_columns += colspan;
    const bool header = tag.Name == u"th";
    EndBlock();
    m_out += header ? u"<th" : u"<td";
    if (colspan > 1)
        m_out += QStringLiteral(" colspan=\"%1\"").arg(colspan);
    m_out += u'>';
    m_boxes.push_back({Box::Cell, header ? u"</th>" : u"</td>"});
}

void Converter::BlockBoundary() {
    if (m_lines >= kMaxHelpLines) {
        SpendLine();
        return;
    }
    // Text outside a paragraph has no end tag to set it apart, so it gets a break. A second
    // boundary right after adds none, since the first cleared m_lineHasText.
    if (m_block.isEmpty() && m_lineHasText)
        LineBreak();
    EndBlock();
}

bool Converter::SpendLine() {
    if (m_lines < kMaxHelpLines) {
        ++m_lines;
        return true;
    }
    // The text runs on in the paragraph open now, a space between its words.
    if (m_lineHasText)
        m_pendingSpace = true;
    return false;
}

// An empty line gets no break, so rows without text leave no blank lines. A flat table with a and
// b in one row and c in the next gives "a b", a break, "c" and a break.
void Converter::FlatLineBreak() {
    if (m_lineHasText)
        LineBreak();
}

void Converter::FlatSeparator() {
    if (m_lineHasText)
        m_pendingSpace = true;
}

// Unlike FlatLineBreak, this breaks an empty line too, so repeated br tags leave blank lines.
void Converter::LineBreak() {
    if (!SpendLine())
        return;
    EnsureFlow();
    // Dropped before SyncInlines, which would write it as a space at the line's end.
    m_pendingSpace = false;
    SyncInlines();
    m_out += u"<br>";
    m_lineHasText = false;
    m_pendingSpace = false;
    m_run = 0;
    m_marks = 0;
}

} // namespace

// Any text yields a page, so the reason for a refusal stays empty.
HelpMarkup PrepareHelpMarkup(QStringView html) {
    return {Converter(html).Run(), {}};
}

QString DecodeHtml(std::string_view bytes) {
    const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
    // A byte order mark or the charset that the page declares decides; UTF-8 stands in for a
    // declared one that Qt does not support.
    QStringDecoder decoder(
        QStringConverter::encodingForHtml(view).value_or(QStringConverter::Utf8));
    return decoder.decode(view);
}

HelpMarkup PrepareHelpPage(const FileRead& read) {
    if (!read.Refusal.empty())
        return {{}, DisplayText(read.Refusal)};
    // The decoded string is a temporary that lives until the conversion returns, as the
    // Converter's view of it needs.
    return PrepareHelpMarkup(DecodeHtml(read.Bytes));
}

// The pre-wrap keeps a pre's spaces and newlines but lets its long lines wrap at the window's
// edge.
QString HelpStyleSheet() {
    return QStringLiteral("body { font-size: 11pt; }"
                          "h1 { font-size: 16pt; }"
                          "h2 { font-size: 13pt; margin-top: 18px; }"
                          "h3 { font-size: 12pt; }"
                          "h4, h5, h6 { font-size: 11pt; }"
                          "kbd { font-family: monospace; font-weight: bold; }"
                          "code, pre { font-family: monospace; }"
                          "pre { white-space: pre-wrap; }"
                          "td, th { padding: 2px 8px; }");
}

} // namespace quorvane

#include "parse_line.h"

#include "line_text.h"
#include "shared_state.h"

#include <deque>
#include <new>

namespace {

// A token asks whether it may grow only once it is this long (characters),
// and then at every doubling: shorter ones cost nothing to ask about.
constexpr qsizetype FirstRoomCheck = 1 << 20;

// Beside a token, room is kept for its URL (a copy of it, host in front)
// and for the rest of the program.
constexpr qint64 RoomMargin = 64 << 20;

// What the token being built holds, kept up to date as characters are
// appended so that a line of many megabytes is never rescanned.
struct TokenMarks
{
    bool separator = false;   // "/" or "\"
    bool dot = false;

    void add(char16_t ch)
    {
        separator = separator || isPathSeparator(ch);
        dot = dot || ch == u'.';
    }
};

// A slot as the byte-for-byte reading of a line sees it while the line may
// still be UTF-8: what it keeps of the slot as the readings found it where
// they parted (a token both had begun), then characters of its own.
struct ShadowSlot
{
    qsizetype kept = 0;
    QString own;

    bool isEmpty() const { return kept == 0 && own.isEmpty(); }
    qsizetype size() const { return kept + own.size(); }
    void append(QChar ch) { own.append(ch); }
};

// Empty, and the slot keeps its memory for the next token.
void clearSlot(QString &token) { token.resize(0); }
void clearSlot(ShadowSlot &token)
{
    token.kept = 0;
    token.own.resize(0);
}

// Where one reading of a line stands.
template <class Slot>
struct Reading
{
    qint16 index = 0;          // its TokenIndex
    bool fresh = true;         // its TokenFresh is -1
    TokenMarks marks;          // of the slot at index
    Slot *token = nullptr;     // the slot at index; null once a site took the last one
    qsizetype checkAt = FirstRoomCheck;
    bool full = false;         // a character came with no slot left
    bool tooLong = false;      // the token could not grow
    qsizetype tooLongChars = 0;
};

// The tokenizer's steps over the next characters of a line. The sink does
// what a step does beyond the reading itself: the tokens, the counts, the
// yield and the repaints. An allocation that fails here (a token the
// allocator could not grow) is caught by the caller: a handler in this
// loop would keep its state out of registers.
template <class Sink, class Slot>
void tokenize(Sink &sink, Reading<Slot> &r, QStringView chars)
{
    if (r.full || r.tooLong)
        return;
    // Kept at hand: the loop runs once per character, and these change only
    // at a boundary or the first append.
    Slot *token = r.token;
    bool fresh = r.fresh;
    TokenMarks marks = r.marks;
    qsizetype checkAt = r.checkAt;
    for (const QChar c : chars) {
        // A site stored in the last slot leaves no room for the rest of the line.
        if (!token) {
            r.full = true;
            break;
        }
        sink.yield();
        const char16_t ch = c.unicode();

        const bool boundary = !marks.separator && !isTokenChar(ch) && (fresh || !token->isEmpty());
        if (!boundary) {
            if (fresh) {
                fresh = false;
                sink.fresh(false);
            }
            if (token->size() >= checkAt) {
                if (!sink.roomFor(token->size())) {
                    r.tooLong = true;
                    r.tooLongChars = token->size();
                    break;
                }
                checkAt = 2 * token->size();
            }
            token->append(QChar(ch));
            marks.add(ch);
            continue;
        }

        sink.boundary();
        // At a boundary the token holds no separator, so the dot alone makes it a site.
        if (marks.dot) {
            ++r.index;
            fresh = true;
            sink.fresh(true);
            sink.site(r.index);
            token = sink.slot(r.index);
        } else {
            clearSlot(*token);
        }
        marks = {};
        checkAt = FirstRoomCheck;
    }
    r.token = token;
    r.fresh = fresh;
    r.marks = marks;
    r.checkAt = checkAt;
}

// Space for a token of chars characters to double, twice over (its URL), and the margin.
bool roomFor(const MemoryRoom &room, qsizetype chars)
{
    const qint64 left = room ? room() : -1;
    return left < 0 || left >= 3 * 2 * qint64(chars) + RoomMargin;
}

// Where the table and the counts stood at a point of the line, so that
// what came after can be taken back. Counts are not copied at every line:
// the strings count is known by how often it was raised since, and the
// sites count is noted at the first site after the point, if one comes.
struct Mark
{
    qint16 index = 0;
    qint16 tokenFresh = 0;
    qsizetype kept = 0;       // characters in the slot at index
    qint64 boundaries = 0;    // the shown reading's, by then
    bool sited = false;       // a site has been stored since
    QString sitez;            // the sites count before it
};

// The reading that is shown: the shared table and the dialog's labels.
struct LiveSink
{
    ParseLineWindow &dialog;
    CountLabel &strings;
    const MemoryRoom &room;
    SharedState &s = shared();
    qint64 boundaries = 0;           // in this line
    Mark *marks[2] = {nullptr, nullptr};

    void yield() { dialog.yield(); }
    void fresh(bool fresh) { s.TokenFresh = fresh ? -1 : 0; }
    void boundary()
    {
        ++boundaries;
        strings.raiseCount();
        dialog.repaintNow();
    }
    void site(qint16 index)
    {
        for (Mark *m : marks) {
            if (m && !m->sited) {
                m->sited = true;
                m->sitez = dialog.TotalSitez().caption();
            }
        }
        s.TokenIndex = index;
        // Past the last slot there is no "next slot" to name, and the filter
        // pass must never be sent beyond the table.
        dialog.TotalSitez().setCaption(countText(qMin<int>(index, SharedState::TableLast)));
        dialog.repaintNow();
    }
    QString *slot(qint16 index) { return index > SharedState::TableLast ? nullptr : &s.Tokens[index]; }
    bool roomFor(qsizetype chars) const { return ::roomFor(room, chars); }
};

// The reading kept on the side: tokens of its own from where the readings
// parted, and its counts as numbers.
struct ShadowSink
{
    const MemoryRoom &room;
    qint16 first = 0;              // the slot where the readings parted
    std::deque<ShadowSlot> tokens;  // from first on; a deque keeps each in place as it grows
    qint64 boundaries = 0;
    qint16 lastSite = -1;

    void yield() {}
    void fresh(bool) {}
    void boundary() { ++boundaries; }
    void site(qint16 index) { lastSite = index; }
    ShadowSlot *slot(qint16 index)
    {
        if (index > SharedState::TableLast)
            return nullptr;
        while (qsizetype(tokens.size()) <= index - first)
            tokens.emplace_back();
        return &tokens[index - first];
    }
    bool roomFor(qsizetype chars) const { return ::roomFor(room, chars); }
};

} // namespace

class LineParser::Impl
{
public:
    Impl(ParseLineWindow &dialog, MemoryRoom room)
        : dialog_(dialog), room_(std::move(room)), live_{dialog, dialog.TotalStrings(), room_}, side_{room_, 0, {}, 0, -1}
    {
    }

    void begin()
    {
        SharedState &s = shared();
        mode_ = Mode::Ascii;
        live_.boundaries = 0;
        lineStart_ = mark();
        live_.marks[0] = &lineStart_;
        live_.marks[1] = nullptr;
        r_ = {};
        r_.index = s.TokenIndex;
        if (s.TokenIndex > SharedState::TableLast) {
            r_.full = true;   // no slot even for the line's end
            return;
        }
        s.TokenFresh = -1;
        r_.token = &s.Tokens[s.TokenIndex];   // always still empty
    }

    void addChars(QStringView chars) { tokenize(live_, r_, chars); }

    LineParsed add(QByteArrayView bytes)
    {
        try {
            return addBytes(bytes);
        } catch (const std::bad_alloc &) {
            // The token being built is the one that grew.
            const SharedState &s = shared();
            r_.tooLongChars = s.TokenIndex <= SharedState::TableLast ? s.Tokens[s.TokenIndex].size() : 0;
            return stopTooLong();
        }
    }

    LineParsed finish()
    {
        if (mode_ == Mode::Both) {
            if (text_.finishUtf8())
                side_.tokens.clear();
            else
                takeSide();
        }
        return endLine();
    }

    LineParsed endLine()
    {
        if (r_.full)
            return LineParsed::TableFull;
        // The token being built keeps its slot; a site stored in the last slot
        // has already moved the index past the table, and it goes no further.
        SharedState &s = shared();
        if (s.TokenIndex <= SharedState::TableLast)
            ++s.TokenIndex;
        return LineParsed::Whole;
    }

    void undo()
    {
        clearFrom(lineStart_.index);
        restore(lineStart_);
        side_.tokens.clear();
        dialog_.repaintNow();
    }

    qsizetype tooLongChars() const { return tooLongChars_; }

private:
    enum class Mode {
        Ascii,    // every byte so far is ASCII: both readings are the same
        Both,     // valid UTF-8 so far: tokenized both ways
        Latin1,   // not UTF-8: byte for byte
    };

    Mark mark() const
    {
        const SharedState &s = shared();
        Mark m;
        m.index = s.TokenIndex;
        m.tokenFresh = s.TokenFresh;
        if (s.TokenIndex <= SharedState::TableLast)
            m.kept = s.Tokens[s.TokenIndex].size();
        m.boundaries = live_.boundaries;
        return m;
    }

    // The strings count less what the shown reading raised it by since m.
    double stringsAt(const Mark &m) const
    {
        return countValue(dialog_.TotalStrings().caption()) - double(live_.boundaries - m.boundaries);
    }

    void restore(const Mark &m)
    {
        SharedState &s = shared();
        s.TokenIndex = m.index;
        s.TokenFresh = m.tokenFresh;
        if (live_.boundaries != m.boundaries)
            dialog_.TotalStrings().setCaption(countText(stringsAt(m)));
        live_.boundaries = m.boundaries;
        if (m.sited)
            dialog_.TotalSitez().setCaption(m.sitez);
    }

    // Slots from index on, up to where the shown reading got, as they were
    // before: empty. (After a failed allocation only the table's index is
    // sure to be up to date.)
    void clearFrom(int index)
    {
        SharedState &s = shared();
        const int last = qMin<int>(qMax(r_.index, s.TokenIndex), SharedState::TableLast);
        for (int i = index; i <= last; ++i)
            s.Tokens[i] = QString();
        r_.index = qint16(index);
    }

    LineParsed addBytes(QByteArrayView bytes)
    {
        while (!bytes.isEmpty()) {
            switch (mode_) {
            case Mode::Ascii: {
                // Once full, no reading of the rest can change that.
                if (r_.full)
                    return LineParsed::Going;
                const QStringView chars = text_.ascii(bytes);
                tokenize(live_, r_, chars);
                if (r_.tooLong)
                    return stopTooLong();
                bytes = bytes.sliced(chars.size());
                if (!bytes.isEmpty() && !r_.full)
                    part();
                continue;
            }
            case Mode::Both: {
                QStringView chars;
                if (!text_.utf8(bytes, chars)) {
                    takeSide();
                    continue;
                }
                tokenize(live_, r_, chars);
                tokenize(side_, side_r_, text_.latin1(bytes));
                if (r_.tooLong || side_r_.tooLong)
                    return stopTooLong();
                return LineParsed::Going;
            }
            case Mode::Latin1:
                if (!r_.full)
                    tokenize(live_, r_, text_.latin1(bytes));
                return r_.tooLong ? stopTooLong() : LineParsed::Going;
            }
        }
        return LineParsed::Going;
    }

    // The first byte past ASCII: from here on the line is read both ways,
    // the side reading starting from where the shown one stands.
    void part()
    {
        mode_ = Mode::Both;
        text_.clear();
        parted_ = mark();
        live_.marks[1] = &parted_;
        side_.first = r_.index;
        side_.tokens.clear();
        side_.boundaries = 0;
        side_.lastSite = -1;
        side_r_ = {};
        side_r_.index = r_.index;
        side_r_.fresh = r_.fresh;
        side_r_.marks = r_.marks;
        side_r_.checkAt = r_.checkAt;
        side_r_.token = r_.token ? side_.slot(r_.index) : nullptr;
        if (side_r_.token)
            side_r_.token->kept = parted_.kept;
    }

    // The line is no UTF-8: the side reading becomes the shown one.
    void takeSide()
    {
        mode_ = Mode::Latin1;
        SharedState &s = shared();
        const int first = side_.first;
        clearFrom(first + 1);
        if (first <= SharedState::TableLast) {
            QString &token = s.Tokens[first];
            token.truncate(side_.tokens[0].kept);
            token.append(side_.tokens[0].own);
        }
        for (size_t k = 1; k < side_.tokens.size(); ++k)
            s.Tokens[first + k] = std::move(side_.tokens[k].own);
        side_.tokens.clear();

        s.TokenIndex = side_r_.index;
        s.TokenFresh = side_r_.fresh ? -1 : 0;
        // What the sites count was before the line, for undo(), if only the side reading stored one.
        if (side_.lastSite >= 0 && !lineStart_.sited) {
            lineStart_.sited = true;
            lineStart_.sitez = parted_.sited ? parted_.sitez : dialog_.TotalSitez().caption();
        }
        live_.marks[1] = nullptr;
        dialog_.TotalStrings().setCaption(countText(stringsAt(parted_) + double(side_.boundaries)));
        live_.boundaries = parted_.boundaries + side_.boundaries;
        if (side_.lastSite >= 0)
            dialog_.TotalSitez().setCaption(countText(qMin<int>(side_.lastSite, SharedState::TableLast)));
        else if (parted_.sited)
            dialog_.TotalSitez().setCaption(parted_.sitez);

        r_.index = side_r_.index;
        r_.fresh = side_r_.fresh;
        r_.marks = side_r_.marks;
        r_.full = side_r_.full;
        r_.token = live_.slot(r_.index);
        r_.checkAt = qMax(FirstRoomCheck, r_.token ? r_.token->size() : 0);
        dialog_.repaintNow();
    }

    // A token outgrew the machine: the line stops, and the token it was
    // building goes. Read both ways, only what both readings agree on stays.
    LineParsed stopTooLong()
    {
        tooLongChars_ = qMax(r_.tooLongChars, side_r_.tooLongChars);
        if (mode_ == Mode::Both) {
            clearFrom(parted_.index + 1);
            restore(parted_);
        }
        side_.tokens.clear();
        SharedState &s = shared();
        if (s.TokenIndex <= SharedState::TableLast)
            s.Tokens[s.TokenIndex] = QString();
        dialog_.repaintNow();
        return LineParsed::TokenTooLong;
    }

    ParseLineWindow &dialog_;
    MemoryRoom room_;
    LineText text_;
    Mode mode_ = Mode::Ascii;
    LiveSink live_;
    Reading<QString> r_;
    ShadowSink side_;
    Reading<ShadowSlot> side_r_;
    Mark lineStart_, parted_;
    qsizetype tooLongChars_ = 0;
};

LineParser::LineParser(ParseLineWindow &dialog, MemoryRoom room)
    : d_(std::make_unique<Impl>(dialog, std::move(room)))
{
}

LineParser::~LineParser() = default;

void LineParser::begin() { d_->begin(); }
LineParsed LineParser::add(QByteArrayView bytes) { return d_->add(bytes); }
LineParsed LineParser::finish() { return d_->finish(); }
void LineParser::undo() { d_->undo(); }
qsizetype LineParser::tooLongChars() const { return d_->tooLongChars(); }

LineParsed ParseLine(const QString &line, ParseLineWindow &dialog)
{
    LineParser::Impl parser(dialog, {});
    parser.begin();
    parser.addChars(line);
    return parser.endLine();
}

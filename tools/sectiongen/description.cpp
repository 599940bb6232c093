/*
 * Turns the text of a description file into entries of a Description. ParseFile reads line by
 * line, Tokenize cuts each line into a keyword, positional words and key=value pairs, and
 * ParseLine chooses by the keyword which entry to fill, using the small converters for lamps,
 * leads, pairs, ranges and times. The Line goes along to every converter, so that a failure can
 * name path and line number in its DescError. Only the form of a line and repeated numbers are
 * judged here; whether sections refer to described sections is checked by the generator after all
 * files are read.
 */
#include "description.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace sectiongen {
namespace {

struct Line {
    std::string path;
    int number = 0;
    // Stays empty for a blank line or one that holds only a comment; ParseFile passes over such
    // lines.
    std::string keyword;
    std::vector<std::string> args;               // positional words
    std::map<std::string, std::string> values;  // key=value pairs

    // Being noreturn, it can end a check without an else: the code after the call may rely on the
    // condition.
    [[noreturn]] void Fail(const std::string& what) const {
        throw DescError(path + ":" + std::to_string(number) + ": " + what);
    }
    bool Has(const std::string& k) const { return values.count(k) != 0; }
    std::string Str(const std::string& k, const std::string& def = "") const {
        auto it = values.find(k);
        return it == values.end() ? def : it->second;
    }
    // The default stands in only for an absent key. A key written with nothing after its '=' still
    // goes to ToInt and fails there.
    int Int(const std::string& k, int def) const;
    // Counts from 0, while the message for a missing word counts from 1.
    int Arg(std::size_t i) const;
};

// A whole number, optionally marked fixed with a trailing '!'.
int ToInt(const Line& l, std::string s) {
    // One mark is dropped, so "12!" gives 12 and nothing records that it was there; "12!!" still
    // ends in '!' and is refused below.
    if (!s.empty() && s.back() == '!') s.pop_back();
    if (s.empty()) l.Fail("a number is missing");
    std::size_t pos = 0;
    int v = 0;
    try {
        // std::stoi throws both for text without a number and for one too large for int; the catch
        // turns either into a message with the line's place.
        v = std::stoi(s, &pos);
    } catch (...) {
        l.Fail("'" + s + "' is no number");
    }
    // std::stoi stops quietly at the first character it cannot use: "12x" gives 12 with pos 2, and
    // only the comparison with the size 3 shows the rest.
    if (pos != s.size()) l.Fail("'" + s + "' is no number");
    return v;
}

int Line::Int(const std::string& k, int def) const {
    auto it = values.find(k);
    return it == values.end() ? def : ToInt(*this, it->second);
}
int Line::Arg(std::size_t i) const {
    if (i >= args.size()) Fail(keyword + ": argument " + std::to_string(i + 1) + " is missing");
    return ToInt(*this, args[i]);
}

// Empty parts are kept and the result has at least one element: "" gives one empty part, "1,"
// gives "1" and "". Callers may therefore read element 0 unchecked, and a part left out reaches
// ToInt as an empty string and is reported.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == sep) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

// Splits a line into words; "..." keeps blanks; key=value pairs apart.
Line Tokenize(const std::string& path, int number, const std::string& text) {
    Line l;
    l.path = path;
    l.number = number;
    std::vector<std::string> words;
    std::string cur;
    // any remembers that a quote was opened in the current word, so that "" on its own counts as
    // an empty word. Quotes may open inside a word: name="A B" becomes the single word name=A B.
    bool quoted = false, any = false;
    for (char c : text) {
        if (quoted) {
            if (c == '"')
                quoted = false;
            else
                cur += c;
        } else if (c == '"') {
            quoted = true;
            any = true;
        } else if (c == '#') {
            // A '#' ends the line even straight after a word, whereas inside quotes it is an
            // ordinary character. The word begun before it is stored after the loop.
            break;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            if (any || !cur.empty()) words.push_back(cur);
            cur.clear();
            any = false;
        } else {
            cur += c;
        }
    }
    if (quoted) l.Fail("unterminated quote");
    if (any || !cur.empty()) words.push_back(cur);
    if (words.empty()) return l;
    l.keyword = words[0];
    for (std::size_t i = 1; i < words.size(); ++i) {
        // The first '=' divides key from value, so a value may hold more of them. The quotes are
        // gone by now, hence a quoted word with '=' becomes a pair too.
        const auto eq = words[i].find('=');
        if (eq == std::string::npos)
            l.args.push_back(words[i]);
        else
            l.values[words[i].substr(0, eq)] = words[i].substr(eq + 1);
    }
    return l;
}

// An absent key arrives as an empty string and, like "none" or "0", gives a reference that is not
// Present. For "auto" the number stays 0 until the generator takes a free lamp.
LampRef ToLamp(const Line& l, const std::string& v) {
    LampRef r;
    if (v == "auto")
        r.automatic = true;
    else if (v != "none" && !v.empty())
        r.number = ToInt(l, v);
    return r;
}

// "0" or "end": none; "<n>": fixed; "sw<k>:<a>/<b>"; "grp<i>:<ref>"; "flag<i>:<a>/<b>".
Lead ToLead(const Line& l, const std::string& v) {
    Lead r;
    if (v.empty() || v == "end" || v == "0") return r;
    // Takes "sw12:34/35" apart: the text between prefix and colon gives number 12, the rest gives
    // next 34 and side 35. With two false the rest is a single number and side stays 0.
    auto prefixed = [&](const std::string& p, Lead::Kind k, bool two) {
        const auto colon = v.find(':');
        if (colon == std::string::npos) l.Fail("'" + v + "': ':' expected");
        r.kind = k;
        r.number = ToInt(l, v.substr(p.size(), colon - p.size()));
        const std::string rest = v.substr(colon + 1);
        if (two) {
            auto parts = Split(rest, '/');
            if (parts.size() != 2) l.Fail("'" + v + "': two sections expected");
            r.next = ToInt(l, parts[0]);
            r.side = ToInt(l, parts[1]);
        } else {
            r.next = ToInt(l, rest);
        }
    };
    if (v.rfind("sw", 0) == 0)
        prefixed("sw", Lead::Switch, true);
    else if (v.rfind("grp", 0) == 0)
        prefixed("grp", Lead::Group, false);
    else if (v.rfind("flag", 0) == 0)
        prefixed("flag", Lead::Flag, true);
    else {
        r.kind = Lead::Fixed;
        r.next = ToInt(l, v);
    }
    return r;
}

void Pair(const Line& l, const std::string& v, int& a, int& b) {
    auto parts = Split(v, ',');
    if (parts.size() != 2) l.Fail("'" + v + "': two numbers expected");
    a = ToInt(l, parts[0]);
    b = ToInt(l, parts[1]);
}

// "a..b"
void Range(const Line& l, const std::string& v, int& a, int& b) {
    const auto dots = v.find("..");
    if (dots == std::string::npos) l.Fail("'" + v + "': a range a..b expected");
    a = ToInt(l, v.substr(0, dots));
    b = ToInt(l, v.substr(dots + 2));
}

// "km.m" with the metres written in three digits: 914.100
void Kilometre(const Line& l, const std::string& v, int& km, int& m) {
    // The three digits are required because the part after the dot is read as whole metres:
    // 914.100 gives 914 and 100, while 914.1 would come out as 1 metre.
    const auto dot = v.find('.');
    if (dot == std::string::npos || v.size() - dot - 1 != 3) l.Fail("'" + v + "': kilometres as km.mmm expected");
    km = ToInt(l, v.substr(0, dot));
    m = ToInt(l, v.substr(dot + 1));
}

// c is null where no diverging speed exists, as for a stretch, and a third value is then an error.
// When the third value is left out, *c keeps what it held: "80,60" on a section leaves speedSide
// at its default 40.
void Speeds(const Line& l, const std::string& v, int& a, int& b, int* c) {
    auto parts = Split(v, ',');
    if (parts.size() < 2 || parts.size() > 3) l.Fail("'" + v + "': speeds a,b[,c] expected");
    a = ToInt(l, parts[0]);
    b = ToInt(l, parts[1]);
    if (parts.size() == 3) {
        if (!c) l.Fail("no diverging speed here");
        *c = ToInt(l, parts[2]);
    }
}

// The result is the digits hhmm as one number, not a count of minutes: 7:05 gives 7 * 100 + 5 =
// 705. "-" or nothing gives 0.
int HhMm(const Line& l, const std::string& v) {
    if (v == "-" || v.empty()) return 0;
    const auto colon = v.find(':');
    if (colon == std::string::npos) l.Fail("'" + v + "': time hh:mm expected");
    return ToInt(l, v.substr(0, colon)) * 100 + ToInt(l, v.substr(colon + 1));
}

void ParseLine(const Line& l, Description& d) {
    const std::string& k = l.keyword;
    if (k == "header") {
        // The present value serves as the default, so a later header line, even in another file,
        // changes only the keys it names. The view line works the same way.
        d.dataSet = l.Int("set", d.dataSet);
        d.graphColours = l.Int("colours", d.graphColours);
        d.graphScale = l.Int("scale", d.graphScale);
        d.switches = l.Int("switches", d.switches);
        d.sectionItems = l.Int("sections", d.sectionItems);
        d.lampCount = l.Int("lamps", d.lampCount);
    } else if (k == "view") {
        d.viewWidth = l.Int("width", d.viewWidth);
        d.viewHeight = l.Int("height", d.viewHeight);
        d.clockX = l.Int("clock", d.clockX);
    } else if (k == "station") {
        Station s;
        s.number = l.Arg(0);
        s.name = l.Str("name");
        if (s.name.empty()) l.Fail("station without a name");
        s.voice = l.Int("voice", 0);
        s.dsp = l.Int("dsp", 0);
        s.su = l.Int("su", 0);
        s.plateNumber = l.Int("number", 0);
        s.marker = l.Int("marker", 0);
        if (l.Has("stops")) Pair(l, l.Str("stops"), s.stopPass, s.stopFreight);
        if (l.Has("mark_even")) Kilometre(l, l.Str("mark_even"), s.markEvenKm, s.markEvenM);
        if (l.Has("mark_odd")) Kilometre(l, l.Str("mark_odd"), s.markOddKm, s.markOddM);
        if (l.Has("place")) Pair(l, l.Str("place"), s.placeX, s.placeY);
        s.lift = l.Int("lift", 0);
        s.separator = l.Int("separator", 0);
        s.branchDy = l.Int("branch_dy", 0);
        s.gap = l.Int("gap", 2);
        s.permissions = l.Str("permissions") == "yes";
        // Without permissions both lamps stay absent, so the generator takes no free lamp for
        // them.
        if (s.permissions) {
            s.roch = ToLamp(l, l.Str("roch", "auto"));
            s.ron = ToLamp(l, l.Str("ron", "auto"));
        }
        // "some" sets both flags: the generator derives routes only under autoRoutes, and
        // someRoutes merely lets it leave out those the layout does not allow.
        s.autoRoutes = l.Str("routes") == "auto" || l.Str("routes") == "some";
        s.someRoutes = l.Str("routes") == "some";
        // emplace keeps the earlier entry and reports false, so a number used twice is caught
        // across files as well.
        if (!d.stations.emplace(s.number, s).second) l.Fail("station " + std::to_string(s.number) + " twice");
    } else if (k == "name") {
        d.extraNames[l.Arg(0)] = l.Str("text");
    } else if (k == "sec") {
        Section s;
        s.line = l.number;
        s.number = l.Arg(0);
        s.station = l.Int("st", 0);
        // "120/80" means 120 m straight and 80 m diverging. len= cannot be left out: its empty
        // text fails in ToInt.
        const auto len = Split(l.Str("len"), '/');
        s.length = ToInt(l, len[0]);
        if (len.size() == 2) s.sideLength = ToInt(l, len[1]);
        s.lead[0] = ToLead(l, l.Str("d0"));
        s.lead[1] = ToLead(l, l.Str("d1"));
        s.signal[0] = ToLamp(l, l.Str("sig0"));
        s.signal[1] = ToLamp(l, l.Str("sig1"));
        if (l.Has("chosen")) {
            for (const std::string& dir : Split(l.Str("chosen"), ',')) {
                if (dir != "0" && dir != "1") l.Fail("chosen= takes the directions 0 and 1");
                s.chosen[dir == "1" ? 1 : 0] = true;
            }
        }
        if (l.Has("v")) Speeds(l, l.Str("v"), s.speed, s.speedFreight, &s.speedSide);
        // The mere presence of track= makes the section a station track. Its lamps are then the
        // strip counted by strip=, so lamp= is read only for other sections.
        if (l.Has("track")) {
            s.isTrack = true;
            s.trackCode = l.Int("track", 0);
            s.category = l.Int("cat", 3);
            s.stripLamps = l.Int("strip", 2);
            s.rowOrder = l.Int("row", -1);
        } else {
            s.lamp = ToLamp(l, l.Str("lamp", "auto"));
        }
        if (!d.sections.emplace(s.number, s).second) l.Fail("section " + std::to_string(s.number) + " twice");
    } else if (k == "stretch") {
        Stretch s;
        s.line = l.number;
        s.number = l.Arg(0);
        s.left = l.Arg(1);
        s.right = l.Arg(2);
        // Both ends belong to the stretch: 101..104 is four sections. The generator creates them
        // itself and fails if one also has a sec line.
        Range(l, l.Str("sec"), s.first, s.last);
        s.length = l.Int("len", 0);
        s.join0 = l.Int("join0", 0);
        s.join1 = l.Int("join1", 0);
        // A missing entry signal means none, while the block and arrow lamps below default to
        // "auto".
        s.entry0 = ToLamp(l, l.Str("entry0"));
        s.entry1 = ToLamp(l, l.Str("entry1"));
        if (l.Has("v")) Speeds(l, l.Str("v"), s.speed, s.speedFreight, nullptr);
        s.firstLamp = ToLamp(l, l.Str("lamps", "auto"));
        s.arrows[0] = ToLamp(l, l.Str("arrows0", "auto"));
        s.arrows[1] = ToLamp(l, l.Str("arrows1", "auto"));
        s.leftDy = l.Int("left_dy", 0);
        s.rightDy = l.Int("right_dy", 0);
        s.plainRight = l.Str("plain_right") == "yes";
        if (!d.stretches.emplace(s.number, s).second) l.Fail("stretch " + std::to_string(s.number) + " twice");
    } else if (k == "throat") {
        // The position in the list becomes the slot number in the output, so the order of throat
        // lines matters; the same holds for queue lines.
        d.throats.push_back({l.Arg(0), l.Arg(1), l.Arg(2)});
    } else if (k == "queue") {
        d.queues.push_back({l.Arg(0), l.Arg(1), l.Arg(2), l.Arg(3)});
    } else if (k == "numbers") {
        const char* keys[6] = {"freight0", "freight1", "engine0", "engine1", "shunt0", "shunt1"};
        // Key i fills places 2i and 2i + 1, so engine1, at index 3, goes to 6 and 7. The order of
        // keys is thus the order of the output row.
        for (int i = 0; i < 6; ++i) {
            if (!l.Has(keys[i])) l.Fail(std::string("numbers: ") + keys[i] + " missing");
            Range(l, l.Str(keys[i]), d.numberRanges[2 * i], d.numberRanges[2 * i + 1]);
        }
    } else if (k == "lamp") {
        d.extraLamps.push_back({l.Arg(0), l.Int("st", 0)});
        if (l.Str("at") == "branch") d.branchLamps.insert(l.Arg(0));
    } else if (k == "label") {
        Description::Label lab{l.Int("st", 0), l.Str("text"), l.Str("at")};
        if (lab.text.empty()) l.Fail("label without a text");
        if (lab.where != "left" && lab.where != "right" && lab.where != "branch")
            l.Fail("label at= takes left, right or branch");
        d.labels.push_back(lab);
    } else if (k == "close") {
        // A signal listed here is left out when the generator derives the pairs for the other
        // signals.
        d.closePairs.push_back({l.Arg(0), l.Arg(1)});
    } else if (k == "thread") {
        Thread t;
        t.line = l.number;
        if (l.args.empty()) l.Fail("thread: block missing");
        t.block = l.args[0];
        for (auto& n : Split(l.Str("nums"), ',')) t.numbers.push_back(ToInt(l, n));
        if (t.numbers.empty() || t.numbers.size() > 4) l.Fail("thread: one to four numbers");
        t.terminal = l.Int("term", 0);
        if (l.Has("deco")) Pair(l, l.Str("deco"), t.decoStart, t.decoEnd);
        // stops: station:arrival-departure, arrival "-" for a pass
        for (auto& st : Split(l.Str("stops"), ';')) {
            // colon holds the place of the '/', and the dash is sought only after it. In
            // "3/7:05-7:08" they stand at 1 and 6, giving station 3, arrival 705 and departure
            // 708. In "3/-7:08" the arrival is empty and becomes 0.
            const auto colon = st.find('/');
            const auto dash = st.find('-', colon == std::string::npos ? 0 : colon + 1);
            if (colon == std::string::npos || dash == std::string::npos)
                l.Fail("thread stop '" + st + "': station/arrival-departure expected");
            Thread::Stop s{ToInt(l, st.substr(0, colon)), HhMm(l, st.substr(colon + 1, dash - colon - 1)),
                           HhMm(l, st.substr(dash + 1))};
            t.stops.push_back(s);
        }
        if (t.stops.empty() || t.stops.back().station != t.terminal)
            l.Fail("thread: the last stop must be the terminal station");
        d.threads.push_back(t);
    } else if (k == "plan") {
        PlanRow p;
        p.due = HhMm(l, l.Str("due"));
        p.number = l.Int("num", 0);
        p.queue = l.Int("queue", 0);
        p.from = l.Int("from", 0);
        p.origin = l.Int("origin", 0);
        p.destination = l.Int("dest", 0);
        p.consist = l.Int("consist", 0);
        p.firstDate = l.Int("first", 0);
        p.lastDate = l.Int("last", 0);
        p.period = l.Int("period", 0);
        // Splitting an absent list would yield one empty part and fail in ToInt, hence the test
        // first.
        if (l.Has("list"))
            for (auto& n : Split(l.Str("list"), ',')) p.list.push_back(ToInt(l, n));
        d.plan.push_back(p);
    } else {
        l.Fail("unknown keyword '" + k + "'");
    }
}

}  // namespace

// Adds to what d already holds and clears nothing. When a line fails, the entries of the lines
// before it remain in d.
void ParseFile(const std::string& path, Description& d) {
    std::ifstream in(path);
    if (!in) throw DescError("cannot open " + path);
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        const Line l = Tokenize(path, number, text);
        if (!l.keyword.empty()) ParseLine(l, d);
    }
}

}  // namespace sectiongen

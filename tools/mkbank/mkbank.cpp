// mkbank: generates CBK bank files (plain sequences of 265-byte preset-data records) from a short description.
//
//   mkbank OUT.cbk [OPTION...]
//   mkbank OUT.cbk --desc bank.txt          the same options, one a line, without the leading "--"
//
// Every record starts as a sound default patch (framing F0 18 04 00 01 ... F7, preset number = its
// index, name "Patch NNN", no links, full key ranges, source 1 on a sample, source 2 off); the options
// then change it, applied in the order given. Records are numbered from 0; "*" stands for every record.
//
//   --count N              number of records (default 1; 24 with --demo; 0 makes an empty file)
//   --demo                 the demo bank: 24 varied patches with real-sounding names and samples
//   --name I=TEXT          the 12-character name (padded with 0; \xHH for any byte, stored as the editor stores it)
//   --preset I=N           preset number, 0 to 16383 (bytes 5 and 6)
//   --param I:OFF=V        14-bit value V at parameter offset OFF (low 7 bits, next 7 bits)
//   --byte I:OFF=V         raw byte V (decimal or 0xHH) at byte offset OFF (0 to 264)
//   --link I:L=N           link L (1 to 3) to preset N; -1 is none
//   --sample I:S=Q         sample of source S (1 or 2) at list position Q (0 to 255), as the editor stores it
//   --b263 I=V             byte 263 (never interpreted, but carried along)
//   --bad I[=WHAT]         break the framing of record I: end (byte 264, the default), start (byte 0),
//                          maker (byte 1), product (byte 2), device (byte 3 = 1) or type (byte 4)
//   --tail N[=V]           append N stray bytes of value V (default 0x00)
//   --size N               cut or pad (with 0) the whole file to exactly N bytes, after everything else
//
// Example: mkbank out.cbk --count 192 --name 3="Piano" --preset 3=1000 --param 3:45=-1 --bad 5 --tail 10
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int patchSize = 265;
using Record = std::vector<unsigned char>;

const char* const helpText =
    "usage: mkbank OUT.cbk [OPTION...]\n"
    "       mkbank OUT.cbk --desc FILE   (options one a line, without \"--\"; # starts a comment)\n"
    "Records are numbered from 0; I may be * for every record. Options apply in order.\n"
    "  --count N            number of records (default 1, 24 with --demo, 0: empty file)\n"
    "  --demo               24 varied patches with real names\n"
    "  --name I=TEXT        patch name, up to 12 bytes, \\xHH escapes\n"
    "  --preset I=N         preset number 0..16383\n"
    "  --param I:OFF=V      14-bit value at parameter offset OFF\n"
    "  --byte I:OFF=V       raw byte at offset OFF (0..264), V decimal or 0xHH\n"
    "  --link I:L=N         link L (1..3) to preset N, -1 none\n"
    "  --sample I:S=Q       source S (1|2) sample at list position Q (0..255)\n"
    "  --b263 I=V           byte 263\n"
    "  --bad I[=WHAT]       break framing: end|start|maker|product|device|type\n"
    "  --tail N[=V]         append N stray bytes of value V (default 0)\n"
    "  --size N             cut or pad the file to exactly N bytes\n"
    "Example: mkbank out.cbk --count 192 --name 3=\"Piano\" --preset 3=1000 --param 3:45=-1 --bad 5 --tail 10\n";

[[noreturn]] void fail(const std::string& what) {
    std::cerr << "mkbank: " << what << "\n";
    std::exit(2);
}

long number(const std::string& text, const std::string& option) {
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 0);
    if (text.empty() || *end != 0) fail("not a number in " + option + ": '" + text + "'");
    return value;
}

void setParam(Record& r, int offset, long value) {
    if (offset < 0 || offset > 262) fail("parameter offset out of range: " + std::to_string(offset));
    r[offset] = value & 0x7F;
    r[offset + 1] = (value >> 7) & 0x7F;
}

void setName(Record& r, const std::string& text) {
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x') {
            bytes += (char)std::strtol(text.substr(i + 2, 2).c_str(), nullptr, 16);
            i += 3;
        } else {
            bytes += text[i];
        }
    }
    if (bytes.size() > 12) fail("name longer than 12 bytes: " + text);
    bytes.resize(12, '\0');
    // A character is stored as its value read as a signed 8-bit number.
    for (int i = 0; i < 12; ++i) setParam(r, 7 + 2 * i, (signed char)bytes[i]);
}

void setSample(Record& r, int source, long position) {
    if (position < 0 || position > 255) fail("sample position out of range");
    int offset = source == 1 ? 53 : 89;
    r[offset] = position < 128 ? position : position - 128;
    r[offset + 1] = position < 128 ? 10 : 11;
}

Record defaultRecord(int index) {
    Record r(patchSize, 0);
    const unsigned char head[] = {0xF0, 0x18, 0x04, 0x00, 0x01};
    std::memcpy(r.data(), head, 5);
    r[264] = 0xF7;
    setParam(r, 5, index);
    char name[16];
    std::snprintf(name, sizeof name, "Patch %03d", index % 1000);
    setName(r, name);
    for (int link = 0; link < 3; ++link) setParam(r, 31 + 2 * link, -1);
    for (int k = 0; k < 4; ++k) {
        setParam(r, 37 + 2 * k, 0);    // first notes: the patch's own range and the links'
        setParam(r, 45 + 2 * k, 127);  // last notes
    }
    for (int source = 0; source < 2; ++source) {
        int base = 53 + 36 * source;
        setParam(r, base + 8, 127);   // volume
        setParam(r, base + 14, 0);    // first note
        setParam(r, base + 16, 127);  // last note
        setParam(r, base + 18, 0);    // attack
        setParam(r, base + 20, 0);    // sustain time
        setParam(r, base + 22, 40);   // decay
        setParam(r, base + 24, 100);  // decay level
        setParam(r, base + 26, 30);   // release
        setParam(r, base + 28, 1);    // hold off
        setParam(r, base + 30, 0);    // polyphonic
    }
    setSample(r, 1, index % 255 + 1);
    setSample(r, 2, 0);
    setParam(r, 135, 1);   // LFO 1 triangle
    setParam(r, 137, 60);  // LFO 1 frequency
    setParam(r, 145, 2);   // LFO 2 sine
    setParam(r, 147, 40);
    setParam(r, 253, 4);   // bend range 2 tones
    return r;
}

// The demo bank: one line a patch with its name, preset, samples, envelope and links.
struct DemoPatch {
    const char* name;
    int preset;
    int sample1, sample2;
    int attack, decay, level, release;
    int detune2, pan1, pan2;
    int link1;
};
const DemoPatch demoPatches[] = {
    {"Grand Piano", 0, 1, 0, 0, 70, 60, 40, 0, 0, 0, -1},
    {"Piano Pad", 1, 2, 39, 10, 60, 90, 60, 6, -3, 3, -1},
    {"Electric Pno", 2, 6, 7, 0, 55, 70, 35, 4, -2, 2, -1},
    {"Vibes & Bell", 3, 7, 10, 0, 80, 50, 70, 0, -4, 4, -1},
    {"Marimba Hit", 4, 8, 0, 0, 30, 0, 20, 0, 0, 0, -1},
    {"Drawbar Orgn", 5, 13, 190, 0, 0, 127, 10, 3, 0, 0, -1},
    {"Accordion", 6, 14, 15, 5, 10, 120, 20, 5, -2, 2, -1},
    {"Nylon Guitar", 7, 18, 0, 0, 60, 40, 40, 0, 0, 0, -1},
    {"Fuzz Lead", 8, 24, 206, 2, 20, 110, 30, 7, -1, 1, -1},
    {"Fretless", 9, 28, 0, 3, 50, 80, 25, 0, 0, 0, -1},
    {"Slap Bass", 10, 32, 33, 0, 35, 50, 15, 0, 0, 0, -1},
    {"String Sect", 11, 39, 41, 40, 40, 110, 70, 5, -5, 5, 12},
    {"Slow Strings", 12, 40, 42, 70, 30, 120, 90, 8, -6, 6, -1},
    {"Choir Aahs", 13, 48, 50, 50, 20, 120, 80, 4, -3, 3, 11},
    {"Brass Stab", 14, 58, 59, 4, 45, 70, 20, 3, -2, 2, -1},
    {"Muted Trumpt", 15, 54, 0, 2, 30, 100, 25, 0, 0, 0, -1},
    {"Tenor Sax", 16, 63, 0, 6, 20, 115, 30, 0, 0, 0, -1},
    {"Flute Breath", 17, 69, 146, 12, 25, 110, 35, 2, 0, 0, -1},
    {"Koto Pluck", 18, 79, 127, 0, 50, 30, 45, 0, -3, 3, -1},
    {"Sitar Drone", 19, 76, 82, 10, 70, 90, 60, 9, -4, 4, -1},
    {"Glass Pad", 20, 212, 207, 60, 60, 100, 100, 10, -7, 7, 21},
    {"Ice Bells", 21, 207, 10, 0, 90, 40, 90, 12, -5, 5, -1},
    {"Standard Kit", 128, 219, 0, 0, 60, 0, 40, 0, 0, 0, -1},
    {"TR-808 Kit", 129, 237, 0, 0, 60, 0, 40, 0, 0, 0, -1},
};
constexpr int demoCount = sizeof demoPatches / sizeof demoPatches[0];

void applyDemo(Record& r, const DemoPatch& d) {
    setName(r, d.name);
    setParam(r, 5, d.preset);
    setSample(r, 1, d.sample1);
    setSample(r, 2, d.sample2);
    for (int source = 0; source < 2; ++source) {
        int base = 53 + 36 * source;
        setParam(r, base + 8, d.sample2 && source == 1 ? 100 : 127);
        setParam(r, base + 10, source ? d.pan2 : d.pan1);
        setParam(r, base + 18, d.attack + 4 * source);
        setParam(r, base + 22, d.decay);
        setParam(r, base + 24, d.level);
        setParam(r, base + 26, d.release);
    }
    setParam(r, 95, d.detune2);
    setParam(r, 31, d.link1);
    setParam(r, 143, d.attack > 30 ? 12 : 0);  // a little vibrato on the slow pads
}

// One option with its value: "name" and "3=Piano".
struct Option {
    std::string name;
    std::string value;
};

// "I=REST" or "I:SUB=REST": the record index (or -1 for every record), the sub-field and the value.
struct Target {
    int record = 0;
    bool all = false;
    long sub = 0;
    std::string value;
    bool hasValue = false;
};

Target target(const Option& o, bool withSub) {
    Target t;
    std::string text = o.value;
    size_t eq = text.find('=');
    std::string left = text.substr(0, eq);
    if (eq != std::string::npos) {
        t.value = text.substr(eq + 1);
        t.hasValue = true;
        if (t.value.size() >= 2 && t.value.front() == '"' && t.value.back() == '"')
            t.value = t.value.substr(1, t.value.size() - 2);
    }
    std::string index = left;
    if (withSub) {
        size_t colon = left.find(':');
        if (colon == std::string::npos) fail("--" + o.name + " needs I:N=V");
        index = left.substr(0, colon);
        t.sub = number(left.substr(colon + 1), "--" + o.name);
    }
    if (index == "*")
        t.all = true;
    else
        t.record = (int)number(index, "--" + o.name);
    return t;
}

void readDescription(const std::string& path, std::vector<Option>& options) {
    std::ifstream in(path);
    if (!in) fail("cannot read " + path);
    for (std::string line; std::getline(in, line);) {
        // A # starts a comment, except inside a quoted name.
        bool quoted = false;
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '"') quoted = !quoted;
            if (line[i] == '#' && !quoted) {
                line.resize(i);
                break;
            }
        }
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.pop_back();
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos) continue;
        line = line.substr(start);
        if (line.rfind("--", 0) == 0) line = line.substr(2);
        size_t blank = line.find_first_of(" \t");
        Option o{line.substr(0, blank), ""};
        if (blank != std::string::npos) o.value = line.substr(line.find_first_not_of(" \t", blank));
        options.push_back(o);
    }
}

bool takesValue(const std::string& name) { return name != "demo" && name != "help"; }

}  // namespace

int main(int argc, char** argv) {
    std::vector<Option> options;
    std::string out;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << helpText;
            return 0;
        }
        if (arg.rfind("--", 0) != 0) {
            if (!out.empty()) fail("more than one output file: " + arg);
            out = arg;
            continue;
        }
        Option o{arg.substr(2), ""};
        if (o.name == "bad") {
            if (i + 1 >= argc || std::strncmp(argv[i + 1], "--", 2) == 0) fail("--bad needs a record");
            o.value = argv[++i];
        } else if (takesValue(o.name)) {
            if (i + 1 >= argc) fail("--" + o.name + " needs a value");
            o.value = argv[++i];
        }
        if (o.name == "desc")
            readDescription(o.value, options);
        else
            options.push_back(o);
    }
    if (out.empty()) {
        std::cerr << helpText;
        return 2;
    }

    long count = 1;
    bool demo = false;
    for (const auto& o : options) {
        if (o.name == "count") count = number(o.value, "--count");
        if (o.name == "demo") demo = true;
    }
    bool countGiven = false;
    for (const auto& o : options) countGiven = countGiven || o.name == "count";
    if (demo && !countGiven) count = demoCount;
    if (count < 0 || count > 100000) fail("record count out of range");

    std::vector<Record> records;
    for (int i = 0; i < count; ++i) {
        records.push_back(defaultRecord(i));
        if (demo && i < demoCount) applyDemo(records.back(), demoPatches[i]);
    }

    long tailCount = 0, tailValue = 0, size = -1;
    for (const auto& o : options) {
        if (o.name == "count" || o.name == "demo") continue;
        if (o.name == "tail") {
            size_t eq = o.value.find('=');
            tailCount = number(o.value.substr(0, eq), "--tail");
            tailValue = eq == std::string::npos ? 0 : number(o.value.substr(eq + 1), "--tail");
            if (tailCount < 0) fail("--tail needs a count of 0 or more");
            continue;
        }
        if (o.name == "size") {
            size = number(o.value, "--size");
            continue;
        }
        bool withSub = o.name == "param" || o.name == "byte" || o.name == "link" || o.name == "sample";
        if (!withSub && o.name != "name" && o.name != "preset" && o.name != "b263" && o.name != "bad")
            fail("unknown option --" + o.name + " (see --help)");
        Target t = target(o, withSub);
        if (!t.hasValue && o.name != "bad") fail("--" + o.name + " needs a value");
        if (!t.all && (t.record < 0 || t.record >= count))
            fail("record " + std::to_string(t.record) + " outside the bank of " + std::to_string(count));
        for (int i = 0; i < count; ++i) {
            if (!t.all && i != t.record) continue;
            Record& r = records[i];
            if (o.name == "name") {
                setName(r, t.value);
            } else if (o.name == "preset") {
                setParam(r, 5, number(t.value, "--preset"));
            } else if (o.name == "param") {
                setParam(r, (int)t.sub, number(t.value, "--param"));
            } else if (o.name == "byte") {
                if (t.sub < 0 || t.sub >= patchSize) fail("byte offset out of range");
                r[t.sub] = (unsigned char)number(t.value, "--byte");
            } else if (o.name == "link") {
                if (t.sub < 1 || t.sub > 3) fail("link must be 1, 2 or 3");
                setParam(r, 31 + 2 * (int)(t.sub - 1), number(t.value, "--link"));
            } else if (o.name == "sample") {
                if (t.sub != 1 && t.sub != 2) fail("source must be 1 or 2");
                setSample(r, (int)t.sub, number(t.value, "--sample"));
            } else if (o.name == "b263") {
                r[263] = (unsigned char)number(t.value, "--b263");
            } else if (o.name == "bad") {
                std::string what = t.hasValue ? t.value : "end";
                if (what == "end") r[264] = 0x00;
                else if (what == "start") r[0] = 0x00;
                else if (what == "maker") r[1] = 0x19;
                else if (what == "product") r[2] = 0x05;
                else if (what == "device") r[3] = 0x01;
                else if (what == "type") r[4] = 0x02;
                else fail("unknown framing fault: " + what);
            }
        }
    }

    std::string bytes;
    for (const auto& r : records) bytes.append(r.begin(), r.end());
    bytes.append(tailCount, (char)tailValue);
    if (size >= 0) bytes.resize(size, '\0');
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), (std::streamsize)bytes.size());
    file.close();
    if (!file) fail("cannot write " + out);
    return 0;
}

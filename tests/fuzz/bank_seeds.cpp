// Writes the seed corpus of the bank fuzz targets (lister, uploader) into the directory given:
// sound banks, damaged ones and the edge values of every column.
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes record(int preset) {
    Bytes r(265, 0);
    const unsigned char head[] = {0xF0, 0x18, 0x04, 0x00, 0x01};
    for (int i = 0; i < 5; ++i) r[i] = head[i];
    r[5] = preset & 0x7F;
    r[6] = (preset >> 7) & 0x7F;
    const char name[] = "Seed Patch";
    for (int i = 0; name[i]; ++i) r[7 + 2 * i] = name[i];
    for (int link = 0; link < 3; ++link) r[31 + 2 * link] = r[32 + 2 * link] = 0x7F;
    r[53] = 1;
    r[54] = 10;
    r[89] = 90;
    r[90] = 11;
    r[264] = 0xF7;
    return r;
}

void write(const std::string& dir, const std::string& name, const Bytes& bytes) {
    if (FILE* file = std::fopen((dir + "/" + name + ".cbk").c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
}

Bytes bank(int count) {
    Bytes b;
    for (int i = 0; i < count; ++i) {
        Bytes r = record(i);
        b.insert(b.end(), r.begin(), r.end());
    }
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    std::string dir = argv[1];
    write(dir, "one", bank(1));
    write(dir, "three", bank(3));
    write(dir, "full", bank(192));
    write(dir, "empty", {});

    Bytes edges = bank(2);
    edges[5] = edges[6] = 0xFF;                          // preset beyond 14 bits
    for (int i = 7; i < 31; ++i) edges[i] = 0xFF;        // name bytes with bit 7 set
    edges[31] = 0x00, edges[32] = 0x40;                  // link -8192
    edges[53] = 0xFF, edges[54] = 11;                    // sample position 383
    edges[89] = 0x80, edges[90] = 0xFF;
    edges[265 + 264] = 0x00;                             // second record unframed
    write(dir, "edges", edges);

    Bytes ragged = bank(2);
    ragged.push_back(0xF0);
    write(dir, "ragged", ragged);
    return 0;
}

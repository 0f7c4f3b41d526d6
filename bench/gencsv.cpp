// gencsv OUT MEGABYTES [SEED]: writes a synthetic UTF-8 CSV file of about the given size.
// Ten columns mixing integers, decimals, short text, quoted text holding separators and
// doubled quotes, and accented letters; the first record holds an accented letter so the
// file is recognised as UTF-8. CR LF line ends, as the program writes them.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Rng
{
    std::uint64_t s;
    std::uint64_t next()
    {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return s;
    }
    int below(int n) { return int(next() % std::uint64_t(n)); }
};

const char *const words[] = {"alpha", "Bravo", "charlie", "Délta", "écho", "Foxtrot", "golf", "Hôtel",
                             "india", "Juliët", "kilo", "Lima", "mike", "Növember", "oscar", "Papa"};
const char *const cities[] = {"Zürich", "København", "São Paulo", "Kraków", "Reykjavík", "Málaga", "Lyon",
                              "Utrecht", "Gdańsk", "Tromsø"};

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: gencsv OUT MEGABYTES [SEED]\n");
        return 2;
    }
    const long long target = std::atoll(argv[2]) * 1000000LL;
    Rng rng{argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 88172645463325252ULL};
    FILE *out = std::fopen(argv[1], "wb");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    std::string line;
    std::string buffer;
    long long written = 0;
    buffer.append("id,amount,price,code,name,note,city,flag,count,comment (Übersicht)\r\n");
    for (long long row = 1; written + (long long)buffer.size() < target; ++row) {
        line.clear();
        line += std::to_string(row);
        line += ',';
        line += std::to_string(rng.below(1000000));
        line += ',';
        line += std::to_string(rng.below(100000)) + "." + std::to_string(10 + rng.below(90));
        line += ',';
        line += char('A' + rng.below(26));
        line += char('A' + rng.below(26));
        line += std::to_string(rng.below(100));
        line += ',';
        line += words[rng.below(16)];
        line += ',';
        line += '"';
        line += words[rng.below(16)];
        line += ", ";
        line += words[rng.below(16)];
        if (rng.below(4) == 0)
            line += " \"\"quoted\"\"";
        line += '"';
        line += ',';
        line += cities[rng.below(10)];
        line += ',';
        line += rng.below(2) ? "true" : "false";
        line += ',';
        line += std::to_string(rng.below(50));
        line += ',';
        if (rng.below(3) == 0)
            line += "\"see; note, and more\"";
        else
            line += words[rng.below(16)];
        line += "\r\n";
        buffer += line;
        if (buffer.size() > (1 << 20)) {
            std::fwrite(buffer.data(), 1, buffer.size(), out);
            written += (long long)buffer.size();
            buffer.clear();
        }
    }
    std::fwrite(buffer.data(), 1, buffer.size(), out);
    std::fclose(out);
    return 0;
}

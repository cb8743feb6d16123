// toss_floor.cc -- the bare file work of tossing a generated inbound: the floor a toss is
// measured against (bench/toss.sh).
//
// Per TIC of FLOOR.LST (written by bench/gen_toss_inbound.py), only the file operations that
// tossing it cannot do without: read the TIC once, read the file once for its CRC-32, rename
// the file into its fileecho directory and the TIC into the announce directory, append one
// duplicate record, and for each of the fileecho's other links write that link's TIC into
// OUTTICS and append the file's and the TIC's lines to the link's flow file. With --sync, one
// file-system sync per TIC, as the toss's barrier does. Plain C stdio and rename: no
// case-insensitive lookup, no directory cache, no log, no checks beyond the CRC.
//
// FLOOR.LST, one item a line: "inbound|announce|outtics|dupebase <path>", "own <address>",
// "link <index> <address> <password> <flow file>", "area <index> <name> <directory>
// <link>,<link>...", "tic <TIC name> <file name> <area index> <sender index> <CRC>".
//
//   toss_floor FLOOR.LST [--sync]
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sync.h"
#include "support/crc32.h"
#include "support/text.h"

namespace {

struct Link {
  std::string address;
  std::string password;
  std::string flow_file;
};

struct Area {
  std::string name;
  std::string directory;
  std::vector<int> links;
};

struct Tic {
  std::string tic_name;
  std::string file_name;
  int area = 0;
  int sender = 0;
  std::string crc;
};

struct Work {
  std::string inbound, announce, outtics, dupebase, own;
  std::vector<Link> links;
  std::vector<Area> areas;
  std::vector<Tic> tics;
};

bool ToInt(const std::string& word, int* value) {
  const char* end = word.data() + word.size();
  auto [rest, error] = std::from_chars(word.data(), end, *value);
  return error == std::errc() && rest == end;
}

bool Fits(int index, size_t count) { return index >= 0 && static_cast<size_t>(index) < count; }

std::vector<int> LinkList(const std::string& words) {
  std::vector<int> links;
  std::istringstream in(words);
  std::string word;
  int link = 0;
  while (std::getline(in, word, ',')) {
    if (ToInt(word, &link)) links.push_back(link);
  }
  return links;
}

bool ReadWork(const char* path, Work* work) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string kind, a, b, c, d, e;
    words >> kind >> a >> b >> c >> d >> e;
    int index = 0;
    if (kind == "inbound") work->inbound = a;
    if (kind == "announce") work->announce = a;
    if (kind == "outtics") work->outtics = a;
    if (kind == "dupebase") work->dupebase = a;
    if (kind == "own") work->own = a;
    if (kind == "link" && ToInt(a, &index) && index == static_cast<int>(work->links.size())) {
      work->links.push_back({b, c, d});
    }
    if (kind == "area" && ToInt(a, &index) && index == static_cast<int>(work->areas.size())) {
      work->areas.push_back({b, c, LinkList(d)});
    }
    Tic tic{a, b, 0, 0, e};
    if (kind == "tic" && ToInt(c, &tic.area) && ToInt(d, &tic.sender)) work->tics.push_back(tic);
  }
  for (const Area& area : work->areas) {
    for (int link : area.links) {
      if (!Fits(link, work->links.size())) return false;
    }
  }
  for (const Tic& tic : work->tics) {
    if (!Fits(tic.area, work->areas.size()) || !Fits(tic.sender, work->links.size())) return false;
  }
  return !work->inbound.empty() && !work->outtics.empty() && !work->tics.empty();
}

bool ReadAll(const std::string& path, std::string* contents) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  char buffer[4096];
  size_t got = 0;
  contents->clear();
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) contents->append(buffer, got);
  return std::fclose(file) == 0;
}

// The file's CRC-32 in the TIC's form, and its size, from one read.
bool FileCrc(const std::string& path, std::string* crc, size_t* size) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  static std::vector<char> buffer(1 << 16);
  uint32_t value = 0;
  size_t got = 0;
  *size = 0;
  while ((got = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) {
    value = tessera::support::Crc32Update(value, buffer.data(), got);
    *size += got;
  }
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08X", value);
  *crc = hex;
  return std::fclose(file) == 0;
}

bool WriteFile(const std::string& path, const char* mode, const std::string& contents) {
  std::FILE* file = std::fopen(path.c_str(), mode);
  if (file == nullptr) return false;
  const bool written = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
  return std::fclose(file) == 0 && written;
}

// The TIC one link gets, with the lines the toss's writer puts into it.
std::string OutgoingTic(const Work& work, const Tic& tic, const Area& area, const Link& link,
                        const std::string& file_name, size_t size) {
  const Link& sender = work.links[static_cast<size_t>(tic.sender)];
  std::string text = "Area " + area.name + "\r\nAreadesc Files of area " + area.name +
                     "\r\nOrigin " + sender.address + ".0\r\nFrom " + work.own +
                     ".0\r\nDestination " + link.address + ".0, Sysop\r\nFile " + file_name +
                     "\r\nSize " + std::to_string(size) + "\r\nDesc Generated file\r\nCrc " +
                     tic.crc + "\r\nCreated by Tessera/W32 v1.00 alpha 14\r\nPath " +
                     sender.address + " 1766275200 SUN DEC 21 00:00:00 2025 UTC+0300 \r\nPath " +
                     work.own + " 1797822000 Mon Dec 21 03:00:00 2026\r\nSeenby " + sender.address +
                     "\r\n";
  for (int other : area.links) {
    if (other != tic.sender)
      text += "Seenby " + work.links[static_cast<size_t>(other)].address + "\r\n";
  }
  return text + "Pw " + link.password + "\r\n";
}

// One TIC's file work; false with a message on the first failure.
bool TossOne(const Work& work, const Tic& tic, bool sync, int* serial) {
  const Area& area = work.areas[static_cast<size_t>(tic.area)];
  const std::string tic_path = work.inbound + "/" + tic.tic_name;
  const std::string file_path = work.inbound + "/" + tic.file_name;
  const std::string file_name = tessera::support::Upper(tic.file_name);
  const std::string stored = area.directory + "/" + file_name;
  std::string tic_text, crc;
  size_t size = 0;
  if (!ReadAll(tic_path, &tic_text) || !FileCrc(file_path, &crc, &size) || crc != tic.crc) {
    std::fprintf(stderr, "toss_floor: cannot read %s or its file, or its CRC is wrong\n",
                 tic_path.c_str());
    return false;
  }
  if (std::rename(file_path.c_str(), stored.c_str()) != 0 ||
      std::rename(tic_path.c_str(),
                  (work.announce + "/" + tessera::support::Upper(tic.tic_name)).c_str()) != 0 ||
      !WriteFile(work.dupebase, "ab", std::string(851, '\0'))) {
    std::fprintf(stderr, "toss_floor: cannot store %s\n", file_path.c_str());
    return false;
  }
  for (int index : area.links) {
    if (index == tic.sender) continue;
    const Link& link = work.links[static_cast<size_t>(index)];
    char name[16];
    std::snprintf(name, sizeof name, "QF%06X.TIC", (*serial)++ & 0xFFFFFF);
    const std::string outgoing = work.outtics + "/" + name;
    if (!WriteFile(outgoing, "wb", OutgoingTic(work, tic, area, link, file_name, size)) ||
        !WriteFile(link.flow_file, "ab", stored + "\r\n^" + outgoing + "\r\n")) {
      std::fprintf(stderr, "toss_floor: cannot queue %s for %s\n", stored.c_str(),
                   link.address.c_str());
      return false;
    }
  }
  if (sync && !tessera::platform::SyncFileSystem(work.outtics)) {
    std::fprintf(stderr, "toss_floor: cannot sync %s\n", work.outtics.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const bool sync = argc == 3 && std::string(argv[2]) == "--sync";
  Work work;
  if ((argc != 2 && !sync) || !ReadWork(argv[1], &work)) {
    std::fprintf(stderr, "usage: toss_floor FLOOR.LST [--sync] (a list of gen_toss_inbound.py)\n");
    return 2;
  }
  int serial = 0;
  for (const Tic& tic : work.tics) {
    if (!TossOne(work, tic, sync, &serial)) return 1;
  }
  std::printf("toss_floor: %zu TICs, %d TICs written%s\n", work.tics.size(), serial,
              sync ? ", one sync per TIC" : "");
  return 0;
}
